#pragma once
// The player's own inventory window: pockets and bag (no storage cycle), the equipment cells,
// the combat figures, the selected item's description and the action buttons, fast slot
// included. Without a bag a placeholder stands in the bag's place; tapping it opens the in-hand
// craft window on the bag recipe and closes this one. A double tap on a cell equips a weapon,
// armour or bag, puts food or drink into the first fitting fast slot, and does nothing with
// anything else. A drag highlights the equipment cells that would take the item.
//
//   UiWindowsManager::Instance(world).Show<PlayerInventoryUI>();

#include <functional>
#include <vector>

#include "client/ui/items/storage_view_common.h"
#include "client/ui/ui_window.h"

namespace cairn {
struct OnRecipeOpenEvent;
}  // namespace cairn

namespace cairn::ui {

class EquipmentSlot;

class PlayerInventoryUI final : public UiWindow<PlayerInventoryUI, StorageViewCommon>, public IBackButtonHandler {
 public:
  // The placeholder while no bag is equipped; incomplete, it is never shown.
  struct NoBagElement {
    engine::Ref<engine::GameObject> Root;
    engine::Ref<engine::Image> Image;
    engine::Ref<engine::Button> Button;
    bool IsEmpty() const;
  };

  PlayerInventoryUI() = default;
  PlayerInventoryUI(const PlayerInventoryUI& original);

  NoBagElement _noBagElement;
  engine::Ref<engine::Button> _closeBtn;

  const std::vector<engine::Ref<EquipmentSlot>>& EquipmentSlots() const { return _equipmentSlots; }
  void HandleBackButton() override;
  void ColoriseReceivers(IGameItemReceiver& sender) override;
  void ProccedDoubleClick(IGameItemReceiver& sender, const GameItemDef* item) override;
  void RedirectToCraftView();
  void OnRecipeOpen(const OnRecipeOpenEvent& event);

 protected:
  bool IsStorageSwitchAvailable() const override { return false; }
  bool ShowDescriptionPanel() const override { return true; }
  bool IsEquipFastUsageBtnActive() const override { return true; }
  void OnAwake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDeselectAll() override;
  void HandlePlayerBagView(const std::function<List<GameItemsStack>()>& bagElements) override;
  bool CanUseBuildableObject() override { return OnHome(); }
  void OnUseBuildableObject() override;

 private:
  void RefreshBag(const std::function<List<GameItemsStack>()>& elements);

  std::vector<engine::Ref<EquipmentSlot>> _equipmentSlots;
  bool recipeSubscribed_ = false;
};

// Registers the storage windows' templates and keys: "UI/PlayerInventoryUI", "UI/OtherStorageUI"
// and "UI/TradeCompleteView" (the last two the world objects' keys).
void InstallStorageWindows(engine::World& world);

}  // namespace cairn::ui
