/*
 * Draws one quest condition as a row, in two variants that share the text helpers and the choice
 * between a check box and a counter. The tracker's row is animated and stateful: Setup prepares it
 * and must come first, UpdateProgress and Complete then move it forward, and finishing can fold it
 * away. While its lock is on, progress and completion are stored and replayed on release. The
 * quest window's row has no animation and is redrawn whole by each Draw.
 */
#include "client/ui/quests/quest_condition_rows.h"

#include <algorithm>
#include <utility>

#include "client/ui/shell/game_localization.h"
#include "client/ui/text_fitters.h"
#include "client/ui/ui_extensions.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "logic/progression/quest_defs.h"

namespace cairn::ui {
namespace {

// Both are combining marks, which take no space of their own and are drawn with a neighbouring
// character, so the decoration is part of the string itself.
constexpr const char* kStroke = "\xCC\xB6";    // U+0336
constexpr const char* kLowLine = "\xCC\xB2";   // U+0332

// The length of the UTF-8 sequence that starts with this byte (1 for a stray continuation byte,
// so that a damaged text is still walked to its end).
std::size_t SequenceLength(unsigned char lead) {
  // The highest bound is tested first, since a lead byte such as 0xF0 would pass the lower tests
  // too. For example, 0xC3 passes only the last one and gives 2.
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

// Walks whole UTF-8 sequences, because a mark inserted between the bytes of one character would
// corrupt it.
template <class Each>
void ForEachCharacter(const std::string& text, const Each& each) {
  for (std::size_t i = 0; i < text.size();) {
    // A sequence cut off by the end of the text is shortened to the bytes that remain. The length
    // is at least 1, so the loop always advances.
    const std::size_t n = std::min(SequenceLength(static_cast<unsigned char>(text[i])), text.size() - i);
    each(text.substr(i, n));
    i += n;
  }
}

// The condition's text in the current language; empty without a key or a text for it.
std::string ConditionText(engine::World& world, const QuestConditionsConfig& condition) {
  if (condition.ConditionInfo.empty()) return {};
  std::string text;
  if (!GameLocalization::Of(world).TryLocalize(condition.ConditionInfo, text)) return {};
  return text;
}

void Scale(engine::Component* part, float scale) {
  if (part != nullptr) part->GetTransform().SetLocalScale({scale, scale, scale});
}

}  // namespace

// Decides between a tick and a "have/need" counter. An island to enter once (Counter 1) gets the
// box, while three of them get the counter; ActionType::None gets the box whatever its Counter.
bool QuestUiHelper::NeedShowCheckBox(const QuestConditionsConfig& condition) {
  switch (condition.ActionType) {
    case ActionType::None: return true;
    case ActionType::Travel:
    case ActionType::IslandEntered:
    case ActionType::QuestItemFound: return condition.Counter < 2;
    default: return false;
  }
}

// The mark follows each character, so "ab" becomes a, stroke, b, stroke. Empty text stays empty.
std::string QuestUiHelper::StrikeThrough(const std::string& text) {
  std::string out;
  ForEachCharacter(text, [&](const std::string& c) { out += c + kStroke; });
  return out;
}

// The mark precedes each character and one more closes the text: "12" becomes line, 1, line, 2,
// line. Empty text therefore still yields a single mark.
std::string QuestUiHelper::CombiningLowLine(const std::string& text) {
  std::string out;
  ForEachCharacter(text, [&](const std::string& c) { out += kLowLine + c; });
  return out + kLowLine;
}

// ---- the tracker's row ----

engine::Color QuestTrackerConditionElement::StatusesColors::GetColor(Status status) const {
  switch (status) {
    case Status::Completed: return _completedColor;
    case Status::Uncompleted: return _uncompletedColor;
  }
  return engine::Color::White();
}

// Copies the authored parts and settings only. Tweens and callbacks are left out because they
// capture the original's this pointer, and a copy must build its own through Setup.
QuestTrackerConditionElement::QuestTrackerConditionElement(const QuestTrackerConditionElement& original)
    : QuestConditionElementAbstract(original),
      _baseColors(original._baseColors),
      _currentProgressColors(original._currentProgressColors),
      _goalProgressColors(original._goalProgressColors),
      _canvasGroup(original._canvasGroup),
      _rect(original._rect),
      _animationDuration(original._animationDuration),
      _descrLabel(original._descrLabel),
      _progressLabel(original._progressLabel),
      _completedMarker(original._completedMarker),
      _notCompletedMarker(original._notCompletedMarker),
      _onProgressUpdateCurve(original._onProgressUpdateCurve),
      _textBgSizer(original._textBgSizer),
      _openDuration(original._openDuration),
      _closeDuration(original._closeDuration) {}

void QuestTrackerConditionElement::OnDestroy() { KillTweens(); }

void QuestTrackerConditionElement::KillTweens() {
  for (engine::Tween* tween : {&_checkboxTweener, &_counterTweener, &_completedTweener, &_heightTweener}) {
    tween->Kill();
    *tween = engine::Tween();
  }
  // This handle is a copy of the checkbox or counter tween killed above, so it only needs to be
  // dropped.
  _progressTweener = engine::Tween();
}

// Both counts return to zero together; outside the lock they are kept equal, which is how
// RefreshAfterLock knows that nothing is pending.
void QuestTrackerConditionElement::ResetState() {
  IsActive = false;
  _counterHave = 0;
  _nextCount = 0;
  if (_canvasGroup) _canvasGroup->SetAlpha(0.0f);
  if (_descrLabel) _descrLabel->GetGameObject().SetActive(true);
  _onCompleteFinished.clear();
  _isCompleted = false;
}

// The steps depend on their order. The text is drawn before the height tween measures it, and
// PrepareActionsOnStateChange assigns _updateProgress before it is called. The condition is held
// by address and must outlive its use by the row.
void QuestTrackerConditionElement::Setup(const QuestConditionsConfig& condition, bool closeOnComplete,
                                         const std::string& descriptionAdd) {
  ResetState();
  _condition = &condition;
  _descriptionAdd = descriptionAdd;
  RedrawDescription();
  PrepareActionsOnStateChange(closeOnComplete);
  _updateProgress();
  IsActive = true;
  CreateHeightChangerTweener(true);
  RedrawDescription();
}

void QuestTrackerConditionElement::Show() {
  if (IsActive && !ActiveLock && _canvasGroup) _canvasGroup->SetAlpha(1.0f);
}

void QuestTrackerConditionElement::Hide() {
  if (IsActive && !ActiveLock && _canvasGroup) _canvasGroup->SetAlpha(0.0f);
}

// Ignores an unchanged count and caps the rest at the goal: 7 reported for a goal of 5 is stored
// as 5.
void QuestTrackerConditionElement::UpdateProgress(int counterHave) {
  if (!IsActive || counterHave == _counterHave || _condition == nullptr) return;
  counterHave = std::min(counterHave, _condition->Counter);
  // Only the latest count survives the lock: 2 and then 3 arriving while locked lead to a single
  // update to 3.
  if (ActiveLock) {
    _nextCount = counterHave;
    return;
  }
  _counterHave = counterHave;
  _nextCount = counterHave;
  _updateProgress();
}

// The callback is queued before the other checks, so a call made while the completion animation
// runs, or under the lock, still gets its callback when the animation ends. On an inactive row the
// callback is dropped.
void QuestTrackerConditionElement::Complete(std::function<void()> onFinish) {
  if (!IsActive) return;
  if (onFinish) _onCompleteFinished.push_back(std::move(onFinish));
  if (_isCompleted) return;
  if (ActiveLock) {
    _needComplete = true;
    return;
  }
  _isCompleted = true;
  _needComplete = false;
  RedrawDescription();
  _completedTweener.Restart();
}

void QuestTrackerConditionElement::Close() {
  Hide();
  CreateHeightChangerTweener(false);
}

void QuestTrackerConditionElement::SetActiveLock(bool locked) {
  // The flag must change before the replay, or UpdateProgress and Complete would store their work
  // again.
  ActiveLock = locked;
  if (!locked) RefreshAfterLock();
}

void QuestTrackerConditionElement::RefreshAfterLock() {
  // Progress goes first so the final count is in place when the row completes. Complete gets no
  // callback here because the caller's was queued when the request was stored.
  UpdateProgress(_nextCount);
  if (_needComplete) Complete(nullptr);
}

void QuestTrackerConditionElement::RedrawDescription() {
  if (_condition == nullptr) return;
  if (engine::Text* label = _descrLabel.Get()) {
    const std::string text = ConditionText(GetWorld(), *_condition);
    // Without a condition text the prefix is dropped too, unlike in the quest window's row.
    if (text.empty()) {
      label->SetText("");
    } else {
      label->SetText(_descriptionAdd + (_isCompleted ? QuestUiHelper::StrikeThrough(text) : text));
    }
    label->SetColor(_baseColors.GetColor(CurrentStatus()));
  }
  if (BGTextFitter* sizer = _textBgSizer.Get()) sizer->Refresh();
}

// Starts the row over on every call. Show comes after Setup because Setup leaves the row
// transparent and Show ignores an inactive one. A count of 0 needs no update, as Setup has already
// drawn it.
void QuestTrackerConditionElement::Draw(int counterHave, const QuestConditionsConfig& condition,
                                        const std::string& /*descriptionAdd*/, bool /*isSeen*/) {
  Setup(condition, true, "");
  Show();
  UpdateProgress(counterHave);
  if (counterHave >= condition.Counter) Complete(nullptr);
}

// Opening runs from 0 to the preferred height and closing runs back: with a preferred height of
// 40, 0 to 40 and then 40 to 0. Without a text fitter the rect's present height is used instead.
void QuestTrackerConditionElement::CreateHeightChangerTweener(bool increase) {
  engine::RectTransform* rect = _rect.Get();
  if (rect == nullptr) return;
  const float preferred = _textBgSizer ? _textBgSizer->GetPreferredSize().y : rect->Size().y;
  const float from = increase ? 0.0f : preferred;
  const float to = increase ? preferred : 0.0f;
  // Stops an earlier opening or closing, so that two tweens don't set the height in turn. The
  // start height is applied at once rather than left to the first tween step.
  _heightTweener.Kill();
  rect->SetSizeWithCurrentAnchors(engine::RectAxis::Vertical, from);
  _heightTweener = engine::Tweens::Of(GetWorld())
                       .Value<float>(from, to, increase ? _openDuration : _closeDuration,
                                     [rect](float h) { rect->SetSizeWithCurrentAnchors(engine::RectAxis::Vertical, h); })
                       .SetLink(*rect);
}

// With 3 of 5 the visible text is an underlined 3/5, each number in its own colour for the current
// status; the slash gets the label's colour.
std::string QuestTrackerConditionElement::FormatCurrentProgress() const {
  const Status status = CurrentStatus();
  return "<u>" + UIExtensions::Colorize(_counterHave, _currentProgressColors.GetColor(status)) + "/" +
         UIExtensions::Colorize(_condition != nullptr ? _condition->Counter : 0, _goalProgressColors.GetColor(status)) +
         "</u>";
}

// The tick fades in by alpha while the box stays opaque and blends from the uncompleted to the
// completed colour: at 0.5 the tick is half transparent and the box is halfway between the two.
void QuestTrackerConditionElement::ChangeCheckboxVisibility(float alpha) {
  if (engine::Image* mark = _completedMarker.Get()) mark->SetColor(_baseColors._completedColor.WithAlpha(alpha));
  if (engine::Image* box = _notCompletedMarker.Get()) {
    box->SetColor(engine::Color::Lerp(_baseColors._uncompletedColor, _baseColors._completedColor, std::clamp(alpha, 0.0f, 1.0f)));
  }
}

// The tween runs on every progress change, but below the goal its value is replaced by 0, so the
// box stays unticked until the count reaches the goal.
void QuestTrackerConditionElement::UpdateCheckboxDisplay(float value) {
  const bool reached = _condition != nullptr && _counterHave >= _condition->Counter;
  ChangeCheckboxVisibility(reached ? value : 0.0f);
}

// The tweens are made once and restarted whenever they are used again.
void QuestTrackerConditionElement::PrepareActionsOnStateChange(bool closeOnComplete) {
  engine::Tweens& tweens = engine::Tweens::Of(GetWorld());
  // Tweens start paused and are not discarded on finishing, since Restart has to work on them
  // again and again.
  auto keep = [this](engine::Tween tween) {
    tween.SetAutoKill(false).SetLink(GetGameObject());
    tween.Pause();
    return tween;
  };
  const bool checkBox = QuestUiHelper::NeedShowCheckBox(*_condition);
  if (_progressLabel) _progressLabel->GetGameObject().SetActive(!checkBox);
  if (_completedMarker) _completedMarker->GetGameObject().SetActive(checkBox);
  if (_notCompletedMarker) _notCompletedMarker->GetGameObject().SetActive(checkBox);
  if (checkBox) {
    ChangeCheckboxVisibility(_isCompleted ? 1.0f : 0.0f);
    // A row set up again keeps its live tween. Each kind has its own, so a row can switch between
    // check box and counter, with _progressTweener pointing at the one in use.
    if (!_checkboxTweener.IsActive()) {
      _checkboxTweener = keep(tweens.Value<float>(0.0f, 1.0f, _animationDuration, [this](float v) { UpdateCheckboxDisplay(v); }));
    }
    _progressTweener = _checkboxTweener;
    _updateProgress = [this] { _progressTweener.Restart(); };
  } else {
    if (!_counterTweener.IsActive()) {
      _counterTweener = keep(tweens.Value<float>(0.0f, 1.0f, _animationDuration, [this](float v) { Scale(_progressLabel.Get(), v); })
                                 .SetEase(_onProgressUpdateCurve));
    }
    _progressTweener = _counterTweener;
    _updateProgress = [this] {
      if (engine::RichText* label = _progressLabel.Get()) {
        label->SetText(FormatCurrentProgress());
        label->SetColor(_currentProgressColors.GetColor(CurrentStatus()));
      }
      _progressTweener.Restart();
    };
  }
  if (!_completedTweener.IsActive()) {
    _completedTweener = keep(tweens.Value<float>(0.0f, 1.0f, _animationDuration, [this](float v) { Scale(_descrLabel.Get(), v); })
                                 .SetEase(_onProgressUpdateCurve)
                                 .OnComplete([this] { CompleteFinished(); }));
  }
  // Replaces the whole list, so callbacks for Complete have to be added after Setup.
  if (closeOnComplete) _onCompleteFinished = {[this] { Close(); }};
}

void QuestTrackerConditionElement::CompleteFinished() {
  // The list is moved out first, so a callback that queues another one does not disturb the loop.
  std::vector<std::function<void()>> callbacks = std::move(_onCompleteFinished);
  _onCompleteFinished.clear();
  for (const std::function<void()>& callback : callbacks) callback();
  // Cleared only after the callbacks, because Close relies on Hide, which does nothing on an
  // inactive row.
  IsActive = false;
}

// ---- the quest window's row ----

void QuestConditionElement::RedrawDescription() {
  if (_condition == nullptr) return;
  if (engine::Text* label = _descrLabel.Get()) {
    const std::string text = ConditionText(GetWorld(), *_condition);
    // Only the condition's own text is struck through; the prefix stays plain and is shown even
    // when that text is empty.
    label->SetText(_descriptionAdd + (_isCompleted ? QuestUiHelper::StrikeThrough(text) : text));
    label->SetColor(_isCompleted ? _completedColor : _notCompletedColor);
  }
  if (BGTextFitter* sizer = _textBgSizer.Get()) sizer->Refresh();
}

void QuestConditionElement::Draw(int counterHave, const QuestConditionsConfig& condition,
                                 const std::string& descriptionAdd, bool /*isSeen*/) {
  _descriptionAdd = descriptionAdd;
  _condition = &condition;
  // Must be set before RedrawDescription, which picks the strike-through and the colour from it.
  // It uses the raw count, while the shown one is capped: 7 of 5 is completed and reads 5/5.
  _isCompleted = counterHave >= condition.Counter;
  const bool checkBox = QuestUiHelper::NeedShowCheckBox(condition);
  const int shown = std::min(counterHave, condition.Counter);
  RedrawDescription();
  // A completed row disappears unless _showIfCompleted is set, and comes back if a later Draw
  // finds it uncompleted.
  GetGameObject().SetActive(_showIfCompleted || !_isCompleted);
  if (_progressLabel) _progressLabel->GetGameObject().SetActive(!checkBox);
  if (_notCompletedMarker) _notCompletedMarker->GetGameObject().SetActive(checkBox);
  if (_completedMarker) _completedMarker->GetGameObject().SetActive(checkBox && _isCompleted);
  if (_completedMarker) _completedMarker->SetColor(_completedColor);
  if (_notCompletedMarker) _notCompletedMarker->SetColor(_isCompleted ? _completedColor : _notCompletedColor);
  if (engine::RichText* label = _progressLabel.Get()) {
    std::string text;
    if (!checkBox) {
      const engine::Color own = _isCompleted ? _ownCountCompletedColor : _ownCountNotCompletedColor;
      const engine::Color need = _isCompleted ? _needCountCompletedColor : _needCountNotCompletedColor;
      // The inner colour covers the owned count alone; the outer one covers the slash and the
      // needed count. Each piece is underlined separately, so the combining marks stay outside the
      // colour markup.
      text = UIExtensions::Colorize(UIExtensions::Colorize(QuestUiHelper::CombiningLowLine(std::to_string(shown)), own) +
                                        QuestUiHelper::CombiningLowLine("/") +
                                        QuestUiHelper::CombiningLowLine(std::to_string(condition.Counter)),
                                    need);
    }
    label->SetText(text);
  }
}

}  // namespace cairn::ui
