/*
 * Shows the rewards of the active diary chapters in one scrolling pop-up, a block per chapter with
 * a common and a special half. Show reads the battle pass state, builds the blocks the first time,
 * refreshes locks and taken marks, opens the window and scrolls to the chapter asked for. Building
 * creates the cells with their items, while refreshing only changes the state of existing ones, so
 * blocks are reused between openings. Block height and scroll position depend on the layout, so
 * two routines set them after a wait.
 */
#include "client/ui/quests/diary_rewards_pop_up.h"

#include <algorithm>

#include "client/ui/hud/hud_reach.h"
#include "client/ui/quests/diary_progress.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/ui_extensions.h"
#include "core/defs/definitions.h"
#include "core/defs/item_defs.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/diary_module_cmd.h"
#include "logic/progression/diary_module.h"

namespace cairn::ui {
// ---- a half ----

AllDiaryChapterRewards::HalfRewardsContainer::HalfRewardsContainer(engine::World& world, const DiaryChapter& chapter,
                                                                   bool isSpecial, engine::RectTransform& root,
                                                                   const ElementsParameters& parameters)
    : _world(&world), _root(&root), _isSpecial(isSpecial), _parameters(parameters) {
  engine::Transform& rootTransform = root.GetTransform();
  // Goes from the last child to the first, so a removal does not shift the indexes still to come:
  // 3 children go as 2, 1, 0. A reward template placed under this root would be destroyed here
  // before BuildRewards could copy it.
  for (std::size_t i = rootTransform.ChildCount(); i > 0; --i) world.DestroyImmediate(rootTransform.GetChild(i - 1).GetGameObject());
  // The chapter's own rewards come first, then those of its active quests, all as children of the
  // same root.
  BuildRewards(chapter);
  if (const DiaryModule* diary = DiaryReads(world)) {
    for (const DiaryQuest* quest : diary->GetActiveQuests()) {
      if (quest->ChapterId == chapter.Id) BuildRewards(*quest);
    }
  }
}

void AllDiaryChapterRewards::HalfRewardsContainer::BuildRewards(const IDiaryRewards& holder) {
  // The holder gets its entry even when no cell can be made. The reference stays valid because
  // nothing else is added to _elements during this call.
  auto& cells = _elements.emplace_back(holder.GetRewardsId(), std::vector<engine::Ref<DiaryRewardElement>>{}).second;
  DiaryRewardElement* prototype = _parameters.RewardTemplate.Get();
  if (prototype == nullptr) return;
  const IDefinitions* definitions = hud::Definitions(*_world);
  // Makes a cell for each reward of this half's track, with no upper limit, unlike the entry's row
  // with its fixed cells.
  for (const auto& [id, count] : _isSpecial ? holder.GetSpecialRewards() : holder.GetCommonRewards()) {
    DiaryRewardElement& cell = _world->Instantiate(*prototype, &_root->GetTransform());
    cell.GetGameObject().SetActive(true);
    const GameItemDef* item = nullptr;
    if (definitions != nullptr && !definitions->TryGetValue<GameItemDef>(std::string_view(id), item)) item = nullptr;
    cell.SetReward(item, count);
    cell.SetIsSpecial(_isSpecial);
    cells.emplace_back(cell);
  }
}

// Changes only lock, alpha and taken mark. New cells need this call after the build, because
// BuildRewards sets none of these from the diary's state.
void AllDiaryChapterRewards::HalfRewardsContainer::RefreshRewards(bool hasBattlePass) {
  const DiaryModule* diary = DiaryReads(*_world);
  if (diary == nullptr) return;
  for (const auto& [holderId, cells] : _elements) {
    const DiaryElement* element = diary->GetDiaryElement(holderId);
    // Every active holder has its element; a missing one shows as not taken.
    const bool taken = element != nullptr && (_isSpecial ? element->SpecialRewardsTaken : element->CommonRewardsTaken);
    for (const engine::Ref<DiaryRewardElement>& ref : cells) {
      DiaryRewardElement* cell = ref.Get();
      if (cell == nullptr) continue;
      // Cells of the common half are never locked; those of the special half are locked until the
      // pass is active.
      cell->SetLock(_isSpecial && !hasBattlePass);
      cell->SetIconAlpha(taken ? _parameters.DisabledAlpha : 1.0f);
      cell->SetComplete(taken);
    }
  }
}

// ---- a chapter's block ----

AllDiaryChapterRewards::AllDiaryChapterRewards(const AllDiaryChapterRewards& original)
    : engine::Behaviour(original),
      _layoutElement(original._layoutElement),
      _chapterTitle(original._chapterTitle),
      _commonRewardsRoot(original._commonRewardsRoot),
      _specialRewardsRoot(original._specialRewardsRoot),
      _elementsParameters(original._elementsParameters) {}

void AllDiaryChapterRewards::Setup(const DiaryChapter& chapter) {
  // Compares addresses, not contents: the same chapter object keeps its cells, another one
  // replaces both halves. The chapter must outlive the block, since Refresh reads its Id again.
  if (_chapter == &chapter) return;
  _chapter = &chapter;
  engine::World& world = GetWorld();
  if (_commonRewardsRoot) _commonRewards.emplace(world, chapter, false, *_commonRewardsRoot, _elementsParameters);
  if (_specialRewardsRoot) _specialRewards.emplace(world, chapter, true, *_specialRewardsRoot, _elementsParameters);
  if (engine::Text* title = _chapterTitle.Get()) title->SetText(GameLocalization::Of(world).TryLocalize(chapter.Id + "_key"));
}

void AllDiaryChapterRewards::Refresh(bool battlePass) {
  if (_commonRewards) _commonRewards->RefreshRewards(battlePass);
  if (_specialRewards) _specialRewards->RefreshRewards(battlePass);
  if (_chapter != nullptr && _chapterTitle) {
    // Looked up again on each refresh, so the title follows a language changed since Setup.
    _chapterTitle->SetText(GameLocalization::Of(GetWorld()).TryLocalize(_chapter->Id + "_key"));
  }
  if (IsActiveAndEnabled()) StartRoutine(RefreshLayoutElement());
}

async::Task<void> AllDiaryChapterRewards::RefreshLayoutElement() {
  // The cells may have just been created or changed, so the sizes are read only once the frame's
  // layout has had its turn.
  co_await WaitEndOfFrame();
  engine::RectTransform* common = _commonRewardsRoot.Get();
  engine::RectTransform* special = _specialRewardsRoot.Get();
  if (common == nullptr || special == nullptr || !_layoutElement) co_return;
  engine::RectTransform& taller = special->Size().y > common->Size().y ? *special : *common;
  // The anchored y is subtracted, so a half placed below the origin adds its offset. A height of
  // 300 at y = -40 gives 300 - (-40) = 340.
  _layoutElement->SetMinHeight(taller.Size().y - taller.GetAnchoredPosition().y);
}

// ---- the pop-up ----

DiaryRewardsPopUp::DiaryRewardsPopUp(const DiaryRewardsPopUp& original)
    : PopUp(original),
      _closeBtn(original._closeBtn),
      _modalBlocker(original._modalBlocker),
      _chaptersRoot(original._chaptersRoot),
      _chapterTemplate(original._chapterTemplate),
      _scroll(original._scroll),
      _battlePassOn(original._battlePassOn),
      _battlePassOff(original._battlePassOff) {}

void DiaryRewardsPopUp::Awake() {
  for (engine::Button* button : {_closeBtn.Get(), _modalBlocker.Get()}) {
    if (button == nullptr) continue;
    // Clearing first keeps one listener per button, so a press on the close button or the blocker
    // calls DisableWindow once.
    button->OnClick().RemoveAllListeners();
    button->OnClick().AddListener([this] { DisableWindow(); });
  }
}

void DiaryRewardsPopUp::Show(const DiaryChapter* chapterToScroll) {
  const DiaryModule* diary = DiaryReads(GetWorld());
  // Read before the blocks are built, because BuildChapters refreshes them with this flag. Without
  // a diary the pass counts as not active.
  _battlePassIsActive = diary != nullptr && diary->BattlePassIsActive();
  if (!_built) BuildChapters();
  if (engine::GameObject* off = _battlePassOff.Get()) off->SetActive(!_battlePassIsActive);
  if (engine::GameObject* on = _battlePassOn.Get()) on->SetActive(_battlePassIsActive);
  RefreshChapters();
  ShowWindow();
  if (IsActiveAndEnabled()) StartRoutine(ScrollToChapter(chapterToScroll));
}

void DiaryRewardsPopUp::BuildChapters() {
  _built = true;
  _chapterElements.clear();
  const DiaryModule* diary = DiaryReads(GetWorld());
  AllDiaryChapterRewards* prototype = _chapterTemplate.Get();
  if (diary == nullptr || prototype == nullptr) return;
  // Blocks are stored in the order of GetActiveChapters, and ScrollToChapter uses the chapter's
  // order as an index into that list.
  for (const DiaryChapter* chapter : diary->GetActiveChapters()) {
    AllDiaryChapterRewards& block = GetWorld().Instantiate(*prototype, _chaptersRoot ? &_chaptersRoot->GetTransform() : nullptr);
    block.GetGameObject().SetActive(true);
    block.Setup(*chapter);
    _chapterElements.emplace_back(block);
  }
  RefreshChapters();
}

void DiaryRewardsPopUp::RefreshChapters() {
  for (const engine::Ref<AllDiaryChapterRewards>& block : _chapterElements) {
    if (block) block->Refresh(_battlePassIsActive);
  }
}

async::Task<void> DiaryRewardsPopUp::ScrollToChapter(const DiaryChapter* chapter) {
  // Also keeps the clamp below valid, as an empty list would give it an upper bound of -1.
  if (_chapterElements.empty()) co_return;
  // Waits a frame so that blocks created or shown in this one can be laid out before their
  // position is used. The chapter passed in must still exist after the wait.
  co_await WaitNextFrame();
  const DiaryModule* diary = DiaryReads(GetWorld());
  int index = chapter != nullptr && diary != nullptr ? diary->GetChapterOrder(*chapter) : -1;
  // A null chapter or a missing diary gives -1, which becomes 0, the first block. With 5 blocks an
  // order of 7 becomes 4, the last one.
  index = std::clamp(index, 0, static_cast<int>(_chapterElements.size()) - 1);
  AllDiaryChapterRewards* block = _chapterElements[static_cast<std::size_t>(index)].Get();
  engine::ScrollRect* scroll = _scroll.Get();
  if (block == nullptr || scroll == nullptr) co_return;
  auto* rect = block->GetGameObject().GetComponent<engine::RectTransform>();
  if (rect == nullptr) co_return;
  scroll->SetVerticalNormalizedPosition(UIScrollExtensions::ScrollPosOrientation(
      *scroll, *rect, UIScrollExtensions::Axis::Vertical, UIScrollExtensions::ScrollOrientation::Start));
}

}  // namespace cairn::ui
