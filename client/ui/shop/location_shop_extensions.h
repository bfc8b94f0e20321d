#pragma once
// The shop entry an island advertises on the global map: drawn by weight from the island's list
// among the entries that may be shown now, remembered in the logic (so the same offer shows until
// it may be renewed), and asked whether the remembered one still may be shown.
//
//   LocationShopExtensions::RefreshShopResource(world, location, LocationShopExtensions::CoreRandom(commands));
//   if (LocationShopExtensions::CanShowLastShopResource(world, location)) ShowOffer(*GetLastShopResource(...));

#include <string>

namespace cairn {
class Commands;
class Location;
class SharedLogicRandom;
class ShopResource;
namespace engine {
class World;
}
}  // namespace cairn

namespace cairn::ui {

struct LocationShopExtensions {
  // The core's seeded generator (reseeded from each command's time).
  static SharedLogicRandom& CoreRandom(Commands& commands);
  static void RefreshShopResource(engine::World& world, const Location& location, SharedLogicRandom& rnd);
  // Empty when no entry of the island may be shown.
  static std::string PickRandomResource(engine::World& world, const Location& location, SharedLogicRandom& rnd);
  static void UpdateLastShopResource(engine::World& world, const Location& location, const std::string& resourceId);
  static const ShopResource* GetLastShopResource(engine::World& world, const Location& location);
  static bool CanShowLastShopResource(engine::World& world, const Location& location);
  static bool CanShowShopResource(engine::World& world, const std::string& resourceId);
  static bool CanShowShopResource(engine::World& world, const ShopResource* resource);
  static bool CanUpdateShopResource(engine::World& world, const Location& location);
};

}  // namespace cairn::ui
