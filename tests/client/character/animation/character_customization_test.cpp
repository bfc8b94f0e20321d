// The player's looks on a rig built in code, over a local game on the double executor: what the
// skin materials, the hair and beard models and their visibility record, for the player in the
// world, the previews and the corpse.

#include "client/character/animation/character_customization.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/character/animation/animation_switchers.h"
#include "client/character/dead_player.h"
#include "client/character/rendering/character_look_content.h"
#include "client/core/game_core.h"
#include "core/defs/definitions.h"
#include "core/defs/hashed_id.h"
#include "engine/animation/animator.h"
#include "engine/app/application.h"
#include "engine/render/material.h"
#include "engine/render/mesh_combiner.h"
#include "engine/render/renderer.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/customization_module_cmd.h"
#include "logic/commands/members/death_module_cmd.h"
#include "logic/commands/members/equipment_module_cmd.h"
#include "logic/commands/members/locations_generator_module_cmd.h"
#include "logic/commands/members/player_inventory_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "logic/items/item_types.h"
#include "logic/survival/customization_module.h"
#include "logic/survival/death_module.h"
#include "tests/support/client/local_game.h"
#include "tests/support/client/player_model_fixture.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

using engine::Color;

// The bundled options, with the vest hiding hair and beard (the cap hides neither).
std::shared_ptr<Definitions> LooksDefinitions() {
  // Both flags go on together, so wearing the vest hides hair and beard at once. The cap is left
  // as bundled, which lets the tests tell what a helmet covers from what an item's own flags hide.
  return testsupport::BundledWithEdits("leather_vest", {{"\"hideHair\": \"false\"", "\"hideHair\": \"true\""},
                                                        {"\"hideBeard\": \"false\"", "\"hideBeard\": \"true\""}});
}

// The parse result is dereferenced unchecked, so the text must be one that parses. The unreadable
// colour is tested through a customizer instead.
Color Html(const char* text) { return *engine::ParseHtmlColor(text); }

// A rig: both body models, hair and beard customizers on the root beside the body's mesh
// combiner, the skin customizer, and the controller of its kind added last.
struct LookRig {
  // These pointers own nothing: the objects live in the world, and a rig is dead once its root is
  // destroyed.
  engine::GameObject* Root = nullptr;
  GenderSwitcher* Gender = nullptr;
  engine::SkinnedMeshRenderer* MaleBody = nullptr;
  engine::SkinnedMeshRenderer* FemaleBody = nullptr;
  // The parent of both the hair and the beard models, so its child count takes in the two
  // together.
  engine::Transform* HairRoot = nullptr;
  engine::SkinnedMeshCombiner* Combiner = nullptr;
  HairCustomizer* Hair = nullptr;
  BeardCustomizer* Beard = nullptr;
  SkinCustomizer* Skin = nullptr;
};

// Commands go to the logic through the facade and the rig is read afterwards, so a test sees the
// whole way from a stored choice to a material or a visible model. Tests that need no logic call
// the customizers or the controller directly.
class CustomizationTest : public engine::test::EngineTest {
 protected:
  // The game comes first because the look content is installed from the definitions it holds.
  CustomizationTest() : game(world, LooksDefinitions()) {
    InstallCharacterLookContent(world, *game.Root().GetDefinitions());
    // Added only where it is not there yet, so the resources never get a second map document.
    if (!app.Resources().Contains("ResourcesMap")) app.Resources().AddResourceMapDocument();
    // Every slot chosen, so an update runs through all six.
    MemberOf<CustomizationModuleCmd>(Cmd()).SetCustomization(CustomizationType::SkinColor, "skin_tan");
    MemberOf<CustomizationModuleCmd>(Cmd()).SetCustomization(CustomizationType::TattooColor, "ink_blue");
    // This option has no texture to load, so it leaves the tattoo layer off; the first test reads
    // that as the disabled keyword.
    MemberOf<CustomizationModuleCmd>(Cmd()).SetCustomization(CustomizationType::Tattoo, "tattoo_wave");
  }

  Commands& Cmd() { return game.Facade(); }

  // The template arguments swap in the preview's or the corpse's customizers. They must derive
  // from the default ones, since the rig keeps base pointers. No controller is added here, so a
  // test either adds the kind it needs or drives the customizers by hand.
  template <class Hair = HairCustomizer, class Beard = BeardCustomizer>
  LookRig Build(const std::string& name) {
    LookRig rig;
    rig.Root = &world.CreateObject(name);
    engine::Transform& root = rig.Root->GetTransform();
    engine::GameObject& female = world.CreateObject("Female", &root);
    engine::GameObject& male = world.CreateObject("Male", &root);
    rig.Gender = &rig.Root->AddComponent<GenderSwitcher>();
    // The female model goes first. Both arguments have the same type, so swapping them would
    // compile and show the wrong body for each gender.
    rig.Gender->SetModels(&female, &male);
    rig.FemaleBody = &Body(female, "skin_female");
    rig.MaleBody = &Body(male, "skin_male");
    rig.HairRoot = &world.CreateObject("HairRoot", &root).GetTransform();
    rig.Combiner = &rig.Root->AddComponent<engine::SkinnedMeshCombiner>();
    rig.Hair = &rig.Root->AddComponent<Hair>();
    // The root has to be set before the first model is chosen, because models are parented under
    // it.
    rig.Hair->_root = rig.HairRoot;
    rig.Beard = &rig.Root->AddComponent<Beard>();
    rig.Beard->_root = rig.HairRoot;
    rig.Skin = &world.CreateObject("Skin", &root).AddComponent<SkinCustomizer>();
    rig.Skin->_skinMeshesMale = {rig.MaleBody};
    rig.Skin->_skinMeshesFemale = {rig.FemaleBody};
    return rig;
  }

  // The material is given as a shared one, so a later own material on the renderer proves that the
  // skin customizer made a copy instead of painting the shared one.
  engine::SkinnedMeshRenderer& Body(engine::GameObject& model, const std::string& material) {
    auto& body = world.CreateObject("Body", &model.GetTransform()).AddComponent<engine::SkinnedMeshRenderer>();
    body.SetSharedMaterial(std::make_shared<engine::Material>(material, "Character/Skin"));
    return body;
  }

  // A missing model reads as "none", so a failed comparison prints a name where a null pointer
  // would have crashed.
  static std::string ModelName(const BaseMeshCustomizer& customizer) {
    const engine::GameObject* current = customizer.Current();
    return current == nullptr ? "none" : current->Name();
  }
  // Visibility is asked of the whole hierarchy, so a model under an inactive parent counts as
  // hidden, as does having no model at all.
  static bool Shows(const BaseMeshCustomizer& customizer) {
    return customizer.Current() != nullptr && customizer.Current()->ActiveInHierarchy();
  }

  // The inventory slot it came from, empty now.
  int32_t Wear(const std::string& item, EquipType slot) {
    // The item must lie in the inventory before it can be equipped. Its index is looked up before
    // the equip command, which empties that slot and would leave nothing to find.
    MemberOf<StoragesModuleCmd>(Cmd()).Add(0, item, 1, 0, 1.0f);
    const int32_t from = MemberOf<PlayerInventoryModuleCmd>(Cmd())->GetIndexOf(item);
    MemberOf<EquipmentModuleCmd>(Cmd()).EquipArmor(0, from, slot);
    return from;
  }

  testsupport::LocalGame game;
};

TEST_F(CustomizationTest, ThePlayersRigWearsTheLogicsLooksOnItsOwnMaterialsAndFollowsItsEvents) {
  LookRig rig = Build("Player");
  rig.Root->AddComponent<GameCustomizationController>();
  // The controller gets its frames before anything is read; without them the rig would still be as
  // Build left it.
  StepFrames(2);

  EXPECT_EQ(rig.Gender->CurrentGender(), Gender::Male) << "no gender chosen yet";
  // The skin: both bodies painted on their own copies.
  for (engine::SkinnedMeshRenderer* body : {rig.MaleBody, rig.FemaleBody}) {
    ASSERT_TRUE(body->HasOwnMaterial());
    const std::shared_ptr<engine::Material> skin = body->GetMaterial();
    // The colour of skin_tan, chosen in the fixture's constructor; the next line's is that of
    // ink_blue. Both bodies are painted although one of them is hidden, so a change of gender
    // needs no repaint.
    EXPECT_EQ(skin->GetColor("_color"), Html("#C68642"));
    EXPECT_EQ(skin->GetColor("_playerTattooColor"), Html("#1F3A93"));
    EXPECT_FALSE(skin->IsKeywordEnabled("_ASSETTYPE_BODY")) << "the tattoo option has no texture";
  }
  // Hair and beard: their models under the root, in the chosen colour, out of the body's merge.
  EXPECT_EQ(ModelName(*rig.Hair), "hair_short_model");
  EXPECT_EQ(rig.Hair->Current()->GetTransform().Parent(), rig.HairRoot);
  EXPECT_EQ(ModelName(*rig.Beard), "beard_stubble_model");
  EXPECT_TRUE(Shows(*rig.Hair));
  EXPECT_TRUE(Shows(*rig.Beard));
  ASSERT_NE(rig.Hair->CurrentMaterial(), nullptr);
  EXPECT_EQ(rig.Hair->CurrentMaterial()->GetColor("_color"), Html("#4B3621"));
  auto* hairMesh = rig.Hair->Current()->GetComponentInChildren<engine::SkinnedMeshRenderer>(true);
  EXPECT_TRUE(hairMesh->HasOwnMaterial());
  EXPECT_TRUE(rig.Combiner->IsIgnored(*hairMesh));

  // A colour event recolours hair and beard alike.
  auto& customization = MemberOf<CustomizationModuleCmd>(Cmd());
  // From here to the end of the test no frame is stepped: each command's event has to reach the
  // rig before the command returns. The id is a skin's, but the slot it is stored in decides what
  // gets painted.
  customization.SetCustomization(CustomizationType::HairBeardColor, "skin_light");
  EXPECT_EQ(rig.Hair->CurrentMaterial()->GetColor("_color"), Html("#F1C27D"));
  EXPECT_EQ(rig.Beard->CurrentMaterial()->GetColor("_color"), Html("#F1C27D"));

  // Hair A, B, A: the first model of A comes back; no third is made.
  engine::GameObject* shortHair = rig.Hair->Current();
  // The old model's pointer is kept above so that the return to hair_short can be checked by
  // identity, not just by name.
  customization.SetCustomization(CustomizationType::Hair, "hair_long");
  EXPECT_EQ(ModelName(*rig.Hair), "hair_long_model");
  EXPECT_FALSE(shortHair->ActiveSelf());
  EXPECT_EQ(rig.Hair->CurrentMaterial()->GetColor("_color"), Html("#F1C27D")) << "the shared colour follows";
  customization.SetCustomization(CustomizationType::Hair, "hair_short");
  EXPECT_EQ(rig.Hair->Current(), shortHair);
  // Models that are switched away from are deactivated and kept. Short, long, short therefore
  // leaves two cached hairs, and with the one beard the root has 2 + 1 = 3 children.
  EXPECT_EQ(rig.Hair->Cache().size(), 2u);
  EXPECT_EQ(rig.HairRoot->ChildCount(), 3u) << "one hair model each and the beard";

  // Armour that hides them hides them; taking it off shows them again.
  const int32_t from = Wear("leather_vest", EquipType::Plate);
  EXPECT_FALSE(Shows(*rig.Hair));
  EXPECT_FALSE(Shows(*rig.Beard));
  // The vest goes back to the slot it came from, which is free because equipping it emptied it.
  MemberOf<EquipmentModuleCmd>(Cmd()).UnEquipSlot(0, from, EquipType::Plate);
  EXPECT_TRUE(Shows(*rig.Hair));
  EXPECT_TRUE(Shows(*rig.Beard));

  // A woman: her body shows, her beard never, whatever she wears.
  ASSERT_TRUE(customization.ChangeGender(2));
  EXPECT_EQ(rig.Gender->CurrentGender(), Gender::Female);
  EXPECT_TRUE(rig.FemaleBody->GetGameObject().ActiveInHierarchy());
  EXPECT_FALSE(rig.MaleBody->GetGameObject().ActiveInHierarchy());
  EXPECT_TRUE(Shows(*rig.Hair));
  EXPECT_FALSE(Shows(*rig.Beard));
  // The cap hides neither hair nor beard by itself, so the beard now stays away because of the
  // gender alone. A change of armour must not bring it back.
  Wear("leather_cap", EquipType::Helm);
  EXPECT_FALSE(Shows(*rig.Beard));
  EXPECT_TRUE(game.CoresAgree());
}

// Without a controller the customizers start with nothing and get just what the test hands them,
// in the order it chooses.
TEST_F(CustomizationTest, AColourBeforeAnyModelWaitsForItAndAModelBeforeAnyColourKeepsItsOwn) {
  const Definitions& defs = *game.Root().GetDefinitions();
  const auto& hairShort = *defs.Get<Customization>(std::string_view("hair_short"));
  const auto& hairLong = *defs.Get<Customization>(std::string_view("hair_long"));
  const auto& brown = *defs.Get<Customization>(std::string_view("hair_brown"));

  LookRig first = Build("Preview");
  // With no model to paint, the colour is only stored. The model chosen next takes it, so it comes
  // up in hair_brown's #4B3621 and not in its own colour.
  first.Hair->Customize(CustomizationType::HairBeardColor, brown);
  EXPECT_EQ(first.Hair->Current(), nullptr);
  first.Hair->Customize(CustomizationType::Hair, hairShort);
  EXPECT_EQ(first.Hair->CurrentMaterial()->GetColor("_color"), Html("#4B3621"));

  LookRig second = Build("Other");
  second.Hair->Customize(CustomizationType::Hair, hairShort);
  // The colour that the hair_short model's own material comes with. If the template's colour
  // changes, this must change with it.
  const Color own{0.30f, 0.20f, 0.12f, 1.0f};
  EXPECT_EQ(second.Hair->CurrentMaterial()->GetColor("_color"), own);
  ASSERT_TRUE(second.Hair->StoredColor().has_value());
  EXPECT_EQ(*second.Hair->StoredColor(), own) << "remembered for the next model";

  // Hidden, a new model comes hidden, and shows when the hair may show again.
  second.Hair->SetIsVisible(CustomizationType::Hair, false);
  // If the customizer did not compare the slot, this call would undo the hiding above and the long
  // hair would come up visible.
  second.Hair->SetIsVisible(CustomizationType::Beard, true);  // not the hair's slot
  second.Hair->Customize(CustomizationType::Hair, hairLong);
  EXPECT_EQ(ModelName(*second.Hair), "hair_long_model");
  EXPECT_FALSE(Shows(*second.Hair));
  second.Hair->SetIsVisible(CustomizationType::Hair, true);
  EXPECT_TRUE(Shows(*second.Hair));

  // A colour text that does not read is transparent black.
  CustomizationColor odd;
  odd.Id = "odd";
  odd.CustomizationType = CustomizationType::HairBeardColor;
  odd.ColorHash = "not a colour";
  second.Hair->Customize(CustomizationType::HairBeardColor, odd);
  // The extra parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ(second.Hair->CurrentMaterial()->GetColor("_color"), (Color{0, 0, 0, 0}));
}

TEST_F(CustomizationTest, ATattooWithoutItsFemaleTextureSwitchesTheLayerOffOnTheWomansBodyOnly) {
  // The woman's texture is looked up under the man's name with "_female" added. tattoo_full has
  // both pictures; tattoo_half has no such partner, so its lookup fails for her body alone.
  app.Resources().AddPicture("Looks/tattoo_half", 128, 128);
  app.Resources().AddPicture("Looks/tattoo_full", 128, 128);
  app.Resources().AddPicture("Looks/tattoo_full_female", 128, 128);
  LookRig rig = Build("Preview");
  auto& view = rig.Root->AddComponent<ViewCustomizationController>();
  StepFrames(2);

  CustomizationTexture tattoo;
  tattoo.Id = "tattoo_full";
  tattoo.CustomizationType = CustomizationType::Tattoo;
  tattoo.TextureName = "tattoo_full";
  view.Customize(CustomizationType::Tattoo, tattoo);
  // Both materials are held across the second choice, so the later checks also need the customizer
  // to repaint the same copies and not make new ones.
  const auto male = rig.MaleBody->GetMaterial();
  const auto female = rig.FemaleBody->GetMaterial();
  EXPECT_TRUE(male->IsKeywordEnabled("_ASSETTYPE_BODY"));
  EXPECT_TRUE(female->IsKeywordEnabled("_ASSETTYPE_BODY"));
  EXPECT_EQ(male->GetTexture("_playerTattooTexture")->Name(), "tattoo_full");
  EXPECT_EQ(female->GetTexture("_playerTattooTexture")->Name(), "tattoo_full_female");

  // The full tattoo went first so that the woman's layer was on. Its being off afterwards shows
  // that it was switched off, not that it had never been on.
  tattoo.TextureName = "tattoo_half";
  view.Customize(CustomizationType::Tattoo, tattoo);
  EXPECT_TRUE(male->IsKeywordEnabled("_ASSETTYPE_BODY"));
  EXPECT_EQ(male->GetTexture("_playerTattooTexture")->Name(), "tattoo_half");
  EXPECT_FALSE(female->IsKeywordEnabled("_ASSETTYPE_BODY"));
  // Exactly one error: the man's lookup succeeded and logged nothing. The text is compared word
  // for word with what is logged.
  EXPECT_EQ(TakeErrors(), (std::vector<std::string>{"resources map doesn't contains tattoo_half_female"}));
}

TEST_F(CustomizationTest, APreviewShowsTheBeardOnlyWhileTheScreenShowsAMan) {
  LookRig rig = Build("Preview");
  rig.Root->AddComponent<ViewCustomizationController>();
  StepFrames(2);
  // The beard's model is made even while it may not show, so its name and its visibility are
  // checked apart.
  EXPECT_EQ(ModelName(*rig.Beard), "beard_stubble_model") << "the logic's choices";
  EXPECT_EQ(rig.Gender->CurrentGender(), Gender::Female) << "the screens set the preview's gender themselves";
  EXPECT_FALSE(Shows(*rig.Beard));
  // No frame is stepped after the switch: the beard follows the gender at once, in both
  // directions.
  rig.Gender->SetMale();
  EXPECT_TRUE(Shows(*rig.Beard));
  rig.Gender->SetFemale();
  EXPECT_FALSE(Shows(*rig.Beard));
  EXPECT_TRUE(Shows(*rig.Hair));
}

TEST_F(CustomizationTest, AChoiceThatIsNoOptionIsLoggedAndTheSlotKeepsItsLook) {
  LookRig rig = Build("Player");
  rig.Root->AddComponent<GameCustomizationController>();
  StepFrames(2);
  engine::GameObject* hair = rig.Hair->Current();
  ASSERT_NE(hair, nullptr);
  MemberOf<CustomizationModuleCmd>(Cmd()).SetCustomization(CustomizationType::Hair, "hair_gone");
  EXPECT_EQ(rig.Hair->Current(), hair);
  EXPECT_TRUE(Shows(*rig.Hair));
  // The message prints the slot as a number; 3 is CustomizationType::Hair, the slot set above.
  EXPECT_EQ(TakeErrors(),
            (std::vector<std::string>{"customization: the choice \"hair_gone\" of slot 3 is not among the options"}));
  EXPECT_TRUE(game.Failures().empty()) << "the command that stored it went through";
}

TEST_F(CustomizationTest, AnEmptySlotIsNothingChosenAndTheLaterSlotsStillApply) {
  // As a new game of the bundled definitions holds them: no tattoo preset, so no choice.
  MemberOf<CustomizationModuleCmd>(Cmd()).SetCustomization(CustomizationType::TattooColor, "");
  // The fixture's constructor filled both tattoo slots, so they are emptied again before the rig
  // exists. Unlike an unknown id, an empty choice must log nothing, and hair and beard must still
  // get their models.
  MemberOf<CustomizationModuleCmd>(Cmd()).SetCustomization(CustomizationType::Tattoo, "");
  LookRig rig = Build("Player");
  rig.Root->AddComponent<GameCustomizationController>();
  StepFrames(2);
  EXPECT_EQ(ModelName(*rig.Hair), "hair_short_model");
  EXPECT_EQ(ModelName(*rig.Beard), "beard_stubble_model");
  EXPECT_TRUE(TakeErrors().empty());
}

TEST_F(CustomizationTest, ThePreviewsAndTheCorpsesModelsFollowTheirOwnRigs) {
  // The model carries all three switchers with only the game's enabled. A preview or a corpse
  // therefore has to turn that one off and its own on, or the model would follow the wrong rig.
  app.Resources().AddTemplate("Looks/hair_rigged", [](engine::GameObject& root) {
    root.AddComponent<engine::Animator>();
    root.AddComponent<DependentGameAnimationSwitcher>();
    root.AddComponent<DependentDeadPlayerAnimationSwitcher>().SetEnabled(false);
    root.AddComponent<DependentInventoryCharacterAnimationSwitcher>().SetEnabled(false);
    root.GetWorld().CreateObject("mesh", &root.GetTransform()).AddComponent<engine::SkinnedMeshRenderer>();
  });
  CustomizationPrefab rigged;
  rigged.Id = "hair_rigged";
  rigged.CustomizationType = CustomizationType::Hair;
  // The name is given without its folder; the template above is registered as "Looks/hair_rigged".
  rigged.PrefabName = "hair_rigged";

  LookRig preview = Build<ViewHairCustomizer, ViewBeardCustomizer>("Preview");
  preview.Hair->Customize(CustomizationType::Hair, rigged);
  LookRig corpse = Build<DeadPlayerHairCustomizer, DeadPlayerBeardCustomizer>("Corpse");
  corpse.Hair->Customize(CustomizationType::Hair, rigged);
  LookRig player = Build("Player");
  player.Hair->Customize(CustomizationType::Hair, rigged);

  // The flags come in the order game, corpse, inventory, so {false, true, false} means that only
  // the corpse's switcher runs.
  const auto on = [](const LookRig& rig) {
    engine::GameObject& model = *rig.Hair->Current();
    return std::vector<bool>{model.GetComponent<DependentGameAnimationSwitcher>()->Enabled(),
                             model.GetComponent<DependentDeadPlayerAnimationSwitcher>()->Enabled(),
                             model.GetComponent<DependentInventoryCharacterAnimationSwitcher>()->Enabled()};
  };
  EXPECT_EQ(on(preview), (std::vector<bool>{false, false, true}));
  EXPECT_EQ(on(corpse), (std::vector<bool>{false, true, false}));
  // The player's rig ends in the very state the template starts in.
  EXPECT_EQ(on(player), (std::vector<bool>{true, false, false}));
}

class CorpseLooksTest : public CustomizationTest {
 protected:
  // The player dies on the island that keeps its loot, wearing the given pieces; the corpse is
  // a rig with the corpse's customizers, set up from the death.
  LookRig Die(const std::vector<std::pair<std::string, EquipType>>& worn) {
    // The pieces go on before the death, since the corpse's storage and saved looks are taken from
    // what the player had at that moment.
    for (const auto& [item, slot] : worn) Wear(item, slot);
    MemberOf<LocationsGeneratorModuleCmd>(Cmd()).EnterLocation("driftwood_isle");
    MemberOf<DeathModuleCmd>(Cmd()).RegisterDeath("crab_key", SharedVector3{});
    storage = MemberOf<DeathModuleCmd>(Cmd())->GetState().Storage;
    // Zero is this field's starting value and the id Wear passes for the player, so a corpse's
    // storage must differ from it. EXPECT is used because ASSERT returns without a value and
    // cannot stand in a function that returns a rig.
    EXPECT_NE(storage, 0);
    LookRig rig = Build<DeadPlayerHairCustomizer, DeadPlayerBeardCustomizer>("Corpse");
    // A rig whose gender nobody sets shows the woman, and her beard would stay hidden even after
    // the helmet was taken.
    rig.Gender->SetMale();  // the man who died
    // The controller must be on the rig before the corpse is set up: the saved hair is expected as
    // soon as this function returns, with no frame in between.
    controller = &rig.Root->AddComponent<DeadPlayerCustomizationController>();
    rig.Root->AddComponent<DeadPlayer>().Setup(storage);
    return rig;
  }

  // Both fields describe the latest corpse. Another death overwrites them, and the controller
  // pointer ends with its rig.
  int storage = 0;
  DeadPlayerCustomizationController* controller = nullptr;
};

TEST_F(CorpseLooksTest, ACorpseWithAHelmetShowsNoHairNorBeardUntilTheHelmetIsTaken) {
  struct Case {
    const char* Name;
    std::vector<std::pair<std::string, EquipType>> Worn;
    bool ShownAfterCap;  // hair and beard once the cap was taken
  };
  const std::vector<Case> cases = {
      {"cap alone", {{"leather_cap", EquipType::Helm}}, true},
      {"cap and the hiding vest", {{"leather_cap", EquipType::Helm}, {"leather_vest", EquipType::Plate}}, false},
  };
  // The cases share one game, so the second corpse comes from a second death with newly worn
  // pieces.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    LookRig rig = Die(c.Worn);
    EXPECT_EQ(ModelName(*rig.Hair), "hair_short_model") << "the looks saved at death";
    EXPECT_FALSE(Shows(*rig.Hair));
    EXPECT_FALSE(Shows(*rig.Beard));
    StepFrames(2);
    EXPECT_FALSE(Shows(*rig.Hair)) << "the cap hides nothing itself, yet a helmet covers both";

    // The cap is taken out of the corpse's storage by a logic command, as looting would do it. The
    // controller acts on the change in the next frame, not within the command.
    MemberOf<StoragesModuleCmd>(Cmd()).Remove(storage, "leather_cap", 1);
    EXPECT_FALSE(Shows(*rig.Hair)) << "until the next frame";
    StepFrames(1);
    EXPECT_EQ(Shows(*rig.Hair), c.ShownAfterCap);
    EXPECT_EQ(Shows(*rig.Beard), c.ShownAfterCap);
    // One piece fewer than was worn: 1 - 1 = 0 for the cap alone, so hair and beard return; 2 - 1
    // = 1 with the vest, which still hides both.
    EXPECT_EQ(controller->Equips().size(), c.Worn.size() - 1);
    // The corpse is removed before the next case builds its own, so no earlier controller is left
    // reacting to storage changes.
    world.Destroy(*rig.Root);
    StepFrames(1);
  }
  EXPECT_TRUE(game.CoresAgree());
}

TEST_F(CorpseLooksTest, ACorpseWithoutSavedLooksKeepsItsTemplateLookAndIgnoresItsStorage) {
  LookRig rig = Build<DeadPlayerHairCustomizer, DeadPlayerBeardCustomizer>("Corpse");
  auto& corpse = rig.Root->AddComponent<DeadPlayerCustomizationController>();
  // The cap is among the items handed over, yet the list of equipped pieces stays empty: without
  // saved looks the controller disables itself and takes nothing from the storage.
  corpse.Setup(std::vector<std::int32_t>{GameItemHashName("leather_cap")}, 5, std::nullopt);
  EXPECT_FALSE(corpse.Enabled());
  EXPECT_EQ(rig.Hair->Current(), nullptr);
  EXPECT_TRUE(corpse.Equips().empty());
}

}  // namespace
}  // namespace cairn
