/*
 * Gives the tests a running game with a player, listens to what uses raise and keeps it as lines
 * of text in one journal. Client events reach the journal through handlers subscribed in the
 * constructor, callbacks through Watch, which a test calls for each usable it follows. Both append
 * to the same list, so their relative order is kept and can be compared. Animator flags and opened
 * windows are read separately. World objects are created from entries of the island's table, so
 * that commands and scene refer to the same object id.
 */
#pragma once
// The fixture of the world-object tests: the character test island (a game on both cores over
// the bundled definitions, "driftwood_isle" generated, a player body with the bundled rig), the
// window stand-ins and the bundled object templates, the HUD shown, and a journal of what the
// uses raise: the callbacks of watched usables ("try", "fail", "start 0.5", "use", "end") and
// the client events of a use, in order. Its objects are spawned from the island's table.

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/character/animation/animator_hashes.h"
#include "client/character/animation/animator_sync_context.h"
#include "client/core/game_core.h"
#include "client/events/heard_client_events.h"
#include "client/events/in_game_event_manager.h"
#include "client/events/sound_events.h"
#include "client/events/use_events.h"
#include "client/ui/hud/hud_view.h"
#include "client/ui/ui_windows_manager.h"
#include "client/ui/window_system.h"
#include "client/world/objects/island_object_templates.h"
#include "client/world/objects/island_resources.h"
#include "client/world/objects/usable_interactions.h"
#include "core/events/client_events.h"
#include "core/events/event_handler.h"
#include "core/events/lifetime.h"
#include "core/defs/definitions.h"
#include "engine/app/application.h"
#include "engine/resources/resources.h"
#include "engine/scene/world.h"
#include "logic/commands/commands.h"
#include "logic/locations/island_object_defs.h"
#include "engine/scene/game_object.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/client/character_island.h"
#include "tests/support/client/object_window_doubles.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn::testsupport {

// Each handler turns one event into one line, its name followed by the fields the tests compare.
// The texts are matched literally, so changing one here changes what the tests must expect.
struct UseJournal {
  std::vector<std::string> Lines;
  void OnStartLong(const StartLongUseEvent& e) { Lines.push_back("StartLongUseEvent " + Seconds(e.DelayTimer)); }
  void OnEndLong(const EndLongUseEvent&) { Lines.push_back("EndLongUseEvent"); }
  void OnBox(const OnUseBox& e) { Lines.push_back("OnUseBox " + e.BoxId + " " + e.LocationId); }
  void OnFactory(const OnUseFactory& e) { Lines.push_back("OnUseFactory " + e.ConfigId + (e.IsBroken ? " broken" : "")); }
  void OnProgress(const OnUseTargetWithProgressBar& e) { Lines.push_back("OnUseTargetWithProgressBar " + e.BoxId); }
  void OnFake(const fake_interaction_events::InteractionWithFakeMechanicEvent& e) {
    Lines.push_back("InteractionWithFakeMechanicEvent " + e.InteractionName);
  }
  void OnStop(const StopUseEvent&) { Lines.push_back("StopUseEvent"); }
  void OnUnlock(const UnlockableObjectUnlock&) { Lines.push_back("UnlockableObjectUnlock"); }
  void OnTakeAll(const OnTakeAllLootFromOtherStorage& e) {
    Lines.push_back("OnTakeAllLootFromOtherStorage " + std::to_string(e.OtherStorageId));
  }
  // std::to_string writes six decimals, which are cut back to the shortest form: 0.5 gives
  // "0.500000" and then "0.5", and 0 gives "0.000000", "0." and then "0". The loop stops at the
  // dot, so 10 stays "10" and does not lose its own zero.
  static std::string Seconds(float s) {
    std::string text = std::to_string(s);
    while (text.size() > 1 && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
  }
  const Lifetime& GetLifetime() const { return lifetime; }
  // Declared after Lines and so destroyed before it.
  Lifetime lifetime;
};

// Builds everything in its constructor, in an order that matters: window system, templates,
// player, subscriptions, then the HUD. A test body therefore starts with a game that is already
// listening.
class WorldObjectsTest : public engine::test::EngineTest {
 protected:
  WorldObjectsTest() : WorldObjectsTest(BundledGameDefinitions()) {}
  // Without a body the test makes its own player.
  explicit WorldObjectsTest(std::shared_ptr<Definitions> definitions, bool withBody = true)
      : isle(world, std::move(definitions)), journal(std::make_unique<UseJournal>()) {
    ui::InstallWindowSystem(world);
    // A bare HUD: only whether it is the front-most window matters here.
    if (!world.App().Resources().Contains("UI/HUDView")) {
      // Added only when no HUD template is registered yet, so one that another installer put there
      // is kept. It has to exist before the HUD is shown at the end of this constructor.
      world.App().Resources().AddTemplate("UI/HUDView", [](engine::GameObject& root) {
        root.AddComponent<engine::RectTransform>();
        root.AddComponent<ui::HUDView>();
      });
    }
    InstallObjectWindowStandIns(world);
    InstallIslandObjectTemplates(world);
    // Without a body both player and anim stay null. Flags() dereferences anim, so a test that
    // builds its own player must set anim before asking for the flags.
    if (withBody) {
      player = &isle.MakePlayer(CharacterIsland::kStart);
      anim = player->GetComponentInChildren<AnimatorSyncContext>();
    }
    InGameEventManager& events = isle.Game.Root().GameEvents();
    UseJournal* j = journal.get();
    // An event type reaches the journal only through its own line here. A new handler in
    // UseJournal stays silent until it is subscribed as well.
    events.SubscribeTo(BindEventHandler<&UseJournal::OnStartLong>(j));
    events.SubscribeTo(BindEventHandler<&UseJournal::OnEndLong>(j));
    events.SubscribeTo(BindEventHandler<&UseJournal::OnBox>(j));
    events.SubscribeTo(BindEventHandler<&UseJournal::OnFactory>(j));
    events.SubscribeTo(BindEventHandler<&UseJournal::OnProgress>(j));
    events.SubscribeTo(BindEventHandler<&UseJournal::OnFake>(j));
    events.SubscribeTo(BindEventHandler<&UseJournal::OnStop>(j));
    events.SubscribeTo(BindEventHandler<&UseJournal::OnUnlock>(j));
    events.SubscribeTo(BindEventHandler<&UseJournal::OnTakeAll>(j));
    Windows().Show<ui::HUDView>();
    StepFrames(2);
  }

  ui::UiWindowsManager& Windows() { return ui::UiWindowsManager::Instance(world); }
  Commands& Cmd() { return isle.Game.Facade(); }
  std::vector<std::string>& Heard() { return journal->Lines; }
  // These lines are kept apart from the journal, so clearing Heard() leaves them alone and they
  // add up over a whole test.
  std::vector<std::string>& Shown() { return ObjectWindowShows::Of(world).Lines; }

  // Records the usable's callbacks in the journal.
  void Watch(User::IUsable& usable) {
    // The callbacks hold a pointer to the list itself, so they go on working after a test clears
    // it. They must not run once the journal is gone.
    std::vector<std::string>* lines = &journal->Lines;
    User::AddOnStartUse(usable, [lines](float d) { lines->push_back("start " + UseJournal::Seconds(d)); });
    User::AddOnUse(usable, [lines] { lines->push_back("use"); });
    User::AddOnEndUse(usable, [lines] { lines->push_back("end"); });
    // Trying and failing are callbacks of ResourceInteraction only. For other kinds the cast gives
    // null and their journals hold no "try" or "fail".
    if (auto* resource = dynamic_cast<ResourceInteraction*>(&usable)) {
      resource->AddOnTryUse([lines] { lines->push_back("try"); });
      resource->AddOnFailUse([lines] { lines->push_back("fail"); });
    }
  }
  // The animator flags a use drives, those on: "UseInProcces", "PickUp", "InDialogue".
  std::string Flags() {
    // The names come in the order of the calls below, joined by one space, whatever order the
    // flags were set in. With the first two on, the result is "UseInProcces PickUp".
    std::string on;
    const auto add = [&](const char* name, std::int32_t hash) {
      if (anim->ExecuteForMainGetBool(hash)) on += on.empty() ? name : std::string(" ") + name;
    };
    add("UseInProcces", AnimatorHashes::UseInProcces);
    add("PickUp", AnimatorHashes::PickUp);
    add("InDialogue", AnimatorHashes::InDialogue);
    return on;
  }

  // The first object of the island's table with that definition (-1 when none).
  int32_t PointOf(const std::string& configId, bool alive = true);
  // The object's template at a place, bound to its table entry as the island's map tool binds it.
  engine::GameObject& Spawn(int32_t objectId, engine::Vector3 at);
  template <class T>
  T& SpawnAs(const std::string& configId, engine::Vector3 at) {
    const int32_t point = PointOf(configId);
    // A missing definition is recorded as a failure here, with its name, but does not stop the
    // function, and Spawn is still called with -1. T must be a component of the template's root
    // object.
    EXPECT_GE(point, 0) << "no " << configId << " on the island";
    return *Spawn(point, at).GetComponent<T>();
  }
  // The stone axe from the inventory into the main hand.
  void EquipAxe();

  CharacterIsland isle;
  std::unique_ptr<UseJournal> journal;
  engine::GameObject* player = nullptr;
  AnimatorSyncContext* anim = nullptr;
};

inline int32_t WorldObjectsTest::PointOf(const std::string& configId, bool alive) {
  const LocationState* island = Cmd().LocationObjectsModuleCommands->GetIslandInfo(CharacterIsland::kScene);
  if (island == nullptr || !island->Objects) return -1;
  for (auto [id, object] : *island->Objects) {
    // Empty entries are skipped before their fields are read. The island's own TreePoint is passed
    // over, so asking for its kind of object yields another one or -1. With alive set to false
    // only dead objects match.
    if (object.HasValue() && object->ConfigID == configId && object->IsAlive == alive && id != isle.TreePoint) return id;
  }
  return -1;
}

inline engine::GameObject& WorldObjectsTest::Spawn(int32_t objectId, engine::Vector3 at) {
  const auto& objects = Cmd().LocationObjectsModuleCommands;
  const LocationObjectState* state = objects->GetIslandObjectInfo(CharacterIsland::kScene, objectId);
  if (state == nullptr) throw std::logic_error("no object " + std::to_string(objectId));
  // A prefab name stored in the object's state wins. Otherwise the module works it out from the
  // state, and if that gives nothing the name is empty.
  const std::string name = state->PrefabName ? *state->PrefabName : objects->GetPrefabName(*state).value_or("");
  engine::GameObject* original = world.App().Resources().Load<engine::GameObject>(name);
  if (original == nullptr) throw std::logic_error("no template " + name);
  engine::GameObject& made = world.Instantiate(*original, at, engine::Quaternion::Identity());
  const std::string configId = state->ConfigID.value_or("");
  // The template's copy knows nothing of the table until this call gives it the object id, scene,
  // location and config id. The commands its uses send rely on that id.
  made.GetComponent<IIslandObject>()->Init(objectId, CharacterIsland::kScene, CharacterIsland::kLocation, configId, "");
  if (auto* chest = made.GetComponent<IslandChest>()) {
    // The icon depends on the chest's definition and on which prefab was chosen, so it is looked
    // up by the prefab's name. A chest without a definition keeps what it had.
    const IslandChests* def = isle.Game.Root().GetDefinitions()->Get<IslandChests>(configId);
    if (def != nullptr) chest->OverrideStorageIcon = def->GetOverrideIconName(name).value_or("");
  }
  return made;
}

inline void WorldObjectsTest::EquipAxe() {
  // The axe has to be in the inventory before the next statement, because equipping takes a slot
  // index and GetIndexOf can only find an item that is already there.
  Cmd().StoragesModuleCommands.Add(StoragesModule::PlayerInventoryId, "stone_axe", 1, 0, 1.0f);
  Cmd().EquipmentModuleCommands.EquipWeapon(StoragesModule::PlayerInventoryId,
                                            Cmd().PlayerInventoryModuleCommands->GetIndexOf("stone_axe"));
}

}  // namespace cairn::testsupport
