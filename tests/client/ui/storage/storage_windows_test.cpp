// The storage windows as the game builds them (their shipped templates), on the UI fixture, used
// by a person through the real input: the player inventory window compares and equips by drag
// and double tap, its equipment cells refuse what their slot cannot take and toggle their
// selection, its combat figures flash on a change and cut their fractions; the description texts are the golden ones;
// another storage reports what was looted when it closes. Every gesture that changes the game
// sends exactly one command (read from the executor's log) and both cores agree after it.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/character/rendering/inventory_avatar.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/ui/hints/hint_view.h"
#include "client/ui/hud/loot_box_reward_window.h"
#include "client/ui/items/equip_stats_view.h"
#include "client/ui/items/equipment_slot.h"
#include "client/ui/items/inventory_element.h"
#include "client/ui/items/inventory_elements_controller.h"
#include "client/ui/items/inventory_render_setter.h"
#include "client/ui/items/inventory_storage.h"
#include "client/ui/items/other_storage_ui.h"
#include "client/ui/items/player_inventory_ui.h"
#include "client/ui/items/pocket_bag_panels.h"
#include "client/ui/items/storage_names.h"
#include "client/ui/items/trade_complete_view.h"
#include "client/ui/raft_colors.h"
#include "core/defs/definitions.h"
#include "core/events/event_handler.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/scroll_rect.h"
#include "logic/building/resource_game_item.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/equipment_module_cmd.h"
#include "logic/commands/members/items_trade_module_cmd.h"
#include "logic/commands/members/player_attack_module_cmd.h"
#include "logic/commands/members/player_stat_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "logic/items/equipment_defs.h"
#include "logic/commerce/items_trade_module.h"
#include "logic/items/equipment_module.h"
#include "logic/items/storages_module.h"
#include "logic/locations/island_object_defs.h"
#include "logic/survival/player_attack_module.h"
#include "logic/survival/player_stats.h"
#include "tests/support/client/item_ui_fixture.h"
#include "tests/support/client/ui_fixture.h"

namespace cairn::ui {
namespace {

using engine::Vector2;

constexpr const char* kTexts =
    R"("PierceArm_stat_key": "Pierce", "PoisonArm_stat_key": "Poison", "BleedingArm_stat_key": "Bleed",)"
    R"("BagCapacity_stat_key": "Slots", "resources_short_description_key": "Used for crafting",)"
    R"("can_be_used_description_key": "Can be used", "collected_state_key": "Collected")";

std::string Sprite(const char* name) { return std::string("<sprite=\"CAIRN\" name=\"") + name + "\">"; }
std::string Green(const std::string& piece) { return "<color=#9EE925FF>" + piece + "</color>"; }
std::string Red(const std::string& piece) { return "<color=#FF3C00FF>" + piece + "</color>"; }
std::string White(const std::string& piece) { return "<color=#FFFFFFFF>" + piece + "</color>"; }

// What the loot events of a close said.
struct LootHeard {
  void On(const OnLootItemEvent& e) { Items.push_back(e.ItemId + " " + std::to_string(e.Count) + " " + e.SourceId); }
  void OnAll(const OnLootItemsEvent& e) { Summaries.push_back(e.LootItems); }
  const Lifetime& GetLifetime() const { return lifetime; }
  std::vector<std::string> Items;
  std::vector<std::vector<std::string>> Summaries;
  Lifetime lifetime;
};

class StorageWindowsTest : public testsupport::UiTest {
 protected:
  explicit StorageWindowsTest(const std::shared_ptr<Definitions>& definitions = testsupport::ItemUiDefinitions())
      : UiTest(definitions) {
    testsupport::UseEnglishTextsWith(world, kTexts);
    testsupport::AddItemIcons(world, *definitions);
    InstallHints(world);
    loot_box::InstallLootBoxWindow(world);
    InstallStorageNames(world);
    InstallStorageWindows(world);
  }

  Commands& Cmd() { return game.Facade(); }
  const List<GameItemsStack>& Inventory() { return MemberOf<StoragesModuleCmd>(Cmd())->GetAllElements(0); }
  std::string Slot(int index) {
    const GameItemsStack& stack = Inventory().at(static_cast<std::size_t>(index));
    return stack.IsEmpty() ? "empty" : std::string(stack.ItemId().value_or("?")) + " x" + std::to_string(stack.Count);
  }
  std::string Equipped(EquipType type) {
    const GameItemsStack& stack = MemberOf<EquipmentModuleCmd>(Cmd())->GetEquip(type);
    return stack.IsEmpty() ? "empty" : std::string(stack.ItemId().value_or("?")) + " x" + std::to_string(stack.Count);
  }
  InventoryElement& Cell(StorageViewCommon& view, int panel, int index) {
    BagView* bag = view.BagViews().at(static_cast<std::size_t>(panel)).Get();
    return *dynamic_cast<InventoryElement*>(bag->inventoryElementsController->PooledCells().at(static_cast<std::size_t>(index)));
  }
  EquipmentSlot& EquipCell(EquipType type) {
    for (const engine::Ref<EquipmentSlot>& slot : Windows().Get<PlayerInventoryUI>()->EquipmentSlots()) {
      if (slot->_equipType == type) return *slot;
    }
    throw std::logic_error("no equipment cell of that type");
  }
  template <class C>
  Vector2 At(C& component) {
    return CenterOf(*component.template GetComponent<engine::RectTransform>());
  }
  std::vector<int32_t> Sent(const std::function<void()>& gesture) {
    const std::size_t before = game.CommandsRun().size();
    gesture();
    StepFrames(2);
    std::vector<int32_t> sent(game.CommandsRun().begin() + static_cast<std::ptrdiff_t>(before), game.CommandsRun().end());
    if (!sent.empty()) {
      EXPECT_TRUE(game.CoresAgree()) << "after the gesture's command";
    }
    return sent;
  }
  template <auto Method>
  static int32_t Id() {
    return EquipmentModuleCmd::CommandId<Method>();
  }
};

// The description texts, piece by piece in the fixed order, against explicit items.
TEST_F(StorageWindowsTest, DescriptionsAreTheGoldenTexts) {
  Weapon sword;
  sword.Id = "test_sword";
  sword.PhysD = 12;
  Weapon older = sword;
  older.Id = "older_sword";
  older.PhysD = 10;
  Weapon hand = older;
  hand.Id = "weapon_hand";
  Weapon keen;
  keen.Id = "keen";
  keen.PhysD = 12.5f;
  keen.PierceD = 0.05f;  // below 0.1: not shown
  keen.BleedingD = -0.2f;
  keen.ApS = 1.25f;
  keen.CritChance = 0.155f;
  keen.CritMult = 2;
  keen.GearScore = 7;
  Weapon keenOther = keen;
  keenOther.Id = "other";
  keenOther.PhysD = 20;
  keenOther.CritChance = 0.2f;
  keenOther.GearScore = 3;
  Weapon multOnly;
  multOnly.Id = "mult";
  multOnly.CritMult = 3;
  ArmorDef vest;
  vest.Id = "vest";
  vest.EquipType = EquipType::Plate;
  vest.PhysArm = 5;
  vest.PierceArm = 2;
  ArmorDef bare = vest;
  bare.Id = "bare";
  bare.PhysArm = 0;
  bare.PierceArm = 3;
  ArmorDef zero;
  zero.Id = "zero";
  BagDef bag;
  bag.Id = "bag";
  bag.Capacity = 10;
  BagDef empty;
  empty.Id = "empty";
  ResourceGameItem wood;
  wood.Id = "log";

  struct Case {
    const char* Name;
    const GameItemDef* Item;
    const GameItemDef* Compare;
    std::string Text;
  };
  const std::string phys12 = Sprite("IconPhysD") + " 12 ";
  const std::vector<Case> cases = {
      {"a stronger sword", &sword, &older, Green(phys12)},
      {"against the bare hand nothing is coloured", &sword, &hand, phys12},
      {"a weaker sword", &older, &sword, Red(Sprite("IconPhysD") + " 10 ")},
      {"floats in the general format, in the fixed order, crit pieces together", &keen, &keenOther,
       Red(Sprite("IconPhysD") + " 12.5 ") + White(Sprite("IconBleedingD") + " -0.2 ") + White(Sprite("IconApS") + " 1.25 ") +
           Red(Sprite("IconCritChance") + " 0.155 ") + White(Sprite("IconCritMult") + " 2 ") + Green(Sprite("IconGearScore") + " 7 ")},
      {"a multiplier without a chance is not shown", &multOnly, &older, ""},
      {"physical armour coloured only against a non-zero one", &vest, &bare,
       Sprite("IconPhysArm") + " 5 " + Red("Pierce 2 ")},
      {"armour against armour with physical armour", &bare, &vest, Green("Pierce 3 ")},
      {"armour of no stats", &zero, &vest, ""},
      {"a bag against a bag", &bag, &empty, Green("Slots 10 ")},
      {"a bag of no capacity", &empty, &bag, ""},
      {"a resource", &wood, nullptr, "Used for crafting"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GameItemDescriptionPanel::GetDescription(world, *c.Item, c.Compare), c.Text) << c.Name;
  }
  EXPECT_EQ(engine::ToHtmlStringRGBA(GameItemDescriptionPanel::GetColor(3, 3)), "FFFFFFFF");
  EXPECT_EQ(engine::ToHtmlStringRGBA(GameItemDescriptionPanel::GetColor(4, 3)), "9EE925FF");
  EXPECT_EQ(engine::ToHtmlStringRGBA(GameItemDescriptionPanel::GetColor(0.1f, 0.2f)), "FF3C00FF");
}

// A person manages the inventory: compares and equips a sword by drag, puts food in a fast slot
// by double tap, finds the drops the equipment cells refuse, toggles a cell's selection, takes
// the sword off by double tap, and taps the missing bag's placeholder.
TEST_F(StorageWindowsTest, APersonComparesEquipsAndTakesOffThroughThePlayerInventoryWindow) {
  MemberOf<StoragesModuleCmd>(Cmd()).Add(0, "stone_axe", 1, 0, 1.0f);
  MemberOf<EquipmentModuleCmd>(Cmd()).EquipMainWeaponOnUse(0, 0);
  MemberOf<StoragesModuleCmd>(Cmd()).Add(0, "ember_blade", 1, 0, 1.0f);
  MemberOf<StoragesModuleCmd>(Cmd()).Add(0, "coconut", 3, 0, 1.0f);
  MemberOf<StoragesModuleCmd>(Cmd()).Add(0, "wood", 5, 0, 1.0f);
  ASSERT_EQ(Equipped(EquipType::MainWeapon), "stone_axe x1");
  const int blade = 0;
  ASSERT_EQ(Slot(blade), "ember_blade x1");
  Windows().Show<PlayerInventoryUI>();
  StepFrames(3);
  RunFor(0.5f);
  PlayerInventoryUI& window = *Windows().Get<PlayerInventoryUI>();

  // Pockets: min(slots, 10) cells; no bag: its view hidden, the placeholder shown; no scrolling.
  ASSERT_EQ(window.BagViews().size(), 2u);
  EXPECT_EQ(window.BagViews()[0]->inventoryElementsController->PooledCells().size(), 10u);
  EXPECT_FALSE(window.BagViews()[1]->GetGameObject().ActiveSelf());
  EXPECT_TRUE(window._noBagElement.Root->ActiveSelf());
  EXPECT_FALSE(window._scrollRect->Enabled()) << "10 slots do not scroll";

  // The player's figure shows while the window does; a drag to the left turns it rightwards.
  InventoryRenderSetter& figure = *window.GetComponentInChildren<InventoryRenderSetter>();
  ASSERT_NE(figure.Avatar(), nullptr);
  EXPECT_EQ(rendering::renderInventoryAvatar::EnabledCount(world), 1);
  const Vector2 middle = At(figure);
  Drag(middle, {middle.x - 120, middle.y});
  EXPECT_GT(figure.Avatar()->Speed(), 0.0f);
  Step(0.5f);
  // Put away, the figure's copy goes from the scene with its camera; back, a fresh one comes.
  const engine::Ref<InventoryPlayerRender> first(figure.Avatar());
  figure.SetEnabled(false);
  Step();
  EXPECT_EQ(first.Get(), nullptr);
  EXPECT_EQ(rendering::renderInventoryAvatar::EnabledCount(world), 0);
  figure.SetEnabled(true);
  Step();
  ASSERT_NE(figure.Avatar(), nullptr);
  EXPECT_EQ(rendering::renderInventoryAvatar::EnabledCount(world), 1);

  // A tap on the blade describes it against the axe in hand: green where it is stronger.
  TapOn(*Cell(window, 0, blade).GetComponent<engine::RectTransform>());
  Step();
  ASSERT_TRUE(window._descriptionPanel->GetGameObject().ActiveSelf());
  EXPECT_TRUE(window._descriptionPanel->_descriptionText->Enabled()) << "a text with pictures is rich";
  EXPECT_NE(window._descriptionPanel->_descriptionText->GetText().find(Green(Sprite("IconPhysD") + " 12.5 ")), std::string::npos)
      << window._descriptionPanel->_descriptionText->GetText();
  EXPECT_TRUE(window._separateButton->GetGameObject().ActiveSelf()) << "shown greyed for one unit";
  EXPECT_FALSE(window._separateButton->Interactable());
  SavePicture("player_inventory_compared");

  // The blade dragged onto the main-weapon cell: one command; the axe lands where the blade was;
  // the damage-per-second figure rises green.
  Step(0.5f);
  const std::vector<int32_t> equip = Sent([&] { Drag(At(Cell(window, 0, blade)), At(EquipCell(EquipType::MainWeapon))); });
  EXPECT_EQ(equip, (std::vector<int32_t>{Id<&EquipmentModule::EquipMainWeaponOnUse>()}));
  EXPECT_EQ(Equipped(EquipType::MainWeapon), "ember_blade x1");
  EXPECT_EQ(Slot(blade), "stone_axe x1");
  EquipStatsView& figures = *window.GetComponentInChildren<EquipStatsView>();
  EXPECT_EQ(engine::ToHtmlStringRGBA(figures._dps->GetColor()), engine::ToHtmlStringRGBA(RaftColors::Green));
  RunFor(1.0f);
  EXPECT_EQ(engine::ToHtmlStringRGBA(figures._dps->GetColor()), engine::ToHtmlStringRGBA(figures._accuracy->GetColor()))
      << "back to the start colour after the pulse";

  // A double tap on the coconuts puts them in the first fast slot.
  Step(0.5f);
  EXPECT_EQ(Sent([&] {
              TapOn(*Cell(window, 0, 1).GetComponent<engine::RectTransform>());
              TapOn(*Cell(window, 0, 1).GetComponent<engine::RectTransform>());
            }),
            (std::vector<int32_t>{Id<&EquipmentModule::EquipFirstCompatibleFastUsageSlot>()}));
  EXPECT_EQ(Equipped(EquipType::Fastslot), "coconut x3");
  EXPECT_EQ(EquipCell(EquipType::Fastslot)._count->GetText(), "3");
  EXPECT_EQ(window.Selected(), nullptr) << "a double tap clears the selection";

  // Each cell's tap memory toggles: weapon, fast slot, weapon again leaves nothing selected.
  Step(0.5f);
  TapOn(*EquipCell(EquipType::MainWeapon).GetComponent<engine::RectTransform>());
  Step(0.5f);
  EXPECT_EQ(window.Selected(), &EquipCell(EquipType::MainWeapon));
  TapOn(*EquipCell(EquipType::Fastslot).GetComponent<engine::RectTransform>());
  Step(0.5f);
  EXPECT_EQ(window.Selected(), &EquipCell(EquipType::Fastslot));
  TapOn(*EquipCell(EquipType::MainWeapon).GetComponent<engine::RectTransform>());
  Step(0.5f);
  EXPECT_EQ(window.Selected(), nullptr);

  // Refused drops send nothing: wood on the shield, the fast slot's food on the helmet, wood on
  // the locked third fast slot.
  for (EquipType target : {EquipType::Shield, EquipType::Fastslot3}) {
    Step(0.5f);
    EXPECT_TRUE(Sent([&] { Drag(At(Cell(window, 0, 2)), At(EquipCell(target))); }).empty());
  }
  Step(0.5f);
  EXPECT_TRUE(Sent([&] { Drag(At(EquipCell(EquipType::Fastslot)), At(EquipCell(EquipType::Helm))); }).empty());
  EXPECT_EQ(Equipped(EquipType::Fastslot), "coconut x3") << "restored";
  EXPECT_TRUE(EquipCell(EquipType::Fastslot3)._lock->ActiveSelf());

  // The food dragged from its fast slot onto an empty pocket goes back into the inventory.
  Step(0.5f);
  EXPECT_EQ(Sent([&] { Drag(At(EquipCell(EquipType::Fastslot)), At(Cell(window, 0, 5))); }),
            (std::vector<int32_t>{Id<&EquipmentModule::SwapFastUsageSlot>()}));
  EXPECT_EQ(Equipped(EquipType::Fastslot), "empty");
  EXPECT_EQ(Slot(5), "coconut x3");
  EXPECT_TRUE(EquipCell(EquipType::Fastslot).IsEmpty()) << "the cell redrew from the event";

  // A double tap takes the blade off into the first free inventory slot.
  Step(0.5f);
  EXPECT_EQ(Sent([&] {
              TapOn(*EquipCell(EquipType::MainWeapon).GetComponent<engine::RectTransform>());
              TapOn(*EquipCell(EquipType::MainWeapon).GetComponent<engine::RectTransform>());
            }),
            (std::vector<int32_t>{Id<&EquipmentModule::UnEquipSlot>()}));
  EXPECT_EQ(Equipped(EquipType::MainWeapon), "empty");
  EXPECT_EQ(engine::ToHtmlStringRGBA(figures._dps->GetColor()), engine::ToHtmlStringRGBA(RaftColors::Red)) << "the figure fell";
  EXPECT_EQ(Slot(1), "ember_blade x1") << "the coconuts' first slot was the first free one";

  // The placeholder leads to the in-hand craft window, asked by key (not here: logged), and the
  // inventory closes.
  Step(0.5f);
  TapOn(*window._noBagElement.Root->GetComponentInChildren<engine::Button>()->GetComponent<engine::RectTransform>());
  Step();
  EXPECT_FALSE(window.GetGameObject().ActiveSelf());
  EXPECT_EQ(figure.Avatar(), nullptr) << "the figure goes with the window";
  EXPECT_EQ(rendering::renderInventoryAvatar::EnabledCount(world), 0);
  bool asked = false;
  for (const std::string& e : TakeErrors()) asked = asked || e.find("InHandCraftView") != std::string::npos;
  EXPECT_TRUE(asked);
}

// With a bag on, the pockets and the bag are more cells than the list shows at once: a finger's
// drag up the list scrolls it, and the bag's last cell, hidden at first, comes on screen and
// answers a tap.
TEST_F(StorageWindowsTest, ADragUpTheListBringsTheBagsLastCellIntoView) {
  // A bag picked up with the bag's place empty goes on at once.
  MemberOf<StoragesModuleCmd>(Cmd()).Add(0, "leather_bag", 1, 0, 1.0f);
  ASSERT_EQ(Equipped(EquipType::Bag), "leather_bag x1");
  MemberOf<StoragesModuleCmd>(Cmd()).Add(0, "coconut", 2, 0, 1.0f);
  MemberOf<StoragesModuleCmd>(Cmd()).Swap(0, 0, 0, 15);
  ASSERT_EQ(Slot(15), "coconut x2");
  Windows().Show<PlayerInventoryUI>();
  StepFrames(3);
  RunFor(0.5f);
  PlayerInventoryUI& window = *Windows().Get<PlayerInventoryUI>();
  ASSERT_TRUE(window._scrollRect->Enabled()) << "16 slots scroll";
  ASSERT_TRUE(window.BagViews()[1]->GetGameObject().ActiveSelf());
  ASSERT_EQ(window.BagViews()[1]->inventoryElementsController->PooledCells().size(), 6u);
  InventoryElement& last = Cell(window, 1, 5);
  const engine::RectTransform& viewport = *window._scrollRect->Viewport();
  auto shown = [&](InventoryElement& cell) {
    const Vector2 c = At(cell);
    const Vector2 low = CenterOf(viewport);
    const engine::Rect box = viewport.GetRect();
    const bool inList = std::fabs(c.x - low.x) <= box.width / 2 && std::fabs(c.y - low.y) <= box.height / 2;
    const engine::Rect safe = engine::test::kTestSafeArea;
    return inList && c.x >= safe.x && c.y >= safe.y && c.x <= safe.x + safe.width && c.y <= safe.y + safe.height;
  };
  ASSERT_FALSE(shown(last)) << "the bag's last cell starts below the list's end";

  const float before = window._scrollRect->Content()->GetAnchoredPosition().y;
  const Vector2 from = At(Cell(window, 0, 7));
  Drag(from, {from.x, from.y + 600}, 20);
  Step(1.0f);
  EXPECT_GT(window._scrollRect->Content()->GetAnchoredPosition().y, before) << "the content moved up with the finger";
  ASSERT_TRUE(shown(last));
  TapOn(*last.GetComponent<engine::RectTransform>());
  Step();
  ASSERT_TRUE(window._descriptionPanel->GetGameObject().ActiveSelf()) << "the cell answers a tap once in view";
  EXPECT_NE(window._descriptionPanel->_nameText->GetText().find("oconut"), std::string::npos)
      << window._descriptionPanel->_nameText->GetText();
}

// Each storage window's bag list, with the pockets and a bag in it, hangs under what stands above
// it (the fast slots, the storage's icon, the storages' header) and ends above the failed-use
// message, on the screen: no cell lies past the screen's bottom.
TEST_F(StorageWindowsTest, EachWindowsBagListLiesBetweenWhatIsAboveItAndTheFailedUseMessage) {
  MemberOf<StoragesModuleCmd>(Cmd()).Add(0, "leather_bag", 1, 0, 1.0f);
  ASSERT_EQ(Equipped(EquipType::Bag), "leather_bag x1");
  const int chest = MemberOf<StoragesModuleCmd>(Cmd()).RegisterStorage(6);
  MemberOf<StoragesModuleCmd>(Cmd()).Add(chest, "wood", 3, 0, 1.0f);
  const int trade = MemberOf<ItemsTradeModuleCmd>(Cmd()).RegisterTrade("forge_repair");
  StartItems none;
  struct Case {
    const char* Window;
    std::string Above;  // the element the list hangs under (the fast slots' middle one), by name in the list's side
    std::function<StorageViewCommon&()> Open;
  };
  const std::vector<Case> cases{
      {"PlayerInventoryUI", "Slot" + std::to_string(static_cast<int>(EquipType::Shield)),
       [&]() -> StorageViewCommon& { return Windows().Show<PlayerInventoryUI>(); }},
      {"OtherStorageUI", "StorageIcon",
       [&]() -> StorageViewCommon& {
         auto& window = dynamic_cast<OtherStorageWindow&>(Windows().GetOrCreate<OtherStorageUI>());
         window.ShowForStorage(chest, nullptr, none, "");
         return *window._playerSide;
       }},
      {"TradeCompleteView", "StorageHeader",
       [&]() -> StorageViewCommon& {
         auto& window = dynamic_cast<TradeCompleteWindow&>(Windows().GetOrCreate<TradeCompleteView>());
         window.ShowForTrade(trade, "broken_forge");
         return *window._storageSide;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Window);
    Windows().HideAll();
    RunFor(0.3f);
    StorageViewCommon& side = c.Open();
    StepFrames(3);
    RunFor(0.5f);
    ASSERT_EQ(side.BagViews().size(), 2u);
    ASSERT_TRUE(side.BagViews()[1]->GetGameObject().ActiveInHierarchy()) << "the bag is shown";
    const engine::Rect list = side._scrollRect->Viewport()->WorldRect();
    const engine::Transform* aboveTransform = side.GetTransform().Find(c.Above);
    ASSERT_NE(aboveTransform, nullptr) << c.Above;
    const engine::Rect above = aboveTransform->GetGameObject().GetComponent<engine::RectTransform>()->WorldRect();
    const engine::Transform* messageTransform = side.GetTransform().Find("FailUse");
    ASSERT_NE(messageTransform, nullptr);
    const engine::Rect message = messageTransform->GetGameObject().GetComponent<engine::RectTransform>()->WorldRect();
    // Screen pixels, y up: the list's top at or under the bottom of what is above it, its bottom at
    // or over the message's top, and the whole of it on the screen.
    EXPECT_LE(list.y + list.height, above.y);
    EXPECT_GE(list.y, message.y + message.height);
    EXPECT_GE(list.y, 0.0f);
    EXPECT_GE(list.height, 170.0f) << "a row of cells at the least";
  }
}

// In another storage's window the player's selected item's description stands between the box's
// list and the player's own, over neither's cells, and holds its two lines within its panel.
TEST_F(StorageWindowsTest, AnotherStoragesDescriptionStandsBetweenTheBoxsListAndThePlayersOwn) {
  const int chest = MemberOf<StoragesModuleCmd>(Cmd()).RegisterStorage(6);
  MemberOf<StoragesModuleCmd>(Cmd()).Add(chest, "wood", 3, 0, 1.0f);
  MemberOf<StoragesModuleCmd>(Cmd()).Add(0, "coconut", 2, 0, 1.0f);
  StartItems none;
  auto& window = dynamic_cast<OtherStorageWindow&>(Windows().GetOrCreate<OtherStorageUI>());
  window.ShowForStorage(chest, nullptr, none, "");
  StepFrames(3);
  RunFor(0.5f);
  OtherStoragePlayerSide& side = *window._playerSide;
  TapOn(*Cell(side, 0, 0).GetComponent<engine::RectTransform>());
  Step();
  GameItemDescriptionPanel& description = *side._descriptionPanel;
  ASSERT_TRUE(description.GetGameObject().ActiveSelf()) << "the tap selects the coconut";
  const engine::Rect panel = description.GetComponent<engine::RectTransform>()->WorldRect();
  const engine::Rect box = window._otherStorage->_otherScrollRect->Viewport()->WorldRect();
  const engine::Rect own = side._scrollRect->Viewport()->WorldRect();
  // Screen pixels, y up.
  EXPECT_LE(panel.y + panel.height, box.y) << "under the box's list";
  EXPECT_GE(panel.y, own.y + own.height) << "over the player's list";
  for (const engine::RectTransform* line : {description._nameText->GetComponent<engine::RectTransform>(),
                                            description._descriptionText->GetComponent<engine::RectTransform>()}) {
    const engine::Rect r = line->WorldRect();
    EXPECT_GE(r.y, panel.y) << "within the panel";
    EXPECT_LE(r.y + r.height, panel.y + panel.height) << "within the panel";
  }
}

// The close path's loot report against the start-item record, and the emptying take-all.
// A single figure's panel shows the four types it has a source for and refuses every other
// when it is made: the refusal is logged and its label stays empty, frame after frame.
TEST_F(StorageWindowsTest, AStatValuePanelRefusesATypeItHasNoSourceFor) {
  struct Case {
    EquipPlayerStatsType type;
    bool shown;
  };
  const std::vector<Case> cases{{EquipPlayerStatsType::PhysArmor, true},       {EquipPlayerStatsType::PhysDamage, true},
                                {EquipPlayerStatsType::GearScore, true},       {EquipPlayerStatsType::SumDamage, true},
                                {EquipPlayerStatsType::None, false},           {EquipPlayerStatsType::Dodge, false},
                                {EquipPlayerStatsType::Accuracy, false},       {EquipPlayerStatsType::Dps, false},
                                {EquipPlayerStatsType::ElementalArmor, false}, {EquipPlayerStatsType::CriticalChance, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    engine::GameObject& model = world.CreateTemplate("StatValue");
    EquipStatValuePanel& panel = model.AddComponent<EquipStatValuePanel>();
    panel._valueText = engine::Ref<engine::Text>(model.AddComponent<engine::Text>());
    panel._type = c.type;
    engine::GameObject& made = world.Instantiate(model);
    StepFrames(2);
    const std::string shown = made.GetComponent<engine::Text>()->GetText();
    const std::vector<std::string> errors = TakeErrors();
    if (c.shown) {
      EXPECT_FALSE(shown.empty());
      EXPECT_TRUE(errors.empty());
    } else {
      EXPECT_EQ(shown, "");
      ASSERT_EQ(errors.size(), 1u);
      EXPECT_NE(errors[0].find("EquipStatValuePanel.Awake"), std::string::npos) << errors[0];
    }
    world.DestroyImmediate(made);
    world.DestroyImmediate(model);
  }
}

// Fractional figures: a knife of critical chance 0.155 and 4 x 1.2 damage per second, hoods of
// dodge 7.9, 7.5 and 8.1. The labels cut the fraction off, and dodge compares as a whole number.
class StatFiguresTest : public StorageWindowsTest {
 protected:
  StatFiguresTest() : StorageWindowsTest(testsupport::BundledDefinitionsWith("stat_figure_records.json")) {}
  void WearHood(const char* id) {
    MemberOf<StoragesModuleCmd>(Cmd()).Add(0, id, 1, 0, 1.0f);
    for (std::size_t i = 0; i < Inventory().size(); ++i) {
      if (Inventory()[i].ItemId().value_or("") == id) {
        MemberOf<EquipmentModuleCmd>(Cmd()).EquipArmor(0, static_cast<int32_t>(i), EquipType::Helm);
        break;
      }
    }
    ASSERT_EQ(Equipped(EquipType::Helm), std::string(id) + " x1");
    StepFrames(2);
  }
};

TEST_F(StatFiguresTest, TheFiguresCutTheirFractionsAndDodgeFlashesOnlyOnAWholeChange) {
  MemberOf<StoragesModuleCmd>(Cmd()).Add(0, "keen_knife", 1, 0, 1.0f);
  MemberOf<EquipmentModuleCmd>(Cmd()).EquipMainWeaponOnUse(0, 0);
  WearHood("mist_hood");
  const AttackInfo hand = MemberOf<PlayerAttackModuleCmd>(Cmd())->GetMainHandAttackInfoWithSkills();
  ASSERT_FLOAT_EQ(hand.CritChance, 0.155f);
  ASSERT_FLOAT_EQ(hand.PhysD * hand.ApS, 4.8f);
  ASSERT_FLOAT_EQ(MemberOf<PlayerStatModuleCmd>(Cmd())->GetStatValue(Stats::Evasion), 7.9f);
  Windows().Show<PlayerInventoryUI>();
  StepFrames(3);
  RunFor(1.0f);  // the first frame's flashes, from the start's other sources, end
  EquipStatsView& figures = *Windows().Get<PlayerInventoryUI>()->GetComponentInChildren<EquipStatsView>();
  EXPECT_EQ(figures._criticalChance->GetText(), "15%");
  EXPECT_EQ(figures._dps->GetText(), "4");
  EXPECT_EQ(figures._dodge->GetText(), "7");
  const std::string rest = engine::ToHtmlStringRGBA(figures._accuracy->GetColor());
  ASSERT_EQ(engine::ToHtmlStringRGBA(figures._dodge->GetColor()), rest);

  WearHood("mist_hood_frayed");
  ASSERT_FLOAT_EQ(MemberOf<PlayerStatModuleCmd>(Cmd())->GetStatValue(Stats::Evasion), 7.5f);
  EXPECT_EQ(figures._dodge->GetText(), "7");
  EXPECT_EQ(engine::ToHtmlStringRGBA(figures._dodge->GetColor()), rest) << "7.9 to 7.5 is no change";

  WearHood("mist_hood_fine");
  EXPECT_EQ(figures._dodge->GetText(), "8");
  EXPECT_EQ(engine::ToHtmlStringRGBA(figures._dodge->GetColor()), engine::ToHtmlStringRGBA(RaftColors::Green));
}

TEST_F(StorageWindowsTest, AnotherStorageReportsWhatWasTakenDownToItsRecordWhenItCloses) {
  const int chest = MemberOf<StoragesModuleCmd>(Cmd()).RegisterStorage(6);
  MemberOf<StoragesModuleCmd>(Cmd()).Add(chest, "wood", 3, 0, 1.0f);
  MemberOf<StoragesModuleCmd>(Cmd()).Add(chest, "stone_axe", 1, 0, 1.0f);
  const IslandChests* config = nullptr;
  ASSERT_TRUE(game.Root().GetDefinitions()->TryGetValue<IslandChests>("driftwood_chest", config));
  LootHeard heard;
  game.Root().GameEvents().SubscribeTo(BindEventHandler<&LootHeard::On>(&heard));
  game.Root().GameEvents().SubscribeTo(BindEventHandler<&LootHeard::OnAll>(&heard));
  auto& window = dynamic_cast<OtherStorageWindow&>(Windows().GetOrCreate<OtherStorageUI>());

  // At home an empty record is never filled.
  StartItems atHome;
  window.ShowForStorage(chest, config, atHome, "");
  StepFrames(3);
  EXPECT_TRUE(atHome.empty());
  window.Close();
  Step();

  // A record from the first opening away from home: wood 3, axe 1. The player takes the axe by a
  // double tap, and one wood.
  StartItems record{{"wood", 3}, {"stone_axe", 1}};
  window.ShowForStorage(chest, config, record, "");
  StepFrames(3);
  RunFor(0.5f);
  ASSERT_TRUE(window.GetGameObject().ActiveSelf());
  OtherStorageView& panel = *window._otherStorage;
  EXPECT_FALSE(panel._sortBtn->GetGameObject().ActiveSelf()) << "a chest is no placed box";
  EXPECT_FALSE(panel._nextStorageButton->GetGameObject().ActiveSelf());
  ASSERT_NE(panel.Bag(), nullptr);
  EXPECT_FALSE(panel.Bag()->_icon->GetGameObject().ActiveSelf()) << "a chest's bag shows no icon of its own";
  EXPECT_FALSE(panel.Bag()->BagNameBtn()->Interactable()) << "nor is it renamed";
  auto chestCell = [&](int i) -> InventoryElement& {
    return *dynamic_cast<InventoryElement*>(panel.Bag()->_inventoryElementsController->PooledCells().at(static_cast<std::size_t>(i)));
  };
  EXPECT_EQ(Sent([&] {
              TapOn(*chestCell(1).GetComponent<engine::RectTransform>());
              TapOn(*chestCell(1).GetComponent<engine::RectTransform>());
            }),
            (std::vector<int32_t>{StoragesModuleCmd::CommandId<&StoragesModule::AddFrom>()}))
      << "a double tap on the chest's cell takes it";
  MemberOf<StoragesModuleCmd>(Cmd()).RemoveOneAt(chest, 0);
  SavePicture("other_storage_chest");
  window.Close();
  Step();
  EXPECT_FALSE(window.GetGameObject().ActiveSelf());
  std::sort(heard.Items.begin(), heard.Items.end());
  EXPECT_EQ(heard.Items, (std::vector<std::string>{"stone_axe 1 driftwood_chest", "wood 1 driftwood_chest"}));
  ASSERT_EQ(heard.Summaries.size(), 1u) << "the opening at home had no record";
  EXPECT_EQ(heard.Summaries[0].size(), 2u);
  EXPECT_EQ(record, (StartItems{{"stone_axe", 0}, {"wood", 2}}));

  // Reopened and closed untouched: no item event, one summary with no items.
  heard.Items.clear();
  window.ShowForStorage(chest, config, record, "");
  StepFrames(2);
  window.Close();
  Step();
  EXPECT_TRUE(heard.Items.empty());
  ASSERT_EQ(heard.Summaries.size(), 2u);
  EXPECT_TRUE(heard.Summaries[1].empty());

  // Take all that empties the chest closes the window.
  window.ShowForStorage(chest, config, record, "");
  StepFrames(3);
  TapOn(*panel._takeAllButton->GetComponent<engine::RectTransform>());
  StepFrames(3);
  EXPECT_TRUE(MemberOf<StoragesModuleCmd>(Cmd())->IsStorageEmpty(chest));
  EXPECT_FALSE(window.GetGameObject().ActiveSelf());
  EXPECT_TRUE(game.CoresAgree());
}

}  // namespace
}  // namespace cairn::ui

namespace cairn::ui {
namespace {

// A person hands items in to a work bench's repair: drops and double taps hand in only what is
// still needed, only the matching line lights up, and the complete button closes the window.
TEST_F(StorageWindowsTest, APersonHandsItemsInUntilTheTradeCompletes) {
  const int trade = MemberOf<ItemsTradeModuleCmd>(Cmd()).RegisterTrade("forge_repair");
  const TradeNeeds needs = *MemberOf<ItemsTradeModuleCmd>(Cmd())->GetInfo(trade);
  ASSERT_GE(needs.Count(), 2) << "the repair needs stone and more";
  std::vector<std::pair<std::string, int>> items;
  for (const auto& [hash, progress] : needs) {
    std::optional<std::string_view> id;
    ASSERT_TRUE(game.Root().GetDefinitions()->TryGetStringFromHash(hash, id) && id);
    items.emplace_back(std::string(*id), progress.Needed);
  }
  const auto& [first, firstNeeded] = items[0];
  ASSERT_GE(firstNeeded, 2);
  MemberOf<StoragesModuleCmd>(Cmd()).Add(0, first, firstNeeded - 1, 0, 1.0f);
  for (std::size_t i = 1; i < items.size(); ++i) MemberOf<StoragesModuleCmd>(Cmd()).Add(0, items[i].first, items[i].second, 0, 1.0f);
  MemberOf<StoragesModuleCmd>(Cmd()).Add(0, "ember_blade", 1, 0, 1.0f);
  auto& window = dynamic_cast<TradeCompleteWindow&>(Windows().GetOrCreate<TradeCompleteView>());
  window.ShowForTrade(trade, "broken_forge");
  StepFrames(3);
  RunFor(0.5f);
  ASSERT_TRUE(window.GetGameObject().ActiveSelf());
  TradeView& view = *window._tradeView;
  TradeRequirement& line = *view._tradeRequirementsLayout->_elements[0];
  TradeRequirement& other = *view._tradeRequirementsLayout->_elements[1];
  EXPECT_EQ(line.GetCurrentItem()->Id, first);
  EXPECT_TRUE(view._sourcesBtn->GetGameObject().ActiveSelf());
  EXPECT_FALSE(view._completeBtn->GetGameObject().ActiveSelf());
  TradeInventorySide& side = *window._storageSide;
  auto cell = [&](int i) -> InventoryElement& { return Cell(side, 0, i); };

  // Selecting the first stack lights its line only.
  TapOn(*cell(0).GetComponent<engine::RectTransform>());
  Step();
  EXPECT_TRUE(line._selectedStateHighLight->Enabled());
  EXPECT_FALSE(other._selectedStateHighLight->Enabled());

  // A double tap hands in the short stack: one short of the need, drawn in the short colours.
  Step(0.5f);
  EXPECT_EQ(Sent([&] {
              TapOn(*cell(0).GetComponent<engine::RectTransform>());
              TapOn(*cell(0).GetComponent<engine::RectTransform>());
            }),
            (std::vector<int32_t>{ItemsTradeModuleCmd::CommandId<&ItemsTradeModule::AddItemsFromStorage>()}));
  EXPECT_EQ(line._countLabel->GetText(), "<color=#FF024FFF>" + std::to_string(firstNeeded - 1) + "</color><color=#FFFFFFFF>/" +
                                             std::to_string(firstNeeded) + "</color>");

  // A blade refused by the line; a stack of 10 dropped on it gives only the one still needed.
  Step(0.5f);
  const int blade = static_cast<int>(items.size());
  EXPECT_TRUE(Sent([&] { Drag(At(cell(blade)), At(line)); }).empty());
  MemberOf<StoragesModuleCmd>(Cmd()).Add(0, first, 10, 0, 1.0f);
  StepFrames(2);
  Step(0.5f);
  EXPECT_EQ(Sent([&] { Drag(At(cell(0)), At(line)); }).size(), 1u);
  EXPECT_EQ(MemberOf<StoragesModuleCmd>(Cmd())->GetAllElements(0)[0].Count, 9);
  EXPECT_EQ(line._countLabel->GetText(), "Collected");

  // The rest by double taps; then complete replaces where-to-find, and completing closes it.
  for (std::size_t i = 1; i < items.size(); ++i) {
    Step(0.5f);
    TapOn(*cell(static_cast<int>(i)).GetComponent<engine::RectTransform>());
    TapOn(*cell(static_cast<int>(i)).GetComponent<engine::RectTransform>());
    StepFrames(2);
  }
  EXPECT_TRUE(view._completeBtn->GetGameObject().ActiveSelf());
  EXPECT_FALSE(view._sourcesBtn->GetGameObject().ActiveSelf());
  SavePicture("trade_hand_in_complete");
  Step(0.5f);
  EXPECT_EQ(Sent([&] { TapOn(*view._completeBtn->GetComponent<engine::RectTransform>()); }),
            (std::vector<int32_t>{ItemsTradeModuleCmd::CommandId<&ItemsTradeModule::CompleteTrade>()}));
  EXPECT_FALSE(MemberOf<ItemsTradeModuleCmd>(Cmd())->Exist(trade));
  EXPECT_FALSE(window.GetGameObject().ActiveSelf());
}

}  // namespace
}  // namespace cairn::ui
