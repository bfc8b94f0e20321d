#pragma once
// The premium window and its small views: the offer (illustration, benefit lines, status with
// its countdown, a main and an additional premium entry, each taken for coins or free), the
// status view, the button that asks the premium controller for the window, and a benefit line.
//
//   window->SetParameters(PremiumWindowData{main, additional, "shop"});  // as the shop does
//   statusView.Setup("active_key", "inactive_key", "timer_key"); statusView.SetRunning(true);
//
// Parameters without a main entry (or with an empty premium kind), or whose main entry the player
// cannot take (ShopUiExtensions::IsPremiumOffered: a free trial already taken, a real-money entry
// no store here sells), close the window
// and leave it closed (SetUpStopped); an additional entry the player cannot take is not shown. An
// entry the store sells shows the store's price and its tap asks the store behind the waiting
// pop-up, as the shop's cells do; only the store's bought answer grants it. Taking premium while
// the window is open reports it and closes the window. Main thread only.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "client/ui/shop/shop_ui_extensions.h"
#include "client/ui/ui_window.h"
#include "core/events/lifetime.h"

namespace cairn {
class PremiumShopResource;
class PremiumTypeItem;
struct PremiumPurchaseEvent;
namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Sprite;
class Text;
}  // namespace engine
}  // namespace cairn

namespace cairn::ui {

class BGTextFitter;
class ShopElementButton;

// One benefit line: its text and icon; a frame later the line is switched off and on so that its
// background fits the final text.
class BenefitElement final : public engine::Behaviour {
 public:
  BenefitElement() = default;
  BenefitElement(const BenefitElement& original) = default;
  engine::Ref<engine::Text> _description;
  engine::Ref<engine::Image> _icon;
  engine::Ref<BGTextFitter> _bgFitter;
  void Setup(const std::string& description, std::shared_ptr<const engine::Sprite> icon);

 private:
  async::Task<void> Refit();
};

// The status label and countdown. The label switches between the active and inactive texts in
// the frame premium's state changes (unless it was given one text for good); the timer is empty
// while premium is inactive.
class PremiumStatusView final : public engine::Behaviour {
 public:
  PremiumStatusView() = default;
  PremiumStatusView(const PremiumStatusView& original) = default;
  engine::Ref<engine::Text> _label;  // optional
  engine::Ref<engine::Text> _timer;
  void Setup(const std::string& activeText, const std::string& inactiveText, const std::string& timerText);
  void Setup(const std::string& labelText, const std::string& timerText);
  void SetRunning(bool running) { _isRunning = running; }
  bool IsRunning() const { return _isRunning; }

 protected:
  void Update() override;

 private:
  void Draw(bool active);
  std::string _inactiveText, _activeText, _timerText;
  bool _lastIsActive = true;
  bool _labelIsPermanent = false;
  bool _isRunning = false;
};

// One premium entry of the window with its buy button.
class PremiumTypeElement final : public engine::Behaviour {
 public:
  static constexpr std::string_view FREE_BTN_KEY = "free_premium_btn_key";
  PremiumTypeElement() = default;
  PremiumTypeElement(const PremiumTypeElement& original) = default;
  engine::Ref<ShopElementButton> _button;
  engine::Ref<engine::Text> _tooltipText;

  // Null hides the element.
  void Setup(const PremiumShopResource* resource);
  void ChangePrice();
  // Coins short: the not-enough-coins dialog, no command. Else the internal purchase.
  void TryPurchase();
  const PremiumShopResource* Resource() const { return _shopResource; }

 private:
  const PremiumShopResource* _shopResource = nullptr;
};

// A button that asks the premium controller for the window with its source.
class PremiumShower final : public engine::Behaviour {
 public:
  PremiumShower() = default;
  PremiumShower(const PremiumShower& original) = default;
  engine::Ref<engine::Button> _btn;
  std::string _source;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

class PremiumWindow final : public UiWindow<PremiumWindow>,
                            public IKeyedParametrizedWindow<PremiumWindowData>,
                            public IDetailWindowSetUp {
 public:
  static constexpr std::string_view ACTIVE_PREMIUM_KEY = "active_premium_window_key";
  static constexpr std::string_view INACTIVE_PREMIUM_KEY = "inactive_premium_window_key";
  static constexpr std::string_view TIMER_PREMIUM_KEY = "timer_premium_window_key";
  PremiumWindow() = default;
  PremiumWindow(const PremiumWindow& original) = default;

  engine::Ref<engine::Button> _closeBtn;
  engine::Ref<PremiumTypeElement> _mainPremiumElement;
  engine::Ref<PremiumTypeElement> _addPremiumElement;
  engine::Ref<engine::RectTransform> _benefitsRoot;
  engine::Ref<BenefitElement> _benefitTemplate;
  engine::Ref<engine::Image> _illustration;
  engine::Ref<engine::Image> _illustrationBg;
  engine::Ref<PremiumStatusView> _premiumStatus;

  void SetParameters(const PremiumWindowData& data) override;
  bool SetUpStopped() const override { return _setUpStopped; }
  void Close();
  const PremiumWindowData& Parameters() const { return _parameters; }
  const std::vector<engine::Ref<BenefitElement>>& BenefitElements() const { return _benefitElements; }

  const Lifetime& GetLifetime() const { return lifetime_; }
  void OnPremiumPurchase(const PremiumPurchaseEvent& e);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  const PremiumTypeItem* _premiumItem = nullptr;
  std::vector<engine::Ref<BenefitElement>> _benefitElements;
  PremiumWindowData _parameters;
  bool _setUpStopped = false;
  Lifetime lifetime_;
};

}  // namespace cairn::ui
