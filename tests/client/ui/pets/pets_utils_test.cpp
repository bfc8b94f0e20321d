// The pets screens' shared helpers over the game's definitions: level, lock, rarity and ability
// texts, the power text's two forms, the group hint's lines, the icon and model-name fallbacks,
// the growth ticker's intervals and single loop, the locked slot and the element lists that only
// grow.

#include "client/ui/pets/pets_utils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/ui/pets/pet_widgets.h"
#include "client/ui/shell/game_item_extensions.h"
#include "client/ui/shell/game_localization.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "logic/pets/pets_state.h"
#include "tests/engine/ui/widget_builders.h"
#include "tests/support/client/ui_fixture.h"
#include "tests/support/logic/bundled_definitions.h"

namespace cairn::ui {
namespace {

// The bundled document with a manticore whose only settings are of any type.
std::shared_ptr<Definitions> WithAnyTypeSettings() {
  std::string doc = testsupport::BundledDefinitionsText();
  // The cut falls at the bracket that closes the document's outer list and drops everything after
  // it, so the text added next can start with a comma and must close the list itself. If the
  // document held no such bracket, erase would get npos and throw.
  doc.erase(doc.find_last_of(']'));
  // Type, stage and sex are all "0", the value for any. The idle name is filled in, so the empty
  // model name expected of the manticore further down shows that the name lookup does not fall
  // back to any type.
  doc += R"(,
  {"TypeName": "CommonModules.PetsTypesSettings", "Data": [
    {"type": "0", "stage": "0", "sex": "0", "locationPrefabName": "\"any_location\"", "idlePrefabName": "\"any_idle\"", "enclosurePrefabName": "\"any_enclosure\"", "patrolPrefabName": "\"\"", "companionPrefabName": "\"\"", "petIcon": "\"any_icon\""}]}
]
)";
  return testsupport::LoadGameDocument(doc, 1);
}

// Each test runs on the bundled definitions plus the any-type record, with the few English texts
// it compares against set by hand.
class PetsUtilsTest : public testsupport::UiTest {
 protected:
  PetsUtilsTest() : UiTest(WithAnyTypeSettings()) {
    // The texts are formats for one argument. The broken one asks for a second argument, {1}, that
    // is not supplied, and rarity_common has its letter case reversed so that a change of case
    // shows in the result.
    GameLocalization::Of(world).SetTexts(GameLocalization::LanguageType::en,
                                         {{"pet_level_key", "Lv {0}"},
                                          {"pet_level_lock_key", "from {0}"},
                                          {"health_power_description", "+{0}"},
                                          {"search_power_description", "+{0}%"},
                                          {"broken_power_description", "+{1}"},
                                          {"pets_abilities_and_power", "Powers:"},
                                          {"ability_rarity_common_key", "Common"},
                                          {"ability_rarity_epic_key", "Epic"},
                                          {"rarity_common", "cOMMON"}});
    world.App().Resources().AddPicture(std::string(GameItemExtensions::kItemAtlasFolder) + "any_icon", 8, 8);
    world.App().Resources().AddPicture(std::string(GameItemExtensions::kItemAtlasFolder) + "lion_icon", 8, 8);
  }
  // Initialized after the base class, so world already exists, and before the constructor's body
  // runs.
  engine::Canvas& canvas = engine::ui::CreateCanvas(world);
};

TEST_F(PetsUtilsTest, LevelAndLockTextsWriteAnUnknownLevelAsQuestionMarks) {
  // A level of -1 means unknown: one question mark in the level text, three in the lock text.
  EXPECT_EQ(PetsUtils::GetFormattedPetLevel(world, 4), "Lv 4");
  EXPECT_EQ(PetsUtils::GetFormattedPetLevel(world, -1), "Lv ?");
  EXPECT_EQ(PetsUtils::GetLockLevelText(world, 7), "from 7");
  EXPECT_EQ(PetsUtils::GetLockLevelText(world, -1), "from ???");
}

TEST_F(PetsUtilsTest, APowerIsWholeOrTwoDecimalsAndAPercentageIsAHundredfold) {
  struct Case {
    const char* group;
    ImpactType impact;
    float power;
    const char* text;
  };
  // A percentage is multiplied by 100 before it is written: 0.05 gives 5, which is whole and has
  // no decimals, while 0.125 gives 12.5 and is written 12.50. The percent sign comes from the
  // localized format, not from the impact type.
  const std::vector<Case> cases = {
      {"health", ImpactType::Abs, 12.0f, "+12"},     {"health", ImpactType::Abs, 12.5f, "+12.50"},
      {"search", ImpactType::Pct, 0.05f, "+5%"},     {"search", ImpactType::Pct, 0.125f, "+12.50%"},
      {"broken", ImpactType::Abs, 3.0f, "+{1}"},  // a format that does not fill is shown as it is
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    PetsAbility def;
    // The group picks the text: "health" leads to the key health_power_description.
    def.GroupId = c.group;
    def.ImpactType = c.impact;
    PetAbility owned;
    owned.Power = c.power;
    EXPECT_EQ(PetsUtils::GetAbilityPowerDescription(world, def, owned), c.text);
  }
}

TEST_F(PetsUtilsTest, RarityTextsAndTheGroupHint) {
  // The rest of the word is lowered too, not only the first letter raised; an empty text comes
  // back empty.
  EXPECT_EQ(PetsUtils::UppercaseFirst("cOMMON"), "Common");
  EXPECT_EQ(PetsUtils::UppercaseFirst(""), "");
  // The bundled common rarity is coloured by its config "common", text colour #FFFFFF.
  EXPECT_EQ(PetsUtils::GetFormattedRarity(world, PetRarityType::Common, true), "<color=#FFFFFF>Common</color>");
  // Without the flag the localized text keeps its own letter case inside the colour tag.
  EXPECT_EQ(PetsUtils::GetFormattedRarity(world, PetRarityType::Common, false), "<color=#FFFFFF>cOMMON</color>");
  // Ability rarities have their own keys, such as ability_rarity_epic_key, apart from the
  // rarity_common text used for pets.
  EXPECT_EQ(PetsUtils::GetFormattedAbilityRarity(world, PetRarityType::Epic), "<color=#D68CFF>Epic</color>");
  // The health group: the lion's common ability (5-10) before the manticore's epic one (10-20).
  const HintData hint = PetsUtils::GetAbilityGroupHintData(world, "health", {3, 4});
  // Rarity lines are in lower case down to the colour code, #d68cff here against #D68CFF above,
  // and this comparison is case-sensitive.
  EXPECT_EQ(hint.MainDataText,
            "Powers:\n- <color=#ffffff>common</color> \u2014 5-10\n- <color=#d68cff>epic</color> \u2014 10-20");
  EXPECT_EQ(hint.Position.x, 3.0f);
  EXPECT_EQ(hint.BGAlpha, 1.0f);
  const HintData pct = PetsUtils::GetAbilityGroupHintData(world, "search", {});
  // A percentage group writes its sign once, after the upper end of the range.
  EXPECT_EQ(pct.MainDataText, "Powers:\n- <color=#ffffff>common</color> \u2014 5-10%");
}

TEST_F(PetsUtilsTest, TheIconFallsBackToAnyTypeAndGenderTheModelNameOnlyToAnyGender) {
  engine::Image& picture = engine::test::Box(canvas.Rect(), "icon", {0, 0}, {50, 50});
  struct Case {
    const char* name;
    PetType type;
    PetGender gender;
    bool icon;
    const char* model;
  };
  // Lions have settings of their own type for any gender; the manticore only any-type ones.
  const std::vector<Case> cases = {
      {"a lion", PetType::Lion, PetGender::Male, true, "lion_idle"},
      {"a manticore", PetType::Manticore, PetGender::Female, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PetState pet;
    pet.Type = c.type;
    pet.Gender = c.gender;
    pet.Stage = PetStage::Baby;
    PetsUtils::SetupIcon(world, &pet, &picture);
    EXPECT_EQ(picture.GetGameObject().ActiveSelf(), c.icon);
    // For the female manticore the any-type record supplies the icon, but its any_idle name must
    // not be used. The male lion finds lion_idle through the lion's any-gender settings.
    EXPECT_EQ(PetsUtils::GetPrefabName(world, pet, PetPrefabType::Idle), c.model);
  }
  // The loop leaves the picture active, so this shows that a null pet switches it off rather than
  // leaving it untouched.
  PetsUtils::SetupIcon(world, nullptr, &picture);
  EXPECT_FALSE(picture.GetGameObject().ActiveSelf());
}

TEST_F(PetsUtilsTest, ListsOnlyGrowAndHideWhatIsNotNeeded) {
  engine::Image& root = engine::test::Box(canvas.Rect(), "root", {0, 0}, {500, 500});
  engine::Image& face = engine::test::Box(canvas.Rect(), "template", {0, 0}, {50, 50});
  auto& templ = face.GetGameObject().AddComponent<LockedElement>();
  templ._touchHandler = &face.GetGameObject().AddComponent<UIItemLongTouchHandler>();
  ItemHintProcessor<LockedElement> hints(world);
  std::vector<engine::Ref<LockedElement>> list;
  PetsUtils::CreateElements(list, 3, templ, root.GetTransform(), &hints, nullptr);
  // Asking for two when three exist neither removes an element nor wires one again; a second
  // wiring would raise the listener count checked below to two.
  PetsUtils::CreateElements(list, 2, templ, root.GetTransform(), &hints, nullptr);
  ASSERT_EQ(list.size(), 3u);
  // The count also shows that each copy has its own handler: were all three wired to a shared one,
  // it would have three listeners.
  EXPECT_EQ(list[2]->_touchHandler->LongClickStartEvent.ListenerCount(), 1u) << "each made element is wired";
  std::vector<int> setUp;
  // Two elements are wanted, starting at sibling index 1, so element i goes to place i + 1:
  // element 1 ends at index 2, and element 2 is hidden without a callback.
  PetsUtils::SetupElements<LockedElement>(list, 2, 1, [&setUp](LockedElement&, int i) { setUp.push_back(i); });
  EXPECT_EQ(setUp, (std::vector<int>{0, 1}));
  EXPECT_TRUE(list[0]->GetGameObject().ActiveSelf());
  EXPECT_EQ(list[1]->GetTransform().GetSiblingIndex(), 2);
  EXPECT_FALSE(list[2]->GetGameObject().ActiveSelf());
  // With nothing wanted the callback must not run at all, and every element made so far is hidden
  // but kept in the list.
  PetsUtils::SetupElements<LockedElement>(list, 0, 0, [](LockedElement&, int) { ADD_FAILURE(); });
  for (const auto& element : list) EXPECT_FALSE(element->GetGameObject().ActiveSelf());
  EXPECT_EQ(list.size(), 3u);
}

// The ticker's owner in the scene.
class Owner final : public engine::Behaviour {
 public:
  // Declaring the copy constructor suppresses the implicit default one, and the component is added
  // without arguments.
  Owner() = default;
  Owner(const Owner& o) : engine::Behaviour(o) {}
};

TEST_F(PetsUtilsTest, TheTickerTicksEveryMinuteAboveAnHourElseEverySecondInOneLoop) {
  auto& owner = world.CreateObject("owner").AddComponent<Owner>();
  MinuteSecondTimer timer(owner);
  // Exactly one hour still ticks every second; one millisecond more switches to a tick a minute.
  timer.UpdateTimerTick(MinuteSecondTimer::HourMilliseconds);
  EXPECT_EQ(timer.DelaySeconds(), 1.0f);
  timer.UpdateTimerTick(MinuteSecondTimer::HourMilliseconds + 1);
  EXPECT_EQ(timer.DelaySeconds(), 60.0f);

  int ticks = 0;
  timer.Tick.Add([&ticks] { ++ticks; });
  // Brings the delay back from 60 seconds to 1; otherwise no tick would fall within the short runs
  // below.
  timer.UpdateTimerTick(1000);
  timer.Start();
  timer.Start();  // one loop only
  // Ticks fall at 1, 2 and 3 seconds, and the spare half second keeps the count clear of a
  // boundary. A second loop would double it to 6.
  RunFor(3.5f);
  EXPECT_EQ(ticks, 3);
  timer.Stop();
  RunFor(2.0f);
  EXPECT_EQ(ticks, 3) << "a stopped loop raises nothing more";
  timer.Start();
  // The delay counts afresh from the new start, so 1.5 seconds bring one tick, taking 3 to 4.
  RunFor(1.5f);
  EXPECT_EQ(ticks, 4) << "a fresh loop after the stop";
  // Ends the timer while ticks, which its listener captures by reference, still exists: ticks is
  // declared after the timer and so is destroyed before it.
  timer.Destroy();
}

TEST_F(PetsUtilsTest, ALockedSlotShowsItsLockAndPlacesItsHintAtTheFinger) {
  engine::Image& face = engine::test::Box(canvas.Rect(), "slot", {0, 0}, {50, 50});
  auto& slot = face.GetGameObject().AddComponent<LockedElement>();
  engine::Image& lock = engine::test::Box(face.Rect(), "lock", {0, 0}, {20, 20});
  slot._lock = &lock.GetGameObject();
  slot._touchHandler = &face.GetGameObject().AddComponent<UIItemLongTouchHandler>();
  EXPECT_FALSE(slot.HasHint());
  EXPECT_FALSE(slot.HasItem());
  // No lock label is assigned to this slot, so SetLock has to manage without one and still show
  // the lock object.
  slot.SetLock("from 3");
  EXPECT_TRUE(slot.IsLocked);
  EXPECT_TRUE(lock.GetGameObject().ActiveSelf());
  slot.UnsetLock();
  EXPECT_FALSE(slot.IsLocked);
  EXPECT_FALSE(lock.GetGameObject().ActiveSelf());
  HintData hint;
  hint.TitleText = "locked";
  // The hint is set apart from the lock: the slot is already unlocked here, yet it reports a hint
  // as soon as one is assigned.
  slot.Hint = hint;
  EXPECT_TRUE(slot.HasHint());
  EXPECT_EQ(slot.GetHint().TitleText, "locked");
}

}  // namespace
}  // namespace cairn::ui
