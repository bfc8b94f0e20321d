// The survival records, compiled once for every test that uses them.

#include "tests/support/logic/survival_records.h"

namespace cairn::testsupport {

// Three collection objects joined by commas, with no bracket or comma at either end, so the text
// can go between other elements of a document's array. Numbers are written as quoted strings.
// Units differ: the energy timers are in milliseconds (60000 is one point a minute), the hunger
// and thirst ones in seconds.
std::string SurvivalCollections() {
  return "{\"TypeName\":\"CommonModules.EnergyModuleSettings\",\"Data\":[{\"defaultAdRecoveryPointsCount\":\"3\","
         "\"maxEnergy\":\"10\",\"energyRefreshTimer\":\"60000\",\"energyRefreshTimerPremium\":\"30000\","
         "\"adRecoveryPointRefreshTimer\":\"3600000\",\"adRewardEnergyAmount\":\"5\",\"fullEnergyRecoveryCost\":\"20\"}]},"
         "{\"TypeName\":\"CommonModules.HungerAndThirstDefinition\",\"Data\":[{\"hungerTimerSeconds\":\"60\","
         "\"thirstTimerSeconds\":\"60\",\"hungerReducePerTick\":\"5\",\"thirstReducePerTick\":\"5\","
         "\"hungerDamage\":\"2.0\",\"thirstDamage\":\"2.0\",\"damageTimerSeconds\":\"10\",\"criticalValue\":\"0.3\","
         "\"veryCriticalValue\":\"0.15\",\"overCriticalValue\":\"0.05\"}]},"
         "{\"TypeName\":\"CommonModules.CharacterStatsConfig\",\"Data\":[{\"statType\":\"26\",\"default\":\"100\"},"
         "{\"statType\":\"27\",\"default\":\"100\"}]}";
}

// PlayerLevelRecord(2, 120, 110) gives {"lvl":"2","maxHealth":"120","maxStamina":"110"}; a caller
// with several levels puts the commas between them itself.
std::string PlayerLevelRecord(int lvl, int health, int stamina) {
  return "{\"lvl\":\"" + std::to_string(lvl) + "\",\"maxHealth\":\"" + std::to_string(health) +
         "\",\"maxStamina\":\"" + std::to_string(stamina) + "\"}";
}

std::string PlayerLevelCollection() {
  return "{\"TypeName\":\"CommonModules.PlayerStatsDef\",\"Data\":[" + PlayerLevelRecord(1, 100, 100) + "]}";
}

}  // namespace cairn::testsupport
