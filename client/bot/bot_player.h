#pragma once
// A scripted player of the whole game: it plays a road of named steps on the shipped game as a
// person would, through the engine's input only (taps, drags and long presses that the event
// system casts its rays for, the joystick's axes and the action buttons), never through the
// command facade. Each step looks at what the screens show (the window in front, the buttons
// that stand, where an island lies on the screen) and at what the game told (windows opened and
// closed, commands run), and returns whether it is done, still going or failed. A step that is
// not done within its frame limit fails.
//
// A failure names the step, the window in front and the last command the game ran, saves a
// picture of the screen and quits the world; so does the road's end, with the world quitting as a
// person closing the game. Milestone pictures go into the folder the settings give. Frames, not
// time, bound every wait, so that a run on a fake clock plays the same every time; the frames of
// the start-up and of a scene load count apart, against a bound of their own (kLoadingFrameLimit),
// since threads do that work and a slower machine takes more frames for it.
//
//   auto& bot = object.AddComponent<bot::BotPlayer>(bot::FirstStretch(), settings, &report);

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "core/events/lifetime.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace cairn {
class DoubleLogicCommandExecutorBase;
class LocalExecutorsFactory;
struct CommandData;
namespace engine {
class GameObject;
class World;
}  // namespace engine
struct OnMobDeathRegistrationEvent;
struct PlayerInventoryItemAddEvent;
namespace ui {
struct WindowOpenEvent;
struct WindowCloseEvent;
}  // namespace ui
}  // namespace cairn

namespace cairn::bot {

class BotContext;

// What a step's look at the game found.
struct StepOutcome {
  enum class State { Going, Done, Failed };
  State Is = State::Going;
  std::string Why;

  static StepOutcome Going() { return {}; }
  static StepOutcome Done() { return {State::Done, {}}; }
  static StepOutcome Fail(std::string why) { return {State::Failed, std::move(why)}; }
};

struct BotStep {
  std::string Name;
  // Frames the step may take before it fails as stuck.
  int FrameLimit = 600;
  // Called once a frame while no gesture of the bot is under way.
  std::function<StepOutcome(BotContext&)> Act;
  // The windows the game opens by itself (UnaskedWindows) that this step deals with; the others
  // are met for it, as a person meets them, before the step goes on.
  std::vector<std::string_view> Meets = {};
  // The application's quit while the step is under way is its end (a quit the step asked for
  // through the screens, which no later frame follows).
  bool DoneByTheQuit = false;
};

// The windows the game opens by itself at a calm moment, over whatever the player is doing: the
// daily reward (its reward taken, then closed) and the offers (closed).
const std::vector<std::string_view>& UnaskedWindows();

using BotRoad = std::vector<BotStep>;

struct BotSettings {
  // Where the milestone pictures and the failure's picture go; none drawn when empty.
  std::filesystem::path PictureFolder;
  // Draws the screen into a PNG (the picture library's); pictures are skipped without it.
  std::function<void(engine::World&, const std::filesystem::path&)> SavePicture;
  // Where the bot tells its steps; nowhere when null.
  std::ostream* Out = nullptr;
  // Whether the world quits at the road's end or at a failure (a test may keep it).
  bool QuitWhenDone = true;
};

struct BotReport {
  bool Finished = false;  // the road's end was reached
  bool Failed = false;
  std::string FailedStep;
  // "step \"Sail\" failed: ...; in front: GlobalMapUI; last command: ..."
  std::string Failure;
  std::vector<std::string> StepsDone;
  std::vector<std::filesystem::path> Pictures;
  int Commands = 0;
  int Disagreements = 0;  // commands after which the local game's two cores differed
  int64_t Frames = 0;
};

// The game as the bot found it, and its hands.
class BotContext {
 public:
  explicit BotContext(engine::World& world) : world_(world) {}

  engine::World& World() const { return world_; }

  // ---- the hands: each gesture runs over the frames it takes; no step acts meanwhile ----
  void Tap(engine::Vector2 at);
  // The middle of an element of the screen (told when something else lies over it there).
  void TapOn(const engine::GameObject& element);
  void Drag(engine::Vector2 from, engine::Vector2 to, int frames = 10);
  void LongPress(engine::Vector2 at, int frames);
  // A long press on an element's middle (a held HUD button, say).
  void PressOn(const engine::GameObject& element, int frames);
  // The back key (a phone's) down and up.
  void PressBack();
  // The stick held at (x, y) (each -1..1) until moved again; (0, 0) lets it go.
  void Stick(engine::Vector2 direction);
  // A named action button held for frames, then let go.
  void HoldButton(const std::string& name, int frames);
  // Text typed on the platform's keyboard (UTF-8; "\b" a backspace, "\n" the enter key), which
  // the focused input field takes, as a tap on the field focuses it.
  void TypeText(const std::string& text);
  // The stick held from the player toward the scene's point over the ground, as a person steers
  // toward what they see; false, the stick let go, when no player stands or it stands there.
  bool StickToward(engine::Vector3 point);
  bool Busy() const;

  // ---- the eyes ----
  // The key of the front-most window shown, "" when none; the question dialog counts, as
  // kQuestionDialog (no window of the manager: it stands over them all).
  static constexpr std::string_view kQuestionDialog = "YesNoDialog";
  std::string FrontWindow() const;
  bool Shows(std::string_view windowKey) const;
  // A button named so, standing (active) in the shown window of the key; null when none.
  engine::GameObject* ButtonIn(std::string_view windowKey, const std::string& buttonName) const;
  // An element of that name standing (active) in the shown window of the key; null when none.
  engine::GameObject* ElementIn(std::string_view windowKey, const std::string& elementName) const;
  // Every element of that name standing (active) in the shown window of the key, in the
  // window's order.
  std::vector<engine::GameObject*> ElementsIn(std::string_view windowKey, const std::string& elementName) const;
  // What an element reads: the first text (plain or rich) standing in it, "" when none.
  static std::string TextOf(const engine::GameObject& element);
  // Whether a text shown reads the road's text. The road names what it looks for as the English
  // screens show it; in another language the player knows its translation: the player's
  // language's text of each of the game's texts that read so in English. The road's text itself
  // is always read.
  bool Reads(const std::string& shown, const std::string& roadText) const;
  // The same for a text that holds it among more (a mail's name with its count).
  bool ReadsWithin(const std::string& shown, const std::string& roadText) const;
  // The item cells of the shown window of the key that show the item (by its id), in the
  // window's order; none when the window is not shown.
  std::vector<engine::GameObject*> ItemCellsIn(std::string_view windowKey, const std::string& itemId) const;
  // What lies over the element's middle on the screen (a pop-up still sliding away, say), or
  // null when a tap there reaches the element.
  const engine::GameObject* OverElement(const engine::GameObject& element) const;
  // A standing button of that name anywhere on the screen's canvas.
  engine::GameObject* ButtonOnScreen(const std::string& buttonName) const;
  // The same on any canvas of the scene (the start scene's own screen, say).
  engine::GameObject* ButtonInTheScene(const std::string& buttonName) const;
  // A standing button of that name in the question dialog shown ("YesButton", "NoButton"); null
  // when none is shown.
  engine::GameObject* ButtonInDialog(const std::string& buttonName) const;
  // Where the tutorial's hand points on the screen (the middle of its anchor), while its window
  // shows; none otherwise.
  std::optional<engine::Vector2> HandPointsAt() const;
  // Where a point of the scene shows on the screen through the main camera.
  std::optional<engine::Vector2> OnScreen(engine::Vector3 point) const;
  // The same when the point lies within the screen's edges: what a person can see there.
  std::optional<engine::Vector2> InSight(engine::Vector3 point) const;
  // Where the player's character stands on the screen; none while no player stands.
  std::optional<engine::Vector2> PlayerOnScreen() const;
  // The main camera's picture in pixels; zero without a camera.
  engine::Vector2 ScreenSize() const;
  // Where the player's character stands in the scene; none while no player stands.
  std::optional<engine::Vector3> PlayerAt() const;
  // How far the point lies from the player over the ground; none while no player stands.
  std::optional<float> FromPlayer(engine::Vector3 point) const;
  std::string SceneName() const;

  // ---- what was heard ----
  // "open <key>" and "close <key>" in the order the game told them.
  const std::vector<std::string>& WindowsHeard() const { return windowsHeard_; }
  bool Heard(const std::string& line) const;
  // "+3 wood" for each addition to the inventory, and the id of each mob killed, in order.
  const std::vector<std::string>& ItemsHeard() const { return itemsHeard_; }
  const std::vector<std::string>& KillsHeard() const { return killsHeard_; }
  // The windows the game opened by itself that the bot met for its steps, in order ("the daily
  // reward taken", "closed PremiumWindow").
  const std::vector<std::string>& UnaskedMet() const { return unaskedMet_; }
  int Commands() const { return commands_; }
  const std::string& LastCommand() const { return lastCommand_; }
  // Each command the game ran, as LastCommand names it, in order; "" for one no local executor
  // named (against a server).
  const std::vector<std::string>& CommandsHeard() const { return commandsHeard_; }
  // The first command heard since the count since (CommandsHeard().size() when a step tapped)
  // that the module of that name ran ("ShopModule"), null when none: another screen's command may
  // come between a tap and its own (the quest tracker marking a quest seen). Against a server,
  // where commands are heard unnamed, the first command heard since.
  const std::string* HeardFrom(size_t since, std::string_view module) const;
  // How often the game has started in this run, the first start included: the app's in-process
  // reload (after a sign-out, a reset) tears the world down and starts the game again.
  int Starts() const { return starts_; }

  // ---- the step's own memory: a phase, and the frames since it began ----
  int Phase() const { return phase_; }
  void SetPhase(int phase);
  int64_t FramesInStep() const { return frame_ - stepStart_; }
  int64_t FramesInPhase() const { return frame_ - phaseStart_; }

  // A milestone picture under the name (into the settings' folder).
  void Milestone(const std::string& name);
  // A line of what the bot did or saw, on the settings' stream.
  void Tell(const std::string& line);

 private:
  friend class BotPlayer;
  // Where a touch on the element goes: its middle (told when something else lies over it there).
  engine::Vector2 MiddleOf(const engine::GameObject& element);
  // The road's text and its translations into the player's language.
  std::vector<std::string> InPlayersLanguage(const std::string& roadText) const;
  engine::World& world_;
  // The keys of each English text of the game, read once from the game's English document.
  struct EnglishKeys;
  mutable std::shared_ptr<const EnglishKeys> englishKeys_;
  int64_t frame_ = 0;
  int64_t busyUntil_ = 0;
  int64_t stepStart_ = 0;
  int64_t phaseStart_ = 0;
  int phase_ = 0;
  int starts_ = 0;
  int commands_ = 0;
  std::string lastCommand_ = "none yet";
  std::vector<std::string> windowsHeard_;
  std::vector<std::string> itemsHeard_;
  std::vector<std::string> killsHeard_;
  std::vector<std::string> commandsHeard_;
  std::vector<std::string> milestonesAsked_;
  std::vector<std::string> unaskedMet_;
  std::vector<std::string> told_;
};

// Where the play of a road has come to, kept outside the world: the app's in-process reload tears
// every object down with the world, the bot among them, and the bot the new start makes goes on
// from the step it was at, with what it heard and its frames.
struct BotProgress {
  size_t Step = 0;
  std::unique_ptr<BotContext> Context;
  int64_t LoadingFrames = 0;
  std::string Unasked;  // the unasked window being met, "" when none
  int64_t UnaskedSince = 0;  // the frame it (or its last tap) began
  bool Over = false;
};

// A run of the bot as the main job asks for it: the road, its settings, and what came of it.
struct BotRun {
  BotRoad Road;
  BotSettings Settings;
  BotReport Report;
  // Shared by the bots each start of the game makes.
  std::shared_ptr<BotProgress> Progress = std::make_shared<BotProgress>();
};

class BotPlayer final : public engine::Behaviour {
 public:
  // A bot given the progress of an earlier start goes on from there.
  BotPlayer(BotRoad road, BotSettings settings, BotReport* report, std::shared_ptr<BotProgress> progress = nullptr)
      : road_(std::move(road)),
        settings_(std::move(settings)),
        report_(report),
        progress_(progress ? std::move(progress) : std::make_shared<BotProgress>()) {}

  const Lifetime& GetLifetime() const { return lifetime_; }
  void OnWindowOpen(const ui::WindowOpenEvent& e);
  void OnWindowClose(const ui::WindowCloseEvent& e);
  void OnItemAdd(const PlayerInventoryItemAddEvent& e);
  void OnMobDeath(const OnMobDeathRegistrationEvent& e);

 protected:
  void Update() override;
  void OnDestroy() override;
  void OnApplicationQuit() override;

 private:
  void Listen();
  void OnCommandRun(const CommandData& data);
  void OnCommandEnd();
  void Fail(const std::string& why);
  void Finish();
  std::filesystem::path Picture(const std::string& name);

  BotRoad road_;
  BotSettings settings_;
  BotReport* report_;
  std::shared_ptr<BotProgress> progress_;
  BotContext* context_ = nullptr;
  // Frames one load may take, in a row, before the bot calls the game stuck loading.
  static constexpr int64_t kLoadingFrameLimit = 200000;

  // A window the game opened by itself, met before the step acts again; true while it is.
  bool MeetUnaskedWindow(BotContext& c, const BotStep& step);

  bool listening_ = false;
  bool hooked_ = false;
  std::shared_ptr<LocalExecutorsFactory> factory_;
  std::weak_ptr<DoubleLogicCommandExecutorBase> executor_;
  Lifetime lifetime_;
};

}  // namespace cairn::bot
