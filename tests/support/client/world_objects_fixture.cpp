/*
 * Puts single island objects into a test world and records as text what using them causes. The
 * constructor installs the windows and a bare HUD, makes a player if asked, and subscribes the
 * journal to the game's use events. A test typically finds an object's id with PointOf, builds it
 * with Spawn and passes its usable to Watch, whose callbacks write into the same journal as the
 * events. One list therefore shows the order of both. The object states come from the game's
 * logic, so Spawn needs an id the island already holds.
 */
#include "tests/support/client/world_objects_fixture.h"

#include <stdexcept>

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
#include "client/world/objects/island_resources.h"
#include "client/world/objects/usable_interactions.h"
#include "core/defs/definitions.h"
#include "core/events/client_events.h"
#include "core/events/event_handler.h"
#include "engine/app/application.h"
#include "engine/resources/resources.h"
#include "engine/scene/world.h"
#include "engine/ui/rect_transform.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/equipment_module_cmd.h"
#include "logic/commands/members/location_objects_module_cmd.h"
#include "logic/commands/members/player_inventory_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "logic/locations/island_object_defs.h"
#include "tests/support/client/local_game.h"
#include "tests/support/client/object_window_doubles.h"

namespace cairn::testsupport {

void UseJournal::OnStartLong(const StartLongUseEvent& e) { Lines.push_back("StartLongUseEvent " + Seconds(e.DelayTimer)); }
void UseJournal::OnEndLong(const EndLongUseEvent&) { Lines.push_back("EndLongUseEvent"); }
void UseJournal::OnBox(const OnUseBox& e) { Lines.push_back("OnUseBox " + e.BoxId + " " + e.LocationId); }
void UseJournal::OnFactory(const OnUseFactory& e) {
  // A broken factory with the config id "forge" gives "OnUseFactory forge broken"; a working one
  // gives the line without the last word.
  Lines.push_back("OnUseFactory " + e.ConfigId + (e.IsBroken ? " broken" : ""));
}
void UseJournal::OnProgress(const OnUseTargetWithProgressBar& e) { Lines.push_back("OnUseTargetWithProgressBar " + e.BoxId); }
void UseJournal::OnFake(const fake_interaction_events::InteractionWithFakeMechanicEvent& e) {
  Lines.push_back("InteractionWithFakeMechanicEvent " + e.InteractionName);
}
void UseJournal::OnStop(const StopUseEvent&) { Lines.push_back("StopUseEvent"); }
void UseJournal::OnUnlock(const UnlockableObjectUnlock&) { Lines.push_back("UnlockableObjectUnlock"); }
void UseJournal::OnTakeAll(const OnTakeAllLootFromOtherStorage& e) {
  Lines.push_back("OnTakeAllLootFromOtherStorage " + std::to_string(e.OtherStorageId));
}
// Shortens the six decimals of std::to_string so journal lines are easy to compare: 1.5 goes from
// "1.500000" to "1.5", and 2 from "2.000000" through "2." to "2". The point stops the trimming, so
// 10 stays "10" and 0 becomes "0".
std::string UseJournal::Seconds(float s) {
  std::string text = std::to_string(s);
  while (text.size() > 1 && text.back() == '0') text.pop_back();
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

WorldObjectsTest::WorldObjectsTest() : WorldObjectsTest(BundledGameDefinitions()) {}

WorldObjectsTest::WorldObjectsTest(std::shared_ptr<Definitions> definitions, bool withBody, bool withObjectWindows)
    : isle(world, std::move(definitions)), journal(std::make_unique<UseJournal>()) {
  ui::InstallWindowSystem(world);
  // A bare HUD: only whether it is the front-most window matters here.
  world.App().Resources().AddTemplate("UI/HUDView", [](engine::GameObject& root) {
    root.AddComponent<engine::RectTransform>();
    root.AddComponent<ui::HUDView>();
  });
  if (withObjectWindows) InstallObjectWindowStandIns(world);
  // Flags reads anim, so it can be used only in a fixture made with a body.
  if (withBody) {
    player = &isle.MakePlayer(CharacterIsland::kStart);
    anim = player->GetComponentInChildren<AnimatorSyncContext>();
  }
  InGameEventManager& events = isle.Game.Root().GameEvents();
  // The handlers are bound to the journal's raw pointer. It lives on the heap behind a unique_ptr,
  // so its address stays the same for the fixture's life.
  UseJournal* j = journal.get();
  events.SubscribeTo(BindEventHandler<&UseJournal::OnStartLong>(j));
  events.SubscribeTo(BindEventHandler<&UseJournal::OnEndLong>(j));
  events.SubscribeTo(BindEventHandler<&UseJournal::OnBox>(j));
  events.SubscribeTo(BindEventHandler<&UseJournal::OnFactory>(j));
  events.SubscribeTo(BindEventHandler<&UseJournal::OnProgress>(j));
  events.SubscribeTo(BindEventHandler<&UseJournal::OnFake>(j));
  events.SubscribeTo(BindEventHandler<&UseJournal::OnStop>(j));
  events.SubscribeTo(BindEventHandler<&UseJournal::OnUnlock>(j));
  events.SubscribeTo(BindEventHandler<&UseJournal::OnTakeAll>(j));
  // Shown after the subscriptions, then given two frames, so a test begins with the HUD already
  // up.
  Windows().Show<ui::HUDView>();
  StepFrames(2);
}

WorldObjectsTest::~WorldObjectsTest() = default;

ui::UiWindowsManager& WorldObjectsTest::Windows() { return ui::UiWindowsManager::Instance(world); }

std::vector<std::string>& WorldObjectsTest::Shown() { return ObjectWindowShows::Of(world).Lines; }

// The callbacks keep a pointer to the journal's lines, so the usable must not fire once the
// fixture is gone. Watching the same usable twice adds a second set of callbacks and doubles its
// lines. Only a ResourceInteraction also reports "try" and "fail".
void WorldObjectsTest::Watch(User::IUsable& usable) {
  std::vector<std::string>* lines = &journal->Lines;
  User::AddOnStartUse(usable, [lines](float d) { lines->push_back("start " + UseJournal::Seconds(d)); });
  User::AddOnUse(usable, [lines] { lines->push_back("use"); });
  User::AddOnEndUse(usable, [lines] { lines->push_back("end"); });
  if (auto* resource = dynamic_cast<ResourceInteraction*>(&usable)) {
    resource->AddOnTryUse([lines] { lines->push_back("try"); });
    resource->AddOnFailUse([lines] { lines->push_back("fail"); });
  }
}

// Joins the names of the set flags with single spaces in the fixed order below, whatever order
// they were set in: the first two together give "UseInProcces PickUp", and none gives an empty
// string.
std::string WorldObjectsTest::Flags() {
  std::string on;
  const auto add = [&](const char* name, std::int32_t hash) {
    if (anim->ExecuteForMainGetBool(hash)) on += on.empty() ? name : std::string(" ") + name;
  };
  add("UseInProcces", AnimatorHashes::UseInProcess);
  add("PickUp", AnimatorHashes::PickUp);
  add("InDialogue", AnimatorHashes::InDialogue);
  return on;
}

// Gives the first id in the island's state that matches both the config and the alive flag. The
// fixture's own TreePoint is passed over, so a search for a tree's config finds a different one. A
// missing island and no match both give -1.
int32_t WorldObjectsTest::PointOf(const std::string& configId, bool alive) {
  const LocationState* island = MemberOf<LocationObjectsModuleCmd>(Cmd())->GetIslandInfo(CharacterIsland::kScene);
  if (island == nullptr || !island->Objects) return -1;
  for (auto [id, object] : *island->Objects) {
    if (object.HasValue() && object->ConfigID == configId && object->IsAlive == alive && id != isle.TreePoint) return id;
  }
  return -1;
}

// Builds the object from its saved state, in the order instantiate, Init, chest icon. An unknown
// id or a prefab name without a template throws std::logic_error, which fails the test with the id
// or name in the message. The template must carry an IIslandObject, as Init is called through it.
engine::GameObject& WorldObjectsTest::Spawn(int32_t objectId, engine::Vector3 at) {
  const auto& objects = MemberOf<LocationObjectsModuleCmd>(Cmd());
  const LocationObjectState* state = objects->GetIslandObjectInfo(CharacterIsland::kScene, objectId);
  if (state == nullptr) throw std::logic_error("no object " + std::to_string(objectId));
  // A prefab name saved in the state wins; otherwise the logic module works one out from the
  // state. If it has none, the empty name goes on to the template lookup.
  const std::string name = state->PrefabName ? *state->PrefabName : objects->GetPrefabName(*state).value_or("");
  engine::GameObject* original = world.App().Resources().Load<engine::GameObject>(name);
  if (original == nullptr) throw std::logic_error("no template " + name);
  engine::GameObject& made = world.Instantiate(*original, at, engine::Quaternion::Identity());
  const std::string configId = state->ConfigID.value_or("");
  made.GetComponent<IIslandObject>()->Init(objectId, CharacterIsland::kScene, CharacterIsland::kLocation, configId, "");
  if (auto* chest = made.GetComponent<IslandChest>()) {
    const IslandChests* def = isle.Game.Root().GetDefinitions()->Get<IslandChests>(configId);
    // The icon is looked up by the prefab name chosen above, so chests sharing a config can differ
    // by prefab. Without a definition the chest keeps the icon it had.
    if (def != nullptr) chest->OverrideStorageIcon = def->GetOverrideIconName(name).value_or("");
  }
  return made;
}

void WorldObjectsTest::EquipAxe() {
  MemberOf<StoragesModuleCmd>(Cmd()).Add(StoragesModule::PlayerInventoryId, "stone_axe", 1, 0, 1.0f);
  // The axe's slot is looked up after it is added, since equipping goes by index and the slot
  // depends on what the inventory already holds.
  MemberOf<EquipmentModuleCmd>(Cmd()).EquipWeapon(StoragesModule::PlayerInventoryId,
                                            MemberOf<PlayerInventoryModuleCmd>(Cmd())->GetIndexOf("stone_axe"));
}

}  // namespace cairn::testsupport
