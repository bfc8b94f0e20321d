// The equipment: the slot rule, every equip command with its events, the refusals that leave
// everything as it was, the stat bonuses and the read queries.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/defs/definition_catalogue.h"
#include "core/random/argument_errors.h"
#include "equipment_test_support.h"
#include "items_core.h"
#include "logic/items/equipment_module.h"
#include "logic/items/player_inventory_module.h"
#include "logic/items/storages_module.h"
#include "tests/logic/items/items_test_defs.h"

namespace cairn::items_test {
namespace {

using Names = std::vector<std::string>;
// Commands are addressed by this module name and a method name, both plain text, so a wrong name
// shows up only when the test runs, not when it is built.
constexpr const char* kEquipment = "CommonModules.EquipmentModule";

// The member order matters: heard subscribes through c.Events(), so c has to be built first and is
// destroyed last. For the same reason heard misses whatever is pushed while the core is being
// built.
struct EquipCore {
  ItemsCore c;
  EquipmentEvents heard{c.Events()};

  EquipmentModule& Equipment() const { return c.Equipment(); }
  // Returns void because ASSERT_EQ may only be used in a void function. A failed assertion leaves
  // Run alone; the calling test goes on with its next statement.
  template <class... A>
  void Run(std::string_view method, const A&... args) {
    // Success means that the command was carried out, not that anything was equipped. The refusal
    // tests send their commands through here too, so a refused command also has to report Success,
    // and its lack of effect must be checked separately.
    const auto result = c.Run(kEquipment, method, args...);
    ASSERT_EQ(result.ResultCode, CommandResultCode::Success) << method;
  }
  // Gives the empty string both for an empty slot and for a stack whose hash resolves to no item
  // id, so comparing with an id is enough to prove that the slot is filled.
  std::string At(EquipType slot) const {
    const auto id = Equipment().GetEquip(slot).ItemId();
    return Equipment().IsEmpty(slot) || !id ? "" : std::string(*id);
  }
  // The inventory's and the equipment's slots as text, to show that nothing moved.
  std::string Everything() const {
    // One entry per slot in slot order, the inventory first: sword x 1 becomes "swordx1,", an
    // empty slot "-,", and each storage ends with "|". Because empty slots are written too, a move
    // within a storage or a changed capacity alters the text. Durability and collected count are
    // not part of it.
    std::string text;
    // The casts give both pointers the same type, which the braced list needs in order to be
    // deduced.
    for (const auto* storage : {static_cast<const IStorage*>(&c.Inventory()), static_cast<const IStorage*>(&Equipment())}) {
      for (const GameItemsStack& stack : storage->GetAllElements()) {
        const auto id = stack.ItemId();
        text += (stack.IsEmpty() || !id ? std::string("-") : std::string(*id) + "x" + std::to_string(stack.Count)) + ",";
      }
      text += "|";
    }
    return text;
  }
  // The collected count equals the count, so nothing is left to credit and no OnGetItem event
  // disturbs the lists the tests compare. Durability is 0, which lets a test tell a kept
  // durability from a refilled one.
  void Put(int32_t slot, const std::string& id, int32_t count = 1) { c.Inventory().SetAt(slot, id, count, count, 0); }
};

// Builds ItemsCore directly instead of EquipCore, because the presets must be in the definitions
// before the core exists.
TEST(EquipmentModule, ANewGameWearsThePresetsWithoutAnEvent) {
  const std::string presets =
      ",{\"TypeName\":\"CommonModules.PlayerEquipPreset\",\"Data\":[{\"equipItemId\":" + Quoted("helm") +
      ",\"durabilityPercent\":0.5,\"equipType\":" + Quoted("Helm") + ",\"count\":1}]}]";
  std::string document = Document();
  // Drops the document's closing bracket; the presets text starts with a comma and brings its own
  // bracket, so the result is again one array with one more table.
  document.pop_back();
  static const DefinitionCatalogue catalogue = MakeCatalogue();
  auto defs = std::make_shared<Definitions>(Definitions::FromDocument(document + presets, catalogue, 1));
  ItemsCore c(ItemsLibrary(), defs);
  const GameItemsStack& helm = c.Equipment().GetEquip(EquipType::Helm);
  EXPECT_EQ(helm.ItemHash, GameItemHashName("helm"));
  // Half of the helm's full durability of 50, from durabilityPercent 0.5.
  EXPECT_EQ(helm.DurabilityValue, 25);
  EXPECT_EQ(helm.CollectedCount, 1);
  EXPECT_EQ(c.Equipment().GetAllElements().size(), 16u);
  // The core's own recorder is asked, since an EquipmentEvents made now would have subscribed too
  // late to hear the start.
  EXPECT_TRUE(c.Recorder->Names.empty());
  // Worn from the start, so its bonus counts from the start: physArm 3 and the flat bonus 2.
  EXPECT_EQ(c.Equipment().Bonuses().At(Stats::PhysicalDefence).Abs, 5.0f);
}

// Asks the slot rule directly, without moving anything, so all cases can share one box with an
// item of each kind in slots 0 to 5.
TEST(EquipmentModule, TheSlotRuleTakesEachKindIntoItsOwnSlots) {
  EquipCore e;
  const int32_t box = e.c.Storages().RegisterStorage(8);
  IStorage& storage = *e.c.Storages().GetById(box);
  const char* items[] = {"helm", "plate", "sword", "apple", "bag6", "stone"};
  for (int32_t i = 0; i < 6; ++i) storage.SetAt(i, items[i], 1, 1, 0);
  // The box has 8 slots and six items, so slot 6 is a valid but empty place. Equipping from an
  // empty place means taking off, and the table shows that this is accepted for Helm and Bag but
  // not for Amulet, Ring1 or None.
  const int32_t empty = 6;
  struct Case {
    int32_t Slot;
    EquipType Type;
    bool Fits;
  };
  const Case cases[] = {
      {0, EquipType::Helm, true},          {1, EquipType::Helm, false},   {1, EquipType::Plate, true},
      {empty, EquipType::Helm, true},      {2, EquipType::MainWeapon, true}, {2, EquipType::OffhandWeapon, true},
      {3, EquipType::MainWeapon, false},   {3, EquipType::Fastslot2, true},  {2, EquipType::Fastslot, false},
      {4, EquipType::Bag, true},           {empty, EquipType::Bag, true},    {5, EquipType::Bag, false},
      {0, EquipType::Amulet, false},       {empty, EquipType::Amulet, false}, {empty, EquipType::None, false},
      {0, EquipType::Shield, false},       {empty, EquipType::Ring1, false},
  };
  // Slot 6 lies beyond the six names, so the message clamps the index to 5 to stay inside the
  // array. It then prints "stone" for the empty place, and the slot number beside it tells the two
  // apart.
  for (const Case& k : cases)
    EXPECT_EQ(e.Equipment().CanEquip(box, k.Slot, k.Type), k.Fits)
        << items[std::min(k.Slot, 5)] << " (slot " << k.Slot << ") into " << *EnumName(k.Type);
  // The target place is occupied, yet taking off is allowed, because what lies there is a plate
  // and fits the Plate slot in exchange.
  EXPECT_EQ(e.Equipment().CanUnEquipSlot(box, 1, EquipType::Plate), true);
}

TEST(EquipmentModule, TheBagSlotTakesNothingWhileItemsLieInTheBagsSlots) {
  EquipCore e;
  e.Put(0, "bag6");
  e.Run("EquipBag", 0, 0);
  EXPECT_EQ(e.At(EquipType::Bag), "bag6");
  // The inventory has 10 slots of its own and bag6 adds 6, so the bag's slots are 10 to 15.
  EXPECT_EQ(e.c.Inventory().GetMaxCapacity(), 16);
  e.Put(1, "bag4");
  // Slot 2 is empty, so this asks about taking the bag off; the next line asks about swapping it
  // for the bag4 in slot 1. Both are allowed while slots 10 to 15 are empty.
  EXPECT_TRUE(e.Equipment().CanEquip(0, 2, EquipType::Bag));
  EXPECT_TRUE(e.Equipment().CanEquip(0, 1, EquipType::Bag));
  // Slot 12 is one of the bag's slots. The stone there is enough to turn both answers around,
  // although the places asked about have not changed.
  e.Put(12, "stone", 2);
  EXPECT_FALSE(e.Equipment().CanEquip(0, 2, EquipType::Bag));
  EXPECT_FALSE(e.Equipment().CanEquip(0, 1, EquipType::Bag));
}

// Commands that would break a slot's rule, or drop what lies in the bag's slots, change nothing
// and push nothing, whatever the caller tested before.
TEST(EquipmentModule, EquipCommandsRefuseWhatDoesNotFitAndChangeNothing) {
  EquipCore e;
  e.Put(0, "bag6");
  e.Run("EquipBag", 0, 0);
  // Slot 0 is free again because bag6 has moved from it into the Bag slot.
  e.Put(0, "bag4");
  e.Put(1, "plate");
  e.Put(2, "sword");
  e.Put(3, "stone", 3);
  e.Put(12, "rope", 2);  // in the bag's slots
  // Thirteen slots, so that a bag can lie at index 12, the same index as the rope. In another
  // storage that index is no bag slot, so this bag is refused because of the rope and not because
  // of where it lies.
  const int32_t box = e.c.Storages().RegisterStorage(13);
  e.c.Storages().GetById(box)->SetAt(12, "bag4", 1, 1, 0);
  // Taken after the whole setup, and both event lists are emptied after it, so anything that
  // differs later comes from the commands under test.
  const std::string before = e.Everything();
  e.heard.Names.clear();
  e.c.Recorder->Names.clear();

  struct Case {
    const char* What;
    std::function<void()> Send;
  };
  // Slots 0 to 3 hold bag4, plate, sword and stone, and slot 5 is empty, which turns an equip
  // command into a request to take off. The lambdas hold e by reference and run only in the loop
  // below.
  const Case cases[] = {
      {"a bag swap through EquipArmor", [&] { e.Run("EquipArmor", 0, 0, EquipType::Bag); }},
      {"taking the bag off through EquipArmor", [&] { e.Run("EquipArmor", 0, 5, EquipType::Bag); }},
      {"a plate into the helm slot", [&] { e.Run("EquipArmor", 0, 1, EquipType::Helm); }},
      {"a sword through EquipArmor", [&] { e.Run("EquipArmor", 0, 2, EquipType::MainWeapon); }},
      {"stone through EquipArmor into a quick-use slot", [&] { e.Run("EquipArmor", 0, 3, EquipType::Fastslot); }},
      {"a bag swap through EquipBag", [&] { e.Run("EquipBag", 0, 0); }},
      {"a bag from another storage while the bag's slots hold items", [&] { e.Run("EquipBag", box, 12); }},
      {"taking the bag off through EquipBag", [&] { e.Run("EquipBag", 0, 5); }},
      {"stone through EquipBag", [&] { e.Run("EquipBag", 0, 3); }},
      {"stone into the main hand", [&] { e.Run("EquipWeapon", 0, 3); }},
      {"stone into the off hand", [&] { e.Run("EquipOffHandWeapon", 0, 3); }},
      {"stone into the main hand on use", [&] { e.Run("EquipMainWeaponOnUse", 0, 3); }},
      {"the bag out onto the stone", [&] { e.Run("UnEquipSlot", 0, 3, EquipType::Bag); }},
      {"the bag out while its slots hold items", [&] { e.Run("UnEquipSlot", 0, 5, EquipType::Bag); }},
  };
  // All cases run on the same core without a reset and are compared with the same text, so if one
  // command did move something, the cases after it would fail as well; the first failure is the
  // one to look at.
  for (const Case& k : cases) {
    k.Send();
    EXPECT_EQ(e.Everything(), before) << k.What;
    EXPECT_TRUE(e.heard.Names.empty()) << k.What;
    EXPECT_TRUE(e.c.Recorder->Names.empty()) << k.What;
  }
  EXPECT_EQ(e.c.Inventory().Count("rope"), 2) << "what lies in the bag's slots stays";
}

// Taken off into one of its own slots, the bag would go with them when the inventory shrinks.
TEST(EquipmentModule, TheBagNeverGoesIntoItsOwnSlots) {
  EquipCore e;
  e.Put(0, "bag6");
  e.Run("EquipBag", 0, 0);
  // Slot 12 is empty and no item lies in slots 10 to 15, so only the position of the target can be
  // the reason for the refusal; slot 4 is accepted in the same state.
  EXPECT_FALSE(e.Equipment().CanEquip(0, 12, EquipType::Bag));
  EXPECT_TRUE(e.Equipment().CanEquip(0, 4, EquipType::Bag));
  // Both commands that could put the bag there are tried, and the bag has to be still on after
  // them.
  e.Run("UnEquipSlot", 0, 12, EquipType::Bag);
  e.Run("EquipArmor", 0, 12, EquipType::Bag);
  EXPECT_EQ(e.At(EquipType::Bag), "bag6");
  // Slot 4 is one of the inventory's own, so it outlives the shrinking from 16 slots to 10 and the
  // bag can be found there afterwards.
  e.Run("UnEquipSlot", 0, 4, EquipType::Bag);
  EXPECT_EQ(e.c.Inventory().Count("bag6"), 1);
  EXPECT_EQ(e.c.Inventory().GetMaxCapacity(), 10);
}

// Equipping a smaller bag on the way shrinks the inventory under the walk.
TEST(EquipmentModule, EquippingEverythingSurvivesASmallerBag) {
  EquipCore e;
  e.Put(0, "bag6");
  e.Run("EquipBag", 0, 0);
  e.Put(3, "bag4");
  ASSERT_EQ(e.c.Run(kEquipment, "EquipAllFromInventory").ResultCode, CommandResultCode::Success);
  EXPECT_EQ(e.At(EquipType::Bag), "bag4");
  // 10 own slots and 4 from the bag. The walk started on 16 slots, so slots 14 and 15 disappear
  // while it is under way, and an end fixed at the start would lead past the storage.
  EXPECT_EQ(e.c.Inventory().GetMaxCapacity(), 14);
  // The larger bag taken off stays in the inventory; the walk must not lose it or put it back on.
  EXPECT_EQ(e.c.Inventory().Count("bag6"), 1);
}

TEST(EquipmentModule, ABagLyingInTheBagsOwnSlotsIsNeverEquipped) {
  EquipCore e;
  const int32_t box = e.c.Storages().RegisterStorage(13);
  e.c.Storages().GetById(box)->SetAt(12, "bag6", 1, 1, 0);
  e.c.Inventory().GetAllElements();  // the inventory has no slot 12 without a bag
  e.Run("EquipBag", box, 12);
  EXPECT_EQ(e.At(EquipType::Bag), "bag6") << "slot 12 of another storage is no bag slot";
  // The inventory has a slot 12 only now that bag6 has raised it from 10 slots to 16, so this line
  // has to follow the first EquipBag.
  e.Put(12, "bag4");
  e.Run("EquipBag", 0, 12);
  EXPECT_EQ(e.At(EquipType::Bag), "bag6");
  EXPECT_EQ(e.c.Inventory().Count("bag4"), 1);
}

TEST(EquipmentModule, EquippingAndTakingOffPushTheirEventsInOrder) {
  EquipCore e;
  e.Put(0, "sword");
  e.Put(1, "helm");
  // Storage 0 is the inventory and storage 1 the equipment. The lists are compared whole, so the
  // number of events and their order are part of the contract.
  e.Run("EquipWeapon", 0, 0);
  // The inventory reports the emptied slot itself, then the move reports both storages.
  EXPECT_EQ(e.heard.Names, (Names{"StorageChange 0", "StorageChange 0", "StorageChange 1", "EquipmentChange",
                                  "Equip sword", "WeaponChange"}));
  // Put stored the sword with durability 0, and moving it into the hand does not refill it, unlike
  // an item that TryEquipWithItem receives.
  EXPECT_EQ(e.Equipment().GetEquip(EquipType::MainWeapon).DurabilityValue, 0) << "kept as it was";
  e.heard.Names.clear();
  e.Run("EquipWeapon", 0, 5);  // an empty place: the sword comes off
  // Taking off pushes no Equip event, and the inventory reports once instead of twice because no
  // slot of it was emptied.
  EXPECT_EQ(e.heard.Names, (Names{"StorageChange 0", "StorageChange 1", "EquipmentChange", "WeaponChange keep"}));
  EXPECT_EQ(e.c.Inventory().Count("sword"), 1);
  e.heard.Names.clear();
  e.Run("EquipArmor", 0, 1, EquipType::Helm);
  // For armour EquipmentChange comes last, after Equip and ArmorChange, while for a weapon it
  // comes before Equip. A listener must not rely on one order for both.
  EXPECT_EQ(e.heard.Names,
            (Names{"StorageChange 0", "StorageChange 0", "StorageChange 1", "Equip helm", "ArmorChange",
                   "EquipmentChange"}));
  e.heard.Names.clear();
  e.Run("UnEquipSlot", 0, 7, EquipType::Helm);
  EXPECT_EQ(e.heard.Names, (Names{"StorageChange 0", "StorageChange 1", "ArmorChange", "EquipmentChange"}));
  EXPECT_EQ(e.c.Inventory().Count("helm"), 1);
}

TEST(EquipmentModule, SwitchingSwapsTheHandsWithItsEventsAndAlwaysAnnouncesTheSwitch) {
  EquipCore e;
  // With both hands empty SwitchWeapon pushes nothing, whereas SwitchWeaponSlot still announces
  // itself, so the one event in the list belongs to the second command.
  e.Run("SwitchWeapon");
  e.Run("SwitchWeaponSlot");
  EXPECT_EQ(e.heard.Names, (Names{"SwitchWeaponSlot None"})) << "both hands empty: nothing to switch";
  e.Put(0, "sword");
  e.Run("EquipWeapon", 0, 0);
  e.heard.Names.clear();
  e.Run("SwitchWeapon");
  // Both places of the move lie in the equipment, hence storage 1 twice. WeaponChange comes three
  // times and EquipmentChange twice for a single switch, so listeners have to bear repeats.
  EXPECT_EQ(e.heard.Names, (Names{"StorageChange 1", "StorageChange 1", "Equip sword", "WeaponChange", "WeaponChange",
                                  "EquipmentChange", "WeaponChange", "EquipmentChange"}));
  EXPECT_EQ(e.At(EquipType::OffhandWeapon), "sword");
  EXPECT_TRUE(e.Equipment().IsEmpty(EquipType::MainWeapon));
}

TEST(EquipmentModule, DeletingDestroysOnlyWhatItsRulesAllow) {
  EquipCore e;
  e.Put(0, "sword");
  e.Put(1, "axe");
  e.Run("EquipWeapon", 0, 0);
  e.Run("EquipOffHandWeapon", 0, 1);
  e.heard.Names.clear();
  // The main hand can be cleared only after the off hand, which is why the same command is refused
  // here and succeeds further down.
  e.Run("DeleteSlotItem", EquipType::MainWeapon);
  EXPECT_EQ(e.At(EquipType::MainWeapon), "sword") << "not while the off hand holds a weapon";
  EXPECT_TRUE(e.heard.Names.empty());
  e.Run("DeleteSlotItem", EquipType::OffhandWeapon);
  // Deleting moves nothing between storages, so there is no StorageChange.
  EXPECT_EQ(e.heard.Names, (Names{"EquipmentChange", "WeaponChange"}));
  e.Run("DeleteSlotItem", EquipType::MainWeapon);
  EXPECT_TRUE(e.Equipment().IsEmpty(EquipType::MainWeapon));
  e.heard.Names.clear();
  e.Run("DeleteSlotItem", EquipType::Amulet);
  EXPECT_TRUE(e.heard.Names.empty());
  // For a slot that deletion does not cover, the log entry is the only trace: the command still
  // reports Success and pushes no event.
  EXPECT_NE(std::find(e.c.Log->begin(), e.c.Log->end(), "Error Not implemented delete for Amulet"), e.c.Log->end());
}

TEST(EquipmentModule, ReceivedItemsGoStraightIntoFreeSlotsAtFullDurability) {
  EquipCore e;
  // Returns how many were equipped, 0 when none was. No durability is passed, so the item gets its
  // full one: 100 for the sword, 50 for the helm.
  EXPECT_EQ(e.Equipment().TryEquipWithItem("sword", 1, std::nullopt), 1);
  EXPECT_EQ(e.Equipment().GetEquip(EquipType::MainWeapon).DurabilityValue, 100);
  EXPECT_EQ(e.heard.Names, (Names{"OnGetItem sword 1 1", "EquipmentChange", "Equip sword", "WeaponChange",
                                  "GetAndEquip sword 1"}));
  // Refused although the off hand is free: a received weapon goes on only while both hands are
  // empty. EquipAllFromInventory, by contrast, does fill the off hand.
  EXPECT_EQ(e.Equipment().TryEquipWithItem("axe", 1, std::nullopt), 0) << "a hand is taken";
  EXPECT_EQ(e.Equipment().TryEquipWithItem("helm", 1, std::nullopt), 1);
  EXPECT_EQ(e.Equipment().GetEquip(EquipType::Helm).DurabilityValue, 50);
  EXPECT_EQ(e.Equipment().TryEquipWithItem("helm", 1, std::nullopt), 0) << "the helm slot is taken";
  EXPECT_EQ(e.Equipment().TryEquipWithItem("bag4", 1, std::nullopt), 1);
  EXPECT_EQ(e.c.Inventory().GetMaxCapacity(), 14);
  EXPECT_EQ(e.Equipment().TryEquipWithItem("stone", 5, std::nullopt), 0);
  // An unknown id counts as not equipped and gives 0 instead of throwing.
  EXPECT_EQ(e.Equipment().TryEquipWithItem("no_such_item", 1, std::nullopt), 0);
}

TEST(EquipmentModule, EverythingEquippableInTheInventoryGoesOn) {
  EquipCore e;
  // The slot numbers decide the outcome, as weapons are taken in slot order: the sword gets the
  // main hand, the axe the off hand, and the fists in slot 4 come too late.
  e.Put(0, "stone", 2);
  e.Put(1, "helm");
  e.Put(2, "sword");
  e.Put(3, "axe");
  e.Put(4, "fists");
  e.Put(5, "bag4");
  e.Run("EquipAllFromInventory");
  EXPECT_EQ(e.At(EquipType::Helm), "helm");
  EXPECT_EQ(e.At(EquipType::MainWeapon), "sword");
  EXPECT_EQ(e.At(EquipType::OffhandWeapon), "axe");
  EXPECT_EQ(e.At(EquipType::Bag), "bag4");
  EXPECT_EQ(e.c.Inventory().Count("fists"), 1) << "both hands were taken";
  EXPECT_EQ(e.c.Inventory().Count("stone"), 2);
}

TEST(EquipmentModule, UnequippingIntoAFullStorageKeepsWhatFindsNoSlot) {
  EquipCore e;
  e.Put(0, "sword");
  e.Put(1, "helm");
  e.Put(2, "plate");
  e.Run("EquipAllFromInventory");
  // Two slots for three worn items, so exactly one must stay on. The helm and the plate go before
  // the weapon.
  const int32_t corpse = e.c.Storages().RegisterStorage(2);
  e.heard.Names.clear();
  e.Equipment().UnEquipAllToStorage(corpse);
  const auto& slots = e.c.Storages().GetAllElements(corpse);
  EXPECT_EQ(std::string(*slots[0].ItemId()), "helm");
  EXPECT_EQ(std::string(*slots[1].ItemId()), "plate");
  EXPECT_EQ(e.At(EquipType::MainWeapon), "sword") << "no slot was left for it: it stays on";
  // Each piece of armour reports its own move and ArmorChange, but EquipmentChange comes once, at
  // the end. The sword that stayed on adds nothing.
  EXPECT_EQ(e.heard.Names, (Names{"StorageChange 1", "StorageChange " + std::to_string(corpse), "ArmorChange",
                                  "StorageChange 1", "StorageChange " + std::to_string(corpse), "ArmorChange",
                                  "EquipmentChange"}));
}

TEST(EquipmentModule, ArmourGivesItsBonusesAndWeaponsNone) {
  EquipCore e;
  e.Put(0, "plate");
  e.Put(1, "sword");
  e.Run("EquipArmor", 0, 0, EquipType::Plate);
  e.Run("EquipWeapon", 0, 1);
  const AbsPctModificator defence = e.Equipment().Bonuses().At(Stats::PhysicalDefence);
  EXPECT_EQ(defence.Abs, 12.0f);
  EXPECT_EQ(defence.Pct, 0.0f);
  EXPECT_EQ(e.Equipment().Bonuses().At(Stats::ElementalDefence).Abs, 1.0f);
  EXPECT_EQ(e.Equipment().Bonuses().At(Stats::Accuracy).Abs, 0.0f) << "the sword's own bonus is not the equipment's";
  // There is an entry for every stat, also for those without a bonus, so a lookup such as the one
  // for Accuracy finds 0 instead of a missing key.
  EXPECT_EQ(e.Equipment().Bonuses().Count(), static_cast<int32_t>(StatUtil::AllStats().size()));
  e.Run("DeleteSlotItem", EquipType::Plate);
  // Removing the plate takes its 12 away again, so the bonuses follow the slots and do not pile
  // up.
  EXPECT_EQ(e.Equipment().Bonuses().At(Stats::PhysicalDefence).Abs, 0.0f);
}

TEST(EquipmentModule, QueriesReadTheSlots) {
  EquipCore e;
  EXPECT_TRUE(e.Equipment().IsUnarmed());
  // An empty main hand counts as holding weapon_hand, of type Hands, so requirements for bare
  // hands are met without any item in the slot.
  EXPECT_TRUE(e.Equipment().IsWeaponEquipped("weapon_hand"));
  EXPECT_TRUE(e.Equipment().IsEquipped(Dictionary<ItemType, int32_t>{{ItemType::Hands, 1}}));
  // With no requirements at all IsEquipped is true, since nothing is unmet, and AnyEquipped is
  // false, since nothing is matched.
  EXPECT_TRUE(e.Equipment().IsEquipped(Dictionary<ItemType, int32_t>{}));
  EXPECT_FALSE(e.Equipment().AnyEquipped(Dictionary<ItemType, int32_t>{}));
  EXPECT_TRUE(e.Equipment().AnyEquipped(Dictionary<std::string, int32_t>{{"weapon_hand", 1}}));
  EXPECT_FALSE(e.Equipment().CanSwitchWeapon());

  e.Put(0, "sword");
  e.Put(1, "axe");
  e.Put(2, "helm");
  e.Run("EquipAllFromInventory");
  EXPECT_FALSE(e.Equipment().IsUnarmed());
  EXPECT_EQ(e.Equipment().GetCurrentEquippedWeaponMode(), EquippedWeaponMode::OneHanded);
  EXPECT_EQ(e.Equipment().GetEquipmentGearScore(), 12 + 5) << "the off hand's axe does not count";
  // Only the helm's physArm of 3 counts here; its flat bonus of 2, which makes Bonuses() report 5,
  // is left out.
  EXPECT_EQ(e.Equipment().GetTotalPhysArmor(), 3);
  // For type requirements both hands count, unlike for the gear score above.
  EXPECT_TRUE(e.Equipment().IsEquipped(Dictionary<ItemType, int32_t>{{ItemType::Swords, 1}, {ItemType::Axes, 1}}));
  EXPECT_FALSE(e.Equipment().IsEquipped(Dictionary<ItemType, int32_t>{{ItemType::Hands, 1}}));
  EXPECT_TRUE(e.Equipment().IsEquipped(Dictionary<std::string, int32_t>{{"helm", 1}}));
  // The number is a minimum to be worn, and one helm does not make two.
  EXPECT_FALSE(e.Equipment().IsEquipped(Dictionary<std::string, int32_t>{{"helm", 2}}));
  EXPECT_TRUE(e.Equipment().CanSwitchWeapon());
  EXPECT_TRUE(e.Equipment().IsWeaponEquipped("sword"));
  EXPECT_FALSE(e.Equipment().IsBagEquipped("bag4"));
  EXPECT_EQ(e.Equipment().GetAllEquippedArmor().size(), 1u);
  const auto& equipped = e.Equipment().GetAllEquipped();
  EXPECT_EQ(&equipped, &e.Equipment().GetAllEquipped()) << "the module's own map";
  EXPECT_EQ(equipped.At(EquipType::Helm)->Id, "helm");
  // Everything put into the inventory has gone on, so nothing equippable is left in storage 0.
  EXPECT_TRUE(e.Equipment().HasAnyEquipAbleInStorage(0) == false);
  // Asked by item id, not by slot. The sword gives 100, its full durability, although Put stored
  // this one with 0.
  EXPECT_EQ(e.Equipment().GetDurability("sword"), 100);
  EXPECT_EQ(e.Equipment().GetDurability("stone"), 0);
}

TEST(EquipmentModule, TheEquipmentCreditsWhatArrivesUncollected) {
  EquipCore e;
  // Three apples of which one is already collected: the missing 3 - 1 = 2 are credited by the
  // event, and the collected count then rises to 3.
  e.Equipment().SetAt(static_cast<int32_t>(EquipType::Fastslot), "apple", 3, 1, 0);
  EXPECT_EQ(e.heard.Names, (Names{"OnGetItem apple 2 1"}));
  EXPECT_EQ(e.Equipment().GetEquip(EquipType::Fastslot).CollectedCount, 3);
  // Apples stack to 3, so a count of 4 is rejected; the next line is rejected because 2 collected
  // exceed a count of 1.
  EXPECT_THROW(e.Equipment().SetAt(static_cast<int32_t>(EquipType::Fastslot2), "apple", 4, 0, 0), ArgumentError);
  EXPECT_THROW(e.Equipment().SetAt(static_cast<int32_t>(EquipType::Fastslot2), "apple", 1, 2, 0), ArgumentError);
  e.Equipment().RemoveOneAt(EquipType::Fastslot);
  EXPECT_EQ(e.Equipment().GetEquip(EquipType::Fastslot).Count, 2);
}

TEST(EquipmentModule, SessionStartReestablishesTheBagSlots) {
  EquipCore e;
  e.Put(0, "bag6");
  e.Run("EquipBag", 0, 0);
  e.heard.Names.clear();
  e.c.Run("CommonModules.SessionStartSystemModule", "RegisterSessionStart");
  // Searched for instead of compared as a whole list, since a session start may push other events
  // too.
  EXPECT_NE(std::find(e.heard.Names.begin(), e.heard.Names.end(), "BugChange bag6"), e.heard.Names.end());
  EXPECT_EQ(e.c.Inventory().GetMaxCapacity(), 16);
}

}  // namespace
}  // namespace cairn::items_test

namespace cairn::items_test {
namespace {

// The load refuses definitions the equipment would fail on later, naming the record.
TEST(EquipmentDefinitions, TheLoadRefusesPresetsAndHandsTheEquipmentWouldFailOn) {
  static const DefinitionCatalogue catalogue = MakeCatalogue();
  auto withPreset = [](const std::string& id, const std::string& slot, int count) {
    std::string document = Document();
    document.pop_back();
    return document + ",{\"TypeName\":\"CommonModules.PlayerEquipPreset\",\"Data\":[{\"equipItemId\":" + Quoted(id) +
           ",\"durabilityPercent\":1,\"equipType\":" + Quoted(slot) + ",\"count\":" + std::to_string(count) + "}]}]";
  };
  // The record is cut out by its exact text together with its leading comma, which keeps the array
  // valid. WeaponRecord must get the same arguments as in Document(); otherwise find returns npos
  // and erase throws.
  std::string noHands = Document();
  const std::string hands = "," + WeaponRecord("weapon_hand", 0, "Hands", "", "");
  noHands.erase(noHands.find(hands), hands.size());
  struct Case {
    std::string Document;
    std::string Reason;  // empty: accepted
  };
  // The counts sit on the borders: 3 apples fill a stack of 3 and pass, 4 do not, and 0 is below
  // the minimum of 1. The reasons are fragments of the message, so the full wording stays free.
  const Case cases[] = {
      {withPreset("helm", "Helm", 1), ""},
      {withPreset("apple", "Fastslot2", 3), ""},
      {noHands, "no CommonModules.Weapon record has the id \"weapon_hand\""},
      {withPreset("crown", "Helm", 1), "PlayerEquipPreset record 0 (equipItemId \"crown\"): no item has this id"},
      {withPreset("helm", "Plate", 1), "(equipItemId \"helm\"): the item does not fit the slot Plate"},
      {withPreset("sword", "Bag", 1), "the item does not fit the slot Bag"},
      {withPreset("helm", "Amulet", 1), "the item does not fit the slot Amulet"},
      {withPreset("helm", "Helm", 0), "count 0 is not between 1 and the stack size 1"},
      {withPreset("apple", "Fastslot", 4), "count 4 is not between 1 and the stack size 3"},
  };
  for (const Case& k : cases) {
    // Stands outside the try block: every document must load as such, and only the check that
    // follows may refuse it.
    const Definitions definitions = Definitions::FromDocument(k.Document, catalogue, 1);
    if (k.Reason.empty()) {
      EXPECT_NO_THROW(CheckEquipmentDefinitions(definitions));
      continue;
    }
    try {
      CheckEquipmentDefinitions(definitions);
      // Reached only when the check let a bad document through; without it such a case would pass
      // unnoticed.
      ADD_FAILURE() << "accepted: " << k.Reason;
    } catch (const DefinitionsError& e) {
      EXPECT_NE(std::string(e.what()).find(k.Reason), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace cairn::items_test

namespace cairn::items_test {
namespace {

// A saved equipment state that lost its storage (a JSON save with "Equips": null) starts with 16
// empty slots and says so in the log, instead of failing every equipment operation.
TEST(EquipmentModule, AStateWithoutItsStorageStartsEmptyAndIsLogged) {
  ItemsCore first;
  // Goes through a real saved state, so every other module keeps valid data and the equipment's
  // storage is the only thing missing.
  auto states = first.Serializer->Deserialize<ModuleStateList>(first.Core->SerializedState());
  for (auto& state : states)
    if (auto* equipment = dynamic_cast<EquipmentModuleState*>(state.get())) equipment->Equips.reset();
  // The list is moved into the second core and must not be used afterwards.
  ItemsCore second(std::move(states));
  EXPECT_EQ(second.Equipment().GetAllElements().size(), 16u);
  EXPECT_EQ(second.Equipment().GetMaxCapacity(), 16);
  EXPECT_TRUE(second.Equipment().IsUnarmed());
  EXPECT_NE(std::find(second.Log->begin(), second.Log->end(),
                      "Warning the saved equipment held no storage; it starts with 16 empty slots"),
            second.Log->end());
}

}  // namespace
}  // namespace cairn::items_test
