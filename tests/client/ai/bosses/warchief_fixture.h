#pragma once
// What the warchief's tests share: the enemy records of the warchief, its adds and the tank (the
// bundled crab's, as bosses whose blows land), and a placed warchief with the parts the tests
// read.

#include <string>

#include "client/ai/body/bot_controller.h"
#include "client/ai/bosses/cannibal_warchief_ai.h"
#include "engine/scene/game_object.h"
#include "tests/client/ai/bosses/tank_fixture.h"
#include "tests/support/client/bot_body_doubles.h"

namespace cairn::warchief_test {

// The enemy record "id" of the template, with its health, physical damage, hearing radius and reach.
inline std::string EnemyRecord(const std::string& id, const std::string& templatePath, const std::string& hp,
                               const std::string& physD, const std::string& hearing, const std::string& statesVariant = "",
                               const std::string& range = "1.2") {
  return testsupport::BundledCrabRecord({{R"("id": "\"crab\"")", R"("id": "\")" + id + R"(\"")"},
                                         {R"("prefabNames": "{\"crab_red\": 1.0, \"crab_blue\": 2.0}")",
                                          R"("prefabNames": "{\")" + templatePath + R"(\": 1.0}")"},
                                         {R"("hp": "25")", R"("hp": ")" + hp + R"(")"},
                                         {R"("physD": "3.0")", R"("physD": ")" + physD + R"(")"},
                                         {R"("range": "1.5")", R"("range": ")" + range + R"(")"},
                                         {R"("accuracy": "30")", R"("accuracy": "100")"},
                                         {R"("statesVariant": "\"\"")", R"("statesVariant": "\")" + statesVariant + R"(\"")"},
                                         {R"("hearingRadius": "6.0")", R"("hearingRadius": ")" + hearing + R"(")"},
                                         {R"("isBoss": "false")", R"("isBoss": "true")"},
                                         // Blows that wear the player's club down would soon leave the player unarmed.
                                         {R"("equipDamage": "1")", R"("equipDamage": "0")"}});
}

struct Warchief {
  testsupport::PlacedBot Placed;
  CannibalWarchiefAI* Ai = nullptr;
  testsupport::RecordingObjectSounds* Sounds = nullptr;
  BotController& Body() const { return *Placed.Body; }
};

}  // namespace cairn::warchief_test
