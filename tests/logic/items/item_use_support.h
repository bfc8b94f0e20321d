#pragma once
// A core for the use of items: the items tests' records with consumables of chosen cooldowns,
// loot boxes, a redirect item and a factory mailed again when missing; fakes for the building
// module (boxes on the home base, placed factories), the pets module and a consumables modifier;
// and the events of item use recorded by name. Made in the test-support library.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/events/lifetime.h"
#include "core/records/value_types.h"
#include "logic/survival/abs_pct_modificator.h"
#include "tests/logic/items/items_core.h"

namespace cairn {
class CodeLibrary;
class Definitions;
class GameItemDef;
class ItemsCooldownModule;
class ItemsUsingModule;
class MailStorageModule;
class ResourcesSpendModule;
struct ConsumableUseEvent;
struct EquipmentChangeEvent;
struct FastUsageSlotChangeEvent;
struct GetMissingItem;
struct ItemUseEvent;
struct OnGetItemEvent;
struct RedirectItemUseEvent;
struct TryUseConsumableWhenFullSatiety;
}  // namespace cairn

namespace cairn::items_test {

// What the fakes answer and what they were asked.
struct UseWorld {
  List<int32_t> Boxes;  // storage ids of the boxes on the home base
  std::vector<std::string> Built;
  AbsPctModificator Cooldown;
  bool PetAllowed = true;
  std::vector<std::string> PetsCreated;
  bool PremiumActive = false;
};

// The items tests' consumable record with a cooldown (seconds) and a drop on use (a JSON object).
std::string ConsumableWith(const std::string& id, int stackSize, const std::string& cooldown,
                           const std::string& onUseDrop);

// A loot box record dropping drop, its mail lifetime in seconds (-1: none).
std::string LootBoxRecord(const std::string& id, const std::string& drop, long long lifetime);

// Consumables: coconut (cooldown 10 s, leaves a shell), potion (9.2 s, a stack of 10), berry
// (30 s); loot boxes: rope_box (3 ropes, mail lifetime 3600 s) and sword_box (2 swords); a
// redirect item ticket; egg (a pet template to the fake pets); tent_1 (mailed again when
// missing, at most twice) with its grade tent_2 (not mailed again itself).
std::shared_ptr<Definitions> UseDefs();

// The items tests' library with the fakes, made once.
const CodeLibrary& UseLibrary();

// The events of item use and of the quick slots, in order.
class UseEvents {
 public:
  explicit UseEvents(EventManager& events);
  const Lifetime& GetLifetime() const { return lifetime_; }
  std::vector<std::string> Names;

 private:
  void OnItemUse(const ItemUseEvent&);
  void OnRedirect(const RedirectItemUseEvent&);
  void OnConsumable(const ConsumableUseEvent&);
  void OnRefused(const TryUseConsumableWhenFullSatiety&);
  void OnGetItem(const OnGetItemEvent&);
  void OnFastSlot(const FastUsageSlotChangeEvent&);
  void OnEquipment(const EquipmentChangeEvent&);
  void OnMissing(const GetMissingItem&);
  Lifetime lifetime_;
};

struct UseCore {
  ItemsCore c{UseLibrary(), UseDefs()};
  UseEvents heard{c.Events()};

  UseWorld& World() const;
  ItemsUsingModule& Using() const;
  ItemsCooldownModule& Cooldowns() const;
  ResourcesSpendModule& Resources() const;
  MailStorageModule& Mail() const;
  const GameItemDef& Def(const std::string& id) const;

  template <class TRet = TVoid, class... A>
  CommandResult<TRet> Run(std::string_view module, std::string_view method, const A&... args) {
    c.Timer->Now = ManualTimer().Now;  // back from After: a command may not lie ahead of the clock
    auto result = c.Run<TRet>(module, method, args...);
    EXPECT_EQ(result.ResultCode, CommandResultCode::Success) << module << "." << method;
    return result;
  }
  // Into storage, as received (collected count 0); the slot it landed in.
  void Add(int32_t storage, const std::string& id, int32_t count);
  int32_t Count(const std::string& id, int32_t storage = 0) const;
  bool Logged(const std::string& line) const;
  // The logic time outside a command, seconds after the last command.
  void After(double seconds) { c.Timer->Now = c.time + static_cast<int64_t>(seconds * 1000); }
};

}  // namespace cairn::items_test
