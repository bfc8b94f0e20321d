// The looks of built factories on a new game's home base: the campfire with fried meat waiting,
// the broken motorbike wreck, the broken well. Every look is read back from the scene objects
// the components drive; every change of the bench is a command on both cores.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/character/components/world_object_indicators.h"
#include "client/core/game_core.h"
#include "client/ui/shell/game_item_extensions.h"
#include "client/world/building/factory_motorcycle.h"
#include "client/world/building/factory_visuals.h"
#include "client/world/objects/island_object.h"
#include "core/defs/definitions.h"
#include "engine/app/application.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/ui/graphics.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "logic/building/building_module.h"
#include "logic/building/building_state.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/broken_factories_module_cmd.h"
#include "logic/commands/members/building_module_cmd.h"
#include "logic/commands/members/items_trade_module_cmd.h"
#include "logic/commands/members/motorcycle_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "logic/commands/members/work_benches_module_cmd.h"
#include "logic/crafting/crafting_defs.h"
#include "client/world/transport/motorcycle.h"
#include "client/character/components/selector.h"
#include "tests/support/client/local_game.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/source_paths.h"

namespace cairn {
namespace {

// Config ids; Fabrique turns them into the running game's factory ids. In a new game the campfire
// works, while the motorbike and the well stand broken.
constexpr const char* kFire = "factory_fire_lvl_1";
constexpr const char* kBike = "factory_motorbike_lvl_0";
constexpr const char* kWell = "factory_well_lvl_1";

// The bundled game with a frying recipe on the campfire (clay in, fried meat out, in a minute)
// and a motorbike wreck that may be removed once repaired.
std::shared_ptr<Definitions> FireDefinitions() {
  std::ifstream in(testsupport::BundledDefinitionsPath());
  // The extra parentheses around the first iterator keep this line from being read as a function
  // declaration.
  std::string doc((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The document is edited as text before it is parsed, so this must match it exactly, line break
  // and spaces included. If the layout changes, the search fails and throws, rather than letting
  // the tests run without the recipe.
  const std::string at = "\"TypeName\": \"CommonModules.RecipeFactory\",\n    \"Data\": [";
  const size_t found = doc.find(at);
  if (found == std::string::npos) throw std::logic_error("the bundled document lists no factory recipes");
  // The recipe goes in right after the opening bracket, and its trailing comma joins it to the
  // entry that was first. Each value is itself JSON inside a string, hence the escaped quotes. One
  // clay gives one fried meat in 60 seconds, and the tests below see craftProductType 2 as
  // CraftProductType::Meat.
  doc.insert(found + at.size(), R"(
      {"id": "\"fry_meat_recipe\"", "rarity": "0", "stackSize": "1", "products": "{\"food_meat_fried\": 1}", "requirements": "{\"clay\": 1}", "needRecipe": "false", "lvl": "0", "timeInSeconds": "60", "overrideInventoryIcon": "\"\"", "exp": "1", "hideRecipe": "false", "isExperimental": "false", "factories": "[\"factory_fire_lvl_1\"]", "craftProductType": "2", "canAccelerationForAdv": "true"},)");
  // The bundled wreck stays in the base once repaired; here it may go, so that its removal shows.
  const std::string keep =
      R"("productId": "\"factory_motorbike_lvl_0\"", "icon": "\"\"", "canRemoveAfterRepair": "false")";
  // The product id is part of the searched text, so the flag of another repairable factory is left
  // alone. The search runs after the insertion, which would have shifted an earlier position.
  const size_t wreck = doc.find(keep);
  if (wreck == std::string::npos) throw std::logic_error("the bundled document lists no motorbike wreck");
  // The length given is that of the old text; the new one is a character shorter.
  doc.replace(wreck, keep.size(),
              R"("productId": "\"factory_motorbike_lvl_0\"", "icon": "\"\"", "canRemoveAfterRepair": "true")");
  return testsupport::GameDefinitionsFromText(doc);
}

// Plays the use sound when asked.
class CountingSoundController final : public UsableSoundController {
 public:
  // Counting needs nothing from the usable, so nothing is kept.
  void Setup(User::IUsable&) override {}
  void PlayUseSound() override { ++Played; }
  int Played = 0;
};

class FactoryVisualsTest : public engine::test::EngineTest {
 protected:
  // The default argument lets googletest build the fixture without arguments, while a derived
  // fixture can pass other definitions. The game is built on the engine fixture's world.
  explicit FactoryVisualsTest(std::shared_ptr<Definitions> defs = FireDefinitions()) : game(world, std::move(defs)) {
    InstallWorldObjectIndicatorTemplates(world);
  }

  // A member reached with the arrow reads state, and with the dot it sends a command that changes
  // it.
  Commands& Cmd() { return game.Facade(); }
  StoragesModuleCmd& Storages() { return MemberOf<StoragesModuleCmd>(Cmd()); }
  // Looked up anew on each call, because a factory can leave the base; the result is then -1,
  // which BikeContainers relies on.
  int32_t Fabrique(const std::string& id) { return MemberOf<BuildingModuleCmd>(Cmd())->GetFabriqueId(id); }
  // Goes from factory id to container id to container. The cast gives null when the container is
  // of another kind, so callers check for that before using it.
  const FabriqueContainer* FireContainer() {
    return dynamic_cast<const FabriqueContainer*>(&MemberOf<BuildingModuleCmd>(Cmd())->GetBuildContainer(
        MemberOf<BuildingModuleCmd>(Cmd())->GetFactoryContainerId(Fabrique(kFire))));
  }
  // The id must belong to a factory with a bench, since the result is dereferenced at once.
  const WorkBenchStateWrapper& Bench(int32_t id) { return *MemberOf<WorkBenchesModuleCmd>(Cmd())->GetInfo(id); }

  // Clay into the campfire's first slot: the frying starts at once, beside the meat waiting.
  void StartFrying() {
    // One clay is enough for a craft. The stack it landed in is not assumed but searched for, and
    // the search ends because the clay was just added.
    Storages().Add(0, "clay", 3, 0, 1.0f);
    int32_t stack = 0;
    while (Storages()->GetAt(0, stack).ItemHash != GameItemHashName("clay")) ++stack;
    MemberOf<WorkBenchesModuleCmd>(Cmd()).SwapFromStorage(0, stack, Fabrique(kFire), 0);
    // A recipe id of 0 means that nothing is being made. The check is fatal for this helper but
    // does not by itself end the calling test.
    ASSERT_NE(static_cast<int32_t>(Bench(Fabrique(kFire)).RecipeInProcess()), 0) << "the frying did not start";
  }
  // Takes the waiting meat into the inventory.
  void TakeResults() {
    MemberOf<WorkBenchesModuleCmd>(Cmd()).TakeCraftResult(Fabrique(kFire), 0, 0);
    ASSERT_EQ(Bench(Fabrique(kFire)).ResourcesCompleted(), 0);
  }
  // Hands in what the motorbike's repair asks (five stones, two ropes) and completes it.
  void RepairBike() {
    // The repair is a trade tied to the factory, so its id is asked of the broken factories first.
    const int32_t trade = MemberOf<BrokenFactoriesModuleCmd>(Cmd())->GetTradeIdByFabrique(Fabrique(kBike));
    for (const char* item : {"stone", "rope"}) {
      // Five of each item are added, which covers both the five stones and the two ropes.
      Storages().Add(0, item, 5, 0, 1.0f);
      int32_t stack = 0;
      while (Storages()->GetAt(0, stack).ItemHash != GameItemHashName(item)) ++stack;
      MemberOf<ItemsTradeModuleCmd>(Cmd()).AddItemsFromStorage(trade, 0, stack);
    }
    ASSERT_TRUE(MemberOf<ItemsTradeModuleCmd>(Cmd()).CompleteTrade(trade));
    // In MotorcycleWreckTest the wreck may already have left the base by this point. Fabrique then
    // gives -1, and that has to read as not broken too.
    ASSERT_FALSE(MemberOf<BrokenFactoriesModuleCmd>(Cmd())->IsFabriqueBroken(Fabrique(kBike)));
  }

  // Gives the first empty stack of the inventory. The inventory must have one, as finding it is
  // what ends the loop.
  int32_t FreeSlot() {
    int32_t stack = 0;
    while (!Storages()->GetAt(0, stack).IsEmpty()) ++stack;
    return stack;
  }
  engine::GameObject& Object(const std::string& name, engine::Transform* parent = nullptr) {
    return world.CreateObject(name, parent);
  }
  // Reads the renderer's own material, the one the visuals write to. The shared material is a
  // separate object and has to be read directly.
  static float Level(engine::Renderer& renderer, const char* property) {
    return renderer.GetMaterial()->GetFloat(property);
  }

  testsupport::LocalGame game;
};

// ---- the percent visual and the effect sets ----

struct PercentRig {
  // The objects belong to the world; the rig just points at them. Shared is kept so that a test
  // can show it was not written to.
  FactoryCraftProgressPercentVisual* Visual;
  engine::GameObject* Idle;
  engine::GameObject* Busy;
  engine::GameObject* Done;
  engine::MeshRenderer* Bar;
  std::shared_ptr<engine::Material> Shared;
};

class FactoryProgressTest : public FactoryVisualsTest {
 protected:
  PercentRig MakePercent(engine::GameObject& root) {
    PercentRig rig{};
    rig.Visual = &root.AddComponent<FactoryCraftProgressPercentVisual>();
    rig.Idle = &Object("idle", &root.GetTransform());
    rig.Busy = &Object("busy", &root.GetTransform());
    rig.Done = &Object("done", &root.GetTransform());
    engine::GameObject& bar = Object("bar", &root.GetTransform());
    rig.Bar = &bar.AddComponent<engine::MeshRenderer>();
    rig.Shared = std::make_shared<engine::Material>("progress_mtl");
    rig.Bar->SetSharedMaterial(rig.Shared);
    // Each entry pairs a set of statuses with the objects shown for them. Done is listed for both
    // FirstCompleted and FirstInProcess, so a running craft shows Busy and Done together, while
    // waiting results show Done alone.
    rig.Visual->_visual._vfx = {{{CraftStatus::QueueEmpty}, {*rig.Idle}},
                                {{CraftStatus::FirstInProcess}, {*rig.Busy}},
                                {{CraftStatus::FirstCompleted, CraftStatus::FirstInProcess}, {*rig.Done}}};
    rig.Visual->_visual._progressMeshRenderers = {*rig.Bar};
    // The four values differ, so a level read back tells which rule wrote it: 0.1 for an empty
    // bench, 0.9 for waiting results, and 0.2 to 0.8 for a running craft.
    rig.Visual->_progressReadyToCraft = 0.1f;
    rig.Visual->_progressToCompleted = 0.9f;
    rig.Visual->_progressMin = 0.2f;
    rig.Visual->_progressMax = 0.8f;
    return rig;
  }
  // An effect set under root for the statuses and kinds, with its own renderer.
  FactoryProgressVFX& MakeVfx(engine::GameObject& root, const std::string& name, std::vector<CraftStatus> statuses,
                              std::vector<CraftProductType> types, bool active = true) {
    // The component sits on the holder and its renderer on a child. The visual switches the child,
    // so the holder's own active state stays a separate matter.
    engine::GameObject& holder = Object(name, &root.GetTransform());
    engine::GameObject& effect = Object(name + "_fx", &holder.GetTransform());
    engine::MeshRenderer& renderer = effect.AddComponent<engine::MeshRenderer>();
    // A material made for each set keeps the level of one from showing up in another.
    renderer.SetSharedMaterial(std::make_shared<engine::Material>("fx_mtl"));
    FactoryProgressVFX& vfx = holder.AddComponent<FactoryProgressVFX>();
    vfx._craftStatuses = std::move(statuses);
    vfx._productTypes = std::move(types);
    vfx._renderers = {renderer};
    holder.SetActive(active);
    return vfx;
  }
  // Looks at the effect object's own switch and not at its parents, so a set under an inactive
  // holder can still read as on.
  static bool On(const FactoryProgressVFX& vfx) {
    return vfx._renderers.front().Get()->GetGameObject().ActiveSelf();
  }
};

TEST_F(FactoryProgressTest, ThePercentVisualFollowsTheBenchThroughWaitingBusyAndEmpty) {
  engine::GameObject& root = Object("fire");
  PercentRig rig = MakePercent(root);
  // Not set up: nothing is touched.
  StepFrames(1);
  // The three objects start active, so finding them so after a frame shows that nothing was
  // switched.
  EXPECT_TRUE(rig.Idle->ActiveSelf() && rig.Busy->ActiveSelf() && rig.Done->ActiveSelf());

  rig.Visual->Setup(Fabrique(kFire));
  // No frame is stepped in between: Setup draws the first look itself.
  EXPECT_EQ(rig.Visual->Status(), CraftStatus::FirstCompleted) << "the new game leaves fried meat waiting";
  EXPECT_FALSE(rig.Idle->ActiveSelf());
  EXPECT_FALSE(rig.Busy->ActiveSelf());
  EXPECT_TRUE(rig.Done->ActiveSelf());
  EXPECT_FLOAT_EQ(Level(*rig.Bar, "_Level"), 0.9f);
  EXPECT_FLOAT_EQ(Level(*rig.Bar, "_level"), 0.0f) << "the percent visual's property is \"_Level\"";
  EXPECT_FLOAT_EQ(rig.Shared->GetFloat("_Level"), 0.0f) << "the shared material stays as it was";

  StartFrying();
  StepFrames(1);
  EXPECT_EQ(rig.Visual->Status(), CraftStatus::FirstInProcess) << "a running craft wins over waiting results";
  EXPECT_TRUE(rig.Busy->ActiveSelf());
  EXPECT_TRUE(rig.Done->ActiveSelf());
  // After one frame the craft's share of its 60 seconds is close to 0, well under the minimum of
  // 0.2.
  EXPECT_FLOAT_EQ(Level(*rig.Bar, "_Level"), 0.2f) << "a fresh craft's share is clamped to the minimum";
  RunFor(50.0f, 1.0f);
  // Some 50 of the 60 seconds make a share of about 0.83, which the upper limit cuts to 0.8.
  EXPECT_FLOAT_EQ(Level(*rig.Bar, "_Level"), std::clamp(Bench(Fabrique(kFire)).NormalizedTimeToEnd(), 0.2f, 0.8f));
  EXPECT_GT(Level(*rig.Bar, "_Level"), 0.2f) << "the share grows with the craft's time";

  // Written over by hand: an unchanged status is not set again unless forced.
  auto& benches = MemberOf<WorkBenchesModuleCmd>(Cmd());
  // Taking the clay back stops the craft and taking the meat clears the results; both are needed
  // before the bench counts as empty. The clay needs an empty stack to go to, hence FreeSlot.
  benches.SwapToStorage(0, FreeSlot(), Fabrique(kFire), 0);
  TakeResults();
  StepFrames(1);
  EXPECT_EQ(rig.Visual->Status(), CraftStatus::QueueEmpty);
  EXPECT_TRUE(rig.Idle->ActiveSelf());
  EXPECT_FALSE(rig.Done->ActiveSelf());
  EXPECT_FLOAT_EQ(Level(*rig.Bar, "_Level"), 0.1f);
  // 0.5 is none of the rig's levels, so it stays readable as long as the visual leaves the bar
  // alone and is lost once it writes again.
  rig.Bar->GetMaterial()->SetFloat("_Level", 0.5f);
  StepFrames(1);
  EXPECT_FLOAT_EQ(Level(*rig.Bar, "_Level"), 0.5f);
  rig.Visual->UpdateVisual(true);
  EXPECT_FLOAT_EQ(Level(*rig.Bar, "_Level"), 0.1f);
  EXPECT_TRUE(game.CoresAgree());
}

TEST_F(FactoryProgressTest, EffectSetsMatchStatusAndProductAndShowWaitingResultsOverARunningCraft) {
  engine::GameObject& root = Object("fire");
  FactoryProgressVisual& visual = root.AddComponent<FactoryProgressVisual>();
  FactoryProgressVFX& frying = MakeVfx(root, "frying", {CraftStatus::FirstInProcess}, {CraftProductType::Meat});
  FactoryProgressVFX& fishing = MakeVfx(root, "fishing", {CraftStatus::FirstInProcess}, {CraftProductType::Fish});
  // This holder is inactive, to show that the visual searches inactive objects as well.
  FactoryProgressVFX& ready = MakeVfx(root, "ready", {CraftStatus::FirstCompleted}, {CraftProductType::Meat}, false);
  FactoryProgressVFX& ready2 = MakeVfx(root, "ready2", {CraftStatus::FirstCompleted}, {CraftProductType::Meat});
  FactoryProgressVFX& empty = MakeVfx(root, "empty", {CraftStatus::QueueEmpty}, {CraftProductType::None});

  visual.Setup(Fabrique(kFire));
  EXPECT_EQ(visual.ProgressVfx().size(), 5u) << "an inactive effect set is collected too";
  EXPECT_EQ(visual.Status(), CraftStatus::FirstCompleted);
  EXPECT_EQ(visual.ProductType(), CraftProductType::Meat) << "the waiting meat's recipe names the kind";
  EXPECT_FALSE(On(frying));
  EXPECT_FALSE(On(fishing));
  // The effect itself is switched on even though its holder is inactive, since On reads the
  // effect's own state.
  EXPECT_TRUE(On(ready));
  EXPECT_TRUE(On(ready2));
  EXPECT_FALSE(On(empty));
  // Both ready sets match and both are switched on; ready2 was made after ready and comes later in
  // the collection.
  EXPECT_EQ(visual.CurrentVfx(), &ready2) << "the last one switched on is the current one";
  EXPECT_FLOAT_EQ(Level(*ready2._renderers.front().Get(), "_level"), 1.0f);
  EXPECT_FLOAT_EQ(Level(*ready2._renderers.front().Get(), "_Level"), 0.0f) << "the effect's property is \"_level\"";

  StartFrying();
  StepFrames(1);
  // The opposite of the percent visual, which shows the running craft first. Here the frying
  // appears once the meat is taken.
  EXPECT_EQ(visual.Status(), CraftStatus::FirstCompleted) << "waiting results win over the running craft";
  EXPECT_EQ(visual.CurrentVfx(), &ready2);

  TakeResults();
  StepFrames(1);
  EXPECT_EQ(visual.Status(), CraftStatus::FirstInProcess);
  EXPECT_EQ(visual.ProductType(), CraftProductType::Meat);
  EXPECT_TRUE(On(frying));
  // The status matches but the kind does not, and a set needs both.
  EXPECT_FALSE(On(fishing));
  EXPECT_FALSE(On(ready2));
  EXPECT_EQ(visual.CurrentVfx(), &frying);
  RunFor(30.0f, 1.0f);
  // The share is written as it is, without the percent visual's limits: after 30 of 60 seconds it
  // is about 0.5.
  EXPECT_FLOAT_EQ(Level(*frying._renderers.front().Get(), "_level"), Bench(Fabrique(kFire)).NormalizedTimeToEnd());

  MemberOf<WorkBenchesModuleCmd>(Cmd()).SwapToStorage(0, FreeSlot(), Fabrique(kFire), 0);
  StepFrames(1);
  EXPECT_EQ(visual.Status(), CraftStatus::QueueEmpty);
  // An empty bench has the kind None, so the set listing QueueEmpty and None is the one that
  // matches.
  EXPECT_TRUE(On(empty));
  EXPECT_FALSE(On(frying));
  EXPECT_TRUE(game.CoresAgree());
}

TEST_F(FactoryProgressTest, ABrokenFactoryShowsNoProgressUntilItsRepairForcesARefresh) {
  engine::GameObject& root = Object("bike");
  FactoryProgressVisual& visual = root.AddComponent<FactoryProgressVisual>();
  FactoryProgressVFX& idle = MakeVfx(root, "idle", {CraftStatus::QueueEmpty}, {CraftProductType::None});
  PercentRig percent = MakePercent(root);
  percent.Done->SetActive(false);
  // As the built unit sets its factory up.
  const std::vector<IFactoryCraftProgressVisual*> visuals = root.GetComponentsInChildren<IFactoryCraftProgressVisual>();
  ASSERT_EQ(visuals.size(), 2u);
  for (IFactoryCraftProgressVisual* v : visuals) v->Setup(Fabrique(kBike));
  EXPECT_FALSE(On(idle)) << "a broken factory's effects are switched off";
  EXPECT_EQ(visual.CurrentVfx(), nullptr);
  EXPECT_FALSE(visual.IsVfxActive());
  EXPECT_TRUE(percent.Idle->ActiveSelf()) << "the percent visual leaves a broken factory's objects alone";

  RepairBike();
  // No frame is stepped after the repair, so the refresh has to come from the repair's own event.
  EXPECT_TRUE(On(idle)) << "the repair forced the refresh";
  EXPECT_EQ(visual.CurrentVfx(), &idle);
  EXPECT_TRUE(visual.IsVfxActive());
  EXPECT_TRUE(percent.Idle->ActiveSelf());
  // Busy was active from the start and left alone while the factory was broken. That it is off now
  // shows the refresh reached the percent visual as well.
  EXPECT_FALSE(percent.Busy->ActiveSelf());
  EXPECT_FLOAT_EQ(Level(*percent.Bar, "_Level"), 0.1f);
}

// ---- the kind of product ----

TEST_F(FactoryProgressTest, TheProductKindPicksObjectsAndFollowsTheBenchsEvents) {
  engine::GameObject& root = Object("fire");
  FactoryCraftProgressProductTypeVisual& visual = root.AddComponent<FactoryCraftProgressProductTypeVisual>();
  engine::GameObject& meat = Object("meat", &root.GetTransform());
  engine::GameObject& fish = Object("fish", &root.GetTransform());
  engine::GameObject& nothing = Object("nothing", &root.GetTransform());
  // Several kinds can share one entry: Meat and Hide both show the same object. None has an entry
  // of its own for a bench with nothing to show.
  visual._factoryProductTypeVisuals = {{{CraftProductType::Meat, CraftProductType::Hide}, {meat}},
                                       {{CraftProductType::Fish}, {fish}},
                                       {{CraftProductType::None}, {nothing}}};
  visual.Setup(Fabrique(kFire));
  EXPECT_TRUE(meat.ActiveSelf());
  EXPECT_FALSE(fish.ActiveSelf());
  EXPECT_FALSE(nothing.ActiveSelf());

  // No frame is stepped in this test, so the changes below come from the bench's events and not
  // from a per-frame update.
  TakeResults();
  EXPECT_TRUE(nothing.ActiveSelf()) << "taking the results redraws";
  EXPECT_FALSE(meat.ActiveSelf());
  StartFrying();
  EXPECT_TRUE(meat.ActiveSelf()) << "a started craft redraws";
}

// The bundled game: the campfire has no recipe for its fried meat.
class BundledFactoryTest : public FactoryVisualsTest {
 protected:
  // Uses the definitions as they are, without the added frying recipe. The meat still waits on the
  // campfire, but no recipe leads to it.
  BundledFactoryTest() : FactoryVisualsTest(testsupport::BundledGameDefinitions()) {}
};

TEST_F(BundledFactoryTest, AResultNoRecipeMakesHasNoKindAndIsNotRemembered) {
  std::map<std::string, const RecipeDef*, std::less<>> cache;
  // Null is an ordinary answer here: the result is there, but no recipe produces it.
  EXPECT_EQ(FactoryRecipeForFirstResult(cache, Cmd(), Bench(Fabrique(kFire))), nullptr);
  EXPECT_TRUE(cache.empty()) << "a miss is looked up again next time";

  engine::GameObject& root = Object("fire");
  FactoryCraftProgressProductTypeVisual& visual = root.AddComponent<FactoryCraftProgressProductTypeVisual>();
  engine::GameObject& none = Object("none", &root.GetTransform());
  engine::GameObject& meat = Object("meat", &root.GetTransform());
  visual._factoryProductTypeVisuals = {{{CraftProductType::None}, {none}}, {{CraftProductType::Meat}, {meat}}};
  visual.Setup(Fabrique(kFire));
  // Meat is waiting, yet the kind is taken from the recipe and not from the item, so it falls back
  // to None.
  EXPECT_TRUE(none.ActiveSelf());
  EXPECT_FALSE(meat.ActiveSelf());
}

TEST_F(FactoryVisualsTest, AFoundRecipeIsRememberedUnderTheResultsItem) {
  std::map<std::string, const RecipeDef*, std::less<>> cache;
  const RecipeDef* recipe = FactoryRecipeForFirstResult(cache, Cmd(), Bench(Fabrique(kFire)));
  ASSERT_NE(recipe, nullptr);
  EXPECT_EQ(recipe->Id, "fry_meat_recipe");
  ASSERT_EQ(cache.size(), 1u);
  // The key is the item made, not the recipe's id, so the next result of the same item finds its
  // recipe directly.
  EXPECT_EQ(cache.begin()->first, "food_meat_fried");
}

// ---- the minimap icon ----

TEST_F(FactoryVisualsTest, TheMinimapIconIsGrayYellowOrGreenAndChangesOnlyWithItsOwnFactory) {
  // The switchers change their icon only while a minimap exists; the next test leaves it out.
  Object("minimap").AddComponent<MiniMapMain>();
  engine::GameObject& fireObject = Object("fire");
  FactoryMiniMapSpriteSwitcher& fire = fireObject.AddComponent<FactoryMiniMapSpriteSwitcher>();
  // The id is set on the field here and through Setup for the other two, so both ways of naming
  // the factory are covered.
  fire._factoryId = Fabrique(kFire);
  FactoryMiniMapSpriteSwitcher& bike = Object("bike").AddComponent<FactoryMiniMapSpriteSwitcher>();
  bike.Setup(Fabrique(kBike));
  FactoryMiniMapSpriteSwitcher& well = Object("well").AddComponent<FactoryMiniMapSpriteSwitcher>();
  well.Setup(Fabrique(kWell));
  StepFrames(1);

  MiniMapReceiver* receiver = fireObject.GetComponent<MiniMapReceiver>();
  ASSERT_NE(receiver, nullptr) << "the switcher adds its receiver";
  EXPECT_TRUE(receiver->Enabled());
  EXPECT_TRUE(receiver->RotationLocked());
  EXPECT_EQ(receiver->IconSize(), (engine::Vector2{40.0f, 40.0f}));
  // Yellow stands for a working factory with no craft running, green for one that is crafting, and
  // gray for a broken one.
  EXPECT_EQ(receiver->Sprite(), "minimap_factory_yellow_icon") << "waiting results are no running craft";
  EXPECT_EQ(bike.SpriteName(), "minimap_factory_gray_icon");
  // The count is noted before the campfire changes, since the bike's own start may already have
  // added to it.
  const int32_t bikeResets = bike.GetComponent<MiniMapReceiver>()->Resets();

  StartFrying();
  EXPECT_EQ(receiver->Sprite(), "minimap_factory_green_icon");
  // Going from yellow to green is the campfire's first change since its start, so it has been
  // reset once.
  EXPECT_EQ(receiver->Resets(), 1);
  EXPECT_EQ(bike.GetComponent<MiniMapReceiver>()->Resets(), bikeResets) << "another factory's craft leaves its icon";
  EXPECT_EQ(well.SpriteName(), "minimap_factory_gray_icon");

  RepairBike();
  EXPECT_EQ(bike.SpriteName(), "minimap_factory_yellow_icon");
  EXPECT_EQ(bike.GetComponent<MiniMapReceiver>()->Sprite(), "minimap_factory_yellow_icon");
  // The well is still broken, and neither the frying nor the bike's repair touches its icon.
  EXPECT_EQ(well.SpriteName(), "minimap_factory_gray_icon");
}

TEST_F(FactoryVisualsTest, WithoutAMinimapTheIconKeepsWhatItStartedWith) {
  engine::GameObject& fireObject = Object("fire");
  fireObject.AddComponent<FactoryMiniMapSpriteSwitcher>().Setup(Fabrique(kFire));
  StepFrames(1);
  StartFrying();
  // The campfire is frying, which would be green with a minimap. Without one, the starting sprite
  // stays and no reset is counted.
  EXPECT_EQ(fireObject.GetComponent<MiniMapReceiver>()->Sprite(), "minimap_factory_yellow_icon");
  EXPECT_EQ(fireObject.GetComponent<MiniMapReceiver>()->Resets(), 0);
}

// ---- the result icon ----

TEST_F(FactoryVisualsTest, TheResultIconShowsTheWaitingItemAndHidesOnceTaken) {
  // The icons have to be there before the shower looks one up; without them it logs an error, as
  // the next test shows.
  ui::GameItemExtensions::AddPlaceholderIcons(world, *game.Root().GetDefinitions());
  engine::GameObject& root = Object("fire");
  FactoryResultShower& shower = root.AddComponent<FactoryResultShower>();
  const FabriqueContainer* container = FireContainer();
  ASSERT_NE(container, nullptr);
  shower.Setup(*container);
  StepFrames(1);
  WordObjectInteractionIcon* icon = shower.Icon();
  ASSERT_NE(icon, nullptr);
  EXPECT_TRUE(icon->GetGameObject().ActiveSelf());
  ASSERT_TRUE(icon->IsShown());
  // The sprite's name is the waiting item's id followed by "_icon".
  EXPECT_EQ(icon->Icon()->GetSprite()->Name(), "food_meat_fried_icon");

  TakeResults();
  StepFrames(1);
  // The icon object is switched off, not destroyed, once nothing waits.
  EXPECT_FALSE(icon->GetGameObject().ActiveSelf());

  // A second set-up replaces the icon.
  shower.Setup(*container);
  StepFrames(1);
  EXPECT_NE(shower.Icon(), icon);
  // The meat is gone, so the new icon may be inactive. Passing true counts inactive ones too, and
  // a single one left means that the old icon was removed.
  EXPECT_EQ(root.GetComponentsInChildren<WordObjectInteractionIcon>(true).size(), 1u);
}

// The product's icon is looked up when the product changes, not each frame: a missing picture
// is told once and its renderer stays off.
TEST_F(FactoryVisualsTest, AMissingResultIconIsToldOnceWhileTheSameProductWaits) {
  FactoryResultShower& shower = Object("fire").AddComponent<FactoryResultShower>();
  const FabriqueContainer* container = FireContainer();
  ASSERT_NE(container, nullptr);
  shower.Setup(*container);
  // No placeholder icons are added in this test. Looking the sprite up on each of the five frames
  // would log the error more than once.
  StepFrames(5);
  EXPECT_EQ(TakeErrors(), (std::vector<std::string>{"sprite with name food_meat_fried_icon is null"}));
  ASSERT_NE(shower.Icon(), nullptr);
  EXPECT_TRUE(shower.Icon()->GetGameObject().ActiveSelf());
  // Just the picture is switched off; the icon object around it stays on, because a result is
  // still waiting.
  EXPECT_FALSE(shower.Icon()->Icon()->GetGameObject().ActiveSelf());
}

// ---- the broken look ----

TEST_F(FactoryVisualsTest, TheBrokenLookGivesWayToTheNormalOneWithASoundOnRepair) {
  engine::GameObject& root = Object("bike");
  CountingSoundController& sound = root.AddComponent<CountingSoundController>();
  FabriqueStateSwitcher& switcher = root.AddComponent<FabriqueStateSwitcher>();
  engine::GameObject& wreck = Object("wreck", &root.GetTransform());
  engine::GameObject& whole = Object("whole", &root.GetTransform());
  switcher._brokeneObjects = {wreck};
  switcher._normalObjects = {whole};
  switcher._soundController = sound;
  std::vector<std::string> switches;
  // Set before InitWithID, which already reports the first state. With an id of 5 the list would
  // become "broken 5", then "normal 5".
  switcher.OnSwitch = [&switches](bool broken, int32_t id) {
    switches.push_back(std::string(broken ? "broken " : "normal ") + std::to_string(id));
  };
  const int32_t id = Fabrique(kBike);
  switcher.InitWithID(id);
  EXPECT_TRUE(wreck.ActiveSelf());
  EXPECT_FALSE(whole.ActiveSelf());

  RepairBike();
  EXPECT_FALSE(wreck.ActiveSelf());
  EXPECT_TRUE(whole.ActiveSelf());
  // Played once for the repair; showing the broken look at set-up makes no sound.
  EXPECT_EQ(sound.Played, 1);
  EXPECT_EQ(switches, (std::vector<std::string>{"broken " + std::to_string(id), "normal " + std::to_string(id)}));
}

// ---- the motorcycle wreck ----

class MotorcycleWreckTest : public FactoryVisualsTest {
 protected:
  MotorcycleWreckTest() {
    InstallSelectorTemplates(world);  // the bike's usable points show them
    // The repaired wreck is replaced by an object made from this template, so it must be
    // registered before a switcher can act.
    world.App().Resources().AddTemplate("motorbike_model",
                                        &BuildMotorcycleTemplate);
  }
  engine::GameObject& Wreck() {
    engine::GameObject& wreck = Object("wreck");
    // An uneven place away from the origin, so that the motorcycle can be seen to take over the
    // wreck's position.
    wreck.GetTransform().SetPosition({3.0f, 0.0f, 7.0f});
    // The sound controller goes on before the switcher, because on a repaired wreck the switcher
    // acts as soon as it is added.
    wreck.AddComponent<CountingSoundController>();
    return wreck;
  }
  // Counts by way of the id look-up, which gives -1 once the wreck has left the base.
  int32_t BikeContainers() { return Fabrique(kBike) == -1 ? 0 : 1; }
  std::vector<Motorcycle*> Motorcycles() { return world.FindObjectsOfType<Motorcycle>(); }
};

TEST_F(MotorcycleWreckTest, TheRepairedWreckBecomesThePlayersMotorcycle) {
  engine::GameObject& wreck = Wreck();
  FabriqueMotorcycleSwitcher& switcher = wreck.AddComponent<FabriqueMotorcycleSwitcher>();
  int switched = 0;
  // Adding the callback after the component is early enough here, because the wreck is still
  // broken and nothing switches until the repair.
  switcher.OnSwitch = [&switched] { ++switched; };
  // The switcher is given no id; it finds the motorbike's factory itself.
  EXPECT_EQ(switcher.FabriqueID(), Fabrique(kBike));
  EXPECT_EQ(BikeContainers(), 1);
  StepFrames(1);
  EXPECT_TRUE(Motorcycles().empty()) << "the wreck waits for its repair";

  RepairBike();
  EXPECT_EQ(switched, 1);
  EXPECT_EQ(wreck.GetComponent<CountingSoundController>()->Played, 1);
  // The removal depends on canRemoveAfterRepair, which FireDefinitions turns on for this wreck.
  EXPECT_EQ(BikeContainers(), 0) << "the wreck's container goes";
  for (const std::string& f : game.Failures()) ADD_FAILURE() << f;
  EXPECT_EQ(Storages()->Count(0, kBike), 0) << "no refund";
  ASSERT_EQ(Motorcycles().size(), 1u);
  Motorcycle& bike = *Motorcycles().front();
  EXPECT_EQ(bike.MotorcycleId(), WithIdItemHashName("motorbike"));
  EXPECT_EQ(bike.GetTransform().Position(), (engine::Vector3{3.0f, 0.0f, 7.0f}));
  // Besides the object in the scene, the logic must name a motorcycle as the player's; 0 would
  // mean none.
  EXPECT_NE(static_cast<int32_t>(MemberOf<MotorcycleModuleCmd>(Cmd())->GetPlayerMotorcycleID()), 0);
  // The motorcycle is there right after the repair, while the wreck's object is looked for after
  // one more frame.
  StepFrames(1);
  EXPECT_EQ(world.Find("wreck"), nullptr) << "the wreck's object is gone";
  EXPECT_TRUE(game.CoresAgree());
}

TEST_F(MotorcycleWreckTest, AWreckAlreadyRepairedTurnsIntoTheMotorcycleWhileWaking) {
  RepairBike();
  // The repair came before the component existed, so there is no event left to hear. The switcher
  // has to check the state while it is being added, and no frame is stepped before the result is
  // read.
  Wreck().AddComponent<FabriqueMotorcycleSwitcher>();
  EXPECT_EQ(Motorcycles().size(), 1u);
  EXPECT_EQ(BikeContainers(), 0);
  EXPECT_TRUE(game.CoresAgree());
}

}  // namespace
}  // namespace cairn
