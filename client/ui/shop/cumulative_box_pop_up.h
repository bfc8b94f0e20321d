#pragma once
// The pop-up of a cumulative box: a shop entry whose reward slots unlock one after another as
// the player's experience accumulates on it. It shows the slots (unlocked, locked, and those
// unlocked since the player last looked, which play their unlock), the progress towards the
// next slot and the buy button; a purchase ticks the received slots one after the other.
//
//   windows.GetOrCreate<CumulativeBoxPopUp>().SetParameters({&entry, false, nullptr});   // the shop's detail path
//
// Main thread only; the pop-up and its cells live on between openings.

#include <string>
#include <vector>

#include "client/ui/pop_up.h"
#include "client/ui/shop/shop_ui_extensions.h"
#include "client/ui/ui_window.h"
#include "core/events/lifetime.h"
#include "engine/math/vector.h"

namespace cairn {
class GameItemDef;
struct PurchaseElementEvent;
namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class ScrollRect;
class Text;
}  // namespace engine
}  // namespace cairn

namespace cairn::ui {

class HintTouchHandler;
class ShopItemLimit;
class ShopItemRibbon;

class CumulativeBoxRewardElement final : public engine::Behaviour {
 public:
  CumulativeBoxRewardElement() = default;
  CumulativeBoxRewardElement(const CumulativeBoxRewardElement& original) = default;

  engine::Ref<engine::Image> _itemImg;
  engine::Ref<engine::Text> _countLabel;
  engine::Ref<engine::CanvasGroup> _canvasGroup;
  engine::Ref<engine::Image> _iconLock;
  engine::Ref<engine::Image> _iconLockToAnimation;
  engine::Ref<engine::Image> _rarityImage;
  engine::Ref<HintTouchHandler> _hintTouchHandler;
  engine::Ref<engine::Image> _checkBox;
  engine::Ref<engine::Image> _blink;
  float _animationStepDuration = 0.3f;
  engine::Vector3 _iconLockMovePositionOffset{0, -100, 0};
  float _unlockAnimationDelay = 0.5f;
  engine::Vector3 _unlockShakeRotation{0, 0, 45};
  int _unlockShakeVibrato = 45;
  engine::Vector3 _startBlinkPosition{0, 0, 0};
  engine::Vector3 _endBlinkPosition{0, 0, 0};
  bool IsLocked = false;

  bool IsActive() const;
  void SetReward(const GameItemDef* item, int count, float alpha, bool isLocked);
  void ResetReward();
  void ShowPurchaseAnimation(float delay, float endAlpha);
  void ShowUnlockAnimation(float startAlpha);
  void ResetCanvasGroup(float value);
  // Whether the cell played its unlock since its last reward was set.
  bool Unlocking() const { return unlocking_; }

 protected:
  void OnDisable() override;

 private:
  void KillTweens();
  void SetPicturesAlpha(float alpha);
  bool unlocking_ = false;
};

class CumulativeBoxPopUp final : public UiWindow<CumulativeBoxPopUp, PopUp>,
                                 public IKeyedParametrizedWindow<CumulativeBoxPopUpData>,
                                 public IDetailWindowSetUp,
                                 public IBackButtonHandler {
 public:
  using Data = CumulativeBoxPopUpData;
  static constexpr std::string_view _limitRibbonKey = "shop_limit_key";

  CumulativeBoxPopUp() = default;
  CumulativeBoxPopUp(const CumulativeBoxPopUp& original) = default;

  engine::Ref<engine::Text> _titleText;
  engine::Ref<engine::Text> _hasLockedRewardsText;
  engine::Ref<engine::Text> _allUnlockedText;
  engine::Ref<engine::Text> _unlockedRewardsText;
  engine::Ref<engine::Text> _accumulatedExpText;
  engine::Ref<engine::Text> _buyBtnText;
  engine::Ref<engine::GameObject> _hasLockedRewardsPanel;
  engine::Ref<engine::GameObject> _allUnlockedPanel;
  engine::Ref<ShopItemRibbon> _ribbon;
  engine::Ref<ShopItemLimit> _limit;  // optional
  engine::Ref<engine::Button> _buyBtn;
  engine::Ref<engine::Button> _closeBtn;
  engine::Ref<engine::Button> _modalBlocker;
  engine::Ref<engine::Button> _crossButton;
  engine::Ref<engine::Image> _expProgressBar;
  engine::Ref<CumulativeBoxRewardElement> _elementTemplate;
  engine::Ref<engine::ScrollRect> _elementsScrollRect;
  engine::Ref<CumulativeBoxRewardElement> _nextRewardElement;

  // An entry no longer available stops the set-up and leaves the pop-up closed.
  void SetParameters(const Data& parameters) override;
  bool SetUpStopped() const override { return _setUpStopped; }
  bool IsAvailable(const ShopResource& resource) const;
  void SetupLimit();
  void HandleBackButton() override { DisableWindow(); }
  const std::vector<engine::Ref<CumulativeBoxRewardElement>>& Elements() const { return _elements; }
  const Lifetime& GetLifetime() const { return lifetime_; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

 private:
  void OnPurchase(const PurchaseElementEvent& e);
  void Close();

  std::vector<engine::Ref<CumulativeBoxRewardElement>> _elements;
  const ShopResource* _resource = nullptr;
  const SpecialOfferConfig* _specialOfferConfig = nullptr;
  bool _needShowPurchaseAnimation = false;
  bool _setUpStopped = false;
  Lifetime lifetime_;
};

}  // namespace cairn::ui
