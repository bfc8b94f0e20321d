/*
 * Chooses, stores and reads back the shop entry that a location advertises. RefreshShopResource
 * draws an id through PickRandomResource and passes it to the locations module, and
 * GetLastShopResource turns the stored id back into a definition. CanShowShopResource is the one
 * test of showability, used both for the draw and for the remembered entry. Nothing is cached
 * here, so each call sees the present definitions and logic state.
 */
#include "client/ui/shop/location_shop_extensions.h"

#include "client/ui/hud/hud_reach.h"
#include "client/ui/shop/find_definition.h"
#include "core/defs/definitions.h"
#include "core/random/shared_logic_random.h"
#include "logic/commands/command_facade.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/locations_generator_module_cmd.h"
#include "logic/commands/members/shop_module_cmd.h"
#include "logic/commerce/shop_defs.h"
#include "logic/items/dice_table.h"
#include "logic/locations/location_defs.h"
#include "logic/progression/hashed_ids.h"

namespace cairn::ui {

SharedLogicRandom& LocationShopExtensions::CoreRandom(Commands& commands) {
  return *FacadeBase(commands).Core().GetRequiredService<SharedLogicRandom>();
}

bool LocationShopExtensions::CanShowShopResource(engine::World& world, const std::string& resourceId) {
  Commands* cmd = hud::Facade(world);
  const IDefinitions* defs = hud::Definitions(world);
  // An island may name an entry the definitions lack: it is simply not shown.
  if (cmd == nullptr || defs == nullptr || resourceId.empty() || FindDefinition<ShopResource>(*defs, resourceId) == nullptr) return false;
  const auto& shop = MemberOf<ShopModuleCmd>(*cmd);
  return shop->IsAvailable(resourceId) && shop->CheckConditions(ShopResourceItemHashName(resourceId));
}

bool LocationShopExtensions::CanShowShopResource(engine::World& world, const ShopResource* resource) {
  return resource != nullptr && CanShowShopResource(world, resource->Id);
}

std::string LocationShopExtensions::PickRandomResource(engine::World& world, const Location& location, SharedLogicRandom& rnd) {
  AbstractDiceTable<WithIdDiceUnit> table;
  // Entries that may not be shown stay out of the table, and their weight goes to the rest. With
  // weights 3, 1 and 4 where the last is hidden, the first comes up three times in four.
  for (const auto& entry : location.ShopResourceID) {
    if (CanShowShopResource(world, entry.Key)) table.AddUnit({entry.Key, static_cast<float>(entry.Value)});
  }
  // An empty table returns before the roll, so nothing is taken from the generator.
  if (table.Units().empty()) return {};
  return table.Dice(rnd).Id;
}

void LocationShopExtensions::RefreshShopResource(engine::World& world, const Location& location, SharedLogicRandom& rnd) {
  const std::string id = PickRandomResource(world, location, rnd);
  const IDefinitions* defs = hud::Definitions(world);
  const bool exists = defs != nullptr && !id.empty() && FindDefinition<ShopResource>(*defs, id) != nullptr;
  // An empty id is stored too when nothing can be drawn, which replaces the previous offer instead
  // of leaving it in place.
  UpdateLastShopResource(world, location, exists ? id : std::string());
}

void LocationShopExtensions::UpdateLastShopResource(engine::World& world, const Location& location, const std::string& resourceId) {
  if (Commands* cmd = hud::Facade(world)) {
    // Writing and reading must build the key the same way, from LocationItemHashName of the
    // location's id, or the stored entry would not be found again.
    MemberOf<LocationsGeneratorModuleCmd>(*cmd).UpdateLocationShopResource(LocationItemHashName(location.Id), resourceId);
  }
}

const ShopResource* LocationShopExtensions::GetLastShopResource(engine::World& world, const Location& location) {
  Commands* cmd = hud::Facade(world);
  const IDefinitions* defs = hud::Definitions(world);
  if (cmd == nullptr || defs == nullptr) return nullptr;
  const auto id = MemberOf<LocationsGeneratorModuleCmd>(*cmd)->GetLastLocationShopResource(LocationItemHashName(location.Id));
  // No record and a stored empty id mean the same to callers: there is no offer.
  if (!id.has_value() || id->empty()) return nullptr;
  return FindDefinition<ShopResource>(*defs, *id);
}

bool LocationShopExtensions::CanShowLastShopResource(engine::World& world, const Location& location) {
  // The conditions are tested anew, since an entry that could be shown when drawn may have lapsed;
  // a null entry gives false.
  return CanShowShopResource(world, GetLastShopResource(world, location));
}

bool LocationShopExtensions::CanUpdateShopResource(engine::World& world, const Location& location) {
  Commands* cmd = hud::Facade(world);
  // Only asks. RefreshShopResource does not make this check itself, so a caller that wants to
  // respect the renewal rule asks here first.
  return cmd != nullptr && MemberOf<LocationsGeneratorModuleCmd>(*cmd)->CanRefreshLocationShopResource(LocationItemHashName(location.Id));
}

}  // namespace cairn::ui
