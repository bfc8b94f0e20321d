// Wear and breakage of equipped weapons and armour, the draw that may skip a wear, and the
// automatic replacement of what broke from the player inventory.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "abilities_test_defs.h"
#include "core/events/event_handler.h"
#include "core/events/lifetime.h"
#include "core/random/shared_logic_random.h"
#include "logic/items/equipment_events.h"
#include "logic/items/items_abilities_handler.h"
#include "logic/items/items_abilities_module.h"
#include "logic/items/storages_module.h"

namespace cairn::items_test {
namespace {

class WearEvents {
 public:
  explicit WearEvents(EventManager& events) {
    events.SubscribeTo(BindEventHandler<&WearEvents::OnBroken>(this));
    events.SubscribeTo(BindEventHandler<&WearEvents::OnReplace>(this));
    events.SubscribeTo(BindEventHandler<&WearEvents::OnEndUsing>(this));
    events.SubscribeTo(BindEventHandler<&WearEvents::OnWeapon>(this));
    events.SubscribeTo(BindEventHandler<&WearEvents::OnArmor>(this));
    events.SubscribeTo(BindEventHandler<&WearEvents::OnEquipment>(this));
  }
  const Lifetime& GetLifetime() const { return lifetime_; }
  std::vector<std::string> Names;

 private:
  void OnBroken(const SomethingBrokenEvent& e) {
    Names.push_back("Broken " + std::string(EnumName(e.EquipType).value_or("?")) + " " + e.ID);
  }
  void OnReplace(const AutoReplaceEquipEvent& e) {
    Names.push_back("Replace " + std::string(EnumName(e.EquipType).value_or("?")) + " " + e.Before + " -> " +
                    e.After.value_or("none"));
  }
  void OnEndUsing(const EquipmentModule::EndUsing&) { Names.push_back("EndUsing"); }
  void OnWeapon(const WeaponChangeEvent&) { Names.push_back("WeaponChange"); }
  void OnArmor(const ArmorChangeEvent&) { Names.push_back("ArmorChange"); }
  void OnEquipment(const EquipmentChangeEvent&) { Names.push_back("EquipmentChange"); }
  Lifetime lifetime_;
};

// A received hit as the health module announces it.
PlayerDamageReceiveEvent Received(bool miss, int32_t equipDamage, bool buff) {
  PlayerDamageReceiveEvent e;
  e.Damage.IsMiss = miss;
  e.Damage.EquipDamage = equipDamage;
  e.IsBuff = buff;
  return e;
}

void Wear(ItemsCore& c, EquipType slot, const std::string& item, int32_t durability) {
  c.Equipment().SetAt(static_cast<int32_t>(slot), item, 1, 1, durability);
}

void Stock(ItemsCore& c, const std::vector<std::string>& items) {
  for (const std::string& item : items) ASSERT_EQ(c.Storages().Add(0, item, 1, 0, 1.0f), 1);
}

// How many numbers an operation drew: the generator's next number against a fresh one's.
template <class F>
int DrawsOf(ItemsCore& c, F&& operation) {
  SharedLogicRandom& random = *c.Get<SharedLogicRandom>();
  random.ResetBySeed(99);
  operation();
  const double next = random.NextDouble();
  SharedLogicRandom fresh;
  fresh.ResetBySeed(99);
  for (int draws = 0; draws < 8; ++draws)
    if (fresh.NextDouble() == next) return draws;
  return -1;
}

int32_t Durability(ItemsCore& c, EquipType slot) { return c.Equipment().GetEquip(slot).Durability(); }

TEST(EquipmentWear, AttacksWearTheHandThatHitAndBareHandsDrawNothing) {
  auto c = AbilitiesCore();
  auto& e = c->Equipment();
  EXPECT_EQ(DrawsOf(*c, [&] { e.ProccedAttack(false); }), 0);
  Wear(*c, EquipType::MainWeapon, "saber", 10);
  EXPECT_EQ(DrawsOf(*c, [&] { e.ProccedAttack(false); }), 1);
  EXPECT_EQ(Durability(*c, EquipType::MainWeapon), 9);
  // An off-hand hit with a bare off hand draws and wears nothing.
  EXPECT_EQ(DrawsOf(*c, [&] { e.ProccedAttack(true); }), 1);
  EXPECT_EQ(Durability(*c, EquipType::MainWeapon), 9);
  Wear(*c, EquipType::OffhandWeapon, "cudgel", 4);
  e.ProccedAttack(true);
  EXPECT_EQ(Durability(*c, EquipType::OffhandWeapon), 3);
  // A tool interaction draws nothing and takes the whole cost; a negative cost repairs nothing.
  EXPECT_EQ(DrawsOf(*c, [&] { e.ProceedInteract(2); }), 0);
  EXPECT_EQ(Durability(*c, EquipType::MainWeapon), 7);
  e.ProceedInteract(-20);
  EXPECT_EQ(Durability(*c, EquipType::MainWeapon), 7);
}

TEST(EquipmentWear, AbilitiesMakeWearRarerWithPinnedDraws) {
  auto c = AbilitiesCore();
  auto& e = c->Equipment();
  Wear(*c, EquipType::MainWeapon, "saber", 50);
  ItemAbilitiesProperty steel;  // SaveWeaponDurability 0.5: a wear needs a draw of at most 0.5
  steel.Abilities = List<ItemAbility>{ItemAbility{WithIdItemHashName("steel"), 0.5f}};
  e.GetAt(static_cast<int32_t>(EquipType::MainWeapon)).ItemProperties = List<Poly<ItemPropertyInfo>>{steel};
  c->Get<ItemsAbilitiesModule>()->UpdateActiveAbilities();
  ASSERT_EQ(c->Get<ItemsAbilitiesHandler>()->ReduceWeaponDurabilityChanceModifier(), -0.5f);
  c->Get<SharedLogicRandom>()->ResetBySeed(424242);
  std::string worn;
  for (int i = 0; i < 12; ++i) {
    const int32_t before = Durability(*c, EquipType::MainWeapon);
    e.ProccedAttack(false);
    worn += Durability(*c, EquipType::MainWeapon) < before ? 'w' : '.';
  }
  EXPECT_EQ(worn, "ww.ww.ww..ww");
}

TEST(EquipmentWear, ABrokenMainWeaponMakesWayForTheOffHandWhoseSlotIsRefilled) {
  auto c = AbilitiesCore();
  WearEvents heard(c->Events());
  Stock(*c, {"greataxe", "cudgel"});
  Wear(*c, EquipType::MainWeapon, "blade", 1);
  Wear(*c, EquipType::OffhandWeapon, "saber", 20);
  c->Equipment().ProccedAttack(false);
  // The two-handed axe is never taken for the off hand.
  EXPECT_EQ(c->Equipment().GetMainHandWeapon()->Id, "saber");
  EXPECT_EQ(c->Equipment().GetOffhandWeapon()->Id, "cudgel");
  ASSERT_FALSE(heard.Names.empty());
  EXPECT_EQ(heard.Names.front(), "Broken MainWeapon blade");
  EXPECT_EQ(heard.Names.back(), "Replace OffhandWeapon saber -> cudgel");
}

TEST(EquipmentWear, TheReplacementSearchFollowsItsFilters) {
  struct Case {
    std::string Broken;
    std::vector<std::string> Inventory;
    std::string Replacement;
    bool EndUsing;
  };
  for (const Case& k : {
           // Plain: the first override item, then the first of the same handedness outright,
           // then only higher rarity or level: saber over blade and cudgel.
           Case{"blade", {"blade", "saber", "cudgel"}, "saber", false},
           // A tool: the tool overrides the rare sword, the later tool of the same family wins
           // outright over the mythical one before it.
           Case{"pick", {"saber", "pick_fine", "pick"}, "pick", true},
           // No tool left: the best other weapon.
           Case{"pick", {"cudgel", "saber"}, "saber", true},
           Case{"pick", {}, "", true},
       }) {
    auto c = AbilitiesCore();
    WearEvents heard(c->Events());
    Stock(*c, k.Inventory);
    Wear(*c, EquipType::MainWeapon, k.Broken, 3);
    c->Equipment().ProceedInteract(5);
    const bool bare = c->Equipment().IsEmpty(EquipType::MainWeapon);
    EXPECT_EQ(bare ? std::string() : c->Equipment().GetMainHandWeapon()->Id, k.Replacement) << k.Broken;
    const std::string replace = "Replace MainWeapon " + k.Broken + " -> " + (bare ? "none" : k.Replacement);
    EXPECT_EQ(std::count(heard.Names.begin(), heard.Names.end(), replace), 1) << replace;
    EXPECT_EQ(std::count(heard.Names.begin(), heard.Names.end(), "EndUsing"), k.EndUsing ? 1 : 0) << k.Broken;
  }
}

TEST(EquipmentWear, AHitWearsEveryArmourPieceAndBreaksWhatFallsBelowOne) {
  auto c = AbilitiesCore();
  WearEvents heard(c->Events());
  Wear(*c, EquipType::Helm, "cap", 10);
  Wear(*c, EquipType::Boots, "boots_worn", 3);
  // Hits from buffs and misses draw nothing and wear nothing.
  EXPECT_EQ(DrawsOf(*c, [&] { c->Events().PushEvent(Received(false, 4, true)); }), 0);
  EXPECT_EQ(DrawsOf(*c, [&] { c->Events().PushEvent(Received(true, 4, false)); }), 0);
  EXPECT_EQ(Durability(*c, EquipType::Helm), 10);
  heard.Names.clear();
  c->Events().PushEvent(Received(false, 4, false));
  EXPECT_EQ(Durability(*c, EquipType::Helm), 6);
  EXPECT_TRUE(c->Equipment().IsEmpty(EquipType::Boots));
  EXPECT_EQ(heard.Names, (std::vector<std::string>{"Broken Boots boots_worn", "EquipmentChange", "ArmorChange"}));
  // A piece at 0 breaks at the next hit that passes the draw, even without equipment damage.
  Wear(*c, EquipType::Boots, "boots_worn", 0);
  c->Equipment().DurabilityReduce(0);
  EXPECT_TRUE(c->Equipment().IsEmpty(EquipType::Boots));
  EXPECT_EQ(Durability(*c, EquipType::Helm), 6);
}

TEST(EquipmentWear, ArmourIsReplacedOnRequestWithTheBestPieceOfItsSlot) {
  auto c = AbilitiesCore();
  Stock(*c, {"amulet_a", "amulet_b", "cap"});
  EXPECT_FALSE(c->Equipment().TryEquipArmorFromPlayerStorage(EquipType::MainWeapon));
  EXPECT_FALSE(c->Equipment().TryEquipArmorFromPlayerStorage(EquipType::Boots));
  EXPECT_TRUE(c->Equipment().TryEquipArmorFromPlayerStorage(EquipType::Amulet));
  EXPECT_EQ(c->Equipment().GetItem(EquipType::Amulet)->Id, "amulet_b");
  EXPECT_TRUE(c->Equipment().TryEquipArmorFromPlayerStorage(EquipType::Helm));
  EXPECT_EQ(c->Equipment().GetItem(EquipType::Helm)->Id, "cap");
}

TEST(EquipmentWear, NormalisedDurabilityIsOneForBareHandsAndForAWeaponWithoutFullDurability) {
  auto c = AbilitiesCore();
  auto& e = c->Equipment();
  EXPECT_EQ(e.GetMainWeaponDurabilityNormalized(), 1.0f);
  Wear(*c, EquipType::MainWeapon, "saber", 25);
  EXPECT_EQ(e.GetMainWeaponDurabilityNormalized(), 0.5f);
  EXPECT_EQ(e.GetCurrentWeaponDurabilityNormalized(), 0.5f);
  // Full durability 0 would divide by zero.
  Wear(*c, EquipType::OffhandWeapon, "husk", 0);
  EXPECT_EQ(e.GetOffHandWeaponDurabilityNormalized(), 1.0f);
}

}  // namespace
}  // namespace cairn::items_test
