#pragma once
// The diary window: one chapter at a time (its name, description and picture, its progress
// header and one entry per diary quest), a strip of chapter switches labelled in Roman numerals
// with their locks and badges, the strip's page arrows, the special-track marker and the button
// of the all-rewards pop-up. A window of the quest family, with its tab bar.
//
//   UiWindowsManager::Instance(world).Show(DiaryUI::Data(false, questId), true);
//   diary.Setup(questId);   // the same record, asked for by key as a text-parameter window
//
// Each showing opens the chapter of the record's quest (an active diary quest following it),
// else the last available chapter, uses the record once, and tells the logic the chapter was
// shown (also when it was shown already). The strip is built at the first showing only:
// chapters that become active later appear in a window made anew. A switch whose chapter has
// just unlocked plays its unlock animation once and then tells the logic.

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "client/ui/ui_window.h"
#include "core/events/lifetime.h"
#include "engine/async/task.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/toggle.h"

namespace cairn {
class DiaryChapter;
struct DiaryChapterUnlockEvent;
struct DiaryElementStateChanged;
namespace engine {
class Button;
class GameObject;
class HorizontalLayoutGroup;
class Image;
class RectTransform;
class ScrollRect;
class Text;
class Toggle;
class ToggleGroup;
class Transform;
}  // namespace engine
}  // namespace cairn

namespace cairn::ui {

class ChapterDiaryProgress;
class CounterUnit;
class DiaryRewardsPopUp;
class QuestDiaryProgress;
class ToggleGroupQuest;

class DiaryChapterSwitch final : public engine::Behaviour {
 public:
  DiaryChapterSwitch() = default;
  DiaryChapterSwitch(const DiaryChapterSwitch& original);

  engine::Ref<engine::Text> _name;
  engine::Ref<engine::GameObject> _chapterLock;
  engine::Ref<engine::GameObject> _battlePassLock;
  engine::Ref<engine::GameObject> _selectedSwitch;
  engine::Ref<CounterUnit> _poi;
  engine::Ref<engine::RectTransform> _glintTransform;
  engine::Vector2 _startGlintPosition{0, 0};
  engine::Vector2 _endGlintPosition{0, 0};
  float _glintDuration = 0.4f;
  float _shakeStrength = 15.0f;
  float _shakeDuration = 2.0f;
  float _lockMovePosition = -100.0f;
  float _lockMoveDuration = 0.3f;

  const DiaryChapter* Chapter = nullptr;
  // Raised with the chapter when the switch turns on.
  std::function<void(const DiaryChapter&)> Switched = [](const DiaryChapter&) {};

  void Setup(const DiaryChapter& chapter);
  void SetGroup(engine::ToggleGroup* group);
  void SetSelected();
  void Redraw();
  engine::Toggle* GetToggle() const { return _toggle.Get(); }
  bool UnlockPlaying() const { return _sequence.IsValid() && _sequence.IsPlaying(); }

  // "I" for 1, "XIV" for 14; empty below 1.
  static std::string OrderToRomanNum(int order);

  void CheckUpdate(const DiaryElementStateChanged& e);
  void CheckUnlock(const DiaryChapterUnlockEvent& e);
  const Lifetime& GetLifetime() const { return lifetime_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnToggle(bool isSelected);
  void RefreshLock();
  void RefreshBattlePass();
  void RefreshInteractable();
  void UpdateCounter();
  void ShowUnlocking();
  engine::Sequence& GetOrCreateTween();

  engine::Ref<engine::Toggle> _toggle;
  engine::Sequence _sequence;
  Lifetime lifetime_;
};

// The strip's pager: the arrows move it a switch at a time; dragging is off.
class DiaryChaptersScroll final : public engine::Behaviour {
 public:
  enum class ScrollOrientation { Start, End };
  static constexpr float POSITION_ERROR = 0.01f;

  DiaryChaptersScroll() = default;
  DiaryChaptersScroll(const DiaryChaptersScroll& original);

  int _maxShownElements = 8;
  engine::Ref<engine::Button> _moveLeft;
  engine::Ref<engine::Button> _moveRight;
  engine::Ref<engine::ScrollRect> _scroll;
  engine::Ref<engine::HorizontalLayoutGroup> _group;

  void Setup() {
    SetupGroup();
    SetupButtons();
  }
  // Fewer than two switches fitting keep the authored spacing.
  void SetupGroup();
  void SetupButtons();
  // Ignored outside the strip; the scroll itself at the end of this frame.
  void ScrollToElement(int index, ScrollOrientation orientation);
  void SnapLeft();
  void SnapRight();
  void RefreshButtons();
  bool FirstElementIsShown() const;
  bool LastElementIsShown() const;
  int CurrentIndex() const { return _currentIndex; }
  int LeftIndex() const { return _leftIndex; }
  std::size_t ElementCount() const { return _elements.size(); }

 private:
  async::Task<void> ScrollAtEndOfFrame(int index, ScrollOrientation orientation);

  std::vector<engine::Ref<engine::RectTransform>> _elements;
  int _currentIndex = 0;
  int _leftIndex = 0;
};

class DiaryUI;

// The diary's parameter record: the quest whose chapter to open; ShowBattlePass is set when the
// shop sends the player here (the diary does nothing more with it).
struct DiaryUIData {
  using Window = DiaryUI;
  DiaryUIData(bool showBattlePass, std::string questId) : QuestId(std::move(questId)), ShowBattlePass(showBattlePass) {}
  std::string QuestId;
  bool ShowBattlePass = false;
};

class DiaryUI final : public UiWindow<DiaryUI>,
                      public ParametrizedWindow<DiaryUIData>,
                      public IBackButtonHandler,
                      public IStringParametrizedWindow {
 public:
  using Data = DiaryUIData;

  DiaryUI() = default;
  DiaryUI(const DiaryUI& original);

  engine::Ref<ToggleGroupQuest> _toggles;
  engine::Ref<DiaryRewardsPopUp> _allRewardsPopup;
  engine::Ref<engine::Text> _chapterTitle;
  engine::Ref<engine::Text> _chapterDescription;
  engine::Ref<engine::Image> _illustration;
  engine::Ref<ChapterDiaryProgress> _chapterProgress;
  engine::Ref<DiaryChapterSwitch> _chapterTemplate;
  engine::Ref<DiaryChaptersScroll> _chaptersScroll;
  engine::Ref<engine::RectTransform> _chaptersRoot;
  engine::Ref<engine::ToggleGroup> _chaptersGroup;
  engine::Ref<engine::Transform> _questsRoot;
  engine::Ref<engine::ScrollRect> _questsScroll;
  engine::Ref<QuestDiaryProgress> _questTemplate;
  engine::Ref<engine::Button> _allRewardsBtn;
  engine::Ref<engine::GameObject> _hasBattlePassObject;

  // The record is kept and used at the next showing.
  void SetParameters(const Data& parameters) override { _parameters = parameters; }
  // The same as a record with the quest's id (ShowBattlePass false).
  void Setup(const std::string& questId) override { SetParameters(Data(false, questId)); }
  void HandleBackButton() override;

  const DiaryChapter* ShownChapter() const { return _chapter; }
  const std::vector<engine::Ref<DiaryChapterSwitch>>& ChapterSwitches() const { return _chaptersSwitches; }
  const std::vector<engine::Ref<QuestDiaryProgress>>& QuestEntries() const { return _questProgressElements; }
  bool HasParameters() const { return _parameters.has_value(); }

 protected:
  void Awake() override { _justMade = true; }
  void OnEnable() override;

 private:
  void Init();
  void BuildNavigationView();
  const DiaryChapter* GetChapterToOpen() const;
  void SelectChapter(const DiaryChapter* chapter);
  void ScrollToCurrentChapter();
  void SetupChapter(const DiaryChapter& chapter);
  void RedrawChapterView();
  void SetupQuestsView();
  void SetupQuestElements();
  void SetupBattlePassElements();

  const DiaryChapter* _chapter = nullptr;
  std::vector<engine::Ref<QuestDiaryProgress>> _questProgressElements;
  std::vector<engine::Ref<DiaryChapterSwitch>> _chaptersSwitches;
  std::optional<Data> _parameters;
  bool _initialized = false;
  bool _justMade = false;
  bool _specialTrackShown = false;
};

}  // namespace cairn::ui
