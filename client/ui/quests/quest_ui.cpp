/*
 * Runs the quest window: it collects the taken quests of one type, binds them to pooled list
 * elements, places those in category groups and keeps the selection and the info panel in step.
 * Opening goes through ShowWithQuestType, which generates, fills and sorts the elements in that
 * order and then selects the first. _elements is the whole pool, hidden ones included, while
 * _currentElements holds those bound to a quest. _allActiveQuests only grows, so quest flags are
 * checked again whenever a list is built from it. Quest and statistics events then update single
 * elements while the window is active.
 */
#include "client/ui/quests/quest_ui.h"

#include <algorithm>

#include "client/ui/hud/hud_facade.h"
#include "client/ui/hud/hud_reach.h"
#include "client/ui/quests/quest_info_panel.h"
#include "client/ui/shell/game_item_extensions.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/ui_extensions.h"
#include "client/ui/ui_windows_manager.h"
#include "client/ui/window_by_key.h"
#include "client/ui/window_keys.h"
#include "core/defs/definitions.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/quest_module_cmd.h"
#include "logic/commands/members/weekly_quests_module_cmd.h"
#include "logic/progression/quest_module.h"
#include "logic/progression/statistic_module.h"
#include "logic/progression/weekly_quests_module.h"

namespace cairn::ui {
namespace {

constexpr const char* kQuestWindowAsker = "the quest window";

// Reads one flag of a quest's state. With no command facade the answer is false, so a quest then
// counts as neither taken, completed nor rewarded.
bool QuestFlag(engine::World& world, QuestParameterType type, const std::string& questId) {
  Commands* cmd = hud::Facade(world);
  return cmd != nullptr && MemberOf<QuestModuleCmd>(*cmd)->GetQuestState(type, questId);
}

}  // namespace

// ---- a list element ----

QuestListElement::QuestListElement(const QuestListElement& original)
    : engine::Behaviour(original),
      _highLightCompleted(original._highLightCompleted),
      _highLightSelected(original._highLightSelected),
      _questNameText(original._questNameText),
      _icon(original._icon) {}

// The copy constructor leaves _rectTransform and _btn empty, so an instantiated element finds its
// own components here. Listeners already on the button are dropped first, so one click runs Click
// once.
void QuestListElement::Awake() {
  _rectTransform = GetComponent<engine::RectTransform>();
  _btn = GetComponent<engine::Button>();
  if (engine::Button* button = _btn.Get()) {
    button->OnClick().RemoveAllListeners();
    button->OnClick().AddListener([this] { Click(); });
  }
}

// Selection goes through the window rather than being set here, because the previously selected
// element has to lose its highlight too. A pooled element without a quest ignores the click.
void QuestListElement::Click() {
  if (_model.Quest != nullptr && _model.RootView != nullptr) _model.RootView->NotifyOnSelect(this);
}

// Repaints the element from the quest's present state. SetIsOn and SetModel only store values, so
// a change made through them shows after the next Draw. The name is looked up by the quest's id
// plus "_key": id "q1" gives "q1_key".
void QuestListElement::Draw() {
  if (_model.Quest == nullptr) return;
  engine::World& world = GetWorld();
  const bool completed = QuestFlag(world, QuestParameterType::IsCompleted, _model.Quest->Id);
  if (engine::GameObject* highlight = _highLightCompleted.Get()) highlight->SetActive(completed);
  if (engine::GameObject* highlight = _highLightSelected.Get()) highlight->SetActive(_isOn);
  if (engine::Text* name = _questNameText.Get()) {
    name->SetText(GameLocalization::Of(world).Localize(_model.Quest->Id + "_key"));
    name->SetColor(completed ? TextColorCompleted : TextColorDefault);
  }
  if (engine::Image* icon = _icon.Get()) icon->SetSprite(GameItemExtensions::LoadIcon(world, *_model.Quest));
}

float QuestListElement::GetHeight() const { return _rectTransform ? _rectTransform->Size().y : 0.0f; }

// ---- a category's group ----

QuestElementGroup::QuestElementGroup(const QuestElementGroup& original)
    : engine::Behaviour(original), _layoutGroup(original._layoutGroup), _titleText(original._titleText) {}

void QuestElementGroup::Awake() { _rectTransform = GetComponent<engine::RectTransform>(); }

// Moves the element under this group as its last child, so the order of calls becomes the order on
// screen. The group is switched on because Refill may have hidden it while it was empty.
void QuestElementGroup::AddElement(QuestListElement& element) {
  GetGameObject().SetActive(true);
  element.GetTransform().SetParent(&GetTransform(), false);
  element.GetTransform().SetAsLastSibling();
  _elements.emplace_back(element);
}

float QuestElementGroup::GetHeight() const { return _rectTransform ? _rectTransform->Size().y : 0.0f; }

void QuestElementGroup::RefreshTitleText(const std::string& text) {
  if (engine::Text* title = _titleText.Get()) title->SetText(text);
}

// Sizes the group to its elements, so it must run after the last AddElement. The height is
// estimated from the count and the first element's height, which assumes that the elements are
// equally tall. An empty group is hidden and keeps its old size.
void QuestElementGroup::Refill() {
  GetGameObject().SetActive(HasElements());
  if (!HasElements() || !_layoutGroup || !_rectTransform) return;
  QuestListElement* first = _elements.front().Get();
  const float height = UIExtensions::GetEstimatedHeight(*_layoutGroup, static_cast<int>(_elements.size()),
                                                        first != nullptr ? first->GetHeight() : 0.0f);
  _rectTransform->SetSizeWithCurrentAnchors(engine::RectAxis::Vertical, height);
}

// ---- the grouping ----

QuestElementLayout::QuestElementLayout(const QuestElementLayout& original)
    : engine::Behaviour(original),
      _groupTemplate(original._groupTemplate),
      _elementsScrollRect(original._elementsScrollRect),
      _scrollBarCanvasGroup(original._scrollBarCanvasGroup) {}

// Returns null for a category that has no group. Setup makes groups for None and Story, so a quest
// of another category would not be placed in any group.
QuestElementGroup* QuestElementLayout::GroupOf(QuestCategory category) const {
  auto it = _groups.find(category);
  return it == _groups.end() ? nullptr : it->second.Get();
}

// Distributes the elements over the category groups and works out the total height. It can be
// called again for every change of the list: the groups are made once, and later calls empty and
// refill them.
void QuestElementLayout::Setup(const std::vector<engine::Ref<QuestListElement>>& elements) {
  if (_groups.empty() && _groupTemplate) {
    for (QuestCategory category : {QuestCategory::None, QuestCategory::Story}) {
      QuestElementGroup& group = GetWorld().Instantiate(*_groupTemplate, &GetTransform());
      group.GetGameObject().SetActive(true);
      _groups[category] = group;
    }
    // The loop created None before Story; moving None to the end puts the story group on top.
    _groups[QuestCategory::None]->GetTransform().SetAsLastSibling();
  }
  _height = 0.0f;
  for (auto& [category, group] : _groups) {
    // Clear drops the group's references without destroying the elements, which belong to the
    // window's pool and are assigned again below.
    if (group) group->Clear();
  }
  for (const engine::Ref<QuestListElement>& ref : elements) {
    QuestListElement* element = ref.Get();
    if (element == nullptr || element->Model() == nullptr) continue;
    if (QuestElementGroup* group = GroupOf(element->Model()->Quest->QuestCategory)) group->AddElement(*element);
  }
  GameLocalization& texts = GameLocalization::Of(GetWorld());
  for (auto& [category, ref] : _groups) {
    QuestElementGroup* group = ref.Get();
    if (group == nullptr) continue;
    group->Refill();
    // The title key is built from the category's name, so a name of "Story" gives
    // "Story_QuestCategory_title_key". A value without a name uses the "None" title.
    group->RefreshTitleText(texts.Localize(std::string(EnumName(category).value_or("None")) + "_QuestCategory_title_key"));
    if (group->HasElements()) _height += group->GetHeight();
  }
  if (engine::CanvasGroup* bar = _scrollBarCanvasGroup.Get()) {
    const engine::ScrollRect* scroll = _elementsScrollRect.Get();
    const float view = scroll != nullptr ? scroll->ViewRect().Size().y : 0.0f;
    // The bar shows only when the content is taller than the view: 900 in a view of 600 gives
    // alpha 1, while exactly 600 gives 0. Without a scroll rect the view counts as 0, so any
    // content shows it.
    bar->SetAlpha(_height > view ? 1.0f : 0.0f);
  }
}

// Moves the content so that the element reaches the top of the view. The element's position is
// relative to its group, so the two offsets are added and negated: a group at -300 and an element
// at -80 put the content at 380. Movement is stopped first so that leftover scrolling does not
// carry the list away again.
void QuestElementLayout::ScrollToElement(QuestListElement& element) {
  engine::ScrollRect* scroll = _elementsScrollRect.Get();
  if (scroll == nullptr || scroll->Content() == nullptr) return;
  scroll->StopMovement();
  engine::RectTransform& content = *scroll->Content();
  const engine::RectTransform* elementRect = element.GetRectTransform();
  const engine::RectTransform* groupRect = elementRect != nullptr ? elementRect->ParentRect() : nullptr;
  const float elementY = elementRect != nullptr ? elementRect->GetAnchoredPosition().y : 0.0f;
  const float groupY = groupRect != nullptr ? groupRect->GetAnchoredPosition().y : 0.0f;
  content.SetAnchoredPosition({content.GetAnchoredPosition().x, -(groupY + elementY)});
}

// ---- the window ----

QuestUI::QuestUI(const QuestUI& original)
    : UiWindow<QuestUI>(original),
      _toggles(original._toggles),
      _elementPrefab(original._elementPrefab),
      _elementsRoot(original._elementsRoot),
      _questInfoPanel(original._questInfoPanel),
      _elementsScrollRect(original._elementsScrollRect),
      _elementLayout(original._elementLayout),
      QuestType(original.QuestType) {}

void QuestUI::Start() { Follow(true); }
void QuestUI::OnDestroy() { Follow(false); }

// Adds or removes both subscriptions together, so Start and OnDestroy stay matched. They last
// while the window is inactive too, which is why both handlers test ActiveInHierarchy first.
void QuestUI::Follow(bool subscribe) {
  hud::Follow<&QuestUI::OnParameterQuestUpdated>(*this, subscribe);
  hud::Follow<&QuestUI::OnStatsChanged>(*this, subscribe);
}

void QuestUI::ValidateTemporaryQuests() {
  // The dot calls the command member itself; the reads elsewhere go through its arrow operator.
  if (Commands* cmd = hud::Facade(GetWorld())) MemberOf<WeeklyQuestsModuleCmd>(*cmd).ValidateTemporaryQuests();
}

// Opens the window on one quest type and rebuilds its list. QuestType is stored before Show, so
// code run by showing the window already sees the new type. With no command facade the window
// still opens, but its list is left as it was.
void QuestUI::ShowWithQuestType(cairn::QuestType questType) {
  engine::World& world = GetWorld();
  if (ToggleGroupQuest* bar = _toggles.Get()) bar->Setup();
  QuestType = questType;
  UiWindowsManager::Instance(world).Show<QuestUI>();
  Commands* cmd = hud::Facade(world);
  if (cmd == nullptr) return;
  // Temporary quests are validated before the quests are read, so the list is built from the state
  // after validation.
  if (WeeklyQuestsModule::IsTemporaryQuestType(questType)) ValidateTemporaryQuests();
  for (const QuestConfig* quest : MemberOf<QuestModuleCmd>(*cmd)->GetAllTakenAndRewardGettedQuests()) {
    // Quests are compared by address, so repeated openings do not add the same config twice.
    if (std::find(_allActiveQuests.begin(), _allActiveQuests.end(), quest) == _allActiveQuests.end()) {
      _allActiveQuests.push_back(quest);
    }
  }
  std::vector<const QuestConfig*> quests;
  for (const QuestConfig* quest : _allActiveQuests) {
    // The collected quests cover other types and ones already rewarded, so both are filtered out
    // here. A weekly quest that is taken and rewarded stays in _allActiveQuests but gets no
    // element.
    if (quest->QuestType == questType && QuestFlag(world, QuestParameterType::IsTaken, quest->Id) &&
        !QuestFlag(world, QuestParameterType::IsRewardTaken, quest->Id)) {
      quests.push_back(quest);
    }
  }
  if (ToggleGroupQuest* bar = _toggles.Get()) bar->Setup();
  GenerateEmptyElements(quests.size());
  FillElements(quests);
  SortElements();
  // Sorting has put the shown elements first, so the front one is the top of the list. The check
  // for no quests matters because the pool may still hold hidden elements; selecting null then
  // hides the info panel.
  QuestListElement* first = quests.empty() || _elements.empty() ? nullptr : _elements.front().Get();
  NotifyOnSelect(first);
  if (ToggleGroupQuest* bar = _toggles.Get()) bar->SetAllTogglesInteractable(true);
  if (engine::ScrollRect* scroll = _elementsScrollRect.Get()) scroll->SetVerticalNormalizedPosition(1.0f);
}

void QuestUI::ShowForQuest(const QuestConfig& quest) {
  engine::World& world = GetWorld();
  switch (quest.QuestType) {
    case cairn::QuestType::Diary:
      // The diary opens on the quest's chapter: its record is the quest's id.
      if (auto* diary = dynamic_cast<IStringParametrizedWindow*>(WindowByKey(world, window_keys::kDiaryUI, kQuestWindowAsker))) {
        // The id is handed over before the window is shown. A window that takes no string
        // parameter is simply opened.
        diary->Setup(quest.Id);
      }
      ShowWindowByKey(world, window_keys::kDiaryUI, kQuestWindowAsker);
      return;
    case cairn::QuestType::Daily: ShowWindowByKey(world, window_keys::kDailyQuestUI, kQuestWindowAsker); return;
    default:
      ShowWithQuestType(quest.QuestType);
      // This has to follow ShowWithQuestType, which fills the elements it searches and scrolls to
      // the start. If the quest is not listed, the first element stays selected.
      ForceSelectQuest(quest.Id);
      return;
  }
}

// Endless and Weekly are shown by this window itself; other types are opened through the tab bar.
// Without a bar the type is Endless, so OpenView is never reached with a null bar.
void QuestUI::ShowWithCounterOrFirst() {
  ToggleGroupQuest* bar = _toggles.Get();
  const cairn::QuestType type = bar != nullptr ? bar->GetFirstToggleTypeWithCounter() : cairn::QuestType::Endless;
  if (type == cairn::QuestType::Endless || type == cairn::QuestType::Weekly || bar == nullptr) {
    ShowWithQuestType(type);
    return;
  }
  bar->OpenView(type);
}

// Grows the pool to at least `count` and never shrinks it: with 3 elements, a count of 5 makes 2
// more and a count of 2 makes none. New elements start hidden. Testing the prefab in the loop
// condition keeps a missing one from looping forever.
void QuestUI::GenerateEmptyElements(std::size_t count) {
  while (_elements.size() < count && _elementPrefab) {
    QuestListElement& made = GetWorld().Instantiate(*_elementPrefab, _elementsRoot.Get());
    made.GetGameObject().SetActive(false);
    _elements.emplace_back(made);
  }
}

// Binds the quests to the pool by index, so GenerateEmptyElements must run first. Leftover
// elements are hidden and lose their model, which keeps later lookups and clicks from finding an
// old quest.
void QuestUI::FillElements(const std::vector<const QuestConfig*>& quests) {
  _currentElements.clear();
  for (std::size_t i = 0; i < _elements.size(); ++i) {
    QuestListElement* element = _elements[i].Get();
    if (element == nullptr) continue;
    const bool shown = i < quests.size();
    element->GetGameObject().SetActive(shown);
    if (!shown) {
      element->SetModel(nullptr);
      continue;
    }
    const QuestListElementModel model{quests[i], this};
    // The model can live on the stack because SetModel copies it.
    element->SetModel(&model);
    // A reused element may still be marked as selected from the previous list, so the mark is
    // cleared before drawing.
    element->SetIsOn(false);
    element->Draw();
    _currentElements.emplace_back(*element);
  }
  if (QuestElementLayout* layout = _elementLayout.Get()) layout->Setup(_currentElements);
}

// Shown elements first, the main weekly quest first among them; elements then take their places
// among their siblings in that order.
void QuestUI::SortElements() {
  Commands* cmd = hud::Facade(GetWorld());
  auto isMain = [cmd](const QuestListElement& e) {
    const QuestListElementModel* model = e.Model();
    // Only weekly quests have a main one (the question is refused for the other types).
    return cmd != nullptr && model != nullptr && model->Quest->QuestType == cairn::QuestType::Weekly &&
           GameItemExtensions::IsMainDailyQuest(*cmd, *model->Quest);
  };
  // The sort is stable, so elements that compare equal keep the order of the quests. With a hidden
  // element, A, the main quest M and B, the result is M, A, B, hidden.
  std::stable_sort(_elements.begin(), _elements.end(),
                   [&](const engine::Ref<QuestListElement>& a, const engine::Ref<QuestListElement>& b) {
                     const bool aOn = a && a->GetGameObject().ActiveSelf();
                     const bool bOn = b && b->GetGameObject().ActiveSelf();
                     if (aOn != bOn) return aOn;
                     return aOn && isMain(*a) && !isMain(*b);
                   });
  for (std::size_t i = 0; i < _elements.size(); ++i) {
    if (QuestListElement* element = _elements[i].Get()) element->GetTransform().SetSiblingIndex(static_cast<int>(i));
  }
}

void QuestUI::SetQuestInfoPanel(const QuestConfig* quest) {
  QuestInfoPanel* panel = _questInfoPanel.Get();
  if (panel == nullptr) return;
  panel->GetGameObject().SetActive(quest != nullptr);
  if (quest != nullptr) panel->SetQuest(*quest);
}

// Makes one element the selection, or none when given null, which also hides the info panel.
// Hidden elements have their mark cleared as well, but only those active in the hierarchy are
// redrawn.
void QuestUI::NotifyOnSelect(QuestListElement* element) {
  SetQuestInfoPanel(element != nullptr && element->Model() != nullptr ? element->Model()->Quest : nullptr);
  _currentElement = element;
  for (const engine::Ref<QuestListElement>& ref : _elements) {
    QuestListElement* each = ref.Get();
    if (each == nullptr) continue;
    each->SetIsOn(each == element);
    if (each->GetGameObject().ActiveInHierarchy()) each->Draw();
  }
}

void QuestUI::ForceSelectQuest(const std::string& questId) {
  for (const engine::Ref<QuestListElement>& ref : _currentElements) {
    QuestListElement* element = ref.Get();
    if (element == nullptr || element->Model() == nullptr || element->Model()->Quest->Id != questId) continue;
    if (QuestElementLayout* layout = _elementLayout.Get()) layout->ScrollToElement(*element);
    NotifyOnSelect(element);
    return;
  }
}

void QuestUI::HandleBackButton() { UiWindowsManager::Instance(GetWorld()).Hide<QuestUI>(); }

// Finds the shown element of a quest. It tests the element's own active switch, so the result does
// not depend on whether the window is open.
QuestListElement* QuestUI::ActiveElementOf(const std::string& questId) const {
  for (const engine::Ref<QuestListElement>& ref : _elements) {
    QuestListElement* element = ref.Get();
    if (element != nullptr && element->GetGameObject().ActiveSelf() && element->Model() != nullptr &&
        element->Model()->Quest->Id == questId) {
      return element;
    }
  }
  return nullptr;
}

// Brings the list up to date after one quest flag changed. A reward being taken removes the
// quest's element; other changes redraw it, or try to add one if the quest has none. Daily quests
// have no elements here, so for them only the tab bar is set up again.
void QuestUI::OnParameterQuestUpdated(const ParameterQuestUpdatedEvent& e) {
  if (!GetGameObject().ActiveInHierarchy() || e.QuestParameterType == QuestParameterType::IsSeen) return;
  if (e.QuestType == cairn::QuestType::Daily) {
    if (ToggleGroupQuest* bar = _toggles.Get()) bar->Setup();
    return;
  }
  QuestListElement* element = ActiveElementOf(e.QuestID);
  if (!(e.QuestParameterType == QuestParameterType::IsRewardTaken && e.StateValue)) {
    if (element == nullptr) {
      DrawNewElement(e.QuestID);
      return;
    }
    if (element == _currentElement.Get()) SetQuestInfoPanel(element->Model()->Quest);
    element->Draw();
    return;
  }
  // A reward taken for a quest that is not shown, such as one of another type, leaves the list
  // unchanged.
  if (element == nullptr) return;
  // The references leave both lists before the object is destroyed, so the search below cannot
  // pick the element that is going away.
  std::erase_if(_elements, [element](const engine::Ref<QuestListElement>& ref) { return ref.Get() == element; });
  std::erase_if(_currentElements, [element](const engine::Ref<QuestListElement>& ref) { return ref.Get() == element; });
  GetWorld().Destroy(element->GetGameObject());
  // The next selection is the first shown element in pool order, which need not be the neighbour
  // of the removed one.
  QuestListElement* next = nullptr;
  for (const engine::Ref<QuestListElement>& ref : _elements) {
    QuestListElement* each = ref.Get();
    if (each != nullptr && each->GetGameObject().ActiveSelf() && each->Model() != nullptr) {
      next = each;
      break;
    }
  }
  if (next == nullptr) {
    // The window closes itself, pushing no close event.
    GetGameObject().SetActive(false);
    return;
  }
  next->SetIsOn(true);
  next->Draw();
  _currentElement = next;
  SetQuestInfoPanel(next->Model()->Quest);
}

// Redraws the shown quests that have at least one condition on the action type that changed; the
// others are skipped. The info panel is refreshed only when the selected quest is among them.
void QuestUI::OnStatsChanged(const statistic_events::StatsChangedEvent& e) {
  if (!GetGameObject().ActiveInHierarchy()) return;
  Commands* cmd = hud::Facade(GetWorld());
  if (cmd == nullptr) return;
  for (const engine::Ref<QuestListElement>& ref : _elements) {
    QuestListElement* element = ref.Get();
    if (element == nullptr || !element->GetGameObject().ActiveSelf() || element->Model() == nullptr) continue;
    const QuestConfig& quest = *element->Model()->Quest;
    const auto& conditions = MemberOf<QuestModuleCmd>(*cmd)->GetConditions(quest.Id);
    const bool concerned = std::any_of(conditions.begin(), conditions.end(),
                                       [&](const QuestConditionsConfig* c) { return c->ActionType == e.actionType; });
    if (!concerned) continue;
    element->Draw();
    if (element == _currentElement.Get()) SetQuestInfoPanel(&quest);
  }
}

bool QuestUI::IsListed(const QuestConfig& quest) const {
  return std::find(_allActiveQuests.begin(), _allActiveQuests.end(), &quest) != _allActiveQuests.end();
}

// Adds an element for a quest that became relevant while the window is open. Quests that are
// unknown, of another type, or neither taken nor rewarded are ignored.
void QuestUI::DrawNewElement(const std::string& questId) {
  engine::World& world = GetWorld();
  const IDefinitions* definitions = hud::Definitions(world);
  const QuestConfig* quest = nullptr;
  if (definitions == nullptr || !definitions->TryGetValue<QuestConfig>(questId, quest)) return;
  if (quest->QuestType != QuestType) return;
  if (!QuestFlag(world, QuestParameterType::IsTaken, questId) && !QuestFlag(world, QuestParameterType::IsRewardTaken, questId)) return;
  if (!IsListed(*quest)) _allActiveQuests.push_back(quest);
  // The count includes rewarded quests whose elements are gone, so it can exceed what is shown.
  // Say 3 quests were listed and one was claimed: 2 elements remain, the new quest makes the count
  // 4, and the pool grows by 2, one of which is used below while the other stays hidden.
  const auto ofType = static_cast<std::size_t>(std::count_if(
      _allActiveQuests.begin(), _allActiveQuests.end(), [this](const QuestConfig* q) { return q->QuestType == QuestType; }));
  GenerateEmptyElements(ofType);
  for (const engine::Ref<QuestListElement>& ref : _elements) {
    QuestListElement* element = ref.Get();
    if (element == nullptr || element->GetGameObject().ActiveSelf()) continue;
    element->GetGameObject().SetActive(true);
    const QuestListElementModel model{quest, this};
    element->SetModel(&model);
    element->Draw();
    _currentElements.emplace_back(*element);
    // The layout is set up again with the full list, so group heights, titles and the scroll bar
    // take the new element into account.
    if (QuestElementLayout* layout = _elementLayout.Get()) layout->Setup(_currentElements);
    break;
  }
  // When this is the first quest of its type to be collected, nothing was selected before, so the
  // front element is selected.
  if (ofType == 1 && !_elements.empty()) NotifyOnSelect(_elements.front().Get());
}

// Runs every frame, so types that are not temporary leave before the facade is looked up. For
// temporary ones the renewal time is read afresh, and validation is requested once its value falls
// below 1000.
void QuestUI::Update() {
  if (!WeeklyQuestsModule::IsTemporaryQuestType(QuestType)) return;
  Commands* cmd = hud::Facade(GetWorld());
  if (cmd != nullptr && MemberOf<WeeklyQuestsModuleCmd>(*cmd)->GetTimeToRenew(QuestType).Value < 1000) {
    ValidateTemporaryQuests();
  }
}

}  // namespace cairn::ui
