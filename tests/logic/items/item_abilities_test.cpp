// Item abilities: the roll of a new item's abilities, the abilities active through the
// equipment, how new items reach the player with their own rolls, and the effects the handler
// offers to the modules that apply them.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "abilities_test_defs.h"
#include "core/defs/definition_catalogue.h"
#include "core/events/event_handler.h"
#include "core/events/lifetime.h"
#include "core/random/shared_logic_random.h"
#include "logic/items/items_abilities_handler.h"
#include "logic/items/items_abilities_module.h"
#include "logic/items/items_init_module.h"
#include "logic/items/mail_storage_module.h"
#include "logic/items/player_inventory_module.h"
#include "logic/items/storages_module.h"

namespace cairn::items_test {
namespace {

// Counts announcements of changed abilities. It subscribes with its own address, so it must not be
// moved, and a test has to create it before the change it wants to count.
struct AbilitiesChangedCounter {
  explicit AbilitiesChangedCounter(EventManager& events) {
    events.SubscribeTo(BindEventHandler<&AbilitiesChangedCounter::On>(this));
  }
  void On(const ItemsAbilitiesChanged&) { ++Count; }
  const Lifetime& GetLifetime() const { return lifetime_; }
  int Count = 0;

 private:
  Lifetime lifetime_;
};

// Gives the first abilities property of a stack, or null both when the stack has no property list
// and when the list holds no such property. A test that must tell these two cases apart looks at
// ItemProperties itself.
const ItemAbilitiesProperty* AbilitiesOf(const GameItemsStack& stack) {
  if (!stack.ItemProperties) return nullptr;
  for (const auto& property : *stack.ItemProperties)
    if (const auto* abilities = property.As<ItemAbilitiesProperty>()) return abilities;
  return nullptr;
}

// Flattens a roll into plain pairs that can be compared, keeping its order and its repeats.
// Abilities must be set, as the optional is read without a check.
std::vector<std::pair<int32_t, float>> Rolled(const ItemAbilitiesProperty& property) {
  std::vector<std::pair<int32_t, float>> out;
  for (const ItemAbility& ability : *property.Abilities) out.emplace_back(ability.AbilityId.Value, ability.Power);
  return out;
}

// A stack in the slot carrying the given abilities, then the active list rebuilt.
void WearWithAbilities(ItemsCore& c, EquipType slot, const std::string& item,
                       const std::vector<std::pair<std::string, float>>& abilities) {
  c.Equipment().SetAt(static_cast<int32_t>(slot), item, 1, 1, 5);
  ItemAbilitiesProperty property;
  // Abilities is an optional list, so it has to be created before anything can be pushed into it.
  property.Abilities.emplace();
  for (const auto& [id, power] : abilities) property.Abilities->push_back(ItemAbility{WithIdItemHashName(id), power});
  // A fresh list replaces any that the slot had, so the worn item carries exactly the given
  // abilities and no rolled ones.
  c.Equipment().GetAt(static_cast<int32_t>(slot)).ItemProperties = List<Poly<ItemPropertyInfo>>{};
  c.Equipment().GetAt(static_cast<int32_t>(slot)).ItemProperties->push_back(Poly<ItemPropertyInfo>(property));
  // The properties were written into the slot after SetAt, so a list of active abilities built
  // during SetAt could not contain them. This call reads the equipment again.
  c.Get<ItemsAbilitiesModule>()->UpdateActiveAbilities();
}

TEST(ItemAbilities, ARollTakesEveryAbilityOnceBeforeAnyAgainWithPinnedDraws) {
  auto c = AbilitiesCore();
  auto& abilities = *c->Get<ItemsAbilitiesModule>();
  const auto* blade = c->Core->Get<IDefinitions>()->Get<Weapon>("blade");
  // Has to come right before the roll: any other draw from the shared random in between would
  // shift the sequence and change the pinned results.
  c->Get<SharedLogicRandom>()->ResetBySeed(20261227);
  const auto rolled = abilities.GetItemAbilitiesInfo(blade);
  ASSERT_TRUE(rolled.has_value());
  const auto got = Rolled(*rolled);
  ASSERT_EQ(got.size(), 3u);
  // Two available abilities, three to roll: both once, then one of them again.
  EXPECT_NE(got[0].first, got[1].first);
  // Draws 1.22 of 2 (thirst), 0.11 of 1 (keen), then from the refilled table 0.53 of 2 (keen).
  const std::vector<std::pair<int32_t, float>> golden = {{WithIdItemHashName("thirst").Value, 0x1.99999ap-5f},
                                                         {WithIdItemHashName("keen").Value, 0x1.297de2p-3f},
                                                         {WithIdItemHashName("keen").Value, 0x1.6e8b3ep-3f}};
  EXPECT_EQ(got, golden);
  // The count is 3 although just 2 different abilities are available, which is what forces the
  // refill of the table during the roll.
  EXPECT_EQ(abilities.GetPossibleAbilitiesCount(*blade), 3);
}

TEST(ItemAbilities, RoundedPowersTakeHalvesToEvenWithinTheBounds) {
  struct Case {
    float Drawn, Min, Max, Power;
  };
  // 2.5 and 4.5 go down to 2 and 4 while 3.5 goes up to 4, where rounding halves up would give 3,
  // 5 and 4. The last case rounds 0.6 to 1, which is above the maximum, and is brought back to
  // 0.9.
  for (const Case& k : {Case{2.5f, 1, 5, 2}, Case{4.5f, 1, 5, 4}, Case{3.5f, 1, 5, 4}, Case{0.6f, 0.6f, 0.9f, 0.9f}})
    EXPECT_EQ(RoundAbilityPower(k.Drawn, k.Min, k.Max), k.Power) << k.Drawn;
}

TEST(ItemAbilities, ItemsWithoutACountOrWithoutAbilitiesRollNone) {
  auto c = AbilitiesCore();
  auto& abilities = *c->Get<ItemsAbilitiesModule>();
  const auto& defs = *c->Core->Get<IDefinitions>();
  EXPECT_FALSE(abilities.CanHasAbilities(*defs.Get<ArmorDef>("bare")));  // its rarity counts 0
  EXPECT_FALSE(abilities.CanHasAbilities(*defs.Get<Weapon>("saber")));   // no rarity entry
  EXPECT_FALSE(abilities.GetItemAbilitiesInfo(defs.Get<ArmorDef>("bare")).has_value());
  // A null definition is an accepted input and gives no roll, just like an item that cannot have
  // abilities.
  EXPECT_FALSE(abilities.GetItemAbilitiesInfo(nullptr).has_value());
  EXPECT_EQ(abilities.GetPossibleAbilitiesCount(*defs.Get<Weapon>("saber")), 0);
  // Placed through the items-init module, such an item gets an empty property list.
  auto& init = *c->Get<ItemsInitModule>();
  ASSERT_EQ(init.InitItemToStorageById(0, "bare", 1, 0, 1.0f), 1);
  const GameItemsStack& placed = c->Inventory().GetAt(0);
  // The list must exist and be empty. A missing list would be a different state of the stack, even
  // though no ability follows from either.
  ASSERT_TRUE(placed.ItemProperties.has_value());
  EXPECT_TRUE(placed.ItemProperties->empty());
}

TEST(ItemAbilities, OnlyTheMainWeaponAndTheArmourMakeAbilitiesActiveAndEveryChangeIsAnnounced) {
  auto c = AbilitiesCore();
  AbilitiesChangedCounter changed(c->Events());
  auto& abilities = *c->Get<ItemsAbilitiesModule>();
  // Rings and the offhand weapon can carry abilities without making them active, so the active
  // list is still empty after these two calls, although each of them rebuilds it.
  WearWithAbilities(*c, EquipType::Ring1, "ring_gold", {{"keen", 0.2f}});
  WearWithAbilities(*c, EquipType::OffhandWeapon, "blade", {{"keen", 0.2f}});
  EXPECT_TRUE(abilities.AllActiveAbilities().empty());
  WearWithAbilities(*c, EquipType::Helm, "cap", {{"ward", 0.1f}});
  WearWithAbilities(*c, EquipType::MainWeapon, "blade", {{"keen", 0.3f}, {"thirst", 0.05f}});
  // The helm gives 1 and the main weapon 2. The order follows the slots, and effects that are set
  // rather than added depend on it.
  ASSERT_EQ(abilities.AllActiveAbilities().size(), 3u);  // slot order: the helm, then the main weapon
  EXPECT_EQ(abilities.AllActiveAbilities()[0].AbilityId, WithIdItemHashName("ward"));
  EXPECT_EQ(abilities.AllActiveAbilities()[1].AbilityId, WithIdItemHashName("keen"));
  const int before = changed.Count;
  // The test does not rebuild the list itself this time, so unequipping has to do so. The check
  // below asks for more announcements than before without pinning how many one change makes.
  c->Equipment().UnEquipSlot(0, 0, EquipType::Helm);
  EXPECT_GT(changed.Count, before);
  EXPECT_EQ(abilities.AllActiveAbilities().size(), 2u);
}

TEST(ItemsInit, UnitItemsGetARollEachAndStackablesPassWhole) {
  auto c = AbilitiesCore();
  auto& init = *c->Get<ItemsInitModule>();
  auto& mail = *c->Get<MailStorageModule>();
  // A fixed seed makes the two first powers compared below the same on each run, so they cannot
  // turn out equal by chance now and then.
  c->Get<SharedLogicRandom>()->ResetBySeed(7);
  init.InitItemToMail(MailItemRequest{"blade", 3}, "test", false, -1, true);
  init.InitItemToMail(MailItemRequest{"sand", 30}, "test", false, -1, true);
  const auto& mails = mail.GetAllItems();
  // The 3 blades become 3 mails of one unit, because each needs its own roll, and the 30 sand stay
  // together in one mail, the last of the 4.
  ASSERT_EQ(mails.size(), 4u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(mails[i].Items.at(0).Value, 1);
    ASSERT_TRUE(mails[i].Properties.has_value());
    EXPECT_EQ(mails[i].Properties->size(), 1u);
  }
  EXPECT_NE(mails[0].Properties->at(0).As<ItemAbilitiesProperty>()->Abilities->at(0).Power,
            mails[1].Properties->at(0).As<ItemAbilitiesProperty>()->Abilities->at(0).Power);
  EXPECT_EQ(mails[3].Items.at(0).Value, 30);

  // A storage with 2 empty slots takes 2 of 3 unit items, each at its share of full durability.
  const int32_t box = c->Storages().RegisterStorage(2);
  IStorage& storage = *c->Storages().GetById(box);
  // The answer counts the units placed, so the third blade, which finds no empty slot, shows up as
  // 2 instead of 3.
  EXPECT_EQ(init.InitItemToStorage(storage, "blade", 3, 0, 0.5f), 2);
  EXPECT_EQ(storage.GetAt(0).Durability(), 1);  // trunc(3 x 0.5)
  EXPECT_NE(AbilitiesOf(storage.GetAt(1)), nullptr);
  // By id, stackables fill what room there is.
  const int32_t small = c->Storages().RegisterStorage(3);
  // 3 empty slots of 5 stones each take 15 of the 20. Unlike a blade, a stone has no roll of its
  // own and can share a slot.
  EXPECT_EQ(init.InitItemToStorageById(small, "stone", 20, 0, 1.0f), 15);
  // One slot: a unit item is placed with its roll at durability 0, and the answer is 0.
  const int32_t one = c->Storages().RegisterStorage(1);
  EXPECT_EQ(init.InitItemToStorageStack(*c->Storages().GetById(one), 0, "blade", 1, 0, 1.0f), 0);
  EXPECT_EQ(c->Storages().GetAt(one, 0).Durability(), 0);
  EXPECT_NE(AbilitiesOf(c->Storages().GetAt(one, 0)), nullptr);
}

TEST(ItemsInit, AWeaponGoesIntoABareHandWithItsRollAndTheNextIntoTheStorage) {
  auto c = AbilitiesCore();
  auto& init = *c->Get<ItemsInitModule>();
  // The first blade goes to the main weapon slot, the second to the inventory, and the answer
  // counts both. Each has a roll, whichever way it went.
  EXPECT_EQ(init.InitItemAsEquipOrAddToStorage(0, "blade", 2, 0, 1.0f), 2);
  ASSERT_NE(AbilitiesOf(c->Equipment().GetEquip(EquipType::MainWeapon)), nullptr);
  // The multiplier is 1, so the equipped blade starts at its full durability of 3.
  EXPECT_EQ(c->Equipment().GetEquip(EquipType::MainWeapon).Durability(), 3);
  EXPECT_EQ(c->Inventory().Count("blade"), 1);
  EXPECT_NE(AbilitiesOf(c->Inventory().GetAt(0)), nullptr);
  // The equipped roll is active at once.
  EXPECT_EQ(c->Get<ItemsAbilitiesModule>()->AllActiveAbilities().size(), 3u);
  EXPECT_EQ(init.InitItemAsEquipOrAddToStorage(0, "stone", 7, 0, 1.0f), 7);
}

TEST(ItemAbilityEffects, NoAbilityLeavesEveryModifierAtZero) {
  auto c = AbilitiesCore();
  const auto& h = *c->Get<ItemsAbilitiesHandler>();
  EXPECT_TRUE(h.Buffs().empty() && h.ModifiersByEnemy().empty() && h.ModifiersByWeapon().empty());
  EXPECT_TRUE(h.BuffsDurationModifiers().empty() && h.HealthValueModifiers().empty());
  EXPECT_EQ(h.OverModifier() + h.ReduceArmorDurabilityChanceModifier() + h.ReduceWeaponDurabilityChanceModifier(), 0);
  for (const AbsPctModificator m : {h.ExperienceModifier(), h.ReflectModifier(), h.HealthOnDamageModifier(),
                                    h.CooldownModifier()})
    EXPECT_TRUE(m.Abs == 0 && m.Pct == 0);
}

TEST(ItemAbilityEffects, EachEffectFillsItsOwnModifier) {
  auto c = AbilitiesCore();
  // Some abilities appear on two pieces on purpose: ward shows that a later piece replaces the
  // value, thirst that the values add up. The slots are read in the order helm, plate, main
  // weapon.
  WearWithAbilities(*c, EquipType::Helm, "cap", {{"ward", 0.1f}, {"thirst", 0.05f}, {"venom", 0.2f}, {"gone", 9}});
  WearWithAbilities(*c, EquipType::Plate, "plate",
                    {{"ward", 0.3f}, {"thirst", 0.05f}, {"haste", 0.2f}, {"whole", 3}, {"mirror", 2}, {"fury", 0.5f}});
  WearWithAbilities(*c, EquipType::MainWeapon, "blade",
                    {{"keen", 0.25f}, {"hunter", 3}, {"herbal", 0.25f}, {"brew", 4}, {"steel", 0.5f}});
  const auto& h = *c->Get<ItemsAbilitiesHandler>();
  // Set, not added: the later piece in slot order wins.
  EXPECT_EQ(h.ReduceArmorDurabilityChanceModifier(), -0.3f);
  EXPECT_EQ(h.ReduceWeaponDurabilityChanceModifier(), -0.5f);
  // Added, in contrast to the armour chance above: the helm and the plate give 0.05 each.
  EXPECT_EQ(h.HealthOnDamageModifier().Pct, 0.05f + 0.05f);
  // Haste of 0.2 shortens the cooldown, so the handler offers it as -0.2.
  EXPECT_EQ(h.CooldownModifier().Pct, -0.2f);
  EXPECT_EQ(h.ExperienceModifier().Abs, 3);
  EXPECT_EQ(h.ReflectModifier().Abs, 2);
  EXPECT_EQ(h.OverModifier(), 0.5f);
  // Two buff ids, two entries of the same power; the unknown "gone" changes nothing.
  const List<std::pair<int32_t, float>> buffs = {{WithIdItemHashName("poison").Value, 0.2f},
                                                 {WithIdItemHashName("slow").Value, 0.2f}};
  EXPECT_EQ(h.Buffs(), buffs);
  ASSERT_EQ(h.ModifiersByWeapon().size(), 1u);
  EXPECT_EQ(h.ModifiersByWeapon()[0].Tags, List<std::string>{"beast"});
  EXPECT_EQ(h.ModifiersByWeapon()[0].Modifier.Pct, 0.25f);
  ASSERT_EQ(h.ModifiersByEnemy().size(), 1u);
  EXPECT_EQ(h.ModifiersByEnemy()[0].Modifier.Abs, 3);
  ASSERT_EQ(h.HealthValueModifiers().size(), 1u);
  EXPECT_EQ(h.HealthValueModifiers()[0].Tags, List<std::string>{"food"});
  ASSERT_EQ(h.BuffsDurationModifiers().size(), 1u);
  EXPECT_EQ(h.BuffsDurationModifiers()[0].Modifier.Abs, 4);
  // Each interface answers its own value.
  const IPlayerExperienceModifier& experience = h;
  const IReverseAttackSource& reflect = h;
  const IHealthOnSentDamageModifierSource& health = h;
  EXPECT_EQ(experience.Modifier().Abs, 3);
  EXPECT_EQ(reflect.Modifier().Abs, 2);
  // Doubling a float is exact, so 0.05f + 0.05f has the same bits as 0.1f and the plain comparison
  // holds.
  EXPECT_EQ(health.Modifier().Pct, 0.1f);
}

// The modules ask for these interfaces separately, yet all of them must lead to the one handler
// whose modifiers follow the equipment. A second instance under one of them would have modifiers
// of its own.
TEST(ItemAbilityEffects, TheHandlerIsRegisteredUnderEveryInterface) {
  auto c = AbilitiesCore();
  const void* handler = c->Get<ItemsAbilitiesHandler>().get();
  auto& sp = *c->Core;
  // Pointers to different bases of one object can hold different addresses, so each is cast back
  // to the handler before comparing. If another class answered, the cast would give null and the
  // check would fail.
  EXPECT_EQ(static_cast<const void*>(dynamic_cast<ItemsAbilitiesHandler*>(sp.Get<IAttackPotentialBuffSource>().get())), handler);
  EXPECT_EQ(static_cast<const void*>(dynamic_cast<ItemsAbilitiesHandler*>(sp.Get<IAttackByTagsSource>().get())), handler);
  EXPECT_EQ(static_cast<const void*>(dynamic_cast<ItemsAbilitiesHandler*>(sp.Get<IPlayerExperienceModifier>().get())), handler);
  EXPECT_EQ(static_cast<const void*>(dynamic_cast<ItemsAbilitiesHandler*>(sp.Get<IReverseAttackSource>().get())), handler);
  EXPECT_EQ(static_cast<const void*>(dynamic_cast<ItemsAbilitiesHandler*>(sp.Get<IHealthOnSentDamageModifierSource>().get())),
            handler);
  EXPECT_EQ(static_cast<const void*>(dynamic_cast<ItemsAbilitiesHandler*>(sp.Get<IEquipmentDurabilityModifier>().get())),
            handler);
  EXPECT_EQ(static_cast<const void*>(dynamic_cast<ItemsAbilitiesHandler*>(sp.Get<IConsumablesModifier>().get())), handler);
}

TEST(ItemAbilityDefinitions, TheLoadRefusesWhatARollWouldFailOn) {
  static const DefinitionCatalogue catalogue = MakeCatalogue();
  // Builds a complete document around one weapon and one set of abilities, with 2 abilities for
  // the rarity "rare", then runs the load and the game's own checks. An error from either step
  // reaches the caller.
  const auto load = [](const std::string& abilities, const std::string& weapon) {
    std::string doc = Document();
    // Drops the closing bracket of the base document so that further records can be appended to
    // its array; the bracket is put back at the end.
    doc.pop_back();
    doc += ",{\"TypeName\":\"CommonModules.Weapon\",\"Data\":[" + weapon + "]}," +
           AbilityCollections(abilities, "{\"rarityId\":" + Quoted("rare") + ",\"abilitiesCount\":2}") + "]";
    const Definitions defs = Definitions::FromDocument(doc, catalogue, 1);
    CheckGameDefinitions(defs);
  };
  const std::string keen = Ability("keen", "Vampirism", "Pct", 0.1f, 0.3f, false, "[]", "[]");
  EXPECT_NO_THROW(load(keen, GradedWeapon("blade", 3, "OnehandedSword", 2, 5, "rare", "{\"keen\":1}")));
  // An item of a rarity without abilities may name anything: it never rolls.
  EXPECT_NO_THROW(load(keen, GradedWeapon("blade", 3, "OnehandedSword", 2, 5, "plain", "{\"lost\":1}")));
  struct Case {
    std::string Abilities, Weapon, Message;
  };
  // The first weapon is rare, so it would roll, and one of its two names has no ability record. In
  // the second case the weapon is plain and names nothing, yet keen is refused for its bounds: an
  // ability is checked whether or not an item uses it.
  for (const Case& k :
       {Case{keen, GradedWeapon("blade", 3, "OnehandedSword", 2, 5, "rare", "{\"keen\":1,\"lost\":1}"),
             "CommonModules.Weapon record \"blade\": randomAbilities names \"lost\", which is no "
             "CommonModules.ItemsAbility record"},
        Case{Ability("keen", "Vampirism", "Pct", 0.5f, 0.3f, false, "[]", "[]"),
             GradedWeapon("blade", 3, "OnehandedSword", 2, 5, "plain", "{}"),
             "CommonModules.ItemsAbility record \"keen\": minPower 0.500000 is not at most maxPower 0.300000"}}) {
    try {
      load(k.Abilities, k.Weapon);
      // Records the failure without leaving the test, so the remaining case still runs when this
      // one loads without an error.
      ADD_FAILURE() << k.Message;
    } catch (const DefinitionsError& e) {
      // Looks for the message inside the error text, which leaves room for other text around it,
      // and prints the whole text on a mismatch.
      EXPECT_NE(std::string(e.what()).find(k.Message), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace cairn::items_test
