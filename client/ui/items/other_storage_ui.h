#pragma once
// The window of another storage beside the player's: an island chest, an enemy's loot or a box
// placed at home. The left side is the player's storage (the storage window base), the right
// side the other storage with take all, put all and, for a placed box only, sort, rename,
// upgrade and next/previous box. Items move by drag or double tap.
//
//   WindowByKey<OtherStorageUI>(world, window_keys::kOtherStorageUI, "a chest's use")->ShowForStorage(id, chest, record, "");
//
// The start-item record (the world object's) is filled only at the first opening of a loot
// object away from home; the close path reports, per item, what was taken since down to that
// record (OnLootItemEvent) and one summary (OnLootItemsEvent, also when nothing was taken), and
// lowers the record to what is left. A take-all that empties the storage closes the window; one
// that leaves items keeps it open. While the tutorial's storage step waits, the first enemy loot
// opened gets the tutorial weapon.

#include <string>
#include <vector>

#include "client/events/heard_client_events.h"
#include "client/ui/items/inventory_storage.h"
#include "client/ui/items/storage_view_common.h"
#include "client/world/objects/object_windows.h"
#include "core/events/event.h"
#include "core/events/lifetime.h"
#include "engine/ui/button.h"

namespace cairn {
class IDefinition;
struct OnRecipeOpenEvent;
struct OnTakeAllLootFromOtherStorage;
struct RenameStorageEvent;
struct UpgradeBuildEvent;
}  // namespace cairn

namespace cairn {

// Once when another storage closes: the item ids looted.
struct OnLootItemsEvent {
  std::vector<std::string> LootItems;
  cairn::SourceType SourceType = cairn::SourceType::None;
  CAIRN_EVENT(OnLootItemsEvent, "Core.UI");
};

// The other-storage window was hidden; Id is the opened object's definition id.
struct OtherStorageCloseEvent {
  std::string Id;
  CAIRN_EVENT(OtherStorageCloseEvent, "Core.UI", OtherStorageUI);
};

}  // namespace cairn

namespace cairn::ui {

class OtherStorageWindow;

// The right-hand panel: the other storage's cells and buttons.
class OtherStorageView final : public engine::Behaviour {
 public:
  OtherStorageView() = default;
  OtherStorageView(const OtherStorageView& original);

  engine::Ref<engine::Button> _nextStorageButton;
  engine::Ref<engine::Button> _prevStorageButton;
  engine::Ref<engine::Button> _sortBtn;
  engine::Ref<engine::Button> _putAllButton;
  engine::Ref<engine::Button> _takeAllButton;
  engine::Ref<engine::Button> _upgradeBtn;  // optional
  engine::Ref<engine::Image> _otherStorageIcon;
  engine::Ref<engine::RectTransform> _otherBagsParent;
  engine::Ref<engine::ScrollRect> _otherScrollRect;
  engine::Ref<engine::GameObject> _bagViewPrefab;  // an inactive object carrying a StorageBagView

  void ShowForStorage(int storageId, IInventoryView& view, const std::string& overrideStorageIcon, SourceType type);
  void DeselectAllAtThis();
  engine::Button* GetTakeAllBtn() const;
  int CurrentOtherStorageId() const { return _currentStorageId; }
  StorageBagView* Bag() const;
  // Steps to the next or previous box of the location (wrapping).
  void Step(int offset);

  void OnRename(const RenameStorageEvent& event);
  const Lifetime& GetLifetime() const { return lifetime_; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Draw();
  const BoxContainer* CurrentBox() const;
  List<GameItemsStack> Elements() const;

  std::vector<const BoxContainer*> _containers;
  engine::Ref<StorageBagView> _bagView;
  SourceType _sourceType = SourceType::None;
  std::string _overrideStorageIcon;
  int _currentStorageId = -1;
  engine::Ref<IInventoryView> _inventoryView;
  bool subscribed_ = false;
  Lifetime lifetime_;
};

// The player's side; the cells of both sides report to it.
class OtherStoragePlayerSide final : public StorageViewCommon {
 public:
  OtherStoragePlayerSide() = default;
  OtherStoragePlayerSide(const OtherStoragePlayerSide& original) : StorageViewCommon(original) {}

  engine::Ref<OtherStorageWindow> _window;

  void DeselectAll(bool byStorageRecalc) override;
  void ColoriseReceivers(IGameItemReceiver&) override {}
  void ProccedDoubleClick(IGameItemReceiver& sender, const GameItemDef* item) override;
  const IDefinition* GetDefinition() const override;
  using StorageViewCommon::ShowInventory;

 protected:
  bool IsStorageSwitchAvailable() const override { return false; }
  bool ShowDescriptionPanel() const override { return true; }
  bool IsEquipFastUsageBtnActive() const override { return false; }
  bool CanUseBuildableObject() override { return OnHome(); }
  void OnUseBuildableObject() override;
};

class OtherStorageWindow final : public OtherStorageUI, public IBackButtonHandler {
 public:
  OtherStorageWindow() = default;
  OtherStorageWindow(const OtherStorageWindow& original);

  engine::Ref<engine::Button> _closeBtn;
  engine::Ref<OtherStorageView> _otherStorage;
  engine::Ref<OtherStoragePlayerSide> _playerSide;

  void ShowForStorage(int32_t storageId, const IslandSpawnable* config, StartItems& startItems,
                      const std::string& iconOverride) override;
  // The close path: the loot report, then hidden.
  void Close();
  void HandleBackButton() override;
  const IDefinition* GetDefinition() const { return _definition; }
  engine::Button* GetTakeAllBtn() const;
  int StorageId() const { return _storageId; }

  void OnTakeAll(const OnTakeAllLootFromOtherStorage& event);
  void OnUpgrade(const UpgradeBuildEvent& event);
  void OnRecipeOpen(const OnRecipeOpenEvent& event);
  const Lifetime& GetLifetime() const { return lifetime_; }

  static SourceType SourceTypeOf(const IDefinition* definition);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Unsubscribe();

  int _storageId = -1;
  StartItems* _startItems = nullptr;
  const IDefinition* _definition = nullptr;
  bool subscribed_ = false;
  Lifetime lifetime_;
};

// The window's template "UI/OtherStorageUI".
void BuildOtherStorageWindow(engine::GameObject& root);

}  // namespace cairn::ui
