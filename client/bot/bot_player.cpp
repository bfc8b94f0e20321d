/*
 * Plays a road of steps against the running game, one turn per frame, and records the result in
 * the report and the log. Update hooks the bot to the game, checks the limits, lets the current
 * step act and then judges its outcome. Event and command hooks fill the context between turns,
 * and the steps read it. The position on the road and the context hang on the shared progress, so
 * a bot made after an in-process restart carries on where the last one stopped.
 */
#include "client/bot/bot_player.h"

#include <algorithm>
#include <exception>

#include "client/boot/tasks/logic_core_task.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/resources/scene_names.h"
#include "client/ui/ui_windows_manager.h"
#include "client/ui/window_keys.h"
#include "core/commands/command_data.h"
#include "core/events/event_handler.h"
#include "core/executors/double_logic_command_executor.h"
#include "core/logic/modules_changes_tracker.h"
#include "core/logic/shared_logic_core.h"
#include "core/modules/shared_logic_hash_maps.h"
#include "logic/items/player_inventory_module.h"
#include "logic/locations/island_object_defs.h"
#include "logic/locations/location_objects_module.h"
#include "engine/scene/world.h"
#include "logic/commands/command_facade.h"
#include "logic/commands/commands_member.h"
#include "engine/scene/engine_object.h"
#include "engine/scene/game_object.h"

namespace cairn::bot {

// Restarts the phase's frame count even when the phase stays the same.
void BotContext::SetPhase(int phase) {
  phase_ = phase;
  phaseStart_ = frame_;
}

// Only queues the name. Update draws the picture after the turn, also after one that failed, and
// before the outcome is judged.
void BotContext::Milestone(const std::string& name) { milestonesAsked_.push_back(name); }

void BotContext::Tell(const std::string& line) { told_.push_back(line); }

// Searches from index since, so a step can remember the list's size and ask only about what came
// later. The pointer refers into the list: use it before another command is heard, as growth may
// move the strings.
const std::string* BotContext::HeardFrom(size_t since, std::string_view module) const {
  for (size_t i = since; i < commandsHeard_.size(); ++i) {
    // "<namespace>.<module>.<method>": the module is the name before the last dot.
    const std::string& command = commandsHeard_[i];
    if (command.empty()) return &command;  // unnamed (against a server): any module's
    const size_t method = command.rfind('.');
    if (method == std::string::npos) continue;
    // For "Game.Inventory.Add" the last dot is at 14 and the one before at 4, so the module is the
    // 9 characters from 5, "Inventory".
    const size_t start = command.rfind('.', method == 0 ? 0 : method - 1);
    const size_t from = start == std::string::npos ? 0 : start + 1;
    if (std::string_view(command).substr(from, method - from) == module) return &command;
  }
  return nullptr;
}

// The handlers use context_ unchecked: Update sets it before calling Listen, the only place that
// subscribes them.
void BotPlayer::OnWindowOpen(const ui::WindowOpenEvent& e) { context_->windowsHeard_.push_back("open " + e.WindowType.Name()); }

void BotPlayer::OnWindowClose(const ui::WindowCloseEvent& e) {
  context_->windowsHeard_.push_back("close " + e.WindowType.Name());
}

void BotPlayer::OnItemAdd(const PlayerInventoryItemAddEvent& e) {
  context_->itemsHeard_.push_back("+" + std::to_string(e.Count) + " " + e.ID);
}

void BotPlayer::OnMobDeath(const OnMobDeathRegistrationEvent& e) {
  // A death may come without a config, and is then heard under a general name.
  context_->killsHeard_.push_back(e.Config != nullptr ? e.Config->Id : std::string("a mob"));
}

// Called on each turn, because the parts it hooks to appear at different moments of the start-up.
// Each stage returns early until its part exists, and the flags keep a later call from hooking
// twice.
void BotPlayer::Listen() {
  engine::World& world = GetWorld();
  GameCore* core = GameCore::Instance(world);
  if (core == nullptr) return;
  // The local executor's maker answers only while the start-up's container does.
  if (!factory_) factory_ = std::dynamic_pointer_cast<LocalExecutorsFactory>(core->GetService<ICommandExecutorFactory>());
  if (!core->IsInitialized()) return;
  // The hooks outlive the bot in the executor: they hear through a handle that empties with it.
  const engine::Ref<BotPlayer> self(this);
  if (!listening_) {
    listening_ = true;
    InGameEventManager& events = core->GameEvents();
    events.SubscribeTo(BindEventHandler<&BotPlayer::OnWindowOpen>(this));
    events.SubscribeTo(BindEventHandler<&BotPlayer::OnWindowClose>(this));
    events.SubscribeTo(BindEventHandler<&BotPlayer::OnItemAdd>(this));
    events.SubscribeTo(BindEventHandler<&BotPlayer::OnMobDeath>(this));
  }
  // The session's facade and, in the local game, its two cores, once the session made them: each
  // command's name, and whether they still agree after it.
  if (!core->IsSessionStarted() || hooked_) return;
  // Set before the executor is looked for, so that lookup happens once per bot; finding none is
  // normal against a server.
  hooked_ = true;
  FacadeBase(core->SharedLogicCommands()).OnCommandEnd() += Action<>([self] {
    if (BotPlayer* bot = self.Get()) bot->OnCommandEnd();
  });
  auto executor = factory_ ? factory_->LastMade() : nullptr;
  if (!executor) return;
  executor_ = executor;
  // Adds to the handlers already there instead of replacing them.
  executor->OnCommandRun = executor->OnCommandRun + Action<const CommandData&>([self](const CommandData& data) {
    if (BotPlayer* bot = self.Get()) bot->OnCommandRun(data);
  });
}

// Joins type and method with a dot, the form HeardFrom takes apart. A command the maps don't know
// becomes "command 123", which has no dot and so matches no module.
void BotPlayer::OnCommandRun(const CommandData& data) {
  const auto executor = executor_.lock();
  if (!executor) return;
  const auto maps = executor->FirstCore().GetService<SharedLogicHashMaps>();
  const SharedModuleCommandInfo* info = nullptr;
  if (maps && maps->TryGetCommandInfoByHash(data.CommandId, info)) {
    context_->lastCommand_ = std::string(info->Method.DeclaringTypeName) + "." + std::string(info->Method.Name);
  } else {
    context_->lastCommand_ = "command " + std::to_string(data.CommandId);
  }
  context_->commandsHeard_.push_back(context_->lastCommand_);
}

void BotPlayer::OnCommandEnd() {
  ++context_->commands_;
  if (report_) ++report_->Commands;
  const auto executor = executor_.lock();
  if (!executor) {
    // Against a server no local executor names the command: it is heard unnamed.
    context_->commandsHeard_.emplace_back();
    return;
  }
  // A difference is only counted here, and only with a report; Update fails the run on its next
  // turn, naming the last command.
  const int32_t first = executor->FirstCore().Get<IModulesChangesTracker>()->ModulesHash();
  const int32_t second = executor->SecondCore().Get<IModulesChangesTracker>()->ModulesHash();
  if (first != second && report_) ++report_->Disagreements;
}

// The order matters: hooks first, then the checks that end the run, and only then the step's own
// turn.
void BotPlayer::Update() {
  if (progress_->Over) return;
  if (context_ == nullptr) {
    // The first bot of the run makes the context; a bot of a later start (after the app's
    // in-process reload) goes on with it.
    if (!progress_->Context) progress_->Context = std::make_unique<BotContext>(GetWorld());
    context_ = progress_->Context.get();
    ++context_->starts_;
    if (context_->starts_ > 1 && settings_.Out) {
      *settings_.Out << "bot: the game started again (start " << context_->starts_ << ")\n";
    }
  }
  BotContext& c = *context_;
  ++c.frame_;
  if (report_) report_->Frames = c.frame_;
  Listen();
  if (report_ && report_->Disagreements > 0) return Fail("the local game's two cores differ after " + c.lastCommand_);
  if (progress_->Step >= road_.size()) return Finish();
  const BotStep& step = road_[progress_->Step];
  // The frames a scene load or the start-up takes are the loading's, bounded apart: a slow
  // machine loads in more frames, and a step's own limit counts only what it waits on the screens.
  GameCore* core = GameCore::Instance(GetWorld());
  if (core == nullptr || !core->IsSessionStarted() || SceneNames::Of(GetWorld()).IsOnSceneLoader()) {
    // Both starts move along with frame_, so a loading frame adds no age: at frame 500 with start
    // 400, the next frame gives 501 and 401, still 100 apart. The step still gets its turn below.
    ++c.stepStart_;
    ++c.phaseStart_;
    if (++progress_->LoadingFrames > kLoadingFrameLimit) {
      return Fail("the game loaded for more than " + std::to_string(kLoadingFrameLimit) + " frames");
    }
  } else {
    progress_->LoadingFrames = 0;
  }
  // Checked before Busy, so a context that stays busy still runs into the limit.
  if (c.FramesInStep() > step.FrameLimit) {
    return Fail("not done within " + std::to_string(step.FrameLimit) + " frames (at phase " + std::to_string(c.phase_) + ")");
  }
  if (c.Busy()) return;
  // Keeps its default when an unasked window takes the turn, so the default state must read as
  // Going.
  StepOutcome outcome;
  try {
    // The frames a window the game opened by itself takes are not the step's.
    if (MeetUnaskedWindow(c, step)) {
      ++c.stepStart_;
      ++c.phaseStart_;
    } else {
      outcome = step.Act(c);
    }
  } catch (const std::exception& e) {
    // An exception from a step or from the window handling ends the run as a failure of the
    // current step, instead of escaping into the frame loop.
    outcome = StepOutcome::Fail(e.what());
  }
  for (const std::string& line : c.told_) {
    if (settings_.Out) *settings_.Out << "bot: " << step.Name << ": " << line << "\n";
  }
  c.told_.clear();
  for (const std::string& name : c.milestonesAsked_) {
    const std::filesystem::path path = Picture(name);
    if (!path.empty() && report_) report_->Pictures.push_back(path);
  }
  c.milestonesAsked_.clear();
  if (outcome.Is == StepOutcome::State::Failed) return Fail(outcome.Why);
  if (outcome.Is == StepOutcome::State::Going) return;
  if (settings_.Out) *settings_.Out << "bot: " << step.Name << ": done in " << c.FramesInStep() << " frames\n";
  if (report_) report_->StepsDone.push_back(step.Name);
  // After the last step the index equals the road's size, and the next turn finishes the run.
  ++progress_->Step;
  c.stepStart_ = c.frame_;
  c.SetPhase(0);
}

const std::vector<std::string_view>& UnaskedWindows() {
  static const std::vector<std::string_view> kWindows{ui::window_keys::kDailyRewardView, ui::window_keys::kSpecialOfferPopUp,
                                                      ui::window_keys::kPremiumWindow, ui::window_keys::kRateUsPopUp};
  return kWindows;
}

// Returns true when the window takes this frame and the step must wait, false when the step may
// act. A window the step lists in Meets is left to the step.
bool BotPlayer::MeetUnaskedWindow(BotContext& c, const BotStep& step) {
  const std::string front = c.FrontWindow();
  const std::vector<std::string_view>& unasked = UnaskedWindows();
  if (std::find(unasked.begin(), unasked.end(), front) == unasked.end() ||
      std::find(step.Meets.begin(), step.Meets.end(), front) != step.Meets.end()) {
    // Forgetting the window makes its next opening count as new, with a fresh wait.
    progress_->Unasked.clear();
    return false;
  }
  if (progress_->Unasked != front) {
    progress_->Unasked = front;
    progress_->UnaskedSince = c.frame_;
    c.Tell("the game opened " + front + " by itself");
  }
  // Its buttons stand once its introduction has played; a window that never offers one is left
  // to the step's own frame limit, as any window in the way would be.
  constexpr int64_t kButtonsFrames = 10;
  constexpr int64_t kTakeFrames = 600;
  // Counted from the first sight of the window or from the last tap, so each further tap also
  // waits 10 frames.
  const int64_t since = c.frame_ - progress_->UnaskedSince;
  if (since < kButtonsFrames) return true;
  if (front == ui::window_keys::kDailyRewardView) {
    // The reward takes two taps on separate turns: the take button while it is offered, then the
    // close button.
    if (engine::GameObject* take = c.ButtonIn(front, "TakeButton")) {
      engine::GameObject* day = c.ElementIn(front, "Day");
      c.Tell("the daily reward offered" + (day == nullptr ? std::string() : ", the first day reading " + BotContext::TextOf(*day)));
      c.unaskedMet_.push_back("the daily reward taken");
      c.TapOn(*take);
      progress_->UnaskedSince = c.frame_;
      return true;
    }
    engine::GameObject* close = c.ButtonIn(front, "CloseButton");
    // With neither button there, the step is held until since reaches 600, then gets its turns
    // back.
    if (close == nullptr) return since < kTakeFrames;
    c.Tell("the daily reward taken (" + c.LastCommand() + "); the window closed");
    c.Milestone("daily_reward");
    c.TapOn(*close);
    progress_->UnaskedSince = c.frame_;
    return true;
  }
  c.unaskedMet_.push_back("closed " + front);
  if (engine::GameObject* close = c.ButtonIn(front, "CloseButton")) {
    c.Tell("closed " + front + " by its close button");
    c.TapOn(*close);
  } else {
    c.Tell("closed " + front + " with the back key");
    c.PressBack();
  }
  progress_->UnaskedSince = c.frame_;
  return true;
}

// An empty path means no picture. A drawing error is logged and swallowed, so it can't fail the
// run.
std::filesystem::path BotPlayer::Picture(const std::string& name) {
  if (settings_.PictureFolder.empty() || !settings_.SavePicture) return {};
  const std::filesystem::path path = settings_.PictureFolder / (name + ".png");
  try {
    std::filesystem::create_directories(settings_.PictureFolder);
    settings_.SavePicture(GetWorld(), path);
  } catch (const std::exception& e) {
    if (settings_.Out) *settings_.Out << "bot: the picture " << path.string() << " was not drawn: " << e.what() << "\n";
    return {};
  }
  return path;
}

// Setting Over first stops later turns and keeps OnApplicationQuit from crediting the step. The
// picture comes before the report because the failure text names its path.
void BotPlayer::Fail(const std::string& why) {
  progress_->Over = true;
  // Differing cores are checked before the road's end, so a failure can come with no step left.
  const std::string stepName = progress_->Step < road_.size() ? road_[progress_->Step].Name : std::string("the road's end");
  const std::string front = context_->FrontWindow();
  const std::string failure = "step \"" + stepName + "\" failed: " + why + "; in front: " +
                              (front.empty() ? std::string("no window") : front) + "; last command: " +
                              context_->lastCommand_;
  const std::filesystem::path picture = Picture("failure");
  if (report_) {
    report_->Failed = true;
    report_->FailedStep = stepName;
    report_->Failure = failure + (picture.empty() ? "" : "; the screen: " + picture.string());
    if (!picture.empty()) report_->Pictures.push_back(picture);
  }
  if (settings_.Out) *settings_.Out << "bot: " << failure << "\n";
  if (settings_.QuitWhenDone) GetWorld().Quit();
}

void BotPlayer::Finish() {
  progress_->Over = true;
  if (report_) report_->Finished = true;
  if (settings_.Out) *settings_.Out << "bot: the road is played to its end in " << context_->frame_ << " frames\n";
  if (settings_.QuitWhenDone) GetWorld().Quit();
}

// Credits a step whose goal is the quit itself, and moves the shared progress on so that a later
// start begins with the next step.
void BotPlayer::OnApplicationQuit() {
  if (progress_->Over || context_ == nullptr || progress_->Step >= road_.size()) return;
  const BotStep& step = road_[progress_->Step];
  if (!step.DoneByTheQuit) return;
  if (settings_.Out) *settings_.Out << "bot: " << step.Name << ": done by the application's quit in " << context_->FramesInStep() << " frames\n";
  if (report_) report_->StepsDone.push_back(step.Name);
  ++progress_->Step;
  if (progress_->Step >= road_.size()) Finish();
}

// The event handlers are bound to this bot directly and must be removed before it goes. The
// command hooks need no removal, since their handle empties with the bot.
void BotPlayer::OnDestroy() {
  if (!listening_) return;
  if (GameCore* core = GameCore::Instance(GetWorld()); core != nullptr && core->HasGameEvents()) {
    core->GameEvents().UnSubscribeTo(BindEventHandler<&BotPlayer::OnWindowOpen>(this));
    core->GameEvents().UnSubscribeTo(BindEventHandler<&BotPlayer::OnWindowClose>(this));
    core->GameEvents().UnSubscribeTo(BindEventHandler<&BotPlayer::OnItemAdd>(this));
    core->GameEvents().UnSubscribeTo(BindEventHandler<&BotPlayer::OnMobDeath>(this));
  }
}

}  // namespace cairn::bot
