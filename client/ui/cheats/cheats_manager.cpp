/*
 * Fills a panel of cheat controls from the game's definitions and ties each named button to an
 * action on the running game. Setup runs once, as soon as the game core is ready, and builds the
 * item rows, the dropdown lists and the button bindings. After that, control comes from clicks:
 * Bind looks up the Commands facade at the moment of the click and hands it to the action, which
 * reads the dropdowns, the count field or the selected item. The item list is narrowed by two
 * conditions held together, a type set by the filter buttons and a text typed by the user. Buttons
 * are found by name in a map, and a name without a button is skipped.
 */
#include "client/ui/cheats/cheats_manager.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "client/core/core_reach.h"
#include "client/boot/config.h"
#include "client/core/core_start.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/resources/scene_loader.h"
#include "client/ui/shell/game_item_extensions.h"
#include "client/ui/shell/game_localization.h"
#include "core/defs/definitions.h"
#include "core/defs/item_defs.h"
#include "core/events/client_events.h"
#include "core/events/event_handler.h"
#include "engine/app/application.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/scene/world_statics.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/graphics.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "logic/building/building_defs.h"
#include "logic/building/resource_game_item.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/achievement_module_cmd.h"
#include "logic/commands/members/daily_quests_module_cmd.h"
#include "logic/commands/members/energy_module_cmd.h"
#include "logic/commands/members/experience_module_cmd.h"
#include "logic/commands/members/mail_storage_module_cmd.h"
#include "logic/commands/members/money_module_cmd.h"
#include "logic/commands/members/quest_module_cmd.h"
#include "logic/commands/members/special_offer_module_cmd.h"
#include "logic/commands/members/statistic_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "logic/commands/members/temporary_stats_resolver_cmd.h"
#include "logic/commerce/commerce_item_defs.h"
#include "logic/commerce/shop_defs.h"
#include "logic/crafting/crafting_defs.h"
#include "logic/items/equipment_defs.h"
#include "logic/items/loot_box_module.h"
#include "logic/locations/location_defs.h"
#include "logic/progression/achievement_defs.h"
#include "logic/progression/quest_defs.h"
#include "logic/survival/consumables.h"
#include "logic/survival/exp_boost_module.h"
#include "logic/survival/stats.h"

namespace cairn::ui {

namespace {

using XPReason = ExperienceModule::XPReason;

// Sorting gives the dropdown a fixed order that does not depend on how the definitions are stored.
// The comparison is by character code, so an id in capitals comes before one in small letters.
template <class T>
std::vector<std::string> SortedIds(const IDefinitions& definitions) {
  std::vector<std::string> ids;
  for (const T* record : AllOrNone<T>(definitions)) ids.push_back(record->Id);
  std::sort(ids.begin(), ids.end());
  return ids;
}

// Keeps the order of the texts, so option i of the dropdown is entry i of the list it was built
// from.
std::vector<engine::Dropdown::OptionData> Options(const std::vector<std::string>& texts) {
  std::vector<engine::Dropdown::OptionData> options;
  for (const std::string& text : texts) options.push_back({text, nullptr});
  return options;
}

// The selected option's text of a list, or none.
std::optional<std::string> Selected(const engine::Ref<engine::Dropdown>& list) {
  const engine::Dropdown* dropdown = list.Get();
  if (dropdown == nullptr) return std::nullopt;
  const auto& options = dropdown->Options();
  const int value = dropdown->Value();
  // An empty list or an index out of range gives none: with 3 options, the values 0 to 2 are
  // accepted, while -1 and 3 are not.
  if (value < 0 || value >= static_cast<int>(options.size())) return std::nullopt;
  return options[static_cast<std::size_t>(value)].Text;
}

}  // namespace

// The hook lives in the world's statics, so each world has its own.
RateUsPromptHook& RateUsPromptHook::Of(engine::World& world) { return world.Statics().Get<RateUsPromptHook>(); }

// Copies the references to the widgets and nothing else. The item rows, the selection, the filter
// type and the setup flags are left out, so a copy starts in its default state and goes through
// its own Setup.
CheatsManager::CheatsManager(const CheatsManager& original)
    : engine::Behaviour(original),
      _buttons(original._buttons),
      _dropdown(original._dropdown),
      _questsDropdown(original._questsDropdown),
      _questTypesDropdown(original._questTypesDropdown),
      _specialOffersDropdown(original._specialOffersDropdown),
      _eventIslandsDropdown(original._eventIslandsDropdown),
      _achievementsDropDown(original._achievementsDropDown),
      _nameFilter(original._nameFilter),
      _addItemsInputField(original._addItemsInputField),
      _itemsContainer(original._itemsContainer),
      _selectedItem(original._selectedItem),
      _itemName(original._itemName),
      _root(original._root) {}

// The cast is there because the world is reached through a non-const call, while const methods
// need the facade too. The result can be null, which Bind and TakeQuest check.
Commands* CheatsManager::Facade() const { return reach::Facade(const_cast<CheatsManager*>(this)->GetWorld()); }

// Null means either that no button has this name or that the button no longer exists; callers
// treat both alike.
engine::Button* CheatsManager::Control(const std::string& name) const {
  const auto found = _buttons.find(name);
  return found == _buttons.end() ? nullptr : found->second.Get();
}

// Invokes the button's own click event, so it takes the same path as a press by the user,
// including the checks in Bind.
void CheatsManager::Click(const std::string& name) {
  if (engine::Button* button = Control(name)) button->OnClick().Invoke();
}

// Setup reads the definitions and so must wait for the game core. If the core is ready it runs at
// once; otherwise it is left to OnGameCoreInitialize, and _subscribed records that the handler was
// registered.
void CheatsManager::Awake() {
  if (SetUpNowOrOnCoreInitialize<&CheatsManager::OnGameCoreInitialize>(*this, [this] { Setup(); }) == CoreStart::OnInitialize) _subscribed = true;
}

void CheatsManager::OnGameCoreInitialize(const GameCoreInitializeEvent&) {
  // Guards against a second run when setup was already done by another path.
  if (!_setUp) Setup();
}

void CheatsManager::ShowRoot(bool shown) {
  if (engine::GameObject* root = _root.Get()) root->SetActive(shown);
  // The FPS component is switched together with the root, so it does not keep running behind a
  // hidden panel.
  if (FPS* fps = GetComponent<FPS>()) fps->SetEnabled(shown);
}

void CheatsManager::OnEnable() { ShowRoot(true); }
void CheatsManager::OnDisable() { ShowRoot(false); }

// Replaces whatever the button did before, so binding the same name twice leaves one action, the
// later one.
void CheatsManager::Bind(const std::string& name, std::function<void(Commands&)> action) {
  engine::Button* button = Control(name);
  if (button == nullptr) return;
  button->OnClick().RemoveAllListeners();
  const engine::Ref<CheatsManager> self(this);
  button->OnClick().AddListener([self, action = std::move(action)] {
    // Both the panel and the facade are looked up at click time. The action runs only if both
    // exist, which is why the actions bound in Setup can use their panel reference without testing
    // it again.
    CheatsManager* panel = self.Get();
    Commands* cmd = panel != nullptr ? panel->Facade() : nullptr;
    if (cmd != nullptr) action(*cmd);
  });
}

// Like Bind, but without the Commands facade, so filtering works even while there is none. A type
// of none removes the type condition.
void CheatsManager::BindFilter(const std::string& name, std::optional<std::type_index> type) {
  engine::Button* button = Control(name);
  if (button == nullptr) return;
  button->OnClick().RemoveAllListeners();
  const engine::Ref<CheatsManager> self(this);
  button->OnClick().AddListener([self, type] {
    if (CheatsManager* panel = self.Get()) {
      // The type has to be stored first, because FilterItems reads it from the panel.
      panel->_itemType = type;
      panel->FilterItems();
    }
  });
}

std::optional<int> CheatsManager::ItemCount() const {
  const engine::InputField* input = _addItemsInputField.Get();
  if (input == nullptr) return std::nullopt;
  const std::string& text = input->GetText();
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be one number that fits an int. "12" gives 12; "12a" stops at the letter,
  // " 5" fails on the space, and an empty or too large entry fails as well, each giving none, so
  // the caller adds nothing.
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

void CheatsManager::SelectItem(const std::string& itemId) {
  // Stored before the lookup, so the add buttons use this id even if no definition is found; the
  // picture and label then keep their former contents.
  _selectedItemId = itemId;
  const IDefinitions* definitions = GameCore::Instance(GetWorld())->GetDefinitions().get();
  const GameItemDef* item = nullptr;
  if (definitions == nullptr || !definitions->TryGetValue(itemId, item) || item == nullptr) return;
  if (engine::Image* picture = _selectedItem.Get()) picture->SetSprite(GameItemExtensions::TryLoadIcon(GetWorld(), *item));
  if (engine::Text* label = _itemName.Get()) {
    std::string name = GameLocalization::Of(GetWorld()).Localize(itemId + "_key");
    // The id is added on a second line only when it differs from the name, as in "Stone Axe" above
    // "stone_axe"; equal texts are shown once.
    if (name != itemId) name += "\n" + itemId;
    label->SetText(name);
  }
}

std::vector<std::string> CheatsManager::VisibleItems() const {
  std::vector<std::string> ids;
  for (const ItemRow& row : _items) {
    // Reads the row's own active flag, the one FilterItems sets, so the answer reflects the
    // filters rather than whether the panel is on screen.
    if (const engine::GameObject* object = row.Row.Get(); object != nullptr && object->ActiveSelf()) ids.push_back(row.Id);
  }
  return ids;
}

// Sets every row's visibility afresh from the stored type and the current text, so it can be
// called after either one changes. A missing input field counts as empty text.
void CheatsManager::FilterItems() {
  const engine::InputField* input = _nameFilter.Get();
  const std::string filter = input != nullptr ? input->GetText() : std::string();
  for (const ItemRow& row : _items) {
    engine::GameObject* object = row.Row.Get();
    if (object == nullptr) continue;
    // The type must match exactly: a row whose class merely derives from the chosen one stays
    // hidden.
    bool visible = !_itemType || row.Type == *_itemType;
    // Ordinal and case-sensitive; an empty filter matches everything.
    if (visible) visible = row.Id.find(filter) != std::string::npos || row.Name.find(filter) != std::string::npos;
    object->SetActive(visible);
  }
}

// Walks all requirement records, picks those that name this quest and brings about each one in
// turn. It does not descend further: the requirements of a required quest are not looked at.
void CheatsManager::TakeQuest(const std::string& questId) {
  Commands* cmd = Facade();
  const IDefinitions* definitions = GameCore::Instance(GetWorld())->GetDefinitions().get();
  if (cmd == nullptr || definitions == nullptr) return;
  auto& quests = MemberOf<QuestModuleCmd>(*cmd);
  for (const QuestRequiresConfig* requirement : AllOrNone<QuestRequiresConfig>(*definitions)) {
    if (requirement->QuestId != questId) continue;
    switch (requirement->QuestRequiresType) {
      case ActionType::QuestCompleted: {
        const auto taken = quests->GetAllTakenAndRewardGettedQuests();
        const bool has = std::any_of(taken.begin(), taken.end(),
                                     [&](const QuestConfig* quest) { return quest->Id == requirement->Requirement; });
        // Taken only if it is not already among the taken or rewarded quests; the reward flag is
        // set on the next line in either case.
        if (!has) quests.TakeQuest(requirement->Requirement);
        quests.SetQuestState(QuestParameterType::IsRewardTaken, requirement->Requirement, true);
        break;
      }
      case ActionType::PlayerLevel:
        // A flat, large amount is granted; the level named in the requirement is not read.
        MemberOf<ExperienceModuleCmd>(*cmd).AddExp(1000000, XPReason::Interaction);
        break;
      case ActionType::PlayerEnergy:
        MemberOf<EnergyModuleCmd>(*cmd).SpendEnergy(100);
        break;
      default:
        // The first unsupported type ends the walk. What earlier requirements already changed
        // stays changed, and later ones are not handled.
        GetWorld().Log().LogError("Condition Type is not valid!");
        return;
    }
  }
}

// Removes every stored preference, not just those the panel has to do with.
void CheatsManager::CleanPreferences(engine::World& world) { world.App().Prefs().DeleteAll(); }

void CheatsManager::DeleteSave(engine::World& world) {
  GameCore* core = GameCore::Instance(world);
  // Without a configuration there is no path to the save, so only the stored sign-in type is
  // removed and the rest is reported as an error.
  if (core == nullptr || core->GetConfig() == nullptr) {
    world.App().Prefs().DeleteKey("saved_auth_type");
    world.Log().LogError("the local save cannot be deleted: the game has no configuration");
    return;
  }
  DeleteSaveAt(world, core->GetConfig()->LocalSavePath());
}

void CheatsManager::DeleteSaveAt(engine::World& world, const std::filesystem::path& path) {
  // Comes before the file check, so the sign-in type is forgotten even when there is no save file.
  world.App().Prefs().DeleteKey("saved_auth_type");
  world.Log().Log(path.string());
  // With an error code these file calls report a failure through it instead of throwing, so a
  // click cannot end in a filesystem exception.
  std::error_code error;
  if (!std::filesystem::exists(path, error)) {
    world.Log().Log("Save already deleted");
    return;
  }
  world.Log().Log("Save deleted");
  std::filesystem::remove(path, error);
}

void CheatsManager::CompleteNth(Commands& cmd, std::size_t index) {
  const auto active = MemberOf<DailyQuestsModuleCmd>(cmd)->GetActiveQuests();
  // The index counts from zero and is checked against the active daily quests: with 3 active, 0 to
  // 2 complete one, and 3 does nothing. The completion itself goes through the quest module.
  if (index < active.size()) MemberOf<QuestModuleCmd>(cmd).SetCompleted(active[index]->Id);
}

void CheatsManager::FullReset(Commands& cmd) { MemberOf<DailyQuestsModuleCmd>(cmd).FullReset(); }
void CheatsManager::ResetSkipPoints(Commands& cmd) { MemberOf<DailyQuestsModuleCmd>(cmd).ResetSkipPoints(); }

void CheatsManager::Setup() {
  if (_setUp) return;
  // Set before the work begins, so a call that arrives during setup returns at once. A second run
  // would duplicate the rows and add the text filter's listener again.
  _setUp = true;
  engine::World& world = GetWorld();
  const IDefinitions& definitions = *GameCore::Instance(world)->GetDefinitions();

  if (engine::InputField* count = _addItemsInputField.Get()) {
    count->SetContentType(engine::InputField::ContentType::Alphanumeric);
    // Starts at 1 so the add buttons have a valid count from the beginning; no change event is
    // raised for it.
    count->SetTextWithoutNotify("1");
  }
  // These names fill the dropdown, and the chosen text is later handed to the scene loader as it
  // is.
  _sceneNames = world.RegisteredScenes();
  if (engine::Dropdown* scenes = _dropdown.Get()) scenes->SetOptions(Options(_sceneNames));

  // The item rows, each a copy of the container's first child.
  const std::vector<std::string_view> names = definitions.GetAllGameItemDefNames();
  // The names arrive as views and are copied into strings that the panel owns. The rows below are
  // created in this sorted order.
  _itemIds.assign(names.begin(), names.end());
  std::sort(_itemIds.begin(), _itemIds.end());
  // The first child serves as the template, so a container without children gets no rows.
  if (engine::RectTransform* container = _itemsContainer.Get(); container != nullptr && container->GetTransform().ChildCount() > 0) {
    engine::GameObject& rowTemplate = container->GetTransform().GetChild(0).GetGameObject();
    GameLocalization& texts = GameLocalization::Of(world);
    for (const std::string& id : _itemIds) {
      const GameItemDef* item = nullptr;
      // A name that has no item definition gets no row.
      if (!definitions.TryGetValue(id, item) || item == nullptr) continue;
      engine::GameObject& row = world.Instantiate(rowTemplate, &container->GetTransform());
      // The template may be inactive, and a copy would then be inactive too.
      row.SetActive(true);
      const std::string name = texts.Localize(id + "_key");
      if (auto* icon = row.GetComponentInChildren<engine::Image>(true)) icon->SetSprite(GameItemExtensions::TryLoadIcon(world, *item));
      if (auto* label = row.GetComponentInChildren<engine::Text>(true)) label->SetText(name);
      if (auto* button = row.GetComponent<engine::Button>()) {
        // Drops any listener the copy brought along from the template, so a click does nothing but
        // select this item.
        button->OnClick().RemoveAllListeners();
        // The id is captured by value, so the listener does not depend on the list being walked.
        // The panel is held through a reference that is tested at the click.
        button->OnClick().AddListener([self = engine::Ref<CheatsManager>(this), id] {
          if (CheatsManager* panel = self.Get()) panel->SelectItem(id);
        });
      }
      // Through the base reference, typeid gives the item's actual class, which is what the filter
      // buttons compare against.
      _items.push_back({id, name, std::type_index(typeid(*item)), &row});
    }
    // Removed only after the last copy is made; left in place, it would stand in the list as a row
    // without an item.
    world.Destroy(rowTemplate);
  }
  if (engine::InputField* filter = _nameFilter.Get()) {
    filter->OnValueChanged().AddListener([self = engine::Ref<CheatsManager>(this)](const std::string&) {
      if (CheatsManager* panel = self.Get()) panel->FilterItems();
    });
  }

  _questsIDs = SortedIds<QuestConfig>(definitions);
  if (engine::Dropdown* quests = _questsDropdown.Get()) quests->SetOptions(Options(_questsIDs));
  // The options are the enum's names, which the button for taking all quests of a type turns back
  // into values.
  for (const auto& entry : EnumInfoOf<QuestType>.Values) _allQuestTypes.emplace_back(entry.Name);
  if (engine::Dropdown* types = _questTypesDropdown.Get()) types->SetOptions(Options(_allQuestTypes));
  _specialOffersIDs = SortedIds<SpecialOfferConfig>(definitions);
  if (engine::Dropdown* offers = _specialOffersDropdown.Get()) offers->SetOptions(Options(_specialOffersIDs));
  // Every Location record is listed here, with no further condition.
  _eventIslandsIDs = SortedIds<Location>(definitions);
  if (engine::Dropdown* islands = _eventIslandsDropdown.Get()) islands->SetOptions(Options(_eventIslandsIDs));

  const engine::Ref<CheatsManager> self(this);
  // Reads the dropdown when it is called, not when it is bound, so each click works on the current
  // choice.
  const auto selectedQuest = [self]() -> std::optional<std::string> {
    CheatsManager* panel = self.Get();
    return panel != nullptr ? Selected(panel->_questsDropdown) : std::nullopt;
  };
  Bind("_takeQuest", [self, selectedQuest](Commands&) {
    if (const auto quest = selectedQuest(); quest && self.Get() != nullptr) self.Get()->TakeQuest(*quest);
  });
  Bind("_takeAllQuestsOfType", [self](Commands& cmd) {
    CheatsManager* panel = self.Get();
    const auto typeName = panel != nullptr ? Selected(panel->_questTypesDropdown) : std::nullopt;
    const auto type = typeName ? EnumFromName<QuestType>(*typeName) : std::nullopt;
    // Covers a vanished panel, an empty selection and a text that is no QuestType name; past this
    // line the panel pointer is known to be valid.
    if (!type) return;
    const IDefinitions& defs = *GameCore::Instance(panel->GetWorld())->GetDefinitions();
    for (const QuestConfig* quest : AllOrNone<QuestConfig>(defs)) {
      if (quest->QuestType != *type) continue;
      // Quests already completed are passed over, and the others go through TakeQuest one by one.
      if (MemberOf<QuestModuleCmd>(cmd)->GetQuestState(QuestParameterType::IsCompleted, quest->Id)) continue;
      panel->TakeQuest(quest->Id);
    }
  });
  Bind("_startOfferBtn", [self](Commands& cmd) {
    if (const auto offer = Selected(self.Get()->_specialOffersDropdown)) MemberOf<SpecialOfferModuleCmd>(cmd).StartOffer(*offer);
  });
  Bind("_stopeOfferBtn", [self](Commands& cmd) {
    if (const auto offer = Selected(self.Get()->_specialOffersDropdown)) MemberOf<SpecialOfferModuleCmd>(cmd).StopOffer(*offer);
  });
  // Works through the statistics rather than setting the quest's state: for each condition of the
  // selected quest, every listed item gets the full counter. A condition with a counter of 5 and
  // two items leads to two records of 5.
  Bind("_completeTrackedQuest", [self, selectedQuest](Commands& cmd) {
    const auto quest = selectedQuest();
    if (!quest) return;
    const IDefinitions& defs = *GameCore::Instance(self.Get()->GetWorld())->GetDefinitions();
    for (const QuestConditionsConfig* condition : AllOrNone<QuestConditionsConfig>(defs)) {
      if (condition->QuestId != *quest) continue;
      for (const std::string& itemId : condition->ItemIds) {
        MemberOf<StatisticModuleCmd>(cmd).StoreStatitic(condition->ActionType, itemId, condition->Counter);
      }
    }
  });
  // Builds the action for one stat and one amount. The sign sets the direction, so Health with -10
  // does damage and with 10 heals.
  const auto stat = [](Stats which, float amount) {
    return [which, amount](Commands& cmd) { MemberOf<TemporaryStatsResolverCmd>(cmd).ChangeTemporaryStat(which, amount); };
  };
  Bind("_doDamageButton", stat(Stats::Health, -10));
  Bind("_healButton", stat(Stats::Health, 10));
  Bind("_addThirstButton", stat(Stats::Thirst, 10));
  Bind("_removeThirstButton", stat(Stats::Thirst, -10));
  Bind("_addStamineButton", stat(Stats::Stamina, 10));
  Bind("_removeStaminaButton", stat(Stats::Stamina, -10));
  Bind("_hungerAddButton", stat(Stats::Hunger, 10));
  Bind("_hungerRemoveButton", stat(Stats::Hunger, -10));
  Bind("_addEnergyButton", [](Commands& cmd) { MemberOf<EnergyModuleCmd>(cmd).AddEnergy(10); });
  Bind("_removeEnergyButton", [](Commands& cmd) { MemberOf<EnergyModuleCmd>(cmd).SpendEnergy(10); });
  Bind("_loadSceneButton", [self](Commands&) {
    if (const auto scene = Selected(self.Get()->_dropdown)) SceneLoader::LoadScene(self.Get()->GetWorld(), *scene, false);
  });
  Bind("_addExpButton", [](Commands& cmd) { MemberOf<ExperienceModuleCmd>(cmd).AddExp(100, XPReason::Quest); });
  Bind("_addLevelButton", [](Commands& cmd) {
    auto& experience = MemberOf<ExperienceModuleCmd>(cmd);
    // Grants just the difference to the next level: with 500 needed and 120 held, AddExp receives
    // 380.
    const int32_t missing = static_cast<int32_t>(static_cast<float>(experience->ExpToNextLvl()) - experience->GetXP());
    experience.AddExp(missing, XPReason::Quest);
  });
  // The amount comes from the count field, whatever the button's name says. Nothing is added
  // without a valid count and a selected item.
  Bind("_add10", [self](Commands& cmd) {
    CheatsManager* panel = self.Get();
    const std::optional<int> count = panel->ItemCount();
    if (!count || panel->_selectedItemId.empty()) return;
    MemberOf<StoragesModuleCmd>(cmd).Add(0, panel->_selectedItemId, *count, 0, 1.0f);
  });
  // Needs a valid count and a selected item as well, but delivers to the mail storage.
  Bind("_addItemsToMailbox", [self](Commands& cmd) {
    CheatsManager* panel = self.Get();
    const std::optional<int> count = panel->ItemCount();
    if (!count || panel->_selectedItemId.empty()) return;
    MemberOf<MailStorageModuleCmd>(cmd).AddItem(MailItemRequest{panel->_selectedItemId, *count}, "cheat", false, 2592000, false);
  });
  Bind("_clearInventory", [](Commands& cmd) {
    auto& storages = MemberOf<StoragesModuleCmd>(cmd);
    const auto stacks = static_cast<int32_t>(storages->GetAllElements(0).size());
    for (int32_t i = 0; i < stacks; ++i) storages.RemoveAt(0, i, false);
  });
  Bind("_clearMailbox", [](Commands& cmd) {
    auto& mail = MemberOf<MailStorageModuleCmd>(cmd);
    // Goes from the last index down, so a removal cannot shift the items still to be visited.
    for (auto i = static_cast<int32_t>(mail->GetAllItems().size()) - 1; i >= 0; --i) mail.RemoveMailItem(i);
  });
  Bind("_deleteSaveButton", [self](Commands&) { DeleteSave(self.Get()->GetWorld()); });
  Bind("_addCoinsButton", [](Commands& cmd) { MemberOf<MoneyModuleCmd>(cmd).AddMoney(1); });
  Bind("_removeCoinsButton", [](Commands& cmd) { MemberOf<MoneyModuleCmd>(cmd).SpendMoney(1); });
  // Spends exactly the balance read at the click, so no fixed amount is needed to empty it.
  Bind("_clearCoins", [](Commands& cmd) {
    auto& money = MemberOf<MoneyModuleCmd>(cmd);
    money.SpendMoney(static_cast<uint32_t>(money->GetMoneyAmount()));
  });
  // Each filter names one concrete class. Since rows are compared by exact type, an item appears
  // under at most one of these class filters, and a new item class needs a filter of its own to be
  // singled out.
  BindFilter("_armorFilter", std::type_index(typeid(ArmorDef)));
  BindFilter("_weaponsFilter", std::type_index(typeid(Weapon)));
  BindFilter("_foodFilter", std::type_index(typeid(Consumables)));
  BindFilter("_resFilter", std::type_index(typeid(ResourceGameItem)));
  BindFilter("_buildFilter", std::type_index(typeid(BuildItem)));
  BindFilter("_factoryFilter", std::type_index(typeid(FactoryDef)));
  BindFilter("_decorFilter", std::type_index(typeid(DecorDef)));
  BindFilter("_boxFilter", std::type_index(typeid(BoxDef)));
  BindFilter("_bagFilter", std::type_index(typeid(BagDef)));
  BindFilter("_keysFilter", std::type_index(typeid(LocationKeyItem)));
  BindFilter("_expFilter", std::type_index(typeid(ExpBoostItem)));
  BindFilter("_coinsFilter", std::type_index(typeid(CoinsDef)));
  BindFilter("_recipeFilter", std::type_index(typeid(RecipeDef)));
  BindFilter("_fuelFilter", std::type_index(typeid(FuelDef)));
  BindFilter("_lootFilter", std::type_index(typeid(LootBoxDef)));
  // No type at all: only the text condition is left.
  BindFilter("_allFilter", std::nullopt);

  // Unlike the lists above, this one keeps the order of the definitions.
  std::vector<std::string> achievements;
  for (const AchievementsDef* achievement : AllOrNone<AchievementsDef>(definitions)) achievements.push_back(achievement->Id);
  if (engine::Dropdown* list = _achievementsDropDown.Get()) list->SetOptions(Options(achievements));
  Bind("_completeAchievementStageButton", [self](Commands& cmd) {
    if (const auto achievement = Selected(self.Get()->_achievementsDropDown)) {
      MemberOf<AchievementModuleCmd>(cmd).CompleteCurrent(*achievement);
    }
  });
  // The prompt is called through the world's hook. While nothing is set there, the click only
  // writes an error to the log; calling an empty function object would throw.
  Bind("_showRateUsPopUpButton", [self](Commands&) {
    engine::World& w = self.Get()->GetWorld();
    const RateUsPromptHook& hook = RateUsPromptHook::Of(w);
    if (hook.ForceShow) {
      hook.ForceShow();
    } else {
      w.Log().LogError("the cheat panel's rate-us button: the game has no rate-us prompt (RateUsController)");
    }
  });
}

}  // namespace cairn::ui
