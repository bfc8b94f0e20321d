#pragma once
// The invitation after a death: a gift of items into the stash, or a way to a shop tab (and
// perhaps one entry of it). The window's type picks the behaviour: the shop invitation counts as
// handled when it shows and closes by its button, a tap outside or the back key; the stash
// invitation only closes by taking the gift (which opens the mail) and counts as handled then.
//
//   ShowDeathInvitationIfCan(world);   // after a scene loads: the logic's invitation, if any
//
// Main thread only.

#include <memory>
#include <optional>
#include <string>

#include "client/ui/pop_up.h"
#include "client/ui/ui_window.h"
#include "logic/commerce/shop_defs.h"
#include "logic/survival/death_trade_invitation_module.h"

namespace cairn {
namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine
}  // namespace cairn

namespace cairn::ui {

class DeathTradeInvitationPopUp;

struct DeathInvitationData {
  struct ShopData {
    ShopType ShopTab = ShopType::None;
    std::string ShopResource;
  };
  std::string WindowId;
  DeathWindowType WindowType = DeathWindowType::Stash;
  std::string ImageName;
  std::optional<ShopData> ShopParam;  // only for a definition with a shop tab
  std::string WindowTitle;
  std::string WindowDescription;

  static DeathInvitationData From(const DeathWindow& window, const std::string& shopResource);
};

struct DeathTradeInvitationPopUpParam {
  using Window = DeathTradeInvitationPopUp;
  DeathInvitationData Parameters;
};

// What the invitation's buttons do, by its type.
class DeathTradeInvitationPopUpHandler {
 public:
  DeathTradeInvitationPopUpHandler(DeathTradeInvitationPopUp& popUp, DeathInvitationData data)
      : popUp_(&popUp), data_(std::move(data)) {}
  virtual ~DeathTradeInvitationPopUpHandler() = default;
  virtual void Show();
  virtual void Close();
  virtual void SetupTakeButton(engine::Button& button) = 0;
  virtual void SetupShopButton(engine::Button& button) = 0;
  virtual void SetupModalBlocker(engine::Button& button) = 0;
  virtual void SetupCloseButton(engine::Button& button) = 0;
  void SetupImage(engine::Image& image);

 protected:
  DeathTradeInvitationPopUp& PopUp() const { return *popUp_; }
  const DeathInvitationData& Data() const { return data_; }
  void ProcessWindow() const;

 private:
  DeathTradeInvitationPopUp* popUp_;
  DeathInvitationData data_;
};

class DeathTradeInvitationPopUp final : public UiWindow<DeathTradeInvitationPopUp, PopUp>,
                                        public ParametrizedWindow<DeathTradeInvitationPopUpParam>,
                                        public IBackButtonHandler {
 public:
  DeathTradeInvitationPopUp() = default;
  DeathTradeInvitationPopUp(const DeathTradeInvitationPopUp& original) : UiWindow(original) {
    _title = original._title;
    _description = original._description;
    _closeButton = original._closeButton;
    _image = original._image;
    _takeButton = original._takeButton;
    _shopButton = original._shopButton;
    _modalBlocker = original._modalBlocker;
  }

  engine::Ref<engine::Text> _title;
  engine::Ref<engine::Text> _description;
  engine::Ref<engine::Button> _closeButton;
  engine::Ref<engine::Image> _image;
  engine::Ref<engine::Button> _takeButton;
  engine::Ref<engine::Button> _shopButton;
  engine::Ref<engine::Button> _modalBlocker;

  void SetParameters(const DeathTradeInvitationPopUpParam& parameters) override;
  void HandleBackButton() override;
  const DeathInvitationData& Data() const { return _data; }

 private:
  DeathInvitationData _data;
  std::unique_ptr<DeathTradeInvitationPopUpHandler> _handler;
};

// The logic's invitation for the last death shown, when there is one: true when it was.
bool ShowDeathInvitationIfCan(engine::World& world);

}  // namespace cairn::ui
