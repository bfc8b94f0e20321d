// The bot on the shipped game, as `cairn --bot` plays it: the game's content installed, the real
// start-up chain, and the bot's road played through taps and the stick alone, on the test's fake
// clock with the logic's clock following the frames. Both cores agree after every command; the
// milestone pictures land in the build folder under bot_pictures/.

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <functional>
#include <map>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "client/bot/bot_clock.h"
#include "client/bot/bot_road.h"
#include "client/boot/app_settings.h"
#include "client/core/game_core.h"
#include "client/ui/hud/dialogue_view.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/window_by_key.h"
#include "client/ui/window_keys.h"
#include "client/ui/yes_no_dialog.h"
#include "client/ui/shell/language_document.h"
#include "engine/app/device.h"
#include "engine/math/color.h"
#include "engine/resources/png_image.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/ui_picture.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/pets_module_cmd.h"
#include "logic/pets/pets_module.h"
#include "platform/fs/read_file.h"
#include "tests/support/client/bot_runs.h"
#include "tests/support/client/bundled_game.h"
#include "tests/support/client/layout_known_faults.h"
#include "tests/support/client/layout_survey.h"
#include "tests/support/client/shipped_game.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/source_paths.h"
#include "tests/support/temp_folder.h"

namespace cairn {
namespace {

using BotRoadTest = testsupport::ShippedBotTest;

constexpr int64_t kBotStart = 1'750'000'000'000;

// How many pixels of the PNG picture show the colour (within a few steps a channel); -1 when the
// picture cannot be read.
int ColourPixels(const std::filesystem::path& picture, engine::Color colour) {
  std::ifstream in(picture, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  engine::PngImage image;
  try {
    image = engine::DecodePng(bytes);
  } catch (const engine::PngError&) {
    return -1;
  }
  if (image.Channels < 3) return 0;
  const int want[] = {static_cast<int>(std::lround(colour.r * 255.0f)), static_cast<int>(std::lround(colour.g * 255.0f)),
                      static_cast<int>(std::lround(colour.b * 255.0f))};
  int found = 0;
  const std::size_t step = static_cast<std::size_t>(image.Channels);
  for (std::size_t at = 0; at + 2 < image.Pixels.size(); at += step) {
    bool near = true;
    for (std::size_t c = 0; c < 3 && near; ++c) near = std::abs(image.Pixels[at + c] - want[c]) <= 6;
    if (near) ++found;
  }
  return found;
}

// In the network mode: frames until the server has confirmed the road's commands, or it failed.
bool PlayedAndConfirmed(testsupport::ShippedGame& game, const std::shared_ptr<bot::BotRun>& run) {
  game.timer = std::make_shared<bot::FrameClockTimer>(game.engine.clock, kBotStart);
  game.Start(run);
  return game.engine.driver.RunUntilServed(
      [&] {
        return run->Report.Failed || !game.err.str().empty() ||
               game.out.str().find("cairn: the game server confirmed every command") != std::string::npos;
      },
      std::chrono::seconds(240));
}


TEST_F(BotRoadTest, TheFirstStretchPlaysFromTheStartUpOverTheMapToAnIslandAndBackHome) {
  testsupport::ShippedGame game{engine};
  const auto run = MakeRun(bot::FirstStretch(), "first_stretch");
  ASSERT_TRUE(Play(game, run)) << told.str() << game.out.str() << game.err.str();
  ASSERT_TRUE(run->Report.Finished) << run->Report.Failure << "\n" << told.str() << game.err.str();

  EXPECT_EQ(run->Report.StepsDone, Names(bot::FirstStretch()));
  // The trips were commands of the game's own screens.
  EXPECT_GT(run->Report.Commands, 0);
  EXPECT_EQ(run->Report.Disagreements, 0);
  EXPECT_TRUE(game.CoresAgree());
  for (const char* milestone : {"home", "global_map", "island_picked", "island_hud"}) {
    EXPECT_TRUE(std::filesystem::is_regular_file(run->Settings.PictureFolder / (std::string(milestone) + ".png")))
        << milestone;
  }
}

// A bundled language document, read as the game reads it.
ui::LanguageDocumentRead BundledLanguage(const char* name) {
  return ui::ReadLanguageDocument(
      ReadRegularFile(testsupport::BundledDataDir() / "Localization" / name, ui::kMaxLanguageDocumentBytes).Content.value_or(""));
}

// What the screen shows that a Japanese player should not read: "#" + key for want of a text, a
// key itself, or one of the game's English texts left where its Japanese differs.
std::vector<std::string> UnreadLabels(engine::World& world, const ui::LanguageTexts& english,
                                      const ui::LanguageTexts& japanese) {
  std::map<std::string, std::string, std::less<>> keyOfEnglish;
  for (const auto& [key, text] : english) keyOfEnglish.emplace(text, key);
  std::vector<std::string> shown;
  for (const engine::Text* text : world.FindObjectsOfType<engine::Text>()) shown.push_back(text->GetText());
  for (const engine::RichText* text : world.FindObjectsOfType<engine::RichText>()) shown.push_back(text->GetText());
  std::vector<std::string> unread;
  for (const std::string& text : shown) {
    const bool missing = text.size() > 1 && text[0] == '#' && std::isalpha(static_cast<unsigned char>(text[1])) != 0;
    const auto asEnglish = keyOfEnglish.find(text);
    const bool leftInEnglish = asEnglish != keyOfEnglish.end() && japanese.at(asEnglish->second) != text;
    if (missing || english.contains(text) || leftInEnglish) unread.push_back(text);
  }
  return unread;
}

// A phone set to Japanese, with the bundled English and Japanese texts that tell what its screens
// show that a Japanese player should not read.
struct JapanesePhone {
  ui::LanguageDocumentRead english = BundledLanguage("en.json");
  ui::LanguageDocumentRead japanese = BundledLanguage("ja.json");
  engine::test::EngineHarness harness{
      [](engine::ApplicationSettings& s) { s.Device.Language = engine::SystemLanguage::Japanese; }};

  std::string DocumentErrors() const { return english.Error + japanese.Error; }
  std::vector<std::string> Unread(engine::World& world) const { return UnreadLabels(world, english.Texts, japanese.Texts); }
};

// The road the main job plays, on a new game: the tutorial followed to its end, a fight with its
// loot, crafting and building at home, the motorbike workshop repaired and its motorcycle ridden,
// the shop, a quest, a club set to become a spear on an isle's workbench, a wild pet taken in, a death away from home and the buy-back, the nickname
// changed, then the sign-out's reload in process; every step done, both cores agreeing after every
// command, the stretches' milestones drawn. Played on the harness given, whose phone's language
// the game starts in; atMilestone, where given, looks at each milestone's screen as it is drawn.
void PlayTheWholeRoad(engine::test::EngineHarness& harness, const std::string& folder, std::ostringstream& told,
                      const std::function<void(engine::World&, const std::string&)>& atMilestone = {}) {
  testsupport::ShippedGame game{harness};
  const auto run = testsupport::MakeBotRun(bot::WholeRoad(), folder, told);
  if (atMilestone) {
    run->Settings.SavePicture = [atMilestone, save = run->Settings.SavePicture](engine::World& world,
                                                                                  const std::filesystem::path& picture) {
      atMilestone(world, picture.stem().string());
      save(world, picture);
    };
  }
  ASSERT_TRUE(testsupport::PlayBot(game, run)) << told.str() << game.out.str() << game.err.str();
  ASSERT_TRUE(run->Report.Finished) << run->Report.Failure << "\n" << told.str() << game.err.str();

  EXPECT_EQ(run->Report.StepsDone, testsupport::StepNames(bot::WholeRoad()));
  EXPECT_NE(told.str().find("a new game: its first session"), std::string::npos) << told.str();
  EXPECT_NE(told.str().find("the tutorial runs"), std::string::npos) << told.str();
  EXPECT_NE(told.str().find("killed: "), std::string::npos) << told.str();
  // The sign-out at its end started the game again in this process, from the save at the hash
  // the reload left.
  ASSERT_EQ(game.result.Reloads.size(), 1u) << game.out.str();
  EXPECT_EQ(game.result.StartHash, game.result.Reloads.front());
  EXPECT_TRUE(game.result.Continued);
  // The pet the road fed holds its food and water as the logic keeps them.
  GameCore* core = GameCore::Instance(harness.world);
  ASSERT_NE(core, nullptr);
  const PetsModule& pets = *MemberOf<PetsModuleCmd>(core->SharedLogicCommands()).operator->();
  EXPECT_GT(pets.GetProvisionInfoProvider().GetSupply(PetsProvisionType::Food), 0);
  EXPECT_GT(pets.GetProvisionInfoProvider().GetSupply(PetsProvisionType::Water), 0);
  EXPECT_EQ(run->Report.Disagreements, 0);
  EXPECT_TRUE(game.CoresAgree());
  for (const char* milestone : {"home", "tutorial_hand_on_stick", "island_fight", "loot", "craft_in_hand", "bench",
                                "building", "motorcycle_ride", "motorcycle_bag", "shop", "quest", "pet_taken_in",
                                "location_offer", "compare_label", "death", "ferryman_talk", "buy_back", "pen_built", "pet_fed", "pets", "nickname"}) {
    EXPECT_TRUE(std::filesystem::is_regular_file(run->Settings.PictureFolder / (std::string(milestone) + ".png")))
        << milestone;
  }
  // The motorcycle and the nickname as the pictures show them: what each screen alone draws, in
  // its own colour, against the picture of home on foot.
  EXPECT_NE(told.str().find("the workshop gave way to the motorcycle"), std::string::npos) << told.str();
  EXPECT_NE(told.str().find("the charge went from "), std::string::npos) << told.str();
  EXPECT_NE(told.str().find("the settings read the nickname "), std::string::npos) << told.str();
  const auto pixels = [&](const char* milestone, engine::Color colour) {
    return ColourPixels(run->Settings.PictureFolder / (std::string(milestone) + ".png"), colour);
  };
  const engine::Color charge{0.95f, 0.75f, 0.15f, 1.0f};      // the HUD's charge bar, shown while riding
  const engine::Color chargeButton{0.3f, 0.62f, 0.28f, 1.0f};  // the bag window's charge button
  const engine::Color nameField{0.92f, 0.92f, 0.9f, 1.0f};     // the nickname window's field
  EXPECT_GT(pixels("motorcycle_ride", charge), 1000) << "the ride shows the HUD's charge";
  EXPECT_LT(pixels("home", charge), pixels("motorcycle_ride", charge) / 4);
  EXPECT_GT(pixels("motorcycle_bag", chargeButton), 1000) << "the bag shows its charge panel";
  EXPECT_LT(pixels("home", chargeButton), pixels("motorcycle_bag", chargeButton) / 4);
  const engine::Color offerBack{0.2f, 0.24f, 0.3f, 1.0f};     // the island panel's shop offer
  EXPECT_GT(pixels("location_offer", offerBack), pixels("island_panel", offerBack) + 5000)
      << "the cannibals' isle's panel shows its offer, the reef's none";
  // The isle's workbench turning the club into a spear: the compare label's better stats in the
  // bench's green, which the home bench's craft (no weapon into a weapon) never shows.
  const engine::Color better{158.0f / 255.0f, 233.0f / 255.0f, 37.0f / 255.0f, 1.0f};
  EXPECT_NE(told.str().find("the craft left running"), std::string::npos) << told.str();
  EXPECT_GT(pixels("compare_label", better), 100) << "the bench compares the spear with the club";
  EXPECT_LT(pixels("bench", better), pixels("compare_label", better) / 4);
  EXPECT_GT(pixels("nickname", nameField), 5000) << "the nickname window shows its field";
  EXPECT_LT(pixels("home", nameField), pixels("nickname", nameField) / 4);
}

// The layout faults of what a milestone's screen shows in front: its front window, the HUD when
// no window stands over it. The global map's island markers and pointers follow the world under
// its widgets (the layout check reads each marker over its own island); so do the building
// mode's buttons, which stand over the building they move, remove or upgrade wherever it was
// placed, off the screen until the camera is dragged to it, as a marker is until the map is.
// A talk stands over the HUD on a canvas of its own: the two are read as one screen.
// A fault's picture is saved as <pictures>_<milestone>.png, so each road keeps its own.
std::string LayoutFaultsInFront(engine::World& world, const std::string& milestone, const std::string& pictures = "milestone") {
  if (ui::YesNoDialog::IsActive(world)) return {};
  const ui::UiWindowsManager& windows = ui::UiWindowsManager::Instance(world);
  const ui::WindowTypes& types = ui::WindowTypes::Of(world);
  for (const std::string& key : types.Names()) {
    if (!windows.IsLastActiveSibling(types.Find(key))) continue;
    ui::IUiWindow* window = ui::WindowByKey(world, key, "the milestone's layout check");
    if (window == nullptr) return {};
    std::vector<const engine::GameObject*> screen{&window->WindowObject()};
    if (const ui::DialogueView* talk = ui::DialogueView::Current(world)) screen.push_back(&talk->GetGameObject());
    const std::string name = pictures + "_" + milestone;
    std::vector<ui::layout::Fault> faults = testsupport::CheckScreen(world, screen, name);
    std::erase_if(faults, [&key](const ui::layout::Fault& f) {
      // The faults still to mend are listed once, for every check (the boot test holds them).
      if (testsupport::FindKnownLayoutFault(key, f) != testsupport::kUnknownLayoutFault) return true;
      if (testsupport::OnAKnownFaultsText(key, f)) return true;
      const auto moving = [](const std::string& name) {
        return name.rfind("GlobalMapUI/Locations/", 0) == 0 || name.rfind("GlobalMapUI/Pointers/", 0) == 0 ||
               name.rfind("BuildingUI/BuildButtons/", 0) == 0;
      };
      return moving(f.First) || moving(f.Second);
    });
    return faults.empty() ? std::string() : key + " in front: " + testsupport::DescribeFaults(name, faults);
  }
  return {};
}

// Every milestone's screen reads cleanly: nothing in front is covered, cut or off the screen.
TEST_F(BotRoadTest, TheWholeRoadPlaysANewGameThrough) {
  std::string faults;
  PlayTheWholeRoad(engine, "whole_road", told,
                   [&](engine::World& world, const std::string& milestone) { faults += LayoutFaultsInFront(world, milestone); });
  EXPECT_EQ(faults, "");
}

// The same on a Japanese phone: the game starts in Japanese, the road finds its islands, shop
// tabs, entries, recipes, quest and mails by what they read in Japanese, and every milestone's
// screen reads Japanese (no raw key, no English left where the Japanese differs) and reads
// cleanly as the English road's do: Japanese texts run to other widths and lines stand taller.
TEST_F(BotRoadTest, TheWholeRoadPlaysANewGameThroughOnAJapanesePhone) {
  JapanesePhone phone;
  ASSERT_EQ(phone.DocumentErrors(), "");
  engine::test::EngineHarness& harness = phone.harness;
  std::vector<std::string> unread;
  std::set<std::string> looked;
  std::string faults;
  PlayTheWholeRoad(harness, "whole_road_ja", told, [&](engine::World& world, const std::string& milestone) {
    looked.insert(milestone);
    for (const std::string& text : phone.Unread(world)) unread.push_back(milestone + ": " + text);
    faults += LayoutFaultsInFront(world, milestone, "milestone_ja");
  });
  EXPECT_EQ(ui::GameLocalization::Of(harness.world).CurrentLanguage(), ui::GameLocalization::LanguageType::ja);
  EXPECT_GE(looked.size(), 19u) << "every milestone's screen read";
  EXPECT_EQ(unread, std::vector<std::string>{});
  EXPECT_EQ(faults, "");
  harness.world.DestroyAllObjects();
}

// A new player on a Japanese phone: the game starts in Japanese and the first stretch plays over
// the same screens, the bot sailing home by the name the Japanese map shows. At home, on the map,
// with the island picked and ashore, every label reads Japanese; the milestones are drawn.
TEST_F(BotRoadTest, TheFirstStretchPlaysInJapaneseOnAJapanesePhoneEveryLabelReadingJapanese) {
  JapanesePhone phone;
  ASSERT_EQ(phone.DocumentErrors(), "");
  engine::test::EngineHarness& harness = phone.harness;
  testsupport::ShippedGame game{harness};
  std::vector<std::string> unread;
  int looks = 0;
  const auto look = [&](const std::string& where) {
    return bot::BotStep{"read the labels " + where, 5, [&, where](bot::BotContext& c) {
                          ++looks;
                          for (const std::string& text : phone.Unread(c.World())) {
                            unread.push_back(where + ": " + text);
                          }
                          return bot::StepOutcome::Done();
                        }};
  };
  const auto run = MakeRun({bot::ReachTheGame(), bot::ChooseFirstLooks(), bot::ClearTheScreen("clear the screen at home"),
                            look("at home"), bot::WalkOffTheIsland(), bot::CloseMapAnnouncements(), look("on the map"),
                            bot::SailToAnIsland(), look("with the island picked"), bot::GoAshore(),
                            bot::ClearTheScreen("clear the screen ashore"), look("ashore"), bot::WalkOffTheIsland(),
                            bot::CloseMapAnnouncements(), bot::SailTo("Home island"),
                            bot::GoAshore(), bot::ClearTheScreen("clear the screen at home again")},
                           "first_stretch_ja");
  ASSERT_TRUE(Play(game, run)) << told.str() << game.out.str() << game.err.str();
  ASSERT_TRUE(run->Report.Finished) << run->Report.Failure << "\n" << told.str() << game.err.str();
  EXPECT_EQ(run->Report.Disagreements, 0);
  EXPECT_TRUE(game.CoresAgree());
  EXPECT_EQ(ui::GameLocalization::Of(harness.world).CurrentLanguage(), ui::GameLocalization::LanguageType::ja);
  EXPECT_EQ(looks, 4);
  EXPECT_EQ(unread, std::vector<std::string>{});
  for (const char* milestone : {"home", "global_map", "island_picked", "island_hud"}) {
    EXPECT_TRUE(std::filesystem::is_regular_file(run->Settings.PictureFolder / (std::string(milestone) + ".png")))
        << milestone;
  }
  harness.world.DestroyAllObjects();
}

// A step that the screens never let finish fails at its frame limit, naming itself, the window in
// front and the last command, with a picture of the screen; no later step runs.
TEST_F(BotRoadTest, AStuckStepFailsNamingItselfTheWindowInFrontAndTheLastCommandWithAPicture) {
  testsupport::ShippedGame game{engine};
  bot::BotRoad road{bot::ReachTheGame(), bot::ChooseFirstLooks(),
                    {"wait for a window nobody opens", 20,
                     [](bot::BotContext& c) { return c.Shows(ui::window_keys::kShopUI) ? bot::StepOutcome::Done() : bot::StepOutcome::Going(); }},
                    {"never reached", 20, [](bot::BotContext&) { return bot::StepOutcome::Done(); }}};
  const auto run = MakeRun(std::move(road), "stuck_step");
  ASSERT_TRUE(Play(game, run)) << told.str() << game.err.str();
  ASSERT_TRUE(run->Report.Failed) << told.str();
  EXPECT_EQ(run->Report.FailedStep, "wait for a window nobody opens");
  EXPECT_NE(run->Report.Failure.find("step \"wait for a window nobody opens\" failed: not done within 20 frames"),
            std::string::npos)
      << run->Report.Failure;
  // The window in front is named (the HUD, or the tutorial's hand pointing over it).
  EXPECT_NE(run->Report.Failure.find("; in front: "), std::string::npos) << run->Report.Failure;
  EXPECT_EQ(run->Report.Failure.find("; in front: no window;"), std::string::npos) << run->Report.Failure;
  // The first looks' free choice was a command of the gender window's.
  EXPECT_EQ(run->Report.Failure.find("last command: none yet"), std::string::npos) << run->Report.Failure << told.str();
  EXPECT_TRUE(std::filesystem::is_regular_file(run->Settings.PictureFolder / "failure.png"));
  EXPECT_EQ(run->Report.StepsDone, (std::vector<std::string>{"reach the game", "choose the first looks"}));
}

// `cairn --bot` as the main job runs it, headless on the bot's own frame clock: a road played to
// its end, and a second run on the same folder continues from the save at the hash the first
// left, whose logic clock goes on after the first run's last command however far its frames ran
// ahead of the wall clock.
TEST(BotMainJobTest, ASecondRunOnTheSameFolderContinuesAtTheHashTheFirstLeft) {
  const test::TempFolder folder("bot-main-job");
  const AppSettings settings = testsupport::BundledSettingsOn(folder.Path());
  std::ostringstream out;
  std::ostringstream err;
  HeadlessOptions options;
  options.Log = std::make_shared<CapturingEngineLog>();
  options.Bot = std::make_shared<bot::BotRun>();
  // The road as far as ashore on the island: its commands are the save's.
  options.Bot->Road = {bot::ReachTheGame(), bot::ChooseFirstLooks(), bot::ClearTheScreen("clear the screen"),
                       bot::WalkOffTheIsland(), bot::CloseMapAnnouncements(), bot::SailToAnIsland(), bot::GoAshore()};
  const HeadlessRunResult first = RunHeadlessGameInLoop(settings, out, err, options);
  ASSERT_EQ(first.ExitCode, 0) << options.Bot->Report.Failure << "\n" << out.str() << err.str();
  EXPECT_TRUE(options.Bot->Report.Finished);
  EXPECT_FALSE(first.Continued);

  // The second run only arrives where the first left the player and looks round.
  options.Bot = std::make_shared<bot::BotRun>();
  options.Bot->Road = {bot::ReachTheGame(), bot::ClearTheScreen("clear the screen")};
  const HeadlessRunResult second = RunHeadlessGameInLoop(settings, out, err, options);
  ASSERT_EQ(second.ExitCode, 0) << options.Bot->Report.Failure << "\n" << out.str() << err.str();
  EXPECT_TRUE(second.Continued);
  EXPECT_EQ(second.StartHash, first.FinalHash);
  EXPECT_EQ(options.Bot->Report.Disagreements, 0);
}

// The network mode: the same road against the game server's double on loopback, whose core
// replays each command and answers its hash. The server refuses a command stamped later than its
// own clock: the bot's frames run faster than real time, and its logic clock is held at the time
// synchronised with the server, whether that lies far ahead of the bot's start (the system's
// clock) or starts where the bot's does and goes on at real time.
class BotNetworkTest : public BotRoadTest {};

TEST_F(BotNetworkTest, TheFirstStretchPlaysInNetworkModeEveryCommandConfirmedByTheServer) {
  const auto realStart = std::chrono::steady_clock::now();
  const std::function<int64_t()> fromTheBotsStart = [realStart] {
    return kBotStart + std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - realStart).count();
  };
  struct Case {
    const char* Name;
    std::function<int64_t()> ServerClock;
  };
  for (const Case& c : {Case{"the system's clock", {}}, Case{"from the bot's start, at real time", fromTheBotsStart}}) {
    SCOPED_TRACE(c.Name);
    engine::test::EngineHarness harness;
    testsupport::BundledGameServer server("player-7", c.ServerClock);
    testsupport::ShippedGame game{harness, [&](AppSettings& s) {
                                    s.LoadMode = LoadModes::Network;
                                    s.Server = server.Server.EndPoint();
                                    s.Account = "player-7";
                                  }};
    const auto run = MakeRun(bot::FirstStretch(), std::string("network_") + (c.ServerClock ? "real_time" : "system"));
    ASSERT_TRUE(PlayedAndConfirmed(game, run)) << told.str() << game.out.str() << game.err.str();
    ASSERT_TRUE(run->Report.Finished) << run->Report.Failure << "\n" << told.str() << game.err.str();
    EXPECT_EQ(run->Report.StepsDone, Names(bot::FirstStretch()));
    EXPECT_EQ(game.err.str(), "");
    EXPECT_NE(game.out.str().find("cairn: the game server confirmed every command"), std::string::npos) << game.out.str();
    // The trips were the screens' commands, and the server ran every one to the client's hash.
    EXPECT_GT(run->Report.Commands, 0);
    EXPECT_EQ(game.result.FinalHash, server.Server.ModulesHash());
    EXPECT_GE(server.Server.Applied().size(), static_cast<size_t>(run->Report.Commands));
    harness.world.DestroyAllObjects();
  }
}

}  // namespace
}  // namespace cairn
