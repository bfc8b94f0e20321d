// What the bundled definitions ask of the game's content, checked over the content as cairn
// installs it at its start (InstallGameContent on a fresh world), each missing piece named with
// who asked for it:
//   - every enemy and boss names templates that are registered, each an enemy's body with an
//     island object, so that the island that places it sets it up;
//   - the warchief's roar summons adds of a registered template with an add's world object, of
//     an enemy the definitions have;
//   - the NPCs the bundled islands place name registered templates;
//   - every effect an enemy's melee or a shipped enemy's specials put on the player or on the
//     enemy itself is a buff of the definitions.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "client/ai/body/bot_controller.h"
#include "client/ai/bosses/cannibal_tank_ai.h"
#include "client/ai/bosses/cannibal_tank_states.h"
#include "client/ai/bosses/cannibal_warchief_ai.h"
#include "client/ai/bot/ai_states_asset.h"
#include "client/ai/bot/bot_ai.h"
#include "client/boot/headless_game_loop.h"
#include "client/world/mobs/add_mob.h"
#include "client/world/objects/island_object.h"
#include "core/defs/definitions.h"
#include "engine/app/application.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "logic/commerce/trader_defs.h"
#include "logic/locations/island_maps.h"
#include "logic/locations/island_object_defs.h"
#include "logic/survival/buff_defs.h"
#include "tests/support/client/local_game.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/source_paths.h"

namespace cairn {
namespace {

using W = cannibal_warchief::WarchiefStates;
using T = new_ai::AIStateType;

// The helpers note each failure in `problems` and carry on instead of asserting, and each test
// ends by comparing that list with an empty one, so a single run reports the failures together.
class ShippedContentTest : public engine::test::EngineTest {
 protected:
  // The three paths must be set before InstallGameContent, which takes them through `settings`.
  // The base class is constructed first, so `app` and `world` are ready here.
  ShippedContentTest() {
    settings.DataFolder = app.PersistentDataPath();
    settings.BundledDataFolder = testsupport::BundledDataDir();
    settings.DefinitionsPath = testsupport::BundledDefinitionsPath();
    InstallGameContent(world, settings);
  }

  // The registered template at the path, or none with the problem noted.
  const engine::GameObject* Template(const std::string& who, const std::string& path) {
    // Asking Contains first keeps two failures apart: a path that is not registered, and a
    // registered path whose asset is not a GameObject. It also means Load is only asked for paths
    // known to be there.
    if (!app.Resources().Contains(path)) {
      problems.push_back(who + " names the template \"" + path + "\", which the game does not install");
      return nullptr;
    }
    const engine::GameObject* made = app.Resources().Load<engine::GameObject>(path);
    if (made == nullptr) problems.push_back(who + ": the template \"" + path + "\" is no scene object");
    return made;
  }

  // Every enemy template the enemies name, with who named it.
  struct Named {
    // The label that opens a problem's text, carrying both the enemy's id and the template path,
    // since one enemy can name several templates.
    std::string Who;
    const engine::GameObject* Made = nullptr;
  };
  // Gives one entry for each pair of enemy and path, so a template shared by two enemies appears
  // under both. A path that fails is noted in `problems` and left out, so callers can use Made
  // without a null check: an enemy naming two paths, one of them unregistered, yields one entry
  // and one problem.
  std::vector<Named> EnemyTemplates() {
    std::vector<Named> named;
    for (const EnemyConfig* enemy : defs->GetAll<EnemyConfig>()) {
      // The std::string wrapper is needed because the conditional yields a plain character
      // pointer, which cannot be joined to a literal with +.
      const std::string who = std::string(enemy->IsBoss ? "the boss" : "the enemy") + " \"" + enemy->Id + "\"";
      for (const std::string& path : enemy->GetAllPrefabNames()) {
        if (const engine::GameObject* made = Template(who, path)) named.push_back({who + " (template \"" + path + "\")", made});
      }
    }
    return named;
  }

  // Looks the id up as a Buff and notes a problem if none is found. An empty id is looked up like
  // any other, so a caller for whom empty means "no effect" has to skip it first.
  void RequireBuff(const std::string& who, const std::string& what, const std::string& id) {
    const Buff* buff = nullptr;
    if (!defs->TryGetValue<Buff>(std::string_view(id), buff) || buff == nullptr) {
      problems.push_back(who + " puts the effect \"" + id + "\" (" + what + ") on its target, which is no buff of the definitions");
    }
  }

  AppSettings settings;
  std::shared_ptr<Definitions> defs = testsupport::BundledGameDefinitions();
  // Starts empty for each test, since gtest builds a new fixture object every time.
  std::vector<std::string> problems;
};

TEST_F(ShippedContentTest, EveryEnemyBossAddAndNpcTheDefinitionsNameIsATemplateTheGameInstalls) {
  for (const Named& enemy : EnemyTemplates()) {
    if (enemy.Made->GetComponent<BotController>() == nullptr) problems.push_back(enemy.Who + " has no enemy's body");
    if (enemy.Made->GetComponent<IIslandObject>() == nullptr) {
      problems.push_back(enemy.Who + " has no island object: an island would place it and never set it up");
    }
    const auto* warchief = enemy.Made->GetComponent<CannibalWarchiefAI>();
    // The checks below concern the roar, so other enemies stop here, after the body and island
    // object checks.
    if (warchief == nullptr) continue;
    const auto& roar = warchief->_statesConfig->BattleRoarStateConfig();
    const std::string who = enemy.Who + "'s roar";
    // When the add's template is missing, Template has already noted it and the component checks
    // are skipped; the check of the add's enemy id below still runs.
    if (const engine::GameObject* add = Template(who, roar.AddsObject)) {
      if (add->GetComponent<IAddMob>() == nullptr) problems.push_back(who + ": the add template \"" + roar.AddsObject + "\" has no add's world object");
      if (add->GetComponent<BotController>() == nullptr) problems.push_back(who + ": the add template \"" + roar.AddsObject + "\" has no enemy's body");
    }
    const EnemyConfig* addConfig = nullptr;
    if (!defs->TryGetValue<EnemyConfig>(std::string_view(roar.AddObjectConfigId), addConfig)) {
      problems.push_back(who + " summons the enemy \"" + roar.AddObjectConfigId + "\", which the definitions lack");
    }
  }
  // The NPCs of every point of the bundled islands.
  for (const LocationObjectsMapDef* island : defs->GetAll<LocationObjectsMapDef>()) {
    for (const auto& [id, point] : island->GetMap().Objects) {
      for (const std::string& presetId : point.PresetIds) {
        const LocationObjectsPreset* preset = nullptr;
        // An id that is not a LocationObjectsPreset is passed over without a note.
        if (!defs->TryGetValue<LocationObjectsPreset>(std::string_view(presetId), preset)) continue;
        // Each allowed id is tried both as a bubble NPC and as a trader type; one that is neither
        // adds nothing to the problems.
        for (const std::string& allowed : preset->AllowedIds) {
          const std::string who = "the NPC \"" + allowed + "\" of " + island->Id + " point " + std::to_string(point.Id);
          const BubbleNpcDef* bubble = nullptr;
          if (defs->TryGetValue<BubbleNpcDef>(std::string_view(allowed), bubble)) {
            // The returned template is ignored, as the lookup is made only for the problem it may
            // note.
            for (const std::string& path : bubble->GetAllPrefabNames()) Template(who, path);
          }
          const ResourcesTraderType* traders = nullptr;
          if (!defs->TryGetValue<ResourcesTraderType>(std::string_view(allowed), traders)) continue;
          // The templates come from the traders of the type, not from the type itself: a type
          // shared by two traders leads to two lookups, each labelled with its trader's id.
          for (const ResourcesTrader* trader : AllOrNone<ResourcesTrader>(*defs)) {
            if (trader->TraderType == allowed) Template(who + " (trader \"" + trader->Id + "\")", trader->PrefabName);
          }
        }
      }
    }
  }
  // Comparing whole vectors, not just testing for emptiness, makes gtest print the collected
  // messages on failure.
  EXPECT_EQ(problems, std::vector<std::string>{});
}

TEST_F(ShippedContentTest, EveryEffectOfAnEnemysMeleeAndOfTheShippedEnemiesSpecialsIsABuff) {
  for (const EnemyConfig* enemy : defs->GetAll<EnemyConfig>()) {
    // An empty id means the melee applies no effect, so it is not looked up.
    if (!enemy->MeleeAttackDebaff.empty()) RequireBuff("the enemy \"" + enemy->Id + "\"", "melee", enemy->MeleeAttackDebaff);
  }
  // EnemyTemplates also notes templates that cannot be loaded, so those fail this test too.
  for (const Named& enemy : EnemyTemplates()) {
    if (const auto* boss = enemy.Made->GetComponent<CannibalWarchiefAI>()) {
      const CannibalWarchiefAIStates& settings = *boss->_statesConfig;
      // Only the specials the boss lists are checked; settings for a state it does not list are
      // left alone.
      for (const auto& special : boss->SpecialStates()) {
        if (special.SpecialWarchiefState == W::HeavyStrike) {
          RequireBuff(enemy.Who, "HeavyStrike", settings.HeavyStrikeStateConfig().EffectToApplyOnEnemyId);
        }
        if (special.SpecialWarchiefState == W::BattleRoar) RequireBuff(enemy.Who, "BattleRoar", settings.BattleRoarStateConfig().SelfEffectId);
      }
    }
    if (const auto* tank = enemy.Made->GetComponent<CannibalTankAI>()) {
      // The rage effects are required only if the tank's priority list contains CastRage.
      if (std::find(tank->_statesPriority.begin(), tank->_statesPriority.end(), T::CastRage) != tank->_statesPriority.end()) {
        for (const std::string& id : tank->_statesConfig->CastRage().EffectsIDs) RequireBuff(enemy.Who, "CastRage", id);
      }
    }
    if (const auto* bot = enemy.Made->GetComponent<BotAi>()) {
      const AIStatesAsset& asset = *bot->_statesConfig;
      for (const auto& state : bot->_botStates) {
        switch (state.State) {
          case BotAllStates::ShamanRage:
            for (const std::string& id : asset.ShamanRageStateConfig.EffectsIDs) RequireBuff(enemy.Who, "ShamanRage", id);
            break;
          case BotAllStates::BattelCry:
            RequireBuff(enemy.Who, "BattelCry", asset.CastBattelCryConfig.SelfEffectId);
            break;
          case BotAllStates::CastSpikes:
            RequireBuff(enemy.Who, "CastSpikes", asset.CastSpikesStateConfig.SelfEffectId);
            break;
          case BotAllStates::Gas:
            RequireBuff(enemy.Who, "Gas", asset.GasStateConfig.EffectID);
            break;
          // Other states are not checked, so a new state that applies an effect needs its own case
          // here to be covered.
          default:
            break;
        }
      }
    }
  }
  EXPECT_EQ(problems, std::vector<std::string>{});
}

}  // namespace
}  // namespace cairn
