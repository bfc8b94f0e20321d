/*
 * Draws the diary's progress entries from the state of the logic and sends the player's takes back
 * to it. Setup binds an entry to a reward holder; after that the entry keeps the holder's Id and
 * reads progress and reward flags from the diary module again when it needs them. The base class
 * runs the shared flow and leaves the texts and the extra events to the chapter and quest
 * versions. Events only trigger a new read or a fade, and they are followed just between OnEnable
 * and OnDisable. While there is no diary to read, progress and button stay as they are.
 */
#include "client/ui/quests/diary_progress.h"

#include <algorithm>

#include "client/ui/hints/hint_view.h"
#include "client/ui/hud/hud_facade.h"
#include "client/ui/hud/hud_reach.h"
#include "client/ui/shell/game_item_extensions.h"
#include "client/ui/shell/game_localization.h"
#include "core/defs/definitions.h"
#include "core/defs/item_defs.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/diary_module_cmd.h"
#include "logic/commands/members/quest_module_cmd.h"
#include "logic/progression/diary_module.h"
#include "logic/progression/quest_module.h"
#include "logic/progression/statistic_module.h"

namespace cairn::ui {

// Callers must test the result at each use, since null means there is no command facade. The code
// here fetches the pointer again for each read and does not store it.
const DiaryModule* DiaryReads(engine::World& world) {
  Commands* cmd = hud::Facade(world);
  return cmd != nullptr ? MemberOf<DiaryModuleCmd>(*cmd).operator->() : nullptr;
}

namespace diary_entries {
namespace {

// Gives null both without definitions and for an unknown id. The reset after a failed lookup keeps
// the result independent of what TryGetValue leaves in the pointer.
const GameItemDef* ItemOf(engine::World& world, const std::string& id) {
  const IDefinitions* definitions = hud::Definitions(world);
  const GameItemDef* item = nullptr;
  if (definitions != nullptr && !definitions->TryGetValue<GameItemDef>(std::string_view(id), item)) item = nullptr;
  return item;
}

}  // namespace
}  // namespace diary_entries

using diary_entries::ItemOf;

// ---- a reward cell ----

void DiaryRewardElement::SetReward(const GameItemDef* gameItem, int count) {
  engine::World& world = GetWorld();
  if (HintTouchHandler* hint = _hintTouchHandler.Get()) hint->Setup(gameItem, gameItem != nullptr);
  if (engine::Image* icon = _itemImg.Get()) {
    icon->SetEnabled(true);
    icon->SetSprite(gameItem != nullptr ? GameItemExtensions::LoadIcon(world, gameItem) : nullptr);
  }
  if (engine::Text* label = _countLabel.Get()) {
    label->SetText(std::to_string(count));
    // A single item shows no number: a count of 1 hides the label, a count of 2 shows it.
    label->GetGameObject().SetActive(count > 1);
  }
  // With _isCompleted still true from an earlier reward, the fading SetComplete would return at
  // once.
  SetComplete(false);
  if (gameItem != nullptr) {
    if (const IDefinitions* definitions = hud::Definitions(world)) {
      GameItemExtensions::SetupRarity(*definitions, *gameItem, _rarityImage.Get());
    }
  }
  // Fades carry this cell as their id, so this ends one left from the earlier reward. Left alive,
  // it would go on changing the alpha and at its end mark the new reward as taken.
  engine::Tweens::Of(world).Kill(this);
}

void DiaryRewardElement::SetIsSpecial(bool special) {
  if (engine::Image* slot = _slotImg.Get()) slot->SetOverrideSprite(special ? _specialSlotSprite : nullptr);
}

void DiaryRewardElement::SetLock(bool locked) {
  if (engine::Image* lock = _iconLock.Get()) lock->SetEnabled(locked);
}

void DiaryRewardElement::SetComplete(bool done) {
  _isCompleted = done;
  if (engine::Image* check = _checkBox.Get()) check->SetEnabled(done);
}

// _isCompleted turns true only when the fade ends, so IsCompleted stays false through the delay
// and the fade.
void DiaryRewardElement::SetComplete(float startAlpha, float endAlpha, float delay, float duration) {
  if (_isCompleted) return;
  engine::Tweens::Of(GetWorld())
      .Value<float>(startAlpha, endAlpha, duration, [this](float a) { SetIconAlpha(a); })
      .SetDelay(delay)
      .SetId(this)
      .SetLink(*this)
      .OnComplete([this] { SetComplete(true); });
}

// Icon and rarity picture change together; slot, lock, check mark and count keep their own alpha.
void DiaryRewardElement::SetIconAlpha(float alpha) {
  ChangeImageAlpha(_itemImg.Get(), alpha);
  ChangeImageAlpha(_rarityImage.Get(), alpha);
}

void DiaryRewardElement::ChangeImageAlpha(engine::Image* image, float alpha) {
  if (image == nullptr) return;
  engine::Color color = image->GetColor();
  color.a = alpha;
  image->SetColor(color);
}

// ---- the reward row ----

DiaryRewards::DiaryRewards(const DiaryRewards& original)
    : engine::Behaviour(original),
      _takeBtn(original._takeBtn),
      _btnText(original._btnText),
      _rewardsElements(original._rewardsElements),
      _disabledAlpha(original._disabledAlpha),
      _delayBeforeCompleting(original._delayBeforeCompleting),
      _delayBetweenCompleting(original._delayBetweenCompleting),
      _durationCompleting(original._durationCompleting) {}

void DiaryRewards::OnEnable() { hud::Follow<&DiaryRewards::OnElementStateChanged>(*this, true); }
void DiaryRewards::OnDisable() { hud::Follow<&DiaryRewards::OnElementStateChanged>(*this, false); }

// The row keeps a pointer to the holder, not a copy, so the holder must outlive the row or be
// replaced by another Setup.
void DiaryRewards::Setup(const IDiaryRewards& rewardsContainer) {
  engine::World& world = GetWorld();
  _rewardsContainer = &rewardsContainer;
  const DiaryModule* diary = DiaryReads(world);
  if (diary == nullptr) return;
  const bool active = diary->BattlePassIsActive();
  const DiaryElement* element = diary->GetDiaryElement(rewardsContainer.GetRewardsId());
  const bool commonTaken = element != nullptr && element->CommonRewardsTaken;
  const bool specialTaken = element != nullptr && element->SpecialRewardsTaken;
  std::size_t added = 0;
  auto setupReward = [&](const std::string& id, int count, bool taken, bool locked, bool special) {
    if (added == _rewardsElements.size()) return;  // more rewards than cells: the first ones show
    DiaryRewardElement* cell = _rewardsElements[added].Get();
    // Counted before the null test, so an empty reference uses up its place. Cell i then still
    // stands for reward i, which OnElementStateChanged relies on.
    ++added;
    if (cell == nullptr) return;
    // Must come before the calls below, because it resets the taken state and stops a running
    // fade.
    cell->SetReward(ItemOf(world, id), count);
    cell->SetIsSpecial(special);
    cell->SetIconAlpha(taken ? _disabledAlpha : 1.0f);
    cell->SetLock(locked);
    cell->SetComplete(taken);
  };
  // Common rewards come first and are never locked; special ones are locked without the battle
  // pass. With 3 cells, 2 common and 2 special rewards, cells 0 and 1 are common, cell 2 holds the
  // first special one and the second is not shown.
  for (const auto& [id, count] : rewardsContainer.GetCommonRewards()) setupReward(id, count, commonTaken, false, false);
  for (const auto& [id, count] : rewardsContainer.GetSpecialRewards()) setupReward(id, count, specialTaken, !active, true);
  // Covers cells used by an earlier holder too: with 5 cells and 3 rewards, cells 0 to 2 are
  // switched on, 3 and 4 off.
  for (std::size_t i = 0; i < _rewardsElements.size(); ++i) {
    if (DiaryRewardElement* cell = _rewardsElements[i].Get()) cell->GetGameObject().SetActive(i < added);
  }
}

void DiaryRewards::SetTakingInteractable(bool interactable) {
  if (engine::Button* take = _takeBtn.Get()) take->SetInteractable(interactable);
  if (engine::Text* caption = _btnText.Get()) {
    engine::Color color = caption->GetColor();
    color.a = interactable ? 1.0f : _disabledAlpha;
    caption->SetColor(color);
  }
}

void DiaryRewards::SetTakingVisible(bool visible) {
  if (engine::Button* take = _takeBtn.Get()) take->GetGameObject().SetActive(visible);
}

void DiaryRewards::SetTakeButtonSprite(std::shared_ptr<const engine::Sprite> sprite) {
  if (engine::Button* take = _takeBtn.Get()) {
    if (auto* image = take->GetGameObject().GetComponent<engine::Image>()) image->SetOverrideSprite(std::move(sprite));
  }
}

void DiaryRewards::UnlockRewards() {
  for (const engine::Ref<DiaryRewardElement>& cell : _rewardsElements) {
    if (cell) cell->SetLock(false);
  }
}

void DiaryRewards::OnElementStateChanged(const DiaryElementStateChanged& e) {
  // The event carries the hashed form of the id, so the holder's id is converted before the
  // comparison.
  if (_rewardsContainer == nullptr || e.Id != WithIdItemHashName(_rewardsContainer->GetRewardsId())) return;
  const DiaryModule* diary = DiaryReads(GetWorld());
  if (diary == nullptr) return;
  const DiaryElement* element = diary->GetDiaryElement(_rewardsContainer->GetRewardsId());
  if (element == nullptr) return;
  const std::size_t common = _rewardsContainer->GetCommonRewards().size();
  const std::size_t total = common + _rewardsContainer->GetSpecialRewards().size();
  float delay = _delayBeforeCompleting;
  for (std::size_t i = 0; i < std::min(_rewardsElements.size(), total); ++i) {
    // Same order as in Setup: indexes below the common count belong to the common track, the rest
    // to the special one.
    const bool taken = i < common ? element->CommonRewardsTaken : element->SpecialRewardsTaken;
    if (!taken) continue;
    if (DiaryRewardElement* cell = _rewardsElements[i].Get()) cell->SetComplete(1.0f, _disabledAlpha, delay, _durationCompleting);
    // Grows for an already completed cell too, though its fade does nothing. With the default
    // timings and two common rewards taken earlier, two special ones taken now start to fade at
    // 0.2 + 2 * 0.15 = 0.5 and at 0.65.
    delay += _delayBetweenCompleting;
  }
}

// ---- an entry ----

BaseDiaryProgress::BaseDiaryProgress(const BaseDiaryProgress& original)
    : engine::Behaviour(original),
      _title(original._title),
      _battlePassBtnSprite(original._battlePassBtnSprite),
      _rewards(original._rewards) {}

void BaseDiaryProgress::Setup(const IDiaryRewards& rewardsContainer, std::function<void()> onRewardsUnavailable) {
  _onRewardsUnavailable = std::move(onRewardsUnavailable);
  // Must be set before UpdateProgress and SetupOwn, since both look things up by it.
  Id = rewardsContainer.GetRewardsId();
  if (DiaryRewards* rewards = _rewards.Get()) rewards->Setup(rewardsContainer);
  UpdateProgress();
  if (DiaryRewards* rewards = _rewards.Get()) {
    if (engine::Button* take = rewards->TakeButton()) {
      // Without the removal a second Setup would add a second listener, and one press would run
      // TryTakeRewards twice. Listeners added to this button elsewhere are dropped as well.
      take->OnClick().RemoveAllListeners();
      take->OnClick().AddListener([this] { TryTakeRewards(); });
    }
  }
  SetupOwn();
}

void BaseDiaryProgress::SetTitle(const std::string& title) {
  if (engine::Text* label = _title.Get()) label->SetText(title);
}

void BaseDiaryProgress::UpdateProgress() {
  const DiaryModule* diary = DiaryReads(GetWorld());
  if (diary == nullptr) return;
  const auto [done, total] = diary->GetProgress(Id);
  // Progress past the goal is capped, so 7 of 5 shows as 5/5. The quest entry's check mark tests
  // for equality and depends on this.
  ShowProgress(std::min(done, total), total);
  CheckTakeButtonInteractable();
}

void BaseDiaryProgress::CheckTakeButtonInteractable() {
  DiaryRewards* rewards = _rewards.Get();
  const DiaryModule* diary = DiaryReads(GetWorld());
  if (rewards == nullptr || diary == nullptr) return;
  // Starts from the plain usable button and then narrows it, so a picture or a hidden state from
  // the last check does not stay behind.
  rewards->SetTakingVisible(true);
  rewards->SetTakeButtonSprite(nullptr);
  rewards->SetTakingInteractable(true);
  if (diary->HasAvailableRewards(Id)) return;
  const DiaryElement* element = diary->GetDiaryElement(Id);
  // A holder without an element is treated like one that is not completed.
  if (element == nullptr || !element->Completed) {
    rewards->SetTakingInteractable(false);
  } else if (!element->SpecialRewardsTaken && !diary->BattlePassIsActive()) {
    // The button stays interactable here, so a press reaches TryTakeRewards, finds nothing to take
    // and runs _onRewardsUnavailable.
    rewards->SetTakeButtonSprite(_battlePassBtnSprite);
  } else {
    rewards->SetTakingVisible(false);
  }
}

void BaseDiaryProgress::TryTakeRewards() {
  Commands* cmd = hud::Facade(GetWorld());
  if (cmd == nullptr) return;
  if (MemberOf<DiaryModuleCmd>(*cmd)->HasAvailableRewards(Id)) {
    MemberOf<DiaryModuleCmd>(*cmd).TakeAvailableRewards(WithIdItemHashName(Id));
    // Only the button is read again here; the cells change when the row receives
    // DiaryElementStateChanged.
    CheckTakeButtonInteractable();
  } else if (_onRewardsUnavailable) {
    _onRewardsUnavailable();
  }
}

void BaseDiaryProgress::OnEnable() {
  EnableOwn();
  hud::Follow<&BaseDiaryProgress::CheckProgress>(*this, true);
  // Events sent while the entry was disabled were missed, so progress is read again. Id is empty
  // until the first Setup, when there is no holder to ask about.
  if (!Id.empty()) UpdateProgress();
}

void BaseDiaryProgress::OnDisable() {
  hud::Follow<&BaseDiaryProgress::CheckProgress>(*this, false);
  DisableOwn();
}

void BaseDiaryProgress::CheckProgress(const UpdateDiaryElementProgressEvent& e) {
  if (e.Id == Id) UpdateProgress();
}

// ---- the chapter's header ----

ChapterDiaryProgress::ChapterDiaryProgress(const ChapterDiaryProgress& original)
    : BaseDiaryProgress(original), _titleText(original._titleText) {}

void ChapterDiaryProgress::ShowProgress(int completed, int goal) {
  engine::World& world = GetWorld();
  GameLocalization& texts = GameLocalization::Of(world);
  SetTitle(texts.Format(_titleText, "{0} {1}/{2}", {FormatArg(texts.Localize(_titleText)), FormatArg(completed), FormatArg(goal)}));
}

void ChapterDiaryProgress::SetupOwn() {
  // Cleared before the null check, so quests of an earlier chapter cannot trigger updates.
  _questsIds.clear();
  const DiaryModule* diary = DiaryReads(GetWorld());
  if (diary == nullptr) return;
  for (const DiaryQuest* quest : diary->GetActiveQuests()) {
    // Stores QuestId, not the diary quest's own Id, because OnParameterQuestUpdated matches it
    // against the event's QuestID.
    if (quest->ChapterId == Id) _questsIds.push_back(quest->QuestId);
  }
}

void ChapterDiaryProgress::EnableOwn() { hud::Follow<&ChapterDiaryProgress::OnParameterQuestUpdated>(*this, true); }
void ChapterDiaryProgress::DisableOwn() { hud::Follow<&ChapterDiaryProgress::OnParameterQuestUpdated>(*this, false); }

// The event only says when to look: the count comes from the diary, so a repeated event does not
// count twice.
void ChapterDiaryProgress::OnParameterQuestUpdated(const ParameterQuestUpdatedEvent& e) {
  if (std::find(_questsIds.begin(), _questsIds.end(), e.QuestID) != _questsIds.end()) UpdateProgress();
}

// ---- a diary quest's entry ----

QuestDiaryProgress::QuestDiaryProgress(const QuestDiaryProgress& original)
    : BaseDiaryProgress(original), _progressText(original._progressText), _fillCheckbox(original._fillCheckbox) {}

void QuestDiaryProgress::ShowProgress(int completed, int goal) {
  SetQuestTitle(goal);
  if (engine::Text* progress = _progressText.Get()) progress->SetText(std::to_string(completed) + "/" + std::to_string(goal));
  // 5 of 5 shows the mark, 4 of 5 hides it, and 0 of 0 shows it too.
  if (engine::GameObject* check = _fillCheckbox.Get()) check->SetActive(completed == goal);
}

void QuestDiaryProgress::SetQuestTitle(int goal) {
  GameLocalization& texts = GameLocalization::Of(GetWorld());
  const std::string key = Id + "_key";
  // The composite formatter shows a text it cannot fill as it is.
  SetTitle(texts.Format(key, texts.Localize(key), {FormatArg(goal)}));
}

void QuestDiaryProgress::SetupOwn() {
  // Reset first, so an early return leaves no condition of an earlier quest to follow.
  _condition = nullptr;
  engine::World& world = GetWorld();
  const IDefinitions* definitions = hud::Definitions(world);
  Commands* cmd = hud::Facade(world);
  const DiaryQuest* quest = nullptr;
  if (definitions == nullptr || cmd == nullptr || !definitions->TryGetValue<DiaryQuest>(std::string_view(Id), quest) ||
      quest == nullptr) {
    return;
  }
  const auto& conditions = MemberOf<QuestModuleCmd>(*cmd)->GetConditions(quest->QuestId);
  // Only the first condition is followed. It is held as a plain pointer, so it must live until the
  // next SetupOwn or the end of this entry.
  if (!conditions.empty()) _condition = conditions.front();
}

void QuestDiaryProgress::EnableOwn() { hud::Follow<&QuestDiaryProgress::OnStatsChanged>(*this, true); }
void QuestDiaryProgress::DisableOwn() { hud::Follow<&QuestDiaryProgress::OnStatsChanged>(*this, false); }

// The action type is just a filter: a match may come from progress that does not concern this
// quest, and the new read then shows the same numbers.
void QuestDiaryProgress::OnStatsChanged(const statistic_events::StatsChangedEvent& e) {
  // A quest without a condition has no statistic to follow.
  if (_condition != nullptr && e.actionType == _condition->ActionType) UpdateProgress();
}

}  // namespace cairn::ui
