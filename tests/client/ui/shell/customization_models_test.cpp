// The models the display helpers make and load: a customization's model under its parent, left
// out of the body's mesh merge, and an armour model's set of slot meshes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/character/animation/animation_presets.h"
#include "client/character/rendering/armor_set.h"
#include "client/ui/shell/game_item_extensions.h"
#include "engine/render/mesh_combiner.h"
#include "engine/render/renderer.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "logic/items/equipment_defs.h"
#include "logic/items/item_types.h"
#include "logic/survival/customization_module.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn::ui {
namespace {

using G = GameItemExtensions;
using CustomizationModelsTest = engine::test::EngineTest;

TEST_F(CustomizationModelsTest, AnArmourSetIsTheSetOfTheModelNamedBySetId) {
  engine::Resources& resources = app.Resources();
  resources.AddTemplate("Armour/leather_set", [](engine::GameObject& root) {
    engine::SkinnedMeshRenderer& helmet = root.GetWorld()
                                              .CreateObject("helmet", &root.GetTransform())
                                              .AddComponent<engine::SkinnedMeshRenderer>();
    // The two pointers are the male mesh and then the female one. Here the male slot holds the
    // helmet and the female slot is null, which is why the same slot answers differently for the
    // two genders below.
    root.AddComponent<ArmorSet>().Set(EquipType::Helm, {&helmet, nullptr});
  });

  ArmorDef helmet;
  helmet.SetId = "leather_set";
  ArmorSet* set = G::LoadArmorSet(world, helmet);
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(set, resources.Load<ArmorSet>("Armour/leather_set")) << "the model's own set";
  ASSERT_NE(set->Get(EquipType::Helm, Gender::Male), nullptr);
  EXPECT_EQ(set->Get(EquipType::Helm, Gender::Male)->GetGameObject().Name(), "helmet");
  EXPECT_EQ(set->Get(EquipType::Helm, Gender::Female), nullptr);
  // Nothing is registered under this name, so the load gives null and logs one error. The error
  // carries the bare set id without the "Armour/" folder.
  helmet.SetId = "iron_set";
  EXPECT_EQ(G::LoadArmorSet(world, helmet), nullptr);
  EXPECT_EQ(TakeErrors(), (std::vector<std::string>{"resources map doesn't contains iron_set"}));
}

TEST_F(CustomizationModelsTest, ACustomizationModelIsPutUnderItsParentItsSkinnedMeshesLeftOutOfTheMerge) {
  // The model carries two skinned renderers, one on its root and one on "tip", two levels down.
  // The count of 2 checked later comes from these, so a renderer added here changes that number
  // too.
  app.Resources().AddTemplate("Looks/beard_long", [](engine::GameObject& root) {
    engine::World& w = root.GetWorld();
    root.AddComponent<engine::SkinnedMeshRenderer>();
    engine::GameObject& braid = w.CreateObject("braid", &root.GetTransform());
    braid.SetActive(false);  // an inactive part is left out as well
    w.CreateObject("tip", &braid.GetTransform()).AddComponent<engine::SkinnedMeshRenderer>();
  });
  engine::GameObject& body = world.CreateObject("body");
  // The body's own mesh is what the merge should still contain. Without it the combined list would
  // be empty, and the test could not tell a skipped customization from a merge that took nothing
  // at all.
  engine::SkinnedMeshRenderer& skin = world.CreateObject("skin", &body.GetTransform()).AddComponent<engine::SkinnedMeshRenderer>();
  engine::SkinnedMeshCombiner& combiner = body.AddComponent<engine::SkinnedMeshCombiner>();

  CustomizationPrefab beard;
  // An empty PrefabName means there is nothing to wear: the result is null and no error is logged.
  // The error list at the end of the test confirms this, since it names only beard_none.
  EXPECT_EQ(G::CreateCustomizationModel(world, beard, &body.GetTransform(), &combiner), nullptr) << "no model";
  beard.PrefabName = "beard_long";
  engine::GameObject* model = G::CreateCustomizationModel(world, beard, &body.GetTransform(), &combiner);
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->GetTransform().Parent(), &body.GetTransform());
  // The argument true includes inactive objects. The renderer on "tip" sits under the inactive
  // braid, so a search of active objects alone would find one part instead of two.
  const auto parts = model->GetComponentsInChildren<engine::SkinnedMeshRenderer>(true);
  ASSERT_EQ(parts.size(), 2u);
  for (engine::SkinnedMeshRenderer* part : parts) EXPECT_TRUE(combiner.IsIgnored(*part));
  EXPECT_FALSE(combiner.IsIgnored(skin));
  // The merge runs after the model was attached, so the model's renderers are already under the
  // body when the combiner collects. Being ignored is then the only thing that keeps them out, and
  // the list holds just the skin.
  combiner.CombineMeshes();
  EXPECT_EQ(combiner.CombinedRenderers(), (std::vector<engine::SkinnedMeshRenderer*>{&skin}));

  // Both the parent and the combiner may be left out; the model is still created.
  engine::GameObject* plain = G::CreateCustomizationModel(world, beard, nullptr);
  ASSERT_NE(plain, nullptr);
  EXPECT_NE(plain, model) << "each call makes its own instance";
  beard.PrefabName = "beard_none";
  EXPECT_EQ(G::CreateCustomizationModel(world, beard, &body.GetTransform(), &combiner), nullptr);
  EXPECT_EQ(TakeErrors(), (std::vector<std::string>{"resources map doesn't contains beard_none"}));
}

}  // namespace
}  // namespace cairn::ui
