// Floating combat texts as the game's events ask for them: what each record shows, the pacing
// of the per-target queues (heals adding up), the armour icon's threshold, the pool of texts,
// a scene change dropping what waited, the spawn settings' fallback, bad content logged without
// stopping the bridge, and the camera shake of a critical hit.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/character/combat/combat_indicate_shower.h"
#include "client/character/combat/combat_indicate_shower_target.h"
#include "client/character/combat/text_spawner.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/ui/shell/game_item_extensions.h"
#include "client/ui/shell/game_localization.h"
#include "core/defs/definitions.h"
#include "core/defs/hashed_id.h"
#include "core/events/event_handler.h"
#include "core/events/lifetime.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/text/text_case.h"
#include "engine/tween/tween.h"
#include "engine/ui/rich_text_mesh.h"
#include "engine/ui/scene_picture.h"
#include "logic/survival/buff_defs.h"
#include "logic/survival/damage_events.h"
#include "logic/survival/player_health_module.h"
#include "logic/survival/stats.h"
#include "tests/support/client/local_game.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/source_paths.h"

namespace cairn {
namespace {

using engine::Vector3;
using ui::GameItemExtensions;
using DataType = CombatIndicateShower::DataType;

// Frames that do not add up to the queues' delays exactly, so "more than 0.1 s" is one frame clear.
constexpr float kFrame = 0.03f;

// One text as Run first caught it. First is the string of the spawner's rich text and Second that
// of its mesh, so a number lands in First and a word such as "Miss" in Second. At is the world
// time after the frame in which it was noted, and Position is where the text stood then, not where
// it was spawned.
struct Shown {
  std::string First;
  std::string Second;
  float At = 0.0f;
  Vector3 Position;
};

// Holds a local game with a player at the origin and a crab five units to its right, both carrying
// a shower target. Tests push events or ask the shower directly; nothing reaches `shown` until Run
// steps the world.
class CombatIndicationTest : public engine::test::EngineTest {
 protected:
  CombatIndicationTest() : game(world) {
    // The English table is added before the language is chosen. Tests take their expected words
    // from the same table through Text(), so rewording an entry here does not break them, while
    // renaming a key does.
    app.Resources().AddText("Localization/en", R"({"attack_miss_key": "Miss", "fight_dodge_key": "Dodge",
        "fight_evasion_key": "Evasion", "poison_key": "Poison", "haste_key": "Haste", "stone_axe_key": "Stone axe",
        "auto_equip_notification_key": "Now in hand:", "no_equip_replacement_notification_key": "Nothing to replace it",
        "full_satiety_notification_key_1": "I am full", "full_satiety_notification_key_2": "No more, thanks",
        "full_satiety_notification_key_3": "Not another bite"})");
    ui::GameLocalization::Of(world).ChangeLanguage(ui::GameLocalization::LanguageType::en);
    engine::GameObject& player = world.CreateObject("Player");
    player.SetTag("Player");
    playerTarget = &player.AddComponent<CombatIndicateShowerTarget>();
    crab = &world.CreateObject("Crab");
    crab->GetTransform().SetPosition({5, 0, 0});
    crabTarget = &crab->AddComponent<CombatIndicateShowerTarget>();
    InstallNumbersTemplate(world);
    shower = &CombatIndicateShower::Instance(world);
  }

  InGameEventManager& Events() { return game.Root().GameEvents(); }
  std::string Text(const char* key) { return ui::GameLocalization::Of(world).Localize(key); }
  const Buff& BuffOf(const char* id) { return *game.Root().GetDefinitions()->Get<Buff>(id); }

  // Runs frames, noting each text as it first shows.
  void Run(float seconds) {
    // The loop stops at the first frame on or past the end, so a run can last up to one frame
    // longer than asked: Run(0.5f) takes 17 frames, about 0.51 s. Bounds on what shows within a
    // run have to allow for that.
    const float until = world.Time().Time() + seconds;
    while (world.Time().Time() < until) {
      Step(kFrame);
      // The spawners are asked for again after each frame because the pool can grow while the loop
      // runs.
      for (TextSpawner* text : TextSpawner::Numbers(world)) {
        std::pair<std::string, std::string> now{text->RichText()->GetText(), text->Mesh()->Text()};
        // Forgetting a hidden or empty text is what lets a pooled spawner count twice. Without the
        // erase, a second "5" shown by the same spawner would equal the remembered pair and never
        // be noted.
        if (!text->IsShowing() || (now.first.empty() && now.second.empty())) {
          seen.erase(text);
          continue;
        }
        // For a spawner not met before, the lookup inserts a pair of empty strings. That can't be
        // mistaken for a match, since the check above has already turned away a text with both
        // strings empty.
        if (seen[text] == now) continue;
        seen[text] = now;
        shown.push_back({now.first, now.second, world.Time().Time(), text->GetTransform().Position()});
      }
    }
  }
  // Queues a hit on the crab without stepping, so several calls in a row reach the shower before a
  // frame passes.
  void HitCrab(const Damage& damage, bool withSlice = false) {
    Events().PushEvent(BotDamageReceiveEvent{damage, crabTarget, withSlice});
  }

  testsupport::LocalGame game;
  CombatIndicateShowerTarget* playerTarget = nullptr;
  engine::GameObject* crab = nullptr;
  CombatIndicateShowerTarget* crabTarget = nullptr;
  CombatIndicateShower* shower = nullptr;
  std::vector<Shown> shown;
  std::map<TextSpawner*, std::pair<std::string, std::string>> seen;
};

// The smaller damage is set first, so the expected order, 12 before 3, can't come from the order
// of assignment.
TEST_F(CombatIndicationTest, AHitShowsEachDamageTypeLargestFirstAtTheDefaultPace) {
  Damage hit;
  hit.PhysicalDamage = 3.0f;
  hit.BleedingDamage = 12.5f;
  HitCrab(hit);
  Run(1.0f);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].First, "12") << "12.5 rounds to even";
  EXPECT_EQ(shown[1].First, "3");
  EXPECT_TRUE(shown[0].Second.empty());
  // Three frames make 0.09 s, which is too early, and four make 0.12 s. The upper bound of 0.145 s
  // leaves out a fifth frame at 0.15 s, so the second text has to come in the first frame that the
  // delay permits.
  EXPECT_GT(shown[1].At - shown[0].At, 0.1f);
  EXPECT_LT(shown[1].At - shown[0].At, 0.1f + 1.5f * kFrame);
  // Over the crab: its position raised by 2, pulled back half a unit along its facing, within
  // the scatter's quarter unit (and the one frame of rise it has had).
  const Vector3 spot = Vector3(5, 2, 0) - crab->GetTransform().Forward() * 0.5f;
  for (const Shown& s : shown) EXPECT_LT(Vector3::Distance(s.Position, spot), 0.25f + 0.015f);
}

// Asks TextsOf directly, with no queue, frame or spawner between. One record serves the whole test
// and its fields pile up: the icons, target type and dodge flag set for one check are still there
// in the next ones, so moving a block changes what the others see.
TEST_F(CombatIndicationTest, RecordsShowTheirNumbersAndWords) {
  CombatIndicateShower::ShowData record;
  record.Target = crabTarget;
  // The record is captured by reference, so changes made to it between calls count. The reason and
  // value are overwritten by each call.
  const auto texts = [&](DataType reason, float value) {
    record.Reason = reason;
    record.Value = value;
    return shower->TextsOf(record);
  };
  const std::pair<std::string, std::string> none{};
  struct Case {
    DataType reason;
    float value;
    std::string first;
  };
  // Halves go to the even neighbour: 12.5 gives 12 while 13.5 gives 14. Damage loses its sign, so
  // -2.5 reads 2, and heals and stamina get a plus. The float nearest to 1e20 is
  // 100000002004087734272, which is past the range of a 64-bit integer, so the number must not be
  // narrowed to one on its way to text.
  const Case cases[] = {
      {DataType::PhysicalDamage, 12.5f, "12"},  {DataType::PhysicalDamage, 13.5f, "14"},
      {DataType::PoisonDamage, -2.5f, "2"},     {DataType::PierceDamage, 0.4f, "0"},
      {DataType::Heal, 22.0f, "+22"},           {DataType::Stamina, 4.5f, "+4"},
      {DataType::ElementalDamage, 1e20f, "100000002004087734272"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(texts(c.reason, c.value), std::make_pair(c.first, std::string())) << c.value;
  }
  // Plain markers stand in for icon markup to pin the order: the critical icon before the number,
  // then the source icon, then the armour icon.
  record.CritIcon = "<c>";
  record.SourceIcon = "<s>";
  record.ArmorIcon = "<a>";
  EXPECT_EQ(texts(DataType::BleedingDamage, 7.0f).first, "<c>7<s><a>");

  record.TargetType = CombatIndicateShower::TargetType::Enemy;
  // The three icons are still set on the record, yet the first string stays empty: a miss shows
  // its word alone.
  EXPECT_EQ(texts(DataType::Miss, 0), std::make_pair(std::string(), Text("attack_miss_key")));
  record.TargetType = CombatIndicateShower::TargetType::Player;
  EXPECT_EQ(texts(DataType::Miss, 0).second, Text("fight_evasion_key"));
  // The dodge flag picks between the player's two words for a miss: evasion without it, dodge with
  // it.
  record.IsDodge = true;
  EXPECT_EQ(texts(DataType::Miss, 0).second, Text("fight_dodge_key"));

  record.Buff = &BuffOf("poison");
  EXPECT_EQ(texts(DataType::AddEffect, 0), std::make_pair(GameItemExtensions::GetRichTextIcon(BuffOf("poison")), Text("poison_key")));
  // With After still empty there is no new item to name, so the "nothing to replace it" text is
  // used. Once After holds an item id, the text becomes the notification, a space and the item's
  // localized name, with the whole string in upper case.
  EXPECT_EQ(texts(DataType::EquipReplace, 0).second, engine::ToUpperText(Text("no_equip_replacement_notification_key")));
  record.After = "stone_axe";
  EXPECT_EQ(texts(DataType::EquipReplace, 0).second,
            engine::ToUpperText(Text("auto_equip_notification_key") + " " + Text("stone_axe_key")));
  std::vector<std::string> satiety;
  // The shower's own list of keys is translated here, and the loop below accepts whichever of them
  // a call picks.
  for (const std::string& key : CombatIndicateShower::_fullSatietyNotifications) satiety.push_back(Text(key.c_str()));
  for (int i = 0; i < 10; ++i) {
    const auto [first, second] = texts(DataType::Satiety, 0);
    EXPECT_TRUE(first.empty());
    EXPECT_NE(std::find(satiety.begin(), satiety.end(), second), satiety.end()) << second;
  }
  // A type that the shower has no settings for throws, unlike the spawn settings further down,
  // which fall back to an entry.
  EXPECT_THROW(shower->GetSettings(static_cast<DataType>(12)), std::logic_error);
}

TEST_F(CombatIndicationTest, HealsQueuedBeforeAShowAddUpAndFollowTheHealPace) {
  // Three heals are pushed with no frame between them, so they wait together and merge into one
  // text: 5 + 7 + 10 = 22. The long run after them would also catch a second text, had they stayed
  // apart.
  for (float value : {5.0f, 7.0f, 10.0f}) Events().PushEvent(PlayerHealEvent{value});
  Run(2.5f);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].First, "+22");

  // Idle for more than a second: the next heal shows in the next frame.
  const float pushed = world.Time().Time();
  Events().PushEvent(PlayerHealEvent{4.0f});
  Run(0.5f);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1].First, "+4");
  // The queue hands it over in the next frame; the text reads a frame later, as every text does.
  EXPECT_LE(shown[1].At - pushed, 2.5f * kFrame);

  // Half a second after that show, a heal waits until more than a second has passed since it.
  Events().PushEvent(PlayerHealEvent{6.0f});
  // About half the wait is already over when this heal is pushed, so a run of one second is enough
  // to see it.
  Run(1.0f);
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[2].First, "+6");
  EXPECT_GT(shown[2].At - shown[1].At, 1.0f);
  // Thirty-four frames make 1.02 s, the first count past one second. A thirty-fifth would make
  // 1.05 s and miss the bound of 1.045 s.
  EXPECT_LT(shown[2].At - shown[1].At, 1.0f + 1.5f * kFrame);
}

TEST_F(CombatIndicationTest, MissesShowTheirWordsForEnemyAndPlayer) {
  Damage miss;
  miss.IsMiss = true;
  HitCrab(miss);
  miss.IsDodgeMiss = true;
  Events().PushEvent(PlayerDamageReceiveEvent{miss, false});
  Run(0.5f);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].Second, Text("attack_miss_key"));
  EXPECT_EQ(shown[1].Second, Text("fight_dodge_key"));
  EXPECT_TRUE(shown[0].First.empty());
}

// The two cases at 0.15 and 0.14 pin the threshold from both sides: 0.15 itself still earns the
// icon. With penetration set, a reduction of 0.5 shows the penetration icon instead of the armour
// one.
TEST_F(CombatIndicationTest, ArmourThatTookAFifteenthOrMoreGetsItsIcon) {
  struct Case {
    float reduce;
    bool penetration;
    std::string icon;
  };
  const Case cases[] = {
      {0.15f, false, GameItemExtensions::GetRichTextArmorIcon(Stats::PhysicalDamage)},
      {0.14f, false, ""},
      {0.5f, true, GameItemExtensions::GetRichTextArmorPenetrationIcon(Stats::PhysicalDamage)},
  };
  for (const Case& c : cases) {
    // Only `shown` is emptied. `seen` keeps the text that may still be on screen from the round
    // before, so it isn't noted again and index 0 belongs to this round's hit.
    shown.clear();
    Damage hit;
    hit.PhysicalDamage = 9.0f;
    hit.IsCritical = true;
    hit.PhysDReducePercent = c.reduce;
    hit.WeaponPhysPenetration = c.penetration;
    HitCrab(hit);
    Run(0.3f);
    ASSERT_EQ(shown.size(), 1u) << c.reduce;
    EXPECT_EQ(shown[0].First, GameItemExtensions::GetRichTextCritIcon(Stats::PhysicalDamage) + "9" + c.icon) << c.reduce;
  }
}

TEST_F(CombatIndicationTest, OnlyThePlayersBuffStacksShowTheirEffect) {
  const WithIdItemHashName poison(std::string_view("poison"));
  // The event's number tells whose container the stack went to: 2 is a bot's here and 1 the
  // player's. This one runs by itself first, because both events would show the same icon and word
  // and could not be told apart afterwards.
  Events().PushEvent(BuffAddStackEvent{poison, 2});
  Run(0.5f);
  EXPECT_TRUE(shown.empty()) << "a bot's container";
  Events().PushEvent(BuffAddStackEvent{poison, 1});
  Run(0.5f);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].First, GameItemExtensions::GetRichTextIcon(BuffOf("poison")));
  EXPECT_EQ(shown[0].Second, Text("poison_key"));
}

TEST_F(CombatIndicationTest, FreeTextsAreReusedAndABurstFillsThePool) {
  Damage hit;
  hit.PhysicalDamage = 5.0f;
  HitCrab(hit);
  // The run has to outlast the text, or the second hit would need another spawner and the pool
  // would hold two.
  Run(1.5f);
  HitCrab(hit);
  Run(1.5f);
  EXPECT_EQ(shown.size(), 2u);
  EXPECT_EQ(TextSpawner::Numbers(world).size(), 1u) << "the finished text shows the second hit";

  // Twenty bots hit at once: twenty texts at a time, and the next twenty use them again.
  std::vector<CombatIndicateShowerTarget*> bots;
  // Separate targets have separate queues, so the twenty hits don't wait for one another as twenty
  // hits on the crab would.
  for (int i = 0; i < 20; ++i) bots.push_back(&world.CreateObject("Bot").AddComponent<CombatIndicateShowerTarget>());
  for (int round = 0; round < 2; ++round) {
    for (CombatIndicateShowerTarget* bot : bots) Events().PushEvent(BotDamageReceiveEvent{hit, bot, false});
    Run(1.5f);
    // The spawner left from the crab's hits takes part, so the first round adds nineteen. A count
    // of 20 after the second round means that nothing was added.
    EXPECT_EQ(TextSpawner::Numbers(world).size(), 20u) << "round " << round;
  }
  // Two texts from the crab and two rounds of twenty make 42. The reused spawners are counted
  // again because Run forgets a text once it hides.
  EXPECT_EQ(shown.size(), 42u);
}

TEST_F(CombatIndicationTest, ASceneChangeDropsWhatWaited) {
  // The crab has to outlive the scene change, since HitCrab uses the same target pointer again
  // after it.
  world.KeepAcrossSceneLoads(*crab);
  world.RegisterScene("Other", [](engine::World&) {});
  Damage hit;
  hit.PhysicalDamage = 8.0f;
  hit.ElementalDamage = 4.0f;
  HitCrab(hit);
  // Long enough for the larger 8 to show, too short for the 4, which has to wait more than 0.1 s
  // after it. The change of scene must fall inside that gap, or there is nothing left to drop.
  Run(0.15f);
  ASSERT_EQ(shown.size(), 1u) << "the first showed";
  EXPECT_EQ(shower->Pending(), 1u);
  world.LoadScene("Other");
  Run(1.0f);
  EXPECT_EQ(shown.size(), 1u) << "the elemental text waited and is gone";
  EXPECT_EQ(shower->Pending(), 0u);
  HitCrab(hit);
  Run(0.5f);
  // One text from before the change and both from the new hit: the dropped 4 is not made up for.
  EXPECT_EQ(shown.size(), 3u) << "the kept crab shows new hits";
}

TEST_F(CombatIndicationTest, SpawnSettingsFallBackToTheDefaultEntry) {
  using Entry = CombatIndicateSpawnSettings::SpawnSettings;
  // Without entries, the settings answer with a built-in one: two units up, half a unit against
  // the facing, scattered within a quarter unit.
  CombatIndicateSpawnSettings empty("Empty", {});
  const Entry& fallback = empty.GetSettings(DataType::Heal);
  EXPECT_TRUE(fallback.SpawnOffset == Vector3(0, 2, 0));
  EXPECT_EQ(fallback.ForwardVectorMultiplier, -0.5f);
  EXPECT_EQ(fallback.RandomSphereRadius, 0.25f);

  Entry heal;
  heal.DataType = DataType::Heal;
  heal.SpawnOffset = {0, 3, 0};
  Entry first;
  first.SpawnOffset = {0, 1, 0};
  // Heal stands second in the list, so finding its offset of 3 shows that a matching type wins
  // over position. A type without an entry of its own gets whatever stands first, which makes the
  // order of the list matter.
  CombatIndicateSpawnSettings two("Two", {first, heal});
  EXPECT_TRUE(two.GetSettings(DataType::Heal).SpawnOffset == Vector3(0, 3, 0));
  EXPECT_TRUE(two.GetSettings(DataType::Miss).SpawnOffset == Vector3(0, 1, 0)) << "the first entry";

  // A character with the empty asset still shows its texts where the default entry puts them.
  crabTarget->SetSpawnSettings(std::make_shared<CombatIndicateSpawnSettings>("Empty", std::vector<Entry>{}));
  const Vector3 spot = Vector3(5, 2, 0) - crab->GetTransform().Forward() * 0.5f;
  // The spot is scattered anew for each call, hence twenty draws. No text has been spawned, so
  // there is no rise to allow for, just a little float rounding at the edge of the sphere.
  for (int i = 0; i < 20; ++i) EXPECT_LE(Vector3::Distance(crabTarget->GetSpawnPosition(DataType::Miss), spot), 0.25f + 1e-5f);
}

// Another handler of the same event, after the shower's.
struct LaterListener {
  // Keeps the ids in the order heard, so the test can compare the whole sequence afterwards.
  void On(const BotTemporaryEffectAddEvent& e) { heard.push_back(e.EffectId); }
  const Lifetime& GetLifetime() const { return lifetime; }
  std::vector<std::string> heard;
  Lifetime lifetime;
};

TEST_F(CombatIndicationTest, BadContentIsLoggedAndTheOtherHandlersStillHear) {
  LaterListener later;
  // Subscribed after the fixture made the shower. An error that escaped the shower's handler would
  // stop the first event before it got here, and "no_such_buff" would be absent from the list.
  Events().SubscribeTo(BindEventHandler<&LaterListener::On>(&later));
  Events().PushEvent(BotTemporaryEffectAddEvent{crabTarget, "no_such_buff"});
  Events().PushEvent(BotTemporaryEffectAddEvent{crabTarget, "haste"});
  Run(0.5f);
  EXPECT_EQ(later.heard, (std::vector<std::string>{"no_such_buff", "haste"}));
  const std::vector<std::string> errors = TakeErrors();
  // Exactly one error: the unknown id is reported once and the good "haste" that follows it not at
  // all.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("no buff \"no_such_buff\""), std::string::npos) << errors[0];
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].First, GameItemExtensions::GetRichTextIcon(BuffOf("haste")));
  // The listener is a local while the event manager belongs to the fixture, so the binding has to
  // go before the listener does. It is rebuilt from the same method and object to match the one
  // subscribed.
  Events().UnSubscribeTo(BindEventHandler<&LaterListener::On>(&later));
}

TEST_F(CombatIndicationTest, CriticalAndSlicingHitsOnBotsShakeTheMainCamera) {
  engine::GameObject& cameraObject = world.CreateObject("Camera");
  cameraObject.SetTag("MainCamera");
  cameraObject.AddComponent<engine::Camera>();
  engine::Transform& camera = cameraObject.GetTransform();
  engine::Tweens& tweens = engine::Tweens::Of(world);
  Damage hit;
  hit.PhysicalDamage = 4.0f;
  struct Case {
    bool critical, slice, shakes;
  };
  // Either flag alone is enough to shake, and a plain hit does nothing.
  for (const Case c : {Case{false, false, false}, Case{true, false, true}, Case{false, true, true}}) {
    hit.IsCritical = c.critical;
    HitCrab(hit, c.slice);
    Step(kFrame);
    Step(kFrame);
    EXPECT_EQ(tweens.IsTweening(&camera), c.shakes) << c.critical << c.slice;
    // The shake has to be over before the next case, so that each one starts with a camera at rest
    // at the origin.
    Run(1.0f);
    EXPECT_TRUE(camera.Position() == Vector3::Zero()) << "a shake ends where it began";
  }
  Events().PushEvent(PlayerDamageReceiveEvent{hit, false});
  Step();
  Step();
  EXPECT_FALSE(tweens.IsTweening(&camera)) << "the player's hits shake nothing";
}

// A picture for a person to look at: a critical hit of two types through armour over the crab,
// a miss, and a heal and an effect over the player beside it, through a camera in front.
TEST_F(CombatIndicationTest, APictureOfTheTexts) {
  playerTarget->GetTransform().SetPosition({2.5f, 0, 0});
  engine::GameObject& cameraObject = world.CreateObject("Camera");
  cameraObject.SetTag("MainCamera");
  engine::Camera& camera = cameraObject.AddComponent<engine::Camera>();
  cameraObject.GetTransform().SetPosition({3.75f, 2.5f, -13.0f});
  cameraObject.GetTransform().LookAt(Vector3(3.75f, 2.0f, 0.0f));
  Damage hit;
  hit.PhysicalDamage = 41.5f;
  hit.ElementalDamage = 12.0f;
  hit.IsCritical = true;
  hit.PhysDReducePercent = 0.3f;
  // A first heal, long gone by the picture, so that the next one shows at once.
  Events().PushEvent(PlayerHealEvent{1.0f});
  // Gives the heal queue time to show the 1 and then stay idle past its one-second pace, so the 15
  // below isn't held back beyond the picture.
  Run(2.3f);
  HitCrab(hit);
  Events().PushEvent(PlayerHealEvent{15.0f});
  Events().PushEvent(BuffAddStackEvent{WithIdItemHashName(std::string_view("poison")), 1});
  Damage miss;
  miss.IsMiss = true;
  HitCrab(miss);
  Run(0.45f);
  // The early heal counts too: 1, then the crab's two damage numbers and its miss, the heal of 15
  // and the poison effect.
  ASSERT_EQ(shown.size(), 6u);
  const std::filesystem::path path = testsupport::BuildDir() / "scene_pictures" / "combat_texts.png";
  engine::ui::ScenePicture::ThroughCamera(world, camera).Texts().SavePng(path);
  // Just the file's existence is checked; how the texts look is left to the eye.
  EXPECT_TRUE(std::filesystem::is_regular_file(path));
}

}  // namespace
}  // namespace cairn
