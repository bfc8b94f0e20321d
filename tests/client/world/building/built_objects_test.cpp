// Built objects: a storage box opens its storage and shows how full it is while selected, a
// factory knows its bench, and the default base loads back onto its anchors.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/character/components/aiming_target.h"
#include "client/character/components/world_object_indicators.h"
#include "client/events/heard_client_events.h"
#include "client/world/building/box_capacity_shower.h"
#include "client/world/building/build_unit.h"
#include "client/world/building/building_anchors.h"
#include "client/world/building/factory_visuals.h"
#include "client/world/building/foundation_region.h"
#include "client/world/objects/build_helper.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/scene/world_statics.h"
#include "engine/ui/rich_text_mesh.h"
#include "logic/building/building_state.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/building_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "tests/client/world/building/building_fixture.h"

namespace cairn {
namespace {

using testsupport::BuildingTest;

TEST_F(BuildingTest, ABuiltBoxOpensItsStorageAndShowsHowFullItIsWhileSelected) {
  BuildUnit& floor = Built("building_tier2_base", CellAnchor(1, 1));
  // The box is paid for with an item of its own kind, so one has to be in storage 0 before it can
  // be built.
  MemberOf<StoragesModuleCmd>(Cmd()).Add(0, "furniture_box_copper_old", 1, 0, 1.0f);
  BuildUnit& box = Built("furniture_box_copper_old", *floor.GetAnchor("anchor_0_FloorStuff"));
  // The cast to a reference throws if the logic made another kind of container, so the test cannot
  // go on with a wrong one.
  const auto& container = dynamic_cast<const BoxContainer&>(MemberOf<BuildingModuleCmd>(Cmd())->GetBuildContainer(box.BuildContainerId()));

  auto* use = box.GetComponent<BoxInteraction>();
  ASSERT_NE(use, nullptr);
  EXPECT_EQ(use->InventoryID(), container.StorageId);
  EXPECT_EQ(use->BoxInteractionType(), BoxInteractionType::Furniture);
  EXPECT_EQ(use->GetUsableID(), "furniture_box_copper_old");

  BoxCapacityShower* label = use->CapacityShower();
  ASSERT_NE(label, nullptr);
  EXPECT_FALSE(label->GetGameObject().ActiveSelf()) << "hidden until selected";
  // The list includes empty slots: it is counted while the box holds nothing and still has to be
  // above zero. It gives the second number of the label.
  const int slots = static_cast<int>(MemberOf<StoragesModuleCmd>(Cmd())->GetAllElements(container.StorageId).size());
  ASSERT_GT(slots, 0);

  AimingTarget* target = box.GetComponent<AimingTarget>();
  ASSERT_NE(target, nullptr);
  target->SetSelected(true);
  // The label is checked after a step, here and below, so that the components have had a frame to
  // follow the change.
  Step();
  EXPECT_TRUE(label->GetGameObject().ActiveSelf());
  EXPECT_EQ(label->_text->GetText(), "0/" + std::to_string(slots));
  // Three pieces of wood share one slot, so the label goes from 0 to 1: it counts slots in use,
  // not items.
  MemberOf<StoragesModuleCmd>(Cmd()).Add(container.StorageId, "wood", 3, 0, 1.0f);
  Step();
  EXPECT_EQ(label->_text->GetText(), "1/" + std::to_string(slots));

  target->SetSelected(false);
  Step();
  EXPECT_FALSE(label->GetGameObject().ActiveSelf());
}

TEST_F(BuildingTest, ABuiltFactoryKnowsItsBenchAndHandsItToTheFactoryLooks) {
  // As with the box, the bench itself is the price of building it.
  MemberOf<StoragesModuleCmd>(Cmd()).Add(0, "workbench_1", 1, 0, 1.0f);
  BuildUnit& bench = Built("workbench_1", CellAnchor(2, 2));
  const auto& container = dynamic_cast<const FabriqueContainer&>(MemberOf<BuildingModuleCmd>(Cmd())->GetBuildContainer(bench.BuildContainerId()));
  auto* use = bench.GetComponent<FabriqueInteraction>();
  ASSERT_NE(use, nullptr);
  // The factory id and the container id are different keys: the first comes from the container's
  // contents, the second is the unit's own.
  EXPECT_EQ(use->FabriqueID(), container.FabriqueID);
  EXPECT_EQ(use->BuildContainerID(), bench.BuildContainerId());
  EXPECT_EQ(use->ConfigId(), "workbench_1");
  auto* icon = bench.GetComponent<FactoryMiniMapSpriteSwitcher>();
  ASSERT_NE(icon, nullptr);
  // The map icon must have the same factory id as the interaction, or it would follow another
  // bench.
  EXPECT_EQ(icon->_factoryId, container.FabriqueID);
  EXPECT_NE(bench.GetComponent<FactoryResultShower>(), nullptr);
}

TEST_F(BuildingTest, TheDefaultBaseLoadsOntoItsAnchorsFloorsFirstThenWhatStandsOnThem) {
  std::size_t containers = 0;
  // Containers standing directly on the region come first, because the things loaded after them
  // need the sub-anchors these units bring along.
  for (const auto& [id, container] : MemberOf<BuildingModuleCmd>(Cmd())->GetOnFoundContainers(kHome)) {
    const Vector2Int& at = container->SectorVector2->MainAnchor;
    ASSERT_NE(BuildHelper::TryInstantiateLoadedBuildUnit(world, *container, &CellAnchor(at.X, at.Y)), nullptr) << id;
    ++containers;
  }
  // In the same frame, before the floors have started: their sides already know their owner.
  for (const auto& [id, container] : MemberOf<BuildingModuleCmd>(Cmd())->GetSubContainers(kHome)) {
    const SubAnchor& on = container->SectorSubAnchor->MainAnchor;
    // Found through the owner's container id, so this works only if the owner was loaded in the
    // loop above.
    Building::SubAnchor* anchor = Building::SubAnchor::GetSubAnchor(world, on.ContainerID, on.AnchorID);
    ASSERT_NE(anchor, nullptr) << id << " on " << on.ContainerID << " " << on.AnchorID;
    ASSERT_NE(BuildHelper::TryInstantiateLoadedBuildUnit(world, *container, anchor), nullptr) << id;
    ++containers;
  }
  Step();
  // Guards against an almost empty layout, with which the checks below would prove little.
  ASSERT_GT(containers, 6u);
  const auto units = BuildUnit::BuildUnits(world);
  // An equal count means that each container gave one unit and that loading left no extra ones in
  // the world.
  ASSERT_EQ(units.size(), containers);
  for (BuildUnit* unit : units) {
    EXPECT_TRUE(unit->IsBuilt());
    // The anchor worked out from the logic's data must be the one the unit was put on, and the
    // rotation must match the container as well.
    EXPECT_EQ(unit->GetAnchorForBuilt(), unit->CurrentAnchor()) << unit->GetConfigId();
    EXPECT_EQ(unit->Rotation(), MemberOf<BuildingModuleCmd>(Cmd())->GetBuildContainer(unit->BuildContainerId()).LocalRotationY);
  }
  EXPECT_EQ(commands, 0) << "loading only reads";
}

TEST_F(BuildingTest, AnIslandBoxWithoutABuildUnitHasNoCapacityLabel) {
  engine::GameObject& chest = world.CreateObject("Chest");
  // The label belongs to built boxes; without a build unit on the object the interaction answers
  // null, so callers have to expect that.
  EXPECT_EQ(chest.AddComponent<BoxInteraction>().CapacityShower(), nullptr);
}

}  // namespace
}  // namespace cairn
