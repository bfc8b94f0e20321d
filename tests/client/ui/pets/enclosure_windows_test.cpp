// The pets window over a real game core, driven through the event system: the storages' slots
// and locked slots, selection kept by an exhaustion and cleared by a storage change, a drop that
// lands (its slot selected after the redraw) and one the module refuses (no command, the failure
// told), the double tap's targets; the pet card of a baby and of an adult, the growth texts by
// what the feeders lack, the speed-up that the coins do not cover, the rename by the pet-name
// pattern, the release; the tab strip. The feeder window: the supply against the capacity (no
// capacity at all reads "0 / 0"), how long it lasts, the bar the placed stack would fill, food
// and drink by drag and double tap (the food slot first) and the feeding buttons. The information
// window: the grade now and next, the price within the template's rows, the upgrade states, and
// no enclosure until one is built. Both cores agree after every command.

#include "client/ui/pets/pets_main_ui.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/ui/hints/hint_view.h"
#include "client/ui/items/inventory_element.h"
#include "client/ui/items/inventory_elements_controller.h"
#include "client/ui/items/inventory_storage.h"
#include "client/ui/items/ui_game_item_touch_handler.h"
#include "client/ui/craft/requirement_item.h"
#include "client/ui/pets/enclosure_feeder_ui.h"
#include "client/ui/pets/enclosure_ui.h"
#include "client/ui/shop/premium_window.h"
#include "client/ui/pets/pet_abilities_views.h"
#include "client/ui/pets/pets_install.h"
#include "client/ui/shell/game_item_extensions.h"
#include "client/ui/shell/model_render.h"
#include "client/ui/shell/profile_views.h"
#include "client/ui/yes_no_dialog.h"
#include "core/events/event_handler.h"
#include "core/logic/shared_logic_core.h"
#include "core/events/lifetime.h"
#include "core/events/logic_events.h"
#include "engine/app/application.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/slider.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/building_module_cmd.h"
#include "logic/commands/members/money_module_cmd.h"
#include "logic/commands/members/pets_module_cmd.h"
#include "logic/commands/members/player_inventory_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "logic/items/player_inventory_module.h"
#include "logic/building/building_module.h"
#include "logic/pets/pets_module.h"
#include "tests/support/client/item_ui_fixture.h"
#include "tests/support/client/ui_fixture.h"
#include "tests/support/logic/bundled_definitions.h"

namespace cairn::ui {
namespace {

constexpr const char* kPetsHome = "location_home_opened_region";

struct TransferFailsHeard {
  const Lifetime& GetLifetime() const { return lifetime; }
  void On(const TransferPetToStorageFailEvent& e) { reasons.push_back(e.Reason); }
  std::vector<FailedPetTransferReason> reasons;
  Lifetime lifetime;
};

class PetsMainUITest : public testsupport::UiTest {
 protected:
  explicit PetsMainUITest(bool withEnclosure = true,
                          std::shared_ptr<Definitions> defs = testsupport::BundledGameDefinitions())
      : UiTest(std::move(defs)) {
    InstallHints(world);
    InstallProfileViews(world);
    InstallPetsScreens(world);
    testsupport::UseEnglishTextsWith(world, "\"test_only_key\": \"\"");
    for (const char* icon : {"food_meat_fried_icon", "food_water_icon", "wood_icon", "stone_icon"})
      world.App().Resources().AddPicture(std::string(GameItemExtensions::kItemAtlasFolder) + icon, 64, 64);
    if (!withEnclosure) return;
    MemberOf<StoragesModuleCmd>(game.Facade()).Add(0, "pet_enclosure_lvl_1", 1, 0, 1.0f);
    EXPECT_GE(MemberOf<BuildingModuleCmd>(game.Facade()).SpendAndApplyOnFoundationBuild(kPetsHome, "pet_enclosure_lvl_1", 0, 10, 8), 0);
  }

  PetsModuleCmd& Pets() { return MemberOf<PetsModuleCmd>(game.Facade()); }
  template <auto Method>
  static int32_t Id() {
    return PetsModuleCmd::CommandId<Method>();
  }
  // The pets commands run while the action ran, in order.
  template <class F>
  std::vector<int32_t> Sent(F&& action) {
    const size_t before = game.CommandsRun().size();
    action();
    RunFor(0.2f);
    return {game.CommandsRun().begin() + static_cast<std::ptrdiff_t>(before), game.CommandsRun().end()};
  }
  int32_t Catch(const char* pet) {
    EXPECT_TRUE(Pets().CreatePet(GameItemHashName(pet)));
    int32_t last = 0;
    for (int32_t id = 1; id < 100; ++id)
      if (Pets()->GetPetState(id) != nullptr) last = id;
    return last;
  }
  PetsMainUI& Open() {
    PetsMainUI& window = Windows().Show<PetsMainUI>();
    RunFor(0.3f);
    return window;
  }
  PetsStorageView& Storage(PetsMainUI& window, PetStorageType type) {
    PetsEnclosureView& view = *window._enclosureView;
    return type == PetStorageType::Main ? *view._mainStorage
           : type == PetStorageType::Guard ? *view._guardStorage
                                           : *view._companionStorage;
  }
  PetStorageElement& Slot(PetsMainUI& window, PetStorageType type, int index) {
    return *Storage(window, type).Elements()[static_cast<size_t>(index)];
  }
  engine::Vector2 At(const engine::Component& c) { return CenterOf(*c.GetComponent<engine::RectTransform>()); }
  void TapOn(const engine::Component& c) {
    Tap(At(c));
    RunFor(0.4f);
  }
  void DoubleTapOn(const engine::Component& c) {
    Tap(At(c));
    Tap(At(c));
    RunFor(0.4f);
  }
  static bool Shown(const engine::Component* c) { return c != nullptr && c->GetGameObject().ActiveInHierarchy(); }
  static bool Shown(const engine::GameObject* o) { return o != nullptr && o->ActiveInHierarchy(); }
  static std::string Text(const engine::Ref<engine::Text>& label) { return label ? label->GetText() : "(none)"; }
  // Puts n of the inventory's item into the feeder slot and empties it into the supply.
  void Provide(const char* item, int n, bool food) {
    MemberOf<StoragesModuleCmd>(game.Facade()).Add(0, item, n, 0, 1.0f);
    const int32_t slot = MemberOf<PlayerInventoryModuleCmd>(game.Facade()).Get().GetIndexOf(item);
    Pets().SetItemForProvision(food ? 0 : 1, 0, slot);
    if (food) {
      Pets().FeedPets();
    } else {
      Pets().WaterPets();
    }
  }
};

TEST_F(PetsMainUITest, EachStorageListsItsSlotsThenTheLockedOnesWithTheLevelThatOpensThem) {
  Catch("lion_adult");
  Provide("food_water", 2, false);
  Provide("food_meat_fried", 2, true);
  PetsMainUI& window = Open();
  struct Case {
    PetStorageType type;
    int slots;
    std::vector<std::string> locks;  // the locked slots' texts, in order
    std::string hint;                // the first locked slot's hint
    std::string title;
  };
  // Grade 1 opens 4 main and 2 guard slots, grade 2 six and three; no grade opens the companion's.
  const std::vector<Case> cases = {
      {PetStorageType::Main, 4, {"Lvl 2", "Lvl 2"}, "Upgrade the enclosure to level 2 to open this slot.", "Enclosure"},
      {PetStorageType::Guard, 2, {"Lvl 2"}, "Upgrade the enclosure to level 2 to open this slot.", "Guard 0/3"},
      {PetStorageType::Companion, 0, {"Lvl ???"}, "Upgrade the enclosure to level ? to open this slot.", "Companion"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    PetsStorageView& storage = Storage(window, c.type);
    EXPECT_EQ(Text(storage._label), c.title);
    int shown = 0;
    for (const auto& slot : storage.Elements()) shown += Shown(slot.Get()) ? 1 : 0;
    EXPECT_EQ(shown, c.slots);
    std::vector<std::string> locks;
    for (const auto& lock : storage.LockedElements())
      if (Shown(lock.Get())) locks.push_back(Text(lock->_lockLabel));
    EXPECT_EQ(locks, c.locks);
    ASSERT_FALSE(storage.LockedElements().empty());
    LockedElement& first = *storage.LockedElements().front();
    EXPECT_EQ(first.GetHint().DescriptionText, c.hint);
    EXPECT_EQ(first.GetHint().TitleText, "Locked slot");
    // The locked slots stand after the open ones.
    if (c.slots > 0) {
      EXPECT_GT(first.GetTransform().GetSiblingIndex(),
                storage.Elements()[static_cast<size_t>(c.slots - 1)]->GetTransform().GetSiblingIndex());
    }
  }
  // A long press on a locked slot shows its hint; the release closes it.
  LongPress(At(*Storage(window, PetStorageType::Companion).LockedElements().front()), 0.8f);
  RunFor(0.2f);
  EXPECT_FALSE(Shown(Windows().Get<HintView>()));

  // The lion sent to guard: the guard's title counts it.
  TapOn(Slot(window, PetStorageType::Main, 0));
  TapOn(*window._controls.SetGuardBtn);
  EXPECT_EQ(Text(Storage(window, PetStorageType::Guard)._label), "Guard 1/3");
  EXPECT_TRUE(game.CoresAgree());
  std::cout << "the pets window: " << SavePicture("pets_main_ui_storages") << "\n";
}

TEST_F(PetsMainUITest, SelectionDropsAndDoubleTapsMoveOnlyWhatTheModuleAllows) {
  const int32_t adult = Catch("lion_adult");
  const int32_t cub = Catch("lion_cub");
  // Pets go on guard only while the feeders hold food and water.
  Provide("food_water", 2, false);
  Provide("food_meat_fried", 2, true);
  PetsMainUI& window = Open();
  PetsEnclosureView& view = *window._enclosureView;
  EXPECT_TRUE(Shown(window._noPetView.Get())) << "each showing starts with nothing selected";
  EXPECT_FALSE(Shown(window._petView.Get()));

  // A tap selects; an exhaustion's redraw keeps the selection.
  TapOn(Slot(window, PetStorageType::Main, 0));
  ASSERT_EQ(view.Selected(), &Slot(window, PetStorageType::Main, 0));
  EXPECT_TRUE(Shown(window._petView.Get()));
  EXPECT_FALSE(Shown(window._noPetView.Get()));
  EXPECT_TRUE(Slot(window, PetStorageType::Main, 0).IsSelected());
  game.Root().GameEvents().PushEvent(EnclosureExhaustionEvent{});
  RunFor(0.1f);
  EXPECT_EQ(view.Selected(), &Slot(window, PetStorageType::Main, 0));

  // While a pet is dragged only guard and companion slots light up as targets.
  view.HighlightSlots(Slot(window, PetStorageType::Main, 0));
  EXPECT_FALSE(Slot(window, PetStorageType::Main, 2).IsHighlighted());
  EXPECT_TRUE(Slot(window, PetStorageType::Guard, 0).IsHighlighted());
  view.ResetHighlight();
  EXPECT_FALSE(Slot(window, PetStorageType::Guard, 0).IsHighlighted());

  // The cub dropped on a guard slot: no swap is sent, the module tells why.
  TransferFailsHeard heard;
  game.Root().GameEvents().SubscribeTo(BindEventHandler<&TransferFailsHeard::On>(&heard));
  EXPECT_EQ(Sent([&] { Drag(At(Slot(window, PetStorageType::Main, 1)), At(Slot(window, PetStorageType::Guard, 0))); }),
            std::vector<int32_t>{});
  EXPECT_EQ(heard.reasons, std::vector<FailedPetTransferReason>{FailedPetTransferReason::NotAdult});

  // The adult dropped on a guard slot is swapped there, and that slot is selected after the redraw.
  EXPECT_EQ(Sent([&] { Drag(At(Slot(window, PetStorageType::Main, 0)), At(Slot(window, PetStorageType::Guard, 1))); }),
            std::vector<int32_t>{Id<&PetsModule::SwapPetsElements>()});
  EXPECT_TRUE(Pets()->GetPetsStoragesInfoProvider().IsPetInStorage(adult, PetStorageType::Guard));
  EXPECT_EQ(view.Selected(), &Slot(window, PetStorageType::Guard, 1));
  EXPECT_EQ(Slot(window, PetStorageType::Guard, 1).PetId(), adult);
  EXPECT_FALSE(Shown(window._controls.SetGuardBtn.Get())) << "a guard pet has no to-guard button";
  EXPECT_TRUE(Shown(window._controls.SetMainBtn.Get()));

  // A double tap keeps a guard pet where it is.
  EXPECT_EQ(Sent([&] { DoubleTapOn(Slot(window, PetStorageType::Guard, 1)); }), std::vector<int32_t>{});
  // A storage change clears the selection.
  Pets().TryTransferPetElement(static_cast<int32_t>(PetStorageType::Guard), 1, static_cast<int32_t>(PetStorageType::Main));
  RunFor(0.2f);
  EXPECT_EQ(view.Selected(), nullptr);
  EXPECT_TRUE(Shown(window._noPetView.Get()));

  // Two adults fill the guard; a double tap on a main adult then still targets the guard
  // (the companion storage has no room at any grade), which swaps with its first slot.
  for (const int32_t id : {adult, Catch("lion_adult")}) {
    const auto& slots = *Pets()->GetPetsStoragesInfoProvider().GetStorage(PetStorageType::Main)->Elements;
    const auto at = std::find_if(slots.begin(), slots.end(), [id](const auto& slot) { return slot.PetId == id; });
    Pets().TryTransferPetElement(static_cast<int32_t>(PetStorageType::Main), static_cast<int32_t>(at - slots.begin()),
                                 static_cast<int32_t>(PetStorageType::Guard));
  }
  Catch("lion_adult");
  RunFor(0.2f);
  ASSERT_TRUE(Pets()->GetPetsStoragesInfoProvider().GetStorage(PetStorageType::Guard)->IsFilled());
  const int32_t firstGuard = Slot(window, PetStorageType::Guard, 0).PetId();
  int mainAdult = -1;
  for (int i = 0; i < Storage(window, PetStorageType::Main).ShownCount(); ++i) {
    const int32_t id = Slot(window, PetStorageType::Main, i).PetId();
    if (id != 0 && id != cub) mainAdult = i;
  }
  ASSERT_GE(mainAdult, 0);
  const int32_t moved = Slot(window, PetStorageType::Main, mainAdult).PetId();
  EXPECT_EQ(Sent([&] { DoubleTapOn(Slot(window, PetStorageType::Main, mainAdult)); }),
            std::vector<int32_t>{Id<&PetsModule::TryTransferPetElement>()});
  EXPECT_EQ(Slot(window, PetStorageType::Guard, 0).PetId(), moved);
  EXPECT_TRUE(Pets()->GetPetsStoragesInfoProvider().IsPetInStorage(firstGuard, PetStorageType::Main));

  // A save whose companion storage has a free slot: with the guard full, the double tap sends the
  // main adult there instead.
  for (SharedLogicCore* core : {&game.FirstCore(), &game.SecondCore()}) {
    auto& stored = dynamic_cast<PetsModuleState&>(core->template GetRequiredService<PetsModule>()->ModuleState());
    stored.PetsStorages->CompanionStorage = PetsStorage{List<::cairn::PetStorageElement>{::cairn::PetStorageElement{}}, 1};
  }
  Windows().Hide<PetsMainUI>();
  Open();
  int back = -1;
  for (int i = 0; i < Storage(window, PetStorageType::Main).ShownCount(); ++i)
    if (Slot(window, PetStorageType::Main, i).PetId() == firstGuard) back = i;
  ASSERT_GE(back, 0);
  EXPECT_EQ(Sent([&] { DoubleTapOn(Slot(window, PetStorageType::Main, back)); }),
            std::vector<int32_t>{Id<&PetsModule::TryTransferPetElement>()});
  EXPECT_TRUE(Pets()->GetPetsStoragesInfoProvider().IsPetInStorage(firstGuard, PetStorageType::Companion));
  game.Root().GameEvents().UnSubscribeTo(BindEventHandler<&TransferFailsHeard::On>(&heard));
  EXPECT_TRUE(game.CoresAgree());
  EXPECT_TRUE(game.Failures().empty());
}

TEST_F(PetsMainUITest, TheCardOfABabyAndOfTheAdultItGrowsInto) {
  const int32_t cub = Catch("lion_cub");
  PetsMainUI& window = Open();
  MainPetView& card = *window._petView;
  TapOn(Slot(window, PetStorageType::Main, 0));
  ASSERT_EQ(card.PetId(), cub);

  // A baby: no release, all-abilities, companion or guard button; speed-up while it grows.
  EXPECT_FALSE(Shown(window._controls.RemoveBtn.Get()));
  EXPECT_FALSE(Shown(card._showAllAbilitiesBtn.Get()));
  EXPECT_FALSE(Shown(window._controls.SetGuardBtn.Get()));
  EXPECT_FALSE(Shown(window._controls.SetCompanionBtn.Get()));
  EXPECT_TRUE(Shown(window._controls.SpeedUpBtn.Get()));
  EXPECT_FALSE(Shown(card._raisePetBtn.Get()));

  // Paused growth reads what the feeders lack; with both, the countdown.
  EXPECT_EQ(Text(card._raiseTimerLabel), "Growth paused: no food or water");
  Provide("food_water", 2, false);
  RunFor(1.2f);
  EXPECT_EQ(Text(card._raiseTimerLabel), "Growth paused: no food");
  Provide("food_meat_fried", 2, true);
  RunFor(1.2f);
  EXPECT_EQ(Text(card._raiseTimerLabel).rfind("Grows up in ", 0), 0u) << Text(card._raiseTimerLabel);

  // Selecting the shown pet again only refreshes it: the rarity is not drawn again.
  card._rarityLabel->SetText("kept");
  TapOn(Slot(window, PetStorageType::Main, 0));
  EXPECT_EQ(Text(card._rarityLabel), "kept");

  // Too few coins for the speed-up: the not-enough-coins dialog and no command.
  const int32_t cost = Pets()->GetGrowthInfoProvider().GetGrowthSpeedUpCost(cub);
  ASSERT_GT(cost, 0);
  const int64_t coins = MemberOf<MoneyModuleCmd>(game.Facade())->GetMoneyAmount();
  if (coins >= cost) MemberOf<MoneyModuleCmd>(game.Facade()).SpendMoney(static_cast<uint32_t>(coins - cost + 1));
  EXPECT_EQ(Sent([&] { TapOn(*window._controls.SpeedUpBtn); }), std::vector<int32_t>{});
  EXPECT_TRUE(YesNoDialog::IsActive(world)) << "the not-enough-coins dialog";
  YesNoDialog::DestroyCurrent(world);
  RunFor(0.2f);
  MemberOf<MoneyModuleCmd>(game.Facade()).AddMoney(static_cast<uint32_t>(cost));
  EXPECT_EQ(Sent([&] { TapOn(*window._controls.SpeedUpBtn); }), std::vector<int32_t>{Id<&PetsModule::SpeedUpPetGrowth>()});
  EXPECT_TRUE(Shown(card._raisePetBtn.Get())) << "growth over: the raise button";
  EXPECT_FALSE(Shown(window._controls.SpeedUpBtn.Get()));
  const engine::GameObject* babyModel = card._petModel->_modelRenderController->Model();
  ASSERT_NE(babyModel, nullptr);
  EXPECT_EQ(Sent([&] { TapOn(*card._raisePetBtn); }), std::vector<int32_t>{Id<&PetsModule::RaisePetStage>()});
  EXPECT_EQ(card._petModel->_modelRenderController->Model(), babyModel) << "baby and adult share a model: it stays";
  ASSERT_EQ(Pets()->GetPetState(cub)->Stage, PetStage::Adult);
  EXPECT_TRUE(Shown(window._controls.RemoveBtn.Get()));
  EXPECT_TRUE(Shown(card._showAllAbilitiesBtn.Get()));
  EXPECT_TRUE(Shown(card._level.Get()));
  EXPECT_EQ(Text(card._level), "Level 1");
  EXPECT_EQ(card._petModel->ShownName(), "lion_idle");
  std::cout << "the pet card: " << SavePicture("pets_main_ui_card") << "\n";

  // The rename takes only pet names.
  TapOn(*card._changeNameBtn);
  ChangeNameView* rename = Windows().Get<ChangeNameView>();
  ASSERT_NE(rename, nullptr);
  ASSERT_TRUE(Shown(rename));
  rename->_inputText->SetText("abcdefghi");
  EXPECT_FALSE(rename->_changeButton->Interactable());
  rename->_inputText->SetText("Leo_2");
  ASSERT_TRUE(rename->_changeButton->Interactable());
  EXPECT_EQ(Sent([&] { TapOn(*rename->_changeButton); }), std::vector<int32_t>{Id<&PetsModule::ChangePetName>()});
  EXPECT_EQ(Pets()->GetPetState(cub)->Name.value_or(""), "Leo_2");
  EXPECT_EQ(Text(card._name), "Leo_2");
  PressBack();
  RunFor(1.0f);
  ASSERT_FALSE(Shown(rename));

  // Release: the question first, then the command; the window forgets the pet.
  TapOn(*window._controls.RemoveBtn);
  ASSERT_TRUE(YesNoDialog::IsActive(world));
  YesNoDialog* question = YesNoDialog::Instance(world);
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(Sent([&] { TapOn(*question->GetParts().YesButton); }), std::vector<int32_t>{Id<&PetsModule::RemovePet>()});
  EXPECT_EQ(Pets()->GetPetState(cub), nullptr);
  EXPECT_TRUE(Shown(window._noPetView.Get()));
  EXPECT_TRUE(game.CoresAgree());
  EXPECT_TRUE(game.Failures().empty());
}

TEST_F(PetsMainUITest, TheTabStripSwitchesBetweenTheEnclosureWindowsWithTheOwnTabOn) {
  PetsMainUI& window = Open();
  PetsViewButtonsGroup& tabs = *window._viewButtons;
  EXPECT_TRUE(Shown(tabs._petsView.OnState.Get()));
  EXPECT_FALSE(tabs._petsView.ViewBtn->Interactable());
  EXPECT_TRUE(Shown(tabs._feederView.OffState.Get()));
  EXPECT_TRUE(tabs._feederView.ViewBtn->Interactable());
  TapOn(*tabs._feederView.ViewBtn);
  EXPECT_FALSE(Shown(&window));
  EnclosureFeederUI* feeder = Windows().Get<EnclosureFeederUI>();
  ASSERT_NE(feeder, nullptr);
  ASSERT_TRUE(Shown(feeder));
  PetsViewButtonsGroup& feederTabs = *feeder->_viewButtons;
  EXPECT_TRUE(Shown(feederTabs._feederView.OnState.Get()));
  EXPECT_TRUE(Shown(feederTabs._petsView.OffState.Get()));
  TapOn(*feederTabs._petsView.ViewBtn);
  EXPECT_FALSE(Shown(feeder));
  EXPECT_TRUE(Shown(&window));
  EXPECT_TRUE(TakeErrors().empty());
}

class EnclosureFeederUITest : public PetsMainUITest {
 protected:
  explicit EnclosureFeederUITest(bool withEnclosure = true) : PetsMainUITest(withEnclosure) {}
  EnclosureFeederUI& OpenFeeder() {
    EnclosureFeederUI& window = Windows().Show<EnclosureFeederUI>();
    RunFor(0.5f);
    return window;
  }
  // The inventory cell holding the item.
  InventoryElement& CellOf(EnclosureFeederUI& window, const char* item) {
    const int32_t slot = MemberOf<PlayerInventoryModuleCmd>(game.Facade()).Get().GetIndexOf(item);
    EXPECT_GE(slot, 0) << item;
    const int panel = slot < StorageViewCommon::kPocketSlots ? 0 : 1;
    BagView* bag = window._simpleStorageView->BagViews().at(static_cast<size_t>(panel)).Get();
    const int index = panel == 0 ? slot : slot - StorageViewCommon::kPocketSlots;
    return *dynamic_cast<InventoryElement*>(bag->inventoryElementsController->PooledCells().at(static_cast<size_t>(index)));
  }
  static float Bar(const engine::Ref<engine::Slider>& bar) { return bar ? bar->Value() : -1.0f; }
  static std::string Ratio(const EnclosureFeederUI::Feeder& feeder) {
    const std::string text = feeder.SupplyRatioText ? feeder.SupplyRatioText->GetText() : "";
    // The numbers, without the picture and colour tags.
    const size_t end = text.rfind("</color>");
    const size_t start = text.rfind('>', end == std::string::npos ? std::string::npos : end - 1);
    return end == std::string::npos || start == std::string::npos ? text : text.substr(start + 1, end - start - 1);
  }
  // Both cores' stored food supply set, as a save from a larger grade would hold it.
  void StoreFoodSupply(int32_t supply) {
    for (SharedLogicCore* core : {&game.FirstCore(), &game.SecondCore()})
      dynamic_cast<PetsModuleState&>(core->template GetRequiredService<PetsModule>()->ModuleState()).Provision->FoodSupply = supply;
  }
};

TEST_F(EnclosureFeederUITest, TheFeedersDrawTheSupplyWithinTheCapacityAndTheBarThePlacedStackWouldFill) {
  EnclosureFeederUI& window = OpenFeeder();
  // Grade 1: 10 of each; nothing yet, and with no pet nothing runs down.
  EXPECT_EQ(Ratio(window._food), "0 / 10");
  EXPECT_EQ(Ratio(window._water), "0 / 10");
  EXPECT_EQ(Text(window._food.RemainsText), "Food for ∞");
  EXPECT_FLOAT_EQ(Bar(window._food.FillRate), 0.0f);
  // A pet, and the empty supplies read as empty.
  Catch("lion_adult");
  RunFor(1.2f);
  EXPECT_EQ(Text(window._food.RemainsText), "No food left");
  EXPECT_EQ(Text(window._water.RemainsText), "No water left");

  // One piece of meat (5 points) in the food slot: the bar it would fill stands at 5 / 10.
  MemberOf<StoragesModuleCmd>(game.Facade()).Add(0, "food_meat_fried", 1, 0, 1.0f);
  RunFor(0.3f);
  EXPECT_EQ(Sent([&] { DoubleTapOn(CellOf(window, "food_meat_fried")); }),
            std::vector<int32_t>{Id<&PetsModule::SetItemForProvision>()});
  EXPECT_EQ(window._food.ItemElement->Item()->Id, "food_meat_fried");
  EXPECT_EQ(Text(window._food.ItemElement->_count), "1");
  EXPECT_FLOAT_EQ(Bar(window._food.ExpectedFillRate), 0.5f);
  EXPECT_EQ(Sent([&] { TapOn(*window._food.UseItemBtn); }), std::vector<int32_t>{Id<&PetsModule::FeedPets>()});
  EXPECT_EQ(Ratio(window._food), "5 / 10");
  EXPECT_FLOAT_EQ(Bar(window._food.FillRate), 0.5f);
  EXPECT_FALSE(window._food.ItemElement->Item() != nullptr) << "the slot was emptied into the supply";
  EXPECT_EQ(Text(window._food.RemainsText).rfind("Food for ", 0), 0u) << "the pet eats it";
  EXPECT_NE(Text(window._food.RemainsText), "Food for ∞");

  // A stored supply above the capacity reads the capacity, over a full bar.
  StoreFoodSupply(30);
  RunFor(1.2f);
  EXPECT_EQ(Ratio(window._food), "10 / 10");
  EXPECT_FLOAT_EQ(Bar(window._food.FillRate), 1.0f);
  StoreFoodSupply(10);
  EXPECT_TRUE(game.CoresAgree());
  std::cout << "the feeder window: " << SavePicture("enclosure_feeder_ui") << "\n";
}

TEST_F(EnclosureFeederUITest, FoodAndDrinkComeByDragOrDoubleTapTheFoodSlotFirst) {
  MemberOf<StoragesModuleCmd>(game.Facade()).Add(0, "food_water", 2, 0, 1.0f);
  MemberOf<StoragesModuleCmd>(game.Facade()).Add(0, "food_meat_fried", 2, 0, 1.0f);
  EnclosureFeederUI& window = OpenFeeder();

  // Water dropped on the food slot is refused; nothing is sent.
  EXPECT_EQ(Sent([&] { Drag(At(CellOf(window, "food_water")), At(*window._food.ItemElement)); }), std::vector<int32_t>{});
  EXPECT_EQ(window._food.ItemElement->Item(), nullptr);
  // A double tap on the water, which the food slot refuses, puts it in the water slot.
  EXPECT_EQ(Sent([&] { DoubleTapOn(CellOf(window, "food_water")); }),
            std::vector<int32_t>{Id<&PetsModule::SetItemForProvision>()});
  ASSERT_NE(window._water.ItemElement->Item(), nullptr);
  EXPECT_EQ(window._water.ItemElement->Item()->Id, "food_water");
  // Meat dragged onto the food slot goes there.
  EXPECT_EQ(Sent([&] { Drag(At(CellOf(window, "food_meat_fried")), At(*window._food.ItemElement)); }),
            std::vector<int32_t>{Id<&PetsModule::SetItemForProvision>()});
  ASSERT_NE(window._food.ItemElement->Item(), nullptr);
  EXPECT_EQ(window._food.ItemElement->Item()->Id, "food_meat_fried");
  EXPECT_EQ(Text(window._food.ItemElement->_count), "2");

  // While an inventory item is dragged only the feeder slots that take it light up.
  MemberOf<StoragesModuleCmd>(game.Facade()).Add(0, "food_water", 1, 0, 1.0f);
  RunFor(0.3f);
  window._simpleStorageView->ColoriseReceivers(CellOf(window, "food_water"));
  EXPECT_TRUE(window._water.ItemElement->IsHighlighted());
  EXPECT_FALSE(window._food.ItemElement->IsHighlighted());
  window._simpleStorageView->DeselectAll(false);
  EXPECT_FALSE(window._water.ItemElement->IsHighlighted());

  // The buttons empty the slots into the supplies.
  EXPECT_EQ(Sent([&] { TapOn(*window._water.UseItemBtn); }), std::vector<int32_t>{Id<&PetsModule::WaterPets>()});
  EXPECT_EQ(Sent([&] { TapOn(*window._food.UseItemBtn); }), std::vector<int32_t>{Id<&PetsModule::FeedPets>()});
  EXPECT_EQ(Ratio(window._water), "10 / 10");
  EXPECT_EQ(Ratio(window._food), "10 / 10");
  EXPECT_TRUE(game.CoresAgree());
  EXPECT_TRUE(game.Failures().empty());
}

class FeederWithoutEnclosureTest : public EnclosureFeederUITest {
 protected:
  FeederWithoutEnclosureTest() : EnclosureFeederUITest(false) {}
};

// With no enclosure there is no capacity: the feeders read 0 / 0 over empty bars.
TEST_F(FeederWithoutEnclosureTest, NoCapacityDrawsAnEmptyBarAndZeroOfZero) {
  EnclosureFeederUI& window = OpenFeeder();
  for (const EnclosureFeederUI::Feeder* feeder : {&window._food, &window._water}) {
    EXPECT_EQ(Ratio(*feeder), "0 / 0");
    EXPECT_FLOAT_EQ(Bar(feeder->FillRate), 0.0f);
    EXPECT_FLOAT_EQ(Bar(feeder->ExpectedFillRate), 0.0f);
  }
}

// The bundled document with the first enclosure's upgrade priced and the second's player level
// set.
std::shared_ptr<Definitions> EnclosureDefs(const std::string& upgradePrice, int secondPlayerLevel) {
  std::string doc = testsupport::BundledDefinitionsText();
  auto replaceIn = [&doc](const std::string& id, const std::string& from, const std::string& to) {
    const size_t record = doc.find("\"id\": \"\\\"" + id + "\\\"\"");
    const size_t at = doc.find(from, record);
    if (record == std::string::npos || at == std::string::npos) throw std::logic_error("no " + from + " in " + id);
    doc.replace(at, from.size(), to);
  };
  replaceIn("pet_enclosure_lvl_1", "\"upgradeItemPrice\": \"[]\"", "\"upgradeItemPrice\": \"" + upgradePrice + "\"");
  replaceIn("pet_enclosure_lvl_2", "\"playerLvl\": \"0\"", "\"playerLvl\": \"" + std::to_string(secondPlayerLevel) + "\"");
  return testsupport::GameDefinitionsFromText(doc);
}

class EnclosureUITest : public PetsMainUITest {
 protected:
  explicit EnclosureUITest(int secondPlayerLevel = 0, bool withEnclosure = true)
      : PetsMainUITest(withEnclosure, EnclosureDefs(R"([{\"wood\": 5, \"stone\": 3, \"coconut\": 1}])", secondPlayerLevel)) {}
  EnclosureUI& OpenInfo() {
    Windows().Hide<EnclosureUI>();
    EnclosureUI& window = Windows().Show<EnclosureUI>();
    RunFor(0.3f);
    return window;
  }
  // Each stat row as "label: now", with " -> next" while the next value shows.
  static std::vector<std::string> Rows(const EnclosureUI& window) {
    std::vector<std::string> rows;
    for (const auto* row : {&window._stats.Level, &window._stats.MainCapacity, &window._stats.GuardCapacity,
                            &window._stats.FoodCapacity, &window._stats.WaterCapacity, &window._stats.RestCapacity}) {
      const EnclosureStatElement& e = **row;
      rows.push_back(e._statLabel->GetText() + ": " + e._currentValue->GetText() +
                     (Shown(e._nextLvlValue.Get()) ? " -> " + e._nextLvlValue->GetText() : ""));
    }
    return rows;
  }
};

TEST_F(EnclosureUITest, TheGradeNowAndNextThePriceWithinTheRowsAndTheUpgradeStates) {
  EnclosureUI& window = OpenInfo();
  ASSERT_NE(window.BuildContainerId(), -1);
  EXPECT_EQ(Text(window._titleLabel), "Pet enclosure");
  EXPECT_EQ(Rows(window), (std::vector<std::string>{"Level: 1 -> 2", "Enclosure places: 4 -> 6", "Guard places: 2 -> 3",
                                                    "Food capacity: 10 -> 20", "Water capacity: 10 -> 20",
                                                    "Rest places: 2 -> 3"}));
  // A price of three items in two rows: the first two, in the price's order.
  ASSERT_EQ(window._requirementItems.size(), 2u);
  EXPECT_EQ(window._requirementItems[0]->Model().Item->Id, "wood");
  EXPECT_EQ(window._requirementItems[0]->Model().NeededCount, 5);
  EXPECT_EQ(window._requirementItems[1]->Model().Item->Id, "stone");
  EXPECT_EQ(window._requirementItems[1]->Model().NeededCount, 3);
  // Not enough of it: the reason and the way to find it.
  EXPECT_TRUE(Shown(window._whereToFindBtn.Get()));
  EXPECT_FALSE(Shown(window._upgradeBtn.Get()));
  EXPECT_EQ(Text(window._canNotUpgradeReasonText), "Resources are missing for this upgrade");
  // The pets constants' one description line.
  ASSERT_EQ(window.DescriptionElements().size(), 1u);
  EXPECT_TRUE(Shown(window.DescriptionElements()[0].Get()));
  EXPECT_EQ(window.DescriptionElements()[0]->_description->GetText(), "Pets on guard keep the home safe and gain experience.");

  // The price held: the upgrade button.
  for (const auto& [item, count] : {std::pair{"wood", 5}, {"stone", 3}, {"coconut", 1}})
    MemberOf<StoragesModuleCmd>(game.Facade()).Add(0, item, count, 0, 1.0f);
  OpenInfo();
  EXPECT_TRUE(Shown(window._upgradeBtn.Get()));
  EXPECT_FALSE(Shown(window._whereToFindBtn.Get()));
  EXPECT_FALSE(Shown(window._canNotUpgradeReasonText.Get()));
  EXPECT_EQ(window._requirementItems[0]->Model().OwnedCount, 5);
  std::cout << "the enclosure window: " << SavePicture("enclosure_ui") << "\n";

  // At the highest grade: the max-level block, and each row its value now alone.
  BuildingModuleCmd& building = MemberOf<BuildingModuleCmd>(game.Facade());
  ASSERT_TRUE(building.SpendForUpgrade(window.BuildContainerId()));
  building.Upgrade(window.BuildContainerId());
  OpenInfo();
  EXPECT_TRUE(Shown(window._maxLevelBlock.Get()));
  EXPECT_FALSE(Shown(window._canUpgradeBlock.Get()));
  EXPECT_EQ(Text(window._titleLabel), "Big pet enclosure");
  EXPECT_EQ(Rows(window), (std::vector<std::string>{"Level: 2", "Enclosure places: 6", "Guard places: 3",
                                                    "Food capacity: 20", "Water capacity: 20", "Rest places: 3"}));
  EXPECT_TRUE(game.CoresAgree());
}

class EnclosureUpgradeLevelTest : public EnclosureUITest {
 protected:
  EnclosureUpgradeLevelTest() : EnclosureUITest(5) {}
};

TEST_F(EnclosureUpgradeLevelTest, APlayerBelowTheNextGradesLevelIsToldTheLevel) {
  EnclosureUI& window = OpenInfo();
  EXPECT_TRUE(Shown(window._lowLvlBtn.Get()));
  EXPECT_EQ(Text(window._lowLvlBtnLabel), "Needs level 5");
  EXPECT_EQ(Text(window._canNotUpgradeReasonText), "A higher level is needed for this upgrade");
  EXPECT_FALSE(Shown(window._upgradeBtn.Get()));
}

class EnclosureUIWithoutEnclosureTest : public EnclosureUITest {
 protected:
  EnclosureUIWithoutEnclosureTest() : EnclosureUITest(0, false) {}
};

TEST_F(EnclosureUIWithoutEnclosureTest, NoEnclosureLeavesTheWindowEmptyUntilOneIsBuilt) {
  EnclosureUI& window = OpenInfo();
  EXPECT_EQ(window.BuildContainerId(), -1);
  EXPECT_EQ(Text(window._titleLabel), "");
  EXPECT_TRUE(window.DescriptionElements().empty());
  // Built later, the enclosure is found at the next showing.
  MemberOf<StoragesModuleCmd>(game.Facade()).Add(0, "pet_enclosure_lvl_1", 1, 0, 1.0f);
  ASSERT_GE(MemberOf<BuildingModuleCmd>(game.Facade()).SpendAndApplyOnFoundationBuild(kPetsHome, "pet_enclosure_lvl_1", 0, 10, 8), 0);
  OpenInfo();
  EXPECT_NE(window.BuildContainerId(), -1);
  EXPECT_EQ(Text(window._titleLabel), "Pet enclosure");
  EXPECT_EQ(window.DescriptionElements().size(), 1u);
}

}  // namespace
}  // namespace cairn::ui

