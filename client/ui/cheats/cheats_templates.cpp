/*
 * Builds the developer panel as a tree of interface objects and hands its controls to the
 * CheatsManager that will drive them. AddCheatPanel lays a four-column grid of buttons from a
 * table, then places the drop-down lists, inputs, item preview and item list at heights worked out
 * from the number of button rows. The tree is assembled under a switched-off object, which is
 * switched on as the last step. No button action is attached here.
 */
#include "client/ui/cheats/cheats_manager.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "client/ui/template_parts.h"
#include "engine/app/application.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/graphics.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"

namespace cairn::ui {

namespace {

constexpr engine::Color kButton{0.25f, 0.32f, 0.42f, 1.0f};
constexpr engine::Color kPanel{0.05f, 0.06f, 0.08f, 0.92f};

// The controls with an action, as the panel lists them, with their captions.
constexpr std::pair<const char*, const char*> kButtons[] = {
    {"_doDamageButton", "Damage"},      {"_healButton", "Heal"},
    {"_addThirstButton", "+Thirst"},    {"_removeThirstButton", "-Thirst"},
    {"_addStamineButton", "+Stamina"},  {"_removeStaminaButton", "-Stamina"},
    {"_hungerAddButton", "+Hunger"},    {"_hungerRemoveButton", "-Hunger"},
    {"_addEnergyButton", "+Energy"},    {"_removeEnergyButton", "-Energy"},
    {"_loadSceneButton", "Load scene"}, {"_addExpButton", "+100 XP"},
    {"_addLevelButton", "+Level"},      {"_deleteSaveButton", "Delete save"},
    {"_addCoinsButton", "+Coin"},       {"_removeCoinsButton", "-Coin"},
    {"_clearCoins", "No coins"},        {"_add10", "Add items"},
    {"_addItemsToMailbox", "To mail"},  {"_clearInventory", "Clear bag"},
    {"_clearMailbox", "Clear mail"},    {"_completeTrackedQuest", "Fulfil quest"},
    {"_takeQuest", "Take quest"},       {"_takeAllQuestsOfType", "All of type"},
    {"_startOfferBtn", "Start offer"},  {"_stopeOfferBtn", "Stop offer"},
    {"_completeAchievementStageButton", "Achievement"}, {"_showRateUsPopUpButton", "Rate us"},
    {"_armorFilter", "Armor"},          {"_weaponsFilter", "Weapons"},
    {"_foodFilter", "Food"},            {"_resFilter", "Resources"},
    {"_buildFilter", "Build"},          {"_factoryFilter", "Factory"},
    {"_decorFilter", "Decor"},          {"_boxFilter", "Box"},
    {"_bagFilter", "Bag"},              {"_keysFilter", "Keys"},
    {"_expFilter", "Exp"},              {"_coinsFilter", "Coins"},
    {"_recipeFilter", "Recipe"},        {"_fuelFilter", "Fuel"},
    {"_lootFilter", "Loot"},            {"_allFilter", "All"},
};

// The text goes on a child of the background, and the input field has to be told which text
// component is its own.
engine::InputField& Input(engine::RectTransform& parent, const std::string& name, engine::Vector2 at) {
  engine::RectTransform& rect = Anchored(parent, name, {0, 1}, at, {300, 60});
  FlatImage(rect, {0.9f, 0.9f, 0.9f, 1.0f}, true);
  engine::Text& text = Label(rect, "Text", 30, engine::TextAnchor::MiddleLeft);
  text.SetColor({0.1f, 0.1f, 0.1f, 1.0f});
  auto& input = rect.GetGameObject().AddComponent<engine::InputField>();
  input.SetTextComponent(&text);
  return input;
}

// The list comes without options: only the caption is wired here, and whoever fills it works
// through the returned component.
engine::Dropdown& List(engine::RectTransform& parent, const std::string& name, engine::Vector2 at) {
  engine::RectTransform& rect = Anchored(parent, name, {0, 1}, at, {300, 60});
  FlatImage(rect, kButton, true);
  engine::Text& caption = Label(rect, "Caption", 26, engine::TextAnchor::MiddleCenter);
  auto& list = rect.GetGameObject().AddComponent<engine::Dropdown>();
  list.SetCaptionText(&caption);
  return list;
}

}  // namespace

void AddCheatPanel(engine::GameObject& hudRoot) {
  // Leaves before the rectangle check, so outside developer builds a HUD root without a rectangle
  // does not throw.
  if (!hudRoot.GetWorld().App().IsDeveloperBuild()) return;
  auto* hudRect = hudRoot.GetComponent<engine::RectTransform>();
  if (hudRect == nullptr) throw std::logic_error("the HUD's root has no rectangle");
  engine::RectTransform& tools = Stretched(*hudRect, "DevelopmentTools");
  // Woken only once its controls are in place.
  tools.GetGameObject().SetActive(false);
  engine::RectTransform& content = Stretched(tools, "Content");
  FlatImage(content, kPanel, true);
  auto& panel = tools.GetGameObject().AddComponent<CheatsManager>();
  // The root is the content alone. The switch hangs on the content's parent, so hiding the root
  // leaves it active and the panel can be opened again.
  panel._root = &content.GetGameObject();
  tools.GetGameObject().AddComponent<FPS>();

  // Fills the grid left to right and then down, 250 across and 80 down for each step. Index 5 is
  // column 1 of row 1, so x = 290 and y = -120; the button is then placed at 405, -155, shifted by
  // half its size.
  int index = 0;
  for (const auto& [name, caption] : kButtons) {
    const float x = 40.0f + static_cast<float>(index % 4) * 250.0f;
    const float y = -40.0f - static_cast<float>(index / 4) * 80.0f;
    engine::Text* label = nullptr;
    engine::Button& button = TextButton(content, name, {0, 1}, {x + 115, y - 35}, {230, 70}, kButton, label);
    label->SetText(caption);
    label->SetFontSize(26);
    // Keyed by the control's name, so the names in the table must differ: a second entry would
    // replace the first here while both buttons stayed on screen.
    panel._buttons[name] = &button;
    ++index;
  }
  // Adding 3 before the division rounds up to whole rows. The 44 buttons make 11 rows, so the
  // lists start at -960; a 45th would move them, and everything placed relative to them, down to
  // -1040.
  const float lists = -80.0f - static_cast<float>((index + 3) / 4) * 80.0f;
  panel._dropdown = &List(content, "_dropdown", {190, lists});
  panel._questsDropdown = &List(content, "_questsDropdown", {510, lists});
  panel._questTypesDropdown = &List(content, "_questTypesDropdown", {830, lists});
  panel._specialOffersDropdown = &List(content, "_specialOffersDropdown", {190, lists - 80});
  panel._eventIslandsDropdown = &List(content, "_eventIslandsDropdown", {510, lists - 80});
  panel._achievementsDropDown = &List(content, "_achievementsDropDown", {830, lists - 80});
  panel._nameFilter = &Input(content, "_nameFilter", {190, lists - 160});
  panel._addItemsInputField = &Input(content, "_addItemsInputField", {510, lists - 160});

  engine::RectTransform& selected = Anchored(content, "_selectedItem", {0, 1}, {750, lists - 160}, {60, 60});
  panel._selectedItem = &FlatImage(selected, engine::Color::White());
  engine::RectTransform& itemName = Anchored(content, "_itemName", {0, 1}, {950, lists - 160}, {300, 80});
  panel._itemName = &Label(itemName, "Text", 24, engine::TextAnchor::MiddleLeft);

  engine::RectTransform& items = Anchored(content, "_itemsContainer", {0, 1}, {540, lists - 500}, {1000, 500});
  engine::Text* rowLabel = nullptr;
  TextButton(items, "Row", {0.5f, 1}, {0, -30}, {1000, 56}, kButton, rowLabel);
  panel._itemsContainer = &items;

  // The switch that opens and closes the panel, in the top right corner.
  engine::Text* switchLabel = nullptr;
  engine::Button& toggle = TextButton(tools, "Switch", {1, 1}, {-90, -230}, {140, 80}, {0.6f, 0.2f, 0.2f, 1.0f}, switchLabel);
  switchLabel->SetText("DEV");
  // The switch gets its button while the tools are still off, so that the reference is there
  // before the component is activated.
  toggle.GetGameObject().AddComponent<DevelopmentToolsOpenCloseBtn>()._btn = &toggle;
  tools.GetGameObject().SetActive(true);
}

}  // namespace cairn::ui
