// The headless game run by run, as the main job runs it (the start-up chain boots the game and
// starts the session, then the session plays its script): a second run continues the first one's
// save, an unusable save is kept aside and reported, the save loads back to the hash the run ended
// with, and refusals and failures end the run as their codes say.

#include "client/boot/headless_session.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>

#include "client/boot/definitions_loading.h"
#include "client/boot/headless_game_loop.h"
#include "client/boot/save_loading.h"
#include "client/boot/tasks/definitions_load_task.h"
#include "core/executors/save_file.h"
#include "core/logging/engine_logger.h"
#include "core/logic/modules_changes_tracker.h"
#include "core/logic/shared_logic_core.h"
#include "core/logic/shared_logic_settings.h"
#include "core/modules/shared_logic_hash_maps.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "logic/commerce/money_module.h"
#include "logic/commerce/revival_trader_module.h"
#include "logic/game_library.h"
#include "logic/items/equipment_module.h"
#include "logic/items/player_inventory_module.h"
#include "logic/progression/daily_quests_module.h"
#include "logic/progression/daily_rewards_module.h"
#include "logic/progression/premium_rewards_module.h"
#include "logic/progression/quest_items_module.h"
#include "logic/progression/quest_module.h"
#include "logic/progression/quest_state.h"
#include "logic/progression/quest_trader_module.h"
#include "logic/survival/death_module.h"
#include "platform/fs/folder_lock.h"
#include "serialization/core/composite_resolver_serializer.h"
#include "serialization/json/json_save_file_utility.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/temp_folder.h"
#include "tests/support/source_paths.h"

namespace cairn {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

class ManualTimer final : public SystemTimer {
 public:
  explicit ManualTimer(int64_t now) : Now(now) {}
  SharedLogicTimeStamp GetTimeStamp() override { return Now; }
  int64_t Now;
};

class NoAnalytics final : public IAnalyticsEventHandler {
 public:
  void TrackEvent(const std::string&, const std::vector<std::pair<std::string, std::string>>&,
                  std::chrono::system_clock::time_point) override {}
};

struct Played {
  HeadlessRunResult Result;
  std::string Out;
  std::string Err;
  std::string Log;  // the game's log, a line each: what the start-up told
};

// The inventory line a step prints after it, from the text that follows the step's name.
std::string InventoryAfter(const std::string& out, const std::string& step) {
  const size_t at = out.find("] " + step + ": ");
  if (at == std::string::npos) return "no step " + step;
  const size_t line = out.find("\n      inventory: ", at);
  return out.substr(line, out.find('\n', line + 1) - line);
}

// Coming home after the death, the player carries what they carried on the way there.
void ExpectTheInventoryWholeAfterTheDeath(const std::string& out) {
  EXPECT_EQ(InventoryAfter(out, "come home after the death"), InventoryAfter(out, "go back to the driftwood isle")) << out;
  EXPECT_EQ(InventoryAfter(out, "register the death on the island"), "\n      inventory: empty; 10 of 10 slots free") << out;
}

class HeadlessSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    settings.DataFolder = dir;
    settings.BundledDataFolder = testsupport::BundledDataDir();
    settings.DefinitionsPath = fs::path(testsupport::BundledDefinitionsPath());
    options.Log = log;
  }
  Played Play() {
    std::ostringstream out;
    std::ostringstream err;
    log->Clear();
    Played run;
    run.Result = RunHeadlessGameInLoop(settings, out, err, options);
    run.Out = out.str();
    run.Err = err.str();
    for (const CapturingEngineLog::Line& line : log->Lines()) run.Log += line.Text + "\n";
    return run;
  }

  fs::path SavePath() const { return dir / "save.bin"; }

  // A core of the game on the states of the save file, built as the game builds its own.
  std::unique_ptr<SharedLogicCore> CoreOnSave() const {
    auto hashMaps = std::make_shared<SharedLogicHashMaps>(GameCodeLibrary());
    auto defs = LoadDefinitionsFile(settings.DefinitionsPath, DefinitionsFromResourcesLoader::kVersion).Store;
    auto s = std::make_shared<SharedLogicSettings>(
        CompositeResolverSerializer::Shared(), std::make_shared<EngineLoggerFactory>(log), defs, hashMaps, std::make_shared<NoAnalytics>(),
        json::JsonSaveFileUtility::ReadModuleStates(ReadFile(SavePath())), std::make_shared<ManualTimer>(0));
    return std::make_unique<SharedLogicCore>(s);
  }
  static int32_t HashOf(SharedLogicCore& core) {
    return core.GetRequiredService<IModulesChangesTracker>()->ModulesHash();
  }

  test::TempFolder folder{"headless"};
  const fs::path& dir = folder.Path();
  AppSettings settings;
  std::shared_ptr<CapturingEngineLog> log = std::make_shared<CapturingEngineLog>();
  HeadlessOptions options;
};

TEST_F(HeadlessSessionTest, TheSecondRunContinuesTheFirstRunsSave) {
  const Played first = Play();
  ASSERT_EQ(first.Result.ExitCode, 0) << first.Out << first.Err;
  EXPECT_FALSE(first.Result.Continued);
  EXPECT_NE(first.Out.find("new game: " + std::to_string(first.Result.ModuleCount) + " modules"), std::string::npos)
      << first.Out;
  // Nothing to merge or use up of the gathered items; the crate's two finds are taken and used up;
  // the axe and the cap are equipped and the gift taken from the mail; an island is looked at
  // and a region opened; two clubs are gathered, one is worn out by three attacks and replaced
  // by the other, the axe goes back in hand and the club is used up; then the island road: an
  // axe in hand, in, generated, a tree felled in six hits, the crab killed and looted, the chest
  // opened and emptied, the gate opened, out, and the island cleared, with the rope the crab
  // and the chest gave and the spare axe used up. Then the survival road, whose tick on the
  // global map finds only the location generator due (a new game's islands have never been
  // renewed, so their renewal timers have run out; the energy spent is back from the advert),
  // the crafting road, and the home base road: a floor tile built, moved, paid for, upgraded and
  // taken back (its item used up), and the shore region opened.
  // The fight after the island road: two blows, the after-attack effects, a bite, a rest and the
  // kill's experience. Then the quest, travel, shop, item-use, achievement and pets roads
  // (measured), the broken well's repair (two gathers, two hand-ins, the completion) and the
  // lantern placed and taken back (gathered, placed, removed, used up), then the day's end (a tattoo, a death by hunger at home and its offer), the traders' road, the pets' care
  // (meat and water gathered, stocked, fed and watered, the cub's growth paid and raised, a grown lion taken in and sent on guard, its
  // abilities seen, both pets let go), the diary chapter's reward, and last the advert NPC opened and watched and a
  // sea star picked up on the island generated for it and cleared again, and the daily road (a daily quest renewed and claimed,
  // its marathon threshold and the day's login reward taken), and last the death on the island (back
  // there, the crab's killing bite, the death registered, the ferryman met, the free buy-back, its
  // five mails taken, the worn ones first, out, the global map and home), and the quest trader's
  // road: the lagoon reached, its trader placed and its quest taken, the eel killed for its pearl,
  // the pearl handed over, the chain's three rewards collected on the way home, the sea glass used up.
  // The session's start is the core's, before the script.
  EXPECT_EQ(first.Result.Accepted, 227);
  EXPECT_EQ(first.Result.Refused, 0);
  // What a newcomer reads: the modules by name, each command with its arguments labelled, and
  // the inventory after it.
  for (const SharedModuleTypeInfo& module : SharedLogicHashMaps(GameCodeLibrary()).ModulesInfo) {
    EXPECT_NE(first.Out.find("\n    " + std::string(module.ModuleType.FullName)), std::string::npos)
        << module.ModuleType.FullName << "\n" << first.Out;
  }
  EXPECT_NE(first.Out.find("\n    CommonModules.StoragesModule: saved state, 15 commands\n"), std::string::npos)
      << first.Out;
  EXPECT_NE(first.Out.find("\n  inventory: empty; 10 of 10 slots free\n  [1] "), std::string::npos) << first.Out;
  EXPECT_NE(first.Out.find("StoragesModule.Separate(storage: 0 (inventory), slot: 0) -> Success, hash "),
            std::string::npos)
      << first.Out;
  EXPECT_NE(first.Out.find("MoneyModule.SpendMoney(amount: 30) -> Success (spent; 70 coins left), hash "),
            std::string::npos)
      << first.Out;
  // The weapon and the cap go from the inventory onto the player; the gift waits in the mail and
  // goes from there straight into its empty slot.
  for (const char* line : {"EquipmentModule.EquipWeapon(storage: 0 (inventory), slot: 0) -> Success (main hand: stone_axe), hash ",
                           "EquipmentModule.EquipArmor(storage: 0 (inventory), slot: 0, type: Helm) -> Success (helm: leather_cap), hash ",
                           "MailStorageModule.AddItem(item: (\"leather_vest\", 1), source: \"gift\", isFromShop: false, lifeTime: -1, "
                           "silence: false) -> Success (1 mail waiting), hash "}) {
    EXPECT_NE(first.Out.find(line), std::string::npos) << line << "\n" << first.Out;
  }
  EXPECT_NE(first.Out.find("MailStorageModule.TakeMailItem(objIndex: 0) -> Success (plate: leather_vest; 0 mails waiting), hash "),
            std::string::npos)
      << first.Out;
  EXPECT_NE(first.Out.find("LocationsGeneratorModule.SetWatched(location: \"driftwood_isle\") -> Success (seen; 1 more "
                           "to look at), hash "),
            std::string::npos)
      << first.Out;
  EXPECT_NE(first.Out.find("GlobalMapRegionModule.ActivateDeactivateRegion(region: \"SecondRegion\", active: true) -> "
                           "Success (SecondRegion is open), hash "),
            std::string::npos)
      << first.Out;
  // The club wears out under three attacks and the second takes its place from the inventory.
  for (const char* line :
       {"EquipmentModule.ProccedAttack(isOffHandWeapon: false) -> Success (worn; main hand: wooden_club at durability 2, "
        "1 more in the inventory), hash ",
        "EquipmentModule.ProccedAttack(isOffHandWeapon: false) -> Success (broke and was replaced; main hand: "
        "wooden_club at durability 3, 0 more in the inventory), hash "}) {
    EXPECT_NE(first.Out.find(line), std::string::npos) << line << "\n" << first.Out;
  }
  EXPECT_NE(first.Out.find("PlayerInventoryModule.Remove(id: \"wooden_club\", count: 1) -> Success, hash "),
            std::string::npos)
      << first.Out;
  EXPECT_NE(first.Out.find(" -> Success (SecondRegion is open), hash "), std::string::npos) << first.Out;
  for (const char* line :
       {"LocationObjectsModule.CreateIslandInfo(location: \"driftwood_isle\") -> Success (variant driftwood_res; 3: "
        "driftwood_chest, 6: driftwood_gate, 11: driftwood_altar, 12: driftwood_workbench, 2: rock, 1: palm_tree, 7: "
        "sea_star, 5: pet_point, ",
        // the spawn points 8, 9 and 10 in the order their draws give, then the crab
        "crab_spawn_point, 4: crab), hash ",
        "LocationObjectsModule.ProcessIslandSpawnableInteraction(island: \"driftwood_isle_scene\", location: "
        "\"driftwood_isle\", point: 1, weapon: \"stone_axe\", byKick: false) -> Success (felled), hash ",
        "LocationObjectsModule.ProcessDeathForMob(island: \"driftwood_isle_scene\", point: 4, item: \"stone_axe\", "
        "itemType: Axes, diePos: (10, 0, 2)) -> Success (its loot lies in storage 4), hash ",
        "LocationObjectsModule.ProcessDoorInteraction(island: \"driftwood_isle_scene\", point: 6, byKick: false) -> "
        "Success (open), hash ",
        "LocationObjectsModule.RemoveIslandObjectsInfo(scene: \"driftwood_isle_scene\", force: true) -> Success (no "
        "objects left), hash "}) {
    EXPECT_NE(first.Out.find(line), std::string::npos) << line << "\n" << first.Out;
  }
  // The fight against the bundled crab.
  for (const char* line :
       {"PlayerAttackModule.CreateAttack(enemyArmor: \"crab\"'s armour, isOffHandWeapon: false) -> Success (hit ",
        "PlayerDamageReceiveModule.ProceedDamage(damageResult: \"crab\"'s bite of 3, isBuff: false) -> Success "
        "(bitten; health 107 (97%)), hash ",
        "PlayerDamageReceiveModule.ProceedCrystalDamage(damage: -3, damageSourceNameKey: \"HomeRegen\") -> Success "
        "(health 110 (100%)), hash ",
        // The island's work and kill gave their experience already: the crab's takes a second level.
        "ExperienceModule.AddExp(counter: 5, reason: Kill) -> Success (level 3 (up), 16 experience; health 120 (100%)), "
        "hash "}) {
    EXPECT_NE(first.Out.find(line), std::string::npos) << line << "\n" << first.Out;
  }
  // The crafting road: a rope in hand, a plank sped up on a new workbench, a brick in a new oven
  // finished by a tick, and no broken forge to repair yet.
  for (const char* line : {"InHandCraftModule.Craft(recipeId: \"rope_craft\") -> Success (crafted), hash ",
                           "WorkBenchesModule.SpeedUpByCoins(factoryId: 6) -> Success (idle; 1 ready), hash ",
                           "WorkBenchesModule.RegisterWorkBench(workBenchName: \"oven_1\") -> Success (bench 7), hash ",
                           "heard: +1 brick\n", "repair the broken forge: skipped, no broken forge stands in this game"}) {
    EXPECT_NE(first.Out.find(line), std::string::npos) << line << "\n" << first.Out;
  }
  EXPECT_NE(first.Out.find("BuffsModule.RemoveBuffForPlayer(buff: \"haste\") -> Success (removed; energy 100/100, hunger "
                           "100, thirst 100, stamina 115/120; buffs: morning_vigour x1, regeneration x1), hash "),
            std::string::npos)
      << first.Out;
  EXPECT_NE(first.Out.find("TickModulesAggregator.Tick(toTick: PlayerHealthModule, LocationsGeneratorModule) -> Success ("), std::string::npos)
      << first.Out;
  EXPECT_NE(first.Out.find("BuildingModule.OpenRegion(region: \"location_home_shore_region\") -> Success (opened), hash "),
            std::string::npos)
      << first.Out;
  // The quest road: the crab hunt taken, fulfilled by the stone and the kill, and rewarded once.
  EXPECT_NE(first.Out.find("QuestModule.CollectReward(questId: \"quest_crab_hunt\", collectAllToMail: false) -> "
                           "Success (rewarded)"),
            std::string::npos)
      << first.Out;
  // The death on the island lays everything carried and worn in the corpse; the ferryman's one free
  // buy-back mails it back, and its mails put the axe and the clothes back on and the inventory
  // back as it was before the death.
  for (const char* line :
       {"DeathModule.RegisterDeath(deathCauseKey: \"crab_key\", position: (4, 0, 1)) -> Success (the corpse holds 5 "
        "stacks; ",
        "RevivalTraderModule.ProcessUse() -> Success (bought back for free; ",
        "(stone_axe back; main hand: stone_axe, helm: leather_cap, plate: leather_vest; "}) {
    EXPECT_NE(first.Out.find(line), std::string::npos) << line << "\n" << first.Out;
  }
  ExpectTheInventoryWholeAfterTheDeath(first.Out);
  // What the island gave (the felled palm's wood, the chest's roll) stays in the inventory.
  EXPECT_NE(first.Out.find("hash " + std::to_string(first.Result.FinalHash) + "\n      inventory: "), std::string::npos)
      << "the last command, then the inventory it left\n" << first.Out;
  EXPECT_NE(first.Result.StartHash, first.Result.FinalHash);
  ASSERT_TRUE(fs::is_regular_file(SavePath()));

  const Played second = Play();
  ASSERT_EQ(second.Result.ExitCode, 0) << second.Out << second.Err;
  EXPECT_TRUE(second.Result.Continued);
  EXPECT_EQ(second.Result.StartHash, first.Result.FinalHash);
  EXPECT_NE(second.Out.find("continuing the saved game: " + std::to_string(second.Result.ModuleCount) +
                            " modules (66 with state), all-modules hash " + std::to_string(first.Result.FinalHash) + "\n"),
            std::string::npos)
      << second.Out;
  // The workbench and the oven stand already; the islands were renewed by the first run's tick,
  // within a second of the first run no island tick is due yet, and the regeneration added last
  // time ticks for the first time.
  // The shore region stays open and the well repaired (measured). Whether the island's spawn trigger may fire again and
  // its wave is due depends on the time the first run took: the trigger, the wave and its kill.
  // The pet enclosure stands too, so its kit and its building are skipped, and the pets'
  // provision is stocked (its gathers and stocking skip); the resources trader's
  // good is bought already and the rewards for online time are taken: the talk, the fiber
  // gathered and used up and the online time stored run. The advert NPC has a watch left.
  // The ferryman knows the player, and the buy-back costs the coins earned for it. The trader has
  // the pearl, which drops once in a game: its road skips whole.
  EXPECT_GE(second.Result.Accepted, 189 - 3);
  EXPECT_LE(second.Result.Accepted, 189);
  EXPECT_NE(second.Out.find("RevivalTraderModule.ProcessUse() -> Success (bought back for 20; "), std::string::npos)
      << second.Out;
  ExpectTheInventoryWholeAfterTheDeath(second.Out);
  // The first run's day ended with a death, which took every buff: the session starts with none
  // (the first step that tells the buffs finds none), and the poison comes in until the
  // regeneration pushes it out.
  const size_t buffs = second.Out.find("; buffs: ", second.Out.find("  [1] "));
  ASSERT_NE(buffs, std::string::npos) << second.Out;
  EXPECT_EQ(second.Out.substr(buffs, 21), "; buffs: none), hash ") << second.Out;
  EXPECT_NE(second.Out.find("BuffsModule.AddBuffForPlayer(buff: \"poison\") -> Success (added; "), std::string::npos)
      << second.Out;

  auto core = CoreOnSave();
  const auto& inventory = *core->Get<PlayerInventoryModule>();
  EXPECT_EQ(inventory.Count("wood"), 46) << "two runs' gathering and felling";
  EXPECT_EQ(inventory.Count("stone"), 21) << "the hunt's stone and the mailed rewards' too";
  // The second axe, cap and gift replaced or followed the first ones, which were used up.
  const auto& equipment = *core->Get<EquipmentModule>();
  EXPECT_TRUE(equipment.IsWeaponEquiped("stone_axe"));
  EXPECT_TRUE(equipment.IsEquiped("leather_cap"));
  EXPECT_TRUE(equipment.IsEquiped("leather_vest"));
  EXPECT_EQ(inventory.Count("stone_axe") + inventory.Count("leather_cap") + inventory.Count("leather_vest"), 0);
  EXPECT_EQ(core->Get<MoneyModule>()->GetMoneyAmount(), 40);
  const auto& trader = *core->Get<RevivalTraderModule>();
  EXPECT_FALSE(trader.CanTakeAnyItem()) << "all bought back";
  EXPECT_FALSE(trader.CanFreeUse()) << "the one free buy-back was the first run's";
  EXPECT_EQ(core->Get<DeathModule>()->GetState().Storage, 0) << "no corpse is left";
  // The trade: the pearl found, the trader's quest and its chain rewarded once, the trader gone
  // with the lagoon left, and the sea glass it paid used up.
  EXPECT_TRUE(core->Get<QuestItemsModule>()->ItemFound("lagoon_pearl"));
  const QuestModule& quests = *core->Get<QuestModule>();
  for (const char* quest : {"trader_lagoon_pearl", "trader_talk", "trader_travel_home"})
    EXPECT_TRUE(quests.GetQuestState(QuestParameterType::IsRewardTaken, std::string(quest))) << quest;
  EXPECT_EQ(core->Get<QuestTraderModule>()->GetTakenQuestId(), std::nullopt);
  EXPECT_EQ(inventory.Count("sea_glass"), 0);
  EXPECT_NE(first.Out.find("QuestTraderModule.TryTakeQuest() -> Success (given trader_lagoon_pearl; trader QuestTaken)"),
            std::string::npos)
      << first.Out;
  EXPECT_NE(second.Out.find("sail to the lagoon's trader: skipped, the trader has the lagoon_pearl already"),
            std::string::npos)
      << second.Out;
  EXPECT_TRUE(second.Err.empty()) << second.Err;
}

TEST_F(HeadlessSessionTest, EachCommandsInventoryChangesAreHeardThroughTheEventBridge) {
  const Played run = Play();
  ASSERT_EQ(run.Result.ExitCode, 0) << run.Out << run.Err;
  // Most commands of the script change the inventory; the rest (purchases with coins, rolls, mail,
  // looks, regions, wear, island steps, ticks, bench look-ups, quests, travel, the shop's screens and
  // offers) deliver nothing to it. Measured on a new game.
  EXPECT_EQ(run.Result.InventoryChangesHeard, 90);
  // Delivered after the command's own line: the units added, then the inventory as it is then.
  const size_t command = run.Out.find(" -> Success (added 20), hash ");
  const size_t heard = run.Out.find("\n      heard: +20 wood\n      inventory: wood 20; 9 of 10 slots free\n");
  ASSERT_NE(heard, std::string::npos) << run.Out;
  EXPECT_LT(command, heard) << run.Out;
  EXPECT_NE(run.Out.find("\n      heard: +7 stone\n      inventory: wood 20, stone 7; 8 of 10 slots free\n"),
            std::string::npos)
      << run.Out;
}

// Continued long enough for the command numbers to wrap past 127 and for the stock rule to
// keep the inventory from filling: every run plays its whole script and continues the last.
int32_t Occurrences(const std::string& text, const std::string& part) {
  int32_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

TEST_F(HeadlessSessionTest, ManyContinuedRunsEachPlayTheWholeScript) {
  int32_t last = 0;
  int32_t commands = 0;
  const size_t steps = DefaultHeadlessScript(true, false).size();
  // The command number as the script begins: the client's start sends commands of its own before
  // it (the core's session start, the loading screen's tip, the loading scene's way home, and the
  // stats' ticks while the scenes load, as many as the frames take), each saved as it ran.
  int8_t atScript = 0;
  std::vector<ScriptStep> script{{"note the command number", [&](const Commands&) {
                                    atScript = CoreOnSave()->Get<CommandsHistoryModule>()->Data().LastCommandId;
                                    return StepPlan{std::nullopt, "noted"};
                                  }}};
  for (ScriptStep& step : DefaultHeadlessScript(true, false)) script.push_back(std::move(step));
  options.Script = script;
  for (int i = 0; i < 22; ++i) {
    const Played run = Play();
    ASSERT_EQ(run.Result.ExitCode, 0) << "run " << i << "\n" << run.Out << run.Err << run.Log;
    ASSERT_EQ(run.Result.Refused, 0) << "run " << i << "\n" << run.Out;
    if (i > 0) {
      EXPECT_EQ(run.Result.StartHash, last) << "run " << i;
    }
    // Measured: the two store purchases of a run advance the command number once between them;
    // the new-pet pop-up names each new pet by a command of its own.
    const int32_t played =
        run.Result.Accepted - Occurrences(run.Out, ": purchase \"") / 2 + Occurrences(run.Out, "(a new pet on ");
    EXPECT_EQ(CoreOnSave()->Get<CommandsHistoryModule>()->Data().LastCommandId, static_cast<int8_t>(atScript + played))
        << "run " << i;
    commands += played;
    if (i >= 3) {
      // Every step runs but the benches' set-up (they stand) and the repair (no broken forge);
      // near the end of its cycle the crate may give one find only (then its second find is
      // neither taken nor used up), and the chest's roll may leave out the rope, the axe or the
      // boost (then there is none to use up).
      // The survival road skips what logic time has not made due yet. The travel road skips the
      // motorcycle owned already, and the use-up of fuel when the fuel went into the motorcycle.
      const int32_t waiting = Occurrences(run.Out, ": skipped, nothing wants a tick\n") +
                              Occurrences(run.Out, ": skipped, no advert point left\n") +
                              Occurrences(run.Out, ": skipped, no buff is due\n");
      // The shore region stands open, the hunt's two looks only report, and the special offer
      // runs only once within its cooldown; the stone held may be at its stock already. The well
      // stays repaired, so its road's five steps skip; the traders' road finds its good bought and its
      // rewards taken. The hunter's stage waiting is collected and no
      // premium reward is due yet; the enclosure stands (its kit and building skip, and a cub may be
      // left to let go); the pets' care is at home already and finds its provision stocked. The game is
      // younger than a day: no news is shown yet. The diary's one chapter is paid; the advert NPC
      // may sleep; the daily road skips what the day has taken already (none of it if the run
      // crosses the renewal or midnight). The ferryman is met already, and the takes beyond the
      // buy-back's mails skip (the wood, the stone and the three worn things come back at least).
      // The quest trader's road skips whole: its pearl is traded.
      // (The noting step skips too.)
      EXPECT_GE(run.Result.Skipped - 1 - waiting, 3 + 1 + 2 + 2 + 2 + 2 + 5 + 2 + 4 + 1 + 1 + 1 + 17) << "run " << i << "\n" << run.Out;
      EXPECT_LE(run.Result.Skipped - 1 - waiting, 3 + 5 + 2 + 2 + 2 + 2 + 1 + 2 + 3 + 5 + 5 + 5 + 1 + 1 + 1 + 4 + 1 + 8 + 17)
          << "run " << i << "\n" << run.Out;
      EXPECT_EQ(static_cast<size_t>(run.Result.Accepted + run.Result.Skipped), steps + 1) << "run " << i << "\n" << run.Out;
      EXPECT_NE(run.Out.find("(too few coins; 10 coins left)"), std::string::npos) << "run " << i << "\n" << run.Out;
    }
    last = run.Result.FinalHash;
  }
  auto core = CoreOnSave();
  EXPECT_EQ(HashOf(*core), last);
  EXPECT_EQ(core->Get<PlayerInventoryModule>()->Count("wood"), 60);
  EXPECT_EQ(core->Get<PlayerInventoryModule>()->Count("stone"), 21);
  EXPECT_GT(commands, 127) << "the command numbers wrapped";
}

TEST_F(HeadlessSessionTest, TheSaveTheRunWritesLoadsBackToTheHashItEndedWith) {
  const Played run = Play();
  ASSERT_EQ(run.Result.ExitCode, 0) << run.Err;
  const std::string text = ReadFile(SavePath());
  auto core = CoreOnSave();
  EXPECT_EQ(HashOf(*core), run.Result.FinalHash);
  std::string again = json::JsonSaveFileUtility::WriteModuleStates(core->ModulesStates());
  json::JsonSaveFileUtility::AppendChecksum(again);
  EXPECT_EQ(again, text) << "the text is stable, its checksum last";
  EXPECT_NE(run.Out.find("saved " + std::to_string(text.size()) + " bytes to " + SavePath().string()), std::string::npos)
      << run.Out;
}

TEST_F(HeadlessSessionTest, AnUnusableSaveIsKeptAsideAndReportedAndANewGameStarts) {
  struct Case {
    const char* Name;
    std::string Text;
    const char* Reason;
  };
  const Case cases[] = {
      {"malformed", "[{\"$type\": \"Bogus", "malformed JSON"},
      {"empty", "", "it is empty"},
      {"unknown type", R"([{"$type": "CommonModules.NoSuchState, GameCode"}])", "CommonModules.NoSuchState"},
      {"not a list", R"({"Modules": 3})", "it is not a save of this game"},
      {"binary", std::string("\x93\xa4wood\x00\xff", 8), "it is not a save of this game"},
      {"a JSON scalar", "\"wood\"", "it is not a save of this game"},
      {"blank", " \n\t ", "it holds only blank space"},
      {"zero bytes", std::string(4096, '\0'), "it holds only zero bytes"},
      {"byte-order mark", "\xEF\xBB\xBF[]", "it starts with a byte-order mark"},
      // Mended: a damaged member name was skipped, so the save loaded as an empty game and the
      // next save replaced it.
      {"a damaged member name", R"([{"$type": "CommonModules.StoragesModuleState, GameCode", "Storgaes": {}}])",
       "\"Storgaes\" is no member of CommonModules.StoragesModuleState"},
      // Mended: an empty list loaded as a new game's save, and a history dated near the end of
      // time made the game refuse every command for good.
      {"an empty list", "[]", "it holds no module state, as no saved game does"},
      {"a history far in the future",
       R"([{"$type": "SharedLogic.CommandsHistoryData, SharedLogic", "LastCommandTimeStamp": {"Value": 9223372036854775000}, "LastCommandId": 3}])",
       "its last command lies 2922"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    for (const auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
    WriteFile(SavePath(), c.Text);

    const Played run = Play();
    ASSERT_EQ(run.Result.ExitCode, 0) << run.Out << run.Err;
    EXPECT_FALSE(run.Result.Continued);
    ASSERT_TRUE(run.Result.KeptAside);
    EXPECT_EQ(run.Result.KeptAside->parent_path(), dir);
    EXPECT_TRUE(run.Result.KeptAside->filename().string().starts_with("save.bin.corrupt-"));
    EXPECT_EQ(ReadFile(*run.Result.KeptAside), c.Text) << "kept as it was";
    // Told as the start-up's warning, on the game's log.
    EXPECT_NE(run.Log.find("Warning The save " + SavePath().string() + " cannot be used: "), std::string::npos) << run.Log;
    EXPECT_NE(run.Log.find(c.Reason), std::string::npos) << run.Log;
    EXPECT_NE(run.Log.find("it is kept as " + run.Result.KeptAside->string() + "; starting a new game\n"),
              std::string::npos)
        << run.Log;
    EXPECT_NE(run.Out.find("new game: "), std::string::npos);
    EXPECT_EQ(HashOf(*CoreOnSave()), run.Result.FinalHash) << "a new, good save took its place";
  }
}

// Mended: two games on one data folder both reported success while one's commands were lost.
TEST_F(HeadlessSessionTest, ASecondGameOnTheSameDataFolderRefusesToStart) {
  std::string error;
  const std::optional<FolderLock> held = FolderLock::TryLock(dir, error);
  ASSERT_TRUE(held) << error;
  const Played run = Play();
  EXPECT_EQ(run.Result.ExitCode, 1);
  EXPECT_NE(run.Err.find("cairn: the data folder " + dir.string() + " cannot be used: it is locked by another process"),
            std::string::npos)
      << run.Err;
  EXPECT_FALSE(fs::exists(SavePath())) << "nothing was written";
}

// Mended: temporaries of a save killed midway stayed in the data folder for good.
// Mended too: a first run killed while it wrote the device's identifier (or the preferences) left
// their temporaries for good.
TEST_F(HeadlessSessionTest, TemporariesOfAKilledSaveAreRemovedAtTheStart) {
  ASSERT_EQ(Play().Result.ExitCode, 0);
  WriteFile(dir / "save.bin.tmp.4242.1.0", "[{\"$type\"");
  WriteFile(dir / "device_id.tmp.4242.2.0", "0123");
  WriteFile(dir / "playerprefs.json.tmp.4242.3.0", "{");
  WriteFile(dir / "notes.tmp.4242.4.0", "not the game's");
  const Played run = Play();
  ASSERT_EQ(run.Result.ExitCode, 0) << run.Err;
  EXPECT_TRUE(run.Result.Continued);
  for (const char* name : {"save.bin.tmp.4242.1.0", "device_id.tmp.4242.2.0", "playerprefs.json.tmp.4242.3.0"}) {
    EXPECT_FALSE(fs::exists(dir / name)) << name;
  }
  EXPECT_TRUE(fs::exists(dir / "notes.tmp.4242.4.0")) << "only the game's own temporaries go";
  EXPECT_NE(run.Out.find("cairn: removed save.bin.tmp.4242.1.0, left by a save that was cut short"), std::string::npos)
      << run.Out;
  EXPECT_NE(run.Out.find("cairn: removed device_id.tmp.4242.2.0, left by a write that was cut short"), std::string::npos)
      << run.Out;
}

TEST_F(HeadlessSessionTest, ASaveThatIsAFolderIsMovedAsideWhole) {
  fs::create_directories(SavePath() / "inner");
  WriteFile(SavePath() / "inner" / "x", "keep me");
  const Played run = Play();
  ASSERT_EQ(run.Result.ExitCode, 0) << run.Err;
  ASSERT_TRUE(run.Result.KeptAside);
  EXPECT_EQ(ReadFile(*run.Result.KeptAside / "inner" / "x"), "keep me");
  EXPECT_NE(run.Log.find("it is a folder"), std::string::npos) << run.Log;
  EXPECT_TRUE(fs::is_regular_file(SavePath()));
}

// Mended: the save was read whole before any check, so a FIFO in its place blocked the start
// for ever and a link to an endless device ended in an allocation failure.
TEST(LoadSaveFile, OnlyARegularFileOfASaveSizeIsRead) {
  const test::TempFolder folder("save-kinds");
  const fs::path save = folder.Path() / "save.bin";
  struct Case {
    const char* Name;
    std::function<void()> Make;
    std::string Reason;
  };
  const Case cases[] = {
      {"a FIFO", [&] { ASSERT_EQ(::mkfifo(save.c_str(), 0600), 0) << std::strerror(errno); },
       "it is a FIFO, not a regular file"},
      {"a link to an endless device", [&] { fs::create_symlink("/dev/zero", save); },
       "it is a character device, not a regular file"},
      {"larger than any save", [&] {
         WriteFile(save, "[");
         fs::resize_file(save, MaxSaveFileBytes + 1);
       },
       "it is larger than " + std::to_string(MaxSaveFileBytes) + " bytes"},
      {"a link to nothing", [&] { fs::create_symlink(folder.Path() / "gone", save); },
       "it is a link to a file that does not exist"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    for (const auto& e : fs::directory_iterator(folder.Path())) fs::remove_all(e.path());
    c.Make();
    const SaveLoadResult result = LoadSaveFile(save);
    EXPECT_FALSE(result.States);
    EXPECT_NE(result.Problem.find(c.Reason), std::string::npos) << result.Problem;
    ASSERT_TRUE(result.KeptAside);
    EXPECT_TRUE(fs::symlink_status(*result.KeptAside).type() != fs::file_type::not_found);
    EXPECT_FALSE(fs::exists(fs::symlink_status(save)));
  }
}

// A save torn by a power cut: the flushed generation beside it carries the game on; without one,
// or with one torn too, a new game starts and both are kept aside.
TEST_F(HeadlessSessionTest, ATornSaveFallsBackToTheFlushedGenerationBesideIt) {
  const Played first = Play();
  ASSERT_EQ(first.Result.ExitCode, 0) << first.Err;
  const fs::path flushed = dir / "save.bin.flushed";
  ASSERT_TRUE(fs::is_regular_file(flushed)) << "the session's end flushed its last save";
  const std::string whole = ReadFile(SavePath());
  WriteFile(SavePath(), whole.substr(0, whole.size() / 2));  // torn midway

  const Played second = Play();
  ASSERT_EQ(second.Result.ExitCode, 0) << second.Err;
  EXPECT_TRUE(second.Result.Continued);
  EXPECT_EQ(second.Result.StartHash, first.Result.FinalHash);
  EXPECT_NE(second.Log.find("continuing from the save last made safe against a power cut, " + flushed.string()),
            std::string::npos)
      << second.Log;
  ASSERT_TRUE(second.Result.KeptAside);
  EXPECT_EQ(ReadFile(*second.Result.KeptAside), whole.substr(0, whole.size() / 2));

  WriteFile(SavePath(), "");
  WriteFile(flushed, std::string(16, '\0'));
  const Played third = Play();
  ASSERT_EQ(third.Result.ExitCode, 0) << third.Err;
  EXPECT_FALSE(third.Result.Continued);
  EXPECT_NE(third.Log.find("the flushed save beside it cannot be used either"), std::string::npos) << third.Log;
  EXPECT_NE(third.Log.find("starting a new game"), std::string::npos) << third.Log;
}

// Mended: one changed digit in the save (an id, a count) loaded silently, and every later run
// played on a game the player never had. The save's checksum makes it damage: kept aside, and
// the flushed generation carries the game on.
TEST_F(HeadlessSessionTest, AChangedDigitInTheSaveIsDamageAndTheFlushedGenerationCarriesOn) {
  const Played first = Play();
  ASSERT_EQ(first.Result.ExitCode, 0) << first.Err;
  std::string changed = ReadFile(SavePath());
  const size_t digit = changed.find_first_of("123456789", changed.find("\"Value\": "));
  ASSERT_NE(digit, std::string::npos);
  changed[digit] = static_cast<char>(changed[digit] ^ 0x01);  // one flipped bit, still a digit
  WriteFile(SavePath(), changed);

  const Played second = Play();
  ASSERT_EQ(second.Result.ExitCode, 0) << second.Err;
  EXPECT_EQ(second.Result.StartHash, first.Result.FinalHash);
  EXPECT_NE(second.Log.find("its checksum does not match its text"), std::string::npos) << second.Log;
  EXPECT_NE(second.Log.find("continuing from the save last made safe against a power cut"), std::string::npos)
      << second.Log;
  ASSERT_TRUE(second.Result.KeptAside);
  EXPECT_EQ(ReadFile(*second.Result.KeptAside), changed);
}

// Mended: a save the game may not open (its read permission taken) was taken for damage, moved
// aside, and a new game started. It is the player's save, not damage: the game refuses to start
// and leaves it where it is. Run in a child process, as a user other than root, whom no
// permission stops.
TEST(LoadSaveFile, ASaveTheGameMayNotOpenIsLeftInPlaceAndNoGameStarts) {
  const test::TempFolder folder("save-denied");
  const fs::path save = folder.Path() / "save.bin";
  WriteFile(save, "[]");
  fs::permissions(folder.Path(), fs::perms::all);
  fs::permissions(save, fs::perms::none);
  EXPECT_EXIT(
      {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) std::_Exit(3);
        const SaveLoadResult result = LoadSaveFile(save);
        const bool ok = !result.States && result.Blocked && result.Denied && !result.KeptAside &&
                        result.Problem.find("Permission denied") != std::string::npos && fs::exists(save);
        std::fprintf(stderr, "%s\n", result.Problem.c_str());
        std::_Exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "Permission denied");
  EXPECT_TRUE(fs::exists(save));
}

TEST(LoadSaveFile, WithoutASaveThereIsANewGameWhateverLiesBesideIt) {
  const test::TempFolder folder("no-save");
  WriteFile(folder.Path() / "save.bin.flushed", "[]");
  const SaveLoadResult result = LoadSaveFile(folder.Path() / "save.bin");
  EXPECT_FALSE(result.States);
  EXPECT_TRUE(result.Problem.empty());
  EXPECT_TRUE(fs::exists(folder.Path() / "save.bin.flushed"));
}

TEST(KeepSaveAside, TakesATimeStampedNameAndNeverReplacesAnEarlierOne) {
  const test::TempFolder folder("aside");
  const fs::path& dir = folder.Path();
  const auto when = std::chrono::sys_days{std::chrono::year{2024} / 1 / 2} + std::chrono::hours{3} +
                    std::chrono::minutes{4} + std::chrono::seconds{5};
  std::string error;
  WriteFile(dir / "save.bin", "one");
  EXPECT_EQ(KeepSaveAside(dir / "save.bin", error, when), dir / "save.bin.corrupt-20240102T030405Z");
  WriteFile(dir / "save.bin", "two");
  EXPECT_EQ(KeepSaveAside(dir / "save.bin", error, when), dir / "save.bin.corrupt-20240102T030405Z-2");
  EXPECT_EQ(ReadFile(dir / "save.bin.corrupt-20240102T030405Z"), "one");
  EXPECT_EQ(ReadFile(dir / "save.bin.corrupt-20240102T030405Z-2"), "two");
  EXPECT_FALSE(fs::exists(dir / "save.bin"));
  EXPECT_FALSE(KeepSaveAside(dir / "save.bin", error, when));
  EXPECT_NE(error.find("cannot be moved aside"), std::string::npos) << error;
}

// Logic time is the clock's: a run on the next day, the game then a day old, finds the first
// period of the daily premium reward over (it ends at the UTC midnight after premium began), and
// its first tick pays it; the news window opens the newest news item.
TEST_F(HeadlessSessionTest, TheNextDaysRunTakesThePremiumRewardAndReadsTheNews) {
  constexpr int64_t kDay = 86'400'000;
  constexpr int64_t kEvening = 1'798'761'600'000 + 20 * 3'600'000;  // 2027-01-01 20:00 UTC
  auto timer = std::make_shared<ManualTimer>(kEvening);
  options.Timer = timer;
  const Played first = Play();
  ASSERT_EQ(first.Result.ExitCode, 0) << first.Out << first.Err;
  EXPECT_NE(first.Out.find("take the premium rewards due: skipped, no premium reward is due\n"), std::string::npos)
      << first.Out;
  const auto paid = [&] {
    auto core = CoreOnSave();
    const auto& state = static_cast<const PremiumRewardsState&>(core->Get<PremiumRewardsModule>()->ModuleState());
    for (const auto& reward : state.Rewards)
      if (reward.Key == WithIdItemHashName("premium_daily")) return reward.Value;
    return -1;
  };
  EXPECT_EQ(paid(), 0);
  EXPECT_NE(first.Out.find("read the newest news: skipped, no news to show"), std::string::npos) << first.Out;

  timer->Now = kEvening + kDay + 60'000;  // a day and a minute later
  const Played next = Play();
  ASSERT_EQ(next.Result.ExitCode, 0) << next.Out << next.Err;
  EXPECT_EQ(next.Result.Refused, 0) << next.Out;
  EXPECT_EQ(paid(), 1) << "the first tick of the day paid the period\n" << next.Out;
  // The loading scene's news panel read the newest at the first session; the next is left.
  EXPECT_NE(next.Out.find("read the newest news: SystemNewsModule.Read(newsID: \"news_first_raft\") -> Success "
                          "(all news read), hash "),
            std::string::npos)
      << next.Out;
}

// The daily road on three runs of logic time: on the first day a daily quest is claimed, its
// marathon threshold and the first login day taken; at the next UTC midnight exactly the login
// day and the daily quests are still locked; at 01:00 the quests renew and the second login day
// is paid.
TEST_F(HeadlessSessionTest, TheDailyRoadRenewsAtOneOClockAndTakesTheNextLoginDayAfterMidnight) {
  constexpr int64_t kMidnight = 1'798'761'600'000;  // 2027-01-01 00:00 UTC
  constexpr int64_t kDay = 86'400'000;
  constexpr int64_t kHour = 3'600'000;
  auto timer = std::make_shared<ManualTimer>(kMidnight + 10 * kHour);
  options.Timer = timer;
  const Played first = Play();
  ASSERT_EQ(first.Result.ExitCode, 0) << first.Out << first.Err;
  for (const char* line : {"DailyQuestsModule.CompleteQuest(questId: \"daily_stone\") -> Success (marathon 1/150",
                           "DailyQuestsModule.TryTakeRewards() -> Success (threshold 1 taken; ",
                           "DailyRewardsModule.ApplyRewardForCurrentDay() -> Success (day 1 taken; "}) {
    EXPECT_NE(first.Out.find(line), std::string::npos) << line << "\n" << first.Out;
  }

  timer->Now = kMidnight + kDay;
  const Played second = Play();
  ASSERT_EQ(second.Result.ExitCode, 0) << second.Out << second.Err;
  for (const char* line : {"take the day's login reward: skipped, day 1 was taken; the next in 0 s",
                           "renew the daily quests: skipped, the daily quests are fresh: marathon 1/150"}) {
    EXPECT_NE(second.Out.find(line), std::string::npos) << line << "\n" << second.Out;
  }

  timer->Now = kMidnight + kDay + kHour;
  const Played third = Play();
  ASSERT_EQ(third.Result.ExitCode, 0) << third.Out << third.Err;
  EXPECT_NE(third.Out.find("DailyRewardsModule.ApplyRewardForCurrentDay() -> Success (day 2 taken; "), std::string::npos)
      << third.Out;
  auto core = CoreOnSave();
  EXPECT_EQ(core->Get<DailyQuestsModule>()->GetRenewTime(), kMidnight + 2 * kDay + kHour);
  EXPECT_EQ(core->Get<DailyRewardsModule>()->GetLastRewardDay(), 2);
  EXPECT_EQ(static_cast<DailyRewardsState&>(core->Get<DailyRewardsModule>()->ModuleState()).NextRewardTimeStamp,
            kMidnight + 2 * kDay);
}

// A clock behind the save's last command: the core refuses each command before running it, so
// the game stays as it was. The core's own session start is the first: its refusal puts up the
// failure's dialog, which waits for a choice nobody here can make, and the save stays as it was.
// A clock that goes back once the session has started: every refusal of the script is printed
// with its code, and the run still ends well.
TEST_F(HeadlessSessionTest, CommandsRefusedForTheirTimeLeaveTheGameAsItWas) {
  auto timer = std::make_shared<ManualTimer>(2'000'000'000'000);
  options.Timer = timer;
  ASSERT_EQ(Play().Result.ExitCode, 0);
  const std::string saved = ReadFile(SavePath());

  timer->Now = 1'000'000'000'000;
  const Played behind = Play();
  EXPECT_EQ(behind.Result.ExitCode, 1) << behind.Err;
  EXPECT_NE(behind.Err.find("cairn: the game waits for a choice nobody here can make: dialog "), std::string::npos)
      << behind.Err;
  EXPECT_EQ(behind.Out.find("  [1] "), std::string::npos) << "no step played\n" << behind.Out;
  EXPECT_EQ(ReadFile(SavePath()), saved);

  timer->Now = 2'000'000'000'000 + 3'600'000;
  std::string savedAtTurn;
  std::vector<ScriptStep> script{{"turn the clock back", [&](const Commands&) {
                                    savedAtTurn = ReadFile(SavePath());
                                    timer->Now = 1'000'000'000'000;
                                    return StepPlan{std::nullopt, "the clock went back"};
                                  }}};
  for (ScriptStep& step : DefaultHeadlessScript(true, false)) script.push_back(std::move(step));
  options.Script = script;
  const Played run = Play();
  EXPECT_EQ(run.Result.ExitCode, 0) << run.Err;
  EXPECT_TRUE(run.Result.Continued);
  EXPECT_FALSE(run.Result.Stopped);
  EXPECT_EQ(run.Result.Accepted, 0);
  EXPECT_NE(savedAtTurn, saved) << "the core's session start was saved";
  // Gathers, spend, split, move, the crate's roll, the gift, the look, the region, the clubs and
  // the three attacks (with the axe in hand); nothing to merge, equip, take or use up. On the
  // island road the axe, the way in, the generation, the way out, the global map and the
  // clearing (the island it would work on has no objects yet). On the crafting road: the
  // gathers, the craft, the three bench look-ups, the speed-up, the take-outs and the tick. On the
  // home base road the three gathers (the shore region stands open; the cell stays free). On the
  // pets road the cub's gather, the swap and the guard (the enclosure stands); on the pets' care
  // the feeding, the watering and the grown lion's gather (the provision is stocked, no pet is left). The first mail
  // taken is the diary chapter's reward, which the first run left in the mail. Last the advert
  // NPC's opening and watch and the island's generation and clearing; on the daily
  // road the claim of the daily quest the first run left done; on the revival road the way to the
  // island and onto the global map (the player stays at home: no bite, no death, no buy-back).
  // The three ways home skip: the loading scene took the player home before the session.
  EXPECT_EQ(run.Result.Refused, 97) << run.Out;  // measured
  EXPECT_EQ(run.Result.InventoryChangesHeard, 0) << "a refused command delivers no event";
  EXPECT_NE(run.Out.find("StoragesModule.Add(storage: 0 (inventory), item: \"wood\", count: 20, collectedCount: 0, "
                         "durabilityMult: 1) -> WrongCommandTime, hash " +
                         std::to_string(run.Result.FinalHash) + "\n      inventory: wood 23, stone 10; 8 of 10 slots free\n"),
            std::string::npos)
      << "refused, and the inventory as it was (the felled tree's wood too)\n" << run.Out;
  EXPECT_NE(run.Err.find("Command execution failed WrongCommandTime"), std::string::npos) << run.Err;
  EXPECT_EQ(ReadFile(SavePath()), savedAtTurn) << "the game as the session's start left it";
}

// A step that sends a bad argument crashes the core: the run stops at once with a failure, and
// the save holds the game as the last accepted command left it.
TEST_F(HeadlessSessionTest, ACommandThatFailsInTheLogicStopsTheRunAndKeepsTheLastAcceptedSave) {
  bool thirdPlanned = false;
  std::vector<ScriptStep> script = DefaultHeadlessScript(true, false);
  script.resize(1);  // gather wood, after the session the core started
  script.push_back({"split an empty slot", [](const Commands&) {
                      return StepPlan{PlannedCommand{CommandText("StoragesModule.Separate",
                                                                 {{"storage", "0"}, {"slot", "9"}}),
                                                     [](Commands& c) {
                                                       MemberOf<StoragesModuleCmd>(c).Separate(0, 9);
                                                       return std::string();
                                                     }},
                                      {}};
                    }});
  script.push_back({"never", [&](const Commands&) {
                      thirdPlanned = true;
                      return StepPlan{};
                    }});
  options.Script = script;

  const Played run = Play();
  EXPECT_EQ(run.Result.ExitCode, 1);
  EXPECT_TRUE(run.Result.Stopped);
  EXPECT_FALSE(thirdPlanned);
  EXPECT_EQ(run.Result.Accepted, 1);
  EXPECT_EQ(run.Result.Refused, 1);
  EXPECT_NE(run.Out.find("StoragesModule.Separate(storage: 0, slot: 9) -> FatalInLogicException"), std::string::npos)
      << run.Out;
  EXPECT_NE(run.Err.find("the core has failed and takes no more commands"), std::string::npos) << run.Err;

  auto core = CoreOnSave();
  EXPECT_EQ(core->Get<PlayerInventoryModule>()->Count("wood"), 20);
  // The client's own five (the core's session start, the loading screen's tip, the news panel's
  // read of the newest news, the loading scene's way home, home's island states its map tool
  // made), then the gather.
  EXPECT_EQ(core->Get<CommandsHistoryModule>()->Data().LastCommandId, 6);
}

// The engine log of the game on a terminal: its lines land in the stream the run prints on.
class StreamEngineLog final : public EngineLog {
 public:
  explicit StreamEngineLog(std::ostream& out) : out_(out) {}
  void Write(EngineLogChannel, std::string_view line) override { out_ << line << "\n"; }

 private:
  std::ostream& out_;
};

// A save that cannot be written (here a file size limit, as a full disk, from the session's
// first step on) is reported once, on a line of its own, saying what became of the save; the
// run's last words say what the file holds. The core's session start saved the game already, so
// a new game has an earlier save too.
TEST_F(HeadlessSessionTest, AFailedSaveIsReportedOnceOnALineOfItsOwn) {
  struct Case {
    const char* Name;
    bool SavedBefore;   // a first run saved the game
    bool SendsNothing;  // only the closing save is tried
    const char* LastWords;
  };
  const Case cases[] = {
      {"a new game", false, false, " holds the game as of its last saved command\n"},
      {"a continued game", true, false, " holds the game as of its last saved command\n"},
      {"the closing save", false, true, "; the previous save is kept\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    for (const auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
    options.Script.reset();
    if (c.SavedBefore) {
      const Played saved = Play();
      ASSERT_EQ(saved.Result.ExitCode, 0) << saved.Out << saved.Err;
    }
    std::string before;
    std::optional<test::FileSizeLimit> limit;
    std::vector<ScriptStep> script{{"fill the disk", [&](const Commands&) {
                                      before = ReadFile(SavePath());
                                      limit.emplace(64);
                                      return StepPlan{std::nullopt, "the disk is full"};
                                    }}};
    if (c.SendsNothing) {
      script.push_back({"rest", [](const Commands&) { return StepPlan{std::nullopt, "tired"}; }});
    } else {
      for (ScriptStep& step : DefaultHeadlessScript(true, false)) script.push_back(std::move(step));
    }
    options.Script = script;

    std::ostringstream all;
    options.Log = std::make_shared<StreamEngineLog>(all);
    const HeadlessRunResult result = RunHeadlessGameInLoop(settings, all, all, options);
    limit.reset();
    options.Log = log;
    const std::string text = all.str();
    EXPECT_EQ(result.ExitCode, 1) << text;
    EXPECT_EQ(result.Stopped, !c.SendsNothing) << text;

    std::vector<std::string> reports;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
      // The save's own reports; a log file that stops under the same limit tells its own.
      if (line.find(SavePath().string() + ":") != std::string::npos &&
          (line.find("could not save") != std::string::npos || line.find("cannot be written") != std::string::npos)) {
        reports.push_back(line);
      }
      if (line.starts_with("  [2] ") && !c.SendsNothing) {
        EXPECT_TRUE(line.starts_with("  [2] gather wood: StoragesModule.Add(")) << line;
        EXPECT_TRUE(line.ends_with(", but not saved")) << line;
      }
    }
    ASSERT_EQ(reports.size(), 1u) << text;
    EXPECT_EQ(reports[0], "Error could not save " + SavePath().string() + ": write failed: " + std::strerror(EFBIG) +
                              "; the previous save is kept");
    // The session's last words, just before the game quits. The log file's own report aside, and
    // the flusher's: it reports from its own thread when its delayed flush fails, which on a slow
    // machine may be the closing flush, after the last words.
    std::string session;
    std::istringstream told(text);
    for (std::string line; std::getline(told, line);) {
      if (line.find("LogManager: the log file") == std::string::npos &&
          line.find(FlushedSavePath(SavePath()).string() + ":") == std::string::npos) {
        session += line + "\n";
      }
    }
    EXPECT_NE(session.find(c.LastWords + std::string("Information Game Quit\n")), std::string::npos) << text;
    ASSERT_FALSE(before.empty()) << "the session's start saved the game";
    EXPECT_EQ(ReadFile(SavePath()), before);
  }
}

TEST_F(HeadlessSessionTest, DefinitionsThatCannotBeLoadedEndTheRunBeforeAnySave) {
  settings.DefinitionsPath = dir / "missing.json";
  const Played run = Play();
  EXPECT_EQ(run.Result.ExitCode, 1);
  EXPECT_NE(run.Err.find("cairn: the game could not start: "), std::string::npos) << run.Err;
  EXPECT_NE(run.Err.find("definitions document \"Definitions\" among the app's resources: cannot open definitions "
                         "document '" + settings.DefinitionsPath.string() + "'"),
            std::string::npos)
      << run.Err;
  EXPECT_EQ(run.Out.find("  [1] "), std::string::npos) << run.Out;
  EXPECT_FALSE(fs::exists(SavePath()));
}

}  // namespace
}  // namespace cairn
