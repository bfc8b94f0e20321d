#pragma once
// The three-tab bar (craft, inventory, quests) at the top of the player's inventory and in-hand
// craft windows, with their shared close button; and one selectable recipe cell of the in-hand
// craft list.
//
//   bar.Setup(ToggleInventoryVariants::INVENTORY);   // the tab shown, the close button rewired
//
// The active tab cannot be pressed again and is fully opaque, the others at half opacity.
// Switching a tab off hides its window (through its own handler). The windows are reached by
// their keys ("InHandCraftView", "PlayerInventoryUI", "QuestUI"), opened as the view buttons
// open them (the window's registered opener, else a plain show); the quest tab opens the quest
// window like the craft and inventory tabs open theirs.

#include <functional>
#include <map>

#include "engine/math/color.h"
#include "engine/scene/component.h"

namespace cairn {
class RecipeCraft;
namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class Text;
class Toggle;
class ToggleGroup;
}  // namespace engine
}  // namespace cairn

namespace cairn::ui {

enum class ToggleInventoryVariants { CRAFT = 0, INVENTORY = 1, QUEST = 2 };

class ToggleGroupInventoryCraft final : public engine::Behaviour {
 public:
  ToggleGroupInventoryCraft() = default;
  ToggleGroupInventoryCraft(const ToggleGroupInventoryCraft& original);

  engine::Ref<engine::Toggle> Inventory;
  engine::Ref<engine::Toggle> Craft;
  engine::Ref<engine::Toggle> Quets;
  engine::Ref<engine::Button> _closeButton;

  void Setup(ToggleInventoryVariants variant);
  void SetToggleInteractable(ToggleInventoryVariants inventoryVariants, bool isInteractable);
  void SetAllTogglesInteractable(bool isInteractable);

 protected:
  void Start() override;

 private:
  void Fill();
  void ActivateToggle(ToggleInventoryVariants variant);
  void ShowDisableInventory(bool on);
  void ShowDisableCraft(bool on);
  void ShowDisableQuest(bool on);
  void ShowDisable(ToggleInventoryVariants variant, bool on);

  engine::Ref<engine::ToggleGroup> _group;
  std::map<ToggleInventoryVariants, engine::Ref<engine::Toggle>> _toggles;
  std::map<ToggleInventoryVariants, engine::Ref<engine::CanvasGroup>> _canvasGroups;
};

class CraftRecipe final : public engine::Behaviour {
 public:
  CraftRecipe() = default;
  CraftRecipe(const CraftRecipe& original);

  static constexpr engine::Color _colorNotOpen{1.0f, 1.0f, 1.0f, 0.5f};

  engine::Ref<engine::Text> _itemName;
  engine::Ref<engine::Image> _itemImage;
  engine::Ref<engine::GameObject> _lockIcon;
  engine::Ref<engine::GameObject> _highlight;
  engine::Ref<engine::GameObject> _isNewMarker;
  engine::Ref<engine::Image> _recipeRareIcon;
  engine::Ref<engine::Toggle> _toggle;
  engine::Ref<engine::Image> _rarityBg;
  std::function<void()> OnSelect = [] {};
  const RecipeCraft* RecipeDef = nullptr;
  engine::Ref<engine::RectTransform> RectTransform;

  void Setup(const RecipeCraft& recipeDef);
  void Draw();
  void RedrawMarker();
  bool IsNewMarkerActive() const;
  // Sets the toggle, then handles its state once more directly.
  void SetIsOn(bool isOn);
  void SetToggleGroup(engine::ToggleGroup* group);

 protected:
  void Awake() override;

 private:
  void Wire();
  void OnToggle(bool on);
  bool Available() const;
  bool wired_ = false;
};

}  // namespace cairn::ui
