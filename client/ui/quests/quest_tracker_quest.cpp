/*
 * Drives a tracker entry as a state machine over six transition objects that all work on the
 * entry's one QuestElements. ProcessState picks a command from cached quest flags and the current
 * state, maps it to a transition and passes MoveToNextState as the finish listener, which calls
 * ProcessState again until no transition fits. Instant transitions finish inside Process, so
 * several steps can nest in one call; tweened ones return at once and resume from a tween
 * callback. A quest handed over during a running transition is parked and retried when that
 * transition finishes. Awake builds the transitions, so it has to run before the first
 * UpdateQuest.
 */
#include "client/ui/quests/quest_tracker_quest.h"

#include <string>
#include <utility>

#include "client/core/core_reach.h"
#include "client/ui/hud/hud_facade.h"
#include "client/ui/quests/quest_condition_rows.h"
#include "client/ui/quests/quest_ui.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/ui_windows_manager.h"
#include "core/records/enum.h"
#include "engine/engine_log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/time/frame_time.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/quest_module_cmd.h"
#include "logic/progression/quest_module.h"
#include "logic/progression/statistic_module.h"

namespace cairn::ui {

using TrackerState = QuestTrackerQuest::State;
using TrackerCommand = QuestTrackerQuest::Command;

// ---- a quest of the pool ----

QuestInfo::QuestInfo(const QuestConfig& config, engine::World& world) : Config(&config), world_(&world) {
  // Set here as well as in UpdateInfo, which returns early without a facade and would leave the
  // time at 0.
  LastUpdateTime = world.Time().UnscaledTimeAsDouble();
  UpdateInfo();
}

// Works out progress over all conditions together, so a condition weighs as much as its target:
// targets 5 and 10 with counts 5 and 1 give 6 / 15 = 0.4, not the mean of 1.0 and 0.1. Without a
// facade the previous values stay.
void QuestInfo::UpdateInfo() {
  Commands* cmd = reach::Facade(*world_);
  if (cmd == nullptr) return;
  const auto& quests = MemberOf<QuestModuleCmd>(*cmd);
  const auto& conditions = quests->GetConditions(Config->Id);
  // The buffer is a member kept between calls and has to start empty, or the comparison below
  // would see stale entries.
  conditionsProgressBuffer.clear();
  int have = 0;
  int need = 0;
  for (std::size_t i = 0; i < conditions.size(); ++i) {
    const int count = quests->GetConditionProgressCount(*Config, static_cast<int32_t>(i), *conditions[i]);
    conditionsProgressBuffer[static_cast<int>(i)] = count;
    have += count;
    need += conditions[i]->Counter;
  }
  // A quest without conditions (or targets) counts as no progress.
  Progress = need > 0 ? static_cast<float>(have) / static_cast<float>(need) : 0.0f;
  // The time moves only when some count differs from the last read, so refreshing an unchanged
  // quest does not lift it in the order. hasProgress_ makes the first successful read count as a
  // change even for a quest without conditions, where both maps are empty and equal.
  if (!hasProgress_ || conditionsProgressBuffer != lastConditionsProgress) {
    LastUpdateTime = world_->Time().UnscaledTimeAsDouble();
    std::swap(lastConditionsProgress, conditionsProgressBuffer);
    conditionsProgressBuffer.clear();
    hasProgress_ = true;
  }
  // Read after the counts and outside the change test, so the flag follows the module even when no
  // count moved.
  IsCompleted = quests->GetQuestState(QuestParameterType::IsCompleted, Config->Id);
}

// ---- the entry's parts ----

void QuestElements::ChangeAlpha(float alpha, engine::Image* image) {
  if (image != nullptr) image->SetColor(image->GetColor().WithAlpha(alpha));
}

float QuestElements::X() const { return _rect ? _rect->GetAnchoredPosition().x : 0.0f; }

void QuestElements::SetX(float x) const {
  if (engine::RectTransform* rect = _rect.Get()) rect->SetAnchoredPosition({x, rect->GetAnchoredPosition().y});
}

// The distance of a full slide to the right; 0 without a rect, in which case hidden and shown
// positions coincide.
float QuestElements::Width() const { return _rect ? _rect->Size().x : 0.0f; }

namespace {

void SetOn(const engine::Ref<engine::GameObject>& object, bool on) {
  if (engine::GameObject* o = object.Get()) o->SetActive(on);
}

// Skips references that no longer resolve. The callback must not add rows, since that could
// reallocate the vector being walked.
template <class Each>
void ForRows(QuestElements& quest, const Each& each) {
  for (const engine::Ref<QuestTrackerConditionElement>& ref : quest.ConditionElements) {
    if (QuestTrackerConditionElement* row = ref.Get()) each(*row);
  }
}

// The looks that change at once.
void Look(QuestElements& quest, float x, float blue, bool newOn, float green, bool completedOn) {
  quest.SetX(x);
  QuestElements::ChangeAlpha(blue, quest._blueBG.Get());
  SetOn(quest._newElements, newOn);
  QuestElements::ChangeAlpha(green, quest._greenBG.Get());
  SetOn(quest._completedElements, completedOn);
}

// Finishes within ProcessTransition: OnFinish runs the listeners at once, so the entry may already
// be in a later state, or in another transition, when this call returns. OnFinish therefore has to
// stay the last step, here and in the other two instant transitions.
class OpenTransition final : public QuestTrackerQuest::StateTransition {
 public:
  using StateTransition::StateTransition;
  TrackerState NextState() const override { return TrackerState::Opened; }
  void ProcessTransition() override {
    Look(*_quest, 0, 0, false, 0, false);
    ForRows(*_quest, [](QuestTrackerConditionElement& row) { row.Show(); });
    OnFinish();
  }
};

class HiddenTransition final : public QuestTrackerQuest::StateTransition {
 public:
  using StateTransition::StateTransition;
  TrackerState NextState() const override { return TrackerState::Hidden; }
  void ProcessTransition() override {
    // An open entry rests at x = 0, so an entry 300 wide is placed at x = 300, exactly one width
    // to the right.
    Look(*_quest, _quest->Width(), 0, false, 0, false);
    ForRows(*_quest, [](QuestTrackerConditionElement& row) { row.Hide(); });
    OnFinish();
  }
};

// The instant way to the completed look, taken from None and Hidden; an entry already opened goes
// through CompleteTransition and its fade instead.
class CompletedTransition final : public QuestTrackerQuest::StateTransition {
 public:
  using StateTransition::StateTransition;
  TrackerState NextState() const override { return TrackerState::Completed; }
  void ProcessTransition() override {
    Look(*_quest, 0, 0, false, 1, true);
    ForRows(*_quest, [](QuestTrackerConditionElement& row) {
      row.Hide();
      row.CreateHeightChangerTweener(false);
    });
    OnFinish();
  }
};

// A transition with a tween of its own, made on first use and kept.
class TweenedTransition : public QuestTrackerQuest::StateTransition {
 public:
  TweenedTransition(QuestElements& quest, engine::World& world) : StateTransition(quest), world_(&world) {}
  // The tween's callbacks capture this object, so the tween must not outlive it.
  ~TweenedTransition() override { tween_.Kill(); }
  bool IsInProcess() const override { return StateTransition::IsInProcess() || tween_.IsPlaying(); }
  // Pauses the tween instead of killing it, so a later run can restart it. The base call drops the
  // finish listeners, so a stopped transition does not move the entry to its next state.
  void Stop() override {
    tween_.Pause();
    StateTransition::Stop();
  }

 protected:
  engine::Tweens& Tweens() const { return engine::Tweens::Of(*world_); }
  // Prepares a tween for repeated use: without auto-kill it survives its own completion, and
  // paused it waits for the Restart call. Its start and end values and its duration are fixed when
  // it is built, not read again on each run.
  void Keep(engine::Tween tween) {
    tween.SetAutoKill(false);
    if (_quest->_rect) tween.SetLink(*_quest->_rect);
    tween.Pause();
    tween_ = tween;
  }
  engine::Tween tween_;
  engine::World* world_;
};

// Ends only when two independent things are done, in either order: the rows' completion and the
// green background's fade. Each of them calls CheckEnd, and the later one finishes the transition.
class CompleteTransition final : public TweenedTransition {
 public:
  CompleteTransition(QuestElements& quest, engine::World& world, float showBGDuration)
      : TweenedTransition(quest, world), _showBGDuration(showBGDuration) {}
  TrackerState NextState() const override { return TrackerState::Completed; }
  void ProcessTransition() override {
    const int run = ++run_;
    _conditionsCompleted = false;
    tweenDone_ = false;
    // May run during ProcessTransition itself, when no row is active. tweenDone_ is still false
    // then, so CheckEnd does not finish before the fade has played.
    auto conditionsDone = [this, run] {
      // A row of an earlier run, finishing late, does not end this one.
      if (run != run_) return;
      _conditionsCompleted = true;
      SetOn(_quest->_completedElements, true);
      CheckEnd();
    };
    bool given = false;
    ForRows(*_quest, [&](QuestTrackerConditionElement& row) {
      if (!row.IsActive) return;
      // Only the first active row carries the callback and stands for all of them; the others get
      // an empty function. With three active rows conditionsDone is thus handed out once, not
      // three times.
      row.Complete(given ? std::function<void()>() : std::function<void()>(conditionsDone));
      given = true;
    });
    if (!given) conditionsDone();
    if (!tween_.IsValid()) {
      Keep(Tweens()
               .Value<float>(0.0f, 1.0f, _showBGDuration,
                             [this](float a) { QuestElements::ChangeAlpha(a, _quest->_greenBG.Get()); })
               .OnComplete([this] {
                 tweenDone_ = true;
                 CheckEnd();
               }));
    }
    tween_.Restart();
  }

 private:
  void CheckEnd() {
    // The _isInProcess test keeps a callback that arrives after Stop, or after the transition has
    // already finished, from finishing it again.
    if (_isInProcess && _conditionsCompleted && tweenDone_) OnFinish();
  }
  float _showBGDuration;
  bool _conditionsCompleted = false;
  bool tweenDone_ = false;
  int run_ = 0;
};

// Waits, then slides out: with the entry's default durations 1.0 s of delay and 0.4 s of movement,
// 1.4 s in all. The delay is a tween of its own, so it has to be killed and counted as running
// separately.
class HidingTransition final : public TweenedTransition {
 public:
  HidingTransition(QuestElements& quest, engine::World& world, float hideDuration, float beforeDelayDuration)
      : TweenedTransition(quest, world), _hideDuration(hideDuration), _beforeDelayDuration(beforeDelayDuration) {}
  ~HidingTransition() override { delay_.Kill(); }
  bool IsInProcess() const override { return TweenedTransition::IsInProcess() || delay_.IsPlaying(); }
  TrackerState NextState() const override { return TrackerState::Hidden; }
  void Stop() override {
    // Killed before the base pauses the slide, since a delay still pending would restart it.
    delay_.Kill();
    TweenedTransition::Stop();
  }
  void ProcessTransition() override {
    if (!tween_.IsValid()) {
      Keep(Tweens()
               .Value<float>(0.0f, _quest->Width(), _hideDuration, [this](float x) { _quest->SetX(x); })
               .OnComplete([this] { OnFinish(); }));
    }
    // Leaves at most one delay pending, so a repeated run does not restart the slide twice.
    delay_.Kill();
    delay_ = Tweens().DelayedCall(_beforeDelayDuration, [this] { tween_.Restart(); });
  }

 private:
  float _hideDuration;
  float _beforeDelayDuration;
  engine::Tween delay_;
};

// Slides a new quest in with the blue look, switches the new mark off on arrival and then fades
// the blue: with the entry's defaults 0.4 s plus 0.5 s. The rows appear only at the end, in
// OnFinish.
class RenewTransition final : public TweenedTransition {
 public:
  RenewTransition(QuestElements& quest, engine::World& world, float showDuration, float hideBGDuration)
      : TweenedTransition(quest, world), _showDuration(showDuration), _hideBGDuration(hideBGDuration) {}
  TrackerState NextState() const override { return TrackerState::Opened; }
  void ProcessTransition() override {
    Look(*_quest, _quest->Width(), 1, true, 0, false);
    ForRows(*_quest, [](QuestTrackerConditionElement& row) {
      row.Hide();
      // The lock holds until OnFinish. In that span NewDraw and OnStatsChanged can still reach
      // ShowConditions, which calls Show on these same rows.
      row.SetActiveLock(true);
    });
    if (!tween_.IsValid()) {
      engine::Tweens& tweens = Tweens();
      const float width = _quest->Width();
      engine::Sequence sequence = tweens.MakeSequence();
      sequence.Append(tweens.Value<float>(width, 0.0f, _showDuration, [this](float x) { _quest->SetX(x); }));
      sequence.AppendCallback([this] { SetOn(_quest->_newElements, false); });
      sequence.Append(tweens.Value<float>(1.0f, 0.0f, _hideBGDuration,
                                          [this](float a) { QuestElements::ChangeAlpha(a, _quest->_blueBG.Get()); }));
      sequence.OnComplete([this] { OnFinish(); });
      Keep(sequence);
    }
    tween_.Restart();
  }
  // The rows are unlocked first and then shown, and both happen before the base call: its
  // listeners re-enter ProcessState, which may start CompleteTransition at once, and that one
  // looks for active rows.
  void OnFinish() override {
    SetOn(_quest->_newElements, false);
    ForRows(*_quest, [](QuestTrackerConditionElement& row) {
      row.SetActiveLock(false);
      row.Show();
    });
    TweenedTransition::OnFinish();
  }

 private:
  float _showDuration;
  float _hideBGDuration;
};

std::string NameOf(TrackerCommand command) {
  switch (command) {
    case TrackerCommand::None: return "None";
    case TrackerCommand::Open: return "Open";
    case TrackerCommand::Complete: return "Complete";
    case TrackerCommand::Hide: return "Hide";
    case TrackerCommand::Renew: return "Renew";
  }
  return std::to_string(static_cast<int>(command));
}

std::string NameOf(TrackerState state) {
  switch (state) {
    case TrackerState::None: return "None";
    case TrackerState::Completed: return "Completed";
    case TrackerState::Hidden: return "Hidden";
    case TrackerState::Opened: return "Opened";
  }
  return std::to_string(static_cast<int>(state));
}

}  // namespace

// ---- the transition base ----

void QuestTrackerQuest::StateTransition::Stop() {
  _isInProcess = false;
  finish_.clear();
}

void QuestTrackerQuest::StateTransition::OnFinish() {
  // Cleared before the listeners run, because they ask TransitionInProcess to decide whether the
  // next step may start.
  _isInProcess = false;
  // Taken before they run: a listener may start this transition again, with listeners of its own.
  std::vector<std::function<void(TrackerState)>> listeners = std::move(finish_);
  finish_.clear();
  for (const auto& listener : listeners) listener(NextState());
}

// The listener is registered before ProcessTransition, since an instant transition finishes inside
// that call and would otherwise miss it. It also comes ahead of those added later by Setup, so the
// state has moved on before a parked quest is tried.
void QuestTrackerQuest::StateTransition::Process(std::function<void(TrackerState)> onFinish) {
  _isInProcess = true;
  if (onFinish) finish_.push_back(std::move(onFinish));
  ProcessTransition();
}

// ---- the entry ----

QuestTrackerQuest::QuestTrackerQuest(const QuestTrackerQuest& original)
    : engine::Behaviour(original),
      _elements(original._elements),
      _btn(original._btn),
      _condElementPrefab(original._condElementPrefab),
      _hideNewBGDuration(original._hideNewBGDuration),
      _showCompletedBGDuration(original._showCompletedBGDuration),
      _showNewDuration(original._showNewDuration),
      _hideCompletedDuration(original._hideCompletedDuration),
      _beforeHidingDelayDuration(original._beforeHidingDelayDuration),
      _showQuestOnClick(original._showQuestOnClick) {}

QuestTrackerQuest::~QuestTrackerQuest() = default;

Commands* QuestTrackerQuest::Facade() const { return reach::Facade(GetWorld()); }

// Durations are handed to the transitions here, so a change to the duration fields after Awake
// does not reach them.
void QuestTrackerQuest::Awake() {
  if (!_btn) _btn = GetComponent<engine::Button>();
  if (engine::Button* button = _btn.Get()) button->OnClick().AddListener([this] { Click(); });
  engine::World& world = GetWorld();
  _completedTrans = std::make_unique<CompletedTransition>(_elements);
  _renewTrans = std::make_unique<RenewTransition>(_elements, world, _showNewDuration, _hideNewBGDuration);
  _completeTrans = std::make_unique<CompleteTransition>(_elements, world, _showCompletedBGDuration);
  _hidingTrans = std::make_unique<HidingTransition>(_elements, world, _hideCompletedDuration, _beforeHidingDelayDuration);
  _openedTransition = std::make_unique<OpenTransition>(_elements);
  _hiddenTransition = std::make_unique<HiddenTransition>(_elements);
}

// Draws again on enabling, because statistic and language changes are followed only between
// OnEnable and OnDisable.
void QuestTrackerQuest::OnEnable() {
  languageConnection_ = GameLocalization::Of(GetWorld()).OnLocalizationChanged().Add([this] {
    for (std::size_t i = 0; i < _conditions.size() && i < _elements.ConditionElements.size(); ++i) {
      if (QuestTrackerConditionElement* row = _elements.ConditionElements[i].Get()) row->RedrawDescription();
    }
  });
  hud::Follow<&QuestTrackerQuest::OnStatsChanged>(*this, true);
  if (HasQuest()) NewDraw();
}

void QuestTrackerQuest::OnDisable() {
  GameLocalization::Of(GetWorld()).OnLocalizationChanged().Remove(languageConnection_);
  hud::Follow<&QuestTrackerQuest::OnStatsChanged>(*this, false);
}

void QuestTrackerQuest::Click() {
  if (!HasQuest() || !_showQuestOnClick) return;
  UiWindowsManager::Instance(GetWorld()).GetOrCreate<QuestUI>().ShowForQuest(*_questInfo->Config);
}

// Redraws progress only; flags and state are left to UpdateQuest. One matching condition is
// enough, as ShowConditions goes over all rows.
void QuestTrackerQuest::OnStatsChanged(const statistic_events::StatsChangedEvent& e) {
  if (!HasQuest()) return;
  for (const QuestConditionsConfig* condition : _conditions) {
    if (condition->ActionType == e.actionType) {
      ShowConditions();
      return;
    }
  }
}

// While a transition runs, only one quest can wait: a second call replaces the first, so the
// latest wins. The wait is for the running transition; if the chain has started another by then,
// CheckSetup comes back here and parks the quest again.
void QuestTrackerQuest::Setup(std::shared_ptr<QuestInfo> questConfig) {
  if (TransitionInProcess()) {
    _nextConfig = std::move(questConfig);
    // Kept apart from the pointer because null is a valid request, the one that empties the entry.
    _hasNext = true;
    _currentTransition->AddFinishListener([this](TrackerState) { CheckSetup(); });
    return;
  }
  ForceSetup(std::move(questConfig));
}

// Prepares the entry without playing anything; NewDraw or UpdateQuest starts the first transition.
// Null frees and deactivates it. The same QuestInfo object again only puts the state back to None,
// so the look is chosen anew while conditions and rows stay as they are.
void QuestTrackerQuest::ForceSetup(std::shared_ptr<QuestInfo> questConfig) {
  _isAvailable = questConfig == nullptr;
  GetGameObject().SetActive(questConfig != nullptr);
  _currentState = TrackerState::None;
  if (questConfig == nullptr) {
    _questInfo = nullptr;
    return;
  }
  if (questConfig == _questInfo) return;
  _questInfo = std::move(questConfig);
  Commands* cmd = Facade();
  _conditions = cmd != nullptr ? MemberOf<QuestModuleCmd>(*cmd)->GetConditions(_questInfo->Config->Id)
                               : std::vector<const QuestConditionsConfig*>{};
  // Has to precede InitConditions, which builds no rows for a quest that is completed or rewarded.
  UpdateQuestStatus();
  InitConditions();
}

void QuestTrackerQuest::NewDraw() {
  GetGameObject().SetActive(HasQuest());
  if (!HasQuest()) return;
  // The state is processed first, so a transition that hides or locks the rows has done so before
  // ShowConditions touches them.
  UpdateQuest();
  ShowConditions();
}

void QuestTrackerQuest::UpdateQuest() {
  if (!HasQuest()) return;
  // Flags are re-read even while a transition runs. ProcessState then returns early, and the fresh
  // flags are used when that transition ends. Without a facade the last known flags stay.
  UpdateQuestStatus();
  ProcessState();
}

void QuestTrackerQuest::UpdateQuestStatus() {
  Commands* cmd = Facade();
  if (!HasQuest() || cmd == nullptr) return;
  const auto& quests = MemberOf<QuestModuleCmd>(*cmd);
  const std::string& id = _questInfo->Config->Id;
  _isQuestCompleted = quests->GetQuestState(QuestParameterType::IsCompleted, id);
  _isRewardTaken = quests->GetQuestState(QuestParameterType::IsRewardTaken, id);
  _isSeen = quests->GetQuestState(QuestParameterType::IsSeen, id);
}

// The state becomes Opened only after a transition has finished, so a quest is not marked seen
// while it is still sliding in.
void QuestTrackerQuest::CheckIsSeen() {
  Commands* cmd = Facade();
  if (cmd == nullptr || !HasQuest() || _currentState != TrackerState::Opened) return;
  auto& quests = MemberOf<QuestModuleCmd>(*cmd);
  const std::string id = _questInfo->Config->Id;
  if (!quests->GetQuestState(QuestParameterType::IsSeen, id)) quests.SetQuestState(QuestParameterType::IsSeen, id, true);
}

// The chain follows from repeated calls with the same flags. A new quest goes from None by Hide to
// Hidden, then by Renew to Opened. A rewarded one goes from None by Complete to Completed, then by
// Hide to Hidden, where the entry is reset. Besides choosing, this call can therefore change the
// entry through ResetState.
QuestTrackerQuest::Command QuestTrackerQuest::ChooseCommand() {
  const TrackerState s = _currentState;
  if (!_isQuestCompleted && !_isSeen) return s == TrackerState::Hidden ? TrackerCommand::Renew : TrackerCommand::Hide;
  if (_isQuestCompleted && !_isRewardTaken) return s == TrackerState::Completed ? TrackerCommand::None : TrackerCommand::Complete;
  if (_isQuestCompleted) {
    switch (s) {
      case TrackerState::Hidden: ResetState(); return TrackerCommand::None;
      case TrackerState::Completed: return TrackerCommand::Hide;
      default: return TrackerCommand::Complete;
    }
  }
  if (s == TrackerState::Opened) return _isRewardTaken ? TrackerCommand::Hide : TrackerCommand::None;
  return TrackerCommand::Open;
}

// The same command leads to different transitions by state: Complete is instant from None or
// Hidden but animated from Opened, and Hide is instant from None but delayed and sliding from
// Completed. Command None has no transition in any state, so the result is null, which ends the
// chain.
QuestTrackerQuest::StateTransition* QuestTrackerQuest::GetNextTransition(TrackerCommand cmd) {
  StateTransition* next = nullptr;
  switch (_currentState) {
    case TrackerState::None:
      if (cmd == TrackerCommand::Open) next = _openedTransition.get();
      if (cmd == TrackerCommand::Complete) next = _completedTrans.get();
      if (cmd == TrackerCommand::Hide) next = _hiddenTransition.get();
      break;
    case TrackerState::Completed:
      if (cmd == TrackerCommand::Hide) next = _hidingTrans.get();
      break;
    case TrackerState::Hidden:
      if (cmd == TrackerCommand::Complete) next = _completedTrans.get();
      if (cmd == TrackerCommand::Renew) next = _renewTrans.get();
      break;
    case TrackerState::Opened:
      if (cmd == TrackerCommand::Complete) next = _completeTrans.get();
      break;
  }
  if (next == nullptr) GetWorld().Log().LogWarning("[QuestTracker] Unknown command " + NameOf(cmd) + " for state " + NameOf(_currentState));
  return next;
}

void QuestTrackerQuest::ProcessState() {
  CheckIsSeen();
  if (TransitionInProcess()) return;
  const TrackerCommand cmd = ChooseCommand();
  if (StateTransition* transition = GetNextTransition(cmd)) {
    // Assigned before Process, because an instant transition re-enters this method and sets the
    // pointer for the later steps; assigning afterwards would overwrite that.
    _currentTransition = transition;
    transition->Process([this](TrackerState next) { MoveToNextState(next); });
    return;
  }
  // Cleared before the signal is raised, so listeners see TransitionSequenceIsActive as false.
  _currentTransition = nullptr;
  // Dropped before they run, so that a listener may subscribe afresh for the next chain.
  engine::Signal<> ended = std::move(transitionsSequenceEnd_);
  transitionsSequenceEnd_ = engine::Signal<>();
  ended.Raise();
}

void QuestTrackerQuest::MoveToNextState(TrackerState next) {
  _currentState = next;
  ProcessState();
}

// Drops the chain-end listeners without raising them, and does so before CheckSetup, so that a
// listener connected during OnReset is kept. _questInfo stays until the next ForceSetup; the entry
// shows that it is free through _isAvailable.
void QuestTrackerQuest::ResetState() {
  _currentTransition = nullptr;
  transitionsSequenceEnd_ = engine::Signal<>();
  _isAvailable = true;
  CheckSetup();
}

void QuestTrackerQuest::CheckSetup() {
  if (!_hasNext) {
    onReset_.Raise();
    return;
  }
  // The slot is emptied before the quest is handed on: a still busy entry keeps it pending anew.
  std::shared_ptr<QuestInfo> next = std::move(_nextConfig);
  _nextConfig = nullptr;
  _hasNext = false;
  Setup(std::move(next));
}

// Rows are reused between quests. All are switched off first, so after a quest with four
// conditions one with two leaves the last two rows inactive. Missing rows are created from the
// prefab and kept.
void QuestTrackerQuest::InitConditions() {
  ForRows(_elements, [](QuestTrackerConditionElement& row) {
    row.Hide();
    row.GetGameObject().SetActive(false);
  });
  if (_isQuestCompleted || _isRewardTaken) {
    // With no conditions left, ShowConditions and OnStatsChanged find nothing to do for a finished
    // quest.
    _conditions.clear();
    return;
  }
  for (std::size_t i = 0; i < _conditions.size(); ++i) {
    if (i >= _elements.ConditionElements.size()) {
      // Without a prefab or a parent the remaining conditions get no row, which is why other loops
      // stop at the shorter of the two lists.
      if (!_condElementPrefab || !_elements._rect) break;
      QuestTrackerConditionElement& row = GetWorld().Instantiate(*_condElementPrefab, &_elements._rect->GetTransform());
      _elements.ConditionElements.emplace_back(row);
    }
    QuestTrackerConditionElement* row = _elements.ConditionElements[i].Get();
    if (row == nullptr) continue;
    row->GetGameObject().SetActive(true);
    row->Setup(*_conditions[i], true, "");
    row->UpdateProgress(GetProgress(static_cast<int>(i)));
  }
}

// A completed or rewarded quest reports the target itself, so a live count of 7 out of 10 still
// gives 10. The same holds without a facade. An id outside _conditions throws.
int QuestTrackerQuest::GetProgress(int id) const {
  const QuestConditionsConfig& condition = *_conditions.at(static_cast<std::size_t>(id));
  Commands* cmd = Facade();
  if (_isQuestCompleted || _isRewardTaken || cmd == nullptr) return condition.Counter;
  return MemberOf<QuestModuleCmd>(*cmd)->GetConditionProgressCount(*_questInfo->Config, id, condition);
}

void QuestTrackerQuest::ShowConditions() {
  for (std::size_t i = 0; i < _conditions.size() && i < _elements.ConditionElements.size(); ++i) {
    QuestTrackerConditionElement* row = _elements.ConditionElements[i].Get();
    if (row == nullptr) continue;
    row->Show();
    const int progress = GetProgress(static_cast<int>(i));
    // Completed without a callback, since no transition waits for it here. A count equal to the
    // target is enough, so a target of 0 is complete from the start.
    if (progress >= _conditions[i]->Counter) row->Complete(nullptr);
    row->UpdateProgress(progress);
  }
}

}  // namespace cairn::ui
