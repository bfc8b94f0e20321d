#pragma once
// The in-game shop: a strip of tab toggles over a scrolling list of shop cells laid out in rows.
// A tab's cells are made the first time the tab is needed and kept; each redraw shows those of
// the open tab that are on offer now. A tap on a cell starts its detail path.
//
//   UiWindowsManager::Instance(world).GetOrCreate<ShopUI>().OpenWithType(Shop::ShopType::Special);
//   OpenShopWithType(world, Shop::ShopType::Imperials);           // by key, from other screens
//
// Opening a tab runs the shop's refresh commands and marks its offers seen, in that order.

#include <map>
#include <string>
#include <vector>

#include "client/ui/shell/shell_links.h"
#include "client/ui/ui_window.h"
#include "core/events/lifetime.h"

namespace cairn {
class InappShopItem;
struct LevelUpEvent;
struct MailStorageChangesSeenEvent;
struct MailStorageUpdatedEvent;
struct PremiumActivateEvent;
struct PurchaseElementEvent;
struct SpecialOfferStartEvent;
struct SpecialOfferStopEvent;
struct SpendMoneyFalseEvent;
struct ShopResourceAdWatched;
namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class RectTransform;
class ScrollRect;
class Toggle;
}  // namespace engine
}  // namespace cairn

namespace cairn::ui {

class BaseShopElement;
class CounterUnit;

// One row of the list: takes cells while their widths fit.
class ShopHorizontalGroup final : public engine::Behaviour {
 public:
  ShopHorizontalGroup() = default;
  ShopHorizontalGroup(const ShopHorizontalGroup& original) = default;
  // A cell narrower than the row.
  bool CanContains(const BaseShopElement& element) const;
  bool TryAddElement(BaseShopElement& element);
  void Clear() {
    _size = 0;
    taken_ = 0;
  }
  float MaxSize() const { return _maxSize; }

 protected:
  void Awake() override;

 private:
  float _maxSize = 0;
  float _size = 0;
  int taken_ = 0;
};

class ShopElementLayout final : public engine::Behaviour {
 public:
  ShopElementLayout() = default;
  ShopElementLayout(const ShopElementLayout& original) = default;
  engine::Ref<ShopHorizontalGroup> _groupTemplate;
  // Greedy rows in ShopOrder; a cell as wide as a row is refused (logged, hidden).
  void Refresh(const std::vector<engine::Ref<BaseShopElement>>& elements);
  const std::vector<engine::Ref<ShopHorizontalGroup>>& Groups() const { return _groups; }

 private:
  std::vector<engine::Ref<ShopHorizontalGroup>> _groups;
};

class ShopTypeToggle final : public engine::Behaviour {
 public:
  ShopTypeToggle() = default;
  ShopTypeToggle(const ShopTypeToggle& original) = default;
  engine::Ref<engine::Toggle> _toggle;
  Shop::ShopType _shopType = Shop::ShopType::Equip;
  engine::Ref<engine::CanvasGroup> _canvasGroup;
  engine::Ref<CounterUnit> _poi;
  void Refresh(Shop::ShopType variant);
  void RefreshPoi();

 private:
  void OnChanged(bool on);
};

class ShopTypeToggleGroup final : public engine::Behaviour {
 public:
  ShopTypeToggleGroup() = default;
  ShopTypeToggleGroup(const ShopTypeToggleGroup& original) = default;
  std::vector<engine::Ref<ShopTypeToggle>> _toggles;
  void Setup(Shop::ShopType variant);

  const Lifetime& GetLifetime() const { return lifetime_; }
  void OnMailSeen(const MailStorageChangesSeenEvent&) { RefreshPois(); }
  void OnMailUpdated(const MailStorageUpdatedEvent&) { RefreshPois(); }
  void OnOfferStart(const SpecialOfferStartEvent&) { RefreshPois(); }
  void OnOfferStop(const SpecialOfferStopEvent&) { RefreshPois(); }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Follow(bool subscribe);
  void RefreshPois();
  Lifetime lifetime_;
};

class ShopUI final : public UiWindow<ShopUI>, public IShopWindow {
 public:
  ShopUI() = default;
  ShopUI(const ShopUI& original) = default;

  engine::Ref<engine::Button> _closeBtn;
  engine::Ref<engine::GameObject> _bgPattern;
  engine::Ref<ShopTypeToggleGroup> _toggles;
  engine::Ref<engine::RectTransform> _contentRoot;
  engine::Ref<engine::ScrollRect> _elementsScrollRect;
  engine::Ref<ShopElementLayout> _shopElementLayout;
  engine::Ref<BaseShopElement> _bigElement, _middleElement, _smallElement, _imperialElement, _baseElement,
      _premiumElement, _withDescriptionElement, _noAdsElement;

  // std::out_of_range naming "shopType" for a value outside the tabs, before anything shows.
  void OpenWithType(Shop::ShopType tab) override;
  void OpenWithShopResource(const std::string& shopResourceId);
  void OpenWithShopResource(Shop::ShopType tab, const std::string& shopResourceId);
  void Close();
  void Redraw(Shop::ShopType tab);

  const std::vector<engine::Ref<BaseShopElement>>& ContentObjects() const { return _contentObjects; }
  Shop::ShopType OpenedShopType() const { return _openedShopType; }
  bool HasActiveElements() const { return _hasActiveElements; }

  const Lifetime& GetLifetime() const { return lifetime_; }
  void OnLevelUp(const LevelUpEvent&) { Redraw(_currentType); }
  void OnPremiumActivate(const PremiumActivateEvent&) { Redraw(_currentType); }
  void OnOfferStop(const SpecialOfferStopEvent&) { Redraw(_currentType); }
  void OnPurchase(const PurchaseElementEvent& e);
  void OnSpendMoneyFalse(const SpendMoneyFalseEvent& e);
  void OnAdWatched(const ShopResourceAdWatched& e);

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Init(Shop::ShopType tab);
  void InitDefs(Shop::ShopType tab);
  BaseShopElement* GetTemplate(const InappShopItem& item) const;
  bool Redraw(BaseShopElement& element);
  bool BelongsToOpenTab(const InappShopItem& item) const;
  void FollowWhileActive(bool subscribe);

  std::vector<engine::Ref<BaseShopElement>> _contentObjects;
  std::map<Shop::ShopType, bool> _initState;
  Shop::ShopType _openedShopType = Shop::ShopType::Equip;
  Shop::ShopType _currentType = Shop::ShopType::Equip;
  bool _hasActiveElements = false;
  bool lifeSubscribed_ = false;
  Lifetime lifetime_;
};

}  // namespace cairn::ui
