// The Location records, compiled once for every test that uses them.

#include "tests/support/logic/location_record.h"

namespace cairn::testsupport {

// Writes the full record, with fixed values for members the spec does not offer.
// FirstEnterRequirements and ResourcesVariants are pasted in as raw JSON, so they must be complete
// objects, at least "{}". An empty SceneName is derived from the id, so isle_a gets isle_a_scene,
// the id its map record has to carry. An empty SubLocationOf becomes the plain string "null",
// without the inner quotes that q adds.
std::string LocationRecord(const LocationSpec& s) {
  // Gives the same doubly quoted form as Quoted in the items definitions.
  auto q = [](const std::string& text) { return "\"\\\"" + text + "\\\"\""; };
  // JSON needs the words; std::to_string on a bool would write 1 or 0.
  auto b = [](bool v) { return std::string(v ? "true" : "false"); };
  return "{\"id\":" + q(s.Id) + ",\"sceneName\":" + q(s.SceneName.empty() ? s.Id + "_scene" : s.SceneName) +
         ",\"closeCondition\":" + std::to_string(s.CloseCondition) + ",\"locationType\":" + q(s.Type) +
         ",\"resources\":[],\"boxResources\":[],\"firstEnterRequirements\":" + s.FirstEnterRequirements + ",\"nextEnterRequirements\":{},"
         "\"region\":" + q(s.Region) + ",\"islandImage\":" + q("") + ",\"isOpened\":" + b(s.IsOpened) +
         ",\"refreshTimerSec\":" + std::to_string(s.RefreshTimerSec) +
         ",\"lvl\":1,\"pushOnRefresh\":false,\"asResourceSourceOrder\":0,\"recommendedGearScore\":" +
         std::to_string(s.RecommendedGearScore) + ",\"recommendedArmor\":" + q("") + ",\"recommendedWeapon\":" + q("") +
         ",\"bossName\":" + q("") + ",\"bossDescription\":" + q("") + ",\"showOnSpawn\":" + b(s.ShowOnSpawn) +
         ",\"showOnSpawnOrder\":" + std::to_string(s.ShowOnSpawnOrder) +
         ",\"resetOnLeave\":" + b(s.ResetOnLeave) + ",\"activationDelay\":0,\"firstActivationDelay\":0,\"spawnCoolDown\":0,"
         "\"showGlobalMapPointer\":false,\"pointerColor\":" + q("") + ",\"pointerIcon\":" + q("") +
         ",\"dropLootAfterDeath\":" + b(s.DropLootAfterDeath) + ",\"playerLvl\":" + std::to_string(s.PlayerLvl) +
         ",\"lifeTime\":" + std::to_string(s.LifeTimeSec) + ",\"showDifficultPanel\":false,"
         "\"colorType\":0,\"locationIdToShow\":" + q("") + ",\"subLocationOf\":" + (s.SubLocationOf.empty() ? std::string("\"null\"") : q(s.SubLocationOf)) +
         ",\"shopResourceID\":{},"
         "\"offerCooldown\":" + std::to_string(s.OfferCooldownSec) +
         ",\"resourcesVariants\":" + s.ResourcesVariants + ",\"destroyResourcesOnReload\":false,\"travelTypes\":[0],"
         "\"pushOnSpawnCoolDownComplete\":false,\"loaderBannerOverrideIcon\":" + q("") +
         ",\"questTraderProbability\":0,\"isResourcesTraderLocation\":" + b(s.IsResourcesTraderLocation) +
         ",\"petTemplatesID\":{},"
         "\"petSpawnProbability\":0,\"resetAt\":0}";
}

// Expects records already joined with commas and adds no comma of its own around the collection,
// so the caller places the separators.
std::string LocationCollection(const std::string& records) {
  return "{\"TypeName\":\"CommonModules.Location\",\"Data\":[" + records + "]}";
}

}  // namespace cairn::testsupport
