#pragma once
// The developer's cheat panel, in developer builds only: buttons, drop-down lists and inputs that
// change the game state for testing, every change a command through the facade (so recorded and
// replayed like any other). It lists the scenes, items, quests, quest types, special offers,
// locations and achievements, sets itself up once the game core is ready, and shows its content
// and the frame-rate counter while enabled (the HUD's developer switch opens and closes it).
//
//   cheats.SelectItem("stone_axe"); cheats.Click("_add10");   // the count input's number of it
//
// Deleting the local save and wiping the preferences are also the game reset's. The controls the
// panel names but gives no action (immortality, event islands) are left out. Main thread only.

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "client/ui/widgets/developer_views.h"
#include "core/events/lifetime.h"
#include "engine/scene/component.h"
#include "engine/scene/engine_object.h"

namespace cairn {
class Commands;
class GameItemDef;
struct GameCoreInitializeEvent;
namespace engine {
class Button;
class Dropdown;
class GameObject;
class Image;
class InputField;
class RectTransform;
class Text;
class World;
}  // namespace engine
}  // namespace cairn

namespace cairn::ui {

// Where the rate-us prompt takes its forced show from; empty while the game has no prompt.
struct RateUsPromptHook {
  std::function<void()> ForceShow;
  static RateUsPromptHook& Of(engine::World& world);
};

class CheatsManager final : public engine::Behaviour, public ICheatPanel {
 public:
  CheatsManager() = default;
  CheatsManager(const CheatsManager& original);

  bool IsSetUp() const { return _setUp; }
  // The control of that name ("_add10", "_weaponsFilter"...), or null.
  engine::Button* Control(const std::string& name) const;
  void Click(const std::string& name);
  void SelectItem(const std::string& itemId);
  const std::string& SelectedItemId() const { return _selectedItemId; }
  // The ids of the visible item rows, in list order.
  std::vector<std::string> VisibleItems() const;
  void FilterItems();
  // The take-quest logic: fulfils the quest's requirements (it does not take the quest itself).
  void TakeQuest(const std::string& questId);

  static void CleanPreferences(engine::World& world);
  static void DeleteSave(engine::World& world);
  // The same for the save at path.
  static void DeleteSaveAt(engine::World& world, const std::filesystem::path& path);
  static void CompleteFirst(Commands& cmd) { CompleteNth(cmd, 0); }
  static void CompleteSecond(Commands& cmd) { CompleteNth(cmd, 1); }
  static void CompleteThird(Commands& cmd) { CompleteNth(cmd, 2); }
  static void FullReset(Commands& cmd);
  static void ResetSkipPoints(Commands& cmd);

  void OnGameCoreInitialize(const GameCoreInitializeEvent&);
  const Lifetime& GetLifetime() const { return lifetime_; }

  // Template.
  std::map<std::string, engine::Ref<engine::Button>> _buttons;
  engine::Ref<engine::Dropdown> _dropdown;
  engine::Ref<engine::Dropdown> _questsDropdown;
  engine::Ref<engine::Dropdown> _questTypesDropdown;
  engine::Ref<engine::Dropdown> _specialOffersDropdown;
  engine::Ref<engine::Dropdown> _eventIslandsDropdown;
  engine::Ref<engine::Dropdown> _achievementsDropDown;
  engine::Ref<engine::InputField> _nameFilter;
  engine::Ref<engine::InputField> _addItemsInputField;
  engine::Ref<engine::RectTransform> _itemsContainer;
  engine::Ref<engine::Image> _selectedItem;
  engine::Ref<engine::Text> _itemName;
  engine::Ref<engine::GameObject> _root;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  static void CompleteNth(Commands& cmd, std::size_t index);
  void Setup();
  void Bind(const std::string& name, std::function<void(Commands&)> action);
  void BindFilter(const std::string& name, std::optional<std::type_index> type);
  std::optional<int> ItemCount() const;
  Commands* Facade() const;
  void ShowRoot(bool shown);

  bool _setUp = false;
  bool _subscribed = false;
  std::vector<std::string> _sceneNames, _itemIds, _questsIDs, _specialOffersIDs, _eventIslandsIDs;
  std::vector<std::string> _allQuestTypes;
  struct ItemRow {
    std::string Id;
    std::string Name;
    std::type_index Type;
    engine::Ref<engine::GameObject> Row;
  };
  std::vector<ItemRow> _items;
  std::optional<std::type_index> _itemType;
  std::string _selectedItemId;
  Lifetime lifetime_;  // last: the bus sees the panel gone before its parts
};

// The panel with its switch over the HUD's root, in developer builds; nothing in others.
void AddCheatPanel(engine::GameObject& hudRoot);

}  // namespace cairn::ui
