#include "client/boot/headless_session.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>
#include <sstream>
#include <utility>

#include "client/ai/body/enemy_armor.h"
#include "client/boot/save_loading.h"
#include "client/events/in_game_event_manager.h"
#include "core/events/event_handler.h"
#include "core/events/lifetime.h"
#include "core/logic/modules_changes_tracker.h"
#include "core/logic/shared_logic_core.h"
#include "core/modules/shared_logic_hash_maps.h"
#include "engine/app/application.h"
#include "engine/app/system_host.h"
#include "logic/commands/commands.h"
#include "logic/locations/island_object_defs.h"
#include "platform/fs/durable_file.h"
#include "platform/fs/folder_lock.h"
#include "serialization/executors/json_save_writer.h"

namespace cairn {
namespace {

// --- the script --------------------------------------------------------------------------------

constexpr int32_t Inventory = PlayerInventoryModule::PlayerInventoryId;

// What the script keeps of each item after a run; whatever lies beyond is used up.
constexpr int32_t WoodStock = 60;
constexpr int32_t StoneStock = 21;

const PlayerInventoryModule& InventoryOf(const Commands& c) { return c.PlayerInventoryModuleCommands.Get(); }

// The inventory slots that hold item, in slot order.
std::vector<int32_t> SlotsOf(const Commands& c, std::string_view item) {
  const PlayerInventoryModule& inventory = InventoryOf(c);
  const auto& slots = inventory.GetAllElements();
  const int32_t walkable = std::min<int32_t>(inventory.GetMaxCapacity(), static_cast<int32_t>(slots.size()));
  std::vector<int32_t> found;
  for (int32_t i = 0; i < walkable; ++i) {
    const auto id = slots[static_cast<size_t>(i)].ItemId();
    if (!slots[static_cast<size_t>(i)].IsEmpty() && id && *id == item) found.push_back(i);
  }
  return found;
}

int32_t CountAt(const Commands& c, int32_t slot) { return InventoryOf(c).GetAt(slot).Count; }

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

StepPlan Skip(std::string reason) { return {std::nullopt, std::move(reason)}; }

// "StoragesModule.Add(storage: 0, ...)": the storage id, named for the inventory.
HeadlessArgument StorageArgument(int32_t id) {
  return {"storage", std::to_string(id) + (id == Inventory ? " (inventory)" : "")};
}
HeadlessArgument Number(std::string_view label, int32_t value) { return {label, std::to_string(value)}; }

StepPlan Gather(std::string item, int32_t count) {
  PlannedCommand command;
  command.Text = CommandText("StoragesModule.Add", {StorageArgument(Inventory), {"item", Quoted(item)},
                                                    Number("count", count), Number("collectedCount", 0),
                                                    {"durabilityMult", "1"}});
  command.Send = [item = std::move(item), count](Commands& c) {
    return "added " + std::to_string(c.StoragesModuleCommands.Add(Inventory, item, count, 0, 1.0f));
  };
  return {std::move(command), {}};
}

// A move between two slots of the inventory (onto a stack of the same item, a merge).
std::string SwapText(int32_t from, int32_t to) {
  return CommandText("StoragesModule.Swap", {{"fromStorage", std::to_string(Inventory) + " (inventory)"},
                                             {"toStorage", std::to_string(Inventory) + " (inventory)"},
                                             Number("fromSlot", from), Number("toSlot", to)});
}

StepPlan SplitFullest(const Commands& c, std::string_view item) {
  const std::vector<int32_t> slots = SlotsOf(c, item);
  if (slots.empty()) return Skip("no " + std::string(item) + " in the inventory");
  const int32_t fullest = *std::max_element(slots.begin(), slots.end(), [&](int32_t a, int32_t b) {
    return CountAt(c, a) < CountAt(c, b);
  });
  if (CountAt(c, fullest) < 2) return Skip("no " + std::string(item) + " stack of two or more");
  if (InventoryOf(c).GetFreeStackIndex() == -1) return Skip("no free slot");
  PlannedCommand command;
  command.Text = CommandText("StoragesModule.Separate", {StorageArgument(Inventory), Number("slot", fullest)});
  command.Send = [fullest](Commands& cmd) {
    cmd.StoragesModuleCommands.Separate(Inventory, fullest);
    return std::string();
  };
  return {std::move(command), {}};
}

StepPlan MoveToFreeSlot(const Commands& c, std::string_view item) {
  const std::vector<int32_t> slots = SlotsOf(c, item);
  if (slots.empty()) return Skip("no " + std::string(item) + " in the inventory");
  const int32_t free = InventoryOf(c).GetFreeStackIndex();
  if (free == -1) return Skip("no free slot");
  const int32_t from = slots.front();
  PlannedCommand command;
  command.Text = SwapText(from, free);
  command.Send = [from, free](Commands& cmd) {
    cmd.StoragesModuleCommands.Swap(Inventory, Inventory, from, free);
    return std::string();
  };
  return {std::move(command), {}};
}

StepPlan MergeSmallest(const Commands& c, std::string_view item) {
  std::vector<int32_t> partial;
  for (int32_t slot : SlotsOf(c, item)) {
    if (!InventoryOf(c).GetAt(slot).IsFilled()) partial.push_back(slot);
  }
  if (partial.size() < 2) return Skip("fewer than two partial " + std::string(item) + " stacks");
  std::stable_sort(partial.begin(), partial.end(), [&](int32_t a, int32_t b) { return CountAt(c, a) < CountAt(c, b); });
  // The smallest goes onto the next smallest: as much as fits there.
  const int32_t from = partial[0];
  const int32_t to = partial[1];
  PlannedCommand command;
  command.Text = SwapText(from, to);
  command.Send = [from, to](Commands& cmd) {
    cmd.StoragesModuleCommands.Swap(Inventory, Inventory, from, to);
    return std::string();
  };
  return {std::move(command), {}};
}

StepPlan UseUpBeyond(const Commands& c, std::string item, int32_t stock) {
  const int32_t held = InventoryOf(c).Count(item);
  if (held <= stock) return Skip(std::to_string(held) + " " + item + " held, at most " + std::to_string(stock) + " kept");
  const int32_t excess = held - stock;
  PlannedCommand command;
  command.Text = CommandText("PlayerInventoryModule.Remove", {{"id", Quoted(item)}, Number("count", excess)});
  command.Send = [item = std::move(item), excess](Commands& cmd) {
    cmd.PlayerInventoryModuleCommands.Remove(item, excess);
    return std::string();
  };
  return {std::move(command), {}};
}

// The price of the offer the script buys with coins: a new game's coins buy it a few times,
// then each try is refused (a refused spend is a command too).
constexpr uint32_t OfferPrice = 30;

StepPlan BuyWithCoins() {
  PlannedCommand command;
  command.Text = CommandText("MoneyModule.SpendMoney", {{"amount", std::to_string(OfferPrice)}});
  command.Send = [](Commands& cmd) {
    const bool spent = cmd.MoneyModuleCommands.SpendMoney(OfferPrice);
    return std::string(spent ? "spent" : "too few coins") + "; " +
           std::to_string(cmd.MoneyModuleCommands->GetMoneyAmount()) + " coins left";
  };
  return {std::move(command), {}};
}

// What a slot of the equipment holds, for the step results ("main hand: stone_axe").
std::string EquipmentSlotText(const Commands& c, EquipType slot, std::string_view name) {
  const auto id = c.EquipmentModuleCommands->GetEquip(slot).ItemId();
  return std::string(name) + ": " + (id ? std::string(*id) : std::string("empty"));
}

std::string MailCount(const Commands& c) {
  const size_t mails = c.MailStorageModuleCommands->GetAllItems().size();
  return std::to_string(mails) + (mails == 1 ? " mail" : " mails") + " waiting";
}

StepPlan EquipWeaponFromInventory(const Commands& c, std::string_view weapon) {
  const std::vector<int32_t> slots = SlotsOf(c, weapon);
  if (slots.empty()) return Skip("no " + std::string(weapon) + " in the inventory");
  const int32_t slot = slots.front();
  PlannedCommand command;
  command.Text = CommandText("EquipmentModule.EquipWeapon", {StorageArgument(Inventory), Number("slot", slot)});
  command.Send = [slot](Commands& cmd) {
    cmd.EquipmentModuleCommands.EquipWeapon(Inventory, slot);
    return EquipmentSlotText(cmd, EquipType::MainWeapon, "main hand");
  };
  return {std::move(command), {}};
}

// Looking at an island on the global map marks it seen.
StepPlan LookAtIsland(std::string locationId) {
  PlannedCommand command;
  command.Text = CommandText("LocationsGeneratorModule.SetWatched", {{"location", Quoted(locationId)}});
  command.Send = [locationId](Commands& cmd) {
    cmd.LocationsGeneratorModuleCommands.SetWatched(LocationItemHashName(locationId));
    return "seen; " + std::to_string(cmd.LocationsGeneratorModuleCommands->GetLocationsToWatch().size()) +
           " more to look at";
  };
  return {std::move(command), {}};
}

StepPlan OpenRegion(std::string region) {
  PlannedCommand command;
  command.Text = CommandText("GlobalMapRegionModule.ActivateDeactivateRegion",
                             {{"region", Quoted(region)}, {"active", "true"}});
  command.Send = [region](Commands& cmd) {
    cmd.GlobalMapRegionModuleCommands.ActivateDeactivateRegion(region, true);
    return region + (cmd.GlobalMapRegionModuleCommands->IsRegionActive(region) ? " is open" : " is closed");
  };
  return {std::move(command), {}};
}

// What the last opened drop gave and what of it is still to be put away, shared by the steps
// that open a drop and those that take its items.
struct OpenedDrop {
  std::vector<DropResultItem> Items;
};

std::string DropItemText(const DropResultItem& item) {
  std::string text = item.ID + " " + std::to_string(item.Count);
  if (item.DurabilityMult != 1.0f) text += " (durability x" + DiceWeightText(item.DurabilityMult) + ")";
  return text;
}

StepPlan OpenDrop(std::string dropId, std::shared_ptr<OpenedDrop> opened) {
  PlannedCommand command;
  command.Text = CommandText("DropModule.GetDrop", {{"dropId", Quoted(dropId)}});
  command.Send = [dropId = std::move(dropId), opened = std::move(opened)](Commands& cmd) {
    opened->Items = cmd.DropModuleCommands.GetDrop(dropId).Items;
    std::string text = "gave ";
    for (size_t i = 0; i < opened->Items.size(); ++i) text += (i == 0 ? "" : ", ") + DropItemText(opened->Items[i]);
    return opened->Items.empty() ? std::string("gave nothing") : text;
  };
  return {std::move(command), {}};
}

StepPlan PutOnArmor(const Commands& c, std::string_view armor, EquipType type, std::string_view slotName) {
  const std::vector<int32_t> slots = SlotsOf(c, armor);
  if (slots.empty()) return Skip("no " + std::string(armor) + " in the inventory");
  const int32_t slot = slots.front();
  PlannedCommand command;
  command.Text = CommandText("EquipmentModule.EquipArmor", {StorageArgument(Inventory), Number("slot", slot),
                                                           {"type", std::string(EnumName(type).value_or("?"))}});
  command.Send = [slot, type, slotName = std::string(slotName)](Commands& cmd) {
    cmd.EquipmentModuleCommands.EquipArmor(Inventory, slot, type);
    return EquipmentSlotText(cmd, type, slotName);
  };
  return {std::move(command), {}};
}

// The index-th item of the last opened drop into the inventory, as much as fits.
StepPlan TakeDropItem(const std::shared_ptr<OpenedDrop>& opened, size_t index) {
  if (index >= opened->Items.size()) return Skip("the drop gave no item " + std::to_string(index + 1));
  const DropResultItem item = opened->Items[index];
  PlannedCommand command;
  command.Text = CommandText("StoragesModule.Add", {StorageArgument(Inventory), {"item", Quoted(item.ID)},
                                                    Number("count", item.Count), Number("collectedCount", 0),
                                                    {"durabilityMult", DiceWeightText(item.DurabilityMult)}});
  command.Send = [item](Commands& c) {
    return "added " + std::to_string(c.StoragesModuleCommands.Add(Inventory, item.ID, item.Count, 0, item.DurabilityMult));
  };
  return {std::move(command), {}};
}

// A gift that waits in the mail until it is taken; the gift never expires.
constexpr const char* GiftItem = "leather_vest";

StepPlan ReceiveByMail(std::string item) {
  PlannedCommand command;
  command.Text = CommandText("MailStorageModule.AddItem",
                             {{"item", "(" + Quoted(item) + ", 1)"}, {"source", Quoted("gift")},
                              {"isFromShop", "false"}, {"lifeTime", "-1"}, {"silence", "false"}});
  command.Send = [item = std::move(item)](Commands& cmd) {
    cmd.MailStorageModuleCommands.AddItem(MailItemRequest{item, 1}, "gift", false, MailStorageModule::Unlimited, false);
    return MailCount(cmd);
  };
  return {std::move(command), {}};
}

StepPlan ReceiveGift() { return ReceiveByMail(GiftItem); }

StepPlan TakeFirstMail(const Commands& c) {
  if (c.MailStorageModuleCommands->GetAllItems().empty()) return Skip("no mail");
  if (!c.MailStorageModuleCommands->CanTakeMailItem(0)) return Skip("the first mail finds no place");
  PlannedCommand command;
  command.Text = CommandText("MailStorageModule.TakeMailItem", {Number("objIndex", 0)});
  command.Send = [](Commands& cmd) {
    cmd.MailStorageModuleCommands.TakeMailItem(0);
    return EquipmentSlotText(cmd, EquipType::Plate, "plate") + "; " + MailCount(cmd);
  };
  return {std::move(command), {}};
}

// Every unit of the index-th find of the last opened drop, used up again, so that the finds of
// many runs never fill the inventory.
StepPlan UseUpDropItem(const Commands& c, const std::shared_ptr<OpenedDrop>& opened, size_t index) {
  if (index >= opened->Items.size()) return Skip("the drop gave no item " + std::to_string(index + 1));
  return UseUpBeyond(c, opened->Items[index].ID, 0);
}

// --- attacking until the weapon breaks ----------------------------------------------------------

// A weapon that lasts WearWeaponDurability attacks; two are gathered, one wears out and breaks,
// and the equipment puts the other in its place from the inventory.
constexpr const char* WearWeapon = "wooden_club";
constexpr int32_t WearWeaponDurability = 3;

std::string MainHandWear(const Commands& c) {
  const GameItemsStack& hand = c.EquipmentModuleCommands->GetEquip(EquipType::MainWeapon);
  const auto id = hand.ItemId();
  if (hand.IsEmpty() || !id) return "main hand: empty";
  return "main hand: " + std::string(*id) + " at durability " + std::to_string(hand.Durability()) + ", " +
         std::to_string(SlotsOf(c, *id).size()) + " more in the inventory";
}

StepPlan AttackWithMainHand() {
  PlannedCommand command;
  command.Text = CommandText("EquipmentModule.ProccedAttack", {{"isOffHandWeapon", "false"}});
  command.Send = [](Commands& cmd) {
    const auto before = cmd.EquipmentModuleCommands->GetEquip(EquipType::MainWeapon).Durability();
    cmd.EquipmentModuleCommands.ProccedAttack(false);
    const auto after = cmd.EquipmentModuleCommands->GetEquip(EquipType::MainWeapon).Durability();
    const bool bare = cmd.EquipmentModuleCommands->IsEmpty(EquipType::MainWeapon);
    return std::string(bare ? "broke; " : after > before ? "broke and was replaced; " : "worn; ") + MainHandWear(cmd);
  };
  return {std::move(command), {}};
}

// Gathers two clubs, takes one in hand, attacks until it breaks (the second takes its place),
// then puts the stone axe back in hand and uses the clubs up, so every run plays it alike.
std::vector<ScriptStep> AttackWithWearSteps() {
  std::vector<ScriptStep> steps = {
      {"gather two wooden clubs", [](const Commands&) { return Gather(WearWeapon, 2); }},
      {"take a club in hand", [](const Commands& c) { return EquipWeaponFromInventory(c, WearWeapon); }},
  };
  for (int32_t i = 1; i <= WearWeaponDurability; ++i)
    steps.push_back({"attack with the club (" + std::to_string(i) + " of " + std::to_string(WearWeaponDurability) + ")",
                     [](const Commands&) { return AttackWithMainHand(); }});
  steps.push_back({"take the stone axe in hand again",
                   [](const Commands& c) { return EquipWeaponFromInventory(c, "stone_axe"); }});
  steps.push_back({"use up spare clubs", [](const Commands& c) { return UseUpBeyond(c, WearWeapon, 0); }});
  return steps;
}

// --- the island road ---------------------------------------------------------------------------

const std::string RoadIsland = "driftwood_isle";
const std::string RoadScene = "driftwood_isle_scene";

// The point of the island that holds the object, when it is there and alive (with aliveOnly
// false, whatever its state).
std::optional<int32_t> PointOf(const Commands& c, std::string_view configId, bool aliveOnly = true,
                               const std::string& scene = RoadScene) {
  const LocationState* island = c.LocationObjectsModuleCommands->GetIslandInfo(scene);
  if (island == nullptr || !island->Objects) return std::nullopt;
  for (auto [id, object] : *island->Objects) {
    if (object.HasValue() && object->ConfigID == configId && (object->IsAlive || !aliveOnly)) return id;
  }
  return std::nullopt;
}

HeadlessArgument Text(std::string_view label, std::string_view value) { return {label, Quoted(value)}; }

StepPlan EnterIsland(const std::string& location = RoadIsland) {
  PlannedCommand command;
  command.Text = CommandText("LocationsGeneratorModule.EnterLocation", {Text("location", location)});
  command.Send = [location](Commands& cmd) {
    cmd.LocationsGeneratorModuleCommands.EnterLocation(location);
    return "on " + cmd.LocationsGeneratorModuleCommands->GetCurrentLocationId().value_or("no location");
  };
  return {std::move(command), {}};
}

StepPlan GenerateIsland(const std::string& location = RoadIsland, const std::string& scene = RoadScene) {
  PlannedCommand command;
  command.Text = CommandText("LocationObjectsModule.CreateIslandInfo", {Text("location", location)});
  command.Send = [location, scene](Commands& cmd) {
    cmd.LocationObjectsModuleCommands.CreateIslandInfo(location);
    const LocationState* island = cmd.LocationObjectsModuleCommands->GetIslandInfo(scene);
    if (island == nullptr || !island->Objects) return std::string("no objects");
    std::string placed;
    for (auto [id, object] : *island->Objects)
      placed += (placed.empty() ? "" : ", ") + std::to_string(id) + ": " + object->ConfigID.value_or("?");
    return "variant " + island->SpawnVariant.value_or("?") + "; " + placed;
  };
  return {std::move(command), {}};
}

std::string MainHandId(const Commands& c) {
  const Weapon* weapon = c.EquipmentModuleCommands->GetMainHandWeapon();
  return weapon != nullptr ? weapon->Id : std::string();
}

StepPlan HitTree(const Commands& c) {
  const std::optional<int32_t> point = PointOf(c, "palm_tree");
  if (!point) return Skip("no standing palm tree");
  const std::string weapon = MainHandId(c);
  PlannedCommand command;
  command.Text = CommandText("LocationObjectsModule.ProcessIslandSpawnableInteraction",
                             {Text("island", RoadScene), Text("location", RoadIsland), Number("point", *point),
                              Text("weapon", weapon), {"byKick", "false"}});
  command.Send = [point = *point, weapon](Commands& cmd) {
    cmd.LocationObjectsModuleCommands.ProcessIslandSpawnableInteraction(RoadScene, RoadIsland, point, weapon, false);
    const auto* tree = dynamic_cast<const LocationResourceObjectState*>(
        cmd.LocationObjectsModuleCommands->GetIslandObjectInfo(RoadScene, point));
    if (tree == nullptr) return std::string("gone");
    return tree->IsAlive ? std::to_string(tree->CurrentHp) + " hit points left" : std::string("felled");
  };
  return {std::move(command), {}};
}

StepPlan KillMob(const Commands& c, const std::string& mobId = "crab", const std::string& scene = RoadScene) {
  const std::optional<int32_t> point = PointOf(c, mobId, true, scene);
  if (!point) return Skip("no live " + mobId);
  const std::string weapon = MainHandId(c);
  PlannedCommand command;
  command.Text = CommandText("LocationObjectsModule.ProcessDeathForMob",
                             {Text("island", scene), Number("point", *point), Text("item", weapon),
                              {"itemType", "Axes"}, {"diePos", "(10, 0, 2)"}});
  command.Send = [point = *point, weapon, scene](Commands& cmd) {
    cmd.LocationObjectsModuleCommands.ProcessDeathForMob(scene, point, weapon, ItemType::Axes,
                                                         SharedVector3{10, 0, 2});
    const LocationObjectState* mob = cmd.LocationObjectsModuleCommands->GetIslandObjectInfo(scene, point);
    return mob != nullptr && mob->InventoryId >= StoragesModule::FirstStorageId
               ? "its loot lies in storage " + std::to_string(mob->InventoryId)
               : std::string("no loot");
  };
  return {std::move(command), {}};
}

// Everything in an object's container goes into the inventory.
StepPlan TakeContents(const Commands& c, std::string_view configId) {
  const std::optional<int32_t> point = PointOf(c, configId, false);
  const LocationObjectState* object =
      point ? c.LocationObjectsModuleCommands->GetIslandObjectInfo(RoadScene, *point) : nullptr;
  if (object == nullptr || object->InventoryId < StoragesModule::FirstStorageId)
    return Skip("the " + std::string(configId) + " holds nothing");
  const int32_t storage = object->InventoryId;
  PlannedCommand command;
  command.Text = CommandText("StoragesModule.TakeAllFromToPlayerInventory", {StorageArgument(storage)});
  command.Send = [storage](Commands& cmd) {
    cmd.StoragesModuleCommands.TakeAllFromToPlayerInventory(storage);
    return cmd.StoragesModuleCommands->IsEmpty(storage) ? std::string("all taken") : std::string("some left");
  };
  return {std::move(command), {}};
}

StepPlan RemoveMobContainer(const Commands& c) {
  const std::optional<int32_t> point = PointOf(c, "crab", false);
  if (!point || !c.LocationObjectsModuleCommands->NeedRemoveDeadMobContainer(RoadScene, *point))
    return Skip("no emptied loot to clear");
  PlannedCommand command;
  command.Text = CommandText("LocationObjectsModule.RemoveDeadMobContainer",
                             {Text("island", RoadScene), Number("point", *point)});
  command.Send = [point = *point](Commands& cmd) {
    cmd.LocationObjectsModuleCommands.RemoveDeadMobContainer(RoadScene, point);
    return std::string();
  };
  return {std::move(command), {}};
}

StepPlan StartOpeningChest(const Commands& c) {
  const std::optional<int32_t> point = PointOf(c, "driftwood_chest", false);
  if (!point) return Skip("no chest on the island");
  PlannedCommand command;
  command.Text = CommandText("LocationObjectsModule.ProcessStartBoxInteraction",
                             {Text("island", RoadScene), Number("point", *point)});
  command.Send = [point = *point](Commands& cmd) {
    cmd.LocationObjectsModuleCommands.ProcessStartBoxInteraction(RoadScene, point);
    return std::string();
  };
  return {std::move(command), {}};
}

StepPlan OpenChest(const Commands& c) {
  const std::optional<int32_t> point = PointOf(c, "driftwood_chest", false);
  if (!point) return Skip("no chest on the island");
  PlannedCommand command;
  command.Text = CommandText("LocationObjectsModule.ProcessBoxInteraction",
                             {Text("island", RoadScene), Text("location", RoadIsland), Number("point", *point)});
  command.Send = [point = *point](Commands& cmd) {
    cmd.LocationObjectsModuleCommands.ProcessBoxInteraction(RoadScene, RoadIsland, point);
    const LocationObjectState* chest = cmd.LocationObjectsModuleCommands->GetIslandObjectInfo(RoadScene, point);
    return chest != nullptr ? "its contents lie in storage " + std::to_string(chest->InventoryId) : std::string();
  };
  return {std::move(command), {}};
}

StepPlan OpenGate(const Commands& c) {
  const std::optional<int32_t> point = PointOf(c, "driftwood_gate", false);
  if (!point) return Skip("no gate on the island");
  PlannedCommand command;
  command.Text = CommandText("LocationObjectsModule.ProcessDoorInteraction",
                             {Text("island", RoadScene), Number("point", *point), {"byKick", "false"}});
  command.Send = [point = *point](Commands& cmd) {
    cmd.LocationObjectsModuleCommands.ProcessDoorInteraction(RoadScene, point, false);
    const auto* gate = dynamic_cast<const LocationDoorObjectState*>(
        cmd.LocationObjectsModuleCommands->GetIslandObjectInfo(RoadScene, point));
    return gate != nullptr && gate->IsOpen ? std::string("open") : std::string("shut");
  };
  return {std::move(command), {}};
}

StepPlan LeaveIsland(const std::string& location = RoadIsland) {
  PlannedCommand command;
  command.Text = CommandText("LocationsGeneratorModule.ExitLocation", {Text("location", location)});
  command.Send = [location](Commands& cmd) {
    cmd.LocationsGeneratorModuleCommands.ExitLocation(location);
    return "on " + cmd.LocationsGeneratorModuleCommands->GetCurrentLocationId().value_or("no location");
  };
  return {std::move(command), {}};
}

StepPlan LeaveForTheGlobalMap() {
  PlannedCommand command;
  command.Text = CommandText("LocationsGeneratorModule.EnterGlobalMap", {});
  command.Send = [](Commands& cmd) {
    cmd.LocationsGeneratorModuleCommands.EnterGlobalMap();
    return "on " + cmd.LocationsGeneratorModuleCommands->GetCurrentLocationId().value_or("the global map");
  };
  return {std::move(command), {}};
}

StepPlan ResetIsland(const std::string& scene = RoadScene) {
  PlannedCommand command;
  command.Text =
      CommandText("LocationObjectsModule.RemoveIslandObjectsInfo", {Text("scene", scene), {"force", "true"}});
  command.Send = [scene](Commands& cmd) {
    cmd.LocationObjectsModuleCommands.RemoveIslandObjectsInfo(scene, true);
    return cmd.LocationObjectsModuleCommands->GetIslandInfo(scene) == nullptr ? std::string("no objects left")
                                                                               : std::string("objects kept");
  };
  return {std::move(command), {}};
}

// With an axe in hand: enter an island, generate it, fell a tree, kill and loot the crab, open the chest and the
// gate, leave and clear the island (the next run generates it anew), then use up the finds.
void AddIslandRoad(std::vector<ScriptStep>& script) {
  script.push_back({"gather a stone axe for the island", [](const Commands&) { return Gather("stone_axe", 1); }});
  script.push_back({"take the stone axe in hand again",
                    [](const Commands& c) { return EquipWeaponFromInventory(c, "stone_axe"); }});
  script.push_back({"go to the driftwood isle", [](const Commands&) { return EnterIsland(); }});
  script.push_back({"generate the island", [](const Commands&) { return GenerateIsland(); }});
  for (int i = 0; i < 6; ++i) script.push_back({"hit the palm tree", [](const Commands& c) { return HitTree(c); }});
  script.push_back({"kill the crab", [](const Commands& c) { return KillMob(c); }});
  script.push_back({"loot the crab", [](const Commands& c) { return TakeContents(c, "crab"); }});
  script.push_back({"clear the crab's emptied loot", [](const Commands& c) { return RemoveMobContainer(c); }});
  script.push_back({"start opening the chest", [](const Commands& c) { return StartOpeningChest(c); }});
  script.push_back({"open the chest", [](const Commands& c) { return OpenChest(c); }});
  script.push_back({"take the chest's contents", [](const Commands& c) { return TakeContents(c, "driftwood_chest"); }});
  script.push_back({"open the gate", [](const Commands& c) { return OpenGate(c); }});
  script.push_back({"leave the island", [](const Commands&) { return LeaveIsland(); }});
  script.push_back({"go onto the global map", [](const Commands&) { return LeaveForTheGlobalMap(); }});
  script.push_back({"reset the island", [](const Commands&) { return ResetIsland(); }});
  script.push_back({"use up the found rope", [](const Commands& c) { return UseUpBeyond(c, "rope", 0); }});
  script.push_back({"use up spare stone axes again", [](const Commands& c) { return UseUpBeyond(c, "stone_axe", 0); }});
  script.push_back({"use up spare wood again", [](const Commands& c) { return UseUpBeyond(c, "wood", WoodStock); }});
}

// --- the run -----------------------------------------------------------------------------------

// --- the fight ---------------------------------------------------------------------------------

// The enemy the fight is against: its definition, taken from the bundled island objects.
constexpr const char* FightEnemy = "crab";

const EnemyConfig* EnemyOf(const Commands& c) {
  const EnemyConfig* enemy = nullptr;
  return c.Core().GetRequiredService<IDefinitions>()->TryGetValue(FightEnemy, enemy) ? enemy : nullptr;
}

std::string Amount(float value) {
  std::ostringstream text;
  text << value;
  return text.str();
}

std::string HealthText(const Commands& c) {
  const float health = c.PlayerHealthModuleCommands->GetHealth();
  const float normalized = c.PlayerHealthModuleCommands->GetNormalizedHealth();
  return "health " + Amount(health) + " (" + Amount(std::round(normalized * 100.0f)) + "%)";
}

std::string DamageText(const Damage& d) {
  if (d.IsMiss) return "missed";
  const float total = d.PhysicalDamage + d.ElementalDamage + d.PierceDamage + d.PoisonDamage + d.BleedingDamage;
  return std::string(d.IsCritical ? "critical hit " : "hit ") + Amount(total);
}

// The last hit the player dealt, for the after-attack effects.
struct LastHit {
  Damage Value;
};

StepPlan AttackEnemy(const Commands& c, std::shared_ptr<LastHit> last) {
  const EnemyConfig* enemy = EnemyOf(c);
  if (enemy == nullptr) return Skip("no enemy " + Quoted(FightEnemy) + " in the definitions");
  PlannedCommand command;
  command.Text = CommandText("PlayerAttackModule.CreateAttack",
                             {{"enemyArmor", Quoted(FightEnemy) + "'s armour"}, {"isOffHandWeapon", "false"}});
  command.Send = [armor = EnemyArmor(*enemy), last = std::move(last)](Commands& cmd) {
    last->Value = cmd.PlayerAttackModuleCommands.CreateAttack(armor, false);
    return DamageText(last->Value);
  };
  return {std::move(command), {}};
}

StepPlan AfterAttack(std::shared_ptr<LastHit> last) {
  PlannedCommand command;
  command.Text = CommandText("PlayerAttackModule.ApplyAfterAttackEffect", {{"damage", "the last hit"}});
  command.Send = [last = std::move(last)](Commands& cmd) {
    cmd.PlayerAttackModuleCommands.ApplyAfterAttackEffect(last->Value);
    return HealthText(cmd);
  };
  return {std::move(command), {}};
}

// The enemy's bite: its physical damage, named by its key as enemy hits are.
StepPlan TakeEnemyHit(const Commands& c) {
  const EnemyConfig* enemy = EnemyOf(c);
  if (enemy == nullptr) return Skip("no enemy " + Quoted(FightEnemy) + " in the definitions");
  Damage bite;
  bite.PhysicalDamage = enemy->PhysD;
  bite.ItemType = ItemType::None;
  bite.Source = std::string(FightEnemy) + "_key";
  PlannedCommand command;
  command.Text = CommandText("PlayerDamageReceiveModule.ProceedDamage",
                             {{"damageResult", Quoted(FightEnemy) + "'s bite of " + Amount(bite.PhysicalDamage)},
                              {"isBuff", "false"}});
  command.Send = [bite](Commands& cmd) {
    const bool landed = cmd.PlayerDamageReceiveModuleCommands.ProceedDamage(bite, false);
    return std::string(landed ? "bitten" : "missed") + "; " + HealthText(cmd);
  };
  return {std::move(command), {}};
}

// Home regeneration: a negative amount, which stops at the maximum.
StepPlan RestAtHome(const Commands& c) {
  const EnemyConfig* enemy = EnemyOf(c);
  if (enemy == nullptr) return Skip("no enemy " + Quoted(FightEnemy) + " in the definitions");
  const float amount = -enemy->PhysD;
  PlannedCommand command;
  command.Text = CommandText("PlayerDamageReceiveModule.ProceedCrystalDamage",
                             {{"damage", Amount(amount)}, {"damageSourceNameKey", Quoted("HomeRegen")}});
  command.Send = [amount](Commands& cmd) {
    cmd.PlayerDamageReceiveModuleCommands.ProceedCrystalDamage(amount, "HomeRegen");
    return HealthText(cmd);
  };
  return {std::move(command), {}};
}

StepPlan GainKillExperience(const Commands& c) {
  const EnemyConfig* enemy = EnemyOf(c);
  if (enemy == nullptr) return Skip("no enemy " + Quoted(FightEnemy) + " in the definitions");
  const int32_t exp = enemy->exp;
  PlannedCommand command;
  command.Text = CommandText("ExperienceModule.AddExp", {Number("counter", exp), {"reason", "Kill"}});
  command.Send = [exp](Commands& cmd) {
    const int32_t before = cmd.ExperienceModuleCommands->GetLvl();
    cmd.ExperienceModuleCommands.AddExp(exp, ExperienceModule::XPReason::Kill);
    const int32_t level = cmd.ExperienceModuleCommands->GetLvl();
    return "level " + std::to_string(level) + (level > before ? " (up)" : "") + ", " +
           Amount(cmd.ExperienceModuleCommands->GetXP()) + " experience; " + HealthText(cmd);
  };
  return {std::move(command), {}};
}

// Fights the enemy: two blows, the after-attack effects of the last, the enemy's bite, a rest at
// home that heals it again (so that many runs never kill the player), and the kill's experience.
void AppendFight(std::vector<ScriptStep>& steps) {
  auto last = std::make_shared<LastHit>();
  steps.push_back({"attack the crab", [last](const Commands& c) { return AttackEnemy(c, last); }});
  steps.push_back({"attack the crab again", [last](const Commands& c) { return AttackEnemy(c, last); }});
  steps.push_back({"heal from the last blow", [last](const Commands&) { return AfterAttack(last); }});
  steps.push_back({"take the crab's bite", [](const Commands& c) { return TakeEnemyHit(c); }});
  steps.push_back({"rest at home", [](const Commands& c) { return RestAtHome(c); }});
  steps.push_back({"gain the crab's experience", [](const Commands& c) { return GainKillExperience(c); }});
}

bool LeavesTheCoreSound(CommandResultCode code) {
  return code == CommandResultCode::WrongCommandTime || code == CommandResultCode::WrongCommandOrder;
}

std::string RefusalNote(CommandResultCode code) {
  switch (code) {
    case CommandResultCode::WrongCommandTime:
      return "the command's time lies before the save's last command (is the clock behind?); the game is unchanged";
    case CommandResultCode::WrongCommandOrder:
      return "the command arrived out of order; the game is unchanged";
    case CommandResultCode::HashMismatch:
      return "the two cores disagree; stopping";
    default:
      return "the core has failed and takes no more commands; stopping";
  }
}

int32_t ModulesHash(SharedLogicCore& core) { return core.GetRequiredService<IModulesChangesTracker>()->ModulesHash(); }

std::string Plural(size_t n, std::string_view one, std::string_view many) {
  return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

// One line per module of the core, in module order: its full type name, and whether it has
// saved state and commands.
void PrintModules(std::ostream& out, const SharedLogicHashMaps& hashMaps) {
  for (const SharedModuleTypeInfo& module : hashMaps.ModulesInfo) {
    std::string what;
    if (module.IsSerializable()) what = "saved state";
    if (!module.ModuleCommandInfos.empty()) {
      what += (what.empty() ? "" : ", ") + Plural(module.ModuleCommandInfos.size(), "command", "commands");
    }
    out << "    " << module.ModuleType.FullName << (what.empty() ? "" : ": " + what) << "\n";
  }
}

}  // namespace

std::string CommandText(std::string_view call, std::initializer_list<HeadlessArgument> arguments) {
  std::string text(call);
  text += '(';
  bool first = true;
  for (const HeadlessArgument& argument : arguments) {
    if (!first) text += ", ";
    first = false;
    text += std::string(argument.Label) + ": " + argument.Value;
  }
  return text + ')';
}

// The road's steps are this file's own.
namespace {

std::string InventorySummary(const PlayerInventoryModule& inventory) {
  const auto& slots = inventory.GetAllElements();
  const int32_t walkable = std::min<int32_t>(inventory.GetMaxCapacity(), static_cast<int32_t>(slots.size()));
  // Each item with its stacks' counts, in the order the slots first show it.
  std::vector<std::pair<std::string, std::string>> items;
  int32_t free = 0;
  for (int32_t i = 0; i < walkable; ++i) {
    const GameItemsStack& stack = slots[static_cast<size_t>(i)];
    if (stack.IsEmpty()) {
      ++free;
      continue;
    }
    const std::string id(*stack.ItemId());
    auto it = std::find_if(items.begin(), items.end(), [&](const auto& item) { return item.first == id; });
    if (it == items.end()) {
      items.emplace_back(id, std::to_string(stack.Count));
    } else {
      it->second += "+" + std::to_string(stack.Count);
    }
  }
  std::string text = "inventory: ";
  if (items.empty()) text += "empty";
  for (size_t i = 0; i < items.size(); ++i) text += (i == 0 ? "" : ", ") + items[i].first + " " + items[i].second;
  return text + "; " + std::to_string(free) + " of " + Plural(static_cast<size_t>(walkable), "slot", "slots") +
         " free";
}

// The session's view of the inventory, as a screen of the client is: it reads the inventory when
// it opens, and from then on hears through the client's event bridge, after each command, which
// units came in and that the inventory changed; only then does it read the inventory again.
class InventoryWatch {
 public:
  explicit InventoryWatch(InGameEventManager& events) {
    events.SubscribeTo(BindEventHandler<&InventoryWatch::OnItemAdd>(this));
    events.SubscribeTo(BindEventHandler<&InventoryWatch::OnInventoryChanged>(this));
  }

  void Open(const PlayerInventoryModule& inventory) {
    inventory_ = &inventory;
    summary_ = InventorySummary(inventory);
  }

  // The units heard added since the last call ("+20 wood, +7 stone"); empty when none were.
  std::string TakeAdded() {
    std::string added;
    for (const std::string& units : added_) added += (added.empty() ? "" : ", ") + units;
    added_.clear();
    return added;
  }
  // Whether a change was heard since the last call.
  bool TakeChanged() { return std::exchange(changed_, false); }
  // The inventory as the last change heard left it.
  const std::string& Summary() const { return summary_; }

  const Lifetime& GetLifetime() const { return lifetime_; }

 private:
  void OnItemAdd(const PlayerInventoryItemAddEvent& e) { added_.push_back("+" + std::to_string(e.Count) + " " + e.ID); }
  void OnInventoryChanged(const PlayerStorageChangedEvent&) {
    changed_ = true;
    if (inventory_ != nullptr) summary_ = InventorySummary(*inventory_);
  }

  const PlayerInventoryModule* inventory_ = nullptr;
  std::vector<std::string> added_;
  bool changed_ = false;
  std::string summary_;
  Lifetime lifetime_;
};

// --- the survival road: needs, energy, stamina and buffs through logic time ---------------------

// "energy 90/100, hunger 95, thirst 100, stamina 70/100; buffs: poison x1 (5), haste x1"
std::string SurvivalSummary(const Commands& c) {
  const EnergyModule& energy = c.EnergyModuleCommands.Get();
  const HungerAndThirstModule& needs = c.HungerAndThirstModuleCommands.Get();
  const PlayerStatModule& stats = c.PlayerStatModuleCommands.Get();
  std::ostringstream text;
  text << "energy " << energy.GetCurrentEnergy() << "/" << energy.GetMaxEnergy() << ", hunger "
       << needs.GetStateData().Hunger << ", thirst " << needs.GetStateData().Thirst << ", stamina "
       << stats.GetStatValue(Stats::Stamina) << "/" << stats.GetStatValue(Stats::MaxStamina) << "; buffs:";
  const std::vector<ActiveBuff> active = c.BuffsModuleCommands->GetActiveBuffs().Read();
  if (active.empty()) text << " none";
  for (size_t i = 0; i < active.size(); ++i) text << (i == 0 ? " " : ", ") << active[i].Buff->Id << " x" << active[i].Count;
  return text.str();
}

StepPlan StartSession() {
  PlannedCommand command;
  command.Text = CommandText("SessionStartSystemModule.RegisterSessionStart", {});
  command.Send = [](Commands& cmd) {
    cmd.SessionStartSystemModuleCommands.RegisterSessionStart();
    return SurvivalSummary(cmd);
  };
  return {std::move(command), {}};
}

StepPlan SpendEnergy(uint32_t amount) {
  PlannedCommand command;
  command.Text = CommandText("EnergyModule.SpendEnergy", {{"energy", std::to_string(amount)}});
  command.Send = [amount](Commands& cmd) {
    const bool spent = cmd.EnergyModuleCommands.SpendEnergy(amount);
    return std::string(spent ? "spent" : "too little energy") + "; " + SurvivalSummary(cmd);
  };
  return {std::move(command), {}};
}

StepPlan EnergyByAdvert(const Commands& c) {
  if (!c.EnergyModuleCommands->HasAdRecoveryPoints()) return Skip("no advert point left");
  PlannedCommand command;
  command.Text = CommandText("EnergyModule.AddEnergyByAd", {});
  command.Send = [](Commands& cmd) {
    cmd.EnergyModuleCommands.AddEnergyByAd();
    return std::to_string(cmd.EnergyModuleCommands->GetAdRecoveryPoints()) + " advert points left; " +
           SurvivalSummary(cmd);
  };
  return {std::move(command), {}};
}

// The tick the client's controller sends once a second, for the scene the player is in.
StepPlan TickIn(const Commands& c, bool onIsland) {
  const auto scene = [onIsland](TickMode mode) {
    return mode == TickMode::All || mode == TickMode::GlobalMapAndLocations ||
           mode == (onIsland ? TickMode::OnlyLocations : TickMode::OnlyGlobalMap);
  };
  const List<int32_t> due = c.TickModulesAggregatorCommands.NeedTick(scene, [] { return true; });
  if (due.empty()) return Skip("nothing wants a tick");
  std::string names;
  for (int32_t i : due) {
    const std::string_view name = c.TickModulesAggregatorCommands->Tickables()[static_cast<size_t>(i)].TypeName;
    names += (names.empty() ? "" : ", ") + std::string(name.substr(name.rfind('.') + 1));
  }
  PlannedCommand command;
  command.Text = CommandText("TickModulesAggregator.Tick", {{"toTick", names}});
  command.Send = [due](Commands& cmd) {
    cmd.TickModulesAggregatorCommands.Tick(due);
    return SurvivalSummary(cmd);
  };
  return {std::move(command), {}};
}

StepPlan ChangeStat(Stats stat, float amount) {
  PlannedCommand command;
  command.Text = CommandText("TemporaryStatsResolver.ChangeTemporaryStat",
                             {{"stat", std::string(EnumName(stat).value_or("?"))}, {"amount", std::to_string(static_cast<int>(amount))}});
  command.Send = [stat, amount](Commands& cmd) {
    cmd.TemporaryStatsResolverCommands.ChangeTemporaryStat(stat, amount);
    return SurvivalSummary(cmd);
  };
  return {std::move(command), {}};
}

StepPlan AddBuff(std::string buff) {
  PlannedCommand command;
  command.Text = CommandText("BuffsModule.AddBuffForPlayer", {{"buff", Quoted(buff)}});
  command.Send = [buff](Commands& cmd) {
    const bool added = cmd.BuffsModuleCommands.AddBuffForPlayer(WithIdItemHashName(buff));
    return std::string(added ? "added" : "crowded out") + "; " + SurvivalSummary(cmd);
  };
  return {std::move(command), {}};
}

StepPlan RemoveBuff(std::string buff) {
  PlannedCommand command;
  command.Text = CommandText("BuffsModule.RemoveBuffForPlayer", {{"buff", Quoted(buff)}});
  command.Send = [buff](Commands& cmd) {
    const bool removed = cmd.BuffsModuleCommands.RemoveBuffForPlayer(WithIdItemHashName(buff));
    return std::string(removed ? "removed" : "was not active") + "; " + SurvivalSummary(cmd);
  };
  return {std::move(command), {}};
}

StepPlan TickBuffs(const Commands& c) {
  if (!c.BuffsModuleCommands->NeedTick()) return Skip("no buff is due");
  PlannedCommand command;
  command.Text = CommandText("BuffsModule.Tick", {});
  command.Send = [](Commands& cmd) {
    cmd.BuffsModuleCommands.Tick();
    return SurvivalSummary(cmd);
  };
  return {std::move(command), {}};
}

// A run on the global map and its energy, a walk on an island with its needs, eating, drinking and
// tiring, and buffs that come, tick, crowd each other out and go. Every step reads logic time, so
// each run continues where the last left off.
std::vector<ScriptStep> SurvivalRoad() {
  return {
      {"run on the global map", [](const Commands&) { return SpendEnergy(30); }},
      {"tick on the global map", [](const Commands& c) { return TickIn(c, false); }},
      {"watch an advert for energy", [](const Commands& c) { return EnergyByAdvert(c); }},
      {"tick on an island", [](const Commands& c) { return TickIn(c, true); }},
      {"eat", [](const Commands&) { return ChangeStat(Stats::Hunger, 10); }},
      {"drink", [](const Commands&) { return ChangeStat(Stats::Thirst, 15); }},
      {"tire while chopping", [](const Commands&) { return ChangeStat(Stats::Stamina, -30); }},
      {"rest at home", [](const Commands&) { return ChangeStat(Stats::Stamina, 25); }},
      {"get poisoned", [](const Commands&) { return AddBuff("poison"); }},
      {"take haste", [](const Commands&) { return AddBuff("haste"); }},
      {"feel the morning vigour", [](const Commands&) { return AddBuff("morning_vigour"); }},
      {"let the buffs tick", [](const Commands& c) { return TickBuffs(c); }},
      {"start regenerating", [](const Commands&) { return AddBuff("regeneration"); }},
      {"shake off haste", [](const Commands&) { return RemoveBuff("haste"); }},
  };
}

// --- the crafting road ---------------------------------------------------------------------------

// The benches the road found or set up, by factory: the id GetFabriqueId gave (-1: none yet).
struct RoadBenches {
  int32_t Workbench = -1;
  int32_t Oven = -1;
  int32_t Forge = -1;
};

std::string BenchText(const Commands& c, int32_t bench) {
  const WorkBenchStateWrapper* info = c.WorkBenchesModuleCommands->GetInfo(bench);
  if (info == nullptr) return "no bench " + std::to_string(bench);
  const RecipeDef* recipe = info->RecipeDef();
  std::string text = recipe == nullptr ? std::string("idle")
                                       : "crafting " + recipe->Id + ", " + std::to_string((info->TimeToEnd() + 999) / 1000) + " s to go";
  int32_t ready = 0;
  for (const GameItemsStack& slot : info->Results().GetAllElements()) ready += slot.IsEmpty() ? 0 : slot.Count;
  return text + "; " + std::to_string(ready) + " ready";
}

StepPlan FindBench(std::string factory, int32_t RoadBenches::*found, std::shared_ptr<RoadBenches> benches) {
  PlannedCommand command;
  command.Text = CommandText("WorkBenchesModule.GetFabriqueId", {{"id", Quoted(factory)}});
  command.Send = [factory, found, benches](Commands& cmd) {
    (*benches).*found = cmd.WorkBenchesModuleCommands.GetFabriqueId(factory);
    return (*benches).*found == -1 ? std::string("none") : "bench " + std::to_string((*benches).*found);
  };
  return {std::move(command), {}};
}

StepPlan SetUpBench(std::string factory, int32_t RoadBenches::*found, std::shared_ptr<RoadBenches> benches) {
  if ((*benches).*found != -1) return Skip(factory + " stands already");
  PlannedCommand command;
  command.Text = CommandText("WorkBenchesModule.RegisterWorkBench", {{"workBenchName", Quoted(factory)}});
  command.Send = [factory, found, benches](Commands& cmd) {
    (*benches).*found = cmd.WorkBenchesModuleCommands.RegisterWorkBench(factory);
    return "bench " + std::to_string((*benches).*found);
  };
  return {std::move(command), {}};
}

StepPlan PutOnBench(const Commands& c, std::string_view item, int32_t bench, int32_t slot) {
  const std::vector<int32_t> slots = SlotsOf(c, item);
  if (slots.empty()) return Skip("no " + std::string(item) + " in the inventory");
  const int32_t from = slots.front();
  PlannedCommand command;
  command.Text = CommandText("WorkBenchesModule.SwapFromStorage", {StorageArgument(Inventory), Number("stackStorage", from),
                                                                   Number("workBench", bench), Number("stackWorkBench", slot)});
  command.Send = [from, bench, slot](Commands& cmd) {
    cmd.WorkBenchesModuleCommands.SwapFromStorage(Inventory, from, bench, slot);
    return BenchText(cmd, bench);
  };
  return {std::move(command), {}};
}

StepPlan TakeBenchSlotBack(const Commands& c, int32_t bench, int32_t slot) {
  const int32_t to = InventoryOf(c).GetFreeStackIndex();
  if (to < 0) return Skip("no free inventory slot");
  PlannedCommand command;
  command.Text = CommandText("WorkBenchesModule.SwapToStorage", {StorageArgument(Inventory), Number("stackStorage", to),
                                                                 Number("workBench", bench), Number("stackWorkBench", slot)});
  command.Send = [to, bench, slot](Commands& cmd) {
    cmd.WorkBenchesModuleCommands.SwapToStorage(Inventory, to, bench, slot);
    return BenchText(cmd, bench);
  };
  return {std::move(command), {}};
}

StepPlan SpeedUpWithCoins(int32_t bench) {
  PlannedCommand command;
  command.Text = CommandText("WorkBenchesModule.SpeedUpByCoins", {Number("factoryId", bench)});
  command.Send = [bench](Commands& cmd) {
    cmd.WorkBenchesModuleCommands.SpeedUpByCoins(bench);
    return BenchText(cmd, bench);
  };
  return {std::move(command), {}};
}

StepPlan TakeBenchResult(int32_t bench) {
  PlannedCommand command;
  command.Text = CommandText("WorkBenchesModule.TakeCraftResult",
                             {Number("factoryId", bench), StorageArgument(Inventory), Number("craftResultIndex", 0)});
  command.Send = [bench](Commands& cmd) {
    return std::string(cmd.WorkBenchesModuleCommands.TakeCraftResult(bench, Inventory, 0) ? "taken" : "nothing taken");
  };
  return {std::move(command), {}};
}

StepPlan CraftInHand(std::string recipe) {
  PlannedCommand command;
  command.Text = CommandText("InHandCraftModule.Craft", {{"recipeId", Quoted(recipe)}});
  command.Send = [recipe](Commands& cmd) {
    return std::string(cmd.InHandCraftModuleCommands.Craft(recipe) ? "crafted" : "not crafted");
  };
  return {std::move(command), {}};
}

// The tick the client sends: every tickable that wants one now, as on an island.
StepPlan TickNow(const Commands& c) {
  const List<int32_t> due =
      c.TickModulesAggregatorCommands.NeedTick([](TickMode) { return true; }, [] { return true; });
  if (due.empty()) return Skip("nothing wants a tick");
  std::string list;
  for (size_t i = 0; i < due.size(); ++i) list += (i == 0 ? "" : ", ") + std::to_string(due[i]);
  PlannedCommand command;
  command.Text = CommandText("TickModulesAggregator.Tick", {{"toTick", "[" + list + "]"}});
  command.Send = [due](Commands& cmd) {
    cmd.TickModulesAggregatorCommands.Tick(due);
    return std::string("ticked");
  };
  return {std::move(command), {}};
}

// One step of a broken bench's repair: hands in one stack the trade still wants, or completes
// the trade once it has everything.
StepPlan RepairBench(const Commands& c, int32_t bench, const std::string& what) {
  if (bench == -1 || !c.BrokenFactoriesModuleCommands->IsFabriqueBroken(bench))
    return Skip("no broken " + what + " stands in this game");
  const int32_t trade = c.BrokenFactoriesModuleCommands->GetTradeIdByFabrique(bench);
  PlannedCommand command;
  if (c.ItemsTradeModuleCommands->IsCompleted(trade)) {
    command.Text = CommandText("ItemsTradeModule.CompleteTrade", {Number("tradeIndx", trade)});
    command.Send = [trade, bench](Commands& cmd) {
      cmd.ItemsTradeModuleCommands.CompleteTrade(trade);
      return std::string(cmd.BrokenFactoriesModuleCommands->WasFabriqueBroken(bench) ? "repaired" : "still broken");
    };
    return {std::move(command), {}};
  }
  for (const auto& [item, need] : *c.ItemsTradeModuleCommands->GetInfo(trade)) {
    if (need.Added >= need.Needed) continue;
    for (int32_t slot = 0; slot < InventoryOf(c).GetMaxCapacity(); ++slot) {
      const GameItemsStack& stack = InventoryOf(c).GetAt(slot);
      if (stack.IsEmpty() || stack.ItemHash != item) continue;
      command.Text = CommandText("ItemsTradeModule.AddItemsFromStorage",
                                 {Number("tradeId", trade), StorageArgument(Inventory), Number("stackIndex", slot)});
      command.Send = [trade, slot](Commands& cmd) {
        cmd.ItemsTradeModuleCommands.AddItemsFromStorage(trade, Inventory, slot);
        return std::string("handed in");
      };
      return {std::move(command), {}};
    }
  }
  return Skip("the inventory holds nothing the repair wants");
}

StepPlan RepairForge(const Commands& c, const std::shared_ptr<RoadBenches>& benches) {
  return RepairBench(c, benches->Forge, "forge");
}

// Crafts a rope in hand, a plank on a workbench (sped up with coins, free for a short craft) and
// a brick in an oven that burns coal, finished by a tick; takes the results and the unburnt
// coal out and uses them up again, so that many runs never fill the inventory; and repairs a
// broken forge when the game has one.
std::vector<ScriptStep> CraftingRoad() {
  auto benches = std::make_shared<RoadBenches>();
  return {
      {"gather fiber for a rope", [](const Commands&) { return Gather("fiber", 3); }},
      {"craft a rope in hand", [](const Commands&) { return CraftInHand("rope_craft"); }},
      {"use up spare ropes", [](const Commands& c) { return UseUpBeyond(c, "rope", 0); }},
      {"look for the workbench", [benches](const Commands&) { return FindBench("workbench_1", &RoadBenches::Workbench, benches); }},
      {"set up a workbench", [benches](const Commands&) { return SetUpBench("workbench_1", &RoadBenches::Workbench, benches); }},
      {"gather logs", [](const Commands&) { return Gather("log", 5); }},
      {"put the logs on the workbench", [benches](const Commands& c) { return PutOnBench(c, "log", benches->Workbench, 0); }},
      {"speed the plank up with coins", [benches](const Commands&) { return SpeedUpWithCoins(benches->Workbench); }},
      {"take the plank", [benches](const Commands&) { return TakeBenchResult(benches->Workbench); }},
      {"use up spare planks", [](const Commands& c) { return UseUpBeyond(c, "plank", 0); }},
      {"look for the oven", [benches](const Commands&) { return FindBench("oven_1", &RoadBenches::Oven, benches); }},
      {"set up an oven", [benches](const Commands&) { return SetUpBench("oven_1", &RoadBenches::Oven, benches); }},
      {"gather coal", [](const Commands&) { return Gather("coal", 2); }},
      {"put the coal in the oven", [benches](const Commands& c) { return PutOnBench(c, "coal", benches->Oven, 2); }},
      {"gather clay", [](const Commands&) { return Gather("clay", 2); }},
      {"put the clay in the oven", [benches](const Commands& c) { return PutOnBench(c, "clay", benches->Oven, 0); }},
      {"tick", [](const Commands& c) { return TickNow(c); }},
      {"take the brick", [benches](const Commands&) { return TakeBenchResult(benches->Oven); }},
      {"use up spare bricks", [](const Commands& c) { return UseUpBeyond(c, "brick", 0); }},
      {"take the unburnt coal out", [benches](const Commands& c) { return TakeBenchSlotBack(c, benches->Oven, 2); }},
      {"use up spare coal", [](const Commands& c) { return UseUpBeyond(c, "coal", 0); }},
      {"look for a broken forge", [benches](const Commands&) { return FindBench("broken_forge", &RoadBenches::Forge, benches); }},
      {"repair the broken forge", [benches](const Commands& c) { return RepairForge(c, benches); }},
  };
}

// --- the home base road ---------------------------------------------------------------------------

const std::string HomeRegion(BuildModuleStateController::StartRegionId);
const std::string ShoreRegion = "location_home_shore_region";
const std::string RoadFloor = "building_tier2_base";
const std::string RoadFloorUpgraded = "building_tier3_base";

// The cell of the grid the road builds on and then moves to: free in the default layout.
constexpr int32_t RoadCellX = 10;
constexpr int32_t RoadCellY = 2;

std::string ContainerText(const Commands& c, int32_t id) {
  if (!c.BuildingModuleCommands->IsBuildContainerExists(id)) return "container " + std::to_string(id) + " gone";
  const MultitypeBuildContainer& built = c.BuildingModuleCommands->GetBuildContainer(id);
  std::string text = "container " + std::to_string(id) + ": " + built.ItemConfigID;
  if (built.SectorVector2) {
    const Vector2Int& cell = built.SectorVector2->MainAnchor;
    text += " at (" + std::to_string(cell.X) + ", " + std::to_string(cell.Y) + ")";
  }
  return text;
}

StepPlan BuildFloorTile(const Commands& c, std::shared_ptr<int32_t> placed) {
  if (!c.BuildingModuleCommands->IsSectorEmpty(HomeRegion, RoadCellX, RoadCellY, 1))
    return Skip("the cell is taken");
  PlannedCommand command;
  command.Text = CommandText("BuildingModule.SpendAndApplyOnFoundationBuild",
                             {{"region", Quoted(HomeRegion)}, {"config", Quoted(RoadFloor)}, Number("rotation", 0),
                              Number("x", RoadCellX), Number("y", RoadCellY)});
  command.Send = [placed](Commands& cmd) {
    *placed = cmd.BuildingModuleCommands.SpendAndApplyOnFoundationBuild(HomeRegion, RoadFloor, 0, RoadCellX, RoadCellY);
    return *placed < 0 ? std::string("refused") : ContainerText(cmd, *placed);
  };
  return {std::move(command), {}};
}

StepPlan MoveFloorTile(const Commands& c, std::shared_ptr<int32_t> placed) {
  if (*placed < 0) return Skip("no floor tile was built");
  if (!c.BuildingModuleCommands->IsRegionCellEmptyOrContainsBuild(HomeRegion, RoadCellX, RoadCellY + 1, *placed))
    return Skip("the next cell is taken");
  PlannedCommand command;
  command.Text = CommandText("BuildingModule.MoveToFoundationAnchor",
                             {{"region", Quoted(HomeRegion)}, Number("x", RoadCellX), Number("y", RoadCellY + 1),
                              Number("container", *placed)});
  command.Send = [placed](Commands& cmd) {
    const bool moved = cmd.BuildingModuleCommands.MoveToFoundationAnchor(HomeRegion, RoadCellX, RoadCellY + 1, *placed);
    return std::string(moved ? "moved; " : "not moved; ") + ContainerText(cmd, *placed);
  };
  return {std::move(command), {}};
}

StepPlan PayForUpgrade(const Commands& c, std::shared_ptr<int32_t> placed) {
  if (*placed < 0) return Skip("no floor tile was built");
  if (c.BuildingModuleCommands->GetUpgradeState(*placed) != BuildObjectUpgradeState::CanUpgrade)
    return Skip("the floor tile cannot be upgraded now");
  PlannedCommand command;
  command.Text = CommandText("BuildingModule.SpendForUpgrade", {Number("container", *placed)});
  command.Send = [placed](Commands& cmd) {
    return std::string(cmd.BuildingModuleCommands.SpendForUpgrade(*placed) ? "paid" : "not paid");
  };
  return {std::move(command), {}};
}

StepPlan UpgradeFloorTile(const Commands& c, std::shared_ptr<int32_t> placed) {
  if (*placed < 0) return Skip("no floor tile was built");
  if (!c.BuildingModuleCommands->IsUpgradePaid(*placed)) return Skip("the floor tile's upgrade was not paid for");
  PlannedCommand command;
  command.Text = CommandText("BuildingModule.Upgrade", {Number("container", *placed)});
  command.Send = [placed](Commands& cmd) {
    cmd.BuildingModuleCommands.Upgrade(*placed);
    return ContainerText(cmd, *placed);
  };
  return {std::move(command), {}};
}

// Takes a placed piece back into the inventory; after says what the result line adds.
StepPlan TakeBack(const Commands& c, std::shared_ptr<int32_t> placed, const std::string& what,
                  std::string (*after)(const Commands&)) {
  if (*placed < 0) return Skip("no " + what + " was placed");
  if (!c.BuildingModuleCommands->CanRemove(*placed) || !c.BuildingModuleCommands->CanPlaceToInventory(*placed))
    return Skip("the " + what + " cannot be taken back");
  PlannedCommand command;
  command.Text = CommandText("BuildingModule.RemoveBuild",
                             {{"region", Quoted(HomeRegion)}, Number("container", *placed), {"needReward", "true"}});
  command.Send = [placed, after](Commands& cmd) {
    cmd.BuildingModuleCommands.RemoveBuild(HomeRegion, *placed, true);
    return ContainerText(cmd, *placed) + (after == nullptr ? std::string() : "; " + after(cmd));
  };
  return {std::move(command), {}};
}

StepPlan GatherForShore(const Commands& c) {
  if (c.BuildingModuleCommands->IsRegionOpened(ShoreRegion)) return Skip("the shore region is open already");
  return Gather("stone", 2);
}

StepPlan OpenShoreRegion(const Commands& c) {
  if (c.BuildingModuleCommands->IsRegionOpened(ShoreRegion)) return Skip("the shore region is open already");
  if (!c.BuildingModuleCommands->CanOpen(ShoreRegion)) return Skip("the shore region's conditions are not met");
  PlannedCommand command;
  command.Text = CommandText("BuildingModule.OpenRegion", {{"region", Quoted(ShoreRegion)}});
  command.Send = [](Commands& cmd) {
    cmd.BuildingModuleCommands.OpenRegion(ShoreRegion);
    return std::string(cmd.BuildingModuleCommands->IsRegionOpened(ShoreRegion) ? "opened" : "still closed");
  };
  return {std::move(command), {}};
}

// Builds a floor tile on a free cell of the home grid (paid with wood), moves it one cell,
// pays for its upgrade in stone and upgrades it, takes it back into the inventory and uses the
// item up again; then opens the shore region once, paying its stone.
std::vector<ScriptStep> HomeBaseRoad() {
  auto placed = std::make_shared<int32_t>(-1);
  return {
      {"gather wood for a floor tile", [](const Commands&) { return Gather("wood", 4); }},
      {"build a floor tile", [placed](const Commands& c) { return BuildFloorTile(c, placed); }},
      {"move the floor tile", [placed](const Commands& c) { return MoveFloorTile(c, placed); }},
      {"gather stone for the upgrade", [](const Commands&) { return Gather("stone", 3); }},
      {"pay for the floor tile's upgrade", [placed](const Commands& c) { return PayForUpgrade(c, placed); }},
      {"upgrade the floor tile", [placed](const Commands& c) { return UpgradeFloorTile(c, placed); }},
      {"take the floor tile back", [placed](const Commands& c) { return TakeBack(c, placed, "floor tile", nullptr); }},
      {"use up spare floor tiles", [](const Commands& c) { return UseUpBeyond(c, RoadFloorUpgraded, 0); }},
      {"use up spare stone", [](const Commands& c) { return UseUpBeyond(c, "stone", StoneStock); }},
      {"gather stone for the shore region", [](const Commands& c) { return GatherForShore(c); }},
      {"open the shore region", [](const Commands& c) { return OpenShoreRegion(c); }},
  };
}

// --- the broken factory road ------------------------------------------------------------------

const std::string RoadBrokenFactory(BuildModuleStateController::_furnitureWellId);

int32_t BrokenFactoryBench(const Commands& c) { return c.BuildingModuleCommands->GetFabriqueId(RoadBrokenFactory); }

StepPlan GatherForRepair(const Commands& c, std::string item, int32_t count) {
  const int32_t bench = BrokenFactoryBench(c);
  if (bench == -1 || !c.BrokenFactoriesModuleCommands->IsFabriqueBroken(bench)) return Skip("the well is whole");
  return Gather(std::move(item), count);
}

// Repairs the broken well the default layout places on the home grid: gathers what its repair
// trade wants, hands it in stack by stack and completes the trade. A repaired well is left as
// it is, so later runs skip the road.
std::vector<ScriptStep> BrokenFactoryRoad() {
  const auto repair = [](const Commands& c) { return RepairBench(c, BrokenFactoryBench(c), "well"); };
  return {
      {"gather stone for the well", [](const Commands& c) { return GatherForRepair(c, "stone", 5); }},
      {"gather rope for the well", [](const Commands& c) { return GatherForRepair(c, "rope", 2); }},
      {"hand stone in for the well", repair},
      {"hand rope in for the well", repair},
      {"repair the well", repair},
  };
}

// --- the decor road ----------------------------------------------------------------------------

const std::string RoadDecor = "decor_lantern";
constexpr int32_t DecorCellX = 11;
constexpr int32_t DecorCellY = 2;

std::string AbilitiesText(const Commands& c) {
  std::string text;
  for (const DecorAbilitiesDef* ability : c.DecorAbilitiesModuleCommands->GetAllAbilities())
    text += (text.empty() ? "" : ", ") + ability->Id;
  return "abilities: " + (text.empty() ? std::string("none") : text);
}

StepPlan PlaceDecor(const Commands& c, std::shared_ptr<int32_t> placed) {
  if (!c.BuildingModuleCommands->IsSectorEmpty(HomeRegion, DecorCellX, DecorCellY, 1)) return Skip("the cell is taken");
  PlannedCommand command;
  command.Text = CommandText("BuildingModule.SpendAndApplyOnFoundationBuild",
                             {{"region", Quoted(HomeRegion)}, {"config", Quoted(RoadDecor)}, Number("rotation", 0),
                              Number("x", DecorCellX), Number("y", DecorCellY)});
  command.Send = [placed](Commands& cmd) {
    *placed = cmd.BuildingModuleCommands.SpendAndApplyOnFoundationBuild(HomeRegion, RoadDecor, 0, DecorCellX, DecorCellY);
    return (*placed < 0 ? std::string("refused") : ContainerText(cmd, *placed)) + "; " + AbilitiesText(cmd);
  };
  return {std::move(command), {}};
}

// Places a lantern on a free cell of the home grid, which gives its abilities while it stands,
// takes it back (the abilities go with it) and uses the item up again.
std::vector<ScriptStep> DecorRoad() {
  auto placed = std::make_shared<int32_t>(-1);
  return {
      {"gather a lantern", [](const Commands&) { return Gather(RoadDecor, 1); }},
      {"place the lantern", [placed](const Commands& c) { return PlaceDecor(c, placed); }},
      {"take the lantern back", [placed](const Commands& c) { return TakeBack(c, placed, "decor", AbilitiesText); }},
      {"use up spare lanterns", [](const Commands& c) { return UseUpBeyond(c, RoadDecor, 0); }},
  };
}

// --- the quest road ----------------------------------------------------------------------------

const std::string HuntQuest = "quest_crab_hunt";

std::string QuestProgress(const Commands& c, const std::string& id) {
  const QuestModule& quests = c.QuestModuleCommands.Get();
  if (quests.GetQuestState(QuestParameterType::IsRewardTaken, id)) return "rewarded";
  if (quests.GetQuestState(QuestParameterType::IsCompleted, id)) return "completed";
  if (!quests.GetQuestState(QuestParameterType::IsTaken, id)) return "not taken";
  const QuestConfig* quest = quests.GetQuestByID(id);
  return quest == nullptr ? std::string("unknown")
                          : "in progress, " + std::to_string(static_cast<int>(quests.GetNormalizedProgress(*quest) * 100)) + "%";
}

// A quest run before renews it, so that every run of the session hunts again.
StepPlan RenewHuntQuest(const Commands& c) {
  if (c.QuestModuleCommands->GetQuestByID(HuntQuest) == nullptr) return Skip("the game has no crab hunt");
  if (!c.QuestModuleCommands->GetQuestState(QuestParameterType::IsTaken, HuntQuest)) return Skip("never taken");
  PlannedCommand command;
  command.Text = CommandText("QuestModule.RenewQuest", {Text("questId", HuntQuest)});
  command.Send = [](Commands& cmd) {
    cmd.QuestModuleCommands.RenewQuest(HuntQuest);
    return QuestProgress(cmd, HuntQuest);
  };
  return {std::move(command), {}};
}

StepPlan TakeHuntQuest(const Commands& c) {
  if (c.QuestModuleCommands->GetQuestByID(HuntQuest) == nullptr) return Skip("the game has no crab hunt");
  PlannedCommand command;
  command.Text = CommandText("QuestModule.TakeQuest", {Text("questID", HuntQuest)});
  command.Send = [](Commands& cmd) {
    cmd.QuestModuleCommands.TakeQuest(HuntQuest);
    return QuestProgress(cmd, HuntQuest);
  };
  return {std::move(command), {}};
}

StepPlan CollectHuntReward(const Commands& c) {
  if (c.QuestModuleCommands->GetQuestByID(HuntQuest) == nullptr) return Skip("the game has no crab hunt");
  if (!c.QuestModuleCommands->CanCollectReward(HuntQuest)) return Skip("the crab hunt is " + QuestProgress(c, HuntQuest));
  PlannedCommand command;
  command.Text = CommandText("QuestModule.CollectReward", {Text("questId", HuntQuest), {"collectAllToMail", "false"}});
  command.Send = [](Commands& cmd) {
    cmd.QuestModuleCommands.CollectReward(HuntQuest, false);
    return QuestProgress(cmd, HuntQuest);
  };
  return {std::move(command), {}};
}

StepPlan ShowHuntProgress(const Commands& c, std::string what) {
  return Skip(what + ": the crab hunt is " + QuestProgress(c, HuntQuest));
}

// Takes the crab hunt, gathers its stone and kills a crab on the driftwood isle for it (both
// counted by the statistics), collects its reward once, then leaves and clears the island and
// uses up the stone.
std::vector<ScriptStep> QuestRoad() {
  return {
      {"renew the crab hunt", [](const Commands& c) { return RenewHuntQuest(c); }},
      {"take the crab hunt", [](const Commands& c) { return TakeHuntQuest(c); }},
      {"gather stone for the hunt", [](const Commands&) { return Gather("stone", 3); }},
      {"look at the hunt", [](const Commands& c) { return ShowHuntProgress(c, "after the stone"); }},
      {"go to the driftwood isle to hunt", [](const Commands&) { return EnterIsland(); }},
      {"generate the island for the hunt", [](const Commands&) { return GenerateIsland(); }},
      {"kill a crab for the hunt", [](const Commands& c) { return KillMob(c); }},
      {"look at the hunt again", [](const Commands& c) { return ShowHuntProgress(c, "after the crab"); }},
      {"collect the hunt's reward", [](const Commands& c) { return CollectHuntReward(c); }},
      {"leave the island after the hunt", [](const Commands&) { return LeaveIsland(); }},
      {"go onto the global map after the hunt", [](const Commands&) { return LeaveForTheGlobalMap(); }},
      {"reset the island after the hunt", [](const Commands&) { return ResetIsland(); }},
      {"use up spare stone after the hunt", [](const Commands& c) { return UseUpBeyond(c, "stone", StoneStock); }},
  };
}

// --- the travel road ----------------------------------------------------------------------------

const std::string HomeLocation = "home_location";
constexpr const char* BikeFuel = "fuel_can";

std::string TravelText(const Commands& c) {
  const auto& travel = c.GlobalMapTravelModuleCommands;
  const TimeOfDayModuleState& clock = c.TimeOfDayModuleCommands->GetTime();
  std::string minutes = std::to_string(clock.Minutes);
  if (minutes.size() < 2) minutes = "0" + minutes;
  return travel->GetFromTravel() + " > " + travel->GetToTravel() + ", " + std::to_string(clock.Hours) + ":" + minutes;
}

StepPlan OwnMotorcycle(const Commands& c) {
  if (c.MotorcycleModuleCommands->PlayerHasMotorcycle()) return Skip("the motorcycle is the player's already");
  PlannedCommand command;
  command.Text = CommandText("MotorcycleModule.CreatePlayerMotorcycle", {});
  command.Send = [](Commands& cmd) {
    cmd.MotorcycleModuleCommands.CreatePlayerMotorcycle();
    return std::string("charge ") +
           std::to_string(cmd.MotorcycleModuleCommands->GetChargeValue(cmd.MotorcycleModuleCommands->GetPlayerMotorcycleID()));
  };
  return {std::move(command), {}};
}

StepPlan FuelMotorcycle(const Commands& c) {
  const std::vector<int32_t> slots = SlotsOf(c, BikeFuel);
  if (slots.empty()) return Skip("the inventory holds no fuel");
  if (!c.MotorcycleModuleCommands->PlayerHasMotorcycle()) return Skip("the player has no motorcycle");
  const WithIdItemHashName bike = c.MotorcycleModuleCommands->GetPlayerMotorcycleID();
  const int32_t slot = slots.front();
  PlannedCommand command;
  command.Text = CommandText("MotorcycleModule.TryMoveInventoryElementToFuelStorageFirstFreeSlot",
                             {StorageArgument(Inventory), Number("slot", slot), Number("motorcycle", bike.Value)});
  command.Send = [slot, bike](Commands& cmd) {
    return std::string(cmd.MotorcycleModuleCommands.TryMoveInventoryElementToFuelStorageFirstFreeSlot(Inventory, slot, bike)
                           ? "in the fuel slot"
                           : "no free fuel slot");
  };
  return {std::move(command), {}};
}

StepPlan ChargeMotorcycle(const Commands& c) {
  if (!c.MotorcycleModuleCommands->PlayerHasMotorcycle()) return Skip("the player has no motorcycle");
  const WithIdItemHashName bike = c.MotorcycleModuleCommands->GetPlayerMotorcycleID();
  PlannedCommand command;
  command.Text = CommandText("MotorcycleModule.TryChargeWithUnitFuel", {Number("motorcycle", bike.Value)});
  command.Send = [bike](Commands& cmd) {
    const bool charged = cmd.MotorcycleModuleCommands.TryChargeWithUnitFuel(bike);
    return std::string(charged ? "charged" : "not charged") + ", charge " +
           std::to_string(cmd.MotorcycleModuleCommands->GetChargeValue(bike));
  };
  return {std::move(command), {}};
}

// A trip of seconds base seconds from one place to the other; the bundled coefficients make each
// one short enough to end at once.
StepPlan Travel(const Commands& c, const std::string& from, const std::string& to, uint32_t seconds, TravelType type) {
  const auto& travel = c.GlobalMapTravelModuleCommands;
  if (!travel->IsOnLocationIgnoreSubLocations(from)) return Skip("the player rests elsewhere than " + from);
  PlannedCommand command;
  command.Text = CommandText("GlobalMapTravelModule.StartTravelTo",
                             {Text("location", to), Number("seconds", static_cast<int32_t>(seconds)),
                              {"type", std::string(*EnumName(type))}});
  command.Send = [to, seconds, type](Commands& cmd) {
    const bool started = cmd.GlobalMapTravelModuleCommands.StartTravelTo(to, seconds, type);
    return std::string(started ? "started, " : "refused, ") + TravelText(cmd);
  };
  return {std::move(command), {}};
}

StepPlan EndTrip(const Commands& c) {
  const auto& travel = c.GlobalMapTravelModuleCommands;
  if (travel->GetFromTravel() == travel->GetToTravel()) return Skip("no trip to end");
  PlannedCommand command;
  command.Text = CommandText("GlobalMapTravelModule.EndTravel", {});
  command.Send = [](Commands& cmd) {
    cmd.GlobalMapTravelModuleCommands.EndTravel();
    return "on " + TravelText(cmd);
  };
  return {std::move(command), {}};
}

const std::string RoadTrigger = "driftwood_crabs";

StepPlan FireSpawnTrigger(const Commands& c) {
  const auto& spawn = c.SpawnTriggerModuleCommands;
  if (!spawn->CanTrigger(RoadTrigger) &&
      !(spawn->CanProcessTriggerByCount(RoadTrigger) && spawn->CanProcessTriggerByCd(RoadTrigger)))
    return Skip("the trigger may not fire again yet");
  PlannedCommand command;
  command.Text = CommandText("SpawnTriggerModule.Trigger", {Text("trigger", RoadTrigger)});
  command.Send = [](Commands& cmd) {
    cmd.SpawnTriggerModuleCommands.Trigger(RoadTrigger);
    return "next wave " + std::to_string(cmd.SpawnTriggerModuleCommands->GetNextWaveIndex(RoadTrigger));
  };
  return {std::move(command), {}};
}

std::string RemainingCrabs(const Commands& c) {
  const Dictionary<std::string, int32_t> left = c.SpawnTriggerModuleCommands->GetRemainingEnemies(RoadIsland);
  const int32_t* crabs = left.Find("crab");
  return std::to_string(crabs != nullptr ? *crabs : 0) + " crabs about";
}

StepPlan SendWave(const Commands& c) {
  const auto& spawn = c.SpawnTriggerModuleCommands;
  if (!spawn->CanSpawnNextWave(RoadTrigger)) return Skip("no wave is due");
  PlannedCommand command;
  command.Text = CommandText("SpawnTriggerModule.SpawnEnemies", {Text("trigger", RoadTrigger), Text("wave", "crab_wave")});
  command.Send = [](Commands& cmd) {
    cmd.SpawnTriggerModuleCommands.SpawnEnemies(RoadTrigger, "crab_wave");
    return RemainingCrabs(cmd);
  };
  return {std::move(command), {}};
}

StepPlan KillWaveCrab(const Commands& c) {
  const Dictionary<std::string, int32_t> left = c.SpawnTriggerModuleCommands->GetRemainingEnemies(RoadIsland);
  const int32_t* crabs = left.Find("crab");
  if (crabs == nullptr || *crabs < 1) return Skip("no crab of a wave is about");
  PlannedCommand command;
  command.Text = CommandText("SpawnTriggerModule.EnemyDied", {Text("location", RoadIsland), Text("enemy", "crab")});
  command.Send = [](Commands& cmd) {
    cmd.SpawnTriggerModuleCommands.EnemyDied(RoadIsland, "crab");
    return RemainingCrabs(cmd);
  };
  return {std::move(command), {}};
}

// Gets the motorcycle and charges it with a can of fuel, rafts to the island, where its spawn
// trigger sends a wave of crabs and one of them dies, runs home, then rides there and back; each
// trip moves the clock by its base minutes.
// Runs while the energy pays for it, else walks: a refused run would leave the player on the
// island, away from the motorcycle, for every later run.
StepPlan RunOrWalk(const Commands& c, const std::string& from, const std::string& to, uint32_t seconds) {
  const auto& travel = c.GlobalMapTravelModuleCommands;
  if (travel->IsNotEnoughEnergy(seconds)) return Travel(c, from, to, 1, TravelType::Walk);
  return Travel(c, from, to, seconds, TravelType::Run);
}

std::vector<ScriptStep> TravelRoad() {
  return {
      {"own the motorcycle", [](const Commands& c) { return OwnMotorcycle(c); }},
      {"gather fuel", [](const Commands&) { return Gather(BikeFuel, 1); }},
      {"put the fuel in the motorcycle", [](const Commands& c) { return FuelMotorcycle(c); }},
      {"charge the motorcycle", [](const Commands& c) { return ChargeMotorcycle(c); }},
      {"use up spare fuel", [](const Commands& c) { return UseUpBeyond(c, BikeFuel, 0); }},
      {"raft to the island", [](const Commands& c) { return Travel(c, HomeLocation, RoadIsland, 1, TravelType::Walk); }},
      {"land on the island", [](const Commands& c) { return EndTrip(c); }},
      {"fire the island's spawn trigger", [](const Commands& c) { return FireSpawnTrigger(c); }},
      {"a wave of crabs comes", [](const Commands& c) { return SendWave(c); }},
      {"a crab of the wave dies", [](const Commands& c) { return KillWaveCrab(c); }},
      {"run home", [](const Commands& c) { return RunOrWalk(c, RoadIsland, HomeLocation, 300); }},
      {"land at home", [](const Commands& c) { return EndTrip(c); }},
      {"ride to the island",
       [](const Commands& c) { return Travel(c, HomeLocation, RoadIsland, 600, TravelType::Transport); }},
      {"land on the island by motorcycle", [](const Commands& c) { return EndTrip(c); }},
      {"ride home", [](const Commands& c) { return Travel(c, RoadIsland, HomeLocation, 600, TravelType::Transport); }},
      {"land at home by motorcycle", [](const Commands& c) { return EndTrip(c); }},
  };
}

// The shop's road: the shop screen opens (conditions and rotations checked), two store purchases
// arrive through the purchase path (a week of premium and a pouch of 20 coins), a driftwood crate
// is bought with those 20 coins (so the balance of many runs stays as the older steps leave it),
// an island is entered, which starts the starter offer, and the offer window sees it and takes it
// (free) while it runs.
constexpr const char* ShopCrate = "shop_driftwood_crate";
constexpr const char* StoreCoins = "cairn.coins.small";
constexpr const char* StorePremium = "cairn.premium.week";
constexpr const char* OfferTrigger = "trigger_enter_island";
constexpr const char* OfferEntry = "shop_starter_offer";
constexpr const char* StarterOffer = "starter_offer";

std::string CoinsText(const Commands& c) { return std::to_string(c.MoneyModuleCommands->GetMoneyAmount()) + " coins"; }

StepPlan OpenShop() {
  PlannedCommand command;
  command.Text = CommandText("ShopModule.RefreshElementsActive", {});
  command.Send = [](Commands& cmd) {
    cmd.ShopModuleCommands.RefreshElementsActive();
    cmd.ShopRotationModuleCommands.UpdateRotations();
    return std::string("crate ") + (cmd.ShopRotationModuleCommands->CanShowItem(ShopCrate) ? "on sale" : "rotated out");
  };
  return {std::move(command), {}};
}

StepPlan BuyInShop(const Commands& c, const char* entry) {
  if (!c.ShopModuleCommands->IsAvailable(entry)) return Skip(std::string(entry) + " is not available now");
  PlannedCommand command;
  command.Text = CommandText("ShopModule.PurchaseForInternal", {Text("id", entry)});
  command.Send = [entry](Commands& cmd) {
    const bool granted = cmd.ShopModuleCommands.PurchaseForInternal(entry);
    return std::string(granted ? "granted" : "refused") + "; " + CoinsText(cmd) + "; " + MailCount(cmd);
  };
  return {std::move(command), {}};
}

StepPlan ReceiveStorePurchase(const Commands& c, const char* product) {
  // A purchase is applied at the time it is handed in, never before the game's last command; a
  // clock far behind that (a minute or more) would grant it in the game's past.
  const int64_t last = c.Core().GetRequiredService<CommandsHistoryModule>()->Data().LastCommandTimeStamp;
  const int64_t now = c.Core().GetRequiredService<SharedLogicTime>()->GetTimeStamp();
  if (now + 60'000 < last) return Skip("the clock is behind the game's last command");
  PlannedCommand command;
  command.Text = "purchase " + Quoted(product);
  command.Send = [product, at = std::max(now, last)](Commands& cmd) {
    const bool granted = cmd.ProcessPurchase(product, at);
    return std::string(granted ? "granted" : "not granted") + "; premium " +
           (cmd.PremiumModuleCommands->IsActive() ? "active" : "inactive") + "; " + CoinsText(cmd);
  };
  return {std::move(command), {}};
}

StepPlan TakeRunningOffer(const Commands& c) {
  if (!c.SpecialOfferModuleCommands->IsOfferActive(StarterOffer)) return Skip("the offer is not running");
  return BuyInShop(c, OfferEntry);
}

StepPlan FireOfferTrigger() {
  PlannedCommand command;
  command.Text = CommandText("SpecialOfferTriggersModule.ProcessTrigger", {Text("triggerId", OfferTrigger)});
  command.Send = [](Commands& cmd) {
    cmd.SpecialOfferTriggersModuleCommands.ProcessTrigger(OfferTrigger);
    return std::to_string(cmd.SpecialOfferModuleCommands->GetActiveOffersCount()) + " offers running";
  };
  return {std::move(command), {}};
}

StepPlan SeeOffer(const Commands& c) {
  const SpecialOfferConfig* offer =
      c.SpecialOfferModuleCommands->GetFirstNotShowedActiveOffer(SpecialOfferTriggers::EnterToLocation);
  if (offer == nullptr) return Skip("no offer to show");
  const std::string id = offer->Id;
  PlannedCommand command;
  command.Text = CommandText("SpecialOfferModule.FirstShowOffer", {Text("offerId", id)});
  command.Send = [id](Commands& cmd) {
    cmd.SpecialOfferModuleCommands.FirstShowOffer(id);
    return id + " shown, " + std::to_string(cmd.SpecialOfferModuleCommands->GetShowTimeLeft(id)) + " s left";
  };
  return {std::move(command), {}};
}

// storePurchases: false for a game on a game server, which learns of the store's purchases from the
// store itself; granted here only, they would part the client's game from the server's.
std::vector<ScriptStep> ShopRoad(bool storePurchases) {
  auto store = [storePurchases](const Commands& c, const char* product) {
    return storePurchases ? ReceiveStorePurchase(c, product) : Skip("the game server grants the store's purchases");
  };
  return {
      {"open the shop", [](const Commands&) { return OpenShop(); }},
      {"receive a week of premium from the store", [store](const Commands& c) { return store(c, StorePremium); }},
      {"receive a pouch of coins from the store", [store](const Commands& c) { return store(c, StoreCoins); }},
      {"buy a driftwood crate with coins", [](const Commands& c) { return BuyInShop(c, ShopCrate); }},
      {"enter an island: the offers' trigger", [](const Commands&) { return FireOfferTrigger(); }},
      {"see the special offer", [](const Commands& c) { return SeeOffer(c); }},
      {"take the special offer", [](const Commands& c) { return TakeRunningOffer(c); }},
  };
}

// --- using things ------------------------------------------------------------------------------

std::string FastSlotText(const Commands& c) {
  const GameItemsStack& stack = c.EquipmentModuleCommands->GetEquip(EquipType::Fastslot);
  const auto id = stack.ItemId();
  return "quick slot: " + (stack.IsEmpty() || !id ? std::string("empty") : std::string(*id) + " " + std::to_string(stack.Count));
}

StepPlan PutInQuickSlot(const Commands& c, std::string_view item) {
  const std::vector<int32_t> slots = SlotsOf(c, item);
  if (slots.empty()) return Skip("no " + std::string(item) + " in the inventory");
  const int32_t slot = slots.front();
  PlannedCommand command;
  command.Text = CommandText("EquipmentModule.EquipFirstCompatibleFastUsageSlot",
                             {StorageArgument(Inventory), Number("slotIndex", slot)});
  command.Send = [slot](Commands& cmd) {
    cmd.EquipmentModuleCommands.EquipFirstCompatibleFastUsageSlot(Inventory, slot);
    return FastSlotText(cmd);
  };
  return {std::move(command), {}};
}

StepPlan UseQuickSlot(const Commands& c) {
  if (c.EquipmentModuleCommands->IsEmpty(EquipType::Fastslot)) return Skip("the quick slot is empty");
  PlannedCommand command;
  command.Text = CommandText("ItemsUsingModule.UseFastUsageSlot", {{"type", "Fastslot"}});
  command.Send = [](Commands& cmd) {
    cmd.ItemsUsingModuleCommands.UseFastUsageSlot(EquipType::Fastslot);
    return FastSlotText(cmd) + "; shells: " + std::to_string(InventoryOf(cmd).Count("shell"));
  };
  return {std::move(command), {}};
}

StepPlan EmptyQuickSlot(const Commands& c) {
  if (c.EquipmentModuleCommands->IsEmpty(EquipType::Fastslot)) return Skip("the quick slot is empty");
  const int32_t to = InventoryOf(c).GetFreeStackIndex();
  if (to < 0) return Skip("no free inventory slot");
  PlannedCommand command;
  command.Text = CommandText("EquipmentModule.SwapFastUsageSlot",
                             {{"type", "Fastslot"}, StorageArgument(Inventory), Number("slotIndex", to)});
  command.Send = [to](Commands& cmd) {
    cmd.EquipmentModuleCommands.SwapFastUsageSlot(EquipType::Fastslot, Inventory, to);
    return FastSlotText(cmd);
  };
  return {std::move(command), {}};
}

constexpr const char* BoxItem = "driftwood_box";


// The index of the newest mail holding the item, or -1.
int32_t NewestMailWith(const Commands& c, std::string_view item) {
  const List<MailObject>& mails = c.MailStorageModuleCommands->GetAllItems();
  for (size_t i = mails.size(); i-- > 0;)
    for (const MailItem& pair : mails[i].Items)
      if (pair.Key == GameItemHashName(std::string(item))) return static_cast<int32_t>(i);
  return -1;
}

StepPlan OpenBoxFromMail(const Commands& c) {
  const int32_t index = NewestMailWith(c, BoxItem);
  if (index < 0) return Skip("no box in the mail");
  PlannedCommand command;
  command.Text = CommandText("LootBoxModuleSystem.OpenFromMail", {Number("index", index)});
  command.Send = [index](Commands& cmd) {
    const auto found = cmd.LootBoxModuleSystemCommands.OpenFromMail(index);
    if (!found) return std::string("no box opened");
    std::string text = "found";
    for (const auto& [id, count] : *found) text += " " + id + " x" + std::to_string(count);
    return text + "; " + MailCount(cmd);
  };
  return {std::move(command), {}};
}

// Takes the newest mail holding the item (the box's finds and what was sent again go there).
StepPlan TakeMailWith(const Commands& c, std::string item) {
  const int32_t index = NewestMailWith(c, item);
  if (index < 0) return Skip("no " + item + " in the mail");
  if (!c.MailStorageModuleCommands->CanTakeMailItem(index)) return Skip("the mail finds no place");
  PlannedCommand command;
  command.Text = CommandText("MailStorageModule.TakeMailItem", {Number("objIndex", index)});
  command.Send = [index](Commands& cmd) {
    cmd.MailStorageModuleCommands.TakeMailItem(index);
    return MailCount(cmd);
  };
  return {std::move(command), {}};
}

StepPlan CraftFromPlayerStorages(std::string recipe, std::string resource) {
  PlannedCommand command;
  command.Text = CommandText("InHandCraftModule.Craft", {{"recipeId", Quoted(recipe)}});
  command.Send = [recipe, resource](Commands& cmd) {
    const int32_t before = cmd.ResourcesSpendModuleCommands->GetCountInPlayerStorages(resource);
    const bool crafted = cmd.InHandCraftModuleCommands.Craft(recipe);
    const int32_t after = cmd.ResourcesSpendModuleCommands->GetCountInPlayerStorages(resource);
    return std::string(crafted ? "crafted" : "not crafted") + "; " + resource + " in the player's storages " +
           std::to_string(before) + " -> " + std::to_string(after);
  };
  return {std::move(command), {}};
}

// Eats a coconut from a quick slot (its shell lands in the inventory), opens a driftwood box
// from the mail and takes what it gave, and crafts a rope paid from the player's storages; then
// uses all of it up, so that many runs never fill the inventory.
// The achievements' road: the first kill of the island road reached the first stage of the
// hunter's achievement through its tracker, and its reward is collected to the mail; then the
// premium rewards that fell due are taken, as the tick pays them once a period has passed
// while premium runs.
constexpr const char* RoadAchievement = "achievement_hunter";

StepPlan CollectAchievementStage(const Commands& c) {
  std::shared_ptr<AchievementDataStateWrapper> wrapper;
  if (!c.AchievementModuleCommands->GetData().TryGetValue(RoadAchievement, wrapper)) {
    return Skip("the game has no hunter's achievement");
  }
  int32_t stage = -1;
  if (!wrapper->CanGetAnyReward(stage)) {
    return Skip("no stage of the hunter's achievement is waiting: " + std::to_string(wrapper->GetRewardTakenCount()) +
                " of " + std::to_string(wrapper->TotalStages()) + " collected");
  }
  PlannedCommand command;
  command.Text = CommandText("AchievementModule.GetReward", {Text("achievement", RoadAchievement), Number("stage", stage)});
  command.Send = [stage](Commands& cmd) {
    cmd.AchievementModuleCommands.GetReward(RoadAchievement, stage);
    return "stage " + std::to_string(stage + 1) + " collected; " + MailCount(cmd);
  };
  return {std::move(command), {}};
}

StepPlan TakePremiumRewards(const Commands& c) {
  const auto& tickables = c.TickModulesAggregatorCommands->Tickables();
  for (size_t i = 0; i < tickables.size(); ++i) {
    if (tickables[i].TypeName != PremiumRewardsModule::CairnTypeName) continue;
    if (!tickables[i].Target->NeedTick()) return Skip("no premium reward is due");
    const List<int32_t> due = {static_cast<int32_t>(i)};
    PlannedCommand command;
    command.Text = CommandText("TickModulesAggregator.Tick", {{"toTick", "PremiumRewardsModule"}});
    command.Send = [due](Commands& cmd) {
      cmd.TickModulesAggregatorCommands.Tick(due);
      return MailCount(cmd);
    };
    return {std::move(command), {}};
  }
  return Skip("the game has no premium rewards");
}

std::vector<ScriptStep> AchievementRoad() {
  return {
      {"collect the hunter's achievement stage", [](const Commands& c) { return CollectAchievementStage(c); }},
      {"take the premium rewards due", [](const Commands& c) { return TakePremiumRewards(c); }},
  };
}

void AppendItemUse(std::vector<ScriptStep>& script) {
  const std::vector<ScriptStep> road = {
      {"gather coconuts", [](const Commands&) { return Gather("coconut", 2); }},
      {"put the coconuts in a quick slot", [](const Commands& c) { return PutInQuickSlot(c, "coconut"); }},
      {"eat a coconut from the quick slot", [](const Commands& c) { return UseQuickSlot(c); }},
      {"take the coconuts out of the quick slot", [](const Commands& c) { return EmptyQuickSlot(c); }},
      {"use up spare coconuts", [](const Commands& c) { return UseUpBeyond(c, "coconut", 0); }},
      {"use up spare shells", [](const Commands& c) { return UseUpBeyond(c, "shell", 0); }},
      {"receive a driftwood box by mail", [](const Commands&) { return ReceiveByMail(BoxItem); }},
      {"open the driftwood box from the mail", [](const Commands& c) { return OpenBoxFromMail(c); }},
      {"take the box's rope from the mail", [](const Commands& c) { return TakeMailWith(c, "rope"); }},
      {"gather fiber to pay with", [](const Commands&) { return Gather("fiber", 3); }},
      {"craft a rope paid from the player's storages",
       [](const Commands&) { return CraftFromPlayerStorages("rope_craft", "fiber"); }},
      {"use up spare ropes", [](const Commands& c) { return UseUpBeyond(c, "rope", 0); }},
  };
  for (const ScriptStep& step : road) script.push_back(step);
}

constexpr const char* Enclosure = "pet_enclosure_lvl_1";
constexpr int32_t EnclosureCellX = 10;
constexpr int32_t EnclosureCellY = 8;

std::string PetsText(const Commands& cmd) {
  const PetsStoragesController& storages = cmd.PetsModuleCommands->GetPetsStoragesInfoProvider();
  const PetsStorage& main = *storages.GetStorage(PetStorageType::Main);
  return "enclosure grade " + std::to_string(cmd.PetsModuleCommands->GetCurrentEnclosureLevel()) + ", " +
         std::to_string(main.GetFilledCount()) + " of " + std::to_string(main.Capacity) + " main slots taken";
}

StepPlan BuildEnclosure(const Commands& c) {
  if (c.PetsModuleCommands->EnclosureIsActive()) return Skip("the enclosure stands");
  if (!c.BuildingModuleCommands->IsSectorEmpty(HomeRegion, EnclosureCellX, EnclosureCellY, 2))
    return Skip("the cells are taken");
  PlannedCommand command;
  command.Text = CommandText("BuildingModule.SpendAndApplyOnFoundationBuild",
                             {{"region", Quoted(HomeRegion)}, {"config", Quoted(Enclosure)}, Number("rotation", 0),
                              Number("x", EnclosureCellX), Number("y", EnclosureCellY)});
  command.Send = [](Commands& cmd) {
    const int32_t placed =
        cmd.BuildingModuleCommands.SpendAndApplyOnFoundationBuild(HomeRegion, Enclosure, 0, EnclosureCellX, EnclosureCellY);
    return placed < 0 ? std::string("refused") : ContainerText(cmd, placed) + "; " + PetsText(cmd);
  };
  return {std::move(command), {}};
}

StepPlan TakeInPet(const Commands& c, std::string item) {
  const int32_t slot = InventoryOf(c).GetIndexOf(item);
  if (slot < 0) return Skip("no " + item + " held");
  PlannedCommand command;
  command.Text = CommandText("ItemsUsingModule.UseItem", {Number("storage", 0), Number("slot", slot)});
  command.Send = [slot](Commands& cmd) {
    const bool used = cmd.ItemsUsingModuleCommands.UseItem(0, slot);
    const std::string where = cmd.LocationsGeneratorModuleCommands->GetCurrentLocationId().value_or("the global map");
    return std::string(used ? "a new pet" : "refused") + " on " + where + "; " + PetsText(cmd);
  };
  return {std::move(command), {}};
}

StepPlan GoHome(const Commands& c) {
  const std::string home = c.LocationsGeneratorModuleCommands->GetHomeLocationDef().Id;
  if (c.LocationsGeneratorModuleCommands->GetCurrentLocationId() == home) return Skip("at home already");
  PlannedCommand command;
  command.Text = CommandText("LocationsGeneratorModule.EnterLocation", {Text("location", home)});
  command.Send = [home](Commands& cmd) {
    cmd.LocationsGeneratorModuleCommands.EnterLocation(home);
    return "on " + cmd.LocationsGeneratorModuleCommands->GetCurrentLocationId().value_or("no location");
  };
  return {std::move(command), {}};
}

StepPlan SwapFirstPets(const Commands& c) {
  const PetsStorage& main = *c.PetsModuleCommands->GetPetsStoragesInfoProvider().GetStorage(PetStorageType::Main);
  if (main.Capacity < 2) return Skip("no enclosure slots");
  PlannedCommand command;
  command.Text = CommandText("PetsModule.SwapPetsElements", {Number("storageFrom", 0), Number("indexFrom", 0),
                                                             Number("storageTo", 0), Number("indexTo", 1)});
  command.Send = [](Commands& cmd) {
    cmd.PetsModuleCommands.SwapPetsElements(0, 0, 0, 1);
    return PetsText(cmd);
  };
  return {std::move(command), {}};
}

StepPlan GuardFirstPet(const Commands& c) {
  if (!c.PetsModuleCommands->EnclosureIsActive()) return Skip("no enclosure");
  PlannedCommand command;
  command.Text = CommandText("PetsModule.TryTransferPetElement",
                             {Number("storageFrom", 0), Number("indexFrom", 0), Number("storageTo", 1)});
  command.Send = [](Commands& cmd) {
    cmd.PetsModuleCommands.TryTransferPetElement(0, 0, 1);
    const int32_t guarding = cmd.PetsModuleCommands->GetPetsStoragesInfoProvider()
                                 .GetStorage(PetStorageType::Guard)
                                 ->GetFilledCount();
    return std::to_string(guarding) + " on guard (without food and water none may go)";
  };
  return {std::move(command), {}};
}

// Builds the pet enclosure once, goes home and takes in a lion cub caught on an island (refused once the main
// storage is full, and the cub is let go), swaps the first two slots and tries to send a pet on
// guard, which the enclosure without provision refuses.
void AppendPets(std::vector<ScriptStep>& script) {
  const std::vector<ScriptStep> road = {
      {"gather the enclosure's kit", [](const Commands& c) {
         return c.PetsModuleCommands->EnclosureIsActive() ? Skip("the enclosure stands") : Gather(Enclosure, 1);
       }},
      {"build the pet enclosure", [](const Commands& c) { return BuildEnclosure(c); }},
      {"catch a lion cub", [](const Commands&) { return Gather("lion_cub", 1); }},
      {"go home to the enclosure", [](const Commands& c) { return GoHome(c); }},
      {"take the lion cub into the enclosure", [](const Commands& c) { return TakeInPet(c, "lion_cub"); }},
      {"let spare lion cubs go", [](const Commands& c) { return UseUpBeyond(c, "lion_cub", 0); }},
      {"swap the first two pets", [](const Commands& c) { return SwapFirstPets(c); }},
      {"send the first pet on guard", [](const Commands& c) { return GuardFirstPet(c); }},
  };
  for (const ScriptStep& step : road) script.push_back(step);
}

std::string ProvisionText(const Commands& cmd) {
  const PetsProvisionController& p = cmd.PetsModuleCommands->GetProvisionInfoProvider();
  return "food " + std::to_string(p.GetSupply(PetsProvisionType::Food)) + " of " +
         std::to_string(p.GetCapacity(PetsProvisionType::Food)) + ", water " +
         std::to_string(p.GetSupply(PetsProvisionType::Water)) + " of " +
         std::to_string(p.GetCapacity(PetsProvisionType::Water));
}

// The first baby of the main storage (every baby grows until it is raised); 0 when there is none.
int32_t GrowingPet(const Commands& c) {
  const PetsStorage& main = *c.PetsModuleCommands->GetPetsStoragesInfoProvider().GetStorage(PetStorageType::Main);
  for (const PetStorageElement& element : *main.Elements)
    if (const PetState* pet = c.PetsModuleCommands->GetPetState(element.PetId); pet != nullptr && !pet->IsAdult())
      return element.PetId;
  return 0;
}

// Only into an empty provision slot, so what the pets leave never piles up in the inventory.
StepPlan GatherProvision(const Commands& c, std::string item, int32_t slot) {
  const PetsProvisionStorageController& provision = c.PetsModuleCommands->GetProvisionStorageInfoProvider();
  const GameItemsStack* held = (slot == 0 ? provision.GetFoodStack() : provision.GetWaterStack()).second;
  if (held != nullptr && !held->IsEmpty()) return Skip("provision slot " + std::to_string(slot) + " is stocked");
  return Gather(std::move(item), 3);
}

StepPlan StockProvision(const Commands& c, std::string item, int32_t slot) {
  const int32_t from = InventoryOf(c).GetIndexOf(item);
  if (from < 0) return Skip("no " + item + " held");
  PlannedCommand command;
  command.Text = CommandText("PetsModule.SetItemForProvision",
                             {Number("stackIndex", slot), StorageArgument(Inventory), Number("fromStackIndex", from)});
  command.Send = [slot, from](Commands& cmd) {
    cmd.PetsModuleCommands.SetItemForProvision(slot, Inventory, from);
    const auto [index, stack] = slot == 0 ? cmd.PetsModuleCommands->GetProvisionStorageInfoProvider().GetFoodStack()
                                          : cmd.PetsModuleCommands->GetProvisionStorageInfoProvider().GetWaterStack();
    return "provision slot " + std::to_string(index) + " holds " + std::to_string(stack == nullptr ? 0 : stack->Count);
  };
  return {std::move(command), {}};
}

StepPlan FeedOrWater(bool food) {
  PlannedCommand command;
  command.Text = CommandText(food ? "PetsModule.FeedPets" : "PetsModule.WaterPets", {});
  command.Send = [food](Commands& cmd) {
    if (food) cmd.PetsModuleCommands.FeedPets();
    else cmd.PetsModuleCommands.WaterPets();
    return ProvisionText(cmd);
  };
  return {std::move(command), {}};
}

StepPlan SpeedUpGrowth(const Commands& c) {
  const int32_t pet = GrowingPet(c);
  if (pet == 0) return Skip("no pet grows");
  PlannedCommand command;
  command.Text = CommandText("PetsModule.SpeedUpPetGrowth", {Number("petId", pet)});
  command.Send = [pet](Commands& cmd) {
    const int32_t cost = cmd.PetsModuleCommands->GetGrowthInfoProvider().GetGrowthSpeedUpCost(pet);
    cmd.PetsModuleCommands.SpeedUpPetGrowth(pet);
    const bool done = cmd.PetsModuleCommands->GetGrowthInfoProvider().CanRaisePetStage(pet);
    return std::string(done ? "grown for " : "not paid: ") + std::to_string(cost) + " coins; " + CoinsText(cmd);
  };
  return {std::move(command), {}};
}

// The coins a growth's buy-out costs, so the road leaves the purse as it found it.
StepPlan EarnGrowthCoins(const Commands& c) {
  const int32_t pet = GrowingPet(c);
  if (pet == 0) return Skip("no pet grows");
  const int32_t cost = c.PetsModuleCommands->GetGrowthInfoProvider().GetGrowthSpeedUpCost(pet);
  if (cost <= 0) return Skip("the growth costs nothing");
  PlannedCommand command;
  command.Text = CommandText("MoneyModule.AddMoney", {Number("amount", cost)});
  command.Send = [cost](Commands& cmd) {
    cmd.MoneyModuleCommands.AddMoney(static_cast<uint32_t>(cost));
    return CoinsText(cmd);
  };
  return {std::move(command), {}};
}

// Lets every pet go, so each session starts the road with an empty enclosure.
StepPlan ReleaseFirstPet(const Commands& c) {
  const PetsStoragesController& storages = c.PetsModuleCommands->GetPetsStoragesInfoProvider();
  int32_t pet = 0;
  for (PetStorageType type : PetsStoragesController::GetStorageTypes())
    for (const PetStorageElement& element : *storages.GetStorage(type)->Elements)
      if (pet == 0 && !element.IsEmpty()) pet = element.PetId;
  if (pet == 0) return Skip("no pet left");
  PlannedCommand command;
  command.Text = CommandText("PetsModule.RemovePet", {Number("petId", pet)});
  command.Send = [pet](Commands& cmd) {
    cmd.PetsModuleCommands.RemovePet(pet);
    return PetsText(cmd);
  };
  return {std::move(command), {}};
}

StepPlan RaiseGrownPet(const Commands& c) {
  const int32_t pet = GrowingPet(c);
  // Whether the growth is over is the command's to tell: its time may run ahead of the clock.
  if (pet == 0) return Skip("no pet grows");
  PlannedCommand command;
  command.Text = CommandText("PetsModule.RaisePetStage", {Number("petId", pet)});
  command.Send = [pet](Commands& cmd) {
    cmd.PetsModuleCommands.RaisePetStage(pet);
    const PetState* state = cmd.PetsModuleCommands->GetPetState(pet);
    return std::string(state != nullptr && state->IsAdult() ? "an adult" : "still a baby") + " of level " +
           std::to_string(state == nullptr ? 0 : state->Level);
  };
  return {std::move(command), {}};
}

StepPlan GuardAnAdult(const Commands& c) {
  const PetsStorage& main = *c.PetsModuleCommands->GetPetsStoragesInfoProvider().GetStorage(PetStorageType::Main);
  int32_t index = -1;
  for (int32_t i = 0; i < static_cast<int32_t>(main.Elements->size()) && index < 0; ++i) {
    const PetState* pet = c.PetsModuleCommands->GetPetState((*main.Elements)[static_cast<size_t>(i)].PetId);
    if (pet != nullptr && pet->IsAdult() && pet->Abilities && !pet->Abilities->empty()) index = i;
  }
  if (index < 0) return Skip("no adult with an ability in the main storage");
  PlannedCommand command;
  command.Text = CommandText("PetsModule.TryTransferPetElement",
                             {Number("storageFrom", 0), Number("indexFrom", index), Number("storageTo", 1)});
  command.Send = [index](Commands& cmd) {
    cmd.PetsModuleCommands.TryTransferPetElement(0, index, 1);
    const int32_t guarding =
        cmd.PetsModuleCommands->GetPetsStoragesInfoProvider().GetStorage(PetStorageType::Guard)->GetFilledCount();
    const size_t active = cmd.PetsModuleCommands->GetAbilitiesInfoProvider().GetActivePetsAbilities().size();
    return std::to_string(guarding) + " on guard, " + std::to_string(active) + " abilities active";
  };
  return {std::move(command), {}};
}

StepPlan SeeAbilities(const Commands& c) {
  const PetState* pet = c.PetsModuleCommands->GetAbilitiesInfoProvider().GetPetWithUnseenAbilities();
  if (pet == nullptr) return Skip("no ability unseen");
  const int32_t id = pet->PetId;
  PlannedCommand command;
  command.Text = CommandText("PetsModule.MarkPetAbilitiesAsSeen", {Number("petId", id)});
  command.Send = [id](Commands& cmd) {
    const size_t count = cmd.PetsModuleCommands->GetPetState(id)->Abilities->size();
    cmd.PetsModuleCommands.MarkPetAbilitiesAsSeen(id);
    return "pet " + std::to_string(id) + " shows " + std::to_string(count) + " abilities";
  };
  return {std::move(command), {}};
}

// Looks after the pets: stocks and fills the enclosure's food and water, buys out the cub's
// growth and raises it, takes in a grown lion that comes with an ability, sends it on guard,
// looks at its abilities and lets both pets go.
void AppendPetsCare(std::vector<ScriptStep>& script) {
  const std::vector<ScriptStep> road = {
      {"go home to the pets", [](const Commands& c) { return GoHome(c); }},
      {"gather meat for the pets", [](const Commands& c) { return GatherProvision(c, "food_meat_fried", 0); }},
      {"gather water for the pets", [](const Commands& c) { return GatherProvision(c, "food_water", 1); }},
      {"put the meat in the food slot", [](const Commands& c) { return StockProvision(c, "food_meat_fried", 0); }},
      {"put the water in the water slot", [](const Commands& c) { return StockProvision(c, "food_water", 1); }},
      {"feed the pets", [](const Commands&) { return FeedOrWater(true); }},
      {"water the pets", [](const Commands&) { return FeedOrWater(false); }},
      {"earn the coins for the cub's growth", [](const Commands& c) { return EarnGrowthCoins(c); }},
      {"buy out the cub's growth", [](const Commands& c) { return SpeedUpGrowth(c); }},
      {"raise the grown cub", [](const Commands& c) { return RaiseGrownPet(c); }},
      {"catch a grown lion", [](const Commands&) { return Gather("lion_adult", 1); }},
      {"take the grown lion into the enclosure", [](const Commands& c) { return TakeInPet(c, "lion_adult"); }},
      {"send a lion with an ability on guard", [](const Commands& c) { return GuardAnAdult(c); }},
      {"look at the new abilities", [](const Commands& c) { return SeeAbilities(c); }},
      {"let the first pet go", [](const Commands& c) { return ReleaseFirstPet(c); }},
      {"let the second pet go", [](const Commands& c) { return ReleaseFirstPet(c); }},
  };
  for (const ScriptStep& step : road) script.push_back(step);
}

// --- the traders and the rewards for online time ------------------------------------------

constexpr const char* BeachTrader = "beach_trader";
constexpr float OnlineSeconds = 600.0f;

StepPlan TalkToResourcesTrader() {
  PlannedCommand command;
  command.Text = CommandText("ResourcesTraderModule.TryRefreshTrader", {{"traderType", Quoted(BeachTrader)}});
  command.Send = [](Commands& cmd) {
    cmd.ResourcesTraderModuleCommands.TryRefreshTrader(BeachTrader);
    const ResourcesTraderTypeState& state = cmd.ResourcesTraderModuleCommands->GetTraderTypeState(BeachTrader);
    return std::string(state.IsActive() ? "a trader is there" : "no trader") + "; reputation " +
           std::to_string(cmd.ResourcesTraderModuleCommands->GetCurrentReputationPoints(BeachTrader));
  };
  return {std::move(command), {}};
}

// The cheapest good not bought yet that the reputation allows; null when none.
const ResourcesTraderResourcesTraderGoodsState* AffordableGood(const Commands& c, std::string& goodsId) {
  const ResourcesTraderTypeState& state = c.ResourcesTraderModuleCommands->GetTraderTypeState(BeachTrader);
  if (!state.IsActive()) return nullptr;
  const ResourcesTraderResourcesTraderGoodsState* best = nullptr;
  for (const ResourcesTradersGoods* goods : c.ResourcesTraderModuleCommands->GetGoods(state.TraderId)) {
    const auto* good = state.Goods.Find(WithIdItemHashName(goods->Id));
    if (good == nullptr || good->IsPurchased) continue;
    if (goods->ReputationStageRequired > c.ResourcesTraderModuleCommands->GetReputationLevel(state.TraderType)) continue;
    if (best == nullptr || good->Price < best->Price) {
      best = good;
      goodsId = goods->Id;
    }
  }
  return best;
}

StepPlan OfferFiberToTrader(const Commands& c) {
  std::string goodsId;
  if (AffordableGood(c, goodsId) == nullptr) return Skip("nothing to buy from the trader");
  const std::vector<int32_t> slots = SlotsOf(c, "fiber");
  if (slots.empty()) return Skip("no fiber in the inventory");
  const int32_t slot = slots.front();
  PlannedCommand command;
  command.Text = CommandText("ResourcesTraderModule.SwapFromStorage",
                             {StorageArgument(Inventory), Number("stackStorage", slot),
                              {"traderType", Quoted(BeachTrader)}, Number("elementIndex", 0)});
  command.Send = [slot](Commands& cmd) {
    cmd.ResourcesTraderModuleCommands.SwapFromStorage(Inventory, slot, WithIdItemHashName(BeachTrader), 0);
    const auto& state = cmd.ResourcesTraderModuleCommands->GetTraderTypeState(BeachTrader);
    return "offered value " + std::to_string(cmd.ResourcesTraderModuleCommands->GetOfferedValue(state));
  };
  return {std::move(command), {}};
}

StepPlan BuyFromResourcesTrader(const Commands& c) {
  std::string goodsId;
  if (AffordableGood(c, goodsId) == nullptr) return Skip("nothing to buy from the trader");
  PlannedCommand command;
  command.Text = CommandText("ResourcesTraderModule.ProcessPurchase",
                             {{"traderType", Quoted(BeachTrader)}, {"goodsId", Quoted(goodsId)},
                              Number("goodsNumber", 0), StorageArgument(Inventory)});
  command.Send = [goodsId](Commands& cmd) {
    const bool bought = cmd.ResourcesTraderModuleCommands.ProcessPurchase(BeachTrader, goodsId, 0, Inventory);
    return std::string(bought ? "bought " : "not bought ") + goodsId + "; reputation " +
           std::to_string(cmd.ResourcesTraderModuleCommands->GetCurrentReputationPoints(BeachTrader));
  };
  return {std::move(command), {}};
}

StepPlan StoreOnlineTime() {
  PlannedCommand command;
  command.Text = CommandText("RewardForOnlineModule.SaveOnlineTime", {{"onlineTime", "600"}});
  command.Send = [](Commands& cmd) {
    cmd.RewardForOnlineModuleCommands.SaveOnlineTime(OnlineSeconds);
    return std::string(cmd.RewardForOnlineModuleCommands->HasAnyNotTakenAvailableReward(OnlineSeconds)
                           ? "a reward is waiting"
                           : "no reward waiting");
  };
  return {std::move(command), {}};
}

StepPlan CollectOnlineRewards(const Commands& c) {
  if (!c.RewardForOnlineModuleCommands->HasAnyNotTakenAvailableReward(OnlineSeconds))
    return Skip("no reward for online time unlocked");
  PlannedCommand command;
  command.Text = CommandText("RewardForOnlineModule.TryTakeRewards", {{"onlineTime", "600"}});
  command.Send = [](Commands& cmd) {
    cmd.RewardForOnlineModuleCommands.TryTakeRewards(OnlineSeconds);
    return MailCount(cmd);
  };
  return {std::move(command), {}};
}

StepPlan BuyBackFromRevivalTrader(const Commands& c) {
  if (!c.RevivalTraderModuleCommands->CanTakeAnyItem()) return Skip("no death to buy back from");
  PlannedCommand command;
  command.Text = CommandText("RevivalTraderModule.ProcessUse", {});
  command.Send = [](Commands& cmd) {
    const uint32_t price = cmd.RevivalTraderModuleCommands->GetCoinsUsePrice();
    const bool free = cmd.RevivalTraderModuleCommands->CanFreeUse();
    const bool used = cmd.RevivalTraderModuleCommands.ProcessUse();
    return std::string(used ? "bought back" : "too few coins") + (free ? " for free" : " for " + std::to_string(price)) +
           "; " + MailCount(cmd);
  };
  return {std::move(command), {}};
}

// Trades fiber with the resources trader and collects the rewards for online time (the revival
// trader's buy-back follows a death away from home, at the session's end).
std::vector<ScriptStep> TradersRoad() {
  return {
      {"talk to the resources trader", [](const Commands&) { return TalkToResourcesTrader(); }},
      {"gather fiber to pay the trader", [](const Commands&) { return Gather("fiber", 16); }},
      {"offer fiber to the trader", [](const Commands& c) { return OfferFiberToTrader(c); }},
      {"buy from the resources trader", [](const Commands& c) { return BuyFromResourcesTrader(c); }},
      {"use up spare ropes", [](const Commands& c) { return UseUpBeyond(c, "rope", 0); }},
      {"use up spare shells", [](const Commands& c) { return UseUpBeyond(c, "shell", 0); }},
      {"use up spare fiber", [](const Commands& c) { return UseUpBeyond(c, "fiber", 0); }},
      {"store the online time", [](const Commands&) { return StoreOnlineTime(); }},
      {"collect the rewards for online time", [](const Commands& c) { return CollectOnlineRewards(c); }},
  };
}

// --- the end of the day: the looks, a death and its offer -------------------------------------

StepPlan ChooseTattoo() {
  PlannedCommand command;
  command.Text = CommandText("CustomizationModule.SetCustomization", {{"type", "Tattoo"}, Text("id", "tattoo_wave")});
  command.Send = [](Commands& cmd) {
    cmd.CustomizationModuleCommands.SetCustomization(CustomizationType::Tattoo, "tattoo_wave");
    const auto& looks = cmd.CustomizationModuleCommands;
    return "skin " + looks->GetCustomization(CustomizationType::SkinColor) + ", hair " +
           looks->GetCustomization(CustomizationType::Hair) + (looks->IsHairVisible() ? " (shown)" : " (hidden)") +
           ", tattoo " + looks->GetCustomization(CustomizationType::Tattoo) + "; the castaway has " +
           std::to_string(cmd.DialogueModuleCommands->GetChain("castaway").Dialogues.size()) + " lines";
  };
  return {std::move(command), {}};
}

StepPlan Starve(const Commands& c) {
  const float health = c.PlayerHealthModuleCommands->GetHealth();
  if (health <= 0) return Skip("the player is dead already");
  PlannedCommand command;
  command.Text = CommandText("PlayerDamageReceiveModule.ProceedCrystalDamage",
                             {{"damage", Amount(health)}, {"damageSourceNameKey", Quoted("HUNGER")}});
  command.Send = [health](Commands& cmd) {
    cmd.PlayerDamageReceiveModuleCommands.ProceedCrystalDamage(health, "HUNGER");
    return HealthText(cmd);
  };
  return {std::move(command), {}};
}

StepPlan RegisterStarvation(const Commands& c) {
  if (c.PlayerHealthModuleCommands->GetHealth() > 0) return Skip("the player lives");
  PlannedCommand command;
  command.Text = CommandText("DeathModule.RegisterDeath", {{"deathCauseKey", Quoted("HUNGER")}, {"position", "(0, 0, 0)"}});
  command.Send = [](Commands& cmd) {
    cmd.DeathModuleCommands.RegisterDeath("HUNGER", SharedVector3{});
    const DeathWindow* window = cmd.DeathTradeInvitationModuleCommands->GetAvailableWindow();
    return std::string(cmd.DeathModuleCommands->GetState().Storage != 0 ? "a corpse lies" : "no corpse") + "; " +
           HealthText(cmd) + "; on " + cmd.GlobalMapTravelModuleCommands->GetToTravel() + "; offer " +
           (window != nullptr ? window->DeathWindowId : std::string("none"));
  };
  return {std::move(command), {}};
}

StepPlan TakeDeathGift(const Commands& c) {
  const DeathWindow* window = c.DeathTradeInvitationModuleCommands->GetAvailableWindow();
  if (window == nullptr) return Skip("no offer after the death");
  PlannedCommand command;
  command.Text = CommandText("DeathTradeInvitationModule.TakeGifts", {Text("windowId", window->DeathWindowId)});
  command.Send = [id = window->DeathWindowId](Commands& cmd) {
    cmd.DeathTradeInvitationModuleCommands.TakeGifts(id);
    return MailCount(cmd);
  };
  return {std::move(command), {}};
}

// The last thing of the day: a tattoo chosen, death by hunger at home (no corpse: home keeps no
// loot), the stats refilled, and the starvation offer's coconuts taken from the mail and used up.
void AppendEndOfDay(std::vector<ScriptStep>& script) {
  const std::vector<ScriptStep> road = {
      {"choose a tattoo", [](const Commands&) { return ChooseTattoo(); }},
      {"starve", [](const Commands& c) { return Starve(c); }},
      {"register the death", [](const Commands& c) { return RegisterStarvation(c); }},
      {"take the gift offered after the death", [](const Commands& c) { return TakeDeathGift(c); }},
      {"take the gift's coconuts from the mail", [](const Commands& c) { return TakeMailWith(c, "coconut"); }},
      {"use up the gift's coconuts", [](const Commands& c) { return UseUpBeyond(c, "coconut", 0); }},
  };
  for (const ScriptStep& step : road) script.push_back(step);
}

// The diary's road: the first chapter with rewards waiting pays them (its quest is the bundled
// one of gathering wood, which the session's own gathering completes).
StepPlan TakeDiaryChapterReward(const Commands& c) {
  for (const DiaryChapter* chapter : c.DiaryModuleCommands->GetActiveChapters()) {
    if (!c.DiaryModuleCommands->HasAvailableRewards(chapter->Id)) continue;
    const std::string id = chapter->Id;
    PlannedCommand command;
    command.Text = CommandText("DiaryModule.TakeAvailableRewards", {Text("id", id)});
    command.Send = [id](Commands& cmd) {
      cmd.DiaryModuleCommands.TakeAvailableRewards(id);
      return "chapter " + id + " paid; " + MailCount(cmd);
    };
    return {std::move(command), {}};
  }
  return Skip("no diary chapter has rewards waiting");
}

void AppendDiary(std::vector<ScriptStep>& script) {
  script.push_back({"take a diary chapter's reward", [](const Commands& c) { return TakeDiaryChapterReward(c); }});
}

// --- the news --------------------------------------------------------------------------------

// Opens the newest unread news item, as the news window does once the game is a day old.
StepPlan ReadNewestNews(const Commands& c) {
  const auto& news = c.SystemNewsModuleCommands;
  if (!news->HasAnyNewsToShow()) return Skip("no news to show (the game is a day old before any)");
  for (const SystemNews* item : news->GetActiveSortedNews()) {
    if (news->IsRead(item->Id)) continue;
    PlannedCommand command;
    command.Text = CommandText("SystemNewsModule.Read", {Text("newsID", item->Id)});
    command.Send = [id = item->Id](Commands& cmd) {
      cmd.SystemNewsModuleCommands.Read(id);
      return std::string(cmd.SystemNewsModuleCommands->HasAnyNewsToShow() ? "more news to read" : "all news read");
    };
    return {std::move(command), {}};
  }
  return Skip("every news item is read");
}

std::vector<ScriptStep> NewsRoad() {
  return {{"read the newest news", [](const Commands& c) { return ReadNewestNews(c); }}};
}

// --- the advert NPC and a collectable -------------------------------------------------------------

std::string WatchesText(const Commands& c) {
  return std::to_string(c.AdsNpcModuleCommands->GetAvailableWatches()) + " watches left, " +
         std::to_string(c.MoneyModuleCommands->GetMoneyAmount()) + " coins, " + MailCount(c);
}

StepPlan OpenAdvertNpc() {
  PlannedCommand command;
  command.Text = CommandText("AdsNpcModule.ProcessDidavuOpen", {});
  command.Send = [](Commands& cmd) {
    cmd.AdsNpcModuleCommands.ProcessDidavuOpen();
    return WatchesText(cmd);
  };
  return {std::move(command), {}};
}

StepPlan WatchAdvert(const Commands& c) {
  if (!c.AdsNpcModuleCommands->CanWatch()) return Skip("the advert NPC sleeps");
  PlannedCommand command;
  command.Text = CommandText("AdsNpcModule.ProceedAdsWatched", {});
  command.Send = [](Commands& cmd) {
    cmd.AdsNpcModuleCommands.ProceedAdsWatched();
    return WatchesText(cmd);
  };
  return {std::move(command), {}};
}

StepPlan PickUpCollectable(const Commands& c, std::string configId) {
  const std::optional<int32_t> point = PointOf(c, configId);
  if (!point) return Skip("no " + configId + " to pick up");
  PlannedCommand command;
  command.Text = CommandText("LocationObjectsModule.ProcessIslandSpawnableInteraction",
                             {Text("island", RoadScene), Text("location", RoadIsland), Number("point", *point),
                              Text("weapon", ""), {"byKick", "false"}});
  command.Send = [point = *point, configId](Commands& cmd) {
    cmd.LocationObjectsModuleCommands.ProcessIslandSpawnableInteraction(RoadScene, RoadIsland, point, "", false);
    return std::to_string(cmd.CollectableItemsModuleCommands->GetCount(configId)) + " " + configId + " collected";
  };
  return {std::move(command), {}};
}

// Last in the session: the advert NPC opened and one advert watched for its drop, and the sea
// star picked up on the driftwood isle, generated for it and cleared again after.
void AppendAdvertsAndCollectables(std::vector<ScriptStep>& script) {
  const std::vector<ScriptStep> road = {
      {"open the advert NPC", [](const Commands&) { return OpenAdvertNpc(); }},
      {"watch an advert at the NPC", [](const Commands& c) { return WatchAdvert(c); }},
      {"generate the island for its sea star", [](const Commands&) { return GenerateIsland(); }},
      {"pick up a sea star", [](const Commands& c) { return PickUpCollectable(c, "sea_star"); }},
      {"reset the island again", [](const Commands&) { return ResetIsland(); }},
  };
  for (const ScriptStep& step : road) script.push_back(step);
}

// --- the daily road ------------------------------------------------------------------------------

std::string MarathonText(const Commands& c) {
  const auto& daily = c.DailyQuestsModuleCommands;
  return "marathon " + std::to_string(daily->GetCurrentMarathonPoints()) + "/" +
         std::to_string(daily->GetMaxDailyMarathonProgress()) + ", " + std::to_string(daily->GetActiveQuests().size()) +
         " active";
}

StepPlan RenewDailyQuests(const Commands& c) {
  if (!c.DailyQuestsModuleCommands->NeedRenew()) return Skip("the daily quests are fresh: " + MarathonText(c));
  PlannedCommand command;
  command.Text = CommandText("DailyQuestsModule.Validate", {});
  command.Send = [](Commands& cmd) {
    cmd.DailyQuestsModuleCommands.Validate();
    return MarathonText(cmd);
  };
  return {std::move(command), {}};
}

// The first active daily quest that is done and not yet claimed.
const QuestConfig* ClaimableDailyQuest(const Commands& c) {
  for (const QuestConfig* quest : c.DailyQuestsModuleCommands->GetActiveQuests())
    if (c.QuestModuleCommands->CanCollectReward(quest->Id)) return quest;
  return nullptr;
}

StepPlan ClaimDailyQuest(const Commands& c) {
  const QuestConfig* quest = ClaimableDailyQuest(c);
  if (quest == nullptr) return Skip("no daily quest is done: " + MarathonText(c));
  const std::string id = quest->Id;
  PlannedCommand command;
  command.Text = CommandText("DailyQuestsModule.CompleteQuest", {Text("questId", id)});
  command.Send = [id](Commands& cmd) {
    cmd.DailyQuestsModuleCommands.CompleteQuest(id);
    return MarathonText(cmd);
  };
  return {std::move(command), {}};
}

StepPlan TakeMarathonReward(const Commands& c) {
  const auto& daily = c.DailyQuestsModuleCommands;
  bool due = false;
  for (const auto& entry : daily->GetDailyQuestsRewards())
    if (entry.Key <= daily->GetCurrentMarathonPoints() && daily->CanTakeReward(entry.Key)) due = true;
  if (!due) return Skip("no marathon threshold is due: " + MarathonText(c));
  PlannedCommand command;
  command.Text = CommandText("DailyQuestsModule.TryTakeRewards", {});
  command.Send = [](Commands& cmd) {
    cmd.DailyQuestsModuleCommands.TryTakeRewards();
    return "threshold " + std::to_string(cmd.DailyQuestsModuleCommands->GetLastTakenRewardPoints()) + " taken; " +
           MailCount(cmd);
  };
  return {std::move(command), {}};
}

StepPlan TakeDailyReward(const Commands& c) {
  const auto& rewards = c.DailyRewardsModuleCommands;
  if (!rewards->CanGetReward()) {
    return Skip("day " + std::to_string(rewards->GetLastRewardDay()) + " was taken; the next in " +
                std::to_string(static_cast<int64_t>(rewards->GetTimeToRenew()) / 1000) + " s");
  }
  PlannedCommand command;
  command.Text = CommandText("DailyRewardsModule.ApplyRewardForCurrentDay", {});
  const int32_t day = rewards->GetNextRewardDay();
  command.Send = [day](Commands& cmd) {
    cmd.DailyRewardsModuleCommands.ApplyRewardForCurrentDay();
    return "day " + std::to_string(day) + " taken; " + MailCount(cmd);
  };
  return {std::move(command), {}};
}

// Renews the daily quests when due, claims a done daily quest, takes a marathon threshold and
// the day's login reward; a run on the next day of logic time takes the next day.
std::vector<ScriptStep> DailyRoad() {
  return {
      {"renew the daily quests", [](const Commands& c) { return RenewDailyQuests(c); }},
      {"claim a done daily quest", [](const Commands& c) { return ClaimDailyQuest(c); }},
      {"take a marathon threshold", [](const Commands& c) { return TakeMarathonReward(c); }},
      {"take the day's login reward", [](const Commands& c) { return TakeDailyReward(c); }},
  };
}

// --- a death away from home and the revival trader's buy-back ------------------------------------

// What the death took and where the buy-back put it: the ids worn when the player died (they go
// back on first), and the mails the buy-back sent, from First on (taking one moves the later ones
// up).
struct RevivalRecord {
  std::vector<std::string> Worn;
  size_t First = 0;
  size_t Count = 0;
};

// A take for each slot of a full inventory and for each of the three things the session wears;
// those left over skip.
constexpr int RevivalMailTakes = 13;
const std::string KillingEnemyKey = std::string(FightEnemy) + "_key";

std::string RevivalText(const Commands& c) {
  const auto& trader = c.RevivalTraderModuleCommands;
  if (!trader->CanTakeAnyItem()) return "the ferryman offers nothing";
  return "the ferryman offers " + Plural(trader->GetItems().size(), "stack", "stacks") + " back" +
         (trader->CanFreeUse() ? " for free" : " for " + std::to_string(trader->GetCoinsUsePrice()) + " coins");
}

std::string WornText(const Commands& c) {
  return EquipmentSlotText(c, EquipType::MainWeapon, "main hand") + ", " + EquipmentSlotText(c, EquipType::Helm, "helm") +
         ", " + EquipmentSlotText(c, EquipType::Plate, "plate");
}

// The crab's bite of the player's whole health, on the island.
StepPlan TakeKillingBite(const Commands& c) {
  if (c.LocationsGeneratorModuleCommands->GetCurrentLocationId() != RoadIsland) return Skip("the player is not on the island");
  const float health = c.PlayerHealthModuleCommands->GetHealth();
  if (health <= 0) return Skip("the player is dead already");
  Damage bite;
  bite.PhysicalDamage = health;
  bite.ItemType = ItemType::None;
  bite.Source = KillingEnemyKey;
  PlannedCommand command;
  command.Text = CommandText("PlayerDamageReceiveModule.ProceedDamage",
                             {{"damageResult", Quoted(FightEnemy) + "'s bite of " + Amount(health)}, {"isBuff", "false"}});
  command.Send = [bite](Commands& cmd) {
    cmd.PlayerDamageReceiveModuleCommands.ProceedDamage(bite, false);
    return HealthText(cmd);
  };
  return {std::move(command), {}};
}

StepPlan RegisterDeathOnIsland(const Commands& c, std::shared_ptr<RevivalRecord> record) {
  if (c.PlayerHealthModuleCommands->GetHealth() > 0) return Skip("the player lives");
  std::vector<std::string> worn;
  for (const GameItemsStack& stack : c.StoragesModuleCommands->GetAllElements(StoragesModule::EquipmentId))
    if (const auto id = stack.ItemId(); !stack.IsEmpty() && id) worn.emplace_back(*id);
  PlannedCommand command;
  command.Text = CommandText("DeathModule.RegisterDeath",
                             {{"deathCauseKey", Quoted(KillingEnemyKey)}, {"position", "(4, 0, 1)"}});
  command.Send = [record = std::move(record), worn = std::move(worn)](Commands& cmd) {
    cmd.DeathModuleCommands.RegisterDeath(KillingEnemyKey, SharedVector3{4, 0, 1});
    record->Worn = worn;
    const int32_t corpse = cmd.DeathModuleCommands->GetState().Storage;
    return (corpse != 0 ? "the corpse holds " + Plural(cmd.StoragesModuleCommands->GetStorageItems(corpse).size(),
                                                        "stack", "stacks")
                        : std::string("no corpse")) +
           "; " + HealthText(cmd) + "; " + RevivalText(cmd);
  };
  return {std::move(command), {}};
}

StepPlan MeetTheFerryman(const Commands& c) {
  if (!c.RevivalTraderModuleCommands->NeedShowFirstDialogue()) return Skip("the ferryman knows the player");
  PlannedCommand command;
  command.Text = CommandText("RevivalTraderModule.ProcessShowFirstDialogue", {});
  command.Send = [](Commands& cmd) {
    cmd.RevivalTraderModuleCommands.ProcessShowFirstDialogue();
    return RevivalText(cmd);
  };
  return {std::move(command), {}};
}

// The coins a paid buy-back costs, so the road leaves the purse as it found it.
StepPlan EarnBuyBackCoins(const Commands& c) {
  const auto& trader = c.RevivalTraderModuleCommands;
  if (!trader->CanTakeAnyItem()) return Skip("nothing to buy back");
  if (trader->CanFreeUse()) return Skip("the buy-back is free");
  const auto price = static_cast<int32_t>(trader->GetCoinsUsePrice());
  PlannedCommand command;
  command.Text = CommandText("MoneyModule.AddMoney", {Number("amount", price)});
  command.Send = [price](Commands& cmd) {
    cmd.MoneyModuleCommands.AddMoney(static_cast<uint32_t>(price));
    return CoinsText(cmd);
  };
  return {std::move(command), {}};
}

// The buy-back, noting which mails it sent.
StepPlan BuyBackAndNoteTheMails(const Commands& c, std::shared_ptr<RevivalRecord> record) {
  StepPlan plan = BuyBackFromRevivalTrader(c);
  if (!plan.Command) return plan;
  plan.Command->Send = [send = std::move(plan.Command->Send), record = std::move(record)](Commands& cmd) {
    const size_t before = cmd.MailStorageModuleCommands->GetAllItems().size();
    std::string text = send(cmd);
    const size_t after = cmd.MailStorageModuleCommands->GetAllItems().size();
    record->First = before;
    record->Count = after > before ? after - before : 0;
    return text;
  };
  return plan;
}

// The next mail of the buy-back to take: what was worn first (the mail puts a weapon into an empty
// hand and clothes into empty slots), then the rest oldest first, so the inventory's stacks come
// back in their order.
int32_t NextRevivalMail(const Commands& c, const RevivalRecord& record) {
  const List<MailObject>& mails = c.MailStorageModuleCommands->GetAllItems();
  int32_t oldest = -1;
  for (size_t i = record.First; i < std::min(mails.size(), record.First + record.Count); ++i) {
    if (mails[i].Items.empty()) continue;
    for (const std::string& worn : record.Worn)
      if (mails[i].Items.front().Key == GameItemHashName(worn)) return static_cast<int32_t>(i);
    if (oldest == -1) oldest = static_cast<int32_t>(i);
  }
  return oldest;
}

StepPlan TakeRevivalMail(const Commands& c, std::shared_ptr<RevivalRecord> record) {
  const int32_t index = NextRevivalMail(c, *record);
  if (index < 0) return Skip("no mail of the buy-back is left");
  if (!c.MailStorageModuleCommands->CanTakeMailItem(index)) return Skip("the mail finds no place");
  const MailItem item = c.MailStorageModuleCommands->GetAllItems()[static_cast<size_t>(index)].Items.front();
  const GameItemDef* def = c.Core().GetRequiredService<IDefinitions>()->Get<GameItemDef>(item.Key.Value);
  const std::string id = def != nullptr ? def->Id : "item " + std::to_string(item.Key.Value);
  PlannedCommand command;
  command.Text = CommandText("MailStorageModule.TakeMailItem", {Number("objIndex", index)});
  command.Send = [index, id, record = std::move(record)](Commands& cmd) {
    const size_t before = cmd.MailStorageModuleCommands->GetAllItems().size();
    cmd.MailStorageModuleCommands.TakeMailItem(index);
    if (cmd.MailStorageModuleCommands->GetAllItems().size() < before) --record->Count;  // taken whole
    if (const auto worn = std::find(record->Worn.begin(), record->Worn.end(), id); worn != record->Worn.end())
      record->Worn.erase(worn);
    return id + " back; " + WornText(cmd) + "; " + MailCount(cmd);
  };
  return {std::move(command), {}};
}

// Last in the session: back on the island, the crab's bite kills the player, whose death lays
// the corpse with all they carried and wore; the ferryman (met once) buys it all back, free the
// first time and for coins earned for it after that; every mail it sent is taken, the worn ones
// first so the axe and the clothes go back on, and the player comes home over the global map.
void AppendRevival(std::vector<ScriptStep>& script) {
  auto record = std::make_shared<RevivalRecord>();
  script.push_back({"go back to the driftwood isle", [](const Commands&) { return EnterIsland(); }});
  script.push_back({"take the crab's killing bite", [](const Commands& c) { return TakeKillingBite(c); }});
  script.push_back({"register the death on the island",
                    [record](const Commands& c) { return RegisterDeathOnIsland(c, record); }});
  script.push_back({"meet the ferryman", [](const Commands& c) { return MeetTheFerryman(c); }});
  script.push_back({"earn the coins for the buy-back", [](const Commands& c) { return EarnBuyBackCoins(c); }});
  script.push_back({"buy back what the death took",
                    [record](const Commands& c) { return BuyBackAndNoteTheMails(c, record); }});
  for (int i = 1; i <= RevivalMailTakes; ++i) {
    script.push_back({"take back what the ferryman mailed (" + std::to_string(i) + ")",
                      [record](const Commands& c) { return TakeRevivalMail(c, record); }});
  }
  script.push_back({"leave the island after the death", [](const Commands& c) {
                      if (c.LocationsGeneratorModuleCommands->GetCurrentLocationId() != RoadIsland)
                        return Skip("the player is not on the island");
                      return LeaveIsland();
                    }});
  script.push_back({"go onto the global map after the death", [](const Commands&) { return LeaveForTheGlobalMap(); }});
  script.push_back({"come home after the death", [](const Commands& c) { return GoHome(c); }});
}

// --- the quest trader: a quest item traded ------------------------------------------------------

const std::string TradeIsland = "lagoon_isle";
const std::string TradeScene = "lagoon_isle_scene";
const std::string TraderQuest = "trader_lagoon_pearl";
const std::string TradedItem = "lagoon_pearl";
constexpr const char* TradeReward = "sea_glass";

const QuestTraderModule& TraderOf(const Commands& c) { return c.QuestTraderModuleCommands.Get(); }

std::string TraderText(const Commands& c) {
  return "trader " + std::string(EnumName(TraderOf(c).GetQuestTraderState()).value_or("?"));
}

bool RestsOn(const Commands& c, const std::string& location) {
  return c.GlobalMapTravelModuleCommands->IsOnLocationIgnoreSubLocations(location);
}

// A quest item is found once in a game: once the trader has it, later runs have nothing to trade.
StepPlan SailForTheTrader(const Commands& c) {
  if (c.QuestItemsModuleCommands->ItemFound(TradedItem)) return Skip("the trader has the " + TradedItem + " already");
  return Travel(c, HomeLocation, TradeIsland, 1, TravelType::Walk);
}

bool OnLagoon(const Commands& c) {
  return c.LocationsGeneratorModuleCommands->GetCurrentLocationId() == TradeIsland;
}

StepPlan GoAshoreOnTheLagoon(const Commands& c) {
  if (!RestsOn(c, TradeIsland)) return Skip("the player rests elsewhere than " + TradeIsland);
  if (OnLagoon(c)) return Skip("ashore already");
  return EnterIsland(TradeIsland);
}

StepPlan GenerateLagoon(const Commands& c) {
  if (!OnLagoon(c)) return Skip("not on " + TradeIsland);
  if (c.LocationObjectsModuleCommands->GetIslandInfo(TradeScene) != nullptr) return Skip("generated already");
  return GenerateIsland(TradeIsland, TradeScene);
}

// The client stands the trader on the first of the island's trader spots.
StepPlan PlaceTrader(const Commands& c) {
  if (!TraderOf(c).IsTraderOnLocation()) return Skip("no trader on the island");
  const std::vector<const LocationMapPointDef*> spots = TraderOf(c).GetAvailableTraderSpawnPoints();
  if (spots.empty()) return Skip("the island has no trader spot");
  const SharedVector3 at = spots.front()->SpawnPosition;
  PlannedCommand command;
  command.Text = CommandText("QuestTraderModule.SetTraderPosition",
                             {{"position", "(" + Amount(at.X) + ", " + Amount(at.Y) + ", " + Amount(at.Z) + ")"}});
  command.Send = [at](Commands& cmd) {
    cmd.QuestTraderModuleCommands.SetTraderPosition(Nullable<SharedVector3>(at));
    return TraderText(cmd);
  };
  return {std::move(command), {}};
}

StepPlan TakeTradersQuest(const Commands& c) {
  if (TraderOf(c).GetQuestTraderState() != QuestTraderModule::CheckQuestTraderResult::CanTakeQuest)
    return Skip(TraderText(c));
  PlannedCommand command;
  command.Text = CommandText("QuestTraderModule.TryTakeQuest", {});
  command.Send = [](Commands& cmd) {
    const bool given = cmd.QuestTraderModuleCommands.TryTakeQuest();
    return (given ? "given " + TraderOf(cmd).GetTakenQuestId().value_or("?") : std::string("none given")) + "; " +
           TraderText(cmd);
  };
  return {std::move(command), {}};
}

StepPlan KillEelForTheTrader(const Commands& c) {
  if (TraderOf(c).GetQuestTraderState() != QuestTraderModule::CheckQuestTraderResult::QuestTaken)
    return Skip(TraderText(c));
  return KillMob(c, "eel", TradeScene);
}

// The client's trader figure counts the talk when the player uses it with a quest to pass.
StepPlan HandOverToTheTrader(const Commands& c) {
  if (TraderOf(c).GetQuestTraderState() != QuestTraderModule::CheckQuestTraderResult::CanPassQuest)
    return Skip(TraderText(c));
  PlannedCommand command;
  command.Text = CommandText("StatisticModule.StoreStatitic",
                             {{"type", "Interact"}, Text("itemId", "quest_trader"), Number("count", 1)});
  command.Send = [](Commands& cmd) {
    cmd.StatisticModuleCommands.StoreStatitic(ActionType::Interact, "quest_trader", 1);
    return "the talk is " + QuestProgress(cmd, TraderOf(cmd).GetTalkToQuestTraderQuestId());
  };
  return {std::move(command), {}};
}

StepPlan CollectTraderReward(const Commands& c, const std::string& quest) {
  if (quest.empty() || c.QuestModuleCommands->GetQuestByID(quest) == nullptr) return Skip("the game has no such quest");
  if (!c.QuestModuleCommands->CanCollectReward(quest)) return Skip(quest + " is " + QuestProgress(c, quest));
  PlannedCommand command;
  command.Text = CommandText("QuestModule.CollectReward", {Text("questId", quest), {"collectAllToMail", "false"}});
  command.Send = [quest](Commands& cmd) {
    cmd.QuestModuleCommands.CollectReward(quest, false);
    return QuestProgress(cmd, quest) + "; " + TraderText(cmd);
  };
  return {std::move(command), {}};
}

StepPlan LeaveLagoon(const Commands& c) {
  if (!OnLagoon(c)) return Skip("not on " + TradeIsland);
  return LeaveIsland(TradeIsland);
}

StepPlan ClearLagoon(const Commands& c) {
  if (c.LocationObjectsModuleCommands->GetIslandInfo(TradeScene) == nullptr) return Skip("no objects on " + TradeIsland);
  return ResetIsland(TradeScene);
}

// The way home is the chain's last quest: walking in at home completes it.
StepPlan WalkInAtHome(const Commands& c) {
  const std::string& home = TraderOf(c).GetTravelToHomeQuestTraderQuestId();
  if (home.empty() || !c.QuestModuleCommands->IsQuestActive(home)) return Skip("no way home to go");
  return GoHome(c);
}

// Sails to the lagoon, where the trader shows up on the first arrival; stands it on its spot and
// takes its quest, kills the eel whose pearl (a quest item) completes it, hands the pearl over
// (the talk back at the trader), collects both rewards, leaves and clears the lagoon, sails home,
// walks in for the chain's last quest and collects it, and uses up the sea glass it paid. The
// pearl drops once in a game, so later runs skip the road.
void AppendQuestItemTrade(std::vector<ScriptStep>& script) {
  const std::vector<ScriptStep> road = {
      {"sail to the lagoon's trader", [](const Commands& c) { return SailForTheTrader(c); }},
      {"land on the lagoon", [](const Commands& c) { return EndTrip(c); }},
      {"go ashore on the lagoon", [](const Commands& c) { return GoAshoreOnTheLagoon(c); }},
      {"generate the lagoon", [](const Commands& c) { return GenerateLagoon(c); }},
      {"stand the trader on its spot", [](const Commands& c) { return PlaceTrader(c); }},
      {"take the trader's quest", [](const Commands& c) { return TakeTradersQuest(c); }},
      {"kill the eel for its pearl", [](const Commands& c) { return KillEelForTheTrader(c); }},
      {"hand the pearl to the trader", [](const Commands& c) { return HandOverToTheTrader(c); }},
      {"collect the pearl's reward", [](const Commands& c) { return CollectTraderReward(c, TraderQuest); }},
      {"collect the talk's reward",
       [](const Commands& c) { return CollectTraderReward(c, TraderOf(c).GetTalkToQuestTraderQuestId()); }},
      {"leave the lagoon", [](const Commands& c) { return LeaveLagoon(c); }},
      {"clear the lagoon", [](const Commands& c) { return ClearLagoon(c); }},
      {"sail home from the lagoon", [](const Commands& c) { return Travel(c, TradeIsland, HomeLocation, 1, TravelType::Walk); }},
      {"land at home from the lagoon", [](const Commands& c) { return EndTrip(c); }},
      {"walk in at home", [](const Commands& c) { return WalkInAtHome(c); }},
      {"collect the way home's reward",
       [](const Commands& c) { return CollectTraderReward(c, TraderOf(c).GetTravelToHomeQuestTraderQuestId()); }},
      {"use up the sea glass", [](const Commands& c) { return UseUpBeyond(c, TradeReward, 0); }},
  };
  for (const ScriptStep& step : road) script.push_back(step);
}

}  // namespace

std::vector<ScriptStep> DefaultHeadlessScript(bool storePurchases, bool startSession) {
  auto crate = std::make_shared<OpenedDrop>();
  std::vector<ScriptStep> script;
  if (startSession) {
    // As the game does on every start: the stamina regained while it was closed, the buffs that
    // end with a session gone, and the caches the logic keeps beside its states rebuilt.
    script.push_back({"start the session", [](const Commands&) { return StartSession(); }});
  }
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
  for (ScriptStep& step : AttackWithWearSteps()) script.push_back(std::move(step));
  AddIslandRoad(script);
  AppendFight(script);
  for (ScriptStep& step : SurvivalRoad()) script.push_back(std::move(step));
  for (ScriptStep& step : CraftingRoad()) script.push_back(std::move(step));
  for (ScriptStep& step : HomeBaseRoad()) script.push_back(std::move(step));
  for (ScriptStep& step : QuestRoad()) script.push_back(std::move(step));
  for (ScriptStep& step : TravelRoad()) script.push_back(std::move(step));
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

namespace {

// The script on the running game, each command's events heard as the bridge delivers them at the
// command's end, then the save. The game core started the session, so the save holds the game
// already and the result's StartHash is the game as it was loaded, before that start.
void PlayScriptAndSave(Commands& commands, SharedLogicCore& core, InGameEventManager& events,
                       const std::vector<ScriptStep>& script, const std::filesystem::path& savePath, EngineLog& log,
                       std::ostream& out, std::ostream& err, HeadlessRunResult& result) {
  InventoryWatch inventory(events);
  inventory.Open(*core.GetRequiredService<PlayerInventoryModule>());
  const SharedLogicHashMaps& hashMaps = *core.GetRequiredService<SharedLogicHashMaps>();
  result.ModuleCount = hashMaps.ModulesInfo.size();
  out << "cairn: " << (result.Continued ? "continuing the saved game" : "new game") << ": " << result.ModuleCount
      << " modules (" << core.ModulesStates().size() << " with state), all-modules hash " << result.StartHash << "\n";
  PrintModules(out, hashMaps);
  out << "  " << inventory.Summary() << "\n";

  for (size_t i = 0; i < script.size() && !result.Stopped; ++i) {
    const ScriptStep& step = script[i];
    // Each step's line is written whole once the step is settled, so nothing the command logs
    // meanwhile breaks into it.
    const std::string head = "  [" + std::to_string(i + 1) + "] " + step.Purpose + ": ";
    StepPlan plan;
    try {
      plan = step.Plan(commands);
    } catch (const std::exception& e) {
      out << head << "cannot be planned\n";
      err << "cairn: step " << (i + 1) << " cannot be planned: " << e.what() << "\n";
      result.Stopped = true;
      break;
    }
    if (!plan.Command) {
      out << head << "skipped, " << plan.SkipReason << "\n";
      ++result.Skipped;
      continue;
    }
    const std::string sent = head + plan.Command->Text + " -> ";
    // What the bridge delivered after the command.
    auto heard = [&] {
      if (inventory.TakeChanged()) ++result.InventoryChangesHeard;
      const std::string added = inventory.TakeAdded();
      return (added.empty() ? "" : "      heard: " + added + "\n") + "      " + inventory.Summary() + "\n";
    };
    try {
      const std::string value = plan.Command->Send(commands);
      ++result.Accepted;
      out << sent << "Success" << (value.empty() ? "" : " (" + value + ")") << ", hash " << ModulesHash(core) << "\n"
          << heard();
    } catch (const CommandExecutionError& e) {
      ++result.Refused;
      out << sent << CommandResultCodeName(e.ResultCode()) << ", hash " << ModulesHash(core) << "\n"
          << heard();
      err << "cairn: " << e.what() << ": " << RefusalNote(e.ResultCode()) << "\n";
      if (!LeavesTheCoreSound(e.ResultCode())) result.Stopped = true;
    } catch (const DurableWriteError&) {
      // Applied in memory, but not on disk: going on would widen the gap. The save writer has
      // reported the failure on the log.
      ++result.Accepted;
      out << sent << "Success, hash " << ModulesHash(core) << ", but not saved\n"
          << heard();
      result.Stopped = true;
    } catch (const EventDeliveryError& e) {
      // The command went through; what failed is a listener of its events.
      ++result.Accepted;
      out << sent << "Success, hash " << ModulesHash(core) << ", but a listener failed\n" << heard();
      err << "cairn: " << e.what() << "\n";
    } catch (const std::exception& e) {
      out << sent << "failed\n";
      err << "cairn: " << e.what() << "\n";
      result.Stopped = true;
    }
  }
  result.FinalHash = ModulesHash(core);
  out << "cairn: " << result.Accepted << " commands accepted, " << result.Refused << " refused, " << result.Skipped
      << " steps skipped; all-modules hash " << result.FinalHash << "\n";
  if (result.Stopped) {
    result.ExitCode = 1;
    err << "cairn: the session stopped early; "
        << savePath.string() << " holds the game as of its last saved command\n";
    return;
  }

  // Every accepted command saved already; this also writes a game whose script sent none, so the
  // file always holds the state the run ends with.
  try {
    JsonSaveWriter writer;
    writer.Write(core.ModulesStates(), savePath, log);
    out << "cairn: saved " << writer.LastText().size() << " bytes to " << savePath.string() << "\n";
  } catch (const DurableWriteError&) {
    result.ExitCode = 1;  // reported on the log by the save writer
  } catch (const std::exception& e) {
    err << "cairn: the save cannot be written: " << e.what() << "\n";
    result.ExitCode = 1;
    return;
  }
}

}  // namespace

void PrintDefinitions(std::ostream& out, const Definitions& defs, const std::vector<std::string>& warnings) {
  for (const std::string& warning : warnings) out << "cairn: warning: " << warning << "\n";
  for (const auto& [type, count] : defs.CountsByType()) {
    std::ostringstream line;
    line.width(6);
    line << count;
    out << "  " << line.str() << " " << type << "\n";
  }
}

std::optional<FolderLock> LockDataFolder(const std::filesystem::path& folder, std::ostream& out, std::ostream& err) {
  // Two games on one folder would both report success while each save replaced the other's
  // commands.
  std::string lockProblem;
  std::optional<FolderLock> folderLock = FolderLock::TryLock(folder, lockProblem);
  if (!folderLock) {
    err << "cairn: the data folder " << folder.string() << " cannot be used: " << lockProblem
        << "; is another cairn running on it? Close that one, or give another folder with --data-dir\n";
    return folderLock;
  }
  // Leftovers of a save that was killed midway; the old save beside them is whole. So are the
  // device's identifier and the preferences beside a killed write of theirs.
  for (const std::filesystem::path& target : {folder / SaveFileName, FlushedSavePath(folder / SaveFileName)}) {
    for (const std::filesystem::path& removed : RemoveDurableWriteTemporaries(target)) {
      out << "cairn: removed " << removed.filename().string() << ", left by a save that was cut short\n";
    }
  }
  for (const std::string_view name : {engine::kDeviceIdFileName, engine::Application::kPrefsFileName}) {
    for (const std::filesystem::path& removed : RemoveDurableWriteTemporaries(folder / name)) {
      out << "cairn: removed " << removed.filename().string() << ", left by a write that was cut short\n";
    }
  }
  return folderLock;
}

HeadlessRunResult PlayHeadlessSession(Commands& commands, SharedLogicCore& core, InGameEventManager& events,
                                      const std::filesystem::path& savePath, HeadlessRunResult start,
                                      std::ostream& out, std::ostream& err, const HeadlessOptions& options) {
  HeadlessRunResult result = std::move(start);
  const std::shared_ptr<EngineLog> log = options.Log ? options.Log : StderrEngineLog::Shared();
  const std::vector<ScriptStep> script = options.Script ? *options.Script : DefaultHeadlessScript(true, false);
  PlayScriptAndSave(commands, core, events, script, savePath, *log, out, err, result);
  return result;
}

}  // namespace cairn
