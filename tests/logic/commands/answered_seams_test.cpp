// The interfaces through which a module reaches another lazily are answered by the game's own
// modules, and what each answer changes, played through the facade on the double executor.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "double_game.h"
#include "logic/building/building_module.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/experience_module_cmd.h"
#include "logic/commands/members/level_up_module_cmd.h"
#include "logic/commands/members/mail_storage_module_cmd.h"
#include "logic/commands/members/player_damage_receive_module_cmd.h"
#include "logic/commands/members/quest_module_cmd.h"
#include "logic/commands/members/rate_us_module_cmd.h"
#include "logic/commands/members/session_start_system_module_cmd.h"
#include "logic/commerce/premium_module.h"
#include "logic/commerce/premium_status.h"
#include "logic/commerce/revival_trader_module.h"
#include "logic/commerce/special_offer_module.h"
#include "logic/commerce/unique_trade_module.h"
#include "logic/crafting/recipes_module.h"
#include "logic/items/equipment_module.h"
#include "logic/items/player_inventory_module.h"
#include "logic/locations/global_map_travel_module.h"
#include "logic/locations/island_object_state_controllers.h"
#include "logic/pets/pets_module.h"
#include "logic/progression/quests_core.h"  // the quest tests' core, in tests/
#include "logic/progression/rate_us_module.h"
#include "logic/survival/death_module.h"
#include "logic/survival/decor_abilities_module.h"
#include "logic/survival/experience_module.h"
#include "logic/survival/player_health_module.h"
#include "tests/logic/commands/game_core.h"
#include "tests/support/logic/bundled_definitions.h"

namespace cairn {
namespace {

using commerce_test::DoubleGame;

// One interface, what the core resolves it to, and what the game's module under it is.
struct Seam {
  const char* Name;
  const void* Resolved;
  const void* Module;
};

template <class I, class M>
Seam SeamOf(SharedLogicCore& core, const char* name) {
  return {name, core.Get<I>().get(), static_cast<I*>(core.Get<M>().get())};
}

// Every interface a module resolves lazily. A new one goes here with the module that answers it:
// an interface nothing answers leaves its caller behaving as if the module were missing.
TEST(GameSeams, EveryInterfaceResolvedLazilyIsAnsweredByTheGamesModule) {
  testsupport::CoreKit kit(GameCodeLibrary());
  auto core = exectest::GameCore(kit);
  const Seam seams[] = {
      SeamOf<ITravelState, GlobalMapTravelModule>(*core, "ITravelState"),
      SeamOf<IDecorAbilities, DecorAbilitiesModule>(*core, "IDecorAbilities"),
      SeamOf<IRecipeUnlocks, RecipesModule>(*core, "IRecipeUnlocks"),
      SeamOf<ILastDeath, DeathModule>(*core, "ILastDeath"),
      SeamOf<IDeathCorpse, DeathModule>(*core, "IDeathCorpse"),
      SeamOf<IPetItems, PetsModule>(*core, "IPetItems"),
      SeamOf<IPetTemplates, PetsModule>(*core, "IPetTemplates"),
      SeamOf<IExperienceModule, ExperienceAccess>(*core, "IExperienceModule"),
      SeamOf<IExperienceGain, ExperienceAccess>(*core, "IExperienceGain"),
      SeamOf<IPlayerHealth, PlayerHealthAccess>(*core, "IPlayerHealth"),
      SeamOf<IBuildingCounts, BuildingCounts>(*core, "IBuildingCounts"),
      SeamOf<IEquipmentModule, EquipmentModule>(*core, "IEquipmentModule"),
      SeamOf<IPlayerModule, PlayerInventoryModule>(*core, "IPlayerModule"),
      SeamOf<IPremiumStatus, PremiumModule>(*core, "IPremiumStatus"),
      SeamOf<IRevivalTraderOffer, RevivalTraderModule>(*core, "IRevivalTraderOffer"),
      SeamOf<IShopSpecialOffers, SpecialOfferModule>(*core, "IShopSpecialOffers"),
      SeamOf<IUniqueTrades, UniqueTradeModule>(*core, "IUniqueTrades"),
  };
  for (const Seam& seam : seams) {
    EXPECT_NE(seam.Module, nullptr) << seam.Name << ": the answering module is not in the game";
    EXPECT_EQ(seam.Resolved, seam.Module) << seam.Name << " resolves to another service, or to none";
  }
}

// The bundled definitions, with the craft recipe moved to level 2 so that the first level-up
// brings a new recipe.
std::shared_ptr<Definitions> BundledDefs() {
  static const std::shared_ptr<Definitions> defs = [] {
    std::string doc = testsupport::BundledDefinitionsText();
    const size_t recipe = doc.find(R"("\"rope_craft\"")");
    const std::string level = R"("lvl": "0")";
    const size_t at = doc.find(level, recipe);
    doc.replace(at, level.size(), R"("lvl": "2")");
    return testsupport::LoadGameDocument(doc, 1);
  }();
  return defs;
}

struct BundledGame {
  items_test::ItemsCore core{GameCodeLibrary(), BundledDefs()};
  DoubleGame game{core};

  template <class M>
  std::vector<M*> Both() {
    return {game.Exec.FirstCore().Get<M>().get(), game.Exec.SecondCore().Get<M>().get()};
  }
};

TEST(GameSeams, ALevelUpThatOpensARecipeWaitsToBeSeen) {
  BundledGame g;
  MemberOf<SessionStartSystemModuleCmd>(g.game.Facade).RegisterSessionStart();
  MemberOf<ExperienceModuleCmd>(g.game.Facade).AddExp(5, ExperienceModule::XPReason::Quest);
  for (LevelUpModule* levels : g.Both<LevelUpModule>()) {
    EXPECT_EQ(g.core.Get<ExperienceModule>()->GetLvl(), 2);
    EXPECT_TRUE(levels->NeedSeeLvlUp()) << "level 2 opens the rope recipe";
  }
  MemberOf<LevelUpModuleCmd>(g.game.Facade).ProcessLvlUpSeen();
  for (LevelUpModule* levels : g.Both<LevelUpModule>()) EXPECT_FALSE(levels->NeedSeeLvlUp());
  EXPECT_TRUE(g.game.Failures.empty()) << g.game.Failures.front();
  EXPECT_TRUE(g.game.CoresAgree());
}

TEST(GameSeams, TheRateUsPromptCountsTheTimeSinceTheLastDeath) {
  BundledGame g;
  Commands& f = g.game.Facade;
  MemberOf<SessionStartSystemModuleCmd>(f).RegisterSessionStart();
  g.core.Timer->Now += 60'000;
  MemberOf<SessionStartSystemModuleCmd>(f).RegisterSessionStart();
  EXPECT_EQ(MemberOf<RateUsModuleCmd>(f)->GetTimeAfterDeath(), MemberOf<RateUsModuleCmd>(f)->GetInGameTime())
      << "before the first death, since the game began";
  MemberOf<PlayerDamageReceiveModuleCmd>(f).ProceedCrystalDamage(100000, "HUNGER");
  for (RateUsModule* rate : g.Both<RateUsModule>()) {
    EXPECT_GE(rate->GetInGameTime(), 60'000);
    EXPECT_LT(rate->GetTimeAfterDeath(), 60'000) << "since the death, not since the game began";
  }
  EXPECT_TRUE(g.game.Failures.empty()) << g.game.Failures.front();
  EXPECT_TRUE(g.game.CoresAgree());
}

// Premium from the mail is activated; a shop resource and a loot box stay for their screens.
TEST(GameSeams, TheMailActivatesPremiumAndKeepsShopResourcesAndLootBoxes) {
  struct Case {
    const char* Id;
    bool StaysInMail;
    bool Premium;
  };
  for (const Case& k : {Case{"premium_week", false, true}, Case{"shop_driftwood_crate", true, false},
                        Case{"driftwood_box", true, false}}) {
    BundledGame g;
    auto& mail = MemberOf<MailStorageModuleCmd>(g.game.Facade);
    MemberOf<SessionStartSystemModuleCmd>(g.game.Facade).RegisterSessionStart();
    mail.AddItem(MailItemRequest{k.Id, 1}, "test", false, -1, false);
    ASSERT_EQ(mail->GetAllItems().size(), 1u) << k.Id;
    mail.TakeMailItem(0);
    for (MailStorageModule* m : g.Both<MailStorageModule>())
      EXPECT_EQ(m->Count(GameItemHashName(k.Id)), k.StaysInMail ? 1 : 0) << k.Id;
    for (PremiumModule* p : g.Both<PremiumModule>()) EXPECT_EQ(p->IsActive(), k.Premium) << k.Id;
    EXPECT_EQ(g.core.Inventory().Count(k.Id), 0) << k.Id << " is no inventory item";
    EXPECT_TRUE(g.game.Failures.empty()) << g.game.Failures.front();
    EXPECT_TRUE(g.game.CoresAgree()) << k.Id;
  }
}

// An island's pet point shows the template's look: the first settings of its stage, type and
// gender, else the first of its stage and type whose gender is any or its own; an unknown
// template, or a look that none names, is no pet.
TEST(GameSeams, AnIslandPetTakesTheLookOfItsTemplatesSettings) {
  std::string doc = testsupport::BundledDefinitionsText();
  doc.erase(doc.find_last_of(']'));
  doc += R"(,
  {"TypeName": "CommonModules.PetTemplate", "Data": [
    {"id": "\"manticore_girl\"", "level": "1", "type": "2", "stage": "0", "sex": "2", "petRarity": "0", "imageName": "\"\""},
    {"id": "\"manticore_boy\"", "level": "1", "type": "2", "stage": "0", "sex": "1", "petRarity": "0", "imageName": "\"\""},
    {"id": "\"manticore_adult\"", "level": "3", "type": "2", "stage": "1", "sex": "2", "petRarity": "0", "imageName": "\"\""}]},
  {"TypeName": "CommonModules.PetsTypesSettings", "Data": [
    {"type": "2", "stage": "0", "sex": "0", "locationPrefabName": "\"manticore_any\"", "idlePrefabName": "\"\"", "enclosurePrefabName": "\"\"", "patrolPrefabName": "\"\"", "companionPrefabName": "\"\"", "petIcon": "\"\""},
    {"type": "2", "stage": "0", "sex": "2", "locationPrefabName": "\"manticore_girl_look\"", "idlePrefabName": "\"\"", "enclosurePrefabName": "\"\"", "patrolPrefabName": "\"\"", "companionPrefabName": "\"\"", "petIcon": "\"\""},
    {"type": "2", "stage": "1", "sex": "1", "locationPrefabName": "\"manticore_man\"", "idlePrefabName": "\"\"", "enclosurePrefabName": "\"\"", "patrolPrefabName": "\"\"", "companionPrefabName": "\"\"", "petIcon": "\"\""}]}
]
)";
  items_test::ItemsCore core{GameCodeLibrary(), testsupport::LoadGameDocument(doc, 1)};
  const IPetTemplates& pets = *core.Get<IPetTemplates>();
  struct Case {
    const char* Template;
    bool Known;
    const char* Look;
  };
  for (const Case& k : {Case{"manticore_girl", true, "manticore_girl_look"}, Case{"manticore_boy", true, "manticore_any"},
                        Case{"manticore_adult", true, ""}, Case{"lion_cub", true, "lion_location"},
                        Case{"wood", false, ""}, Case{"no_such_pet", false, ""}}) {
    EXPECT_EQ(pets.HasTemplate(k.Template), k.Known) << k.Template;
    EXPECT_EQ(pets.LocationPrefabName(k.Template), k.Look) << k.Template;
  }
}

}  // namespace

namespace quests_test {
namespace {

// A take requirement on the current island is answered by the travel module: the quest of the
// island the player rests on is taken, the other is not.
TEST(GameSeams, ACurrentIslandRequirementReadsWhereThePlayerIs) {
  constexpr int kCurrentIsland = 27, kEqual = 3;
  const std::string document =
      Document({RequireRecord("at_home", kCurrentIsland, kEqual, "home_location", 0),
                RequireRecord("on_isle", kCurrentIsland, kEqual, "isle", 0)},
               {}, {QuestRecord({.Id = "at_home"}), QuestRecord({.Id = "on_isle"})});
  ItemsCore core(Library(), std::make_shared<Definitions>(Definitions::FromDocument(document, Catalogue(), 1)));
  commerce_test::DoubleGame game(core);
  auto& quest = MemberOf<QuestModuleCmd>(game.Facade);
  quest.CheckQuestsTakeRequirements();
  EXPECT_TRUE(quest->GetQuestState(QuestParameterType::IsTaken, std::string("at_home")));
  EXPECT_FALSE(quest->GetQuestState(QuestParameterType::IsTaken, std::string("on_isle")));
  EXPECT_TRUE(game.Failures.empty()) << game.Failures.front();
  EXPECT_TRUE(game.CoresAgree());
}

}  // namespace
}  // namespace quests_test
}  // namespace cairn
