/*
 * Wires the quest entry points and badges to the quest, online-reward and diary modules, which are
 * reached through the HUD's command facade. Buttons attach their click listeners in Awake. Badges
 * subscribe to events in OnEnable, refresh at once, and unsubscribe in OnDisable. An event only
 * triggers a new query: its contents are ignored and the badge is worked out again from the
 * modules. The item view stands apart, remembering its item so that a press can show the hint.
 */
#include "client/ui/quests/quest_buttons.h"

#include <string>

#include "client/ui/hints/hint_view.h"
#include "client/ui/hud/hud_facade.h"
#include "client/ui/hud/hud_reach.h"
#include "client/ui/quests/quest_group_toggle.h"
#include "client/ui/shell/game_item_extensions.h"
#include "client/ui/ui_widgets.h"
#include "client/ui/window_by_key.h"
#include "client/ui/window_keys.h"
#include "client/ui/windows/toggle_group_quest.h"
#include "core/defs/item_defs.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/diary_module_cmd.h"
#include "logic/commands/members/quest_module_cmd.h"
#include "client/play/reward_for_online_time_manager.h"
#include "logic/commands/members/reward_for_online_module_cmd.h"
#include "logic/commerce/reward_for_online_module.h"
#include "logic/progression/diary_module.h"
#include "logic/progression/quest_module.h"

namespace cairn::ui {
namespace quest_buttons {
namespace {

constexpr const char* kButtonAsker = "a quest button";

// Counts afresh on each call, so no running total can drift: with three quests listed and one
// marked seen, the result is 2.
int NotSeenQuests(const QuestModule& quests) {
  int count = 0;
  for (const QuestConfig* quest : quests.GetAllTakenAndRewardGettedQuests()) {
    if (!quests.GetQuestState(QuestParameterType::IsSeen, quest->Id)) ++count;
  }
  return count;
}

}  // namespace
}  // namespace quest_buttons

using quest_buttons::kButtonAsker;
using quest_buttons::NotSeenQuests;

// ---- the opener ----

void OpenQuestsBtn::Awake() {
  if (engine::Button* button = _btn.Get()) {
    button->OnClick().AddListener([this] { OpenWindowByKey(GetWorld(), window_keys::kQuestUI, kButtonAsker); });
  }
}

// ---- the quests' button ----

void QuestButton::Awake() {
  // Blanks the authored text, so nothing misleading shows if the first Refresh finds no facade and
  // leaves the badge alone.
  if (CounterUnit* badge = _counterUnit.Get()) badge->SetText("");
  _button = GetComponent<engine::Button>();
  if (engine::Button* button = _button.Get()) button->OnClick().AddListener([this] { Click(); });
}

// Reads the quest states at the moment of the click instead of relying on what the badge last
// showed. Without a facade the click does nothing.
void QuestButton::Click() {
  engine::World& world = GetWorld();
  Commands* cmd = hud::Facade(world);
  if (cmd == nullptr) return;
  const QuestModule& quests = *MemberOf<QuestModuleCmd>(*cmd).operator->();
  bool rewardWaits = false;
  // One quest whose reward flag is unset is enough, whatever the others say; an empty list leaves
  // the flag false and the window closed.
  for (const QuestConfig* quest : quests.GetAllTakenAndRewardGettedQuests()) {
    rewardWaits = rewardWaits || !quests.GetQuestState(QuestParameterType::IsRewardTaken, quest->Id);
  }
  if (!rewardWaits) return;
  if (auto* list = WindowByKey<IQuestTypeWindow>(world, window_keys::kQuestUI, kButtonAsker)) list->ShowWithQuestType(QuestType::Endless);
}

// Without a facade or a badge the last drawn count stays as it is.
void QuestButton::Refresh() {
  Commands* cmd = hud::Facade(GetWorld());
  CounterUnit* badge = _counterUnit.Get();
  if (cmd != nullptr && badge != nullptr) badge->Setup(NotSeenQuests(*MemberOf<QuestModuleCmd>(*cmd).operator->()));
}

void QuestButton::OnEnable() {
  // The refresh after subscribing catches up with changes that happened while the button was
  // disabled and not listening.
  hud::Follow<&QuestButton::OnParameterQuestUpdated>(*this, true);
  Refresh();
}
void QuestButton::OnDisable() { hud::Follow<&QuestButton::OnParameterQuestUpdated>(*this, false); }
void QuestButton::OnParameterQuestUpdated(const ParameterQuestUpdatedEvent&) { Refresh(); }

// ---- a type's badge ----

void QuestCounterNotif::Awake() {
  if (CounterUnit* badge = _counterUnit.Get()) badge->SetText("");
}

// Shows or hides the badge for one quest type only and never writes a number, which is why Awake
// can leave the text blank.
void QuestCounterNotif::Refresh() {
  Commands* cmd = hud::Facade(GetWorld());
  CounterUnit* badge = _counterUnit.Get();
  if (cmd != nullptr && badge != nullptr) badge->SetActive(MemberOf<QuestModuleCmd>(*cmd)->HasAnyNotSeenQuest(_questType));
}

void QuestCounterNotif::OnEnable() {
  hud::Follow<&QuestCounterNotif::OnParameterQuestUpdated>(*this, true);
  Refresh();
}
void QuestCounterNotif::OnDisable() { hud::Follow<&QuestCounterNotif::OnParameterQuestUpdated>(*this, false); }
void QuestCounterNotif::OnParameterQuestUpdated(const ParameterQuestUpdatedEvent&) { Refresh(); }

// ---- the family's "!" ----

void QuestBtnCounterUnit::Awake() {
  if (CounterUnit* badge = _counterUnit.Get()) badge->SetText("!");
}

// The first source that answers yes ends the search: with one unseen quest, neither the online
// rewards nor the diary is asked. A missing facade counts as no, so this badge is hidden then,
// where the other two keep their last state.
bool QuestBtnCounterUnit::NeedsAttention() {
  engine::World& world = GetWorld();
  Commands* cmd = hud::Facade(world);
  if (cmd == nullptr) return false;
  if (NotSeenQuests(*MemberOf<QuestModuleCmd>(*cmd).operator->()) > 0) return true;
  // Availability depends on the time played, so the current in-game time has to be handed over
  // with the question.
  if (MemberOf<RewardForOnlineModuleCmd>(*cmd)->HasAnyNotTakenAvailableReward(world.Statics().Get<RewardForOnlineTime>().InGameTime)) {
    return true;
  }
  return MemberOf<DiaryModuleCmd>(*cmd)->HasAnyAvailableRewardsOrUnseenChanges();
}

void QuestBtnCounterUnit::Refresh() {
  if (CounterUnit* badge = _counterUnit.Get()) badge->SetActive(NeedsAttention());
}

// These events must cover every source read by NeedsAttention: one for quests, two for online
// rewards (taken, or unlocked by time) and one for the diary. A source added there without its
// event here would leave the badge stale until the next enabling.
void QuestBtnCounterUnit::Follow(bool subscribe) {
  hud::Follow<&QuestBtnCounterUnit::OnParameterQuestUpdated>(*this, subscribe);
  hud::Follow<&QuestBtnCounterUnit::OnTakeRewardForOnline>(*this, subscribe);
  hud::Follow<&QuestBtnCounterUnit::OnRewardForOnlineUnlockedByTime>(*this, subscribe);
  hud::Follow<&QuestBtnCounterUnit::OnDiaryStateUpdate>(*this, subscribe);
}

void QuestBtnCounterUnit::OnEnable() {
  Follow(true);
  Refresh();
}
void QuestBtnCounterUnit::OnDisable() { Follow(false); }
void QuestBtnCounterUnit::OnParameterQuestUpdated(const ParameterQuestUpdatedEvent&) { Refresh(); }
void QuestBtnCounterUnit::OnTakeRewardForOnline(const TakeRewardForOnlineEvent&) { Refresh(); }
void QuestBtnCounterUnit::OnRewardForOnlineUnlockedByTime(const RewardForOnlineUnlockedByTimeEvent&) { Refresh(); }
void QuestBtnCounterUnit::OnDiaryStateUpdate(const DiaryStateUpdateEvent&) { Refresh(); }

// ---- an item and its count ----

void RewardItemVsCount::Setup(const GameItemDef& item, int count) {
  // Only the address is kept, for the hint, so the item definition must outlive this view or be
  // replaced by another Setup.
  _currItem = &item;
  if (engine::Image* icon = _icon.Get()) icon->SetSprite(GameItemExtensions::LoadIcon(GetWorld(), &item));
  if (engine::Text* label = _count.Get()) label->SetText(std::to_string(count));
}

void RewardItemVsCount::OnPointerDown(engine::PointerEventData&) {
  // A cell that was never set up has no item to explain, so the press is ignored.
  if (_currItem == nullptr) return;
  const engine::Vector3 at = GetTransform().Position();
  HintView::ShowFor(GetWorld(), *_currItem, {at.x, at.y}, 1.0f);
}

void RewardItemVsCount::OnPointerUp(engine::PointerEventData&) { HintView::Hide(GetWorld()); }

}  // namespace cairn::ui
