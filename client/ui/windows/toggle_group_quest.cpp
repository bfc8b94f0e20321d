/*
 * Ties the quest family's tabs to the window they sit in. Awake has to run first: it stores the
 * holding window and gathers the tabs, and the other methods work from those two. A tab's click
 * goes to Toggle, which hides the holder and then opens the window for the clicked type, while the
 * close button does only the hiding half. Setup recomputes which tabs are visible and can be
 * called again on each draw.
 */
#include "client/ui/windows/toggle_group_quest.h"

#include <stdexcept>
#include <string>

#include "client/ui/hud/hud_reach.h"
#include "client/ui/quests/quest_group_toggle.h"
#include "client/ui/ui_window.h"
#include "client/ui/ui_windows_manager.h"
#include "client/ui/window_by_key.h"
#include "client/ui/window_keys.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/daily_quests_module_cmd.h"
#include "logic/progression/daily_quests_module.h"

namespace cairn::ui {
namespace {

constexpr const char* kTabBarAsker = "the quest tab bar";

// Serves the error text in OpenView. A value without a name falls back to its number, so an
// unnamed 42 reads "42".
std::string TypeName(QuestType type) {
  const auto name = EnumName(type);
  return name ? std::string(*name) : std::to_string(static_cast<int>(type));
}

}  // namespace

void ToggleGroupQuest::Awake() {
  if (engine::Button* close = _closeButton.Get()) close->OnClick().AddListener([this] { HideCurrent(); });
  // The walk upward stops at the first component that is an IUiWindow, so the nearest enclosing
  // window becomes the holder. If none is found, parent stays null and GetIsOn answers false for
  // every type.
  IUiWindow* parent = nullptr;
  GetGameObject().ForEachUpward(true, [&](engine::Component& c) {
    parent = dynamic_cast<IUiWindow*>(&c);
    return parent == nullptr;
  });
  _parentWindow = parent;
  // Only direct children with a QuestGroupToggle are taken. The list keeps the child order, which
  // GetFirstToggleTypeWithCounter depends on.
  _toggles.clear();
  engine::Transform& bar = GetTransform();
  for (std::size_t i = 0; i < bar.ChildCount(); ++i) {
    QuestGroupToggle* toggle = bar.GetChild(i).GetGameObject().GetComponent<QuestGroupToggle>();
    if (toggle == nullptr) continue;
    _toggles.emplace_back(*toggle);
    // GetIsOn reads _parentWindow, so the holder must be stored before this loop. The state is set
    // before the click handler is added, so setting it cannot reach Toggle and hide the window.
    toggle->SetIsOn(GetIsOn(toggle->QuestType()));
    toggle->OnClick().Add([this](QuestType type) { Toggle(type); });
  }
}

bool ToggleGroupQuest::GetIsOn(QuestType type) const {
  const IUiWindow* parent = _parentWindow.Get();
  if (parent == nullptr) return false;
  const std::string& kind = parent->OwnWindowType().Name();
  // One window serves both the Endless and Weekly tabs, so its key alone does not decide. While
  // the list shows Weekly, Weekly gives true and Endless false.
  auto questListOn = [&](QuestType shown) {
    const auto* list = dynamic_cast<const IQuestTypeWindow*>(parent);
    return kind == window_keys::kQuestUI && list != nullptr && list->ShownQuestType() == shown;
  };
  switch (type) {
    case QuestType::Endless: return questListOn(QuestType::Endless);
    case QuestType::Daily: return kind == window_keys::kDailyQuestUI;
    case QuestType::Weekly: return questListOn(QuestType::Weekly);
    case QuestType::Task: return kind == window_keys::kAchievementsUI;
    case QuestType::RewardForOnline: return kind == window_keys::kRewardForOnlineUI;
    case QuestType::Diary: return kind == window_keys::kDiaryUI;
  }
  return false;
}

void ToggleGroupQuest::Setup() {
  Commands* cmd = hud::Facade(GetWorld());
  // Without a command facade the marathon counts as not running, which hides the daily tab.
  const bool marathon = cmd != nullptr && MemberOf<DailyQuestsModuleCmd>(*cmd)->IsMarathonActive();
  for (const engine::Ref<QuestGroupToggle>& ref : _toggles) {
    QuestGroupToggle* toggle = ref.Get();
    if (toggle == nullptr) continue;
    if (toggle->QuestType() == QuestType::Weekly) toggle->GetGameObject().SetActive(false);
    if (toggle->QuestType() == QuestType::Daily) toggle->GetGameObject().SetActive(marathon);
  }
}

// An Endless result is ambiguous: either the Endless tab is the first with a counter, or no tab
// has one.
QuestType ToggleGroupQuest::GetFirstToggleTypeWithCounter() {
  for (const engine::Ref<QuestGroupToggle>& ref : _toggles) {
    if (QuestGroupToggle* toggle = ref.Get(); toggle != nullptr && toggle->IsCounterNeeded()) return toggle->QuestType();
  }
  return QuestType::Endless;
}

void ToggleGroupQuest::SetAllTogglesInteractable(bool isInteractable) {
  for (const engine::Ref<QuestGroupToggle>& ref : _toggles) {
    if (QuestGroupToggle* toggle = ref.Get()) toggle->SetInteractable(isInteractable);
  }
}

void ToggleGroupQuest::Toggle(QuestType type) {
  // Hiding must come first. Endless and Weekly share the quest list window, so opening before
  // hiding would close the list just shown on its new type.
  HideCurrent();
  OpenView(type);
}

void ToggleGroupQuest::HideCurrent() {
  IUiWindow* parent = _parentWindow.Get();
  const std::string kind = parent != nullptr ? parent->OwnWindowType().Name() : std::string();
  for (std::string_view family : {window_keys::kQuestUI, window_keys::kDailyQuestUI, window_keys::kAchievementsUI, window_keys::kRewardForOnlineUI,
                             window_keys::kDiaryUI}) {
    if (kind == family) {
      UiWindowsManager::Instance(GetWorld()).Hide(parent->OwnWindowType());
      return;
    }
  }
  throw std::logic_error("not implemented: a quest tab bar in the window \"" + kind + "\"");
}

void ToggleGroupQuest::OpenView(QuestType type) {
  engine::World& world = GetWorld();
  switch (type) {
    case QuestType::Endless:
    case QuestType::Weekly:
      // The list has to be told which type to show, hence the typed lookup in place of a plain
      // show. A null result ends the call with nothing opened.
      if (auto* list = WindowByKey<IQuestTypeWindow>(world, window_keys::kQuestUI, kTabBarAsker)) list->ShowWithQuestType(type);
      return;
    case QuestType::Daily: ShowWindowByKey(world, window_keys::kDailyQuestUI, kTabBarAsker); return;
    case QuestType::Task: ShowWindowByKey(world, window_keys::kAchievementsUI, kTabBarAsker); return;
    case QuestType::RewardForOnline: ShowWindowByKey(world, window_keys::kRewardForOnlineUI, kTabBarAsker); return;
    case QuestType::Diary: ShowWindowByKey(world, window_keys::kDiaryUI, kTabBarAsker); return;
  }
  throw std::logic_error("not implemented: the quest tab of type " + TypeName(type));
}

}  // namespace cairn::ui
