#pragma once
// The base of the storage windows (the player's inventory, another storage beside it, the trade
// hand-in): a panel of two bag views showing either the player's storage (pockets, then bag) or
// one storage box, an optional cycle through the boxes placed on the location (the player's
// storage first), the selected item's description, and the storage windows' rules for the
// separate button and for scrolling.
//
//   class PlayerInventoryUI final : public UiWindow<PlayerInventoryUI, StorageViewCommon> { ... };
//
// Pockets are the first min(slots, 10) player slots; the bag view shows the rest and hides
// while there are none. The scroll view scrolls, with its bar kept, only above 15 slots. A bag
// change refreshes the bag part whenever the player's storage is shown, even in a hidden
// window: the subscription lasts the window's life. A selected stack shows the separate button
// always, greyed unless it can be split (a free slot and more than one unit).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/ui/items/inventory_view_abstract.h"
#include "client/ui/panel_colors.h"
#include "client/util/device_utils.h"
#include "core/events/lifetime.h"
#include "engine/math/color.h"
#include "logic/items/game_items_stack.h"

namespace cairn {
class GameItemDef;
struct BoxContainer;
struct BagChangeEvent;
namespace engine {
class GameObject;
class Image;
class RectTransform;
class RichText;
class ScrollRect;
class Sprite;
}  // namespace engine
}  // namespace cairn

namespace cairn::ui {

class BagView;

// The selected item's name and description; the one builder of item descriptions.
class GameItemDescriptionPanel final : public engine::Behaviour {
 public:
  static constexpr engine::Color StatMoreColor = panel_colors::kEnough;
  static constexpr engine::Color StatLessColor{1.0f, 60.0f / 255.0f, 0.0f, 1.0f};
  static constexpr engine::Color StatEqualColor = engine::Color::White();

  GameItemDescriptionPanel() = default;
  GameItemDescriptionPanel(const GameItemDescriptionPanel& original);

  engine::Ref<engine::Text> _nameText;
  engine::Ref<engine::RichText> _descriptionText;  // a text with inline pictures
  engine::Ref<engine::Text> _descriptionWithoutIcons;

  void Show(const GameItemDef& item);
  void Hide();

  // The item's stats as text pieces, coloured against the compared item (overrideCompareItem,
  // else what is equipped in its place); see the cases in the source.
  static std::string GetDescription(engine::World& world, const GameItemDef& item, const GameItemDef* overrideCompareItem);
  static engine::Color GetColor(int value, int otherValue);
  static engine::Color GetColor(float value, float otherValue);
  static std::string GetTmpSprite(std::string_view iconName);
};

class StorageViewCommon : public InventoryViewAbstract {
 public:
  static constexpr const char* PocketsKey = "pockets_key";
  static constexpr const char* BagKey = "bag_meshok_key";
  static constexpr int kPocketSlots = 10;
  static constexpr int kScrollFrom = 15;  // more slots than this scroll

  engine::Ref<engine::GameObject> _bagViewPrefab;  // an inactive object carrying a BagView
  engine::Ref<GameItemDescriptionPanel> _descriptionPanel;
  engine::Ref<engine::RectTransform> bagsParent;
  std::shared_ptr<const engine::Sprite> _notInteractableSprite;
  engine::Ref<engine::ScrollRect> _scrollRect;
  engine::Ref<engine::Image> storageIcon;
  float _takeAllCloseTimeOffset = 0.15f;
  engine::Ref<engine::Button> _nextStorageButton;  // optional
  engine::Ref<engine::Button> _prevStorageButton;  // optional

  float TakeAllCloseTimeOffset() const override { return _takeAllCloseTimeOffset; }
  void DeselectAll(bool byStorageRecalc) override;

  void ResetToPlayerStorage();
  void ClearBags();
  int CurrentStorageId() const { return _currentStorageId; }
  const std::vector<engine::Ref<BagView>>& BagViews() const { return _bagViews; }
  // The storage cycle, the player's storage first.
  const std::vector<int>& StorageCycle() const { return _cycle; }
  void ShowNextStorage();
  void ShowPreviousStorage();

  void OnBagChange(const BagChangeEvent& event);
  const Lifetime& GetLifetime() const { return lifetime_; }

  // The scroll rule for a storage of n slots.
  static void ApplyScrollRule(engine::ScrollRect& scroll, int slots);

 protected:
  StorageViewCommon() = default;
  StorageViewCommon(const StorageViewCommon& original);

  virtual bool IsStorageSwitchAvailable() const = 0;
  virtual bool ShowDescriptionPanel() const = 0;
  virtual void OnDeselectAll() {}
  // Called while the player's bag view is set up; bagElements gives the bag's slots.
  virtual void HandlePlayerBagView(const std::function<List<GameItemsStack>()>& bagElements) { (void)bagElements; }

  void OnAwake() override;
  void OnEnable() override;
  void ProcessOnEnable() override;
  void Localize() override;
  void ShowInventory() override;
  void OnSetSelect(IGameItemReceiver& element) override;
  void SetButtonActiveUse(bool active) override;
  void SetButtonActiveSeparate(bool active) override;
  void SetButtonActiveDelete(bool active) override;
  void SetButtonActiveEquipFastUsage(bool active) override;
  bool OnHome() const;

  std::function<void()> _onStorageUpdate;

 private:
  void ApplyScrollRuleHere();
  int SlotsShown() const;

  int _currentStorageId = 0;
  int _lastStorageId = 0;
  int _pocketSize = 0;
  std::vector<const BoxContainer*> _boxContainers;
  std::vector<int> _cycle{0};
  std::vector<engine::Ref<BagView>> _bagViews;
  bool subscribed_ = false;
  Lifetime lifetime_;
};

}  // namespace cairn::ui
