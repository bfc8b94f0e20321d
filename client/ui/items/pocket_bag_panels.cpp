#include "client/ui/items/pocket_bag_panels.h"

#include <algorithm>

#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/ui/hud/hud_simple_widgets.h"
#include "client/ui/items/inventory_element.h"
#include "client/ui/items/inventory_elements_controller.h"
#include "client/ui/items/inventory_storage.h"
#include "client/ui/items/item_special_properties_group.h"
#include "client/ui/items/storage_names.h"
#include "client/ui/items/ui_game_item_touch_handler.h"
#include "client/ui/panel_colors.h"
#include "client/ui/raft_colors.h"
#include "client/ui/shell/game_item_extensions.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/shell/small_components.h"
#include "client/ui/template_parts.h"
#include "client/ui/ui_extensions.h"
#include "client/ui/ui_sounds.h"
#include "core/defs/definitions.h"
#include "core/events/event_handler.h"
#include "engine/engine_log.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics.h"
#include "engine/ui/layout.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/scroll_rect.h"
#include "logic/building/building_defs.h"
#include "logic/building/building_module.h"
#include "logic/building/building_state.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/building_module_cmd.h"
#include "logic/commands/members/locations_generator_module_cmd.h"
#include "logic/commands/members/player_inventory_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "logic/items/equipment_events.h"
#include "logic/items/player_inventory_module.h"

namespace cairn::ui {

// ---------------------------------------------------------------- both views

PocketAndBagPanels::PocketAndBagPanels(const PocketAndBagPanels& original)
    : InventoryViewAbstract(original),
      _bagViewPrefab(original._bagViewPrefab),
      _bagsParent(original._bagsParent),
      _scrollRect(original._scrollRect),
      _storageIcon(original._storageIcon),
      _playerInventorySprite(original._playerInventorySprite),
      _defaultStorageSprite(original._defaultStorageSprite) {}

void PocketAndBagPanels::Initialize() {
  InventoryViewAbstract::Initialize();
  _currentStorageId = 0;
}

void PocketAndBagPanels::ProcessOnEnable() {
  if (!subscribed_) {
    if (GameCore* core = GameCore::Instance(GetWorld())) {
      core->GameEvents().SubscribeTo(BindEventHandler<&PocketAndBagPanels::OnBagChange>(this));
      subscribed_ = true;
    }
  }
  _currentStorageId = 0;
  ShowInventory();
}

void PocketAndBagPanels::ProcessOnDisable() {
  if (subscribed_) {
    subscribed_ = false;
    if (GameCore* core = GameCore::Instance(GetWorld())) {
      core->GameEvents().UnSubscribeTo(BindEventHandler<&PocketAndBagPanels::OnBagChange>(this));
    }
  }
  DestroyPanels();
}

void PocketAndBagPanels::DestroyPanels() {
  for (const engine::Ref<BagView>& view : _bagViews) {
    if (BagView* bag = view.Get()) GetWorld().Destroy(bag->GetGameObject());
  }
  _bagViews.clear();
}

void PocketAndBagPanels::ShowInventory() {
  engine::World& world = GetWorld();
  GameCore* core = GameCore::Instance(world);
  if (core == nullptr || !_bagViewPrefab || !_bagsParent) return;
  while (_bagViews.size() < 2) {
    engine::GameObject& made = world.Instantiate(*_bagViewPrefab, &_bagsParent->GetTransform());
    made.SetActive(true);
    _bagViews.emplace_back(made.GetComponent<BagView>());
  }
  ApplyScrollRule();
  GameLocalization& texts = GameLocalization::Of(world);
  BagView* pockets = _bagViews[0].Get();
  BagView* bag = _bagViews[1].Get();
  if (pockets == nullptr || bag == nullptr) return;
  if (_currentStorageId == 0) {
    if (engine::Image* icon = _storageIcon.Get()) icon->SetSprite(_playerInventorySprite);
    // Read at every refresh: the bag's slots come and go with the equipped bag.
    auto slice = [&world](bool pocketsPart) {
      return [&world, pocketsPart] {
        List<GameItemsStack> slots = MemberOf<PlayerInventoryModuleCmd>(GameCore::Instance(world)->SharedLogicCommands())->GetAllElements();
        const std::size_t pocketCount = std::min<std::size_t>(slots.size(), kPocketSlots);
        if (pocketsPart) slots.resize(pocketCount);
        else slots.erase(slots.begin(), slots.begin() + static_cast<std::ptrdiff_t>(pocketCount));
        return slots;
      };
    };
    pockets->Initialize(texts.TryLocalize(POCKETS_KEY), std::make_shared<InventoryStorage>(world, 0, 0, slice(true)), this,
                        _scrollRect.Get(), -1, 1.0f);
    bag->GetGameObject().SetActive(true);
    bag->Initialize(texts.TryLocalize(BAG_KEY), std::make_shared<InventoryStorage>(world, 0, kPocketSlots, slice(false)), this,
                    _scrollRect.Get(), -1, 1.0f);
  } else {
    bag->GetGameObject().SetActive(false);
    if (engine::Image* icon = _storageIcon.Get()) {
      std::shared_ptr<const engine::Sprite> sprite;
      for (const BoxContainer* box : _storages) {
        if (box == nullptr || box->StorageId != _currentStorageId) continue;
        const GameItemDef* item = nullptr;
        if (core->GetDefinitions()->TryGetValue<GameItemDef>(box->ItemConfigID, item)) {
          sprite = GameItemExtensions::LoadIcon(world, item);
        }
        break;
      }
      icon->SetSprite(sprite != nullptr ? sprite : _defaultStorageSprite);
    }
    const int storageId = _currentStorageId;
    pockets->Initialize(StoragesUIExtensions::GetNameForStorage(world, storageId),
                        std::make_shared<InventoryStorage>(world, storageId, 0,
                                                           [&world, storageId] {
                                                             return MemberOf<StoragesModuleCmd>(
                                                                        GameCore::Instance(world)->SharedLogicCommands())
                                                                 ->GetAllElements(storageId);
                                                           }),
                        this, _scrollRect.Get(), -1, 1.0f);
  }
  if (engine::ScrollRect* scroll = _scrollRect.Get()) UIExtensions::ForceLayoutRebuild(*this, *scroll, false);
}

void PocketAndBagPanels::ApplyScrollRule() {
  engine::ScrollRect* scroll = _scrollRect.Get();
  GameCore* core = GameCore::Instance(GetWorld());
  if (scroll == nullptr || core == nullptr) return;
  const int slots =
      static_cast<int>(MemberOf<StoragesModuleCmd>(core->SharedLogicCommands())->GetAllElements(_currentStorageId).size());
  const bool scrolls = slots > kScrollFrom;
  scroll->SetMovementType(engine::ScrollRect::MovementType::Clamped);
  scroll->SetEnabled(scrolls);
  scroll->SetVerticalScrollbarVisibility(scrolls ? engine::ScrollRect::ScrollbarVisibility::Permanent
                                                 : engine::ScrollRect::ScrollbarVisibility::AutoHide);
  if (engine::Scrollbar* bar = scroll->VerticalScrollbar()) {
    bar->SetEnabled(scrolls);
    bar->GetGameObject().SetActive(scrolls);
  }
  engine::Canvas::ForceUpdateCanvases(GetWorld());
}

void PocketAndBagPanels::OnBagChange(const BugChangeEvent&) {
  if (_currentStorageId != 0) return;
  ApplyScrollRule();
  if (engine::ScrollRect* scroll = _scrollRect.Get()) UIExtensions::ForceLayoutRebuild(*this, *scroll, false);
}

bool PocketAndBagPanels::OnHome() const {
  const Commands* commands = Facade();
  return commands != nullptr && MemberOf<LocationsGeneratorModuleCmd>(*commands)->IsOnHomeLocation();
}

bool PocketAndBagPanels::CanUseBuildableObject() { return OnHome(); }

void PocketAndBagPanels::SetButtonActiveUse(bool active) {
  if (engine::Text* caption = _useButtonText.Get()) caption->SetText(GetUseBtnText());
  if (engine::Button* use = _useButton.Get()) use->GetGameObject().SetActive(active);
}

void PocketAndBagPanels::SetButtonActiveSeparate(bool active) {
  if (engine::Button* separate = _separateButton.Get()) separate->GetGameObject().SetActive(active);
}

void PocketAndBagPanels::SetButtonActiveDelete(bool active) {
  if (engine::Button* remove = _deleteButton.Get()) remove->GetGameObject().SetActive(active);
}

void PocketAndBagPanels::ClearPanelMarks() {
  for (const engine::Ref<BagView>& view : _bagViews) {
    BagView* bag = view.Get();
    if (bag == nullptr) continue;
    if (InventoryElementsController* grid = bag->inventoryElementsController.Get()) grid->DeselectAllAtThis();
  }
}

// ---------------------------------------------------------------- the trade view

void CharacterTradeInventoryUI::DeselectAll(bool byStorageRecalc) {
  InventoryViewAbstract::DeselectAll(byStorageRecalc);
  ClearPanelMarks();
}

void CharacterTradeInventoryUI::OnUseBuildableObject() {
  const auto* buildable = Selected() == nullptr ? nullptr : dynamic_cast<const BuildableObject*>(Selected()->Item());
  if (OnHome() && buildable != nullptr) OnUseBuildable.Invoke(*buildable);
}

// ---------------------------------------------------------------- the refinery view

InventoryViewRefinery::InventoryViewRefinery(const InventoryViewRefinery& original)
    : PocketAndBagPanels(original),
      takeAllCloseTimeOffset(original.takeAllCloseTimeOffset),
      _nextStorageButton(original._nextStorageButton),
      _prevStorageButton(original._prevStorageButton) {}

void InventoryViewRefinery::Initialize() {
  PocketAndBagPanels::Initialize();
  if (engine::Button* next = _nextStorageButton.Get()) {
    next->OnClick().AddListener([this] {
      PlayGUISound();
      SwitchStorage(1);
    });
  }
  if (engine::Button* prev = _prevStorageButton.Get()) {
    prev->OnClick().AddListener([this] {
      PlayGUISound();
      SwitchStorage(-1);
    });
  }
}

void InventoryViewRefinery::Localize() {
  InventoryViewAbstract::Localize();
  const std::vector<engine::Ref<BagView>>& views = BagViews();
  if (views.size() < 2 || !views[0] || !views[1]) return;
  GameLocalization& texts = GameLocalization::Of(GetWorld());
  if (_currentStorageId == 0) {
    views[0]->SetLabel(texts.TryLocalize(POCKETS_KEY));
    views[1]->SetLabel(texts.TryLocalize(BAG_KEY));
    return;
  }
  GameCore* core = GameCore::Instance(GetWorld());
  for (const BoxContainer* box : _storages) {
    const GameItemDef* item = nullptr;
    if (box != nullptr && box->StorageId == _currentStorageId && core != nullptr &&
        core->GetDefinitions()->TryGetValue<GameItemDef>(box->ItemConfigID, item)) {
      views[0]->SetLabel(texts.TryLocalize(item->GetNameKey()));
    }
  }
}

void InventoryViewRefinery::DeselectAll(bool) {
  // Every refresh drops the selection here.
  InventoryViewAbstract::DeselectAll(false);
  ClearPanelMarks();
}

void InventoryViewRefinery::ProccedDoubleClick(IGameItemReceiver&, const GameItemDef*) {
  GetWorld().Log().Log("No double click here");
}

void InventoryViewRefinery::OnUseBuildableObject() {
  const auto* buildable = Selected() == nullptr ? nullptr : dynamic_cast<const BuildableObject*>(Selected()->Item());
  if (OnHome() && buildable != nullptr) OnUseBuildable.Invoke(*buildable);
}

void InventoryViewRefinery::SwitchStorage(int offset) {
  const Commands* commands = Facade();
  if (commands == nullptr) return;
  const List<const BoxContainer*> boxes = MemberOf<BuildingModuleCmd>(*commands)->GetAllBoxContainersOnCurrentLocation();
  _storages.assign(boxes.begin(), boxes.end());
  if (_storages.empty()) return;
  std::vector<int> cycle{0};
  for (const BoxContainer* box : _storages) cycle.push_back(box->StorageId);
  const int n = static_cast<int>(cycle.size());
  const auto at = std::find(cycle.begin(), cycle.end(), _currentStorageId);
  const int p = at == cycle.end() ? n - 1 : static_cast<int>(at - cycle.begin());
  int q = p + offset;
  while (q < 0) q += n;
  while (q >= n) q -= n;
  _currentStorageId = cycle[static_cast<std::size_t>(q)];
  ShowInventory();
  OnSwitchStorage.Invoke(_currentStorageId);
}

// ---------------------------------------------------------------- templates

namespace {

constexpr engine::Color kBack{0.13f, 0.15f, 0.18f, 0.96f};
constexpr engine::Color kCellBack{0.24f, 0.26f, 0.3f, 1.0f};
constexpr engine::Color kEmptyCell{0.19f, 0.2f, 0.23f, 1.0f};
constexpr engine::Color kSelected{1.0f, 0.85f, 0.25f, 1.0f};
constexpr engine::Color kButton{0.25f, 0.42f, 0.6f, 1.0f};
constexpr engine::Color kDelete{0.6f, 0.22f, 0.2f, 1.0f};
constexpr engine::Vector2 kCell{170, 170};
constexpr int kColumns = 5;

engine::Image& Picture(engine::RectTransform& rect, engine::Color color) {
  auto& image = rect.GetGameObject().AddComponent<engine::Image>();
  image.SetColor(color);
  image.SetRaycastTarget(false);
  return image;
}

// One cell: its face takes the touches; everything drawn on it lets them through.
engine::GameObject& BuildCell(engine::RectTransform& parent) {
  engine::RectTransform& rect = Anchored(parent, "CellTemplate", {0, 1}, {0, 0}, kCell);
  engine::GameObject& object = rect.GetGameObject();
  auto& face = object.AddComponent<engine::Image>();
  face.SetColor(kCellBack);
  auto& cell = object.AddComponent<InventoryElement>();
  engine::RectTransform& selected = Stretched(rect, "Selected");
  cell._setSelectedImage = &Picture(selected, kSelected);
  cell._setSelectedImage->SetEnabled(false);
  engine::RectTransform& empty = Stretched(rect, "Empty");
  Picture(empty, kEmptyCell);
  cell._inActiveState = &empty.GetGameObject();
  engine::RectTransform& active = Anchored(rect, "Active", {0.5f, 0.5f}, {0, 0}, {160, 160});
  Picture(active, kCellBack);
  cell._activeState = &active.GetGameObject();
  engine::RectTransform& rarity = Stretched(active, "Rarity");
  cell._rarityImage = &Picture(rarity, panel_colors::kRarityFrame);
  engine::RectTransform& effect = Anchored(active, "BgEffect", {0.5f, 0.5f}, {0, 0}, {150, 150});
  cell._bgEffect = &Picture(effect, {1, 1, 1, 0.5f});
  cell._bgEffect->SetEnabled(false);
  engine::RectTransform& iconRect = Anchored(active, "Icon", {0.5f, 0.5f}, {0, 16}, {100, 100});
  cell._icon = &Picture(iconRect, {1, 1, 1, 1});
  engine::RectTransform& buildable = Anchored(active, "Buildable", {0, 1}, {24, -24}, {36, 36});
  cell._iconBuildable = &Picture(buildable, RaftColors::ColorTypeBlue);
  cell._iconBuildable->SetEnabled(false);
  for (int i = 0; i < 3; ++i) {
    engine::RectTransform& e = Anchored(active, "Effect" + std::to_string(i), {1, 1}, {-22, -22 - 34.0f * static_cast<float>(i)}, {30, 30});
    engine::Image& image = Picture(e, RaftColors::Purple);
    image.SetEnabled(false);
    cell._effectsIcons.emplace_back(image);
  }
  engine::RectTransform& properties = Anchored(active, "Properties", {0, 0}, {0, 0}, {160, 40});
  auto& row = properties.GetGameObject().AddComponent<ItemSpecialPropertiesGroup>();
  for (int i = 0; i < 3; ++i) {
    engine::RectTransform& p = Anchored(properties, "Property" + std::to_string(i), {0, 0}, {22 + 34.0f * static_cast<float>(i), 40}, {30, 30});
    Picture(p, RaftColors::LightGreen);
    p.GetGameObject().SetActive(false);
    row._propertiesList.emplace_back(p.GetGameObject().GetComponent<engine::Image>());
  }
  cell._specialProperties = &row;
  engine::RectTransform& bar = Anchored(active, "Durability", {0.5f, 0}, {0, 10}, {140, 12});
  Picture(bar, {0.08f, 0.08f, 0.08f, 1});
  engine::RectTransform& fill = Stretched(bar, "Fill");
  engine::Image& fillImage = Picture(fill, RaftColors::Green);
  fillImage.SetType(engine::Image::Type::Filled);
  cell._durabilityImage = &fillImage;
  cell._durabilityGo = &bar.GetGameObject();
  cell._gradient = engine::Gradient({{RaftColors::LightRed, 0.0f}, {RaftColors::Yellow, 0.5f}, {RaftColors::Green, 1.0f}},
                                    {{1.0f, 0.0f}, {1.0f, 1.0f}});
  engine::RectTransform& countRect = Anchored(active, "Count", {1, 0}, {-8, 22}, {110, 40});
  cell._count = &Label(countRect, "Label", 30, engine::TextAnchor::LowerRight);
  engine::RectTransform& cooldownRect = Stretched(active, "Cooldown");
  engine::Image& cooldownFill = Picture(cooldownRect, {0, 0, 0, 0.5f});
  cooldownFill.SetType(engine::Image::Type::Filled);
  engine::RectTransform& cooldownText = Stretched(cooldownRect, "Seconds");
  auto& seconds = cooldownText.GetGameObject().AddComponent<engine::RichText>();
  seconds.SetFontSize(44);
  seconds.SetAlignment(engine::TextAnchor::MiddleCenter);
  seconds.SetRaycastTarget(false);
  auto& cooldown = cooldownRect.GetGameObject().AddComponent<CooldownIndicator>();
  cooldown.SetUp(&cooldownFill, &seconds);
  cooldownRect.GetGameObject().SetActive(false);
  cell._cooldownIndicator = &cooldown;
  auto& touch = object.AddComponent<UIGameItemTouchHandler>();
  touch._draggableImage = cell._icon.Get();
  cell._touchHandler = &touch;
  object.SetActive(false);
  return object;
}

// One labelled panel: the label, then the cells in rows of five.
// A bag's column: its name's row over its cell grid; the caller's view takes the parts.
struct BagLayout {
  engine::GameObject* Object = nullptr;
  engine::RectTransform* LabelRow = nullptr;
  engine::Text* Label = nullptr;
  InventoryElementsController* Grid = nullptr;
};

BagLayout BuildBagLayout(engine::RectTransform& parent) {
  BagLayout out;
  engine::RectTransform& rect = Anchored(parent, "BagTemplate", {0, 1}, {0, 0}, {kColumns * kCell.x + 80, 300});
  engine::GameObject& object = rect.GetGameObject();
  out.Object = &object;
  auto& column = object.AddComponent<engine::VerticalLayoutGroup>();
  column.SetSpacing(8);
  column.SetChildControlWidth(true);
  column.SetChildControlHeight(true);
  column.SetChildForceExpandHeight(false);
  engine::RectTransform& labelRect = Anchored(rect, "Label", {0, 1}, {0, 0}, {kColumns * kCell.x, 56});
  labelRect.GetGameObject().AddComponent<engine::LayoutElement>().SetPreferredHeight(56);
  out.LabelRow = &labelRect;
  out.Label = &ShrinkToFit(Label(labelRect, "Text", 38, engine::TextAnchor::MiddleLeft));
  engine::RectTransform& gridRect = Anchored(rect, "Cells", {0, 1}, {0, 0}, {kColumns * kCell.x + 80, 10});
  auto& grid = gridRect.GetGameObject().AddComponent<engine::GridLayoutGroup>();
  grid.SetCellSize(kCell);
  grid.SetSpacing({16, 16});
  grid.SetConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount);
  grid.SetConstraintCount(kColumns);
  grid.SetChildAlignment(engine::TextAnchor::UpperCenter);
  auto& controller = gridRect.GetGameObject().AddComponent<InventoryElementsController>();
  controller._content = &gridRect;
  controller._sampleElement = &BuildCell(rect);
  out.Grid = &controller;
  return out;
}

engine::GameObject& BuildBagView(engine::RectTransform& parent) {
  const BagLayout layout = BuildBagLayout(parent);
  auto& view = layout.Object->AddComponent<BagView>();
  view.labelText = layout.Label;
  view.inventoryElementsController = layout.Grid;
  layout.Object->SetActive(false);
  return *layout.Object;
}

template <class View>
void BuildPanels(engine::GameObject& root) {
  auto& rect = root.AddComponent<engine::RectTransform>();
  rect.SetSizeDelta({1020, 1500});
  FlatImage(rect, kBack, true);
  auto& view = root.AddComponent<View>();
  engine::RectTransform& header = Anchored(rect, "Header", {0.5f, 1}, {0, -60}, {1000, 100});
  engine::RectTransform& iconRect = Anchored(header, "StorageIcon", {0.5f, 0.5f}, {0, 0}, {90, 90});
  view._storageIcon = &Picture(iconRect, {1, 1, 1, 1});
  if constexpr (std::is_same_v<View, InventoryViewRefinery>) {
    engine::Text* label = nullptr;
    view._prevStorageButton = &TextButton(header, "PrevStorage", {0.5f, 0.5f}, {-200, 0}, {120, 90}, kButton, label);
    label->SetText("<");
    view._nextStorageButton = &TextButton(header, "NextStorage", {0.5f, 0.5f}, {200, 0}, {120, 90}, kButton, label);
    label->SetText(">");
  }
  // Below the header, above the message and the buttons; its top edge is where it is placed.
  engine::RectTransform& scrollRect = Anchored(rect, "Scroll", {0.5f, 1}, {0, -170}, {1000, 1040});
  auto& scroll = scrollRect.GetGameObject().AddComponent<engine::ScrollRect>();
  scroll.SetHorizontal(false);
  scroll.SetVertical(true);
  engine::RectTransform& viewport = Stretched(scrollRect, "Viewport");
  viewport.GetGameObject().AddComponent<engine::RectMask2D>();
  engine::RectTransform& content = Anchored(viewport, "Content", {0, 1}, {0, 0}, {1000, 1040});
  content.SetPivot({0, 1});
  auto& rows = content.GetGameObject().AddComponent<engine::VerticalLayoutGroup>();
  rows.SetSpacing(20);
  rows.SetPadding({10, 10, 10, 10});
  rows.SetChildControlWidth(true);
  rows.SetChildControlHeight(true);
  rows.SetChildForceExpandHeight(false);
  content.GetGameObject().AddComponent<engine::ContentSizeFitter>().SetVerticalFit(engine::ContentSizeFitter::FitMode::PreferredSize);
  scroll.SetViewport(&viewport);
  scroll.SetContent(&content);
  view._scrollRect = &scroll;
  view._bagsParent = &content;
  view._bagViewPrefab = &BuildBagView(rect);

  engine::RectTransform& message = Anchored(rect, "FailUse", {0.5f, 0}, {0, 200}, {1000, 60});
  auto& effect = message.GetGameObject().AddComponent<hud::UIAlphaTextEffect>();
  effect._text = &Label(message, "Text", 34, engine::TextAnchor::MiddleCenter);
  effect._text->SetColor(RaftColors::Rose);
  view._failUseEffect = &effect;
  engine::Text* label = nullptr;
  view._useButton = &TextButton(rect, "UseButton", {0.5f, 0}, {-330, 80}, {300, 110}, kButton, label);
  view._useButtonText = label;
  view._separateButton = &TextButton(rect, "SeparateButton", {0.5f, 0}, {0, 80}, {300, 110}, kButton, label);
  view._separateButtonText = label;
  view._deleteButton = &TextButton(rect, "DeleteButton", {0.5f, 0}, {330, 80}, {300, 110}, kDelete, label);
  label->SetText("X");
}

}  // namespace

void InstallPocketAndBagPanels(engine::World& world) {
  engine::Resources& resources = world.App().Resources();
  resources.AddTemplate("UI/CharacterTradeInventoryUI", BuildPanels<CharacterTradeInventoryUI>);
  resources.AddTemplate("UI/InventoryViewRefinery", BuildPanels<InventoryViewRefinery>);
}

}  // namespace cairn::ui

namespace cairn::ui {

engine::GameObject& MakeBagViewTemplate(engine::RectTransform& parent) { return BuildBagView(parent); }

engine::GameObject& MakeStorageBagViewTemplate(engine::RectTransform& parent) {
  const BagLayout layout = BuildBagLayout(parent);
  auto& view = layout.Object->AddComponent<StorageBagView>();
  view._labelText = layout.Label;
  view._inventoryElementsController = layout.Grid;
  // The whole name row is pressable (a box is renamed from it), the storage's icon at its end.
  engine::GameObject& row = layout.LabelRow->GetGameObject();
  row.AddComponent<engine::Image>().SetColor({1, 1, 1, 0.04f});
  view._bagNameBtn = &row.AddComponent<engine::Button>();
  engine::RectTransform& iconRect = Anchored(*layout.LabelRow, "Icon", {1, 0.5f}, {-28, 0}, {56, 56});
  view._icon = &Picture(iconRect, {1, 1, 1, 1});
  layout.Object->SetActive(false);
  return *layout.Object;
}

}  // namespace cairn::ui
