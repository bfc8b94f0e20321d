#pragma once
// A small definitions store for the items tests: stackable resources, a consumable, a plain
// item, durable weapons and armour, and two bags.

#include <string>

#include "tests/support/hex_bytes.h"
#include "tests/support/logic/survival_records.h"

namespace cairn {
class DefinitionCatalogue;
class Definitions;
}  // namespace cairn

namespace cairn::items_test {

using testsupport::Hex;

// A text as the documents write one: quoted twice.
std::string Quoted(const std::string& text);

std::string PlainItem(const std::string& id, int stackSize);

std::string Resource(const std::string& id, int stackSize);

std::string WeaponRecord(const std::string& id, int durability, const std::string& itemType,
                         const std::string& overridePrefab, const std::string& overrideIcon);

std::string ArmorRecord(const std::string& id, int durability, const std::string& equipType = "Helm",
                        int physArm = 3, int gearScore = 5);

std::string ConsumableRecord(const std::string& id, int stackSize);

std::string BagRecord(const std::string& id, int capacity);

inline const char* kConstants =
    R"({"startMoneyCount":150,"isTutorialEnabled":true,"giantExp":10,"cannibalExp":5,"craftSpeedUpModifier":0.5,)"
    R"("craftSpeedUpFuel":"\"coal\"","fuelCoinsCost":3,"showRateUs":false,"saveOnlineTimePeriod":60,)"
    R"("timeOfTravelToTimeOfDayKoeff":1.5,"isoCodesForCeilingPrice":["BR"],"diaryBattlePassShopResourceId":"\"\"",)"
    R"("factoriesAdvAccelerationTimer":600,"factoriesAdvCoeff":1,"maxDailySpeedUpByAds":5,"changeGenderPrice":100,)"
    R"("questIndicationLockLvl":4,"newsWindowCloseTimer":3})";

// Items: stone (resource, 5 a stack), fiber (resource, 10), sand (resource, 1000), shell (plain,
// 7), rope (plain, 3), apple (consumable, 3), sword and axe (weapons, durability 100 and 80, gear
// score 12), weapon_hand (the bare hands) and fists (a weapon of the hands family), helm (armour,
// durability 50, physArm 3, statBuffsAbs PhysicalDefence 2, gear score 5), plate (Plate armour,
// durability 60, physArm 10, the same bonus, gear score 7), bag6 and bag4 (bags of 6 and 4
// slots), coins (the coin item, 1000 a stack); the constants; and the rarity record "common", which is no item; the home
// location every game starts on.
using testsupport::PlayerLevelRecord;

// levels: the PlayerStatsDef records (the player's health needs one); none when empty. The
// survival records come last.
std::string Document(const std::string& levels = PlayerLevelRecord(1, 100, 100));

// Every definition type the items tests read.
DefinitionCatalogue MakeCatalogue();

// Document() read once over MakeCatalogue().
const Definitions& Defs();

}  // namespace cairn::items_test
