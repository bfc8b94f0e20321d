// The pets enclosure on a new game's home base: the bundled enclosure built through the
// building module, lions caught into it through the pets module, and the enclosure's figures,
// idle sound and uses read back from the scene. Every change is a command on both cores.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "client/ai/bot/bot_ai.h"
#include "client/character/animation/animator_sync_context.h"
#include "client/character/components/aiming_target.h"
#include "client/character/components/pet_controller.h"
#include "client/character/components/selector.h"
#include "client/core/game_core.h"
#include "client/events/heard_client_events.h"
#include "client/events/in_game_event_manager.h"
#include "client/world/building/build_unit.h"
#include "client/world/building/building_anchors.h"
#include "client/world/building/foundation_region.h"
#include "client/world/building/pets_enclosure.h"
#include "client/world/objects/build_helper.h"
#include "core/defs/definitions.h"
#include "core/events/client_events.h"
#include "core/events/event_handler.h"
#include "core/events/lifetime.h"
#include "engine/render/renderer.h"
#include "engine/resources/resources.h"
#include "engine/ui/scene_picture.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "logic/building/building_defs.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/building_module_cmd.h"
#include "logic/commands/members/money_module_cmd.h"
#include "logic/commands/members/pets_module_cmd.h"
#include "logic/commands/members/player_inventory_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "logic/pets/pet_defs.h"
#include "logic/pets/pets_module.h"
#include "logic/pets/pets_state.h"
#include "tests/support/client/ui_fixture.h"
#include "tests/support/source_paths.h"

namespace cairn {
namespace {

constexpr const char* kHome = "location_home_opened_region";
// One id plays three parts: the item put into the storage, the building made from it, and the
// SingleFurnitureDef whose id the uses report.
constexpr const char* kEnclosure = "pet_enclosure_lvl_1";

// The idle loop as the enclosure drives it.
class RecordingSoundLoops final : public engine::Behaviour, public IObjectSoundLoops {
 public:
  // Calls are kept as text in the order they arrive, with the sound type as a number. A test can
  // then compare the whole history or only the last call.
  void PlayLoop(int32_t type) override { Calls.push_back("play " + std::to_string(type)); }
  void StopLoop(int32_t type) override { Calls.push_back("stop " + std::to_string(type)); }
  std::vector<std::string> Calls;
};

// Collects the config id of each furniture use. Tests keep it on the stack, so it has to be
// unsubscribed before it goes out of scope.
struct HeardFurniture {
  void OnUse(const OnUseSingleFurniture& e) { Used.push_back(e.ConfigId); }
  const Lifetime& GetLifetime() const { return lifetime; }
  std::vector<std::string> Used;
  Lifetime lifetime;
};

// The bundled document with the grown lion's enclosure figure taken away (from its row for any
// gender and from the male's), a figure of its own for a grown lioness listed after the row for
// any gender, and no row of its own for a lioness cub.
std::shared_ptr<Definitions> NoAdultFigureDefinitions() {
  // The document is edited as text and parsed only at the end. Every edit moves the text behind
  // it, so each one looks its row up again instead of keeping an old position.
  std::ifstream in(testsupport::BundledDefinitionsPath());
  std::string doc((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string figure = R"("enclosurePrefabName": "\"lion_enclosure\"")";
  // Finds a lion's row by the exact spelling of its first three fields. If the bundled document
  // changes that spelling or drops the row, this throws at once, and the edits below are not
  // applied at a wrong place.
  auto rowOf = [&doc](const char* stage, const char* sex) {
    const size_t row = doc.find(std::string(R"({"type": "1", "stage": ")") + stage + R"(", "sex": ")" + sex + R"(", )");
    if (row == std::string::npos) throw std::logic_error("the bundled document lacks a lion's type settings row");
    return row;
  };
  for (const char* sex : {"1", "0"}) {
    // The search starts at the row but does not stop at its end, so the row must name the figure
    // itself. Otherwise the figure of a later row would be blanked.
    const size_t at = doc.find(figure, rowOf("1", sex));
    doc.replace(at, figure.size(), R"("enclosurePrefabName": "\"\"")");
  }
  // The rows hold no nested objects, so the first closing brace after a row's start is its end.
  // The new row goes in right behind that brace and brings its own leading comma.
  const size_t end = doc.find('}', rowOf("1", "0"));
  doc.insert(end + 1, R"(,
      {"type": "1", "stage": "1", "sex": "2", "locationPrefabName": "\"\"", "idlePrefabName": "\"\"", )"
                   R"("enclosurePrefabName": "\"lioness_enclosure\"", "patrolPrefabName": "\"\"", )"
                   R"("companionPrefabName": "\"\"", "petIcon": "\"\""})");
  const size_t cub = rowOf("0", "2");
  // Cuts from the comma in front of the row up to and including its closing brace, so the list
  // keeps exactly one comma between its neighbours. This works because another row stands before
  // this one.
  doc.erase(doc.rfind(',', cub), doc.find('}', cub) + 1 - doc.rfind(',', cub));
  return testsupport::GameDefinitionsFromText(doc);
}

// Splits building into two steps. Build() runs the commands and creates the scene object,
// Initialize() sets it up from the container. Between the two a test can look at the unbuilt state
// or change the spots. Initialize() needs the buildUnit and containerId that Build() stores.
class PetsEnclosureTest : public testsupport::UiTest {
 protected:
  explicit PetsEnclosureTest(std::shared_ptr<Definitions> defs = testsupport::BundledGameDefinitions())
      : testsupport::UiTest(std::move(defs)) {
    InstallSelectorTemplates(world);
    // The templates are made from the game's own definitions, so a fixture that passes an edited
    // document gets templates that match it.
    InstallPetsEnclosureTemplates(world, *game.Root().GetDefinitions());
  }

  Commands& Cmd() { return game.Facade(); }
  PetsModuleCmd& Pets() { return MemberOf<PetsModuleCmd>(Cmd()); }

  // The enclosure built in the home region and its build unit, not set up yet.
  PetsEnclosure& Build(bool withSound = true) {
    // The build command spends the enclosure as an item, so one is put into storage 0 first. If
    // the command fails, the check after it prints the game's last failure.
    MemberOf<StoragesModuleCmd>(Cmd()).Add(0, kEnclosure, 1, 0, 1.0f);
    containerId = MemberOf<BuildingModuleCmd>(Cmd()).SpendAndApplyOnFoundationBuild(kHome, kEnclosure, 0, 10, 8);
    EXPECT_GE(containerId, 0) << (game.Failures().empty() ? "" : game.Failures().back());
    // The command changes the logic only. The scene object is created separately here and learns
    // of its container in Initialize().
    buildUnit = BuildHelper::InstantiateBuildUnit(world, kEnclosure);
    EXPECT_NE(buildUnit, nullptr);
    unit = &buildUnit->GetGameObject();
    // Added before Initialize(), so that the sound call made during the setup is recorded too.
    // Without sound the pointer stays null.
    if (withSound) sounds = &unit->AddComponent<RecordingSoundLoops>();
    return *unit->GetComponent<PetsEnclosure>();
  }
  // Set up as the building layer sets up a built unit from its container.
  void Initialize() { buildUnit->SetupAfterLoad(nullptr, containerId, 0); }
  // The player's use of a target, as the interaction controller starts it.
  void Use(AimingTarget& target) {
    // The player is created at the first use and kept, so later uses in the same test go through
    // the same animator context.
    if (player == nullptr) player = &world.CreateObject("Player").AddComponent<GameAnimatorSyncContext>();
    target.GetUsable()->Using(*player, true, target.InteractionID());
  }

  int32_t Catch(const char* pet) {
    // The result of CreatePet is checked only for success, so the new id is found by comparing the
    // ids before and after. If none is new, the test is marked as failed and 0 is returned.
    const List<int32_t> before = Ids();
    EXPECT_TRUE(Pets().CreatePet(GameItemHashName(pet)));
    for (int32_t id : Ids())
      if (std::find(before.begin(), before.end(), id) == before.end()) return id;
    ADD_FAILURE() << "no new pet";
    return 0;
  }
  List<int32_t> Ids() {
    // Lists the pets of all four storages together, so a pet that was merely moved from one to
    // another is not mistaken for a new one in Catch().
    return Pets()->GetPetsStoragesInfoProvider().GetPetsIdsInStorages(
        {PetStorageType::Main, PetStorageType::Guard, PetStorageType::Companion, PetStorageType::Rest});
  }
  // Food and water in the provision, so that grown pets may leave the main storage (pets caught
  // without it come exhausted).
  void Provide() {
    // Meat goes to provision stack 0 and water to stack 1. The slot is asked for after the item is
    // added, since only then does the inventory know where it lies.
    for (const auto& [item, stack] : {std::pair<const char*, int32_t>{"food_meat_fried", 0}, {"food_water", 1}}) {
      MemberOf<StoragesModuleCmd>(Cmd()).Add(0, item, 5, 0, 1.0f);
      const int32_t slot = MemberOf<PlayerInventoryModuleCmd>(Cmd()).Get().GetIndexOf(item);
      Pets().SetItemForProvision(stack, 0, slot);
    }
    Pets().FeedPets();
    Pets().WaterPets();
    // A failed ASSERT leaves only this helper, and the calling test goes on. A lack of provision
    // is therefore reported here, and later checks in the test may fail as a result.
    ASSERT_FALSE(Pets()->HasLackOfProvision());
  }
  void GrowUp(int32_t pet) {
    MemberOf<MoneyModuleCmd>(Cmd()).AddMoney(1000);
    Pets().SpeedUpPetGrowth(pet);
    Pets().RaisePetStage(pet);
    // As in Provide(), a failure here ends the helper and not the test. Reading the pet's state
    // back shows that the stage really changed and not merely that the commands were sent.
    ASSERT_TRUE(Pets()->GetPetState(pet)->IsAdult());
  }

  // Each spot's shown figures: "lion" for an active lion figure, "-" for an empty spot.
  static std::string Shown(const std::vector<engine::Ref<engine::Transform>>& points) {
    // Looks at the direct children of each spot and counts those that are active and have a
    // PetViewController, so figures that were switched off do not count. Each spot adds a trailing
    // space: four empty ones give "- - - - ". Two figures on one spot would read "lion x2" and
    // fail the comparison. The word "lion" is fixed and does not tell which figure it is.
    std::string out;
    for (const engine::Ref<engine::Transform>& point : points) {
      int active = 0;
      for (size_t i = 0; i < point->ChildCount(); ++i) {
        engine::GameObject& child = point->GetChild(i).GetGameObject();
        if (child.ActiveSelf() && child.GetComponent<PetViewController>() != nullptr) ++active;
      }
      out += active == 0 ? "-" : active == 1 ? "lion" : "lion x" + std::to_string(active);
      out += " ";
    }
    return out;
  }

  // Holds -1 until Build() stores the command's result, which is 0 or more when the building
  // succeeded.
  int32_t containerId = -1;
  BuildUnit* buildUnit = nullptr;
  engine::GameObject* unit = nullptr;
  RecordingSoundLoops* sounds = nullptr;
  AnimatorSyncContext* player = nullptr;
};

// Written the same way as RecordingSoundLoops writes a type, so "play " or "stop " followed by
// this text matches a recorded call.
const std::string kIdle = std::to_string(static_cast<int32_t>(SoundSettingsObject::SoundType::Idle));

TEST_F(PetsEnclosureTest, TheBundledEnclosuresResolveToTemplatesWithSpotsAndTwoUses) {
  const Definitions& defs = *game.Root().GetDefinitions();
  for (const char* id : {"pet_enclosure_lvl_1", "pet_enclosure_lvl_2"}) {
    const SingleFurnitureDef* def = defs.Get<SingleFurnitureDef>(id);
    ASSERT_NE(def, nullptr) << id;
    // Checks the templates themselves, not instances of them. The disabled targets below are thus
    // the state in which every new enclosure starts.
    engine::GameObject* prefab = app.Resources().Load<engine::GameObject>(def->PrefabName);
    ASSERT_NE(prefab, nullptr) << def->PrefabName;
    const PetsEnclosure* enclosure = prefab->GetComponent<PetsEnclosure>();
    const EnclosureInitializer* initializer = prefab->GetComponent<EnclosureInitializer>();
    ASSERT_TRUE(enclosure != nullptr && initializer != nullptr) << id;
    EXPECT_FALSE(enclosure->_adultPetsPoints.empty());
    EXPECT_FALSE(enclosure->_babyPetsPoints.empty());
    for (const AimingTarget* target : {initializer->_mainTarget.Get(), initializer->_feederTarget.Get()}) {
      ASSERT_NE(target, nullptr) << id;
      EXPECT_NE(target->GetUsable(), nullptr) << id;
      EXPECT_FALSE(target->Enabled()) << "off until built: " << id;
    }
    EXPECT_NE(initializer->_mainTarget.Get(), initializer->_feederTarget.Get());
    // A build unit whose one aiming target on the root is the enclosure's own.
    EXPECT_NE(prefab->GetComponent<BuildUnit>(), nullptr) << id;
    // Comparing whole lists demands exactly one AimingTarget on the root, and that it is the main
    // one. The feeder's target must therefore sit on another object of the prefab.
    EXPECT_EQ(prefab->GetComponents<AimingTarget>(), std::vector<AimingTarget*>{initializer->_mainTarget.Get()}) << id;
  }
  for (const PetsTypesSettings* settings : defs.GetAll<PetsTypesSettings>()) {
    // Settings may leave the enclosure figure out, and such rows have nothing to load. Every name
    // that is given must lead to a template.
    if (settings->EnclosurePrefabName.empty()) continue;
    EXPECT_NE(app.Resources().Load<engine::GameObject>(settings->EnclosurePrefabName), nullptr)
        << settings->EnclosurePrefabName;
  }
}

TEST_F(PetsEnclosureTest, PetsStandOnTheirSpotsAndFollowTheStoragesAndStages) {
  PetsEnclosure& enclosure = Build();
  Initialize();
  EXPECT_EQ(Shown(enclosure._adultPetsPoints), "- - - - ");
  EXPECT_EQ(Shown(enclosure._babyPetsPoints), "- - ");
  // Comparing the whole list shows that setting up an empty enclosure makes exactly one sound
  // call. ASSERT also makes sure that the list is not empty when back() is used later.
  ASSERT_EQ(sounds->Calls, std::vector<std::string>{"stop " + kIdle}) << "no pet: the idle sound stops";

  Provide();  // fed pets may go on guard
  // The cub's id is kept because it is raised to an adult later. The second pet only has to be
  // present, so its id is dropped.
  const int32_t cub = Catch("lion_cub");
  Catch("lion_adult");
  EXPECT_EQ(Shown(enclosure._adultPetsPoints), "lion - - - ");
  EXPECT_EQ(Shown(enclosure._babyPetsPoints), "lion - ");
  EXPECT_EQ(sounds->Calls.back(), "play " + kIdle);
  // The figure takes its spot's place.
  engine::Transform& spot = *enclosure._adultPetsPoints[0];
  EXPECT_NEAR(engine::Vector3::Distance(spot.GetChild(0).Position(), spot.Position()), 0.0f, 1e-5f);

  // The same pet changes spots: it leaves the baby spots and takes the second adult one beside the
  // lion that was caught grown.
  GrowUp(cub);
  EXPECT_EQ(Shown(enclosure._adultPetsPoints), "lion lion - - ");
  EXPECT_EQ(Shown(enclosure._babyPetsPoints), "- - ") << "the grown cub left its baby spot";
  ASSERT_NE(enclosure.Pool("lion_enclosure"), nullptr);
  // Remembered to compare with after the moves below. If the enclosure made a new figure each time
  // a pet came back, the pool would be larger by then.
  const size_t figures = enclosure.Pool("lion_enclosure")->size();

  // Off to rest: out of the enclosure; on guard: still shown; back in: on its spot again, on a
  // pooled figure.
  const auto in = [&](PetStorageType storage) {
    return Pets()->GetPetsStoragesInfoProvider().GetPetsIdsInStorages({storage}).size();
  };
  // The first filled slot of a storage to another storage.
  const auto move = [&](PetStorageType from, PetStorageType to) {
    // Finds the first slot that holds a pet, because a transfer names a slot and not a pet. The
    // callers check the storage or the shown figures afterwards, which also catches a transfer
    // that did not happen.
    const PetsStorage& storage = *Pets()->GetPetsStoragesInfoProvider().GetStorage(from);
    int32_t slot = 0;
    while (slot < static_cast<int32_t>(storage.Elements->size()) && (*storage.Elements)[slot].IsEmpty()) ++slot;
    Pets().TryTransferPetElement(static_cast<int32_t>(from), slot, static_cast<int32_t>(to));
  };
  move(PetStorageType::Main, PetStorageType::Rest);
  ASSERT_EQ(in(PetStorageType::Rest), 1u);
  // Two adults were shown and one went to rest, so one figure is left, and it stands on the first
  // spot. The next move sends the other one on guard, and the display does not change, since
  // guards still count as being in the enclosure.
  EXPECT_EQ(Shown(enclosure._adultPetsPoints), "lion - - - ");
  move(PetStorageType::Main, PetStorageType::Guard);
  ASSERT_EQ(in(PetStorageType::Guard), 1u);
  EXPECT_EQ(Shown(enclosure._adultPetsPoints), "lion - - - ");
  move(PetStorageType::Rest, PetStorageType::Main);
  EXPECT_EQ(Shown(enclosure._adultPetsPoints), "lion lion - - ");
  EXPECT_EQ(enclosure.Pool("lion_enclosure")->size(), figures) << "figures are kept and reused";
  // Saves a picture of the scene from above into the build directory for a person to look at. No
  // check depends on it.
  engine::ui::ScenePicture::TopDown(world, engine::Rect{-4, -4, 9, 8}, 40.0f)
      .Colliders()
      .Names()
      .SavePng(testsupport::BuildDir() / "scene_pictures" / "pets_enclosure_two_lions.png");

  // Disabled, the enclosure no longer follows.
  enclosure.SetEnabled(false);
  // The new cub exists in the logic, but the disabled enclosure does not react, so the baby spots
  // stay as empty as they were after the first cub grew up.
  Catch("lion_cub");
  EXPECT_EQ(Shown(enclosure._babyPetsPoints), "- - ");
  EXPECT_TRUE(game.CoresAgree());
}

TEST_F(PetsEnclosureTest, OnlyTheFirstPetsOfTheStoragesFillTheSpots) {
  PetsEnclosure& enclosure = Build();
  // Cuts the spots down to one of each kind. This comes before Initialize(), so the enclosure is
  // set up with the short lists.
  enclosure._adultPetsPoints.resize(1);
  enclosure._babyPetsPoints.resize(1);
  Initialize();
  Catch("lion_cub");
  Catch("lion_adult");
  Catch("lion_cub");
  Catch("lion_adult");
  EXPECT_EQ(Shown(enclosure._adultPetsPoints), "lion ");
  EXPECT_EQ(Shown(enclosure._babyPetsPoints), "lion ");
  // Cubs and adults share the figure "lion_enclosure" and so one pool. Four pets are caught for
  // two spots, and the pool holds two figures, one for the shown adult and one for the shown cub.
  EXPECT_EQ(enclosure.Pool("lion_enclosure")->size(), 2u) << "the later pets were never given figures";
  EXPECT_TRUE(game.CoresAgree());
}

TEST_F(PetsEnclosureTest, BothUsesOpenTheirWindowAndTellTheFurniture) {
  Build();
  HeardFurniture heard;
  game.Root().GameEvents().SubscribeTo(BindEventHandler<&HeardFurniture::OnUse>(&heard));
  auto* initializer = unit->GetComponent<EnclosureInitializer>();
  // Before it is built nothing can be used.
  EXPECT_FALSE(initializer->_mainTarget->Enabled());
  Initialize();
  // Compares pointers, so the initializer must hold the game's own definition object and not a
  // copy with the same id.
  ASSERT_EQ(initializer->Config(), game.Root().GetDefinitions()->Get<SingleFurnitureDef>(kEnclosure));
  ASSERT_TRUE(initializer->_mainTarget->Enabled());
  ASSERT_TRUE(initializer->_feederTarget->Enabled());

  Use(*initializer->_mainTarget);
  Use(*initializer->_feederTarget);
  // This fixture installs no pets screens: each ask is logged, naming the window.
  const std::vector<std::string> errors = TakeErrors();
  // The list is indexed below, so a different count stops the test here and prints the errors that
  // did arrive. Their order follows the two uses: main target first, feeder second.
  ASSERT_EQ(errors.size(), 2u) << ::testing::PrintToString(errors);
  EXPECT_NE(errors[0].find("the pets' enclosure asked for the window \"PetsMainUI\""), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("the pets' enclosure asked for the window \"EnclosureFeederUI\""), std::string::npos)
      << errors[1];
  // The furniture event is raised for both uses although neither window could be opened. Both
  // report the enclosure's id, so listeners cannot tell the main use from the feeder by it.
  EXPECT_EQ(heard.Used, (std::vector<std::string>{kEnclosure, kEnclosure}));

  // Build mode switches both targets off and leaving it switches them on again, but only for an
  // enclosure that was set up. The test with ids that name no furniture covers the other case.
  game.Root().GameEvents().PushEvent(ActivateBuildMode{});
  EXPECT_FALSE(initializer->_mainTarget->Enabled());
  EXPECT_FALSE(initializer->_feederTarget->Enabled());
  game.Root().GameEvents().PushEvent(DeactivateBuildMode{});
  EXPECT_TRUE(initializer->_mainTarget->Enabled());
  EXPECT_TRUE(initializer->_feederTarget->Enabled());
  // The handler is bound to a local object, so it is taken off before that object is destroyed at
  // the end of the test.
  game.Root().GameEvents().UnSubscribeTo(BindEventHandler<&HeardFurniture::OnUse>(&heard));
}

// A stand-in for the pets screen, registered as its part will register it.
class PetsMainUI final : public ui::UiWindow<PetsMainUI> {
 public:
  // Declaring a copy constructor suppresses the implicit default one, so both are written out. The
  // copy hands the original on to the window base.
  PetsMainUI() = default;
  PetsMainUI(const PetsMainUI& original) : ui::UiWindow<PetsMainUI>(original) {}
};

TEST_F(PetsEnclosureTest, ARegisteredPetsWindowIsShown) {
  app.Resources().AddTemplate("UI/PetsMainUI", [](engine::GameObject& root) { root.AddComponent<PetsMainUI>(); });
  // The template and the type registration both have to be in place before the use asks for the
  // window by its name.
  ui::WindowTypes::Of(world).Register<PetsMainUI>();
  Build();
  Initialize();
  Use(*unit->GetComponent<EnclosureInitializer>()->_mainTarget);
  ASSERT_NE(Windows().Get<PetsMainUI>(), nullptr);
  EXPECT_TRUE(Windows().Get<PetsMainUI>()->GetGameObject().ActiveInHierarchy());
  // Exactly one window event is expected, so the use opens the window once and nothing else along
  // with it.
  EXPECT_EQ(windowEvents, std::vector<std::string>{"open PetsMainUI"});
  EXPECT_TRUE(TakeErrors().empty());
}

TEST_F(PetsEnclosureTest, AnIdNamingNoFurnitureLeavesTheEnclosureUnusable) {
  Build();
  auto* initializer = unit->GetComponent<EnclosureInitializer>();
  for (const char* id : {"no_such_furniture", "wood"}) {
    // Calls the initializer directly with a bad id instead of going through the build unit, which
    // would pass the enclosure's own. Both ids are refused in the same way: no config, both
    // targets off and one error that names the id.
    initializer->Initialize(id, containerId);
    EXPECT_EQ(initializer->Config(), nullptr) << id;
    EXPECT_FALSE(initializer->_mainTarget->Enabled()) << id;
    EXPECT_FALSE(initializer->_feederTarget->Enabled()) << id;
    const std::vector<std::string> errors = engine.TakeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(std::string("names no furniture \"") + id + "\""), std::string::npos) << errors[0];
  }
  EXPECT_TRUE(sounds->Calls.empty()) << "the enclosure was not set up";
  // Leaving build mode normally switches the targets on. Going in and out here shows that this
  // depends on a completed setup and not on the event alone.
  game.Root().GameEvents().PushEvent(ActivateBuildMode{});
  game.Root().GameEvents().PushEvent(DeactivateBuildMode{});
  EXPECT_FALSE(initializer->_mainTarget->Enabled()) << "leaving build mode wakes no enclosure that was never set up";
  EXPECT_FALSE(initializer->_feederTarget->Enabled());
}

class PetsEnclosureWithoutAdultFigureTest : public PetsEnclosureTest {
 protected:
  // Only the definitions differ. The templates, the building steps and the helpers are those of
  // the base fixture.
  PetsEnclosureWithoutAdultFigureTest() : PetsEnclosureTest(NoAdultFigureDefinitions()) {}
};

TEST_F(PetsEnclosureWithoutAdultFigureTest, APetWithoutFigureLeavesItsSpotEmpty) {
  PetsEnclosure& enclosure = Build();
  Initialize();
  Catch("lion_adult");
  EXPECT_EQ(Shown(enclosure._adultPetsPoints), "- - - - ");
  // A null pool, as opposed to an empty one, shows that no figure of that name was ever asked for.
  // The sound still plays, because it follows the pets present and not the figures shown.
  EXPECT_EQ(enclosure.Pool("lion_enclosure"), nullptr);
  EXPECT_EQ(sounds->Calls.back(), "play " + kIdle) << "a pet is there, shown or not";
  // The cub's figure was left in the document, so it appears as usual. One pet without a figure
  // does not keep others from being shown.
  Catch("lion_cub");
  EXPECT_EQ(Shown(enclosure._babyPetsPoints), "lion - ");
}

TEST_F(PetsEnclosureWithoutAdultFigureTest, AFigureOfThePetsOwnGenderComesBeforeOneForAnyGender) {
  PetsEnclosure& enclosure = Build();
  struct Case {
    PetStage Stage;
    PetGender Gender;
    const char* Figure;
  };
  // The first case shows that the order of rows does not decide: the row for any gender stands
  // earlier, yet the lioness gets the figure of her own row. The third shows the fallback, since a
  // female cub's own row was removed and the row for any gender answers instead.
  const Case cases[] = {
      {PetStage::Adult, PetGender::Female, "lioness_enclosure"},  // the first row of its own gender
      {PetStage::Adult, PetGender::Male, ""},                     // its own row names none
      {PetStage::Baby, PetGender::Female, "lion_enclosure"},      // no row of its own: any gender's
      {PetStage::Baby, PetGender::Male, "lion_enclosure"},        // its own row
      {PetStage::Baby, PetGender::Any, "lion_enclosure"},
  };
  for (const Case& c : cases) {
    // The pet is a plain value that exists in no storage. The figure's name is worked out from its
    // type, stage and gender together with the definitions, so Build() is enough and Initialize()
    // is not called.
    PetState pet;
    pet.Type = PetType::Lion;
    pet.Stage = c.Stage;
    pet.Gender = c.Gender;
    EXPECT_EQ(enclosure.GetPrefabName(pet), c.Figure) << static_cast<int>(c.Stage) << " " << static_cast<int>(c.Gender);
  }
  PetState manticore;
  manticore.Type = PetType::Manticore;
  EXPECT_EQ(enclosure.GetPrefabName(manticore), "") << "a type without settings has no figure";
}

}  // namespace
}  // namespace cairn
