#pragma once
// Game-wide constants (the one record of its kind) and the display settings of item rarities.

#include <cstdint>
#include <stdexcept>
#include <string>

#include "core/defs/definition.h"
#include "core/defs/item_defs.h"
#include "core/records/value_types.h"

namespace cairn {

class GameConstantsDef : public ISingleDefinition {
 public:
  int64_t StartMoneyCount = 0;  // coins of a new game
  bool IsTutorialEnabled = false;
  int32_t GiantExp = 0;
  int32_t CannibalExp = 0;
  float CraftSpeedUpModifier = 0;  // price factor of speeding up a work-bench craft
  std::string CraftSpeedUpFuel;    // the fuel the speed-up uses
  uint32_t FuelCoinsCost = 0;      // coins per unit of that fuel
  bool ShowRateUs = false;
  int64_t SaveOnlineTimePeriod = 0;  // seconds between saves of the online-time counter
  float TimeOfTravelToTimeOfDayKoeff = 0;
  List<std::string> IsoCodesForCeilingPrice;
  std::string DiaryBattlePassShopResourceId;  // empty: none
  float FactoriesAdvAccelerationTimer = 0;
  float FactoriesAdvCoeff = 0;
  int32_t MaxDailySpeedUpByAds = 0;
  uint32_t ChangeGenderPrice = 0;
  uint32_t QuestIndicationLockLvl = 0;
  float NewsWindowCloseTimer = 0;

  // The start money is given as a 32-bit value and held in 64 bits. A save period of 0 or less
  // would have the client store the online time with a command every frame.
  void CairnOnAfterDeserialize() {
    StartMoneyCount = startMoneyCount_;
    if (SaveOnlineTimePeriod <= 0)
      throw std::invalid_argument("saveOnlineTimePeriod " + std::to_string(SaveOnlineTimePeriod) + " is not positive");
  }

  CAIRN_DEFINITION(GameConstantsDef, "CommonModules.GameConstantsDef", (startMoneyCount, startMoneyCount_),
                   (isTutorialEnabled, IsTutorialEnabled), (giantExp, GiantExp), (cannibalExp, CannibalExp),
                   (craftSpeedUpModifier, CraftSpeedUpModifier), (craftSpeedUpFuel, CraftSpeedUpFuel),
                   (fuelCoinsCost, FuelCoinsCost), (showRateUs, ShowRateUs),
                   (saveOnlineTimePeriod, SaveOnlineTimePeriod),
                   (timeOfTravelToTimeOfDayKoeff, TimeOfTravelToTimeOfDayKoeff),
                   (isoCodesForCeilingPrice, IsoCodesForCeilingPrice),
                   (diaryBattlePassShopResourceId, DiaryBattlePassShopResourceId),
                   (factoriesAdvAccelerationTimer, FactoriesAdvAccelerationTimer),
                   (factoriesAdvCoeff, FactoriesAdvCoeff), (maxDailySpeedUpByAds, MaxDailySpeedUpByAds),
                   (changeGenderPrice, ChangeGenderPrice), (questIndicationLockLvl, QuestIndicationLockLvl),
                   (newsWindowCloseTimer, NewsWindowCloseTimer))

 private:
  int32_t startMoneyCount_ = 0;
};

// How item views show one rarity.
class RarityConfig : public WithIdItemDef {
 public:
  std::string BgColor;          // HTML colour of the slot background
  std::string LocalizationKey;  // the rarity's display name
  std::string TextColor;        // HTML colour of item names

  CAIRN_DEFINITION(RarityConfig, "CommonModules.RarityConfig", (id, Id), (bgColor, BgColor),
                   (localizationKey, LocalizationKey), (textColor, TextColor))
};

}  // namespace cairn
