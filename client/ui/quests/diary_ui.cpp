/*
 * Runs the diary window: a strip of chapter switches, the pager that scrolls the strip, and the
 * window that shows the selected chapter's texts, header and quests. On its first showing the
 * window builds the strip; on each showing it picks a chapter and selects its switch, whose
 * callback makes the window set up the chapter view and report the showing through a command.
 * State is read from the diary module and changed through commands, while events refresh the locks
 * and badges of enabled switches. The pager works with measured widths, so the strip must be laid
 * out before the pager is set up.
 */
#include "client/ui/quests/diary_ui.h"

#include <cmath>

#include "client/ui/hud/hud_facade.h"
#include "client/ui/hud/hud_reach.h"
#include "client/ui/pop_up.h"
#include "client/ui/quests/diary_progress.h"
#include "client/ui/quests/diary_rewards_pop_up.h"
#include "client/ui/roman_numeral.h"
#include "client/ui/shell/game_item_extensions.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/ui_extensions.h"
#include "client/ui/ui_widgets.h"
#include "client/ui/ui_windows_manager.h"
#include "client/ui/windows/toggle_group_quest.h"
#include "core/defs/definitions.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/toggle.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/diary_module_cmd.h"
#include "logic/progression/diary_module.h"

namespace cairn::ui {
namespace diary_window {
namespace {

// The pager has its own orientation type, so its callers need not know the scroll helper's.
// Whatever is not Start becomes End.
UIScrollExtensions::ScrollOrientation Orientation(DiaryChaptersScroll::ScrollOrientation orientation) {
  return orientation == DiaryChaptersScroll::ScrollOrientation::Start ? UIScrollExtensions::ScrollOrientation::Start
                                                                      : UIScrollExtensions::ScrollOrientation::End;
}

}  // namespace
}  // namespace diary_window

using diary_window::Orientation;

// ---- a chapter switch ----

DiaryChapterSwitch::DiaryChapterSwitch(const DiaryChapterSwitch& original)
    : engine::Behaviour(original),
      _name(original._name),
      _chapterLock(original._chapterLock),
      _battlePassLock(original._battlePassLock),
      _selectedSwitch(original._selectedSwitch),
      _poi(original._poi),
      _glintTransform(original._glintTransform),
      _startGlintPosition(original._startGlintPosition),
      _endGlintPosition(original._endGlintPosition),
      _glintDuration(original._glintDuration),
      _shakeStrength(original._shakeStrength),
      _shakeDuration(original._shakeDuration),
      _lockMovePosition(original._lockMovePosition),
      _lockMoveDuration(original._lockMoveDuration) {}

// Expects a number counted from 1. Redraw adds 1 to the chapter's order, so order 0 is shown as I.
std::string DiaryChapterSwitch::OrderToRomanNum(int order) { return RomanNumeral(order, kHighestRomanNumeral); }

// Must run before SetGroup and SetSelected: the toggle is looked up here, and both do nothing
// without it. Old listeners are removed first, so a second Setup does not make one tap count
// twice.
void DiaryChapterSwitch::Setup(const DiaryChapter& chapter) {
  Chapter = &chapter;
  _toggle = GetComponent<engine::Toggle>();
  if (engine::Toggle* toggle = _toggle.Get()) {
    toggle->OnValueChanged().RemoveAllListeners();
    toggle->OnValueChanged().AddListener([this](bool on) { OnToggle(on); });
  }
  Redraw();
}

void DiaryChapterSwitch::SetGroup(engine::ToggleGroup* group) {
  if (engine::Toggle* toggle = _toggle.Get()) toggle->SetGroup(group);
}

// A toggle that is already on reports no change when set on again, so the handler is called
// directly in that case. This is how reopening the window on the same chapter still reaches the
// window's SetupChapter.
void DiaryChapterSwitch::SetSelected() {
  engine::Toggle* toggle = _toggle.Get();
  if (toggle == nullptr) return;
  if (toggle->IsOn()) {
    OnToggle(true);
  } else {
    toggle->SetIsOn(true);
  }
}

// Runs for both the switch that goes on and the one that goes off. Both update their selection
// line, but just the one going on reports its chapter.
void DiaryChapterSwitch::OnToggle(bool isSelected) {
  if (engine::GameObject* selected = _selectedSwitch.Get()) selected->SetActive(isSelected);
  if (isSelected && Chapter != nullptr) Switched(*Chapter);
}

// Draws the whole switch from the diary's current state, and does nothing before Setup has set the
// chapter or while the diary is not available.
void DiaryChapterSwitch::Redraw() {
  const DiaryModule* diary = DiaryReads(GetWorld());
  if (diary == nullptr || Chapter == nullptr) return;
  if (engine::Text* name = _name.Get()) name->SetText(OrderToRomanNum(diary->GetChapterOrder(*Chapter) + 1));
  RefreshLock();
  RefreshBattlePass();
  RefreshInteractable();
  UpdateCounter();
}

// Chooses between three states: a locked chapter shows the lock, an unlocked one whose unlocking
// was already shown hides it, and an unlocked one not yet shown starts the animation. While the
// animation plays on an unlocked chapter nothing is touched, because the sequence hides the lock
// itself; hiding it here would cut the shake short.
void DiaryChapterSwitch::RefreshLock() {
  const DiaryModule* diary = DiaryReads(GetWorld());
  if (diary == nullptr || Chapter == nullptr) return;
  const bool locked = diary->ChapterIsLockedByAnother(*Chapter);
  const bool playing = UnlockPlaying();
  const DiaryChapterElement* element = diary->GetChapterElement(Chapter->Id);
  // A chapter without an element in the diary counts as already shown, so its lock goes away
  // without an animation.
  const bool unlockShown = element == nullptr || element->UnlockShown;
  engine::GameObject* lock = _chapterLock.Get();
  if (locked) {
    if (lock != nullptr) lock->SetActive(true);
  } else if (unlockShown && !playing) {
    if (lock != nullptr) lock->SetActive(false);
  } else if (!playing) {
    ShowUnlocking();
  }
}

// The showing is reported when the animation starts, not when it ends, so closing the window
// halfway does not hold back the report.
void DiaryChapterSwitch::ShowUnlocking() {
  GetOrCreateTween().Restart();
  Commands* cmd = hud::Facade(GetWorld());
  if (cmd != nullptr && Chapter != nullptr) MemberOf<DiaryModuleCmd>(*cmd).RegisterChapterUnlockShow(Chapter->Id);
}

// The sequence is built at first use and then reused. Order matters: the lock shakes and moves,
// then disappears, and then the glint crosses the switch. A missing lock or glint just drops its
// steps.
engine::Sequence& DiaryChapterSwitch::GetOrCreateTween() {
  if (_sequence.IsValid() && _sequence.IsActive()) return _sequence;
  engine::Tweens& tweens = engine::Tweens::Of(GetWorld());
  _sequence = tweens.MakeSequence();
  // Without auto-kill a finished sequence stays usable for another Restart. The link ties it to
  // this component, which matters because the callbacks below hold a raw this.
  _sequence.SetAutoKill(false).SetLink(*this);
  if (engine::GameObject* lock = _chapterLock.Get()) {
    engine::Transform& lockTransform = lock->GetTransform();
    _sequence.Append(tweens.ShakeRotation(lockTransform, _shakeDuration, {0, 0, _shakeStrength}, 10, 90.0f, false));
    _sequence.Append(tweens.LocalMoveY(lockTransform, _lockMovePosition, _lockMoveDuration));
  }
  _sequence.AppendCallback([this] {
    if (engine::GameObject* lock = _chapterLock.Get()) lock->SetActive(false);
    if (engine::RectTransform* glint = _glintTransform.Get()) {
      // The glint is put back to its start each time, since an earlier run leaves it at the end
      // position.
      glint->SetAnchoredPosition(_startGlintPosition);
      glint->GetGameObject().SetActive(true);
    }
  });
  if (engine::RectTransform* glint = _glintTransform.Get()) {
    _sequence.Append(tweens.AnchoredMove(*glint, _endGlintPosition, _glintDuration));
  }
  _sequence.AppendCallback([this] {
    if (engine::RectTransform* glint = _glintTransform.Get()) glint->GetGameObject().SetActive(false);
  });
  // Building must not start the animation; ShowUnlocking does that with Restart.
  _sequence.Pause();
  return _sequence;
}

// The special lock needs both conditions: the chapter belongs to the special track and the track
// is not active. It is refreshed through Redraw, so a track that opens while the switch is enabled
// shows here at the next Redraw.
void DiaryChapterSwitch::RefreshBattlePass() {
  const DiaryModule* diary = DiaryReads(GetWorld());
  if (diary == nullptr || Chapter == nullptr) return;
  if (engine::GameObject* lock = _battlePassLock.Get()) lock->SetActive(Chapter->InBattlePass && !diary->BattlePassIsActive());
}

void DiaryChapterSwitch::RefreshInteractable() {
  const DiaryModule* diary = DiaryReads(GetWorld());
  if (diary == nullptr || Chapter == nullptr) return;
  if (engine::Toggle* toggle = _toggle.Get()) toggle->SetInteractable(diary->ChapterIsAvailable(WithIdItemHashName(Chapter->Id)));
}

// Rewards ready to take come first and show the badge even on the selected chapter. Unseen changes
// show it just while the chapter is not selected, since the player is already looking at a
// selected one.
void DiaryChapterSwitch::UpdateCounter() {
  const DiaryModule* diary = DiaryReads(GetWorld());
  CounterUnit* badge = _poi.Get();
  if (diary == nullptr || Chapter == nullptr || badge == nullptr) return;
  if (diary->ChapterWithQuestsHasAvailableRewards(Chapter->Id)) {
    badge->SetActive(true);
    return;
  }
  const DiaryChapterElement* element = diary->GetChapterElement(Chapter->Id);
  if (element != nullptr && element->HasUnseenChanges) {
    const engine::GameObject* selected = _selectedSwitch.Get();
    badge->SetActive(selected == nullptr || !selected->ActiveSelf());
  } else {
    badge->SetActive(false);
  }
}

// Events are followed only while the switch is enabled, so Redraw catches up on what changed in
// between. On a fresh clone the chapter is still null here, and Setup does the first drawing.
void DiaryChapterSwitch::OnEnable() {
  hud::Follow<&DiaryChapterSwitch::CheckUpdate>(*this, true);
  hud::Follow<&DiaryChapterSwitch::CheckUnlock>(*this, true);
  if (Chapter != nullptr) Redraw();
}

// Must mirror OnEnable: a handler followed there and not released here would still be called on a
// disabled switch.
void DiaryChapterSwitch::OnDisable() {
  hud::Follow<&DiaryChapterSwitch::CheckUpdate>(*this, false);
  hud::Follow<&DiaryChapterSwitch::CheckUnlock>(*this, false);
}

// The event is not matched to this chapter; each switch simply works out its badge again.
void DiaryChapterSwitch::CheckUpdate(const DiaryElementStateChanged&) { UpdateCounter(); }

// Reacts to its own chapter alone. RefreshLock then finds the chapter unlocked and decides whether
// to play the animation, and RefreshInteractable updates whether the switch can be tapped.
void DiaryChapterSwitch::CheckUnlock(const DiaryChapterUnlockEvent& e) {
  if (Chapter == nullptr || e.Id != Chapter->Id) return;
  RefreshLock();
  RefreshInteractable();
}

// ---- the strip's pager ----

DiaryChaptersScroll::DiaryChaptersScroll(const DiaryChaptersScroll& original)
    : engine::Behaviour(original),
      _maxShownElements(original._maxShownElements),
      _moveLeft(original._moveLeft),
      _moveRight(original._moveRight),
      _scroll(original._scroll),
      _group(original._group) {}

// Collects the switches and finds how many fit side by side, then widens the gaps to fill the
// viewport. It reads actual sizes, so the layout must be up to date before the call.
void DiaryChaptersScroll::SetupGroup() {
  engine::ScrollRect* scroll = _scroll.Get();
  if (scroll == nullptr) return;
  // Turns off horizontal dragging; the strip is moved from code, by the arrows and by
  // ScrollToElement.
  scroll->SetHorizontal(false);
  _elements.clear();
  engine::RectTransform* content = scroll->Content();
  engine::RectTransform* viewport = scroll->Viewport();
  if (content == nullptr || viewport == nullptr) return;
  const float viewportWidth = viewport->Size().x;
  float widthSum = 0;
  int fitting = 0;
  bool measuring = true;
  engine::Transform& contentTransform = content->GetTransform();
  for (std::size_t c = 0; c < contentTransform.ChildCount(); ++c) {
    auto* child = contentTransform.GetChild(c).GetGameObject().GetComponent<engine::RectTransform>();
    if (child == nullptr) continue;
    // Every switch is stored, also those after the measuring has stopped, because ScrollToElement
    // addresses them by index.
    _elements.emplace_back(*child);
    if (!measuring || fitting >= _maxShownElements) continue;
    // The comparison is strict: in a viewport of 840, six switches of 120 take 720, and a seventh
    // would make exactly 840, so six count as fitting.
    if (widthSum + child->Size().x < viewportWidth) {
      widthSum += child->Size().x;
      ++fitting;
    } else {
      _maxShownElements = fitting;
      measuring = false;
    }
  }
  // With fewer than two switches fitting there is no gap to spread the room over.
  if (fitting >= _maxShownElements && fitting > 1) {
    if (engine::HorizontalLayoutGroup* group = _group.Get()) {
      // In the example above (840 - 720) / (6 - 1) = 24, so six switches and five gaps fill the
      // viewport exactly. With fewer switches than the limit this step is skipped and the built
      // spacing stays.
      group->SetSpacing((viewportWidth - widthSum) / static_cast<float>(fitting - 1));
    }
  }
}

void DiaryChaptersScroll::SetupButtons() {
  if (engine::Button* left = _moveLeft.Get()) {
    left->OnClick().RemoveAllListeners();
    left->OnClick().AddListener([this] { SnapLeft(); });
  }
  if (engine::Button* right = _moveRight.Get()) {
    right->OnClick().RemoveAllListeners();
    right->OnClick().AddListener([this] { SnapRight(); });
  }
  RefreshButtons();
}

void DiaryChaptersScroll::ScrollToElement(int index, ScrollOrientation orientation) {
  // An index outside the strip is ignored, which lets the arrows ask for a neighbour without
  // checking: at the first switch SnapLeft asks for -1 and nothing moves.
  if (index < 0 || index >= static_cast<int>(_elements.size())) return;
  _currentIndex = _leftIndex = index;
  if (index > _maxShownElements - 1) _leftIndex = index - _maxShownElements + 1;
  // The routine needs an active component. On an inactive pager the indices are still updated, but
  // the strip does not scroll.
  if (IsActiveAndEnabled()) StartRoutine(ScrollAtEndOfFrame(index, orientation));
}

// Waits for the end of the frame so that spacing and sizes changed in this frame are laid out
// before the scroll position is worked out from them.
async::Task<void> DiaryChaptersScroll::ScrollAtEndOfFrame(int index, ScrollOrientation orientation) {
  co_await WaitEndOfFrame();
  engine::ScrollRect* scroll = _scroll.Get();
  // The list may have been rebuilt during the wait, so the upper bound is checked again; the
  // caller has already ruled out a negative index.
  if (scroll == nullptr || index >= static_cast<int>(_elements.size())) co_return;
  if (engine::RectTransform* target = _elements[static_cast<std::size_t>(index)].Get()) {
    scroll->SetHorizontalNormalizedPosition(
        UIScrollExtensions::ScrollPosOrientation(*scroll, *target, UIScrollExtensions::Axis::Horizontal, Orientation(orientation)));
  }
  // The arrows depend on the scroll position, so their state is settled here, after the move.
  RefreshButtons();
}

void DiaryChaptersScroll::SnapLeft() {
  ScrollToElement(_leftIndex - 1, ScrollOrientation::Start);
  // The scrolling itself happens at the end of the frame, so this call still sees the old
  // position; the routine refreshes the arrows again afterwards.
  RefreshButtons();
}

void DiaryChaptersScroll::SnapRight() {
  ScrollToElement(_leftIndex + 1, ScrollOrientation::Start);
  RefreshButtons();
}

// Both arrows are hidden when the content fits the viewport. Otherwise each one is disabled when
// the strip has reached its end on that side.
void DiaryChaptersScroll::RefreshButtons() {
  engine::ScrollRect* scroll = _scroll.Get();
  if (scroll == nullptr) return;
  const engine::RectTransform* content = scroll->Content();
  const engine::RectTransform* viewport = scroll->Viewport();
  const bool shown = content != nullptr && viewport != nullptr && content->Size().x > viewport->Size().x;
  if (engine::Button* left = _moveLeft.Get()) {
    left->GetGameObject().SetActive(shown);
    if (shown) left->SetInteractable(!FirstElementIsShown());
  }
  if (engine::Button* right = _moveRight.Get()) {
    right->GetGameObject().SetActive(shown);
    if (shown) right->SetInteractable(!LastElementIsShown());
  }
}

// Compares the current scroll position with the one that would put the first switch at the start.
// With nothing to scroll it returns true, which disables the left arrow.
bool DiaryChaptersScroll::FirstElementIsShown() const {
  const engine::ScrollRect* scroll = _scroll.Get();
  if (scroll == nullptr || _elements.empty() || !_elements.front()) return true;
  const float at = UIScrollExtensions::ScrollPosOrientation(*scroll, *_elements.front(), UIScrollExtensions::Axis::Horizontal,
                                                           UIScrollExtensions::ScrollOrientation::Start);
  // Both values are normalized scroll positions, so the tolerance is a fraction of the scroll
  // range and not a distance in pixels. It absorbs float rounding.
  return std::fabs(at - scroll->HorizontalNormalizedPosition()) < POSITION_ERROR;
}

bool DiaryChaptersScroll::LastElementIsShown() const {
  const engine::ScrollRect* scroll = _scroll.Get();
  if (scroll == nullptr || _elements.empty() || !_elements.back()) return true;
  const float at = UIScrollExtensions::ScrollPosOrientation(*scroll, *_elements.back(), UIScrollExtensions::Axis::Horizontal,
                                                           UIScrollExtensions::ScrollOrientation::End);
  return std::fabs(at - scroll->HorizontalNormalizedPosition()) < POSITION_ERROR;
}

// ---- the window ----

DiaryUI::DiaryUI(const DiaryUI& original)
    : UiWindow(original),
      _toggles(original._toggles),
      _allRewardsPopup(original._allRewardsPopup),
      _chapterTitle(original._chapterTitle),
      _chapterDescription(original._chapterDescription),
      _illustration(original._illustration),
      _chapterProgress(original._chapterProgress),
      _chapterTemplate(original._chapterTemplate),
      _chaptersScroll(original._chaptersScroll),
      _chaptersRoot(original._chaptersRoot),
      _chaptersGroup(original._chaptersGroup),
      _questsRoot(original._questsRoot),
      _questsScroll(original._questsScroll),
      _questTemplate(original._questTemplate),
      _allRewardsBtn(original._allRewardsBtn),
      _hasBattlePassObject(original._hasBattlePassObject) {}

// Back closes one layer at a time: the all-rewards pop-up if it is open, and the window itself at
// the next press.
void DiaryUI::HandleBackButton() {
  DiaryRewardsPopUp* popUp = _allRewardsPopup.Get();
  if (popUp != nullptr && popUp->GetGameObject().ActiveInHierarchy() && popUp->Enabled()) {
    popUp->DisableWindow();
    return;
  }
  UiWindowsManager::Instance(GetWorld()).Hide<DiaryUI>();
}

void DiaryUI::OnEnable() {
  // The manager makes a window active and deactivates it at once: that is no showing.
  if (_justMade) {
    _justMade = false;
    return;
  }
  // A window shown before the game is ready draws nothing.
  if (DiaryReads(GetWorld()) == nullptr) return;
  // The order matters: selecting needs the switches made by Init, and scrolling needs the chapter
  // set by the selection. The parameters are cleared last, so a quest asked for once does not
  // decide the next opening; the early returns above leave them in place.
  Init();
  SelectChapter(GetChapterToOpen());
  ScrollToCurrentChapter();
  _parameters.reset();
}

void DiaryUI::Init() {
  if (_initialized) return;
  if (ToggleGroupQuest* bar = _toggles.Get()) bar->Setup();
  BuildNavigationView();
  _initialized = true;
}

// Makes one switch per active chapter, in the diary's order. Init calls this once, so the strip
// keeps the chapters that were active at the first showing.
void DiaryUI::BuildNavigationView() {
  const DiaryModule* diary = DiaryReads(GetWorld());
  DiaryChapterSwitch* prototype = _chapterTemplate.Get();
  if (diary == nullptr || prototype == nullptr) return;
  int selected = 0;
  for (const DiaryChapter* chapter : diary->GetActiveChapters()) {
    DiaryChapterSwitch& made = GetWorld().Instantiate(*prototype, _chaptersRoot ? &_chaptersRoot->GetTransform() : nullptr);
    // Clones of the inactive template start inactive. Activating comes before Setup, so OnEnable
    // finds no chapter yet and leaves the drawing to Setup.
    made.GetGameObject().SetActive(true);
    made.Setup(*chapter);
    made.SetGroup(_chaptersGroup.Get());
    const int index = static_cast<int>(_chaptersSwitches.size());
    // The first switch is selected in any case, so the strip starts with a selection; a later
    // match with the current chapter takes it over through the toggle group.
    if (index == 0 || (_chapter != nullptr && _chapter->Id == chapter->Id)) {
      made.SetSelected();
      selected = index;
    }
    // Assigned after the selection above, so building the strip does not set up a chapter.
    // OnEnable does that afterwards through SelectChapter.
    made.Switched = [this](const DiaryChapter& shown) { SetupChapter(shown); };
    _chaptersSwitches.emplace_back(made);
  }
  if (DiaryChaptersScroll* pager = _chaptersScroll.Get()) {
    // The switches' sizes as laid out, before they are measured.
    if (_chaptersRoot) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*_chaptersRoot);
    // Must come before the next two calls: the arrows and the scrolling both use the elements
    // collected here.
    pager->SetupGroup();
    pager->SetupButtons();
    pager->ScrollToElement(selected, DiaryChaptersScroll::ScrollOrientation::Start);
  }
}

// A quest id in the parameters leads to that quest's chapter, provided the quest is active and its
// chapter is defined. In all other cases the last available chapter opens.
const DiaryChapter* DiaryUI::GetChapterToOpen() const {
  engine::World& world = GetWorld();
  const DiaryModule* diary = DiaryReads(world);
  if (diary == nullptr) return nullptr;
  if (_parameters && !_parameters->QuestId.empty()) {
    const IDefinitions* definitions = hud::Definitions(world);
    for (const DiaryQuest* quest : diary->GetActiveQuests()) {
      if (quest->QuestId != _parameters->QuestId || definitions == nullptr) continue;
      const DiaryChapter* chapter = nullptr;
      if (definitions->TryGetValue<DiaryChapter>(std::string_view(quest->ChapterId), chapter) && chapter != nullptr) return chapter;
      break;
    }
  }
  return diary->GetLastAvailableChapter();
}

// Matches by id, not by pointer. A chapter without a switch changes nothing, so the current
// selection stays.
void DiaryUI::SelectChapter(const DiaryChapter* chapter) {
  if (chapter == nullptr) return;
  for (const engine::Ref<DiaryChapterSwitch>& ref : _chaptersSwitches) {
    DiaryChapterSwitch* chapterSwitch = ref.Get();
    if (chapterSwitch != nullptr && chapterSwitch->Chapter != nullptr && chapterSwitch->Chapter->Id == chapter->Id) {
      chapterSwitch->SetSelected();
      return;
    }
  }
}

void DiaryUI::ScrollToCurrentChapter() {
  if (_chapter == nullptr) return;
  for (std::size_t i = 0; i < _chaptersSwitches.size(); ++i) {
    DiaryChapterSwitch* chapterSwitch = _chaptersSwitches[i].Get();
    if (chapterSwitch != nullptr && chapterSwitch->Chapter != nullptr && chapterSwitch->Chapter->Id == _chapter->Id) {
      if (DiaryChaptersScroll* pager = _chaptersScroll.Get()) {
        // The index is valid in the pager because its elements are the children of the chapters
        // root, in the same order as the switches made there. Another child in that root would
        // shift the two apart.
        pager->ScrollToElement(static_cast<int>(i), DiaryChaptersScroll::ScrollOrientation::End);
      }
      return;
    }
  }
}

void DiaryUI::SetupChapter(const DiaryChapter& chapter) {
  // The game has no event for the special track opening: the entries follow it at the next
  // showing of their chapter instead.
  const DiaryModule* diary = DiaryReads(GetWorld());
  const bool specialTrack = diary != nullptr && diary->BattlePassIsActive();
  // Entries and header are rebuilt just when the chapter or the special track's state has changed.
  // The texts and the report below run each time, also when the same chapter is shown again.
  if (&chapter != _chapter || specialTrack != _specialTrackShown) {
    _specialTrackShown = specialTrack;
    // Set before SetupQuestsView, which picks the quests by this chapter.
    _chapter = &chapter;
    SetupQuestsView();
    if (ChapterDiaryProgress* header = _chapterProgress.Get()) header->Setup(chapter, {});
  }
  RedrawChapterView();
  Commands* cmd = hud::Facade(GetWorld());
  if (cmd != nullptr) MemberOf<DiaryModuleCmd>(*cmd).RegisterChapterShow(chapter.Id);
}

void DiaryUI::RedrawChapterView() {
  if (_chapter == nullptr) return;
  engine::World& world = GetWorld();
  GameLocalization& texts = GameLocalization::Of(world);
  // Text keys are made from the chapter's id: the id followed by _key for the title and by
  // _description for the text below it.
  if (engine::Text* title = _chapterTitle.Get()) title->SetText(texts.TryLocalize(_chapter->Id + "_key"));
  if (engine::Text* description = _chapterDescription.Get()) description->SetText(texts.TryLocalize(_chapter->Id + "_description"));
  if (engine::Image* picture = _illustration.Get()) picture->SetSprite(GameItemExtensions::TryLoadIcon(world, _chapter->GetIconName()));
}

void DiaryUI::SetupQuestsView() {
  SetupBattlePassElements();
  if (engine::Button* all = _allRewardsBtn.Get()) {
    // This runs at each change of chapter, so without the removal one tap would run the handler
    // once for every chapter shown so far.
    all->OnClick().RemoveAllListeners();
    all->OnClick().AddListener([this] {
      if (DiaryRewardsPopUp* popUp = _allRewardsPopup.Get()) {
        // The pop-up is built inactive, so it is activated before Show, which also starts a
        // delayed scroll. The chapter is read at the time of the tap, not when the listener was
        // added.
        popUp->GetGameObject().SetActive(true);
        popUp->Show(_chapter);
      }
    });
  }
  SetupQuestElements();
}

void DiaryUI::SetupQuestElements() {
  const DiaryModule* diary = DiaryReads(GetWorld());
  if (diary == nullptr || _chapter == nullptr) return;
  std::vector<const DiaryQuest*> quests;
  for (const DiaryQuest* quest : diary->GetActiveQuests()) {
    if (quest->ChapterId == _chapter->Id) quests.push_back(quest);
  }
  // Entries are reused and their number only grows. After a chapter with five quests, one with
  // three keeps all five entries and hides the last two. Checking the template here also prevents
  // an endless loop when there is none.
  while (_questProgressElements.size() < quests.size() && _questTemplate) {
    _questProgressElements.emplace_back(GetWorld().Instantiate(*_questTemplate, _questsRoot.Get()));
  }
  for (std::size_t i = 0; i < _questProgressElements.size(); ++i) {
    QuestDiaryProgress* entry = _questProgressElements[i].Get();
    if (entry == nullptr) continue;
    entry->GetGameObject().SetActive(i < quests.size());
    if (i < quests.size()) entry->Setup(*quests[i], {});
  }
  // A vertical position of 1 is the top of the list, so a newly set up chapter starts at its first
  // quest.
  if (engine::ScrollRect* scroll = _questsScroll.Get()) scroll->SetVerticalNormalizedPosition(1.0f);
}

// Without a diary the marker is hidden, the same as with an inactive special track.
void DiaryUI::SetupBattlePassElements() {
  const DiaryModule* diary = DiaryReads(GetWorld());
  if (engine::GameObject* marker = _hasBattlePassObject.Get()) marker->SetActive(diary != nullptr && diary->BattlePassIsActive());
}

}  // namespace cairn::ui
