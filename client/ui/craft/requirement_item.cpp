/*
 * Fills one line of a requirement list from a stored model: name, rarity, hint, coloured count and
 * icon. SetModel only stores, and the Draw without arguments reads what was stored, so a caller
 * either stores first and draws later or uses the two-argument Draw, which does both. Unset widget
 * references are skipped.
 */
#include "client/ui/craft/requirement_item.h"

#include "client/core/game_core.h"
#include "client/ui/hints/hint_view.h"
#include "client/ui/shell/game_item_extensions.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/ui_extensions.h"
#include "core/defs/definitions.h"
#include "engine/math/color.h"
#include "engine/scene/game_object.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rich_text.h"

namespace cairn::ui {

RequirementItem::RequirementItem(const RequirementItem& original) = default;

// 3 owned of 5 gives a coloured 3, then a colour tag holding /5: the slash belongs to the needed
// half.
std::string RequirementItem::CountText(int owned, int needed, engine::Color ownColor, engine::Color neededColor) {
  return UIExtensions::Colorize(owned, ownColor) + "<color=#" + engine::ToHtmlStringRGBA(neededColor) + ">/" +
         std::to_string(needed) + "</color>";
}

// Null until the first Draw has found or added the handler.
HintTouchHandler* RequirementItem::TouchHandler() const { return _touchHandler.Get(); }

void RequirementItem::Draw(const RecipeElementModel& model, bool showHint) {
  SetModel(model, showHint);
  Draw();
}

void RequirementItem::Draw() {
  engine::World& world = GetWorld();
  const GameItemDef* item = _model.Item;
  if (engine::Text* name = _itemName.Get()) {
    name->SetText(item != nullptr ? GameLocalization::Of(world).Localize(item->GetNameKey()) : std::string());
  }
  if (item != nullptr) {
    if (GameCore* core = GameCore::Instance(world)) {
      GameItemExtensions::SetupRarity(*core->GetDefinitions(), *item, _rarityImage.Get());
    }
  }
  // One handler per line: reused at every draw.
  HintTouchHandler* handler = GetComponent<HintTouchHandler>();
  if (handler == nullptr) handler = &GetGameObject().AddComponent<HintTouchHandler>();
  _touchHandler = handler;
  // Setup runs at every draw, so the reused handler follows the current item and flag.
  handler->Setup(item, _showHint);
  // Equality suffices: 5 of 5 is enough, while 4 of 5 switches both halves to the other pair.
  const bool enough = _model.OwnedCount >= _model.NeededCount;
  _ownColor = enough ? _ownCountColorEnougth : _ownCountColorNotEnougth;
  _neededColor = enough ? _neededCountColorEnougth : _neededCountColorNotEnougth;
  if (engine::RichText* count = _countLabel.Get()) {
    count->SetText(CountText(_model.OwnedCount, _model.NeededCount, _ownColor, _neededColor));
  }
  if (engine::Image* icon = _itemImage.Get()) icon->SetSprite(GameItemExtensions::LoadIcon(world, item));
}

}  // namespace cairn::ui
