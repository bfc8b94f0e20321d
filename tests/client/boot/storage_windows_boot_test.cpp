// The storage windows in the game as it ships: booted through the real start-up chain by its own
// installers to home, then played as a person manages the inventory: the inventory window opened
// by the tab bar's key, a stronger weapon compared and equipped by drag, food put in a fast slot
// by double tap, the missing bag's placeholder tapped into the in-hand craft window on the bag's
// recipe; the home box used through the player's interaction controller, a stack
// stored in it and the box renamed; the broken work bench used the same way and its repair
// handed in until it is repaired; and on the driftwood isle the chest opened through the
// interaction controller and its loot taken, the loot events counted, and the isle's altar given
// its offering through the trade window. Both cores agree after
// every command; the inventory with a compared description, the box and the trade are saved as
// pictures.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "client/character/character_interaction_controller.h"
#include "client/character/components/aiming_target.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/events/player_controller_events.h"
#include "client/ui/craft/in_hand_craft_view.h"
#include "client/ui/items/equip_stats_view.h"
#include "client/ui/items/equipment_slot.h"
#include "client/ui/craft/recipe_view.h"
#include "client/ui/items/inventory_element.h"
#include "client/ui/items/inventory_elements_controller.h"
#include "client/ui/items/inventory_storage.h"
#include "client/ui/items/other_storage_ui.h"
#include "client/ui/items/player_inventory_ui.h"
#include "client/ui/items/storage_names.h"
#include "client/ui/items/trade_complete_view.h"
#include "client/ui/ui_windows_manager.h"
#include "client/ui/window_by_key.h"
#include "client/ui/window_keys.h"
#include "client/world/objects/island_points.h"
#include "client/world/objects/island_resources.h"
#include "client/world/objects/usable_interactions.h"
#include "core/events/event_handler.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/ui_picture.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/broken_factories_module_cmd.h"
#include "logic/commands/members/equipment_module_cmd.h"
#include "logic/commands/members/items_trade_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "logic/commands/members/storages_names_module_cmd.h"
#include "logic/commerce/items_trade_module.h"
#include "logic/items/equipment_module.h"
#include "logic/items/storages_module.h"
#include "logic/locations/global_map_travel_module.h"
#include "tests/support/client/shipped_game.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/engine/ui_gestures.h"
#include "tests/support/source_paths.h"

namespace cairn::ui {
namespace {

using engine::Vector2;

// The loot events the bridge delivers.
struct LootCounted {
  void On(const OnLootItemEvent& e) { Items.push_back(e.ItemId); }
  void OnAll(const OnLootItemsEvent&) { ++Summaries; }
  const Lifetime& GetLifetime() const { return lifetime; }
  std::vector<std::string> Items;
  int Summaries = 0;
  Lifetime lifetime;
};

class StorageWindowsBootTest : public engine::test::EngineTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game.BootToHome());
    TakeErrors();
    interaction = game.Player()->GetComponentInChildren<CharacterInteractionController>();
    ASSERT_NE(interaction, nullptr);
  }

  Commands& Cmd() { return *game.cmd; }
  UiWindowsManager& Windows() { return UiWindowsManager::Instance(world); }
  static Vector2 Centre(engine::Component& c) {
    const engine::Rect r = c.GetComponent<engine::RectTransform>()->WorldRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
  }
  void Tap(engine::Component& c) {
    engine::test::Tap(world, engine.driver, Centre(c));
    StepFrames(2);
  }
  void DoubleTap(engine::Component& c) {
    engine::test::Tap(world, engine.driver, Centre(c));
    engine::test::Tap(world, engine.driver, Centre(c));
    StepFrames(2);
  }
  void Drag(engine::Component& from, engine::Component& to) {
    engine::test::Drag(world, engine.driver, Centre(from), Centre(to));
    StepFrames(2);
  }
  InventoryElement& Cell(StorageViewCommon& view, int panel, int index) {
    auto cells = view.BagViews().at(static_cast<std::size_t>(panel))->inventoryElementsController->PooledCells();
    return *dynamic_cast<InventoryElement*>(cells.at(static_cast<std::size_t>(index)));
  }
  int SlotOf(int storage, const std::string& id) {
    const List<GameItemsStack>& stacks = MemberOf<StoragesModuleCmd>(Cmd())->GetAllElements(storage);
    for (std::size_t i = 0; i < stacks.size(); ++i) {
      if (stacks[i].ItemId().value_or("") == id) return static_cast<int>(i);
    }
    return -1;
  }
  int Count(int storage, const std::string& id) {
    int n = 0;
    for (const GameItemsStack& s : MemberOf<StoragesModuleCmd>(Cmd())->GetAllElements(storage)) {
      if (s.ItemId().value_or("") == id) n += s.Count;
    }
    return n;
  }
  // How many commands of that id the gesture sent (the game's own ticks run meanwhile).
  int Sent(int32_t id, const std::function<void()>& gesture) {
    const std::size_t before = game.commandsRun.size();
    gesture();
    StepFrames(2);
    EXPECT_EQ(game.disagreements, 0) << "both cores agree after every command";
    return static_cast<int>(std::count(game.commandsRun.begin() + static_cast<std::ptrdiff_t>(before), game.commandsRun.end(), id));
  }
  // One use of the target through the player's interaction controller, waited out.
  bool UseOnce(engine::GameObject& object) {
    AimingTarget* target = object.GetComponentInChildren<AimingTarget>();
    if (target == nullptr) return false;
    GameCore::Instance(world)->GameEvents().PushEvent(StartUsingUsableObject(target));
    if (!RunUntil([&] { return interaction->IsUse(); }, 60)) return false;
    return RunUntil([&] { return !interaction->IsUse() && !interaction->IsUsing(); }, 600);
  }
  void Save(const std::string& name) {
    const std::filesystem::path path = std::filesystem::path(testsupport::BuildDir()) / "ui_pictures" / (name + ".png");
    std::filesystem::create_directories(path.parent_path());
    engine::ui::SaveUiPicture(world, path);
  }
  void Settle() {
    StepFrames(3);
    engine.driver.RunFor(0.5f);  // a new cell counts its making as a press
  }

  testsupport::ShippedGame game{engine};
  CharacterInteractionController* interaction = nullptr;
};

TEST_F(StorageWindowsBootTest, APlayerManagesTheInventoryAHomeBoxAndARepairThroughTheScreens) {
  MemberOf<StoragesModuleCmd>(Cmd()).Add(0, "wooden_club", 1, 0, 1.0f);
  MemberOf<EquipmentModuleCmd>(Cmd()).EquipMainWeaponOnUse(0, SlotOf(0, "wooden_club"));
  MemberOf<StoragesModuleCmd>(Cmd()).Add(0, "iron_sword", 1, 0, 1.0f);
  MemberOf<StoragesModuleCmd>(Cmd()).Add(0, "coconut", 2, 0, 1.0f);

  // The tab bar's key opens the shipped inventory window.
  ASSERT_TRUE(OpenWindowByKey(world, window_keys::kPlayerInventoryUI, "the inventory's tab bar"));
  Settle();
  auto* inventory = Windows().Get<PlayerInventoryUI>();
  ASSERT_NE(inventory, nullptr);
  ASSERT_TRUE(inventory->GetGameObject().ActiveInHierarchy());
  EquipmentSlot* hand = nullptr;
  EquipmentSlot* fast = nullptr;
  for (const engine::Ref<EquipmentSlot>& slot : inventory->EquipmentSlots()) {
    if (slot->_equipType == EquipType::MainWeapon) hand = slot.Get();
    if (slot->_equipType == EquipType::Fastslot) fast = slot.Get();
  }
  ASSERT_TRUE(hand != nullptr && fast != nullptr);
  // The figures of the club in hand: 4 damage at 1.2 strikes a second shows as 4, and its
  // critical chance of 0.05 as 5%.
  EquipStatsView* figures = inventory->GetComponentInChildren<EquipStatsView>();
  ASSERT_NE(figures, nullptr);
  EXPECT_EQ(figures->_dps->GetText(), "4");
  EXPECT_EQ(figures->_criticalChance->GetText(), "5%");

  // Compared: the sword against the club in hand, a coloured description.
  InventoryElement& sword = Cell(*inventory, 0, SlotOf(0, "iron_sword"));
  Tap(sword);
  ASSERT_TRUE(inventory->_descriptionPanel->GetGameObject().ActiveSelf());
  EXPECT_NE(inventory->_descriptionPanel->_descriptionText->GetText().find("<color=#9EE925FF>"), std::string::npos);
  Save("shipped_inventory_compared");

  // Equipped by drag onto the hand, then the coconuts into a fast slot by double tap.
  engine.driver.RunFor(0.5f);
  EXPECT_EQ(Sent(EquipmentModuleCmd::CommandId<&EquipmentModule::EquipMainWeaponOnUse>(), [&] { Drag(sword, *hand); }), 1);
  EXPECT_EQ(MemberOf<EquipmentModuleCmd>(Cmd())->GetEquip(EquipType::MainWeapon).ItemId().value_or(""), "iron_sword");
  engine.driver.RunFor(0.5f);
  EXPECT_EQ(Sent(EquipmentModuleCmd::CommandId<&EquipmentModule::EquipFirstCompatibleFastUsageSlot>(),
                 [&] { DoubleTap(Cell(*inventory, 0, SlotOf(0, "coconut"))); }),
            1);
  EXPECT_EQ(MemberOf<EquipmentModuleCmd>(Cmd())->GetEquip(EquipType::Fastslot).ItemId().value_or(""), "coconut");

  // No bag: the placeholder opens the in-hand craft window on the bag offer's recipe, and the
  // inventory closes.
  ASSERT_TRUE(inventory->_noBagElement.Root->ActiveInHierarchy());
  engine.driver.RunFor(0.5f);
  Tap(*inventory->_noBagElement.Button);
  EXPECT_FALSE(inventory->GetGameObject().ActiveInHierarchy());
  auto* craft = Windows().Get<InHandCraftView>();
  ASSERT_NE(craft, nullptr);
  EXPECT_TRUE(craft->GetGameObject().ActiveInHierarchy());
  EXPECT_TRUE(craft->IsSelected("leather_bag_craft")) << "the bundled bag offer's recipe";
  EXPECT_EQ(TakeErrors(), std::vector<std::string>{});
  Windows().Hide<InHandCraftView>();

  // The window's close button closes it.
  ASSERT_TRUE(OpenWindowByKey(world, window_keys::kPlayerInventoryUI, "the inventory's tab bar"));
  StepFrames(2);
  ASSERT_TRUE(inventory->GetGameObject().ActiveInHierarchy());
  EXPECT_NE(inventory->_closeBtn->GetComponent<PlayerInventoryUICloseBtn>(), nullptr);
  engine.driver.RunFor(0.5f);
  Tap(*inventory->_closeBtn);
  EXPECT_FALSE(inventory->GetGameObject().ActiveInHierarchy());

  // The home box, used through the interaction controller: the storage window on its storage.
  BoxInteraction* box = nullptr;
  for (BoxInteraction* found : world.FindObjectsOfType<BoxInteraction>()) box = found;
  ASSERT_NE(box, nullptr);
  MemberOf<StoragesModuleCmd>(Cmd()).Add(0, "wood", 6, 0, 1.0f);
  ASSERT_TRUE(UseOnce(box->GetGameObject()));
  Settle();
  auto* storage = dynamic_cast<OtherStorageWindow*>(Windows().Get<OtherStorageUI>());
  ASSERT_TRUE(storage != nullptr && storage->GetGameObject().ActiveInHierarchy());
  const int boxStorage = box->InventoryID();
  ASSERT_EQ(storage->_otherStorage->CurrentOtherStorageId(), boxStorage);
  EXPECT_TRUE(storage->_otherStorage->_sortBtn->GetGameObject().ActiveSelf()) << "a placed box sorts";
  // The wood, double-tapped on the player's side, goes into the box.
  OtherStoragePlayerSide& side = *storage->_playerSide;
  EXPECT_EQ(Sent(StoragesModuleCmd::CommandId<&StoragesModule::AddFrom>(), [&] { DoubleTap(Cell(side, 0, SlotOf(0, "wood"))); }), 1);
  EXPECT_EQ(Count(boxStorage, "wood"), 6);
  // Renamed from its name, through the rename pop-up.
  StorageBagView* boxBag = storage->_otherStorage->Bag();
  ASSERT_NE(boxBag, nullptr);
  // The box's own icon beside its name: its item's picture, as the window's header shows it.
  ASSERT_NE(boxBag->_icon.Get(), nullptr);
  EXPECT_TRUE(boxBag->_icon->GetGameObject().ActiveInHierarchy());
  ASSERT_NE(boxBag->_icon->GetSprite(), nullptr);
  EXPECT_EQ(boxBag->_icon->GetSprite(), storage->_otherStorage->_otherStorageIcon->GetSprite());
  ASSERT_NE(boxBag->BagNameBtn(), nullptr);
  EXPECT_TRUE(boxBag->BagNameBtn()->Interactable());
  engine.driver.RunFor(0.5f);
  Tap(*boxBag->_labelText);
  auto* rename = Windows().Get<RenameStorageView>();
  ASSERT_TRUE(rename != nullptr && rename->GetGameObject().ActiveInHierarchy());
  // A name is at most 20 UTF-16 units: a character outside the basic plane counts two, and one
  // that would pass the limit is cut away whole.
  const std::string grin = "\xF0\x9F\x98\x80";  // U+1F600
  rename->_inputText->SetText(std::string(19, 'a') + grin);
  StepFrames(1);
  EXPECT_EQ(rename->_inputText->GetText(), std::string(19, 'a'));
  rename->_inputText->SetText(std::string(18, 'a') + grin);
  StepFrames(1);
  EXPECT_EQ(rename->_inputText->GetText(), std::string(18, 'a') + grin) << "twenty units exactly";
  rename->_inputText->SetText("Wood box");
  StepFrames(2);
  rename->Confirm();
  engine.driver.RunFor(1.0f);
  EXPECT_EQ(MemberOf<StoragesNamesModuleCmd>(Cmd())->GetName(boxStorage).value_or(""), "Wood box");
  EXPECT_EQ(boxBag->_labelText->GetText(), "Wood box");
  Save("shipped_home_box");
  storage->Close();
  StepFrames(2);

  // The broken alchemy table, used the same way: its repair, wood, handed in until it is repaired.
  FabriqueInteraction* bench = nullptr;
  for (FabriqueInteraction* found : world.FindObjectsOfType<FabriqueInteraction>()) {
    if (found->ConfigId() == "factory_alchemy_table_lvl_1" &&
        MemberOf<BrokenFactoriesModuleCmd>(Cmd())->IsFabriqueBroken(found->FabriqueID()))
      bench = found;
  }
  ASSERT_NE(bench, nullptr) << "the home has a broken alchemy table";
  const int trade = MemberOf<BrokenFactoriesModuleCmd>(Cmd())->GetTradeIdByFabrique(bench->FabriqueID());
  const TradeNeeds needs = *MemberOf<ItemsTradeModuleCmd>(Cmd())->GetInfo(trade);
  std::vector<std::string> needed;
  for (const auto& [hash, progress] : needs) {
    std::optional<std::string_view> id;
    ASSERT_TRUE(GameCore::Instance(world)->GetDefinitions()->TryGetStringFromHash(hash, id) && id);
    needed.emplace_back(*id);
    MemberOf<StoragesModuleCmd>(Cmd()).Add(0, std::string(*id), progress.Needed, 0, 1.0f);
  }
  EXPECT_EQ(needed, std::vector<std::string>{"wood"});
  ASSERT_TRUE(UseOnce(bench->GetGameObject()));
  Settle();
  auto* hands = dynamic_cast<TradeCompleteWindow*>(Windows().Get<TradeCompleteView>());
  ASSERT_TRUE(hands != nullptr && hands->GetGameObject().ActiveInHierarchy());
  TradeInventorySide& trading = *hands->_storageSide;
  for (const std::string& id : needed) {
    engine.driver.RunFor(0.5f);
    EXPECT_EQ(Sent(ItemsTradeModuleCmd::CommandId<&ItemsTradeModule::AddItemsFromStorage>(),
                   [&] { DoubleTap(Cell(trading, 0, SlotOf(0, id))); }),
              1)
        << id;
  }
  Save("shipped_trade_hand_in");
  ASSERT_TRUE(hands->_tradeView->_completeBtn->GetGameObject().ActiveInHierarchy());
  engine.driver.RunFor(0.5f);
  EXPECT_EQ(Sent(ItemsTradeModuleCmd::CommandId<&ItemsTradeModule::CompleteTrade>(), [&] { Tap(*hands->_tradeView->_completeBtn); }), 1);
  engine.driver.RunFor(1.0f);
  EXPECT_FALSE(MemberOf<BrokenFactoriesModuleCmd>(Cmd())->IsFabriqueBroken(bench->FabriqueID())) << "repaired";
  EXPECT_FALSE(hands->GetGameObject().ActiveInHierarchy()) << "closed on its trade's completion";
  EXPECT_EQ(game.disagreements, 0);
}

// On the driftwood isle, reached by the travel commands and the scene loader's road: the chest,
// opened through the interaction controller, shows its loot; take all empties it and closes the
// window, and the close reports each looted item once and one summary.
// A new game's home has the caravan chest: opened through the interaction controller, it gives the
// tutorial's weapon and the wood of the club the first craft asks for (three), once.
TEST_F(StorageWindowsBootTest, ANewGamesHomeCaravanChestGivesTheTutorialWeaponAndTheClubsWood) {
  IslandChest* chest = nullptr;
  for (IslandChest* found : world.FindObjectsOfType<IslandChest>()) {
    if (found->Id == "caravan_chest") chest = found;
  }
  ASSERT_NE(chest, nullptr) << "home has its caravan chest";
  const int clubs = Count(0, "wooden_club");
  const int wood = Count(0, "wood");
  game.Player()->GetTransform().SetPosition(chest->GetTransform().Position());
  StepFrames(2);
  ASSERT_TRUE(UseOnce(chest->GetGameObject()));
  Settle();
  auto* window = dynamic_cast<OtherStorageWindow*>(Windows().Get<OtherStorageUI>());
  ASSERT_TRUE(window != nullptr && window->GetGameObject().ActiveInHierarchy()) << "the chest opened its storage window";
  engine.driver.RunFor(0.5f);
  EXPECT_EQ(Sent(StoragesModuleCmd::CommandId<&StoragesModule::TakeAllFromToPlayerInventory>(),
                 [&] { Tap(*window->_otherStorage->_takeAllButton); }),
            1);
  StepFrames(3);
  EXPECT_EQ(Count(0, "wooden_club") - clubs, 1);
  EXPECT_EQ(Count(0, "wood") - wood, 3);
  EXPECT_TRUE(chest->IsEmpty());
  EXPECT_TRUE(game.CoresAgree());
}

TEST_F(StorageWindowsBootTest, OnTheDriftwoodIsleThePlayerTakesTheChestsLootAndMakesTheAltarsOffering) {
  constexpr const char* kIsland = "driftwood_isle";
  Commands& cmd = Cmd();
  ASSERT_TRUE(game.WalkTo(kIsland));
  StepFrames(2);
  TakeErrors();  // the map's announcement of the island is another part's pop-up
  interaction = game.Player()->GetComponentInChildren<CharacterInteractionController>();
  ASSERT_NE(interaction, nullptr);

  IslandChest* chest = nullptr;
  for (IslandChest* found : world.FindObjectsOfType<IslandChest>()) chest = found;
  ASSERT_NE(chest, nullptr) << "the isle has its chest";
  LootCounted loot;
  GameCore::Instance(world)->GameEvents().SubscribeTo(BindEventHandler<&LootCounted::On>(&loot));
  GameCore::Instance(world)->GameEvents().SubscribeTo(BindEventHandler<&LootCounted::OnAll>(&loot));
  game.Player()->GetTransform().SetPosition(chest->GetTransform().Position());
  StepFrames(2);
  ASSERT_TRUE(UseOnce(chest->GetGameObject()));
  Settle();
  auto* window = dynamic_cast<OtherStorageWindow*>(Windows().Get<OtherStorageUI>());
  ASSERT_TRUE(window != nullptr && window->GetGameObject().ActiveInHierarchy()) << "the chest opened its storage window";
  const int storage = window->StorageId();
  std::vector<std::string> held;
  for (const GameItemsStack& stack : MemberOf<StoragesModuleCmd>(cmd)->GetAllElements(storage)) {
    if (!stack.IsEmpty() && std::find(held.begin(), held.end(), *stack.ItemId()) == held.end()) held.emplace_back(*stack.ItemId());
  }
  ASSERT_FALSE(held.empty()) << "the chest holds its start items";
  Save("shipped_driftwood_chest");
  engine.driver.RunFor(0.5f);
  EXPECT_EQ(Sent(StoragesModuleCmd::CommandId<&StoragesModule::TakeAllFromToPlayerInventory>(),
                 [&] { Tap(*window->_otherStorage->_takeAllButton); }),
            1);
  StepFrames(3);
  EXPECT_TRUE(MemberOf<StoragesModuleCmd>(cmd)->IsStorageEmpty(storage));
  EXPECT_FALSE(window->GetGameObject().ActiveInHierarchy()) << "an emptying take-all closes it";
  std::sort(held.begin(), held.end());
  std::sort(loot.Items.begin(), loot.Items.end());
  EXPECT_EQ(loot.Items, held) << "each looted item once";
  EXPECT_EQ(loot.Summaries, 1);

  // The isle's altar, used the same way: its offering handed in through the trade window, after
  // which it shows its completed look.
  IslandTradeObject* altar = nullptr;
  for (IslandTradeObject* found : world.FindObjectsOfType<IslandTradeObject>()) altar = found;
  ASSERT_NE(altar, nullptr) << "the isle has its altar";
  for (const char* item : {"shell", "wood"}) MemberOf<StoragesModuleCmd>(cmd).Add(0, item, 10, 0, 1.0f);
  game.Player()->GetTransform().SetPosition(altar->GetTransform().Position());
  StepFrames(2);
  ASSERT_TRUE(UseOnce(altar->GetGameObject()));
  Settle();
  auto* offering = dynamic_cast<TradeCompleteWindow*>(Windows().Get<TradeCompleteView>());
  ASSERT_TRUE(offering != nullptr && offering->GetGameObject().ActiveInHierarchy()) << "the altar opened the trade window";
  for (const char* item : {"shell", "wood"}) {
    engine.driver.RunFor(0.5f);
    EXPECT_EQ(Sent(ItemsTradeModuleCmd::CommandId<&ItemsTradeModule::AddItemsFromStorage>(),
                   [&] { DoubleTap(Cell(*offering->_storageSide, 0, SlotOf(0, item))); }),
              1)
        << item;
  }
  ASSERT_TRUE(offering->_tradeView->_completeBtn->GetGameObject().ActiveInHierarchy());
  Save("shipped_driftwood_altar");
  engine.driver.RunFor(0.5f);
  EXPECT_EQ(Sent(ItemsTradeModuleCmd::CommandId<&ItemsTradeModule::CompleteTrade>(), [&] { Tap(*offering->_tradeView->_completeBtn); }), 1);
  engine.driver.RunFor(1.0f);
  EXPECT_TRUE(altar->IsCompleted());
  EXPECT_FALSE(offering->GetGameObject().ActiveInHierarchy());
  EXPECT_EQ(game.disagreements, 0);
}

}  // namespace
}  // namespace cairn::ui
