// The session script's first steps and the roads that start it: the inventory's basics, a weapon
// worn out, the island road and the fight; and the whole script in its order.
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "client/ai/body/enemy_armor.h"
#include "client/boot/headless_roads.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/drop_module_cmd.h"
#include "logic/commands/members/equipment_module_cmd.h"
#include "logic/commands/members/experience_module_cmd.h"
#include "logic/commands/members/global_map_region_module_cmd.h"
#include "logic/commands/members/location_objects_module_cmd.h"
#include "logic/commands/members/locations_generator_module_cmd.h"
#include "logic/commands/members/mail_storage_module_cmd.h"
#include "logic/commands/members/money_module_cmd.h"
#include "logic/commands/members/player_attack_module_cmd.h"
#include "logic/commands/members/player_damage_receive_module_cmd.h"
#include "logic/commands/members/player_health_module_cmd.h"
#include "logic/commands/members/player_inventory_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "logic/locations/island_object_defs.h"

namespace cairn::headless_roads {
namespace {

// --- the script --------------------------------------------------------------------------------

// What the script keeps of each item after a run; whatever lies beyond is used up.
constexpr int32_t WoodStock = 60;

// The slot goes to GetAt unchecked. The callers here take their slots from SlotsOf, which stays
// within both the capacity and the slot list.
int32_t CountAt(const Commands& c, int32_t slot) { return InventoryOf(c).GetAt(slot).Count; }

// A move between two slots of the inventory (onto a stack of the same item, a merge).
std::string SwapText(int32_t from, int32_t to) {
  // Both storages read as the inventory because the two steps that use this text, MoveToFreeSlot
  // and MergeSmallest, pass Inventory twice to Swap. A step that moves between other storages
  // needs a text of its own.
  return CommandText("StoragesModule.Swap", {{"fromStorage", std::to_string(Inventory) + " (inventory)"},
                                             {"toStorage", std::to_string(Inventory) + " (inventory)"},
                                             Number("fromSlot", from), Number("toSlot", to)});
}

// Plans a split of the item's largest stack. The plan is made from the state as it stands now, so
// the chosen slot holds good only until another command changes the inventory.
StepPlan SplitFullest(const Commands& c, std::string_view item) {
  const std::vector<int32_t> slots = SlotsOf(c, item);
  if (slots.empty()) return Skip("no " + std::string(item) + " in the inventory");
  // Of equal stacks max_element gives the first, so the lowest slot wins. With counts 20, 5 and 20
  // in slots 0, 3 and 4 it picks slot 0.
  const int32_t fullest = *std::max_element(slots.begin(), slots.end(), [&](int32_t a, int32_t b) {
    return CountAt(c, a) < CountAt(c, b);
  });
  // The largest stack is tested, so a count below two here means that no stack of this item can be
  // divided.
  if (CountAt(c, fullest) < 2) return Skip("no " + std::string(item) + " stack of two or more");
  // The split-off part needs an empty slot to land in; an index of -1 means there is none.
  if (InventoryOf(c).GetFreeStackIndex() == -1) return Skip("no free slot");
  PlannedCommand command;
  command.Text = CommandText("StoragesModule.Separate", {StorageArgument(Inventory), Number("slot", fullest)});
  // Only the slot number is captured. The lambda outlives this call, so a reference to c or to the
  // local slot list must not go into it.
  command.Send = [fullest](Commands& cmd) {
    MemberOf<StoragesModuleCmd>(cmd).Separate(Inventory, fullest);
    return std::string();
  };
  return {std::move(command), {}};
}

// Plans a move of the item's first stack, in slot order, to the free slot the inventory names. It
// skips when either end of the move is missing, so Swap is not called with -1.
StepPlan MoveToFreeSlot(const Commands& c, std::string_view item) {
  const std::vector<int32_t> slots = SlotsOf(c, item);
  if (slots.empty()) return Skip("no " + std::string(item) + " in the inventory");
  const int32_t free = InventoryOf(c).GetFreeStackIndex();
  if (free == -1) return Skip("no free slot");
  const int32_t from = slots.front();
  PlannedCommand command;
  command.Text = SwapText(from, free);
  // Both ends were fixed while planning and are not looked up again here; the text already made
  // for this command names the same two slots.
  command.Send = [from, free](Commands& cmd) {
    MemberOf<StoragesModuleCmd>(cmd).Swap(Inventory, Inventory, from, free);
    return std::string();
  };
  return {std::move(command), {}};
}

// Plans a merge of the two smallest stacks that still have room. With wood stacks of 12, 5 and 9,
// none of them full, the 5 goes onto the 9 and the 12 is left alone.
StepPlan MergeSmallest(const Commands& c, std::string_view item) {
  std::vector<int32_t> partial;
  for (int32_t slot : SlotsOf(c, item)) {
    // A full stack could take nothing in, so it is left out before the sorting. One full and one
    // partial stack therefore lead to a skip.
    if (!InventoryOf(c).GetAt(slot).IsFilled()) partial.push_back(slot);
  }
  // This check also guards the reads of partial[0] and partial[1] below.
  if (partial.size() < 2) return Skip("fewer than two partial " + std::string(item) + " stacks");
  // The stable sort keeps slot order among equal counts, so the same inventory gives the same
  // pair: counts 5, 9 and 5 in slots 1, 2 and 6 give a move from slot 1 to slot 6.
  std::stable_sort(partial.begin(), partial.end(), [&](int32_t a, int32_t b) { return CountAt(c, a) < CountAt(c, b); });
  // The smallest goes onto the next smallest: as much as fits there.
  const int32_t from = partial[0];
  const int32_t to = partial[1];
  PlannedCommand command;
  command.Text = SwapText(from, to);
  command.Send = [from, to](Commands& cmd) {
    MemberOf<StoragesModuleCmd>(cmd).Swap(Inventory, Inventory, from, to);
    return std::string();
  };
  return {std::move(command), {}};
}

// The price of the offer the script buys with coins: a new game's coins buy it a few times,
// then each try is refused (a refused spend is a command too).
constexpr uint32_t OfferPrice = 30;

// Takes no state and has no skip: whether the coins suffice is left to SpendMoney, and the refusal
// shows in the result text.
StepPlan BuyWithCoins() {
  PlannedCommand command;
  command.Text = CommandText("MoneyModule.SpendMoney", {{"amount", std::to_string(OfferPrice)}});
  command.Send = [](Commands& cmd) {
    const bool spent = MemberOf<MoneyModuleCmd>(cmd).SpendMoney(OfferPrice);
    // The balance is read after the spend, so the text shows what remains and not what there was
    // before.
    return std::string(spent ? "spent" : "too few coins") + "; " +
           std::to_string(MemberOf<MoneyModuleCmd>(cmd)->GetMoneyAmount()) + " coins left";
  };
  return {std::move(command), {}};
}

// Plans to take the first stack of the weapon, in slot order, into the main hand. A weapon that is
// already in hand but not in the inventory gives a skip, which is why the script gathers one
// first.
StepPlan EquipWeaponFromInventory(const Commands& c, std::string_view weapon) {
  const std::vector<int32_t> slots = SlotsOf(c, weapon);
  if (slots.empty()) return Skip("no " + std::string(weapon) + " in the inventory");
  const int32_t slot = slots.front();
  PlannedCommand command;
  command.Text = CommandText("EquipmentModule.EquipWeapon", {StorageArgument(Inventory), Number("slot", slot)});
  command.Send = [slot](Commands& cmd) {
    MemberOf<EquipmentModuleCmd>(cmd).EquipWeapon(Inventory, slot);
    // The hand is read back after the command, so the result names what it really holds, even if
    // that is not the weapon asked for.
    return EquipmentSlotText(cmd, EquipType::MainWeapon, "main hand");
  };
  return {std::move(command), {}};
}

// Looking at an island on the global map marks it seen.
StepPlan LookAtIsland(std::string locationId) {
  PlannedCommand command;
  command.Text = CommandText("LocationsGeneratorModule.SetWatched", {{"location", Quoted(locationId)}});
  // The id is copied into the lambda as plain text and turned into its hash name only when the
  // command is sent.
  command.Send = [locationId](Commands& cmd) {
    MemberOf<LocationsGeneratorModuleCmd>(cmd).SetWatched(LocationItemHashName(locationId));
    // The number is what remains on the module's list after this island was marked.
    return "seen; " + std::to_string(MemberOf<LocationsGeneratorModuleCmd>(cmd)->GetLocationsToWatch().size()) +
           " more to look at";
  };
  return {std::move(command), {}};
}

// Plans to switch a region on. The active flag is fixed to true, in the text and in the call
// alike.
StepPlan OpenRegion(std::string region) {
  PlannedCommand command;
  command.Text = CommandText("GlobalMapRegionModule.ActivateDeactivateRegion",
                             {{"region", Quoted(region)}, {"active", "true"}});
  command.Send = [region](Commands& cmd) {
    MemberOf<GlobalMapRegionModuleCmd>(cmd).ActivateDeactivateRegion(region, true);
    // The state is asked for again after the command, so a region that did not open is reported as
    // closed.
    return region + (MemberOf<GlobalMapRegionModuleCmd>(cmd)->IsRegionActive(region) ? " is open" : " is closed");
  };
  return {std::move(command), {}};
}

// What the last opened drop gave and what of it is still to be put away, shared by the steps
// that open a drop and those that take its items.
struct OpenedDrop {
  // Replaced as a whole by each opened drop and empty before the first. The steps that take or use
  // up finds address it by index, so they refer to the latest drop only.
  std::vector<DropResultItem> Items;
};

// A multiplier of exactly 1 is the plain case and is left out, so three ropes at 1 read "rope 3";
// another value is added in brackets.
std::string DropItemText(const DropResultItem& item) {
  std::string text = item.ID + " " + std::to_string(item.Count);
  if (item.DurabilityMult != 1.0f) text += " (durability x" + DiceWeightText(item.DurabilityMult) + ")";
  return text;
}

// Plans the opening of a drop. The finds are known only once the command has been sent, so they
// travel to the later steps through the shared object and not through the plan.
StepPlan OpenDrop(std::string dropId, std::shared_ptr<OpenedDrop> opened) {
  PlannedCommand command;
  // The text has to be made before the lambda below, which moves dropId away.
  command.Text = CommandText("DropModule.GetDrop", {{"dropId", Quoted(dropId)}});
  command.Send = [dropId = std::move(dropId), opened = std::move(opened)](Commands& cmd) {
    // Earlier finds are overwritten here, so a drop's items must be taken before the next one is
    // opened into the same object.
    opened->Items = MemberOf<DropModuleCmd>(cmd).GetDrop(dropId).Items;
    std::string text = "gave ";
    for (size_t i = 0; i < opened->Items.size(); ++i) text += (i == 0 ? "" : ", ") + DropItemText(opened->Items[i]);
    // An empty drop would leave the bare words "gave ", so it gets a text of its own.
    return opened->Items.empty() ? std::string("gave nothing") : text;
  };
  return {std::move(command), {}};
}

// Plans to put on the first matching piece in slot order. The caller names the equipment slot by
// type; it is not checked here against the item's own kind.
StepPlan PutOnArmor(const Commands& c, std::string_view armor, EquipType type, std::string_view slotName) {
  const std::vector<int32_t> slots = SlotsOf(c, armor);
  if (slots.empty()) return Skip("no " + std::string(armor) + " in the inventory");
  const int32_t slot = slots.front();
  PlannedCommand command;
  // A type without a known name shows as "?" in the text, while the command still gets the real
  // value.
  command.Text = CommandText("EquipmentModule.EquipArmor", {StorageArgument(Inventory), Number("slot", slot),
                                                           {"type", std::string(EnumName(type).value_or("?"))}});
  // The slot name is copied into a string, because the view passed in may point to text that is
  // gone by the time the command is sent.
  command.Send = [slot, type, slotName = std::string(slotName)](Commands& cmd) {
    MemberOf<EquipmentModuleCmd>(cmd).EquipArmor(Inventory, slot, type);
    return EquipmentSlotText(cmd, type, slotName);
  };
  return {std::move(command), {}};
}

// The index-th item of the last opened drop into the inventory, as much as fits.
StepPlan TakeDropItem(const std::shared_ptr<OpenedDrop>& opened, size_t index) {
  // The finds are looked at while planning, so this plan may be made only after the opening step
  // has been sent. The reason counts from one: index 1 reads "item 2".
  if (index >= opened->Items.size()) return Skip("the drop gave no item " + std::to_string(index + 1));
  // A copy and not a reference, because opening another drop replaces the list that the item lies
  // in.
  const DropResultItem item = opened->Items[index];
  PlannedCommand command;
  command.Text = CommandText("StoragesModule.Add", {StorageArgument(Inventory), {"item", Quoted(item.ID)},
                                                    Number("count", item.Count), Number("collectedCount", 0),
                                                    {"durabilityMult", DiceWeightText(item.DurabilityMult)}});
  command.Send = [item](Commands& c) {
    // The number shown is the one Add returns, not the count that was asked for, so a crowded
    // inventory can be seen in the result.
    return "added " +
           std::to_string(MemberOf<StoragesModuleCmd>(c).Add(Inventory, item.ID, item.Count, 0, item.DurabilityMult));
  };
  return {std::move(command), {}};
}

// A gift that waits in the mail until it is taken; the gift never expires.
constexpr const char* GiftItem = "leather_vest";

// The gift comes from the same constant that the script later uses up, so a changed gift is still
// cleared from the inventory after a run.
StepPlan ReceiveGift() { return ReceiveByMail(GiftItem); }

// Plans to take mail number 0, whatever it is; a mail that waited before the script's gift may
// come first. Nothing here looks for the gift itself.
StepPlan TakeFirstMail(const Commands& c) {
  // The empty list is ruled out first, so that the next question about index 0 concerns a mail
  // that exists.
  if (MemberOf<MailStorageModuleCmd>(c)->GetAllItems().empty()) return Skip("no mail");
  if (!MemberOf<MailStorageModuleCmd>(c)->CanTakeMailItem(0)) return Skip("the first mail finds no place");
  PlannedCommand command;
  command.Text = CommandText("MailStorageModule.TakeMailItem", {Number("objIndex", 0)});
  command.Send = [](Commands& cmd) {
    MemberOf<MailStorageModuleCmd>(cmd).TakeMailItem(0);
    // The plate slot is named because the script's gift is a vest. The text shows what that slot
    // holds now, even when the mail held something else.
    return EquipmentSlotText(cmd, EquipType::Plate, "plate") + "; " + MailCount(cmd);
  };
  return {std::move(command), {}};
}

// Every unit of the index-th find of the last opened drop, used up again, so that the finds of
// many runs never fill the inventory.
StepPlan UseUpDropItem(const Commands& c, const std::shared_ptr<OpenedDrop>& opened, size_t index) {
  // Like TakeDropItem, this relies on the opened drop already being in the shared object.
  if (index >= opened->Items.size()) return Skip("the drop gave no item " + std::to_string(index + 1));
  // Removal goes by item id with nothing kept, so units held before the drop go too. If both finds
  // are rope, the first of these steps removes all of it and the second is skipped with "0 rope
  // held, at most 0 kept".
  return UseUpBeyond(c, opened->Items[index].ID, 0);
}

// --- attacking until the weapon breaks ----------------------------------------------------------

// A weapon that lasts WearWeaponDurability attacks; two are gathered, one wears out and breaks,
// and the equipment puts the other in its place from the inventory.
constexpr const char* WearWeapon = "wooden_club";
// Sets only how many attack steps the script gets; it does not set the club's durability. If the
// club's own value changes, this has to follow, or the break falls outside the steps.
constexpr int32_t WearWeaponDurability = 3;

// Describes the main hand after an attack: the weapon, its durability and how many inventory slots
// hold the same item.
std::string MainHandWear(const Commands& c) {
  const GameItemsStack& hand = MemberOf<EquipmentModuleCmd>(c)->GetEquip(EquipType::MainWeapon);
  const auto id = hand.ItemId();
  // Both tests come before the id is used below, since an empty optional must not be dereferenced.
  if (hand.IsEmpty() || !id) return "main hand: empty";
  // SlotsOf gives slots and not units, so the number after the comma counts stacks.
  return "main hand: " + std::string(*id) + " at durability " + std::to_string(hand.Durability()) + ", " +
         std::to_string(SlotsOf(c, *id).size()) + " more in the inventory";
}

// Plans one attack with the main hand. There is no skip for an empty hand: the command is sent all
// the same and the result says what the hand holds.
StepPlan AttackWithMainHand() {
  PlannedCommand command;
  command.Text = CommandText("EquipmentModule.ProccedAttack", {{"isOffHandWeapon", "false"}});
  command.Send = [](Commands& cmd) {
    // The value is copied before the attack, because afterwards the same slot may hold another
    // weapon.
    const auto before = MemberOf<EquipmentModuleCmd>(cmd)->GetEquip(EquipType::MainWeapon).Durability();
    MemberOf<EquipmentModuleCmd>(cmd).ProccedAttack(false);
    const auto after = MemberOf<EquipmentModuleCmd>(cmd)->GetEquip(EquipType::MainWeapon).Durability();
    const bool bare = MemberOf<EquipmentModuleCmd>(cmd)->IsEmpty(EquipType::MainWeapon);
    // A replacement is told by durability going up. With a club of 3 that loses one per attack, 3
    // to 2 and 2 to 1 read "worn", and 1 to a fresh 3 reads "broke and was replaced". The empty
    // hand is tested first, as its durability says nothing about a weapon.
    return std::string(bare ? "broke; " : after > before ? "broke and was replaced; " : "worn; ") + MainHandWear(cmd);
  };
  return {std::move(command), {}};
}

// Gathers two clubs, takes one in hand, attacks until it breaks (the second takes its place),
// then puts the stone axe back in hand and uses the clubs up, so every run plays it alike.
std::vector<ScriptStep> AttackWithWearSteps() {
  // Two clubs are needed: one to wear out and one for the equipment to put in its place.
  std::vector<ScriptStep> steps = {
      {"gather two wooden clubs", [](const Commands&) { return Gather(WearWeapon, 2); }},
      {"take a club in hand", [](const Commands& c) { return EquipWeaponFromInventory(c, WearWeapon); }},
  };
  // Counts from one so that the labels read naturally: a durability of 3 gives "1 of 3" to "3 of
  // 3".
  for (int32_t i = 1; i <= WearWeaponDurability; ++i)
    steps.push_back({"attack with the club (" + std::to_string(i) + " of " + std::to_string(WearWeaponDurability) + ")",
                     [](const Commands&) { return AttackWithMainHand(); }});
  // This comes before the clubs are used up: the replacement club is still in hand, and
  // UseUpBeyond works on the inventory only.
  steps.push_back({"take the stone axe in hand again",
                   [](const Commands& c) { return EquipWeaponFromInventory(c, "stone_axe"); }});
  steps.push_back({"use up spare clubs", [](const Commands& c) { return UseUpBeyond(c, WearWeapon, 0); }});
  return steps;
}

// --- the island road ---------------------------------------------------------------------------

std::string MainHandId(const Commands& c) {
  // A bare hand gives an empty string rather than an error; HitTree and KillMob pass that on as
  // the weapon id.
  const Weapon* weapon = MemberOf<EquipmentModuleCmd>(c)->GetMainHandWeapon();
  return weapon != nullptr ? weapon->Id : std::string();
}

StepPlan HitTree(const Commands& c) {
  // The point is looked up anew for each hit, so a hit is skipped once the search finds no tree,
  // and a tree at another point can be the next target.
  const std::optional<int32_t> point = PointOf(c, "palm_tree");
  if (!point) return Skip("no standing palm tree");
  // The weapon is read while planning, so that the text and the command name the same one.
  const std::string weapon = MainHandId(c);
  PlannedCommand command;
  command.Text = CommandText("LocationObjectsModule.ProcessIslandSpawnableInteraction",
                             {Text("island", RoadScene), Text("location", RoadIsland), Number("point", *point),
                              Text("weapon", weapon), {"byKick", "false"}});
  command.Send = [point = *point, weapon](Commands& cmd) {
    MemberOf<LocationObjectsModuleCmd>(cmd).ProcessIslandSpawnableInteraction(RoadScene, RoadIsland, point, weapon,
                                                                              false);
    // The object is fetched again after the hit. A dynamic_cast of a null pointer gives null, so a
    // missing object and one of another type both end as "gone".
    const auto* tree = dynamic_cast<const LocationResourceObjectState*>(
        MemberOf<LocationObjectsModuleCmd>(cmd)->GetIslandObjectInfo(RoadScene, point));
    if (tree == nullptr) return std::string("gone");
    return tree->IsAlive ? std::to_string(tree->CurrentHp) + " hit points left" : std::string("felled");
  };
  return {std::move(command), {}};
}

// Everything in an object's container goes into the inventory.
StepPlan TakeContents(const Commands& c, std::string_view configId) {
  // The state of the object is ignored on purpose: the crab is dead by the time its loot is taken,
  // and a search for live objects would pass it by.
  const std::optional<int32_t> point = PointOf(c, configId, false);
  const LocationObjectState* object =
      point ? MemberOf<LocationObjectsModuleCmd>(c)->GetIslandObjectInfo(RoadScene, *point) : nullptr;
  // A storage id below FirstStorageId means that no container has been made for the object.
  // KillMob uses the same test to decide whether there is loot.
  if (object == nullptr || object->InventoryId < StoragesModule::FirstStorageId)
    return Skip("the " + std::string(configId) + " holds nothing");
  const int32_t storage = object->InventoryId;
  PlannedCommand command;
  command.Text = CommandText("StoragesModule.TakeAllFromToPlayerInventory", {StorageArgument(storage)});
  command.Send = [storage](Commands& cmd) {
    MemberOf<StoragesModuleCmd>(cmd).TakeAllFromToPlayerInventory(storage);
    // What does not fit stays in the container, so the result asks the container and not the
    // inventory. A container with "some left" is not yet emptied loot for RemoveMobContainer.
    return MemberOf<StoragesModuleCmd>(cmd)->IsEmpty(storage) ? std::string("all taken") : std::string("some left");
  };
  return {std::move(command), {}};
}

// Plans the removal of the dead crab's container. It follows the looting step, as the module is
// asked first whether the container is due to go.
StepPlan RemoveMobContainer(const Commands& c) {
  const std::optional<int32_t> point = PointOf(c, "crab", false);
  // The point is tested first, so the module is asked only about an object that was found.
  if (!point || !MemberOf<LocationObjectsModuleCmd>(c)->NeedRemoveDeadMobContainer(RoadScene, *point))
    return Skip("no emptied loot to clear");
  PlannedCommand command;
  command.Text = CommandText("LocationObjectsModule.RemoveDeadMobContainer",
                             {Text("island", RoadScene), Number("point", *point)});
  command.Send = [point = *point](Commands& cmd) {
    MemberOf<LocationObjectsModuleCmd>(cmd).RemoveDeadMobContainer(RoadScene, point);
    return std::string();
  };
  return {std::move(command), {}};
}

// Plans the first of the chest's two commands. It only starts the interaction and has no result to
// show; OpenChest sends the one after which the contents are reported.
StepPlan StartOpeningChest(const Commands& c) {
  const std::optional<int32_t> point = PointOf(c, "driftwood_chest", false);
  if (!point) return Skip("no chest on the island");
  PlannedCommand command;
  command.Text = CommandText("LocationObjectsModule.ProcessStartBoxInteraction",
                             {Text("island", RoadScene), Number("point", *point)});
  command.Send = [point = *point](Commands& cmd) {
    MemberOf<LocationObjectsModuleCmd>(cmd).ProcessStartBoxInteraction(RoadScene, point);
    return std::string();
  };
  return {std::move(command), {}};
}

// Plans the second command for the chest. The storage id it reports is the one TakeContents reads
// in the next step.
StepPlan OpenChest(const Commands& c) {
  const std::optional<int32_t> point = PointOf(c, "driftwood_chest", false);
  if (!point) return Skip("no chest on the island");
  PlannedCommand command;
  command.Text = CommandText("LocationObjectsModule.ProcessBoxInteraction",
                             {Text("island", RoadScene), Text("location", RoadIsland), Number("point", *point)});
  command.Send = [point = *point](Commands& cmd) {
    MemberOf<LocationObjectsModuleCmd>(cmd).ProcessBoxInteraction(RoadScene, RoadIsland, point);
    const LocationObjectState* chest = MemberOf<LocationObjectsModuleCmd>(cmd)->GetIslandObjectInfo(RoadScene, point);
    // The chest is read again after the command, and a missing object gives an empty result
    // instead of a storage number.
    return chest != nullptr ? "its contents lie in storage " + std::to_string(chest->InventoryId) : std::string();
  };
  return {std::move(command), {}};
}

// Plans to open the gate by hand and not by a kick; the flag is false in the text and in the call
// and has to change in both together.
StepPlan OpenGate(const Commands& c) {
  const std::optional<int32_t> point = PointOf(c, "driftwood_gate", false);
  if (!point) return Skip("no gate on the island");
  PlannedCommand command;
  command.Text = CommandText("LocationObjectsModule.ProcessDoorInteraction",
                             {Text("island", RoadScene), Number("point", *point), {"byKick", "false"}});
  command.Send = [point = *point](Commands& cmd) {
    MemberOf<LocationObjectsModuleCmd>(cmd).ProcessDoorInteraction(RoadScene, point, false);
    const auto* gate = dynamic_cast<const LocationDoorObjectState*>(
        MemberOf<LocationObjectsModuleCmd>(cmd)->GetIslandObjectInfo(RoadScene, point));
    // A missing object, one that is not a door and a closed door all read "shut", so "open"
    // appears only when the door's own state says so.
    return gate != nullptr && gate->IsOpen ? std::string("open") : std::string("shut");
  };
  return {std::move(command), {}};
}

// With an axe in hand: enter an island, generate it, fell a tree, kill and loot the crab, open the chest and the
// gate, leave and clear the island (the next run generates it anew), then use up the finds.
void AddIslandRoad(std::vector<ScriptStep>& script) {
  // Earlier steps use up the spare axes, so a new one is gathered here; without it the next step
  // could find no axe in the inventory and be skipped.
  script.push_back({"gather a stone axe for the island", [](const Commands&) { return Gather("stone_axe", 1); }});
  script.push_back({"take the stone axe in hand again",
                    [](const Commands& c) { return EquipWeaponFromInventory(c, "stone_axe"); }});
  script.push_back({"go to the driftwood isle", [](const Commands&) { return EnterIsland(); }});
  script.push_back({"generate the island", [](const Commands&) { return GenerateIsland(); }});
  // The number of hits is fixed when the script is built and does not depend on the tree. Hits
  // that find no tree any more are skipped while the script runs.
  for (int i = 0; i < 6; ++i) script.push_back({"hit the palm tree", [](const Commands& c) { return HitTree(c); }});
  // These steps build on each other: the kill creates the loot, taking it empties the container,
  // and only then can the container be cleared.
  script.push_back({"kill the crab", [](const Commands& c) { return KillMob(c); }});
  script.push_back({"loot the crab", [](const Commands& c) { return TakeContents(c, "crab"); }});
  script.push_back({"clear the crab's emptied loot", [](const Commands& c) { return RemoveMobContainer(c); }});
  script.push_back({"start opening the chest", [](const Commands& c) { return StartOpeningChest(c); }});
  script.push_back({"open the chest", [](const Commands& c) { return OpenChest(c); }});
  script.push_back({"take the chest's contents", [](const Commands& c) { return TakeContents(c, "driftwood_chest"); }});
  script.push_back({"open the gate", [](const Commands& c) { return OpenGate(c); }});
  // The player leaves the island and goes to the global map before the objects are removed, so the
  // reset does not happen under a player who is still there.
  script.push_back({"leave the island", [](const Commands&) { return LeaveIsland(); }});
  script.push_back({"go onto the global map", [](const Commands&) { return LeaveForTheGlobalMap(); }});
  script.push_back({"reset the island", [](const Commands&) { return ResetIsland(); }});
  script.push_back({"use up the found rope", [](const Commands& c) { return UseUpBeyond(c, "rope", 0); }});
  script.push_back({"use up spare stone axes again", [](const Commands& c) { return UseUpBeyond(c, "stone_axe", 0); }});
  // The same stock as in the earlier wood step applies, so wood won on the island does not pile up
  // from run to run.
  script.push_back({"use up spare wood again", [](const Commands& c) { return UseUpBeyond(c, "wood", WoodStock); }});
}

// --- the fight ---------------------------------------------------------------------------------

const EnemyConfig* EnemyOf(const Commands& c) {
  const EnemyConfig* enemy = nullptr;
  // The lookup fills the pointer only when the definitions know the enemy, and null stands for an
  // unknown one. The callers test it and copy what they need while planning.
  return FacadeBase(c).Core().GetRequiredService<IDefinitions>()->TryGetValue(FightEnemy, enemy) ? enemy : nullptr;
}

// A miss is reported without an amount, whatever the other fields hold.
std::string DamageText(const Damage& d) {
  if (d.IsMiss) return "missed";
  // The text shows the sum of the damage kinds. A critical hit with 8 physical and 2 poison damage
  // reads "critical hit 10".
  const float total = d.PhysicalDamage + d.ElementalDamage + d.PierceDamage + d.PoisonDamage + d.BleedingDamage;
  return std::string(d.IsCritical ? "critical hit " : "hit ") + Amount(total);
}

// The last hit the player dealt, for the after-attack effects.
struct LastHit {
  // Written when an attack is sent and read when the after-attack command is sent. It keeps its
  // default value as long as no attack went through.
  Damage Value;
};

// Plans one blow at the fight's enemy and keeps the damage for AfterAttack. The object in last
// must be the same one for both steps.
StepPlan AttackEnemy(const Commands& c, std::shared_ptr<LastHit> last) {
  const EnemyConfig* enemy = EnemyOf(c);
  if (enemy == nullptr) return Skip("no enemy " + Quoted(FightEnemy) + " in the definitions");
  PlannedCommand command;
  command.Text = CommandText("PlayerAttackModule.CreateAttack",
                             {{"enemyArmor", Quoted(FightEnemy) + "'s armour"}, {"isOffHandWeapon", "false"}});
  // The armour is built from the configuration now and stored by value, so the lambda does not
  // hold the enemy pointer.
  command.Send = [armor = EnemyArmor(*enemy), last = std::move(last)](Commands& cmd) {
    last->Value = MemberOf<PlayerAttackModuleCmd>(cmd).CreateAttack(armor, false);
    return DamageText(last->Value);
  };
  return {std::move(command), {}};
}

// Plans the effects that follow a blow. It cannot tell while planning whether a blow was struck,
// so it has no skip and uses what the shared object holds when sent.
StepPlan AfterAttack(std::shared_ptr<LastHit> last) {
  PlannedCommand command;
  command.Text = CommandText("PlayerAttackModule.ApplyAfterAttackEffect", {{"damage", "the last hit"}});
  command.Send = [last = std::move(last)](Commands& cmd) {
    MemberOf<PlayerAttackModuleCmd>(cmd).ApplyAfterAttackEffect(last->Value);
    return HealthText(cmd);
  };
  return {std::move(command), {}};
}

// The enemy's bite: its physical damage, named by its key as enemy hits are.
StepPlan TakeEnemyHit(const Commands& c) {
  const EnemyConfig* enemy = EnemyOf(c);
  if (enemy == nullptr) return Skip("no enemy " + Quoted(FightEnemy) + " in the definitions");
  // Only the physical part is filled in; the other damage kinds keep their defaults.
  Damage bite;
  bite.PhysicalDamage = enemy->PhysD;
  bite.ItemType = ItemType::None;
  bite.Source = std::string(FightEnemy) + "_key";
  PlannedCommand command;
  command.Text = CommandText("PlayerDamageReceiveModule.ProceedDamage",
                             {{"damageResult", Quoted(FightEnemy) + "'s bite of " + Amount(bite.PhysicalDamage)},
                              {"isBuff", "false"}});
  command.Send = [bite](Commands& cmd) {
    const bool landed = MemberOf<PlayerDamageReceiveModuleCmd>(cmd).ProceedDamage(bite, false);
    // The command's answer tells a hit from a miss, and the health read after it shows how much
    // got through.
    return std::string(landed ? "bitten" : "missed") + "; " + HealthText(cmd);
  };
  return {std::move(command), {}};
}

// Home regeneration: a negative amount, which stops at the maximum.
StepPlan RestAtHome(const Commands& c) {
  const EnemyConfig* enemy = EnemyOf(c);
  if (enemy == nullptr) return Skip("no enemy " + Quoted(FightEnemy) + " in the definitions");
  // The same figure as the bite, with the sign turned: a physical damage of 12 gives -12. The rest
  // thus gives back as much as the bite deals before any reduction.
  const float amount = -enemy->PhysD;
  PlannedCommand command;
  command.Text = CommandText("PlayerDamageReceiveModule.ProceedCrystalDamage",
                             {{"damage", Amount(amount)}, {"damageSourceNameKey", Quoted("HomeRegen")}});
  command.Send = [amount](Commands& cmd) {
    MemberOf<PlayerDamageReceiveModuleCmd>(cmd).ProceedCrystalDamage(amount, "HomeRegen");
    return HealthText(cmd);
  };
  return {std::move(command), {}};
}

StepPlan GainKillExperience(const Commands& c) {
  const EnemyConfig* enemy = EnemyOf(c);
  if (enemy == nullptr) return Skip("no enemy " + Quoted(FightEnemy) + " in the definitions");
  // Copied out of the definitions while planning, so that the text and the command use the same
  // amount.
  const int32_t exp = enemy->exp;
  PlannedCommand command;
  command.Text = CommandText("ExperienceModule.AddExp", {Number("counter", exp), {"reason", "Kill"}});
  command.Send = [exp](Commands& cmd) {
    // The level is taken before the experience is added, as that is the only way to notice a rise:
    // 4 before and 5 after gives "level 5 (up)".
    const int32_t before = MemberOf<ExperienceModuleCmd>(cmd)->GetLvl();
    MemberOf<ExperienceModuleCmd>(cmd).AddExp(exp, ExperienceModule::XPReason::Kill);
    const int32_t level = MemberOf<ExperienceModuleCmd>(cmd)->GetLvl();
    return "level " + std::to_string(level) + (level > before ? " (up)" : "") + ", " +
           Amount(MemberOf<ExperienceModuleCmd>(cmd)->GetXP()) + " experience; " + HealthText(cmd);
  };
  return {std::move(command), {}};
}

// Fights the enemy: two blows, the after-attack effects of the last, the enemy's bite, a rest at
// home that heals it again (so that many runs never kill the player), and the kill's experience.
void AppendFight(std::vector<ScriptStep>& steps) {
  // One object for the three steps below. Each lambda holds its own shared pointer, so the object
  // lives as long as the steps do, after this function has returned.
  auto last = std::make_shared<LastHit>();
  steps.push_back({"attack the crab", [last](const Commands& c) { return AttackEnemy(c, last); }});
  steps.push_back({"attack the crab again", [last](const Commands& c) { return AttackEnemy(c, last); }});
  // The second blow overwrites the first in the shared object, so the effects are applied once,
  // for the later blow.
  steps.push_back({"heal from the last blow", [last](const Commands&) { return AfterAttack(last); }});
  steps.push_back({"take the crab's bite", [](const Commands& c) { return TakeEnemyHit(c); }});
  steps.push_back({"rest at home", [](const Commands& c) { return RestAtHome(c); }});
  steps.push_back({"gain the crab's experience", [](const Commands& c) { return GainKillExperience(c); }});
}

}  // namespace

// Gives a reference to the live state and not a snapshot. The steps therefore capture slot numbers
// and counts, not this reference.
const PlayerInventoryModule& InventoryOf(const Commands& c) { return MemberOf<PlayerInventoryModuleCmd>(c).Get(); }

// The inventory slots that hold item, in slot order.
std::vector<int32_t> SlotsOf(const Commands& c, std::string_view item) {
  const PlayerInventoryModule& inventory = InventoryOf(c);
  const auto& slots = inventory.GetAllElements();
  // The list may be longer or shorter than the usable capacity, and the smaller number is the
  // limit. With 15 elements and a capacity of 10 only slots 0 to 9 are looked at, so no plan names
  // a slot beyond the capacity.
  const int32_t walkable = std::min<int32_t>(inventory.GetMaxCapacity(), static_cast<int32_t>(slots.size()));
  std::vector<int32_t> found;
  for (int32_t i = 0; i < walkable; ++i) {
    const auto id = slots[static_cast<size_t>(i)].ItemId();
    // The id is optional and is compared only when present; an empty slot does not count, even if
    // it still carries an id.
    if (!slots[static_cast<size_t>(i)].IsEmpty() && id && *id == item) found.push_back(i);
  }
  return found;
}

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// A plan without a command carries the reason instead. Plans that do have a command leave the
// reason empty.
StepPlan Skip(std::string reason) { return {std::nullopt, std::move(reason)}; }

// "StoragesModule.Add(storage: 0, ...)": the storage id, named for the inventory.
HeadlessArgument StorageArgument(int32_t id) {
  return {"storage", std::to_string(id) + (id == Inventory ? " (inventory)" : "")};
}

HeadlessArgument Number(std::string_view label, int32_t value) { return {label, std::to_string(value)}; }

// Plans to add items to the inventory out of nothing. There is no check for room here; the result
// shows the number that Add returns.
StepPlan Gather(std::string item, int32_t count) {
  PlannedCommand command;
  command.Text = CommandText("StoragesModule.Add", {StorageArgument(Inventory), {"item", Quoted(item)},
                                                    Number("count", count), Number("collectedCount", 0),
                                                    {"durabilityMult", "1"}});
  // The item is moved into the lambda only now, because the text above still needed it.
  command.Send = [item = std::move(item), count](Commands& c) {
    return "added " + std::to_string(MemberOf<StoragesModuleCmd>(c).Add(Inventory, item, count, 0, 1.0f));
  };
  return {std::move(command), {}};
}

// Plans the removal of what exceeds the stock, and so keeps repeated runs from filling the
// inventory. A stock of 0 removes all units in the inventory.
StepPlan UseUpBeyond(const Commands& c, std::string item, int32_t stock) {
  const int32_t held = InventoryOf(c).Count(item);
  // Holding exactly the stock is also a skip, so a removal of zero units is never planned.
  if (held <= stock) return Skip(std::to_string(held) + " " + item + " held, at most " + std::to_string(stock) + " kept");
  // With 85 wood and a stock of 60, 25 are removed. The amount is fixed here, so the plan is good
  // only for the inventory it was made from.
  const int32_t excess = held - stock;
  PlannedCommand command;
  command.Text = CommandText("PlayerInventoryModule.Remove", {{"id", Quoted(item)}, Number("count", excess)});
  command.Send = [item = std::move(item), excess](Commands& cmd) {
    MemberOf<PlayerInventoryModuleCmd>(cmd).Remove(item, excess);
    return std::string();
  };
  return {std::move(command), {}};
}

// What a slot of the equipment holds, for the step results ("main hand: stone_axe").
std::string EquipmentSlotText(const Commands& c, EquipType slot, std::string_view name) {
  const auto id = MemberOf<EquipmentModuleCmd>(c)->GetEquip(slot).ItemId();
  // A slot without an item id reads "empty", so an unequipped slot gives a readable result and not
  // an error.
  return std::string(name) + ": " + (id ? std::string(*id) : std::string("empty"));
}

std::string MailCount(const Commands& c) {
  const size_t mails = MemberOf<MailStorageModuleCmd>(c)->GetAllItems().size();
  // Only exactly one mail takes the singular; none reads "0 mails waiting".
  return std::to_string(mails) + (mails == 1 ? " mail" : " mails") + " waiting";
}

// Plans a mail with one unit of the item. The mail only waits afterwards; taking it is a step of
// its own, TakeFirstMail.
StepPlan ReceiveByMail(std::string item) {
  PlannedCommand command;
  // The arguments are written out by hand and repeat the call below, with "-1" standing for
  // Unlimited. A change to the call needs the same change here.
  command.Text = CommandText("MailStorageModule.AddItem",
                             {{"item", "(" + Quoted(item) + ", 1)"}, {"source", Quoted("gift")},
                              {"isFromShop", "false"}, {"lifeTime", "-1"}, {"silence", "false"}});
  command.Send = [item = std::move(item)](Commands& cmd) {
    MemberOf<MailStorageModuleCmd>(cmd).AddItem(MailItemRequest{item, 1}, "gift", false, MailStorageModule::Unlimited,
                                                false);
    return MailCount(cmd);
  };
  return {std::move(command), {}};
}

// Names the location, which is what entering, leaving and generating an island ask for. The state
// of its objects is filed under the scene name below, and the two are not interchangeable.
const std::string RoadIsland = "driftwood_isle";

const std::string RoadScene = "driftwood_isle_scene";

// The point of the island that holds the object, when it is there and alive (with aliveOnly
// false, whatever its state).
std::optional<int32_t> PointOf(const Commands& c, std::string_view configId, bool aliveOnly, const std::string& scene) {
  // There is no state before the island is generated or after it is reset, so the island steps
  // that search for an object are skipped then.
  const LocationState* island = MemberOf<LocationObjectsModuleCmd>(c)->GetIslandInfo(scene);
  if (island == nullptr || !island->Objects) return std::nullopt;
  for (auto [id, object] : *island->Objects) {
    // The first match in the map's own order is returned. Entries without a value are passed over
    // before their fields are read.
    if (object.HasValue() && object->ConfigID == configId && (object->IsAlive || !aliveOnly)) return id;
  }
  return std::nullopt;
}

HeadlessArgument Text(std::string_view label, std::string_view value) { return {label, Quoted(value)}; }

// Plans to enter a location. The caller's string is copied into the lambda, since the reference
// may not last until the command is sent.
StepPlan EnterIsland(const std::string& location) {
  PlannedCommand command;
  command.Text = CommandText("LocationsGeneratorModule.EnterLocation", {Text("location", location)});
  command.Send = [location](Commands& cmd) {
    MemberOf<LocationsGeneratorModuleCmd>(cmd).EnterLocation(location);
    // The current location is read back, so the result shows where the player really is and not
    // just what was asked for.
    return "on " + MemberOf<LocationsGeneratorModuleCmd>(cmd)->GetCurrentLocationId().value_or("no location");
  };
  return {std::move(command), {}};
}

// Plans the creation of an island's objects. The command takes the location, but the result is
// looked up by scene, so both arguments have to belong to the same island.
StepPlan GenerateIsland(const std::string& location, const std::string& scene) {
  PlannedCommand command;
  command.Text = CommandText("LocationObjectsModule.CreateIslandInfo", {Text("location", location)});
  command.Send = [location, scene](Commands& cmd) {
    MemberOf<LocationObjectsModuleCmd>(cmd).CreateIslandInfo(location);
    const LocationState* island = MemberOf<LocationObjectsModuleCmd>(cmd)->GetIslandInfo(scene);
    if (island == nullptr || !island->Objects) return std::string("no objects");
    // Lists each object as its point and its id, for example "1: palm_tree, 4: crab". The
    // separator is put in only once something has been written.
    std::string placed;
    for (auto [id, object] : *island->Objects)
      placed += (placed.empty() ? "" : ", ") + std::to_string(id) + ": " + object->ConfigID.value_or("?");
    return "variant " + island->SpawnVariant.value_or("?") + "; " + placed;
  };
  return {std::move(command), {}};
}

// Plans the death of a mob in a single command, without blows. Only a live mob is looked for, so a
// second kill of the same one is skipped.
StepPlan KillMob(const Commands& c, const std::string& mobId, const std::string& scene) {
  const std::optional<int32_t> point = PointOf(c, mobId, true, scene);
  if (!point) return Skip("no live " + mobId);
  // The weapon's id comes from the hand, while its type is fixed to Axes below. The script
  // therefore puts the stone axe in hand before it goes to the island.
  const std::string weapon = MainHandId(c);
  PlannedCommand command;
  command.Text = CommandText("LocationObjectsModule.ProcessDeathForMob",
                             {Text("island", scene), Number("point", *point), Text("item", weapon),
                              {"itemType", "Axes"}, {"diePos", "(10, 0, 2)"}});
  command.Send = [point = *point, weapon, scene](Commands& cmd) {
    MemberOf<LocationObjectsModuleCmd>(cmd).ProcessDeathForMob(scene, point, weapon, ItemType::Axes,
                                                               SharedVector3{10, 0, 2});
    const LocationObjectState* mob = MemberOf<LocationObjectsModuleCmd>(cmd)->GetIslandObjectInfo(scene, point);
    // The null test must stay first, since the storage id is read from the same object.
    return mob != nullptr && mob->InventoryId >= StoragesModule::FirstStorageId
               ? "its loot lies in storage " + std::to_string(mob->InventoryId)
               : std::string("no loot");
  };
  return {std::move(command), {}};
}

// Plans to leave the named location. It does not go to the global map by itself;
// LeaveForTheGlobalMap is the step for that.
StepPlan LeaveIsland(const std::string& location) {
  PlannedCommand command;
  command.Text = CommandText("LocationsGeneratorModule.ExitLocation", {Text("location", location)});
  command.Send = [location](Commands& cmd) {
    MemberOf<LocationsGeneratorModuleCmd>(cmd).ExitLocation(location);
    return "on " + MemberOf<LocationsGeneratorModuleCmd>(cmd)->GetCurrentLocationId().value_or("no location");
  };
  return {std::move(command), {}};
}

StepPlan LeaveForTheGlobalMap() {
  PlannedCommand command;
  command.Text = CommandText("LocationsGeneratorModule.EnterGlobalMap", {});
  command.Send = [](Commands& cmd) {
    MemberOf<LocationsGeneratorModuleCmd>(cmd).EnterGlobalMap();
    // On the global map there is no current location, so the missing value is the expected outcome
    // here and gives "on the global map". A location name in the result means that the player is
    // still there.
    return "on " + MemberOf<LocationsGeneratorModuleCmd>(cmd)->GetCurrentLocationId().value_or("the global map");
  };
  return {std::move(command), {}};
}

// Plans the removal of the scene's objects. Until the island is generated again, PointOf finds
// nothing in that scene.
StepPlan ResetIsland(const std::string& scene) {
  PlannedCommand command;
  command.Text =
      CommandText("LocationObjectsModule.RemoveIslandObjectsInfo", {Text("scene", scene), {"force", "true"}});
  command.Send = [scene](Commands& cmd) {
    MemberOf<LocationObjectsModuleCmd>(cmd).RemoveIslandObjectsInfo(scene, true);
    // Null is the sign of success here: the state itself is gone, not merely empty.
    return MemberOf<LocationObjectsModuleCmd>(cmd)->GetIslandInfo(scene) == nullptr ? std::string("no objects left")
                                                                                    : std::string("objects kept");
  };
  return {std::move(command), {}};
}

// A stream is used because it drops trailing zeros and keeps at most six significant digits: 12
// reads "12" and 7.5 reads "7.5", where std::to_string would give "12.000000".
std::string Amount(float value) {
  std::ostringstream text;
  text << value;
  return text.str();
}

std::string HealthText(const Commands& c) {
  const float health = MemberOf<PlayerHealthModuleCmd>(c)->GetHealth();
  const float normalized = MemberOf<PlayerHealthModuleCmd>(c)->GetNormalizedHealth();
  // The normalized value is a fraction and is turned into whole percent, so 45 of 60 reads "health
  // 45 (75%)".
  return "health " + Amount(health) + " (" + Amount(std::round(normalized * 100.0f)) + "%)";
}

}  // namespace cairn::headless_roads

namespace cairn {

// Builds the list of steps and sends nothing. State is read only when a step's function is called,
// and since many steps depend on what earlier ones did, each must be planned after those before it
// have been sent.
std::vector<ScriptStep> DefaultHeadlessScript(bool storePurchases, bool startSession) {
  using namespace headless_roads;
  // One object shared by the five crate steps below. Their lambdas hold it, so a copy of the
  // script still refers to the same finds.
  auto crate = std::make_shared<OpenedDrop>();
  std::vector<ScriptStep> script;
  if (startSession) {
    // As the game does on every start: the stamina regained while it was closed, the buffs that
    // end with a session gone, and the caches the logic keeps beside its states rebuilt.
    script.push_back({"start the session", [](const Commands&) { return StartSession(); }});
  }
  // The order matters: wood is gathered before it is split and merged, finds are taken before they
  // are used up, and equipment is put on before its spares are removed. With a stock of 0 the
  // clearing steps would otherwise take the very piece that is to be worn.
  script.insert(script.end(), {
      {"gather wood", [](const Commands&) { return Gather("wood", 20); }},
      {"gather stone", [](const Commands&) { return Gather("stone", 7); }},
      {"buy an offer with coins", [](const Commands&) { return BuyWithCoins(); }},
      {"split the fullest wood stack", [](const Commands& c) { return SplitFullest(c, "wood"); }},
      {"move the stone to a free slot", [](const Commands& c) { return MoveToFreeSlot(c, "stone"); }},
      {"merge the two smallest wood stacks", [](const Commands& c) { return MergeSmallest(c, "wood"); }},
      {"use up spare wood", [](const Commands& c) { return UseUpBeyond(c, "wood", WoodStock); }},
      {"use up spare stone", [](const Commands& c) { return UseUpBeyond(c, "stone", StoneStock); }},
      {"open a driftwood crate", [crate](const Commands&) { return OpenDrop("driftwood_crate", crate); }},
      {"take the crate's first find", [crate](const Commands&) { return TakeDropItem(crate, 0); }},
      {"take the crate's second find", [crate](const Commands&) { return TakeDropItem(crate, 1); }},
      {"use up the crate's first find", [crate](const Commands& c) { return UseUpDropItem(c, crate, 0); }},
      {"use up the crate's second find", [crate](const Commands& c) { return UseUpDropItem(c, crate, 1); }},
      {"gather a stone axe", [](const Commands&) { return Gather("stone_axe", 1); }},
      {"take the stone axe in hand", [](const Commands& c) { return EquipWeaponFromInventory(c, "stone_axe"); }},
      {"gather a leather cap", [](const Commands&) { return Gather("leather_cap", 1); }},
      {"put on the leather cap",
       [](const Commands& c) { return PutOnArmor(c, "leather_cap", EquipType::Helm, "helm"); }},
      {"receive a gift by mail", [](const Commands&) { return ReceiveGift(); }},
      {"take the first mail", [](const Commands& c) { return TakeFirstMail(c); }},
      {"use up spare stone axes", [](const Commands& c) { return UseUpBeyond(c, "stone_axe", 0); }},
      {"use up spare leather caps", [](const Commands& c) { return UseUpBeyond(c, "leather_cap", 0); }},
      {"use up spare leather vests", [](const Commands& c) { return UseUpBeyond(c, GiftItem, 0); }},
      {"look at an island", [](const Commands&) { return LookAtIsland("driftwood_isle"); }},
      {"open the second region", [](const Commands&) { return OpenRegion("SecondRegion"); }},
  });
  // The temporary list lives until the loop ends, so its steps can be moved out rather than
  // copied.
  for (ScriptStep& step : AttackWithWearSteps()) script.push_back(std::move(step));
  // This function, like the Append ones below, adds to the script in place, while the Road
  // functions return a list that is moved over step by step.
  AddIslandRoad(script);
  AppendFight(script);
  for (ScriptStep& step : SurvivalRoad()) script.push_back(std::move(step));
  for (ScriptStep& step : CraftingRoad()) script.push_back(std::move(step));
  for (ScriptStep& step : HomeBaseRoad()) script.push_back(std::move(step));
  for (ScriptStep& step : QuestRoad()) script.push_back(std::move(step));
  for (ScriptStep& step : TravelRoad()) script.push_back(std::move(step));
  // The only place where storePurchases has an effect; the other steps are the same with and
  // without it.
  for (ScriptStep& step : ShopRoad(storePurchases)) script.push_back(std::move(step));
  AppendItemUse(script);
  for (ScriptStep& step : AchievementRoad()) script.push_back(std::move(step));
  AppendPets(script);
  for (ScriptStep& step : BrokenFactoryRoad()) script.push_back(std::move(step));
  for (ScriptStep& step : DecorRoad()) script.push_back(std::move(step));
  AppendEndOfDay(script);
  for (ScriptStep& step : TradersRoad()) script.push_back(std::move(step));
  AppendDiary(script);
  for (ScriptStep& step : NewsRoad()) script.push_back(std::move(step));
  AppendAdvertsAndCollectables(script);
  AppendPetsCare(script);
  for (ScriptStep& step : DailyRoad()) script.push_back(std::move(step));
  AppendRevival(script);
  AppendQuestItemTrade(script);
  return script;
}

}  // namespace cairn
