#pragma once
// What the shop list's cells and the offer screens' cells draw alike: the possible drops of an
// entry, its reward title, ribbon, limit, advert icon and price, the reward cells, and the
// advert entry's per-frame button state. Each cell class calls these in its own order.

#include <string_view>
#include <vector>

#include <memory>
#include <string>

#include "engine/scene/engine_object.h"
#include "logic/items/drop_module.h"

namespace cairn {
class GameItemDef;
class IDefinitions;
class ShopResource;
class SpecialOfferConfig;
namespace engine {
class Image;
class Sprite;
class World;
}  // namespace engine
}  // namespace cairn

namespace cairn::ui {

class RewardElement;
class ShopElementButton;
class ShopItemLimit;
class ShopItemRibbon;
class SpecialOfferTimer;

namespace shop_cell {

// Cumulative entries: one per box slot, locked until reached; others: every drop id's
// possible drops with a count, in order.
std::vector<DropModule::PossibleDropResult> PossibleDrops(engine::World& world, const ShopResource& entry);
std::string_view RewardTitleKey(const ShopResource& entry);
// Ribbon, limit (and the timer's alignment), the advert icon and sprite, the price.
void DrawBadgesAndPrice(engine::World& world, const ShopResource& entry, const SpecialOfferConfig* config,
                        ShopItemRibbon* ribbon, ShopItemLimit* limit, SpecialOfferTimer* timer, ShopElementButton* button);
// Not a pack, loot box or offer, and the first drop is coins.
bool IsSingleCoins(const IDefinitions& defs, const ShopResource& entry, const std::vector<DropModule::PossibleDropResult>& drops);
// The coins count text of a single coins entry: the coin tag before the count, empty for 1.
std::string SingleCoinsCount(int32_t count);
// A count as a cell shows it: empty for 1.
std::string CountText(int32_t count);
// The first cell alone shows one reward (the others hidden); with an item, its hint too.
void ShowSingle(const std::vector<engine::Ref<RewardElement>>& cells, const GameItemDef* item,
                const std::shared_ptr<const engine::Sprite>& picture, const std::string& count, bool withItem);
// Unlocked before locked (with more than one cell), the last cell "more" when the drops overflow;
// with names, each listed cell also shows its item's name.
void ShowList(engine::World& world, const IDefinitions& defs, const std::vector<engine::Ref<RewardElement>>& cells,
              std::vector<DropModule::PossibleDropResult> drops, bool withNames);
// An advert entry's button each frame: dimmed while its refresh runs or no advert is ready, the
// time left or "not available" instead of the price.
void UpdateAdvertButton(engine::World& world, const ShopResource& entry, const SpecialOfferConfig* config,
                        ShopElementButton& button);

}  // namespace shop_cell
}  // namespace cairn::ui
