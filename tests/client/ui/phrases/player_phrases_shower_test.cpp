// The player's remarks: only the lowest thirst threshold crossed speaks, and only from above it;
// rises never speak; a full inventory speaks once until a slot frees and fills again; a
// single-use pool is said once per save (its seen flag a logic command); a pool meant for before
// the tutorial's end is never said; a pool not for battles stays silent while an enemy attacks.

#include "client/ui/phrases/player_phrases_shower.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/character/components/aiming_target.h"
#include "client/character/components/world_object_contracts.h"
#include "client/core/game_core.h"
#include "client/events/heard_client_events.h"
#include "client/events/sound_events.h"
#include "client/events/use_attack_events.h"
#include "client/ui/items/other_storage_ui.h"
#include "client/events/in_game_event_manager.h"
#include "client/ui/phrases/phrases_shower.h"
#include "core/defs/definitions.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "core/events/logic_events.h"
#include "logic/commands/commands.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/phrases_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "logic/game_library.h"
#include "logic/progression/phrases_module.h"
#include "logic/progression/quest_items_module.h"
#include "tests/support/client/item_ui_fixture.h"
#include "tests/support/client/local_game.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn::ui {
namespace {

using Thirst = HungerAndThirstModule::ThirstChangeEvent;

class PlayerPhrasesTest : public engine::test::EngineTest {
 protected:
  explicit PlayerPhrasesTest(std::shared_ptr<Definitions> definitions = testsupport::BundledGameDefinitions())
      : game(world, std::move(definitions)) {
    cairn::testsupport::UseEnglishTextsWith(world, R"("phrases_test_key": "-")");
    engine::GameObject& root = world.CreateObject("PlayerPhrasesShower");
    root.SetActive(false);
    shower = &BuildWorldPhrasesShower(root);
    player = &root.AddComponent<PlayerPhrasesShower>();
    root.SetActive(true);
  }
  InGameEventManager& Events() { return game.Root().GameEvents(); }
  std::vector<std::string> Queued() const {
    std::vector<std::string> ids;
    for (const auto& phrase : shower->Queue()) ids.push_back(phrase.Id);
    return ids;
  }
  // Past every pool's cool-down, nothing left queued.
  void Settle() {
    RunFor(6.0f);
    while (shower->QueuedCount() > 0) RunFor(5.0f);
  }

  testsupport::LocalGame game;
  PhrasesShower* shower = nullptr;
  PlayerPhrasesShower* player = nullptr;
};

TEST_F(PlayerPhrasesTest, OnlyTheLowestThirstThresholdCrossedFromAboveSpeaksAndRisesNever) {
  ASSERT_EQ(player->ThirstThresholds().size(), 2u);
  EXPECT_FLOAT_EQ(player->ThirstThresholds()[0].ThresholdValue, 0.2f) << "ascending";
  const struct {
    float from, to;
    std::vector<std::string> said;
  } cases[] = {
      {0.6f, 0.1f, {"thirst_20_percent_phrase_pool"}},
      {0.6f, 0.4f, {"thirst_50_percent_phrase_pool"}},
      {0.4f, 0.3f, {}},
      {0.1f, 0.6f, {}},
      {0.5f, 0.5f, {}},
      {0.21f, 0.2f, {"thirst_20_percent_phrase_pool"}},
  };
  for (const auto& c : cases) {
    Events().PushEvent(Thirst{c.from, 1.0f});  // where the last value stood
    Settle();
    Events().PushEvent(Thirst{c.to, c.from});
    EXPECT_EQ(Queued(), c.said) << c.from << " -> " << c.to;
    Settle();
  }
}

TEST_F(PlayerPhrasesTest, AFullInventorySpeaksOnceUntilASlotFreesAndFillsAgain) {
  auto& storages = MemberOf<StoragesModuleCmd>(game.Facade());
  int added = 0;
  while (storages->GetFreeStacksCount(0) > 0 && added < 100) {
    storages.Add(0, "stone_axe", 1, 0, 1.0f);
    ++added;
  }
  ASSERT_EQ(storages->GetFreeStacksCount(0), 0);
  EXPECT_EQ(Queued(), std::vector<std::string>{"inventory_full_phrase_pool"});
  Settle();
  Events().PushEvent(PlayerStorageChangedEvent{});  // still full
  EXPECT_TRUE(Queued().empty());
  storages.RemoveAt(0, 0, false);
  storages.Add(0, "stone_axe", 1, 0, 1.0f);
  EXPECT_EQ(Queued(), std::vector<std::string>{"inventory_full_phrase_pool"});
}

TEST_F(PlayerPhrasesTest, ASingleUsePoolIsSaidOnceAndMarkedSeenByCommand) {
  Commands& cmd = game.Facade();
  Events().PushEvent(quest_item_events::QuestItemFound{"crab_claw"});
  ASSERT_EQ(Queued(), std::vector<std::string>{"crab_claw_found_phrase_pool"});
  EXPECT_FALSE(MemberOf<PhrasesModuleCmd>(cmd)->IsPhraseSeen("crab_claw_found_phrase_pool"));
  Step();
  EXPECT_TRUE(MemberOf<PhrasesModuleCmd>(cmd)->IsPhraseSeen("crab_claw_found_phrase_pool")) << "once shown";
  Settle();
  Events().PushEvent(quest_item_events::QuestItemFound{"crab_claw"});
  EXPECT_TRUE(Queued().empty()) << "never again in this save";
  Events().PushEvent(quest_item_events::QuestItemFound{"lagoon_pearl"});
  EXPECT_TRUE(Queued().empty()) << "an item without a pool is only logged";
}

// Of the gear taken from a chest or a mob, the best by gear score speaks for its kind: the
// leather vest (5) over the wooden club (2), the stone axe (4) over the leather cap (3).
TEST_F(PlayerPhrasesTest, TheBestLootedGearSpeaksForItsKind) {
  const struct {
    std::vector<std::string> looted;
    SourceType source;
    std::vector<std::string> said;
  } cases[] = {
      {{"wood", "leather_vest", "wooden_club"}, SourceType::Chest, {"take_armor_from_other_storage_phrase_pool"}},
      {{"leather_cap", "stone_axe"}, SourceType::Mob, {"take_weapon_from_other_storage_phrase_pool"}},
      {{"wood", "rope"}, SourceType::Chest, {}},
      {{"iron_sword"}, SourceType::None, {}},
  };
  for (const auto& c : cases) {
    Events().PushEvent(OnLootItemsEvent{c.looted, c.source});
    EXPECT_EQ(Queued(), c.said) << c.looted.front();
    Settle();
  }
}

class MobStandIn final : public engine::Behaviour, public IMob {
 public:
  std::string Id;
  bool IsDead() const override { return false; }
  engine::Transform& Transform() const override { return const_cast<MobStandIn*>(this)->GetTransform(); }
  std::string ConfigId() const override { return Id; }
};

// Aiming at an enemy speaks the pools of the aiming triggers naming its kind: the crab's, and
// nothing for an eel.
TEST_F(PlayerPhrasesTest, AimingAtAnEnemySpeaksItsKindsPool) {
  for (const char* kind : {"crab", "eel"}) {
    // Never switched on: the event needs the target's kind and mob, not its marker.
    engine::GameObject& object = world.CreateObject(kind);
    object.SetActive(false);
    auto& mob = object.AddComponent<MobStandIn>();
    mob.Id = kind;
    auto& target = object.AddComponent<AimingTarget>();
    target.SetAsIMob(&mob);
    Events().PushEvent(UseAttackButtonStateSwitchEvent(&target));
    EXPECT_EQ(Queued(), kind == std::string("crab") ? std::vector<std::string>{"aiming_crab_phrase_pool"}
                                                   : std::vector<std::string>{});
    Settle();
  }
}

// The thirst at 50 % is no pool for battles: crossed while a bot attacks, it stays silent, also
// after the fight; crossed again once the fight is over, it speaks.
TEST_F(PlayerPhrasesTest, APoolNotForBattlesStaysSilentWhileAnEnemyAttacks) {
  int fighter = 0;
  const auto* bot = reinterpret_cast<const IBot*>(&fighter);
  int shown = 0;
  shower->OnShowPhraseFromPool.Add([&](const std::string&) { ++shown; });
  Events().PushEvent(Thirst{0.6f, 1.0f});
  Settle();
  shown = 0;
  Events().PushEvent(bot_ai_events::BotStartAttackEvent{bot});
  Events().PushEvent(Thirst{0.4f, 0.6f});
  EXPECT_TRUE(Queued().empty());
  Events().PushEvent(bot_ai_events::BotStopAttackEvent{bot});
  RunFor(3.0f);
  EXPECT_EQ(shown, 0);
  Events().PushEvent(Thirst{0.6f, 0.4f});
  Events().PushEvent(Thirst{0.4f, 0.6f});
  EXPECT_EQ(Queued(), std::vector<std::string>{"thirst_50_percent_phrase_pool"});
}

class PlayerPhrasesBeforeTheTutorialsEndTest : public PlayerPhrasesTest {
 protected:
  PlayerPhrasesBeforeTheTutorialsEndTest() : PlayerPhrasesTest(testsupport::BundledDefinitionsWith("phrase_records.json")) {}
};

// A pool meant only for before the tutorial's end is never said by the player.
TEST_F(PlayerPhrasesBeforeTheTutorialsEndTest, APoolForBeforeTheTutorialsEndIsNeverSaid) {
  int shown = 0;
  shower->OnShowPhraseFromPool.Add([&](const std::string&) { ++shown; });
  Events().PushEvent(HungerAndThirstModule::HungerChangeEvent{0.6f, 1.0f});
  Events().PushEvent(HungerAndThirstModule::HungerChangeEvent{0.2f, 0.6f});
  RunFor(5.0f);
  EXPECT_EQ(shown, 0);
}

TEST(PhraseDefinitionsTest, AStatTriggerMustNameAStatFirst) {
  const auto load = [](const std::string& itemIds) {
    const std::string text = R"([{"TypeName": "CommonModules.PlayerPhrasesTrigger", "Data": [
      {"triggerType": "\"StatChanged\"", "itemIds": ")" + itemIds + R"(", "phrasePoolId": "\"p\"", "counter": "20"}]}])";
    CheckPhraseDefinitions(*cairn::testsupport::GameDefinitionsFromText(text));
  };
  EXPECT_NO_THROW(load(R"([\"Thirst\"])"));
  EXPECT_THROW(load(R"([\"Thirsty\"])"), DefinitionsError);
  EXPECT_THROW(load("[]"), DefinitionsError);
}

}  // namespace
}  // namespace cairn::ui
