// A storage box built on a floor: its use is set up from its container, and its capacity label
// shows the used slots over all slots while the box is selected.

#include <gtest/gtest.h>

#include <string>

#include "client/character/components/aiming_target.h"
#include "client/events/heard_client_events.h"
#include "client/world/building/box_capacity_shower.h"
#include "engine/ui/rich_text_mesh.h"
#include "logic/building/building_state.h"
#include "tests/client/world/building/building_fixture.h"

namespace cairn {
namespace {

using testsupport::BuildingTest;

TEST_F(BuildingTest, ABuiltBoxOpensItsStorageAndShowsHowFullItIsWhileSelected) {
  // The floor comes first because the box stands on one of the floor's own anchors, not on a cell.
  BuildUnit& floor = Built("building_tier2_base", CellAnchor(1, 1));
  Cmd().StoragesModuleCommands.Add(0, "furniture_box_copper_old", 1, 0, 1.0f);
  BuildUnit& box = Built("furniture_box_copper_old", *floor.GetAnchor("anchor_0_FloorStuff"));
  // The cast to a reference throws if the logic made another kind of container, so the test stops
  // here and does not go on with a wrong storage id.
  const auto& container = dynamic_cast<const BoxContainer&>(Cmd().BuildingModuleCommands->GetBuildContainer(box.BuildContainerId()));

  auto* use = box.GetComponent<BoxInteraction>();
  ASSERT_NE(use, nullptr);
  EXPECT_EQ(use->InventoryID(), container.StorageId);
  EXPECT_EQ(use->BoxInteractionType(), BoxInteractionType::Furniture);
  EXPECT_EQ(use->GetUsableID(), "furniture_box_copper_old");

  BoxCapacityShower* label = use->CapacityShower();
  ASSERT_NE(label, nullptr);
  EXPECT_FALSE(label->GetGameObject().ActiveSelf()) << "hidden until selected";
  // Taken from the logic and not written as a number, so the test holds for whatever size the box
  // is defined with.
  const int slots = static_cast<int>(Cmd().StoragesModuleCommands->GetAllElements(container.StorageId).size());
  ASSERT_GT(slots, 0);

  AimingTarget* target = box.GetComponent<AimingTarget>();
  ASSERT_NE(target, nullptr);
  target->SetSelected(true);
  // The label follows the selection and the storage frame by frame, so each change needs a step
  // before it is read.
  Step();
  EXPECT_TRUE(label->GetGameObject().ActiveSelf());
  EXPECT_EQ(label->_text->GetText(), "0/" + std::to_string(slots));
  // Three pieces of wood share one slot, so the label goes from 0 to 1: it counts used slots, not
  // items.
  Cmd().StoragesModuleCommands.Add(container.StorageId, "wood", 3, 0, 1.0f);
  Step();
  EXPECT_EQ(label->_text->GetText(), "1/" + std::to_string(slots));

  target->SetSelected(false);
  Step();
  EXPECT_FALSE(label->GetGameObject().ActiveSelf());
}

TEST_F(BuildingTest, AnIslandBoxWithoutABuildUnitHasNoCapacityLabel) {
  engine::GameObject& chest = world.CreateObject("Chest");
  // Without a build unit there is no label to show, so users of CapacityShower have to expect
  // null.
  EXPECT_EQ(chest.AddComponent<BoxInteraction>().CapacityShower(), nullptr);
}

}  // namespace
}  // namespace cairn
