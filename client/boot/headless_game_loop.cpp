#include "client/boot/headless_game_loop.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <exception>
#include <filesystem>
#include <set>
#include <thread>

#include "client/boot/headless_start_screen.h"
#include "client/bot/bot_clock.h"
#include "client/bot/bot_player.h"
#include "client/ui/shell/account_views.h"
#include "client/ui/ui_window.h"
#include "client/ui/shell/customization_views.h"
#include "client/ui/shell/new_content_ui.h"
#include "client/ui/shell/profile_views.h"
#include "client/ui/shell/settings_ui.h"
#include "client/ui/shell/start_scene_ui.h"
#include "client/boot/installers.h"
#include "client/boot/tasks/logic_core_task.h"
#include "serialization/core/composite_resolver_serializer.h"
#include "client/boot/world_content.h"
#include "client/character/animation/character_rigs.h"
#include "client/character/player_template.h"
#include "client/boot/save_loading.h"
#include "client/core/bootstrap_ui.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/notifications/push_notification_manager.h"
#include "client/play/rate_us_pop_up.h"
#include "client/resources/client_scenes.h"
#include "client/resources/resource_manager.h"
#include "client/resources/scene_loader.h"
#include "client/resources/scene_names.h"
#include "client/sound/bundled_sound_groups.h"
#include "client/sound/sound_player.h"
#include "client/ui/global_map/elevator_window.h"
#include "client/ui/phrases/phrases_shower.h"
#include "client/ui/global_map/global_map_ui.h"
#include "client/ui/global_map/location_pop_up.h"
#include "client/ui/global_map/new_location_pop_up.h"
#include "client/ui/hints/hint_view.h"
#include "client/ui/hud/dialogue_view.h"
#include "client/ui/hud/game_hud.h"
#include "client/ui/quests/achievements_ui.h"
#include "client/ui/quests/daily_templates.h"
#include "client/ui/quests/diary_templates.h"
#include "client/ui/quests/quest_templates.h"
#include "client/ui/quests/received_resources_pop_up.h"
#include "client/ui/items/resources_trader_window.h"
#include "client/ui/items/motorcycle_bag_window.h"
#include "client/ui/items/revival_trader_window.h"
#include "client/ui/hud/hud_scene_windows.h"
#include "client/ui/hud/hud_template.h"
#include "client/ui/build/building_ui.h"
#include "client/ui/craft/in_hand_craft_view.h"
#include "client/ui/craft/upgrade_pop_up.h"
#include "client/ui/craft/work_bench_window.h"
#include "client/ui/hud/game_pop_ups.h"
#include "client/ui/hud/loot_box_reward_window.h"
#include "client/ui/items/player_inventory_ui.h"
#include "client/ui/items/pocket_bag_panels.h"
#include "client/ui/items/storage_names.h"
#include "client/ui/pets/pets_install.h"
#include "client/ui/shell/game_item_extensions.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/shell/shell_install.h"
#include "client/ui/items/mail_windows_install.h"
#include "client/ui/shop/loot_box_windows_install.h"
#include "client/ui/shop/offer_windows_install.h"
#include "client/ui/shop/premium_install.h"
#include "client/ui/shop/shop_install.h"
#include "client/ui/window_system.h"
#include "client/resources/trip_landing.h"
#include "client/tutorial/animated_hand_tutorial_ui.h"
#include "client/tutorial/tutorial_cloud_prefs.h"
#include "client/world/minimap/mini_map.h"
#include "client/world/population/island_scenes.h"
#include "core/defs/definitions.h"
#include "core/events/event_handler.h"
#include "core/logging/logger.h"
#include "core/executors/double_logic_command_executor.h"
#include "core/executors/save_file.h"
#include "core/logic/commands_history_module.h"
#include "core/logic/modules_changes_tracker.h"
#include "core/logic/shared_logic_core.h"
#include "engine/app/application.h"
#include "engine/async/main_loop.h"
#include "engine/loop/frame_loop.h"
#include "engine/scene/world.h"
#include "engine/time/clock.h"
#include "engine/time/wall_clock.h"
#include "engine/time/wall_time_text.h"
#include "engine/web/web_request.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/global_map_travel_module_cmd.h"
#include "logic/game_library.h"
#include "net/auth/identity_provider.h"
#include "net/auth/social_manager.h"
#include "net/contract/network_manager.h"
#include "net/executors/with_server_command_executor.h"
#include "net/time/shared_time.h"
#include "services/crash/crash_handler_controllers.h"
#include "services/gamestats/game_stats_service.h"

namespace cairn {
namespace {

// The seed the tests' worlds draw from (tests/support/engine/engine_harness.h): the main job plays
// the world the bot's tests play. On another seed the road met an island whose south edge the
// stick never reached.
constexpr std::uint64_t kBotWorldSeed = 12345;
constexpr std::int64_t kBotLogicStartMs = 1'750'000'000'000;  // 2025-06-15 15:06:40 UTC

// The UI over the scene top down, about the player. A picture that cannot be written is told,
// and changes nothing of the session's result.
void DrawUiPicture(engine::World& world, const std::filesystem::path& path, const HeadlessOptions& options,
                   std::ostream& out, std::ostream& err) {
  if (path.empty()) return;
  if (!options.SavePicture) {
    err << "cairn: the UI picture " << path.string() << " is not drawn: this run has no picture library\n";
    return;
  }
  try {
    options.SavePicture(world, path);
    out << "UI picture: " << path.string() << "\n";
  } catch (const std::exception& e) {
    err << "cairn: " << e.what() << "\n";
  }
}

// This desktop player has no local notifications; the run tells what a phone's first pass would
// schedule on the game as it started (local times, with their titles).
void TellLocalNotifications(engine::World& world, Commands& commands, std::ostream& out, std::ostream& err) {
  try {
    const std::vector<push::PushData> list = PushNotificationManager::Instance(world).PlanPushes(commands);
    out << "cairn: local notifications: none on this desktop player; a phone would schedule " << list.size() << "\n";
    ui::GameLocalization& texts = ui::GameLocalization::Of(world);
    for (const push::PushData& push : list) {
      out << "  " << push.Id << " at " << engine::FormatGeneral(push.Date) << ": \"" << texts.Localize(push.Id + "_title")
          << "\"\n";
    }
  } catch (const std::exception& e) {
    err << "cairn: the local notifications could not be planned: " << e.what() << "\n";
  }
}

// What lies in folder under the names a save is kept aside as.
std::set<std::string> KeptAsideNames(const std::filesystem::path& folder) {
  std::set<std::string> names;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.find(".corrupt-") != std::string::npos) names.insert(name);
  }
  return names;
}

// Every line with its level in front, as the logic's loggers write theirs, so that what the
// start-up tells reads as information and only its warnings and errors stand out.
class LevelledLog final : public EngineLog {
 public:
  explicit LevelledLog(std::shared_ptr<EngineLog> sink) : sink_(std::move(sink)) {}
  void Write(EngineLogChannel channel, std::string_view line) override {
    for (const LogLevel level : {LogLevel::Trace, LogLevel::Debug, LogLevel::Information, LogLevel::Warning,
                                 LogLevel::Error, LogLevel::Critical}) {
      if (line.starts_with(LogLevelName(level) + " ")) return sink_->Write(channel, line);
    }
    const std::string_view level = channel == EngineLogChannel::Plain     ? "Information "
                                   : channel == EngineLogChannel::Warning ? "Warning "
                                                                          : "Error ";
    sink_->Write(channel, std::string(level) + std::string(line));
  }

 private:
  std::shared_ptr<EngineLog> sink_;
};

// The account the network mode signs in with: a given server token, or this device at the
// account service (whose secrets come from their file, never from the source tree).
auth::AccountConfig HeadlessAccount(const AppSettings& settings, const std::string& deviceId) {
  auth::AccountConfig account;
  account.DeviceUniqueIdentifier = deviceId;
  account.GameVersion = std::string(kAppVersion);
  if (settings.AccountService.empty()) {
    account.ServerToken = settings.Account;
    return account;
  }
  account.AuthServerUrl = settings.AccountService;
  account.IdentityUrl = settings.IdentityService.empty() ? settings.AccountService : settings.IdentityService;
  if (!settings.AccountSecretsPath.empty()) account.Secrets = auth::LoadAccountSecrets(settings.AccountSecretsPath);
  // Left empty: the commands the server has not confirmed stay in the online executor's own
  // queue, which sends them again; sending them through the account service as well would play
  // them twice.
  account.CachedCommandsQueuePath.clear();
  return account;
}

}  // namespace

void HeadlessBootRunner::Start() {
  engine::World& world = GetWorld();
  const std::filesystem::path folder = world.App().PersistentDataPath();
  startedAt_ = std::chrono::steady_clock::now();
  *out_ << "cairn: definitions " << settings_.DefinitionsPath.string() << ", data folder " << folder.string() << "\n";
  lock_ = LockDataFolder(folder, *out_, *err_);
  if (!lock_) return End(1);
  saveWasThere_ = std::filesystem::is_regular_file(folder / SaveFileName);
  flushedWasThere_ = std::filesystem::is_regular_file(FlushedSavePath(folder / SaveFileName));
  const std::set<std::string> kept = KeptAsideNames(folder);
  keptBefore_.assign(kept.begin(), kept.end());
  network_ = settings_.LoadMode == LoadModes::Network;
  if (options_.Bot) {
    bot::BotSettings botSettings = options_.Bot->Settings;
    if (network_) {
      // Against a server the run ends once the server has confirmed the road's commands: the
      // runner quits, not the bot.
      botQuits_ = botSettings.QuitWhenDone;
      botSettings.QuitWhenDone = false;
      // Its logic clock never passes the server's: a command stamped later is refused.
      if (auto* frames = dynamic_cast<bot::FrameClockTimer*>(options_.Timer.get())) {
        frames->HoldBelow([]() -> std::optional<int64_t> {
          SharedTime& time = SharedTime::Instance();
          if (!time.Synced()) return std::nullopt;
          return time.GetSyncedTimestamp();
        });
        // Nor does it read before the commands a killed run left in its log: the start replays
        // those the server's game lacks, and refuses a command stamped after the clock.
        if (const auto logged = LastCommandTimeInLog(folder / "commandsQueue.dat", *CompositeResolverSerializer::Shared())) {
          frames->NotBefore(*logged);
        }
      }
    }
    // After an in-process reload the new start's bot goes on where the torn-down one was.
    GetGameObject().AddComponent<bot::BotPlayer>(options_.Bot->Road, std::move(botSettings), &options_.Bot->Report,
                                                 options_.Bot->Progress);
  }
  try {
    StartupSettings startup;
    startup.Platform.Timer = options_.Timer;
    startup.DefinitionsFile = settings_.DefinitionsPath;
    if (network_) {
      startup.Config = ConfigSettingsFor(settings_, false);
      startup.Platform.Account = HeadlessAccount(settings_, world.App().Device().UniqueIdentifier);
      HeadlessSignIn::Of(world).AccountService = settings_.AccountService;
      // Nobody taps in a run: its start screen is played for it, by the bot where one plays.
      HeadlessSignIn::Of(world).PlayedByTheBot = options_.Bot != nullptr;
      HeadlessStartScreen::Ensure(world);
    } else if (options_.GamesPlatform) {
      startup.Config = ConfigSettingsFor(settings_, true);
      startup.Platform.GamesPlatform = options_.GamesPlatform;
    }
    SetStartupSettings(world, std::move(startup));
    GameCore::InitializeGameCore(world);
    // Told just before the core starts the session: the game as it was loaded.
    InGameEventManager& events = GameCore::Instance(world)->GameEvents();
    events.SubscribeTo(BindEventHandler<&HeadlessBootRunner::OnGameCoreInitialize>(this));
    events.SubscribeTo(BindEventHandler<&HeadlessBootRunner::OnGameIncompatible>(this));
  } catch (const std::exception& e) {
    Say(std::string("the game could not start: ") + e.what());
    End(1);
  }
}

void HeadlessBootRunner::OnGameCoreInitialize(const GameCoreInitializeEvent&) {
  GameCore* core = GameCore::Instance(GetWorld());
  if (core == nullptr) return;
  if (auto logic = core->GetService<SharedLogicCore>()) {
    loadedHash_ = logic->GetRequiredService<IModulesChangesTracker>()->ModulesHash();
    // A bot's run on its own frame clock may have played further than the wall clock has gone:
    // the logic's clock goes on from the saved game's last command, never back before it.
    if (auto* frames = dynamic_cast<bot::FrameClockTimer*>(options_.Timer.get())) {
      frames->NotBefore(logic->GetRequiredService<CommandsHistoryModule>()->Data().LastCommandTimeStamp.Value);
    }
  }
  // The desktop player carries no sound files: the sound groups the definitions name play
  // silent clips. They are there before the session's first command plays a sound, and in the
  // resources map, which the start-up read before the definitions were known: the map is
  // written anew and read again.
  if (process_->SoundGroups || !core->GetDefinitions()) return;
  process_->SoundGroups = true;
  RegisterBundledSoundGroups(GetWorld().App().Resources(), *core->GetDefinitions());
  if (const auto resources = core->GetService<ResourceManager>()) {
    GetWorld().App().Resources().ReleaseUnused();
    resources->Mapped().ReadAgain();
  }
}

void HeadlessBootRunner::OnGameIncompatible(const contract::GameIncompatibleWithServerEvent& e) {
  Say("the server refused this game: " + std::string(EnumName(e.Error).value_or("Unknown")));
}

bool HeadlessBootRunner::CheckNetwork() {
  engine::World& world = GetWorld();
  HeadlessSignIn& signIn = HeadlessSignIn::Of(world);
  if (!signIn.Failure.empty()) {
    Say(signIn.Failure);
    End(1);
    return false;
  }
  if (!signIn.Told.empty() && !toldSignIn_) {
    toldSignIn_ = true;
    *out_ << "cairn: " << signIn.Told << "\n";
  }
  GameCore* core = GameCore::Instance(world);
  if (!core) return true;
  if (!factory_) {
    factory_ = std::dynamic_pointer_cast<NetworkCommandExecutorFactory>(core->GetService<ICommandExecutorFactory>());
  }
  // A given token cannot change within a run: its refusal ends the start-up rather than a round
  // of attempts with it until the time runs out.
  const std::shared_ptr<auth::ISocialManager>& social = core->SocialsManager();
  const auto* given = dynamic_cast<const auth::GivenTokenIdentity*>(social ? social->Identity().get() : nullptr);
  if (given && given->Refused()) {
    const auto manager = core->GetService<contract::NetworkManager>();
    const auto reason = manager ? manager->LastRefusal() : std::nullopt;
    Say("the game server refused the account's token: " +
        (reason ? std::string(EnumName(*reason).value_or("unknown")) : std::string("unknown")));
    End(1);
    return false;
  }
  return true;
}

void HeadlessBootRunner::Say(const std::string& text) { *err_ << ("cairn: " + text + "\n") << std::flush; }

void HeadlessBootRunner::Update() {
  if (ended_) return;
  engine::World& world = GetWorld();
  if (network_ && !CheckNetwork()) return;
  GameCore* core = GameCore::Instance(world);
  // The local executor's maker answers only while the start-up's container does.
  if (core && !network_ && !local_) {
    local_ = std::dynamic_pointer_cast<LocalExecutorsFactory>(core->GetService<ICommandExecutorFactory>());
  }
  // Judged after the frame's updates and animations (LateUpdate).
  if (confirming_) return;
  if (core && core->IsSessionStarted()) {
    // As the start scene does once the player is in: the loading scene takes the player to the
    // saved location (home for a new game), and the session plays there.
    if (!travelling_) {
      travelling_ = true;
      // The resources added here stay the app's across an in-process reload: added once.
      const bool firstStart = !process_->DefinedContent;
      process_->DefinedContent = true;
      // The desktop player carries no item pictures: the HUD's buttons show plain ones.
      if (firstStart) ui::GameItemExtensions::AddPlaceholderIcons(world, *core->GetDefinitions());
      // What the definitions name, installed once they are loaded and before any island is built.
      if (firstStart) InstallIslandDefinedContent(world, *core->GetDefinitions());
      // The player the islands' spawn points put down: for a person or the bot, the game's full
      // player; a run nobody plays steers no body, so its spawns put a bare one down.
      if (firstStart && !PersonPlays()) {
        RegisterHeadlessPlayerBody(world);
      } else if (const auto resources = firstStart ? core->GetService<ResourceManager>() : nullptr) {
        InstallPlayerTemplate(world, LoadCharacterRigs(*resources), *core->GetDefinitions());
        // The weapons' models come with it, after the start-up read the resources map: the map
        // is written anew and read again, or a weapon taken in hand would find no model.
        world.App().Resources().ReleaseUnused();
        resources->Mapped().ReadAgain();
      }
      SceneLoader::LoadSceneAsync(world, std::nullopt);
    }
    // The session plays on whichever location the save holds the player on: home, or the
    // island a trip reached.
    if (SceneNames::Of(world).IsOnLocationScene()) return Play();
    LandFromTheGlobalMap(*core);
  }
  if (core && !core->StartupFailure().empty()) {
    Say("the game could not start: " + core->StartupFailure());
    return End(1);
  }
  // Nobody here can choose: the dialog is told as it stands, and the run ends. A person at the
  // screen answers it (a failed sign-in's offer to play offline, say), however long that takes;
  // the bot's road starts only once the game has, so its run ends on the dialog too.
  BootstrapUi& ui = BootstrapUi::Of(world);
  if (options_.RunFrames && !options_.Bot && ui.IsDialogActive()) return;
  if (!ui.IsDialogActive()) {
    const std::chrono::milliseconds bound = network_ ? std::min<std::chrono::milliseconds>(options_.StartupTimeLimit,
                                                                                          NetworkStartLimit)
                                                     : options_.StartupTimeLimit;
    if (std::chrono::steady_clock::now() - startedAt_ < bound + tripWait_) return;
    const auto limit = std::chrono::duration_cast<std::chrono::milliseconds>(bound + tripWait_);
    Say("the game did not start within " + std::to_string(limit.count()) + " ms; the start-up was at: " +
        StartUpStep(world));
    return End(1);
  }
  EndOnDialog();
}

void HeadlessBootRunner::LandFromTheGlobalMap(GameCore& core) {
  engine::World& world = GetWorld();
  if (landed_ || !SceneNames::Of(world).IsOnGlobalMap()) return;
  Commands& commands = core.SharedLogicCommands();
  if (!tripTold_) {
    tripTold_ = true;
    *out_ << "cairn: the saved game is on the global map, " << DescribeTrip(commands)
          << "; the player lands where the trip goes\n";
    // The trip is the game's to play out: the start-up's bound does not count the time it takes.
    tripWait_ = std::chrono::milliseconds(MemberOf<GlobalMapTravelModuleCmd>(commands)->GetTimeLeftMs().Value);
  }
  landed_ = LandAfterTrip(world, commands);
}

void HeadlessBootRunner::EndOnDialog() {
  BootstrapUi& ui = BootstrapUi::Of(GetWorld());
  std::string dialog = "a dialog";
  for (auto line = ui.Journal.rbegin(); line != ui.Journal.rend(); ++line) {
    if (line->starts_with("dialog ")) {
      dialog = *line;
      break;
    }
  }
  Say("the game waits for a choice nobody here can make: " + dialog);
  End(1);
}

void HeadlessBootRunner::LateUpdate() {
  if (played_.lock() && !stopped_ && CheckSaves()) return;
  if (GetWorld().App().ReloadRequested() && !reloadTold_) TellReload();
  if (awaitingBot_) AwaitBot();
  if (confirming_ && !ended_) WaitConfirmed();
}

bool HeadlessBootRunner::CheckSaves() {
  const auto executor = local_ ? local_->LastMade() : nullptr;
  if (!executor || !executor->SaveFailed()) return false;
  // Applied in memory but not on disk: playing on would widen the gap. The save writer has
  // reported the failure on the log; nothing saves after it.
  stopped_ = true;
  executor->StopSaving();
  Say("the run stopped at a save that failed; " + (GetWorld().App().PersistentDataPath() / SaveFileName).string() +
      " holds the game as of its last saved command");
  awaitingBot_ = false;
  confirming_ = false;
  ended_ = false;
  botQuits_ = true;
  End(1);
  return true;
}

void HeadlessBootRunner::AwaitBot() {
  const bot::BotReport& report = options_.Bot->Report;
  // A refusal of the road's commands ends the send job: the road cannot go on.
  if (const auto code = online_->SendJobEnded()) {
    awaitingBot_ = false;
    Say("the game server refused the commands: " + std::string(CommandResultCodeName(*code)));
    return End(1);
  }
  if (report.Failed) {
    awaitingBot_ = false;
    result_->ExitCode = 1;
    if (botQuits_) GetWorld().Quit();
    return;
  }
  if (!report.Finished) return;
  // The road's commands, confirmed by the server before the run ends.
  awaitingBot_ = false;
  botDone_ = true;
  ended_ = false;
  confirming_ = true;
  confirmSince_ = std::chrono::steady_clock::now();
  *out_ << "cairn: the bot's road is played; the run waits for the game server to confirm its commands\n";
}

void HeadlessBootRunner::TellReload() {
  reloadTold_ = true;
  const std::shared_ptr<SharedLogicCore> logic = played_.lock();
  if (!logic) {
    *out_ << "cairn: the game starts again in this process\n";
    return;
  }
  const std::int32_t hash = logic->GetRequiredService<IModulesChangesTracker>()->ModulesHash();
  result_->Reloads.push_back(hash);
  *out_ << "cairn: the game starts again in this process at all-modules hash " << hash << "\n";
}

void HeadlessBootRunner::TellOwnCommands() {
  const std::shared_ptr<SharedLogicCore> logic = played_.lock();
  if (!logic) return;
  const std::int32_t hash = logic->GetRequiredService<IModulesChangesTracker>()->ModulesHash();
  if (hash == result_->FinalHash) return;
  result_->FinalHash = hash;
  *out_ << "cairn: the game's own commands since the session leave all-modules hash " << hash << "\n";
}

void HeadlessBootRunner::OnApplicationQuit() {
  // A person's play after the session is theirs, not the run's; the bot's road is the run's.
  if (options_.RunFrames && !options_.Bot) return;
  TellOwnCommands();
  if (confirmed_ && online_->AnyCommandInSendQueue()) {
    const std::size_t left = online_->Queue().Size();
    *out_ << "cairn: the game sent " << left << (left == 1 ? " command" : " commands")
          << " as it closed; commandsQueue.dat keeps them for the next run, which sends them\n";
  }
  if (played_.lock()) *out_ << "cairn: the run ends with all-modules hash " << result_->FinalHash << "\n";
}

void HeadlessBootRunner::WaitConfirmed() {
  // A refusal of the commands (a hash the server does not share, say) ends the send job, and the
  // core shows its dialog.
  if (BootstrapUi::Of(GetWorld()).IsDialogActive()) {
    if (const auto code = online_->SendJobEnded()) {
      Say("the game server refused the commands: " + std::string(CommandResultCodeName(*code)));
    }
    return EndOnDialog();
  }
  if (const auto code = online_->SendJobEnded()) {
    Say("the game server refused the commands: " + std::string(CommandResultCodeName(*code)));
    return End(1);
  }
  if (online_->AnyCommandInSendQueue()) {
    if (std::chrono::steady_clock::now() - confirmSince_ < NetworkConfirmLimit) return;
    Say("the game server did not confirm every command within " + std::to_string(NetworkConfirmLimit.count()) +
        " s; they stay in commandsQueue.dat for the next run");
    return End(1);
  }
  TellOwnCommands();
  confirmed_ = true;
  *out_ << "cairn: the game server confirmed every command\n";
  if (!process_->KeptFromEarlier.empty()) {
    *err_ << "cairn: commands of an earlier run are not in this game; what holds them is kept aside, as said above\n";
    return End(1);
  }
  End(result_->ExitCode);
}

void HeadlessBootRunner::Play() {
  engine::World& world = GetWorld();
  GameCore& core = *GameCore::Instance(world);
  const std::filesystem::path folder = world.App().PersistentDataPath();
  const std::filesystem::path savePath = folder / SaveFileName;
  // The start-up kept an unusable save aside (and the flushed one, when that was unusable too).
  HeadlessRunResult start;
  bool mainKept = false;
  bool flushedKept = false;
  const std::string flushedName = FlushedSavePath(savePath).filename().string();
  for (const std::string& name : KeptAsideNames(folder)) {
    if (std::binary_search(keptBefore_.begin(), keptBefore_.end(), name)) continue;
    if (name.starts_with(flushedName + ".corrupt-")) {
      flushedKept = true;
    } else if (name.starts_with(std::string(SaveFileName) + ".corrupt-")) {
      mainKept = true;
      start.KeptAside = folder / name;
    }
  }
  start.StartHash = loadedHash_;
  // The network mode's game is the server's.
  start.Continued = network_ || (saveWasThere_ && (!mainKept || (flushedWasThere_ && !flushedKept)));
  const std::shared_ptr<SharedLogicCore> logic = core.GetService<SharedLogicCore>();
  if (!logic) {
    *err_ << "cairn: the started game has no logic core\n";
    return End(1);
  }
  const std::shared_ptr<Definitions>& defs = core.GetDefinitions();
  *out_ << "cairn: the start-up chain loaded the definitions\n";
  PrintDefinitions(*out_, *defs, GameDefinitionsWarnings(*defs));
  *out_ << "cairn: the start-up chain booted the game and the loading scene took the player to "
        << SceneNames::Of(world).CurrentSceneName() << " in " << world.Time().FrameCount() << " frames\n";
  TellLocalNotifications(world, core.SharedLogicCommands(), *out_, *err_);
  HeadlessOptions options = options_;
  // The closing save reports as the executor's saves do: on the game's log, with its level.
  options.Log = world.LogPtr();
  if (network_) {
    online_ = factory_ ? factory_->LastMade() : nullptr;
    if (!online_) {
      *err_ << "cairn: the started game has no online executor\n";
      return End(1);
    }
    const auto manager = core.GetService<contract::NetworkManager>();
    const auto server = manager ? manager->GameServerEndPoint() : std::nullopt;
    *out_ << "cairn: connected to the game server " << (server ? server->ToString() : std::string("?"))
          << ", clock synchronised; the game server sent the saved game\n";
    // What the start-up kept aside instead of losing: the run says so and ends with exit code 1.
    for (std::string problem : online_->StartUpProblems()) {
      problem[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(problem[0])));
      Say(problem);
      process_->KeptFromEarlier.push_back(problem);
    }
  }
  // A person (or the bot) plays from here on.
  // The hashes earlier starts of this run reloaded at stay the run's.
  std::vector<std::int32_t> reloads = std::move(result_->Reloads);
  *result_ = OpenHeadlessSession(*logic, savePath, std::move(start), *out_, *err_, options);
  result_->Reloads = std::move(reloads);
  played_ = logic;
  DrawUiPicture(world, settings_.UiPicturePath, options_, *out_, *err_);
  if (network_ && result_->ExitCode == 0 && options_.Bot) {
    awaitingBot_ = true;
    return End(0);
  }
  if (network_ && result_->ExitCode == 0) {
    confirming_ = true;
    confirmSince_ = std::chrono::steady_clock::now();
    return;
  }
  if (network_ && !process_->KeptFromEarlier.empty()) {
    *err_ << "cairn: commands of an earlier run are not in this game; what holds them is kept aside, as said above\n";
    result_->ExitCode = 1;
  }
  End(result_->ExitCode);
}

void HeadlessBootRunner::End(int exitCode) {
  result_->ExitCode = exitCode;
  ended_ = true;
  // A person plays on until they close the game; a failure still ends it.
  if (exitCode == 0 && options_.Bot && !botDone_) {
    *out_ << "cairn: the bot plays its road from here\n";
    return;
  }
  if (exitCode == 0 && options_.RunFrames) {
    *out_ << "cairn: the game is yours to play; close the window to end it\n";
    return;
  }
  if (!botQuits_) return;  // the bot's settings keep the world (a test's)
  GetWorld().Quit();
}

std::string StartUpStep(engine::World& world) {
  const GameCore* core = GameCore::Instance(world);
  if (core == nullptr) return "its first step";
  // Until the session starts the chain's status tells the step; after it, the scenes do.
  if (!core->IsSessionStarted()) return core->StatusMessage().empty() ? "its first step" : core->StatusMessage();
  const SceneNames& scenes = SceneNames::Of(world);
  if (scenes.IsOnSceneLoader()) {
    const std::string& status = SceneLoader::LoadingStatusText(world);
    return "the loading scene, loading " + SceneLoader::SceneToLoad(world) + (status.empty() ? "" : " (" + status + ")");
  }
  if (scenes.IsOnGlobalMap()) return "the global map, " + DescribeTrip(core->SharedLogicCommands());
  return "the scene " + (scenes.CurrentSceneName().empty() ? std::string("of the start") : scenes.CurrentSceneName()) +
         ", before the loading scene took the player to a location";
}

void InstallGameContent(engine::World& world, const AppSettings& settings) {
  AddBundledResources(world.App().Resources(), settings);
  // The desktop player carries no pictures: the aiming targets' interaction icons are plain ones.
  ui::GameItemExtensions::AddPlaceholderInteractionIcons(world.App().Resources());
  InstallMiniMapAtlas(world);  // the minimap's marker icons, plain ones likewise
  client::InstallAudioMixer(world);  // the location sounds' mixer
  ui::RegisterStartScene(world);  // the sign-in screen, which the network mode's start-up shows
  RegisterClientScenes(world);
  RegisterGameCoreResources(world, settings.Services);
  // The client's dialogs, texts, item hints, loot-box window, crash reporting and game-stats
  // transport, as the game's start has them, and what its scenes place.
  ui::InstallWindowSystem(world);
  ui::InstallShell(world);
  ui::InstallProfileViews(world);  // the nickname and name-entry windows
  ui::InstallCustomizationViews(world);  // the gender and appearance windows the scene loader opens
  ui::InstallSettingsWindow(world);
  ui::InstallAccountViews(world);  // the reset window and the mail to the developers
  ui::InstallNewContentPopUp(world);
  ui::InstallHints(world);
  ui::loot_box::InstallLootBoxWindow(world);
  ui::InstallGlobalMapUi(world);  // the global map's screen, shown by the scene loader
  ui::InstallLocationPopUp(world);  // what a tapped island shows, and its travel start
  ui::InstallNewLocationPopUp(world);  // the announcement of an island new on the map
  ui::InstallElevatorWindow(world);  // an elevator's floor choice
  // The item panels that the trader, motorcycle and work-bench windows embed, and the storage
  // rename pop-up.
  ui::InstallPocketAndBagPanels(world);
  ui::InstallStorageNames(world);
  ui::InstallInHandCraft(world);  // the in-hand craft window and the where-to-find pop-up
  ui::InstallBuildingUi(world);   // the build-mode window, the build manager's window
  ui::InstallUpgradePopUp(world);  // a placed object's upgrade, which a decoration's use opens
  ui::InstallStorageWindows(world);  // the inventory, storage and trade hand-in windows
  ui::InstallWorkBenchWindows(world);  // the work bench windows a factory's use opens
  InstallWorldContent(world);
  // The HUD and the damage light over every location scene, shown by the scene loader.
  ui::InstallHud(world, &ui::AddHudWidgets);
  ui::InstallQuestWindows(world);  // the quest window the HUD's tracker and the quest tabs open
  ui::InstallShop(world);  // the shop and its purchase pop-ups, opened by the HUD's shop button
  ui::InstallLootBoxWindows(world);  // the shop's loot-box, pack and cumulative-box windows
  ui::InstallMailWindows(world);     // the mail inbox and list the mail buttons open
  ui::InstallPremiumWindows(world);  // premium, its rewards, the first-purchase view, the death invitation
  ui::InstallOfferWindows(world);    // special offers, the mini offer, the key window, the advert character's
  ui::InstallDiaryWindow(world);   // the diary the quest tabs and diary quests open
  ui::InstallAchievementsWindow(world);     // the achievements the quest tabs open
  ui::InstallReceivedResourcesPopUp(world);  // what a resources trader takes
  ui::InstallResourcesTraderWindow(world);  // the resources trader's deal, its NPC's use opens
  ui::InstallRevivalTraderWindow(world);     // the lost items' buy-back the ferryman's talk opens
  ui::InstallMotorcycleBagWindow(world);     // the motorcycle's bag and charge
  ui::InstallDailyWindows(world);  // the daily reward, daily quests and reward-for-online windows
  ui::InstallRateUsPopUp(world);  // the rate-us question and its reward view
  ui::UseWindowsForSceneLoader(world);
  ui::InstallGamePopUps(world);  // the level-up and death pop-ups and the energy dialog
  ui::InstallDialogueView(world);  // the speech panel the NPCs' dialogue chains open over the HUD
  ui::InstallPhrasesShowerTemplate(world);  // the speech bubbles of speaking characters
  ui::InstallPetsScreens(world);  // the new-pet and new-abilities pop-ups and the abilities catalogue
  client::InstallTutorialWindows(world);  // the tutorial's hand pointer and its path line
  CrashHandlerControllers::InstallStartupHook(world.App());
  GooglePlayGameStatsBootstrap::InstallStartupHook(world.App());
  // The window keys and the tutorial's synced preferences are registrations as the templates
  // are, but live in the world's statics, which the app's in-process reload clears: each start
  // has them again (the synced keys before the cloud prefs sync's first snapshot).
  world.App().AddStartupHook([keys = ui::WindowTypes::Of(world)](engine::World& started) {
    ui::WindowTypes::Of(started) = keys;
    ui::UseWindowsForSceneLoader(started);
    TutorialCloudPrefs::Register(started);
  });
}

void StartHeadlessGame(engine::World& world, const AppSettings& settings, std::ostream& out, std::ostream& err,
                       const HeadlessOptions& options, HeadlessRunResult* result) {
  std::ostream* said = &out;
  std::ostream* failed = &err;
  auto process = std::make_shared<HeadlessBootRunner::AcrossStarts>();
  world.App().AddStartupHook([settings, said, failed, options, result, process](engine::World& started) {
    engine::GameObject& bootstrap = started.CreateObject("HeadlessSession");
    started.KeepAcrossSceneLoads(bootstrap);
    bootstrap.AddComponent<HeadlessBootRunner>(settings, *said, *failed, options, result, process);
  });
  world.App().Start();
}

HeadlessRunResult RunHeadlessGameInLoop(const AppSettings& settings, std::ostream& out, std::ostream& err,
                                        const HeadlessOptions& options) {
  HeadlessRunResult result;
  // The bot's frames, headless: at once, each one target frame time after the last.
  const bool botFrames = options.Bot && !options.RunFrames;
  engine::SystemClock systemClock;
  engine::FakeClock botClock;
  const engine::Clock& clock = botFrames ? static_cast<const engine::Clock&>(botClock) : systemClock;
  async::MainLoop mainLoop(clock);
  std::shared_ptr<EngineLog> log = options.Log ? options.Log : StderrEngineLog::Shared();
  log = std::make_shared<LevelledLog>(log);
  engine::WorldSettings world;
  world.Log = log;
  // The bot's road plays the same every run: its world draws from a fixed seed.
  world.RandomSeed = options.Bot ? kBotWorldSeed
                                 : static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  world.App = ApplicationSettingsFor(settings, log);
  if (botFrames && !world.App.WallClock) {
    // The bot's frames run at once, far faster than the system's clock: the screens' dates move
    // with them, so that twenty frames between two taps are a third of a second to an item
    // cell as to the logic, and never a double tap.
    const engine::SystemWallClock system;
    world.App.WallClock = std::make_shared<engine::FakeWallClock>(system.UtcNow(), &botClock, system.LocalZone());
  }
  engine::World game(std::move(world));
  InstallGameContent(game, settings);
  engine::FrameLoop loop(game, mainLoop);
  HeadlessOptions played = options;
  if (botFrames && !played.Timer) {
    // A new game starts at a fixed instant, so that the road meets the same islands every run;
    // a continued one goes on from its last command.
    played.Timer = std::make_shared<bot::FrameClockTimer>(botClock, kBotLogicStartMs);
  }
  StartHeadlessGame(game, settings, out, err, played, &result);
  if (options.RunFrames) {
    if (const std::string error = options.RunFrames(game, loop); !error.empty()) {
      err << "cairn: " << error << "\n";
      result.ExitCode = 1;
    }
  } else if (botFrames) {
    const auto* frames = dynamic_cast<const bot::FrameClockTimer*>(played.Timer.get());
    while (!loop.HasQuit()) {
      // Frames ahead of a game server's clock wait for it, a frame's time at a time: the logic
      // holds meanwhile, and a trip takes the time the server gives it.
      if (frames != nullptr && frames->Ahead()) std::this_thread::sleep_for(game.App().TargetFrameTime());
      botClock.Advance(game.App().TargetFrameTime());
      loop.Step();
      // The start-up's and the loads' threads get the processor between frames.
      std::this_thread::yield();
    }
  } else {
    loop.Run();
  }
  if (options.Bot && result.ExitCode == 0 && !options.Bot->Report.Finished) {
    err << "cairn: the bot did not play its road to its end"
        << (options.Bot->Report.Failure.empty() ? std::string() : ": " + options.Bot->Report.Failure) << "\n";
    result.ExitCode = 1;
  }
  // Torn down while the world lives: what its routines still wait on ends first (objects, then
  // the web exchanges), and the loop runs what those ends post; only then does the world go.
  game.DestroyAllObjects();
  game.App().Web().Close();
  mainLoop.Close();
  return result;
}

}  // namespace cairn
