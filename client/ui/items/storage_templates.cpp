// The storage windows' templates, built in code, and their registration: the player's inventory,
// the other storage, the trade hand-in and the storage's rename pop-up.

#include <string>

#include "client/tutorial/tutorial_hud_steps.h"
#include "client/ui/craft/recipe_view.h"
#include "client/ui/items/equip_stats_view.h"
#include "client/ui/items/equipment_slot.h"
#include "client/ui/items/inventory_render_setter.h"
#include "client/ui/items/inventory_screen_widgets.h"
#include "client/ui/items/item_cell_template.h"
#include "client/ui/items/item_special_properties_group.h"
#include "client/ui/items/other_storage_ui.h"
#include "client/ui/items/player_inventory_ui.h"
#include "client/ui/items/pocket_bag_panels.h"
#include "client/ui/items/storage_names.h"
#include "client/ui/items/storage_window_parts.h"
#include "client/ui/items/trade_complete_view.h"
#include "client/ui/items/ui_game_item_touch_handler.h"
#include "client/ui/panel_colors.h"
#include "client/ui/raft_colors.h"
#include "client/ui/shell/localized_label.h"
#include "client/ui/shell/small_components.h"
#include "client/ui/template_parts.h"
#include "client/ui/ui_window.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/input_field.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/slider.h"
#include "logic/items/item_types.h"

namespace cairn::ui {

namespace {

using engine::TextAnchor;

engine::RectTransform& BuildEquipmentSlot(engine::RectTransform& parent, EquipType type, engine::Vector2 at, float size) {
  engine::RectTransform& rect = Anchored(parent, "Slot" + std::to_string(static_cast<int>(type)), {0.5f, 1}, at, {size, size});
  engine::GameObject& object = rect.GetGameObject();
  auto& bg = object.AddComponent<engine::Image>();
  bg.SetColor(kStorageSlotBack);
  auto& slot = object.AddComponent<EquipmentSlot>();
  slot._equipType = type;
  slot._bg = &bg;
  engine::RectTransform& selected = Stretched(rect, "Selected");
  slot._setSelectedImage = &StoragePicture(selected, kStorageSelected);
  slot._setSelectedImage->SetEnabled(false);
  const float innerSide = size - 10;
  engine::RectTransform& inner = Anchored(rect, "Inner", {0.5f, 0.5f}, {0, 0}, {innerSide, innerSide});
  StoragePicture(inner, kStorageSlotBack);
  const ItemCellParts parts = BuildItemCellParts(inner, innerSide, {.Effects = true, .Properties = true, .Cooldown = true});
  TakeItemCellParts(slot, parts);
  slot._rarityFrame = parts.Rarity;
  parts.Icon->SetEnabled(false);
  parts.DurabilityBar->SetActive(false);
  for (engine::Image* effect : parts.Effects) slot._effectsIcons.emplace_back(effect);
  slot._specialProperties = parts.Properties;
  slot._cooldownIndicator = parts.Cooldown;
  // The empty slot's faint mark of what it takes, under the icon.
  engine::RectTransform& placeholder = Anchored(inner, "Placeholder", {0.5f, 0.5f}, {0, 0}, {size * 0.6f, size * 0.6f});
  placeholder.GetTransform().SetSiblingIndex(1);
  slot._defaultImage = &StoragePicture(placeholder, {1, 1, 1, 0.18f});
  engine::RectTransform& lock = Anchored(rect, "Lock", {1, 1}, {-22, -22}, {34, 34});
  StoragePicture(lock, RaftColors::Yellow);
  slot._lock = &lock.GetGameObject();
  lock.GetGameObject().SetActive(false);
  auto& touch = object.AddComponent<UIGameItemTouchHandler>();
  touch._draggableImage = slot._icon.Get();
  slot._touchHandler = &touch;
  return rect;
}

// One combat figure: an icon and its number, pressable for its hint.
void BuildFigure(engine::RectTransform& parent, EquipPlayerStatsType type, engine::Vector2 at, engine::Ref<engine::Image>& icon,
                 engine::Ref<engine::Text>& value) {
  engine::RectTransform& rect = Anchored(parent, "Stat" + std::to_string(static_cast<int>(type)), {0.5f, 1}, at, {200, 60});
  FlatImage(rect, panel_colors::kTouchArea, true);
  rect.GetGameObject().AddComponent<EquipPlayerStatsTouchHandler>()._type = type;
  engine::RectTransform& iconRect = Anchored(rect, "Icon", {0, 0.5f}, {30, 0}, {48, 48});
  icon = &StoragePicture(iconRect, engine::Color::White());
  engine::RectTransform& textRect = Anchored(rect, "Value", {0, 0.5f}, {130, 0}, {130, 60});
  value = &Label(textRect, "Label", 34, engine::TextAnchor::MiddleLeft);
}

// The health line and level beside the title, the motorcycle button below the figure; gives back
// the health line, which the title keeps clear of.
static engine::RectTransform& PlaceInventoryScreenWidgets(engine::RectTransform& window, engine::RectTransform& header) {
  // Right of the title, left of the level and the close button.
  engine::RectTransform& hpRect = Anchored(header, "Health", {1, 0.5f}, {-250, 8}, {160, 50});
  auto& hp = hpRect.GetGameObject().AddComponent<SatietyAndHpView>();
  hp._hp = &Label(hpRect, "Text", 34, engine::TextAnchor::MiddleCenter);
  engine::RectTransform& barRect = Anchored(header, "HealthBar", {1, 0.5f}, {-250, -30}, {160, 14});
  StoragePicture(barRect, panel_colors::kDark);
  engine::RectTransform& fill = Stretched(barRect, "Fill");
  StoragePicture(fill, RaftColors::LightRed);
  auto& slider = barRect.GetGameObject().AddComponent<engine::Slider>();
  slider.SetFillRect(&fill);
  slider.SetInteractable(false);
  hp._hpImage = &slider;
  engine::RectTransform& levelRect = Anchored(header, "Level", {1, 0.5f}, {-170, 0}, {70, 70});
  StoragePicture(levelRect, kStorageButton);
  levelRect.GetGameObject().AddComponent<LvlShower>()._lvlNumber = &Label(levelRect, "Text", 36, engine::TextAnchor::MiddleCenter);
  engine::Text* label = nullptr;
  // Between the combat figures and the fast slots.
  engine::Button& bike = TextButton(window, "MotorcycleButton", {0.5f, 1}, {0, -828}, {120, 50}, kStorageButton, label);
  label->SetText("");
  auto& bikeButton = bike.GetGameObject().AddComponent<MotorcycleInventoryButton>();
  bikeButton._button = &bike;
  bikeButton._icon = &StoragePicture(Anchored(*bike.GetComponent<engine::RectTransform>(), "Icon", {0.5f, 0.5f}, {0, 0}, {90, 50}),
                                     engine::Color::White());
  return hpRect;
}

void BuildPlayerInventory(engine::GameObject& root) {
  engine::RectTransform& rect = StorageWindowRoot(root);
  auto& window = root.AddComponent<PlayerInventoryUI>();

  engine::RectTransform& header = StorageHeader(rect, window._closeBtn);
  window._closeBtn->GetGameObject().AddComponent<PlayerInventoryUICloseBtn>();
  engine::RectTransform& gear = Anchored(header, "GearScore", {0, 0.5f}, {110, 0}, {200, 80});
  auto& gearPanel = gear.GetGameObject().AddComponent<EquipStatValuePanel>();
  gearPanel._type = EquipPlayerStatsType::GearScore;
  gearPanel._valueText = &Label(gear, "Value", 38, engine::TextAnchor::MiddleLeft);
  engine::RectTransform& iconRect = Anchored(header, "StorageIcon", {0, 0.5f}, {40, 0}, {60, 60});
  window.storageIcon = &StoragePicture(iconRect, engine::Color::White());
  engine::RectTransform& health = PlaceInventoryScreenWidgets(rect, header);
  // The title takes the room between the gear score and the health line, so a long word in some
  // language stops short of the health's figures.
  ShrinkToFit(KeyText(Between(header, gear, health, "Title", 90, 10), "Label", "inventory_key", 46));

  // The equipment: armour on the left, hands and bag on the right, the avatar between them, the
  // fast slots and trinkets below.
  constexpr float kSlot = 150;
  const EquipType left[] = {EquipType::Helm, EquipType::Plate, EquipType::Pants, EquipType::Boots};
  const EquipType right[] = {EquipType::MainWeapon, EquipType::OffhandWeapon, EquipType::Braces, EquipType::Bag};
  for (int i = 0; i < 4; ++i) {
    const float y = -210.0f - 165.0f * static_cast<float>(i);
    BuildEquipmentSlot(rect, left[i], {-430, y}, kSlot);
    BuildEquipmentSlot(rect, right[i], {430, y}, kSlot);
  }
  const EquipType row[] = {EquipType::Fastslot, EquipType::Fastslot2, EquipType::Fastslot3, EquipType::Shield,
                           EquipType::Ring1,    EquipType::Ring2,     EquipType::Amulet};
  engine::RectTransform* rowMiddle = nullptr;
  for (int i = 0; i < 7; ++i) {
    engine::RectTransform& cell = BuildEquipmentSlot(rect, row[i], {-450.0f + 150.0f * static_cast<float>(i), -880}, 136);
    if (i == 3) rowMiddle = &cell;
  }
  // The player's figure, turned by a drag across it, standing above the combat figures' rows
  // (its feet lay under them) at its picture's aspect.
  engine::RectTransform& avatar = Anchored(rect, "Avatar", {0.5f, 1}, {0, -380}, {334, 270});
  auto& figure = avatar.GetGameObject().AddComponent<engine::RawImage>();
  figure.SetColor(engine::Color::White());
  avatar.GetGameObject().AddComponent<InventoryRenderSetter>()._renderInventoryAvatar =
      &MakeInventoryAvatarTemplate(rect.GetTransform());
  engine::RectTransform& stats = Anchored(rect, "Stats", {0.5f, 1}, {0, -650}, {660, 150});
  auto& figures = stats.GetGameObject().AddComponent<EquipStatsView>();
  BuildFigure(stats, EquipPlayerStatsType::Accuracy, {-220, -40}, figures._accuracyImage, figures._accuracy);
  BuildFigure(stats, EquipPlayerStatsType::Dodge, {0, -40}, figures._dodgeImage, figures._dodge);
  BuildFigure(stats, EquipPlayerStatsType::Dps, {220, -40}, figures._dpsdImage, figures._dps);
  BuildFigure(stats, EquipPlayerStatsType::PhysArmor, {-220, -110}, figures._physArmorImage, figures._physArmor);
  BuildFigure(stats, EquipPlayerStatsType::ElementalArmor, {0, -110}, figures._elementalArmorImage, figures._elementalArmor);
  BuildFigure(stats, EquipPlayerStatsType::CriticalChance, {220, -110}, figures._criticalChanceImage, figures._criticalChance);

  // The selected item's description, over the top of the figure between the equipment columns:
  // below the fast slots the list needs all the height there is. High enough for its name and
  // its description's line whole, which would otherwise run off the panel onto the figure.
  window._descriptionPanel = &DescriptionPanel(rect, {0, -380}, {680, 180});

  // Pockets and bag, hanging under the fast slots down to the failed-use message. Ten pockets do
  // not scroll, so the pockets and the missing bag's placeholder fit the list's height whole.
  engine::RectTransform* contentPtr = nullptr;
  window._scrollRect = &BagsBelow(rect, *rowMiddle, 1040, 10, contentPtr);
  engine::RectTransform& content = *contentPtr;
  window.bagsParent = &content;
  client::AddTutorialInventoryStep(content);
  window._bagViewPrefab = &MakeBagViewTemplate(rect);

  // The missing bag's placeholder, after the pockets.
  engine::RectTransform& noBag = Anchored(content, "NoBag", {0, 1}, {0, 0}, {1000, 180});
  noBag.GetGameObject().AddComponent<engine::LayoutElement>().SetPreferredHeight(180);
  // The cell and its hint side by side, the hint taking what the line leaves.
  engine::RectTransform& noBagLine = Row(noBag, "Line", {0.5f, 0.5f}, {0, 0}, {960, 170}, 30, TextAnchor::MiddleLeft);
  engine::RectTransform& noBagCell = Sized(noBagLine, "Cell", {170, 170});
  FlatImage(noBagCell, kStorageSlotBack, true);
  window._noBagElement.Button = &noBagCell.GetGameObject().AddComponent<engine::Button>();
  engine::RectTransform& noBagIcon = Anchored(noBagCell, "Icon", {0.5f, 0.5f}, {0, 0}, {110, 110});
  window._noBagElement.Image = &StoragePicture(noBagIcon, {1, 1, 1, 0.6f});
  engine::RectTransform& noBagText = Sized(noBagLine, "Hint", {960 - 170 - 30, 120});
  ShrinkToFit(KeyText(noBagText, "Label", "no_bag_craft_key", 32, TextAnchor::MiddleLeft));
  window._noBagElement.Root = &noBag.GetGameObject();

  ActionButtons(rect, window, true, 1040);
  client::AddTutorialInventoryButtonSteps(*window._useButton->GetComponent<engine::RectTransform>(),
                                          *window._closeBtn->GetComponent<engine::RectTransform>());
}

}  // namespace

void InstallStorageWindows(engine::World& world) {
  engine::Resources& resources = world.App().Resources();
  resources.AddTemplate("UI/PlayerInventoryUI", BuildPlayerInventory);
  WindowTypes::Of(world).Register<PlayerInventoryUI>();
  // The other-storage window answers the world objects' key for its class.
  resources.AddTemplate("UI/OtherStorageUI", BuildOtherStorageWindow);
  WindowTypes::Of(world).Register<OtherStorageUI>();
  resources.AddTemplate("UI/TradeCompleteView", BuildTradeCompleteWindow);
  WindowTypes::Of(world).Register<TradeCompleteView>();
}

namespace {

constexpr engine::Color kField{0.92f, 0.9f, 0.84f, 1.0f};

void BuildRenameStorageView(engine::GameObject& root) {
  engine::RectTransform& rect = FullScreen(root);
  auto& view = root.AddComponent<RenameStorageView>();
  engine::RectTransform& shade = Stretched(rect, "Background");
  engine::Image& background = FlatImage(shade, engine::Color::Clear(), true);
  engine::RectTransform& panel = Anchored(rect, "Panel", {0.5f, 0.5f}, {0, 0}, {860, 460});
  FlatImage(panel, panel_colors::kPanelRaised, true);
  engine::RectTransform& fieldRect = Anchored(panel, "Input", {0.5f, 0.5f}, {0, 20}, {760, 100});
  FlatImage(fieldRect, kField, true);
  engine::Text& typed = Label(fieldRect, "Text", 40, engine::TextAnchor::MiddleLeft);
  typed.SetColor(panel_colors::kDark);
  typed.SetSupportRichText(false);
  auto& input = fieldRect.GetGameObject().AddComponent<engine::InputField>();
  input.SetTextComponent(&typed);
  view._inputText = &input;
  engine::Text* label = nullptr;
  view._cancelBtn = &TextButton(panel, "CancelButton", {0.5f, 0}, {-200, 80}, {340, 100}, panel_colors::kRed, label);
  label->SetText("cancel_key");
  label->GetGameObject().AddComponent<LocalizedLabel>();
  view._confirmBtn = &TextButton(panel, "ConfirmButton", {0.5f, 0}, {200, 80}, {340, 100}, panel_colors::kGreen, label);
  label->SetText("ok_key");
  label->GetGameObject().AddComponent<LocalizedLabel>();
  DialogMotion(view, panel, background);
}

}  // namespace

void InstallStorageNames(engine::World& world) {
  world.App().Resources().AddTemplate("UI/RenameStorageView", BuildRenameStorageView);
  WindowTypes::Of(world).Register<RenameStorageView>();
}

}  // namespace cairn::ui
