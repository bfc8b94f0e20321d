// The pets' pop-ups and ability views over a real game core: a new pet named by a command before
// any touch, the rename refused and accepted by the pet-name pattern, a nickname that suits no
// pet, the queue of abilities pop-ups one pet at a time marking each seen, one pet's slots, and
// the catalogue's one section per type, the active abilities strongest rarity first, one whose
// record is gone left out. Both cores agree after every command.

#include "client/ui/pets/new_pet_pop_ups.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/ui/hints/hint_view.h"
#include "client/ui/pets/pets_install.h"
#include "client/ui/shell/game_item_extensions.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/shell/profile_views.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/building_module_cmd.h"
#include "logic/commands/members/pets_module_cmd.h"
#include "logic/commands/members/player_inventory_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "logic/items/player_inventory_module.h"
#include "logic/pets/pets_abilities.h"
#include "logic/pets/pet_defs.h"
#include "logic/pets/pets_module.h"
#include "logic/pets/pets_state.h"
#include "core/logic/shared_logic_core.h"
#include "tests/support/client/item_ui_fixture.h"
#include "tests/support/client/local_game.h"
#include "tests/support/client/ui_fixture.h"
#include "tests/support/logic/bundled_definitions.h"

namespace cairn::ui {
namespace {

constexpr const char* kHome = "location_home_opened_region";

class PetPopUpsTest : public testsupport::UiTest {
 protected:
  explicit PetPopUpsTest(std::shared_ptr<Definitions> defs = testsupport::BundledGameDefinitions())
      : UiTest(std::move(defs)) {
    InstallHints(world);
    InstallProfileViews(world);
    InstallPetsScreens(world);
    testsupport::UseEnglishTextsWith(world, "\"test_only_key\": \"\"");
    engine::Resources& resources = world.App().Resources();
    for (const char* icon : {"health_icon", "search_icon", "claws_icon", "roar_icon", "sting_icon"})
      resources.AddPicture(std::string(GameItemExtensions::kItemAtlasFolder) + icon, 64, 64);
    MemberOf<StoragesModuleCmd>(game.Facade()).Add(0, "pet_enclosure_lvl_1", 1, 0, 1.0f);
    EXPECT_GE(MemberOf<BuildingModuleCmd>(game.Facade()).SpendAndApplyOnFoundationBuild(kHome, "pet_enclosure_lvl_1", 0, 10, 8), 0);
  }

  PetsModuleCmd& Pets() { return MemberOf<PetsModuleCmd>(game.Facade()); }
  const PetState& Pet(int32_t id) { return *Pets()->GetPetState(id); }
  // The new pet's id: the highest so far.
  int32_t Catch(const char* pet) {
    EXPECT_TRUE(Pets().CreatePet(GameItemHashName(pet)));
    const std::vector<int32_t> ids = AllPetIds();
    return ids.empty() ? 0 : ids.back();
  }
  std::vector<int32_t> AllPetIds() {
    std::vector<int32_t> ids;
    for (int32_t id = 1; id < 100; ++id)
      if (Pets()->GetPetState(id) != nullptr) ids.push_back(id);
    return ids;
  }
  std::string Shown(const engine::Ref<engine::Text>& label) { return label ? label->GetText() : "(none)"; }
  // The catalogue shown, and its view of the acting pets' abilities.
  const ActiveAbilitiesView& ShownActiveAbilities() {
    PetsAbilitiesPopUp& popUp = Windows().GetOrCreate<PetsAbilitiesPopUp>();
    popUp.Show();
    RunFor(0.5f);
    return *popUp._activeAbilitiesView;
  }
  // Food and water in the enclosure's provision slots, so that fed and watered pets act.
  void StockProvisions() {
    for (const auto& [item, slot] : {std::pair<const char*, int32_t>{"food_meat_fried", 0}, {"food_water", 1}}) {
      MemberOf<StoragesModuleCmd>(game.Facade()).Add(0, item, 5, 0, 1.0f);
      const int32_t from = MemberOf<PlayerInventoryModuleCmd>(game.Facade()).Get().GetIndexOf(item);
      Pets().SetItemForProvision(slot, 0, from);
    }
  }
};

TEST_F(PetPopUpsTest, ANewPetIsNamedByACommandAtOnceAndRenamedOnlyByThePattern) {
  const int32_t id = Catch("lion_cub");
  const size_t before = game.CommandsRun().size();
  Windows().Show(NewPetPopUpData{id}, true);
  RunFor(0.5f);
  ASSERT_GT(game.CommandsRun().size(), before) << "the name is a command";
  EXPECT_EQ(Pet(id).Name.value_or("(none)"), "Rex");
  NewPetPopUp* popUp = Windows().Get<NewPetPopUp>();
  ASSERT_NE(popUp, nullptr);
  EXPECT_EQ(Shown(popUp->_currentName), "Rex");
  EXPECT_TRUE(game.CoresAgree());
  std::cout << "the new-pet pop-up: " << SavePicture("new_pet_pop_up") << "\n";

  // The rename window, opened by the pop-up's button, takes only pet names.
  TapOn(*popUp->_changeNameBtn->GetComponent<engine::RectTransform>());
  RunFor(0.2f);
  ChangeNameView* rename = Windows().Get<ChangeNameView>();
  ASSERT_NE(rename, nullptr);
  ASSERT_TRUE(rename->GetGameObject().ActiveInHierarchy());
  struct Case {
    const char* name;
    bool accepted;
  };
  const std::vector<Case> cases = {{"ab..cd", false}, {".abcd", false}, {"abcd.", false}, {"12345", false},
                                   {"abcdefghi", false}, {"abc", false}, {"ab.cd", true}, {"Leo_2", true},
                                   {"Leo_2\n", false} /* the pattern's end is the text's end, not a final line feed */};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rename->_inputText->SetText(c.name);
    EXPECT_EQ(rename->_changeButton->Interactable(), c.accepted);
    TapOn(*rename->_changeButton->GetComponent<engine::RectTransform>());
    RunFor(0.1f);
    if (c.accepted) {
      EXPECT_EQ(Pet(id).Name.value_or(""), c.name);
      EXPECT_EQ(Shown(Windows().Get<NewPetPopUp>()->_currentName), c.name);
    } else {
      EXPECT_NE(Pet(id).Name.value_or(""), c.name);
    }
  }
  EXPECT_TRUE(game.CoresAgree());
  EXPECT_TRUE(game.Failures().empty());
}

// The bundled document whose only nickname is for lionesses.
std::shared_ptr<Definitions> OnlyLionessNames() {
  std::string doc = testsupport::BundledDefinitionsText();
  const std::string any = R"({"id": "\"pet_name_rex\"", "sex": "0")";
  doc.replace(doc.find(any), any.size(), R"({"id": "\"pet_name_rex\"", "sex": "2")");
  return testsupport::GameDefinitionsFromText(doc);
}

class NoFittingNameTest : public PetPopUpsTest {
 protected:
  NoFittingNameTest() : PetPopUpsTest(OnlyLionessNames()) {}
};

TEST_F(NoFittingNameTest, APetThatNoNicknameSuitsIsNamedEmpty) {
  const int32_t id = Catch("lion_cub");  // a lion
  Windows().Show(NewPetPopUpData{id}, true);
  RunFor(0.3f);
  EXPECT_EQ(Pet(id).Name.value_or("(none)"), "");
  EXPECT_EQ(Shown(Windows().Get<NewPetPopUp>()->_currentName), "");
  EXPECT_TRUE(game.CoresAgree());
}

TEST_F(PetPopUpsTest, TheQueueShowsOnePopUpPerPetWithUnseenAbilitiesAndClosingMarksThemSeen) {
  const int32_t first = Catch("lion_adult");  // level 3: one ability, unseen
  const int32_t second = Catch("lion_adult");
  ASSERT_EQ(Pets()->GetAbilitiesInfoProvider().GetPetWithUnseenAbilities()->PetId, first);
  auto& queue = world.CreateObject("Interface").AddComponent<NewAbilitiesQueue>();
  std::vector<int32_t> shown;
  for (int round = 0; round < 3; ++round) {
    RunFor(0.5f);
    NewPetAbilitiesPopUp* popUp = Windows().Get<NewPetAbilitiesPopUp>();
    if (popUp == nullptr || !popUp->GetGameObject().ActiveInHierarchy()) break;
    shown.push_back(popUp->PetId().value_or(0));
    if (round == 0) std::cout << "the abilities pop-up: " << SavePicture("new_pet_abilities_pop_up") << "\n";
    TapOn(*popUp->_closeBtn->GetComponent<engine::RectTransform>());
  }
  EXPECT_EQ(shown, (std::vector<int32_t>{first, second}));
  EXPECT_EQ(Pets()->GetAbilitiesInfoProvider().GetPetWithUnseenAbilities(), nullptr);
  EXPECT_FALSE(queue.Showing());
  EXPECT_TRUE(game.CoresAgree());
}

TEST_F(PetPopUpsTest, AQueueMadeInactiveStopsAndStartsAgainWhenActive) {
  Catch("lion_adult");
  auto& queue = world.CreateObject("Interface").AddComponent<NewAbilitiesQueue>();
  RunFor(0.5f);
  EXPECT_TRUE(queue.Showing());
  queue.GetGameObject().SetActive(false);
  EXPECT_FALSE(queue.Showing());
  Windows().Hide<NewPetAbilitiesPopUp>();
  Catch("lion_adult");
  queue.GetGameObject().SetActive(true);
  RunFor(0.5f);
  EXPECT_TRUE(queue.Showing());
  EXPECT_TRUE(Windows().IsActive<NewPetAbilitiesPopUp>());
}

TEST_F(PetPopUpsTest, APetsSlotsAreItsAbilitiesThenItsLockedSlotsThenTheSpecialSlot) {
  GameLocalization::Of(world).SetTexts(GameLocalization::LanguageType::en,
                                       {{"locked_ability_level_key", "Lv {0}"},
                                        {"locked_pets_ability_hint_level_key", "at {0}"}});
  const int32_t id = Catch("lion_adult");
  Windows().Show(NewPetAbilitiesPopUpData{id}, true);
  RunFor(0.5f);
  PetAbilitiesView& view = *Windows().Get<NewPetAbilitiesPopUp>()->_abilities;
  // Two slots at most: the one ability owned, then one slot that level 4 opens.
  ASSERT_EQ(view.AbilityElements().size(), 1u);
  ASSERT_EQ(view.LockedElements().size(), 1u);
  const PetAbilityElement& owned = *view.AbilityElements()[0];
  ASSERT_TRUE(owned.GetItem().has_value());
  EXPECT_EQ(owned.GetItem()->AbilityId, (*Pet(id).Abilities)[0].AbilityId);
  EXPECT_EQ(owned.GetComponent<NewPetAbilityIndication>()->Plays(), 1) << "unseen: revealed";
  LockedElement& locked = *view.LockedElements()[0];
  EXPECT_EQ(locked._lockLabel->GetText(), "Lv 4");
  EXPECT_EQ(locked.GetHint().DescriptionText, "at 4");
  const engine::Transform& row = view._abilityElementsRoot->GetTransform();
  EXPECT_EQ(owned.GetTransform().GetSiblingIndex(), 0);
  EXPECT_EQ(locked.GetTransform().GetSiblingIndex(), 1);
  EXPECT_EQ(view._manticoreElement->GetTransform().GetSiblingIndex(), static_cast<int>(row.ChildCount()) - 1);

  // Seen, set up again: no reveal.
  TapOn(*Windows().Get<NewPetAbilitiesPopUp>()->_closeBtn->GetComponent<engine::RectTransform>());
  RunFor(0.5f);
  ASSERT_TRUE((*Pet(id).Abilities)[0].IsSeen);
  Windows().Show(NewPetAbilitiesPopUpData{id}, true);
  RunFor(0.5f);
  EXPECT_EQ(owned.GetComponent<NewPetAbilityIndication>()->Plays(), 1);
  EXPECT_TRUE(game.CoresAgree());
}

TEST_F(PetPopUpsTest, TheCatalogueShowsOneSectionPerTypeEachOpening) {
  PetsAbilitiesPopUp& popUp = Windows().GetOrCreate<PetsAbilitiesPopUp>();
  popUp.Show();
  RunFor(0.5f);
  popUp.DisableWindow();
  RunFor(0.5f);
  popUp.Show();
  RunFor(0.5f);
  ASSERT_EQ(popUp.Sections().size(), 5u);
  std::vector<std::string> groups;
  for (const auto& section : popUp.Sections()) {
    std::string line;
    for (const AbilityGroupItem& g : section->Groups()) line += g.Id + " ";
    groups.push_back(line);
  }
  // From the bundled abilities' types and groups, in type order.
  EXPECT_EQ(groups, (std::vector<std::string>{"claws ", "search ", "health ", "roar ", "sting "}));
  // No pet acts: one row of empty tiles.
  EXPECT_EQ(popUp._activeAbilitiesView->Elements().size(), 5u);
  EXPECT_EQ(popUp._activeAbilitiesView->GetTransform().GetSiblingIndex(), 0);
  std::cout << "the abilities catalogue: " << SavePicture("pets_abilities_catalogue") << "\n";
}


TEST_F(PetPopUpsTest, TheActiveAbilitiesComeStrongestRarityThenLargestIdFirstInWholeRows) {
  StockProvisions();
  for (int i = 0; i < 2; ++i) Catch("lion_adult");
  Pets().FeedPets();
  Pets().WaterPets();
  // Both to the guard, where their abilities act.
  for (int i = 0; i < 2; ++i) Pets().TryTransferPetElement(0, i, 1);
  ASSERT_EQ(Pets()->GetPetsStoragesInfoProvider().GetStorage(PetStorageType::Guard)->GetFilledCount(), 2);
  const std::vector<PetAbility>& acting = Pets()->GetAbilitiesInfoProvider().GetActivePetsAbilities();
  ASSERT_EQ(acting.size(), 2u);
  const ActiveAbilitiesView& active = ShownActiveAbilities();
  // The bundled lions' abilities are all common: the larger id value first.
  std::vector<int32_t> expected = {acting[0].AbilityId.Value, acting[1].AbilityId.Value};
  std::sort(expected.begin(), expected.end(), std::greater<>());
  std::vector<int32_t> order;
  for (const auto& [ability, record] : active.ActiveAbilities()) order.push_back(ability.AbilityId.Value);
  EXPECT_EQ(order, expected);
  // A grid of five columns: one whole row, the tiles past the two abilities empty.
  ASSERT_EQ(active.Elements().size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(active.Elements()[i]->GetGameObject().ActiveSelf());
    EXPECT_EQ(active.Elements()[i]->HasItem(), i < 2);
  }
  EXPECT_TRUE(game.CoresAgree());
}


// A saved pet's ability whose record the definitions no longer hold (a save of an older version
// of them, made here by giving both cores' pet that ability): the active view leaves it out and
// shows the other lion's.
TEST_F(PetPopUpsTest, AnActiveAbilityWhoseRecordLeftTheDefinitionsIsLeftOut) {
  StockProvisions();
  const int32_t retired = Catch("lion_adult");
  const int32_t kept = Catch("lion_adult");
  for (SharedLogicCore* core : {&game.FirstCore(), &game.SecondCore()}) {
    auto& state = dynamic_cast<PetsModuleState&>(core->GetRequiredService<PetsModule>()->ModuleState());
    for (PetState& pet : *state.AllPets) {
      if (pet.PetId == retired) pet.Abilities->at(0).AbilityId = WithIdItemHashName("pet_ability_retired");
    }
  }
  ASSERT_TRUE(game.CoresAgree());
  Pets().FeedPets();
  Pets().WaterPets();
  for (int i = 0; i < 2; ++i) Pets().TryTransferPetElement(0, i, 1);
  ASSERT_EQ(Pets()->GetAbilitiesInfoProvider().GetActivePetsAbilities().size(), 2u) << "the logic keeps it";
  const ActiveAbilitiesView& active = ShownActiveAbilities();
  ASSERT_EQ(active.ActiveAbilities().size(), 1u);
  EXPECT_EQ(active.ActiveAbilities()[0].first.AbilityId.Value, (*Pet(kept).Abilities)[0].AbilityId.Value);
  std::size_t filled = 0;
  for (const auto& element : active.Elements()) filled += element->HasItem() ? 1u : 0u;
  EXPECT_EQ(filled, 1u);
  EXPECT_TRUE(game.CoresAgree());
}

// Abilities are rolled of the pet's own rarity: here the adult lion is rare, a second lion
// template is epic, and the lions roll the heart and the pride's roar, one of each rarity. The
// ability of the smaller id is the epic one, so that only the rarity can put it first.
bool RoarIdIsSmaller() {
  return WithIdItemHashName("pet_ability_pride_roar").Value < WithIdItemHashName("pet_ability_lion_heart").Value;
}

std::shared_ptr<Definitions> LionsOfTwoRarities() {
  std::string text = testsupport::BundledDefinitionsText();
  // The record's line, which begins with start; throws when the bundled document changed.
  auto line = [&](const std::string& start) {
    const std::size_t at = text.find(start);
    if (at == std::string::npos) throw std::logic_error("the bundled document has no " + start);
    return std::pair<std::size_t, std::size_t>{at, text.find('\n', at)};
  };
  auto edit = [&](const std::string& start, const std::string& from, const std::string& to) {
    const auto [at, end] = line(start);
    const std::size_t member = text.find(from, at);
    if (member == std::string::npos || member > end) throw std::logic_error("the bundled " + start + " changed");
    text.replace(member, from.size(), to);
  };
  // A copy of the record after it, with one member changed.
  auto copy = [&](const std::string& start, const std::string& from, const std::string& to) {
    const auto [at, end] = line(start);
    std::string record = text.substr(at, end - at);
    if (!record.empty() && record.back() == ',') record.pop_back();
    const std::size_t member = record.find(from);
    if (member == std::string::npos) throw std::logic_error("the bundled " + start + " changed");
    record.replace(member, from.size(), to);
    text.insert(end, text[end - 1] == ',' ? "\n      " + record + "," : ",\n      " + record);
  };
  const std::string lion = "{\"id\": \"\\\"lion_adult\\\"\"";
  const std::string stats = "{\"petLvl\": \"3\", \"petType\": \"1\", \"rarityType\": \"0\"";
  copy(lion, "\"petRarity\": \"0\"", "\"petRarity\": \"3\"");
  edit(lion, "\"petRarity\": \"0\"", "\"petRarity\": \"2\"");
  // The copy, on the line after the rare one, is the epic template.
  text.replace(text.find("lion_adult", line(lion).second), std::string("lion_adult").size(), "lion_adult_epic");
  copy(stats, "\"rarityType\": \"0\"", "\"rarityType\": \"3\"");
  copy(stats, "\"rarityType\": \"0\"", "\"rarityType\": \"2\"");
  const std::string roar = "{\"id\": \"\\\"pet_ability_pride_roar\\\"\"";
  const std::string heart = "{\"id\": \"\\\"pet_ability_lion_heart\\\"\"";
  edit(roar, "\"petsTypes\": \"[2]\"", "\"petsTypes\": \"[1]\"");
  edit(roar, "\"rarityType\": \"1\"", RoarIdIsSmaller() ? "\"rarityType\": \"3\"" : "\"rarityType\": \"2\"");
  edit(heart, "\"rarityType\": \"0\"", RoarIdIsSmaller() ? "\"rarityType\": \"2\"" : "\"rarityType\": \"3\"");
  return testsupport::LoadGameDocument(text, 0);
}

class PetAbilitiesOfTwoRaritiesTest : public PetPopUpsTest {
 protected:
  PetAbilitiesOfTwoRaritiesTest() : PetPopUpsTest(LionsOfTwoRarities()) {}
};

TEST_F(PetAbilitiesOfTwoRaritiesTest, AnEpicActiveAbilityComesBeforeARareOneOfALargerId) {
  StockProvisions();
  const int32_t first = Catch("lion_adult");
  const int32_t second = Catch("lion_adult_epic");
  ASSERT_EQ(Pet(first).Rarity, PetRarityType::Rare);
  ASSERT_EQ(Pet(second).Rarity, PetRarityType::Epic);
  Pets().FeedPets();
  Pets().WaterPets();
  for (const int32_t pet : {first, second}) {
    const List<cairn::PetStorageElement>& main = *Pets()->GetPetsStoragesInfoProvider().GetStorage(PetStorageType::Main)->Elements;
    for (std::size_t i = 0; i < main.size(); ++i) {
      if (main[i].PetId == pet) {
        Pets().TryTransferPetElement(0, static_cast<int32_t>(i), 1);
        break;
      }
    }
  }
  ASSERT_EQ(Pets()->GetPetsStoragesInfoProvider().GetStorage(PetStorageType::Guard)->GetFilledCount(), 2);
  const std::vector<PetAbility>& acting = Pets()->GetAbilitiesInfoProvider().GetActivePetsAbilities();
  ASSERT_EQ(acting.size(), 2u);
  std::vector<std::string> order;
  for (const auto& [ability, record] : ShownActiveAbilities().ActiveAbilities()) order.push_back(record->Id);
  const std::vector<std::string> epicFirst = RoarIdIsSmaller()
                                                 ? std::vector<std::string>{"pet_ability_pride_roar", "pet_ability_lion_heart"}
                                                 : std::vector<std::string>{"pet_ability_lion_heart", "pet_ability_pride_roar"};
  EXPECT_EQ(order, epicFirst);
  EXPECT_TRUE(game.CoresAgree());
}

}  // namespace
}  // namespace cairn::ui
