#pragma once
// The fixture of the world-object tests: the character test island (a game on both cores over
// the bundled definitions, "driftwood_isle" generated, a player body with the bundled rig), the
// window stand-ins and the bundled object templates, the HUD shown, and a journal of what the
// uses raise: the callbacks of watched usables ("try", "fail", "start 0.5", "use", "end") and
// the client events of a use, in order. Its objects are spawned from the island's table.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/events/lifetime.h"
#include "engine/math/vector.h"
#include "engine/scene/game_object.h"
#include "tests/support/client/character_island.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
class AnimatorSyncContext;
class Commands;
class Definitions;
struct EndLongUseEvent;
struct OnTakeAllLootFromOtherStorage;
struct OnUseBox;
struct OnUseFactory;
struct OnUseTargetWithProgressBar;
struct StartLongUseEvent;
struct StopUseEvent;
struct UnlockableObjectUnlock;
namespace fake_interaction_events {
struct InteractionWithFakeMechanicEvent;
}
namespace ui {
class UiWindowsManager;
}
}  // namespace cairn

namespace cairn::testsupport {

struct UseJournal {
  std::vector<std::string> Lines;
  void OnStartLong(const StartLongUseEvent& e);
  void OnEndLong(const EndLongUseEvent&);
  void OnBox(const OnUseBox& e);
  void OnFactory(const OnUseFactory& e);
  void OnProgress(const OnUseTargetWithProgressBar& e);
  void OnFake(const fake_interaction_events::InteractionWithFakeMechanicEvent& e);
  void OnStop(const StopUseEvent&);
  void OnUnlock(const UnlockableObjectUnlock&);
  void OnTakeAll(const OnTakeAllLootFromOtherStorage& e);
  // Seconds as the journal writes them: "0.5", "2".
  static std::string Seconds(float s);
  const Lifetime& GetLifetime() const { return lifetime; }
  Lifetime lifetime;
};

class WorldObjectsTest : public engine::test::EngineTest {
 protected:
  WorldObjectsTest();
  // Without a body the test makes its own player; without the object windows no stand-in of the
  // windows a use opens is registered, as in the shipped game until their screens exist.
  explicit WorldObjectsTest(std::shared_ptr<Definitions> definitions, bool withBody = true, bool withObjectWindows = true);
  ~WorldObjectsTest() override;

  ui::UiWindowsManager& Windows();
  Commands& Cmd() { return isle.Game.Facade(); }
  std::vector<std::string>& Heard() { return journal->Lines; }
  std::vector<std::string>& Shown();

  // Records the usable's callbacks in the journal.
  void Watch(User::IUsable& usable);
  // The animator flags a use drives, those on: "UseInProcces", "PickUp", "InDialogue".
  std::string Flags();

  // The first object of the island's table with that definition (-1 when none).
  int32_t PointOf(const std::string& configId, bool alive = true);
  // The object's template at a place, bound to its table entry as the island's map tool binds it.
  engine::GameObject& Spawn(int32_t objectId, engine::Vector3 at);
  template <class T>
  T& SpawnAs(const std::string& configId, engine::Vector3 at) {
    const int32_t point = PointOf(configId);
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

}  // namespace cairn::testsupport
