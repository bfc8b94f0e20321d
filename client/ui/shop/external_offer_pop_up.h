#pragma once
// The pop-up of a remotely configured offer. Its template is the offer's own
// ("UI/ExternalOffer_" + PrefabId, made by UiWindowsManager::ShowInstance); the texts are looked
// up by the offer's id ("<id>_title_key", "<id>_desc_key", "<id>_btn_key"); the rewards fill as
// many cells as the template has (the last cell stands for the rest when they do not fit). The
// action button claims the offer (free, for coins, or in the store); the close button is there,
// comes after 3 s of real time, or never, by the offer's close mode. The back key never closes
// it.
//
//   co_await popUp->Setup(offer);   // done when the pop-up has gone
//
// InstallExternalOfferPopUps registers the game's offer templates: "ExternalOffer_default" with
// three reward cells and "ExternalOffer_single" with one. No window key: the pop-up is made only
// by its offer's template name, never by its class.

#include <optional>
#include <string>
#include <vector>

#include "client/ui/pop_up.h"
#include "client/ui/ui_window.h"
#include "core/events/lifetime.h"
#include "engine/async/cancellation.h"
#include "engine/async/task.h"
#include "engine/ui/ui_events.h"

namespace cairn {
class ExternalOfferModel;
class ShopResource;
struct PurchaseElementEvent;
namespace engine {
class Button;
class GameObject;
class Text;
class World;
}  // namespace engine
}  // namespace cairn

namespace cairn::ui {

class RewardElement;

class ExternalOfferPopUp final : public UiWindow<ExternalOfferPopUp, PopUp>, public IBackButtonHandler {
 public:
  static constexpr float CLOSE_TIMEOUT_SECONDS = 3.0f;

  ExternalOfferPopUp() = default;
  ExternalOfferPopUp(const ExternalOfferPopUp& original);
  ~ExternalOfferPopUp() override;

  engine::Ref<engine::Button> _actionBtn;
  engine::Ref<engine::Button> _closeBtn;  // may be absent
  engine::Ref<engine::Text> _titleText;
  engine::Ref<engine::Text> _descriptionText;
  engine::Ref<engine::Text> _actionBtnText;
  engine::Ref<engine::Text> _discountText;
  std::vector<engine::Ref<RewardElement>> _rewardElements;
  std::vector<engine::Ref<engine::Text>> _rewardNames;  // each cell's name, by index; may be fewer
  engine::Ref<engine::GameObject> _discountObject;
  bool _ignoreAsSibling = false;

  // Done when the pop-up becomes inactive. The offer must outlive the pop-up.
  async::Task<void> Setup(const ExternalOfferModel& offer);
  void HandleActionButton();
  void HandleCloseButton() { DisableWindow(); }
  void HandleBackButton() override {}
  bool IgnoreAsSibling() const override { return _ignoreAsSibling; }
  const ExternalOfferModel* Offer() const { return _offer; }

  // Lower-cased with the first character upper-cased ("WOODEN AXE" -> "Wooden axe").
  static std::string ToSentenceCase(const std::string& text);

  const Lifetime& GetLifetime() const { return lifetime_; }
  void OnPurchase(const PurchaseElementEvent& e);

 protected:
  void OnDisable() override;

 private:
  void SetupRewards();
  void SetupCloseButton();
  async::Task<void> ShowCloseLater(async::CancellationToken stop);
  // Shows the close button, whatever the close mode: the action cannot be done.
  void ShowWayOut();
  void Unbind();

  const ExternalOfferModel* _offer = nullptr;
  std::optional<async::TaskCompletionSource<void>> _closeTcs;
  engine::UiEvent<>::Id actionListener_ = 0;
  engine::UiEvent<>::Id closeListener_ = 0;
  bool following_ = false;
  Lifetime lifetime_;
};

void InstallExternalOfferPopUps(engine::World& world);

}  // namespace cairn::ui
