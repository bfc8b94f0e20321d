// Rotating shop entries: the draws of a new game and of each swap, the strict expiry, which
// entries may be shown, the swap time of a pool past 49.7 days, and the slot's bytes.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "logic/commerce/shop_rotation_module.h"
#include "shop_core.h"
#include "tests/core/formats/format_test_util.h"

namespace cairn::shop_test {
namespace {

constexpr std::string_view kRotation = "CommonModules.ShopRotationModule";

const ShopRotationElement& Slot(const ShopCore& core, const std::string& pool) {
  for (const auto& slot : static_cast<ShopRotationElements&>(core.Rotation().ModuleState()).RotationElements) {
    if (slot.RotationId == pool) return slot;
  }
  throw std::out_of_range(pool);
}

TEST(ShopRotation, ASwapDrawsAnotherEntryOfThePoolOnlyAfterTheLifeTime) {
  ShopCore core;
  const std::string first = Slot(core, "trio").ItemId;
  EXPECT_TRUE(first == "rot_a" || first == "rot_b" || first == "rot_c");
  EXPECT_TRUE(core.Rotation().CanShowItem(first));
  EXPECT_TRUE(core.Rotation().CanShowItem("crate")) << "in no pool";
  int shown = 0;
  for (const char* id : {"rot_a", "rot_b", "rot_c"}) shown += core.Rotation().CanShowItem(id) ? 1 : 0;
  EXPECT_EQ(shown, 1);

  // Exactly at the life time nothing swaps; strictly after it the entry changes.
  core.c.time = Slot(core, "trio").LifeTime - 1000;
  core.Run(kRotation, "UpdateRotations");
  EXPECT_EQ(Slot(core, "trio").ItemId, first);
  core.Run(kRotation, "UpdateRotations");
  EXPECT_NE(Slot(core, "trio").ItemId, first);
  EXPECT_EQ(Slot(core, "trio").LifeTime, core.Now() + 60'000);
}

TEST(ShopRotation, APoolOfTwoAlternates) {
  ShopCore core;
  std::string last = Slot(core, "duo").ItemId;
  // 4,294,967,295 seconds are kept whole in milliseconds.
  EXPECT_EQ(Slot(core, "duo").LifeTime - core.c.Timer->Now, int64_t{4'294'967'295} * 1000);
  for (int swap = 0; swap < 3; ++swap) {
    core.c.time = Slot(core, "duo").LifeTime;
    core.Run(kRotation, "UpdateRotations");
    EXPECT_NE(Slot(core, "duo").ItemId, last);
    last = Slot(core, "duo").ItemId;
  }
}

TEST(ShopRotation, TheSlotIsAnArrayOfStringsAndATime) {
  ShopRotationElement slot{"trio", "rot_a", 5};
  EXPECT_EQ(formats_test::HexOf(slot), "93 a4 74 72 69 6f a5 72 6f 74 5f 61 05");
}

}  // namespace
}  // namespace cairn::shop_test
