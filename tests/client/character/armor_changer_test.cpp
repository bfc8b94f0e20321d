// Worn armour on a model built in code (the character skeleton, five slot renderers, the body's
// mesh combiner), over a local game on the double executor: which mesh each slot holds, bound
// to which of the model's bones, for the player, the corpse and a breaking piece.

#include "client/character/armor_changer.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/character/animation/animation_switchers.h"
#include "client/character/dead_player.h"
#include "client/character/effects/effect_objects.h"
#include "client/character/rendering/armor_set.h"
#include "client/character/rendering/character_look_content.h"
#include "client/core/game_core.h"
#include "core/defs/definitions.h"
#include "core/defs/hashed_id.h"
#include "engine/render/material.h"
#include "engine/render/mesh_combiner.h"
#include "engine/render/particles.h"
#include "engine/render/renderer.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/death_module_cmd.h"
#include "logic/commands/members/equipment_module_cmd.h"
#include "logic/commands/members/locations_generator_module_cmd.h"
#include "logic/commands/members/player_inventory_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "logic/items/equipment_defs.h"
#include "logic/items/equipment_events.h"
#include "logic/items/item_types.h"
#include "logic/survival/death_module.h"
#include "tests/support/client/local_game.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

// Builds character models in code and checks which mesh each armour slot's renderer shows and
// which of the model's bones it is bound to. Armour reaches a model by two paths: a command
// changes the logic's equipment and the player's changer picks it up on the next stepped frame,
// while a direct Equip or a gender switch acts on the slots at once. The tests therefore step a
// frame after commands but not after direct calls. The fixture holds the local game and pointers
// to the latest model, so a model has to be built before its slots or bones are looked up.
constexpr EquipType kSlots[] = {EquipType::Helm, EquipType::Boots, EquipType::Plate, EquipType::Braces,
                                EquipType::Pants};

// Shared fixture: the constructor loads the armour content once per test, and each test then
// builds the model or models it needs. Slot and Bone read the current model without a null check.
class ArmorChangerTest : public engine::test::EngineTest {
 protected:
  ArmorChangerTest() : game(world) {
    InstallCharacterLookContent(world, *game.Root().GetDefinitions());
    // The map is added only when the resources hold none yet, so the fixture never registers a
    // second one.
    if (!app.Resources().Contains("ResourcesMap")) app.Resources().AddResourceMapDocument();
  }

  Commands& Cmd() { return game.Facade(); }
  // Dereferences the lookup directly, so the id must name an existing ArmorDef; an item of another
  // kind will not do.
  const ArmorDef& Armor(const char* id) { return *game.Root().GetDefinitions()->Get<ArmorDef>(std::string_view(id)); }

  // A model: gender models, the skeleton, a renderer per slot, the combiner, and the changer.
  template <class Changer>
  Changer& BuildModel(const std::string& name, bool combiner = true) {
    model = &world.CreateObject(name);
    engine::Transform& root = model->GetTransform();
    gender = &model->AddComponent<GenderSwitcher>();
    gender->SetModels(&world.CreateObject("Female", &root), &world.CreateObject("Male", &root));
    // Chosen before the changer exists, so models start out male and the tests can expect the
    // "_male" meshes until they switch.
    gender->SetMale();
    BuildCharacterSkeleton(world, root);
    // The parameter hides the member of the same name, hence this->. When it is false the member
    // is left as it was: null, or still pointing at the combiner of a model built earlier in the
    // test.
    if (combiner) this->combiner = &model->AddComponent<engine::SkinnedMeshCombiner>();
    Changer& changer = model->AddComponent<Changer>();
    // The slots are filled in by hand before any frame is stepped, because the player's changer
    // refreshes them on its first frame.
    changer._helmet = &Slot("helmet_slot");
    changer._boots = &Slot("boots_slot");
    changer._chest = &Slot("chest_slot");
    changer._arms = &Slot("arms_slot");
    changer._hips = &Slot("hips_slot");
    return changer;
  }
  engine::SkinnedMeshRenderer& Slot(const std::string& name) {
    // Creates a new child on each call rather than finding an existing one, so it is called once
    // per slot name.
    return world.CreateObject(name, &model->GetTransform()).AddComponent<engine::SkinnedMeshRenderer>();
  }
  // The model's own transform of that name.
  engine::Transform* Bone(const std::string& name) {
    // Searches only below the current model. The armour sets' own bones carry the same names but
    // live elsewhere, so comparing against this result proves that a mesh was bound to the model's
    // skeleton and not to the set's.
    for (engine::Transform* t : model->GetComponentsInChildren<engine::Transform>(true)) {
      if (t->GetGameObject().Name() == name) return t;
    }
    return nullptr;
  }
  static std::string MeshName(const engine::SkinnedMeshRenderer& slot) {
    return slot.SharedMesh() ? slot.SharedMesh()->Name() : "none";
  }
  static bool Shown(const engine::SkinnedMeshRenderer& slot) {
    // Both conditions count: a slot may be hidden through its object or through its renderer.
    // ActiveSelf looks at the object alone and ignores inactive parents.
    return slot.GetGameObject().ActiveSelf() && slot.Enabled();
  }
  // Puts one piece into storage 0, finds its index there and equips it from that index. The index
  // is returned so that a test can later take the piece off into the same place.
  int32_t Wear(const std::string& item, EquipType slot) {
    MemberOf<StoragesModuleCmd>(Cmd()).Add(0, item, 1, 0, 1.0f);
    const int32_t from = MemberOf<PlayerInventoryModuleCmd>(Cmd())->GetIndexOf(item);
    MemberOf<EquipmentModuleCmd>(Cmd()).EquipArmor(0, from, slot);
    return from;
  }
  // The bone each point of the slot's mesh is bound to, by name (its first weight).
  static std::vector<std::string> PointBones(const engine::SkinnedMeshRenderer& slot) {
    std::vector<std::string> names;
    const std::vector<engine::Transform*> bones = slot.Bones();
    for (const engine::BoneWeight& w : slot.SharedMesh()->BoneWeights()) {
      // The first bone index of each point is resolved through the renderer's bone list. With
      // bones {Foot_R, Head} and first indices 0, 1, 0 the result is Foot_R, Head, Foot_R. An
      // index outside the list throws through at(), and a null bone shows as "?". The slot must
      // already hold a mesh.
      engine::Transform* bone = bones.at(static_cast<std::size_t>(w.boneIndex[0]));
      names.push_back(bone != nullptr ? bone->GetGameObject().Name() : "?");
    }
    return names;
  }

  testsupport::LocalGame game;
  // Plain pointers into the world, which the fixture does not own. Building another model
  // redirects model and gender to it; references a test took to the earlier changer stay usable.
  engine::GameObject* model = nullptr;
  GenderSwitcher* gender = nullptr;
  engine::SkinnedMeshCombiner* combiner = nullptr;
};

TEST_F(ArmorChangerTest, ThePlayersSlotsWearTheEquipmentOnTheModelsOwnBonesOncePerFrame) {
  ArmorChanger& changer = BuildModel<ArmorChanger>("Player");
  StepFrames(1);
  for (EquipType slot : kSlots) EXPECT_FALSE(Shown(*changer.SlotRenderer(slot))) << static_cast<int>(slot);
  EXPECT_TRUE(combiner->IsCombined()) << "combined again after the refresh";

  Wear("leather_cap", EquipType::Helm);
  Wear("leather_vest", EquipType::Plate);
  // Two commands were given but no frame has run, so both pieces wait behind one flag and are put
  // on together by the next step.
  EXPECT_TRUE(changer.NeedsChange()) << "batched to the next frame";
  StepFrames(1);
  EXPECT_FALSE(changer.NeedsChange());
  engine::SkinnedMeshRenderer& helmet = *changer.SlotRenderer(EquipType::Helm);
  engine::SkinnedMeshRenderer& chest = *changer.SlotRenderer(EquipType::Plate);
  EXPECT_TRUE(Shown(helmet));
  EXPECT_TRUE(Shown(chest));
  EXPECT_FALSE(Shown(*changer.SlotRenderer(EquipType::Boots)));
  EXPECT_EQ(MeshName(helmet), "leather_helmet_male");
  EXPECT_EQ(MeshName(chest), "leather_chest_male");
  EXPECT_EQ(helmet.Bones(), (std::vector<engine::Transform*>{Bone("Head")}));
  EXPECT_EQ(chest.Bones(), (std::vector<engine::Transform*>{Bone("Chest"), Bone("Spine")}));
  // Bone order matters here: the first two points use index 0 (Chest), the last two index 1
  // (Spine).
  EXPECT_EQ(PointBones(chest), (std::vector<std::string>{"Chest", "Chest", "Spine", "Spine"}));
  ASSERT_EQ(chest.SharedMaterials().size(), 1u);
  EXPECT_EQ(chest.SharedMaterials()[0]->Name(), "leather_chest_male");
  const ArmorSet& set = *app.Resources().Load<ArmorSet>("Armour/leather");
  const auto& setPoses = set.Get(EquipType::Plate, Gender::Male)->SharedMesh()->BindPoses();
  // Asserted rather than expected, since the loop below indexes both lists by the same counter.
  ASSERT_EQ(chest.SharedMesh()->BindPoses().size(), setPoses.size());
  for (std::size_t i = 0; i < setPoses.size(); ++i) {
    EXPECT_TRUE(chest.SharedMesh()->BindPoses()[i].Exactly(setPoses[i])) << "bind poses taken over as they are";
  }
  // Binding rewrites bone indices, so it needs a copy; writing into the set's mesh would change it
  // for every other model that loads the set.
  EXPECT_NE(chest.SharedMesh(), set.Get(EquipType::Plate, Gender::Male)->SharedMesh()) << "a mesh of its own";
  EXPECT_TRUE(combiner->IsCombined());

  // The same pieces again: the slots show, no mesh is rebuilt.
  const std::shared_ptr<const engine::Mesh> built = chest.SharedMesh();
  // A null definition empties the slot: it is hidden, but its mesh stays on the renderer, ready
  // for the same piece to come back.
  changer.Equip(EquipType::Plate, nullptr);
  EXPECT_FALSE(Shown(chest));
  changer.Equip(EquipType::Plate, &Armor("leather_vest"));
  EXPECT_TRUE(Shown(chest));
  EXPECT_EQ(chest.SharedMesh(), built);
  EXPECT_TRUE(game.CoresAgree());
}

TEST_F(ArmorChangerTest, AGenderSwitchReskinsEveryWornSlotByBoneName) {
  // Three bones, the last a second name for the first: each point stays on its bone by name.
  app.Resources().AddTemplate("Armour/tri_set", [](engine::GameObject& root) {
    engine::World& w = root.GetWorld();
    ArmorSet& set = root.AddComponent<ArmorSet>();
    ArmorSet::Meshes meshes;
    for (const char* gender : {"male", "female"}) {
      engine::GameObject& part = w.CreateObject(std::string("tri_") + gender, &root.GetTransform());
      auto& renderer = part.AddComponent<engine::SkinnedMeshRenderer>();
      std::vector<engine::Transform*> bones;
      // The bones belong to the part itself, so their names are the only link to the model's
      // skeleton.
      for (const char* name : {"Foot_R", "Head", "Foot_R"}) bones.push_back(&w.CreateObject(name, &part.GetTransform()).GetTransform());
      renderer.SetBones(bones);
      engine::MeshGeometry geometry;
      // The points run against the bone order: point 0 is bound to bone 2, point 1 to bone 1,
      // point 2 to bone 0. A remap that used the point's number instead of its bone index would
      // still look right if both ran the same way.
      for (int b : {2, 1, 0}) {
        geometry.points.push_back({static_cast<float>(b), 0, 0});
        engine::BoneWeight weight;
        weight.boneIndex[0] = b;
        weight.weight[0] = 0.75f;
        // The second weight goes to Head on every point, so the test also sees whether weights
        // beyond the first survive.
        weight.boneIndex[1] = 1;
        weight.weight[1] = 0.25f;
        geometry.boneWeights.push_back(weight);
      }
      geometry.triangles = {0, 1, 2};
      geometry.bindPoses.assign(3, engine::Matrix4x4::Identity());
      renderer.SetSharedMesh(std::make_shared<engine::Mesh>(std::string("tri_") + gender, std::move(geometry)));
      (std::string(gender) == "male" ? meshes.Male : meshes.Female) = &renderer;
    }
    // Stored only after the loop, once both gender entries point at their renderers.
    set.Set(EquipType::Boots, meshes);
  });
  // This definition is local to the test and the logic knows nothing of it, so it is handed
  // straight to Equip instead of going through Wear.
  ArmorDef boots;
  boots.Id = "tri_boots";
  boots.SetId = "tri_set";
  boots.EquipType = EquipType::Boots;

  ArmorChanger& changer = BuildModel<ArmorChanger>("Player");
  StepFrames(1);
  Wear("leather_cap", EquipType::Helm);
  Wear("leather_vest", EquipType::Plate);
  // Helmet and vest have to be on before the boots are equipped directly: a refresh from the logic
  // would take the boots off again, as the end of this test shows.
  StepFrames(1);
  changer.Equip(EquipType::Boots, &boots);
  engine::SkinnedMeshRenderer& feet = *changer.SlotRenderer(EquipType::Boots);
  // Three source bones become two, because both Foot_R entries resolve to the same transform.
  // Source indices 0 and 2 turn into 0 and index 1 stays 1, so the points' 2, 1, 0 become 0, 1, 0.
  EXPECT_EQ(feet.Bones(), (std::vector<engine::Transform*>{Bone("Foot_R"), Bone("Head")}));
  EXPECT_EQ(PointBones(feet), (std::vector<std::string>{"Foot_R", "Head", "Foot_R"}));
  for (const engine::BoneWeight& w : feet.SharedMesh()->BoneWeights()) {
    EXPECT_EQ(w.boneIndex[1], 1) << "every weight slot remapped";
    EXPECT_EQ(w.weight[0], 0.75f);
    EXPECT_EQ(w.weight[1], 0.25f);
  }

  // Every worn slot follows the gender at once, the untouched ones included.
  gender->SetFemale();
  const auto& set = *app.Resources().Load<ArmorSet>("Armour/leather");
  EXPECT_EQ(MeshName(*changer.SlotRenderer(EquipType::Helm)), "leather_helmet_female");
  EXPECT_EQ(MeshName(*changer.SlotRenderer(EquipType::Plate)), "leather_chest_female");
  EXPECT_EQ(MeshName(feet), "tri_female");
  EXPECT_EQ(PointBones(feet), (std::vector<std::string>{"Foot_R", "Head", "Foot_R"}));
  EXPECT_EQ(changer.SlotRenderer(EquipType::Plate)->SharedMaterials(),
            set.Get(EquipType::Plate, Gender::Female)->SharedMaterials());
  EXPECT_FALSE(Shown(*changer.SlotRenderer(EquipType::Pants)));
  // The switch does two things: it reskins what the slots wear right away, and it asks for a
  // refresh from the equipment. Up to that refresh the directly equipped boots are still shown.
  EXPECT_TRUE(changer.NeedsChange()) << "the player's changer refreshes on the next frame too";
  StepFrames(1);
  EXPECT_EQ(MeshName(*changer.SlotRenderer(EquipType::Helm)), "leather_helmet_female");
  EXPECT_FALSE(Shown(feet)) << "the logic wears no boots";
}

TEST_F(ArmorChangerTest, AMissingSetOrBoneIsLoggedAndTheSlotKeepsItsMeshWhileTheOthersGoOn) {
  app.Resources().AddTemplate("Armour/tail_set", [](engine::GameObject& root) {
    engine::World& w = root.GetWorld();
    engine::GameObject& part = w.CreateObject("tail_mesh", &root.GetTransform());
    auto& renderer = part.AddComponent<engine::SkinnedMeshRenderer>();
    // The model's skeleton has no bone of this name, so binding fails although the set itself
    // loads.
    renderer.SetBones({&w.CreateObject("Tail", &part.GetTransform()).GetTransform()});
    renderer.SetSharedMesh(std::make_shared<engine::Mesh>("tail", engine::MeshGeometry{}));
    // Both genders share one renderer, so a gender switch runs into the same missing bone.
    root.AddComponent<ArmorSet>().Set(EquipType::Helm, {&renderer, &renderer});
  });
  // No frame is stepped in this test: Equip on the corpse's changer takes effect during the call.
  BaseArmorChanger& changer = BuildModel<DeadPlayerArmorChanger>("Corpse", false);
  changer.Equip(EquipType::Helm, &Armor("leather_cap"));
  changer.Equip(EquipType::Plate, &Armor("leather_vest"));
  engine::SkinnedMeshRenderer& helmet = *changer.SlotRenderer(EquipType::Helm);
  const std::shared_ptr<const engine::Mesh> before = helmet.SharedMesh();

  ArmorDef ghost;
  ghost.Id = "ghost_cap";
  ghost.SetId = "ghost_set";
  ghost.EquipType = EquipType::Helm;
  changer.Equip(EquipType::Helm, &ghost);
  ArmorDef tail;
  tail.Id = "tail_cap";
  tail.SetId = "tail_set";
  tail.EquipType = EquipType::Helm;
  changer.Equip(EquipType::Helm, &tail);
  EXPECT_EQ(helmet.SharedMesh(), before);
  EXPECT_TRUE(Shown(helmet));
  // The order follows the two calls: the missing set gives the first two messages, the missing
  // bone the third. Taking the errors also clears them, so the later check sees only what the
  // gender switch adds.
  EXPECT_EQ(TakeErrors(), (std::vector<std::string>{"resources map doesn't contains ghost_set", "newSkin is null",
                                                    "armour: the model Corpse has no bone \"Tail\" for tail_mesh"}));

  // A gender switch re-equips every slot: the helmet fails again, the chest after it follows.
  gender->SetFemale();
  // The helmet is retried with the tail piece, the last one asked for, even though it never went
  // on. Its failure must not stop the loop before the chest is reached.
  EXPECT_EQ(MeshName(*changer.SlotRenderer(EquipType::Plate)), "leather_chest_female");
  // The helmet still holds the male leather mesh here, as a failed change leaves the slot
  // untouched even across genders.
  EXPECT_EQ(helmet.SharedMesh(), before);
  EXPECT_EQ(TakeErrors(), (std::vector<std::string>{"armour: the model Corpse has no bone \"Tail\" for tail_mesh"}));
  // A weapon slot has no armour renderer. That throws, unlike missing content, which is logged and
  // skipped.
  EXPECT_THROW(changer.Equip(EquipType::MainWeapon, &ghost), std::out_of_range);
}

TEST_F(ArmorChangerTest, TheDeadCharacterKeepsItsArmourAndTheCorpseHidesEachPieceTakenFromIt) {
  ArmorChanger& living = BuildModel<ArmorChanger>("Player");
  Wear("leather_cap", EquipType::Helm);
  auto& storages = MemberOf<StoragesModuleCmd>(Cmd());
  storages.Add(0, "leather_cap", 1, 0, 1.0f);  // a second, carried
  storages.Add(0, "wood", 1, 0, 1.0f);  // the corpse is not emptied by the caps
  StepFrames(1);
  MemberOf<LocationsGeneratorModuleCmd>(Cmd()).EnterLocation("driftwood_isle");
  MemberOf<DeathModuleCmd>(Cmd()).RegisterDeath("crab_key", SharedVector3{});
  StepFrames(1);
  EXPECT_TRUE(Shown(*living.SlotRenderer(EquipType::Helm))) << "the equipment moved, the dead body keeps its look";
  EXPECT_EQ(MemberOf<EquipmentModuleCmd>(Cmd())->GetEquippedArmorDef(EquipType::Helm), nullptr);

  // Death moved the equipment and the carried items into a storage of their own; its id is what
  // links the corpse to them.
  const int storage = MemberOf<DeathModuleCmd>(Cmd())->GetState().Storage;
  DeadPlayerArmorChanger& corpse = BuildModel<DeadPlayerArmorChanger>("Corpse", false);
  // The model pointer now refers to the corpse, so the component lands there and not on the
  // player. Setup dresses the corpse within the call.
  model->AddComponent<DeadPlayer>().Setup(storage);
  engine::SkinnedMeshRenderer& helmet = *corpse.SlotRenderer(EquipType::Helm);
  EXPECT_TRUE(Shown(helmet));
  EXPECT_EQ(MeshName(helmet), "leather_helmet_male");
  // One entry although the storage holds two caps: the list tells what is worn, not what is
  // stored.
  ASSERT_EQ(corpse.Equips().size(), 1u);

  // Removal works by item id, so the corpse cannot tell the worn cap from the carried one. It goes
  // by what is left: with two caps, the first removal leaves one and the helmet stays, the second
  // leaves none and it is hidden.
  storages.Remove(storage, "leather_cap", 1);
  StepFrames(1);
  EXPECT_TRUE(Shown(helmet)) << "one of two alike pieces is still in the corpse";
  storages.Remove(storage, "leather_cap", 1);
  StepFrames(1);
  EXPECT_FALSE(Shown(helmet));
  EXPECT_TRUE(corpse.Equips().empty());
  EXPECT_TRUE(game.CoresAgree());
}

TEST_F(ArmorChangerTest, ACorpseSetUpWithUnknownOrNoArmourShowsWhatItKnows) {
  DeadPlayerArmorChanger& corpse = BuildModel<DeadPlayerArmorChanger>("Corpse", false);
  // One id matches nothing, one names an item that is not armour, one is valid. The valid one
  // comes last, so it is reached only if the others are skipped rather than ending the setup.
  corpse.Setup(std::vector<std::int32_t>{GameItemHashName("no_such_piece"), GameItemHashName("wood"),
                                         GameItemHashName("leather_vest")},
               5);
  EXPECT_EQ(corpse.Equips(), (std::vector<const ArmorDef*>{&Armor("leather_vest")}));
  EXPECT_TRUE(Shown(*corpse.SlotRenderer(EquipType::Plate)));
  EXPECT_EQ(TakeErrors(), (std::vector<std::string>{
                              "corpse armour: the armour " + std::to_string(GameItemHashName("no_such_piece").Value) +
                                  " worn at death is unknown",
                              "corpse armour: the armour " + std::to_string(GameItemHashName("wood").Value) +
                                  " worn at death is unknown"}));
  // Setting up again without a list replaces the earlier result, so the vest must be gone from the
  // worn pieces.
  corpse.Setup(std::nullopt, 5);
  EXPECT_TRUE(corpse.Equips().empty());
}

TEST_F(ArmorChangerTest, ABrokenHelmetPlaysAnEffectAtEachHelmetBoneThenPutsOnTheReplacement) {
  engine::GameObject& effectTemplate = world.CreateTemplate("helmet_break");
  auto& particles = effectTemplate.AddComponent<engine::ParticleSystem>();
  // Short and not looping, so the copies finish well within the frame limit of the waiting loop
  // below.
  particles.SetDuration(0.1f);
  particles.SetLoop(false);
  particles.SetStartLifetime(0.1f);
  auto& effect = effectTemplate.AddComponent<effects::DestroyableEffect>();

  BuildModel<ArmorChanger>("Player");
  ArmorDestroyer& destroyer = model->AddComponent<ArmorDestroyer>();
  // Two bones for the helmet, so one break has to give two copies of the effect.
  destroyer._armorBones.Helmet = {Bone("Head"), Bone("HairRoot")};
  ArmorDestroyer::ArmorEffect iron;
  iron.ForSets = {"iron"};
  ArmorDestroyer::ArmorEffect leather;
  leather.SmallEffect = &effect;
  leather.ForSets = {"leather"};
  // The iron entry comes first and has no effect set, so the copies appear only if the entry is
  // picked by the piece's set and not by position.
  destroyer._effects = {iron, leather};

  const int32_t from = Wear("leather_cap", EquipType::Helm);
  // One handle serves both directions: the dot sends commands, the arrow reads the logic's
  // equipment state.
  auto& equipment = MemberOf<EquipmentModuleCmd>(Cmd());
  // The cap returns to the index it came from in storage 0, which makes it the replacement found
  // at the end of the test.
  equipment.UnEquipSlot(0, from, EquipType::Helm);  // as the break leaves it
  const auto copies = [&] {
    int n = 0;
    // The template carries the same component as its copies, so it is left out of the count.
    for (auto* e : world.FindObjectsOfType<effects::DestroyableEffect>()) n += e != &effect ? 1 : 0;
    return n;
  };
  destroyer.OnSomethingBroken(SomethingBrokenEvent{EquipType::Plate, "leather_vest"});
  EXPECT_EQ(copies(), 0) << "the leather set has no chest effect";
  // The item is the cap, whose set does have an effect, so only the slot can be the reason that
  // nothing plays.
  destroyer.OnSomethingBroken(SomethingBrokenEvent{EquipType::MainWeapon, "leather_cap"});
  EXPECT_EQ(copies(), 0) << "no armour slot";
  destroyer.OnSomethingBroken(SomethingBrokenEvent{EquipType::Helm, "leather_cap"});
  EXPECT_EQ(copies(), 2);
  EXPECT_EQ(equipment->GetEquippedArmorDef(EquipType::Helm), nullptr) << "not before it ends";
  StepFrames(2);
  EXPECT_EQ(equipment->GetEquippedArmorDef(EquipType::Helm), nullptr);
  // Waits for the effects to end but gives up after 300 frames, so a copy that never ends fails
  // the next check instead of hanging the test.
  for (int i = 0; i < 300 && copies() > 0; ++i) StepFrames(1);
  EXPECT_EQ(copies(), 0);
  const ArmorDef* worn = equipment->GetEquippedArmorDef(EquipType::Helm);
  ASSERT_NE(worn, nullptr) << "the replacement from the player's storage";
  EXPECT_EQ(worn->Id, "leather_cap");
  EXPECT_TRUE(game.CoresAgree());
}

}  // namespace
}  // namespace cairn
