#pragma once
// One product the player can now make, as the level-up pop-up lists them: its icon and rarity
// frame, a level badge when it is a work bench, and a highlight while its toggle is the one on in
// its group. Turning it on raises OnSelect.
//
//   element.Setup(product);
//   element.SetIsOn(true);   // highlight on, OnSelect raised (twice when it was off)

#include <functional>

#include "engine/scene/component.h"

namespace cairn {
class GameItemDef;
namespace engine {
class GameObject;
class Image;
class Text;
class Toggle;
}  // namespace engine
}  // namespace cairn

namespace cairn::ui {

class RecipeElement final : public engine::Behaviour {
 public:
  RecipeElement() = default;
  RecipeElement(const RecipeElement& original);

  engine::Ref<engine::Image> _itemImage;
  engine::Ref<engine::Image> _rarityImage;
  engine::Ref<engine::Image> _highlight;
  engine::Ref<engine::Toggle> _toggle;
  engine::Ref<engine::Text> _workbenchLvlText;
  engine::Ref<engine::GameObject> _workbenchLvlPanel;
  std::function<void()> OnSelect = [] {};
  const GameItemDef* Product = nullptr;

  void Setup(const GameItemDef& product);
  // Sets the toggle (its own notification runs the handler on a change), then runs the handler
  // once more with the toggle's state.
  void SetIsOn(bool isOn);
  bool IsOn() const;

 protected:
  void Awake() override;

 private:
  void OnValueChanged(bool isOn);
};

}  // namespace cairn::ui
