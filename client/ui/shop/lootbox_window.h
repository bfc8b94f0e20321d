#pragma once
// The window of a shop loot box kept in the mail until the player opens it: what it can drop
// (the controlled root's drops in a grid, the other root's rare drops in a starred row), how
// many the player holds, buy and open. Opening plays the sequence: the shown drops that match a
// rolled item (same id and count) pulse one after the other while the rest fade, the rolled
// items fly into the reward strip, then the window redraws. While it plays, mail notices are
// held back (LockMailNotifications).
//
//   windows.GetOrCreate<LootboxWindow>().SetParameters({&entry, false});   // as the shop's detail path
//
// Main thread only; every opening builds the window afresh from its template.

#include <functional>
#include <string>
#include <vector>

#include "client/ui/lock_mail_notifications.h"
#include "client/ui/pop_up.h"
#include "client/ui/shop/shop_ui_extensions.h"
#include "client/ui/ui_window.h"
#include "core/events/lifetime.h"
#include "core/records/value_types.h"
#include "engine/math/vector.h"
#include "engine/tween/ease.h"
#include "logic/items/drop_module.h"

namespace cairn {
struct MailStorageUpdatedEvent;
struct PurchaseElementEvent;
class RootDiceDef;
namespace engine {
class Button;
class GameObject;
class RectTransform;
class Text;
class Transform;
}  // namespace engine
}  // namespace cairn

namespace cairn::ui {

class LootBoxGrid;
class LootBoxGridElement;
class RewardElement;

using RolledItems = List<KeyValuePair<std::string, int32_t>>;

// A row of star objects; shows the first `count`.
class StarsSetupper final : public engine::Behaviour {
 public:
  StarsSetupper() = default;
  StarsSetupper(const StarsSetupper& original) = default;
  std::vector<engine::Ref<engine::GameObject>> _stars;
  void Setup(int count);
  int Shown() const;

 protected:
  void Awake() override { Setup(0); }
};

// The rare drops, ordered by stars (fewest first), each with its star row.
class LootBoxWindowStarsElements final : public engine::Behaviour {
 public:
  using DropFunc = std::function<List<DropModule::DropResult>()>;
  LootBoxWindowStarsElements() = default;
  LootBoxWindowStarsElements(const LootBoxWindowStarsElements& original) = default;

  std::vector<engine::Ref<LootBoxGridElement>> _elements;
  std::vector<engine::Ref<StarsSetupper>> _stars;

  void Show(DropFunc drops);
  // Drops beyond the elements on screen are not shown.
  void ReDraw();
  std::vector<LootBoxGridElement*> Items() const;

 private:
  DropFunc _dropFunc;
};

// The strip the rolled items fly into, one place marker per item.
class LootBoxWindowRewardContainer final : public engine::Behaviour {
 public:
  static constexpr unsigned MaxRewardsCount = 9;
  LootBoxWindowRewardContainer() = default;
  LootBoxWindowRewardContainer(const LootBoxWindowRewardContainer& original) = default;

  float _flySpeed = 1.0f;
  engine::Ease _flyEase = engine::Ease::OutCubic;
  float _betweenElementsTime = 0.2f;
  float _timeTextNotTransparent = 1.0f;
  engine::Ease _textEase = engine::Ease::Linear;
  float _hideXPos = -2000.0f;
  engine::Ref<engine::Transform> _rewardsPlacesParent;
  engine::Ref<LootBoxGridElement> _prototype;
  engine::Ref<engine::Text> _rewardText;

  void Clear();
  // Items beyond the place markers are not shown (they are granted all the same).
  void Show(RolledItems items);
  const std::vector<engine::Ref<LootBoxGridElement>>& CurrentRewards() const { return _currentRewards; }

 protected:
  void OnEnable() override { Clear(); }

 private:
  async::Task<void> Fly(RolledItems items, async::CancellationToken stop);
  std::vector<engine::Ref<LootBoxGridElement>> _currentRewards;
};

class LootBoxWindowInfoButton final : public engine::Behaviour {
 public:
  LootBoxWindowInfoButton() = default;
  LootBoxWindowInfoButton(const LootBoxWindowInfoButton& original) = default;
  engine::Ref<engine::Button> _openButton;
  engine::Ref<engine::Button> _closeButton;
  engine::Ref<engine::GameObject> _view;
  engine::Ref<engine::Text> _textDetails;
  engine::Ref<engine::Text> _starsTitleDesc;
  engine::Ref<engine::Text> _starOneDesc;
  engine::Ref<engine::Text> _starTwoDesc;
  engine::Ref<engine::Text> _starThreeDesc;
  engine::Ref<engine::Text> _afterStarsDesc;
  void Init(const ShopResource& entry);

 protected:
  void Awake() override;
};

class LootboxWindow final : public UiWindow<LootboxWindow, PopUp>,
                            public IKeyedParametrizedWindow<LootboxWindowShowParams>,
                            public IDetailWindowSetUp,
                            public ILockMailNotifications {
 public:
  using ShowParams = LootboxWindowShowParams;
  static constexpr std::string_view kDropsCountError = "Drops count in shop lootbox must be 2";
  // The tutorial steps a closing window restarts when they run: the island's run button, then
  // the home island's.
  static constexpr int kIslandRunButtonStep = 20;
  static constexpr int kHomeIslandRunButtonStep = 31;

  LootboxWindow() = default;
  LootboxWindow(const LootboxWindow& original) = default;

  engine::Ref<engine::Text> _titleText;
  engine::Ref<RewardElement> _lootBoxElement;
  engine::Ref<engine::Text> _descriptionWrapper;
  engine::Ref<engine::Button> _buyBtn;
  engine::Ref<engine::Button> _adsBtn;
  engine::Ref<engine::Button> _openButton;
  engine::Ref<engine::Button> _crossButton;
  engine::Ref<LootBoxGrid> _lootBoxGrid;
  engine::Ref<engine::GameObject> _moneyPanel;
  engine::Ref<engine::GameObject> _confirmTextObject;
  engine::Ref<LootBoxWindowRewardContainer> _rewardContainer;
  engine::Ref<LootBoxWindowStarsElements> _starElements;
  engine::Ref<LootBoxWindowInfoButton> _infoButton;

  float _animTimePerElementFade = 1.0f;
  engine::Ease _fadeEase = engine::Ease::OutQuad;
  float _animTimePerElementScale = 0.5f;
  engine::Ease _upSacelEase = engine::Ease::OutBack;
  engine::Ease _downScaleEase = engine::Ease::InQuad;
  float _timeBetweenElements = 1.0f;
  engine::Vector3 _upScale{1.3f, 1.3f, 1.3f};
  float _endBeforeRedrawTimeKoeff = 1.0f;

  // The window of a kept loot box, set up and shown (left closed when its set-up stops).
  static void ShowFor(engine::World& world, const ShopResource& entry, bool isByOffer);
  void SetParameters(const ShowParams& parameters) override;
  void TryOpen();
  void BuyBtnClickHandler();
  bool LockMailNotifications() const override { return _resource != nullptr && _lockByOverrideShow; }
  bool SetUpStopped() const override { return _setUpStopped; }
  bool IsAvailable(const ShopResource& resource) const;
  void Draw();
  int LastCount() const { return _lastCount; }
  // The elements that pulsed in the last opening, in order.
  const std::vector<LootBoxGridElement*>& Pulsed() const { return _pulsed; }
  // What the last opening rolled (items of count 0 left out).
  const RolledItems& LastRolled() const { return _lastRolled; }
  const Lifetime& GetLifetime() const { return lifetime_; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

 private:
  void OnPurchase(const PurchaseElementEvent& e);
  void OnMailUpdated(const MailStorageUpdatedEvent& e);
  async::Task<void> PlayCountAnimationWithWindowFocus(int lastCount, int newCount, async::CancellationToken stop);
  async::Task<void> ShowPurchases(RolledItems items, std::function<void()> completion, async::CancellationToken stop);
  void SetOpenInteractable(bool interactable);
  void StopSetUp(const std::string& error);
  void TutorialCheck();

  const ShopResource* _resource = nullptr;
  const SpecialOfferConfig* _specialOfferConfig = nullptr;
  const RootDiceDef* _controlled = nullptr;
  const RootDiceDef* _notControlled = nullptr;
  int _lastCount = 0;
  bool _lockByOverrideShow = false;
  bool _setUpStopped = false;
  bool _subscribed = false;
  BuyTapGuard _buyTap;
  engine::Routine _countAnimation;
  std::vector<LootBoxGridElement*> _pulsed;
  RolledItems _lastRolled;
  Lifetime lifetime_;
};

}  // namespace cairn::ui
