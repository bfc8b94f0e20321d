/*
 * Fills the quest window's info side from one quest: title, description, conditions, and a normal
 * or premium reward panel. QuestInfoPanel::SetQuest drives it all, reading quest state through the
 * facade's quest member and handing the reward lists and conditions to the sub-panels. Those keep
 * a pool of rows that grows to the longest list seen and hides the surplus. Premium events rerun
 * the same path through Redraw, so SetQuest has to stay repeatable. Quests and conditions are held
 * by pointer and must outlive their use here.
 */
#include "client/ui/quests/quest_info_panel.h"

#include <exception>
#include <stdexcept>

#include "client/ui/hud/hud_facade.h"
#include "client/ui/hud/hud_reach.h"
#include "client/ui/quests/quest_condition_rows.h"
#include "client/ui/quests/reward_element.h"
#include "client/ui/shell/game_item_extensions.h"
#include "client/ui/shell/game_localization.h"
#include "core/defs/definitions.h"
#include "core/defs/item_defs.h"
#include "core/events/logic_events.h"
#include "engine/engine_log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/quest_module_cmd.h"
#include "logic/commerce/premium_status.h"
#include "logic/progression/quest_module.h"

namespace cairn::ui {

// ---- the reward panels ----

QuestRewardPanel::QuestRewardPanel(const QuestRewardPanel& original)
    : engine::Behaviour(original),
      _elementPrefab(original._elementPrefab),
      _elementsRoot(original._elementsRoot),
      _takeRewardBtn(original._takeRewardBtn),
      _inventoryFullBtn(original._inventoryFullBtn) {}

// Elements are reused between calls. After a list of three, a list of one creates nothing, fills
// element 0 and hides elements 1 and 2.
void QuestRewardPanel::SetRewards(const QuestRewardList& rewards) {
  engine::World& world = GetWorld();
  // The prefab test also ends the loop: without a prefab the pool could never reach the wanted
  // size.
  while (_elements.size() < rewards.size() && _elementPrefab) {
    RewardElement& made = world.Instantiate(*_elementPrefab, _elementsRoot.Get());
    _elements.emplace_back(made);
  }
  const IDefinitions* definitions = hud::Definitions(world);
  for (std::size_t i = 0; i < _elements.size(); ++i) {
    RewardElement* element = _elements[i].Get();
    if (element == nullptr) continue;
    element->GetGameObject().SetActive(i < rewards.size());
    if (i >= rewards.size()) continue;
    const auto& [id, count] = rewards[i];
    // Experience is handled before the item lookup, so it gets a fixed icon and is drawn even when
    // there are no definitions.
    if (id == "exp") {
      element->SetReward(GameItemExtensions::LoadIcon(world, "exp_boost_main_icon"), count, 1.0f);
      continue;
    }
    // A failure is confined to its own element: it is logged and that element, already switched on
    // above, is hidden again, while the remaining rewards are still drawn.
    try {
      if (definitions == nullptr) throw std::runtime_error("no definitions to show the reward " + id);
      const GameItemDef* item = definitions->Get<GameItemDef>(std::string_view(id));
      if (item == nullptr) throw std::runtime_error("the reward " + id + " is no item");
      element->SetReward(*item, count, 1.0f);
    } catch (const std::exception& e) {
      world.Log().LogError(std::string(e.what()) + ", it seems not wrong config");
      element->GetGameObject().SetActive(false);
    }
  }
  GetGameObject().SetActive(!rewards.empty());
}

// At most one of the two buttons shows. With show false both are off; with show true, active picks
// the take button and inactive the inventory-full one.
void QuestRewardPanel::SetupButtons(bool show, bool active) {
  if (engine::Button* take = _takeRewardBtn.Get()) take->GetGameObject().SetActive(show && active);
  if (engine::Button* full = _inventoryFullBtn.Get()) full->GetGameObject().SetActive(show && !active);
}

void QuestRewardPanel::Hide() { GetGameObject().SetActive(false); }

void LockableQuestRewardPanel::SetLock(bool isLocked) {
  if (engine::CanvasGroup* look = _lockView.Get()) look->SetAlpha(isLocked ? _lockAlpha : 1.0f);
  if (engine::GameObject* unlock = _unlockBtn.Get()) unlock->SetActive(isLocked);
}

// ---- the conditions ----

QuestConditionsPanel::QuestConditionsPanel(const QuestConditionsPanel& original)
    : engine::Behaviour(original),
      _condElementPrefab(original._condElementPrefab),
      _conditionsRoot(original._conditionsRoot) {}

// Keeps the address of the quest, because Draw reads its id again later. Rows are added only when
// the quest has more conditions than any before it.
void QuestConditionsPanel::SetQuest(const QuestConfig& quest) {
  _questConfig = &quest;
  Commands* cmd = hud::Facade(GetWorld());
  _conditions = cmd != nullptr ? MemberOf<QuestModuleCmd>(*cmd)->GetConditions(quest.Id)
                               : std::vector<const QuestConditionsConfig*>{};
  while (_conditionElements.size() < _conditions.size() && _condElementPrefab) {
    QuestConditionElementAbstract& row = GetWorld().Instantiate(*_condElementPrefab, _conditionsRoot.Get());
    _conditionElements.emplace_back(row);
  }
  Draw();
}

void QuestConditionsPanel::Draw() {
  if (_questConfig == nullptr) return;
  Commands* cmd = hud::Facade(GetWorld());
  if (cmd == nullptr) return;
  const auto& quests = MemberOf<QuestModuleCmd>(*cmd);
  // A finished quest shows each condition at its target whatever count is stored: a condition with
  // Counter 5 is drawn with 5, not with its progress.
  const bool done = quests->GetQuestState(QuestParameterType::IsCompleted, _questConfig->Id) ||
                    quests->GetQuestState(QuestParameterType::IsRewardTaken, _questConfig->Id);
  for (std::size_t i = 0; i < _conditionElements.size(); ++i) {
    QuestConditionElementAbstract* row = _conditionElements[i].Get();
    if (row == nullptr) continue;
    row->GetGameObject().SetActive(i < _conditions.size());
    if (i >= _conditions.size()) continue;
    const QuestConditionsConfig& condition = *_conditions[i];
    const int have = done ? condition.Counter
                          : quests->GetConditionProgressCount(*_questConfig, static_cast<int32_t>(i), condition);
    row->Draw(have, condition, "\xE2\x80\xA2", true);  // "•"
  }
  // The rows' block takes its height now: the info column laid out in the frame after places
  // the reward below it by that height, and would keep the old one otherwise.
  if (engine::Transform* root = _conditionsRoot.Get()) {
    if (auto* rect = root->GetGameObject().GetComponent<engine::RectTransform>()) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
  }
}

// ---- the info panel ----

QuestInfoPanel::QuestInfoPanel(const QuestInfoPanel& original)
    : engine::Behaviour(original),
      _titleLabel(original._titleLabel),
      _descrLabel(original._descrLabel),
      _descrTextContainer(original._descrTextContainer),
      _rewardView(original._rewardView),
      _premiumRewardView(original._premiumRewardView),
      _conditionsView(original._conditionsView) {}

void QuestInfoPanel::OnEnable() {
  hud::Follow<&QuestInfoPanel::OnPremiumActivate>(*this, true);
  hud::Follow<&QuestInfoPanel::OnPremiumDeactivate>(*this, true);
}

void QuestInfoPanel::OnDisable() {
  hud::Follow<&QuestInfoPanel::OnPremiumActivate>(*this, false);
  hud::Follow<&QuestInfoPanel::OnPremiumDeactivate>(*this, false);
}

void QuestInfoPanel::OnPremiumActivate(const PremiumActivateEvent&) { Redraw(); }
void QuestInfoPanel::OnPremiumDeactivate(const PremiumDeactivateEvent&) { Redraw(); }

// Does nothing until a first quest has been set; after that it repeats the whole of SetQuest,
// listeners included.
void QuestInfoPanel::Redraw() {
  if (_quest != nullptr) SetQuest(*_quest);
}

void QuestInfoPanel::SetQuest(const QuestConfig& quest) {
  // Stored before the facade test, so a later Redraw still knows the quest, and before
  // SetupRewardsButtons, which reads its id from here.
  _quest = &quest;
  Commands* cmd = hud::Facade(GetWorld());
  if (cmd == nullptr) return;
  auto& quests = MemberOf<QuestModuleCmd>(*cmd);
  // Showing a quest marks it seen. The test keeps redraws from sending the change again. Reads go
  // through the arrow, changes through the member itself.
  if (!quests->GetQuestState(QuestParameterType::IsSeen, quest.Id)) {
    quests.SetQuestState(QuestParameterType::IsSeen, quest.Id, true);
  }
  const bool completed = quests->GetQuestState(QuestParameterType::IsCompleted, quest.Id);
  const bool rewardTaken = quests->GetQuestState(QuestParameterType::IsRewardTaken, quest.Id);

  GameLocalization& texts = GameLocalization::Of(GetWorld());
  if (engine::RichText* title = _titleLabel.Get()) {
    const std::string name = texts.Localize(quest.Id + "_key");
    title->SetText(completed ? "<size=52><color=#86d66b>" + texts.Localize("quest_completed_title_key") +
                                   "</color></size>\n" + name
                             : name);
  }
  if (engine::Text* description = _descrLabel.Get()) description->SetText(texts.Localize(quest.Id + "_description"));

  // The buttons are offered only between completion and collection: a quest still running, or one
  // already paid out, shows neither.
  SetupRewardsButtons(completed && !rewardTaken);

  const bool premium = quests->RewardForQuestIsPremium(quest.Id);
  // The premium panel is filled in both cases and merely locked when the quest's reward isn't
  // premium, so the player still sees what it would hold.
  if (LockableQuestRewardPanel* panel = _premiumRewardView.Get()) {
    panel->SetRewards(FormRewards(quest.QuestRewardItemPremium, quest.QuestRewardMoneyPremium, quest.QuestRewardExpPremium));
    panel->SetLock(!premium);
  }
  if (QuestRewardPanel* panel = _rewardView.Get()) {
    panel->SetRewards(FormRewards(quest.QuestRewardItem, quest.QuestRewardMoney, quest.QuestRewardExp));
    // Has to follow SetRewards, which switches the panel back on for a list that isn't empty.
    if (premium) panel->Hide();
  }
  if (QuestConditionsPanel* conditions = _conditionsView.Get()) conditions->SetQuest(quest);
  if (engine::Transform* block = _descrTextContainer.Get()) block->SetAsLastSibling();
}

void QuestInfoPanel::SetupRewardsButtons(bool canShow) {
  Commands* cmd = hud::Facade(GetWorld());
  if (cmd == nullptr || _quest == nullptr) return;
  const std::string id = _quest->Id;
  auto& quests = MemberOf<QuestModuleCmd>(*cmd);
  const bool active = quests->CanCollectReward(id);
  QuestRewardPanel* panels[] = {_rewardView.Get(), _premiumRewardView.Get()};
  for (QuestRewardPanel* panel : panels) {
    if (panel == nullptr) continue;
    panel->SetupButtons(canShow, active);
    // Both panels are cleared, not just the one used below. This runs on every SetQuest, so old
    // listeners would pile up and a click would also try to collect for quests shown earlier.
    if (engine::Button* take = panel->OnTakeBtnClick()) take->OnClick().RemoveAllListeners();
  }
  // Just one panel gets the collecting listener: the premium one if the quest's reward is premium,
  // otherwise the normal one.
  QuestRewardPanel* claiming = quests->RewardForQuestIsPremium(id) ? panels[1] : panels[0];
  engine::Button* take = claiming != nullptr ? claiming->OnTakeBtnClick() : nullptr;
  if (take == nullptr) return;
  // The id is captured by value, so the click belongs to the quest it was set up for. Facade and
  // permission are looked up again at the click, since either may have changed since the panel was
  // drawn.
  take->OnClick().AddListener([this, id] {
    Commands* facade = hud::Facade(GetWorld());
    if (facade == nullptr) return;
    auto& module = MemberOf<QuestModuleCmd>(*facade);
    if (module->CanCollectReward(id)) module.CollectReward(id, false);
  });
}

}  // namespace cairn::ui
