#pragma once
// One line of a requirement list: an item's icon, rarity frame and name, and the count of units
// owned against units needed, "{owned}/{needed}", each half coloured by whether enough is owned.
// The four colours come from the line's template. A needed count of 0 always counts as enough.
//
//   line.Draw(RecipeElementModel{&item, owned, needed, false}, true);   // with its long-press hint

#include <string>

#include "client/ui/panel_colors.h"
#include "engine/math/color.h"
#include "engine/scene/component.h"

namespace cairn {
class GameItemDef;
namespace engine {
class Image;
class RichText;
class Text;
}  // namespace engine
}  // namespace cairn

namespace cairn::ui {

class HintTouchHandler;

struct RecipeElementModel {
  const GameItemDef* Item = nullptr;
  int OwnedCount = 0;
  int NeededCount = 0;
  // A line of a dismantling recipe; the requirement line ignores it.
  bool isStripRecipe = false;
};

class RequirementItem final : public engine::Behaviour {
 public:
  RequirementItem() = default;
  RequirementItem(const RequirementItem& original);

  engine::Ref<engine::Image> _itemImage;
  engine::Ref<engine::RichText> _countLabel;
  engine::Color _ownCountColorEnougth = engine::Color::White();
  engine::Color _ownCountColorNotEnougth = panel_colors::kNotEnough;
  engine::Color _neededCountColorEnougth = engine::Color::White();
  engine::Color _neededCountColorNotEnougth = panel_colors::kNotEnough;
  engine::Ref<engine::Text> _itemName;  // optional
  engine::Ref<engine::Image> _rarityImage;

  void Draw(const RecipeElementModel& model, bool showHint);
  void Draw();
  // Stores the model and the flag without drawing.
  void SetModel(const RecipeElementModel& model, bool showHint) {
    _model = model;
    _showHint = showHint;
  }
  const RecipeElementModel& Model() const { return _model; }
  HintTouchHandler* TouchHandler() const;

  // The count text: the owned count in its colour, then the slash and the needed count in theirs.
  static std::string CountText(int owned, int needed, engine::Color ownColor, engine::Color neededColor);

 private:
  RecipeElementModel _model;
  engine::Ref<HintTouchHandler> _touchHandler;
  engine::Color _ownColor;
  engine::Color _neededColor;
  bool _showHint = false;
};

}  // namespace cairn::ui
