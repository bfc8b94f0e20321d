#pragma once
// One running special offer: its shop entry drawn as an offer cell (tapping it opens the entry's
// detail window, by offer) and a close button. A disposable offer asks before the pop-up closes,
// and closing it ends the offer. Purchases of its entry redraw it, or close it once the entry is
// no longer available. The first opening of an offer records its first show.
//
//   windows.Show(SpecialOfferConfigWindowParam{&offer}, true);
//
// SpecialOfferCounter is the badge of how many offers run; SpecialOfferSlot a list entry of one
// offer with its time left and possible drops.

#include <string>
#include <vector>

#include "client/ui/pop_up.h"
#include "client/ui/ui_window.h"
#include "core/events/lifetime.h"

namespace cairn {
class ShopResource;
class SpecialOfferConfig;
struct PurchaseElementEvent;
struct SpecialOfferStartEvent;
struct SpecialOfferStopEvent;
namespace engine {
class Button;
class Image;
class Text;
class Transform;
}  // namespace engine
}  // namespace cairn

namespace cairn::ui {

class CounterUnit;
class RewardElement;
class ShopElementBase;
class SpecialOfferPopUp;

struct SpecialOfferConfigWindowParam {
  using Window = SpecialOfferPopUp;
  const SpecialOfferConfig* config = nullptr;
};

class SpecialOfferPopUp final : public UiWindow<SpecialOfferPopUp, PopUp>,
                                public ParametrizedWindow<SpecialOfferConfigWindowParam>,
                                public IBackButtonHandler {
 public:
  static constexpr std::string_view kTitleKey = "DisposableOffer_TryExit_Title";
  static constexpr std::string_view kDescriptionKey = "DisposableOffer_TryExit_Desc";
  static constexpr std::string_view kYesKey = "DisposableOffer_TryExit_YesBtn";
  static constexpr std::string_view kNoKey = "DisposableOffer_TryExit_NoBtn";

  SpecialOfferPopUp() = default;
  SpecialOfferPopUp(const SpecialOfferPopUp& original) = default;

  engine::Ref<ShopElementBase> _shopElementBase;
  engine::Ref<engine::Button> _closeBtn;
  bool _ignoreAsSibling = false;

  void SetParameters(const SpecialOfferConfigWindowParam& parameters) override;
  void Show();
  bool IsAvailable(const ShopResource& resource);
  void TryDisableWindow();
  void HandleBackButton() override { TryDisableWindow(); }
  bool IgnoreAsSibling() const override { return _ignoreAsSibling; }
  const SpecialOfferConfig* Config() const { return _specialOfferConfig; }

  const Lifetime& GetLifetime() const { return lifetime_; }
  void OnPurchase(const PurchaseElementEvent& e);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  const ShopResource* _resource = nullptr;
  const SpecialOfferConfig* _specialOfferConfig = nullptr;
  Lifetime lifetime_;
};

class SpecialOfferCounter final : public engine::Behaviour {
 public:
  SpecialOfferCounter() = default;
  SpecialOfferCounter(const SpecialOfferCounter& original) = default;

  engine::Ref<CounterUnit> _counterUnit;

  void Draw();
  const Lifetime& GetLifetime() const { return lifetime_; }
  void OnStart(const SpecialOfferStartEvent&) { Draw(); }
  void OnStop(const SpecialOfferStopEvent&) { Draw(); }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Lifetime lifetime_;
};

class SpecialOfferSlot final : public engine::Behaviour {
 public:
  SpecialOfferSlot() = default;
  SpecialOfferSlot(const SpecialOfferSlot& original) = default;

  engine::Ref<engine::Text> _nameText;
  engine::Ref<engine::Image> _lifeTimeIcon;
  engine::Ref<engine::Text> _lifeTimeText;
  engine::Ref<engine::Button> _getBtn;
  engine::Ref<engine::Transform> _elementsContainer;
  engine::Ref<RewardElement> _elementTemplate;

  engine::Button* OnClickedEvent() const { return _getBtn.Get(); }
  void Show(const SpecialOfferConfig& config);
  void Draw();
  bool RedrawTimer();
  void DrawItems();
  const std::vector<engine::Ref<RewardElement>>& Elements() const { return _elements; }

 private:
  std::vector<engine::Ref<RewardElement>> _elements;
  const ShopResource* _resource = nullptr;
  const SpecialOfferConfig* _config = nullptr;
};

}  // namespace cairn::ui
