/*
 * Gives a test its data, its view of the events and its handles on the tank. TankRecord makes a
 * record as text by replacing fields of the crab's, FightLog turns the attack events into a list
 * of words once Listen has subscribed it, and Tank holds pointers that are filled when the object
 * is placed. The accessors of Tank follow those pointers unchecked, so they may be called after
 * Placed and Ai are set, not before.
 */
#pragma once
// What the tank's tests share: its enemy record (the bundled crab's, as a boss whose blows land),
// the log of its fights, and a placed tank with the parts the tests read.

#include <string>
#include <utility>
#include <vector>

#include "client/ai/body/bot_attacker_mover.h"
#include "client/ai/body/bot_controller.h"
#include "client/ai/bosses/cannibal_tank_ai.h"
#include "client/ai/bosses/state_machine_controller.h"
#include "client/events/in_game_event_manager.h"
#include "client/events/sound_events.h"
#include "core/events/lifetime.h"
#include "engine/scene/game_object.h"
#include "tests/support/client/bot_body_doubles.h"

namespace cairn::tank_test {

// The enemy record "id" with its health, attack rate and states variant.
inline std::string TankRecord(const std::string& id, const std::string& hp, const std::string& apS,
                              const std::string& statesVariant = "") {
  // Each pair is a text of the crab's record and its replacement. The id, prefab names and variant
  // are JSON strings inside JSON strings, which is why the raw literals carry escaped quotes; hp
  // and apS are pasted in as they are and must be the texts of numbers.
  return testsupport::BundledCrabRecord({{R"("id": "\"crab\"")", R"("id": "\")" + id + R"(\"")"},
                                         {R"("prefabNames": "{\"crab_red\": 1.0, \"crab_blue\": 2.0}")",
                                          R"("prefabNames": "{\"cannibal_tank\": 1.0}")"},
                                         {R"("hp": "25")", R"("hp": ")" + hp + R"(")"},
                                         {R"("apS": "1.0")", R"("apS": ")" + apS + R"(")"},
                                         {R"("range": "1.5")", R"("range": "2.0")"},
                                         {R"("accuracy": "30")", R"("accuracy": "100")"},
                                         {R"("physD": "3.0")", R"("physD": "0.5")"},
                                         {R"("statesVariant": "\"\"")", R"("statesVariant": "\")" + statesVariant + R"(\"")"},
                                         {R"("isBoss": "false")", R"("isBoss": "true")"}});
}

struct FightLog {
  std::vector<std::string> Steps;
  // The handlers keep this object's address, so a log that listens must stay where it is.
  void Listen(InGameEventManager& events) {
    events.SubscribeTo(BindEventHandler<&FightLog::OnStart>(this));
    events.SubscribeTo(BindEventHandler<&FightLog::OnStop>(this));
  }
  void OnStart(const bot_ai_events::BotStartAttackEvent&) { Steps.push_back("start"); }
  void OnStop(const bot_ai_events::BotStopAttackEvent&) { Steps.push_back("stop"); }
  const Lifetime& GetLifetime() const { return lifetime; }
  Lifetime lifetime;
};

struct Tank {
  testsupport::PlacedBot Placed;
  CannibalTankAI* Ai = nullptr;
  testsupport::RecordingObjectSounds* Sounds = nullptr;
  BotController& Body() const { return *Placed.Body; }
  new_ai::StateMachineController& Controller() const { return *Ai->FsmController(); }
  SimpleAttacker& Attacker() const { return Placed.Object->GetComponent<BotAttacker>()->Attacker; }
};

}  // namespace cairn::tank_test
