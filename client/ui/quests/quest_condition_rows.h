#pragma once
// The rows that show one condition of a quest: its description and either a count (have / need)
// or a check box. The tracker's row on the HUD animates (grows in, pulses its count, pulses its
// description on completion, then closes); the quest window's row is plain. A completed
// description is struck through; the window row underlines its count.
//
//   row.Setup(condition, true, "");   // active, growing to its height, count 0 / target
//   row.UpdateProgress(3);            // capped at the target; kept for later while locked
//   row.Complete([] { ... });         // the pulse, then Close, then the callbacks
//
// Which conditions show a check box instead of a count: QuestUiHelper::NeedShowCheckBox.

#include <functional>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/scene/component.h"
#include "engine/tween/animation_curve.h"
#include "engine/tween/tween.h"

namespace cairn {
class QuestConditionsConfig;
namespace engine {
class CanvasGroup;
class Image;
class RectTransform;
class RichText;
class Text;
}  // namespace engine
}  // namespace cairn

namespace cairn::ui {

class BGTextFitter;

struct QuestUiHelper {
  // None always; Travel, IslandEntered and QuestItemFound below a target of 2; nothing else.
  static bool NeedShowCheckBox(const QuestConditionsConfig& condition);
  // Each character followed by U+0336.
  static std::string StrikeThrough(const std::string& text);
  // U+0332 before each character and once more at the end.
  static std::string CombiningLowLine(const std::string& text);
};

class QuestConditionElementAbstract : public engine::Behaviour {
 public:
  virtual void RedrawDescription() = 0;
  // descriptionAdd goes before the description; isSeen is not used by either row.
  virtual void Draw(int counterHave, const QuestConditionsConfig& condition, const std::string& descriptionAdd,
                    bool isSeen) = 0;

 protected:
  QuestConditionElementAbstract() = default;
  QuestConditionElementAbstract(const QuestConditionElementAbstract& original) : engine::Behaviour(original) {}
};

class QuestTrackerConditionElement final : public QuestConditionElementAbstract {
 public:
  enum class Status : int32_t { Completed = 0, Uncompleted = 1 };
  struct StatusesColors {
    engine::Color _completedColor = engine::Color::White();
    engine::Color _uncompletedColor = engine::Color::White();
    engine::Color GetColor(Status status) const;
  };

  QuestTrackerConditionElement() = default;
  // A copy builds its own tweens.
  QuestTrackerConditionElement(const QuestTrackerConditionElement& original);

  StatusesColors _baseColors;
  StatusesColors _currentProgressColors;
  StatusesColors _goalProgressColors;
  engine::Ref<engine::CanvasGroup> _canvasGroup;
  engine::Ref<engine::RectTransform> _rect;
  float _animationDuration = 1.0f;
  engine::Ref<engine::Text> _descrLabel;
  engine::Ref<engine::RichText> _progressLabel;
  engine::Ref<engine::Image> _completedMarker;
  engine::Ref<engine::Image> _notCompletedMarker;
  engine::AnimationCurve _onProgressUpdateCurve = engine::AnimationCurve::Constant(0, 1, 1);
  engine::Ref<BGTextFitter> _textBgSizer;
  float _openDuration = 0.3f;
  float _closeDuration = 0.3f;

  bool IsActive = false;
  bool ActiveLock = false;

  Status CurrentStatus() const { return _isCompleted ? Status::Completed : Status::Uncompleted; }
  int CounterHave() const { return _counterHave; }
  bool IsCompleted() const { return _isCompleted; }

  void Setup(const QuestConditionsConfig& condition, bool closeOnComplete, const std::string& descriptionAdd);
  void ResetState();
  void Show();
  void Hide();
  void UpdateProgress(int counterHave);
  void Complete(std::function<void()> onFinish);
  void Close();
  void SetActiveLock(bool locked);
  void RefreshAfterLock();
  void CreateHeightChangerTweener(bool increase);

  void RedrawDescription() override;
  void Draw(int counterHave, const QuestConditionsConfig& condition, const std::string& descriptionAdd,
            bool isSeen) override;

 protected:
  void OnDestroy() override;

 private:
  void PrepareActionsOnStateChange(bool closeOnComplete);
  void ChangeCheckboxVisibility(float alpha);
  void UpdateCheckboxDisplay(float value);
  std::string FormatCurrentProgress() const;
  void CompleteFinished();
  void KillTweens();

  const QuestConditionsConfig* _condition = nullptr;
  bool _isCompleted = false;
  std::string _descriptionAdd;
  int _counterHave = 0;
  std::function<void()> _updateProgress = [] {};
  std::vector<std::function<void()>> _onCompleteFinished;
  engine::Tween _progressTweener;
  engine::Tween _checkboxTweener;
  engine::Tween _counterTweener;
  engine::Tween _completedTweener;
  engine::Tween _heightTweener;
  int _nextCount = 0;
  bool _needComplete = false;
};

class QuestConditionElement final : public QuestConditionElementAbstract {
 public:
  QuestConditionElement() = default;
  QuestConditionElement(const QuestConditionElement& original) = default;

  bool _showIfCompleted = true;
  engine::Ref<engine::Text> _descrLabel;
  engine::Ref<engine::RichText> _progressLabel;
  engine::Ref<engine::Image> _completedMarker;
  engine::Ref<engine::Image> _notCompletedMarker;
  engine::Color _completedColor = engine::Color32(0x99, 0x98, 0x97, 0xFF).ToColor();
  engine::Color _notCompletedColor = engine::Color32(0xCC, 0xCB, 0xC9, 0xFF).ToColor();
  engine::Color _ownCountCompletedColor = engine::Color32(0x92, 0x92, 0x92, 0xFF).ToColor();
  engine::Color _ownCountNotCompletedColor = engine::Color32(0x92, 0x92, 0x92, 0xFF).ToColor();
  engine::Color _needCountCompletedColor = engine::Color32(0x92, 0x92, 0x92, 0xFF).ToColor();
  engine::Color _needCountNotCompletedColor = engine::Color32(0xF2, 0xF2, 0xF2, 0xFF).ToColor();
  engine::Ref<BGTextFitter> _textBgSizer;

  void RedrawDescription() override;
  void Draw(int counterHave, const QuestConditionsConfig& condition, const std::string& descriptionAdd,
            bool isSeen) override;

 private:
  bool _isCompleted = false;
  std::string _descriptionAdd;
  const QuestConditionsConfig* _condition = nullptr;
};

}  // namespace cairn::ui
