#pragma once
// A Location record of a test definitions document: every member given, the interesting ones
// chosen by the test. Every game document needs one home location.

#include <string>

namespace cairn::testsupport {

struct LocationSpec {
  std::string Id = "home_location";
  std::string Type = "HomeLocation";
  std::string Region = "FirstRegion";
  bool IsOpened = true;
  bool ShowOnSpawn = false;
  int ShowOnSpawnOrder = 0;
  int RecommendedGearScore = 0;
  long long OfferCooldownSec = 0;
  long long RefreshTimerSec = -1;
  std::string SceneName;  // the id with "_scene" when empty; ids are unique across the store
  std::string ResourcesVariants = "{}";  // the JSON object of variant id to weight
  std::string SubLocationOf;             // none when empty
  bool ResetOnLeave = false;
  int CloseCondition = 0;
  std::string FirstEnterRequirements = "{}";  // the JSON object of item id to count
  int PlayerLvl = 0;
  long long LifeTimeSec = -1;
  bool IsResourcesTraderLocation = false;
  bool DropLootAfterDeath = false;
};

std::string LocationRecord(const LocationSpec& s);

std::string LocationCollection(const std::string& records);

}  // namespace cairn::testsupport
