// An armour model's slot meshes by slot and gender, on the model and on an instance of it.

#include "client/character/rendering/armor_set.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "client/character/animation/animation_presets.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "logic/items/item_types.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

// Checks that an armour set hands back the mesh stored for a slot and gender, that an instance
// refers to its own meshes, and that slots other than armour are refused. The fixture builds a
// model whose mesh names encode slot and gender, so a name alone shows which entry a lookup
// returned. The instance is checked by pointer and parent instead.
class ArmorSetTest : public engine::test::EngineTest {
 protected:
  // The root's set with a male and a female mesh per armour slot, each on its own child named
  // "<slot number>m" / "<slot number>f".
  ArmorSet& Model() {
    engine::GameObject& root = world.CreateObject("leather_set");
    ArmorSet& set = root.AddComponent<ArmorSet>();
    for (EquipType slot : kSlots) {
      const std::string number = std::to_string(static_cast<int>(slot));
      // The male mesh comes first in the pair; swapped, both name checks in the first test would
      // fail.
      set.Set(slot, {&Mesh(root, number + "m"), &Mesh(root, number + "f")});
    }
    return set;
  }
  engine::SkinnedMeshRenderer& Mesh(engine::GameObject& root, const std::string& name) {
    // Parented to the root so that instantiating the root copies the meshes with it.
    return world.CreateObject(name, &root.GetTransform()).AddComponent<engine::SkinnedMeshRenderer>();
  }
  static std::string NameOf(const engine::SkinnedMeshRenderer* mesh) {
    // A missing mesh becomes "none", so it fails a name comparison rather than being dereferenced.
    return mesh == nullptr ? "none" : mesh->GetGameObject().Name();
  }

  static constexpr EquipType kSlots[] = {EquipType::Helm, EquipType::Braces, EquipType::Plate, EquipType::Pants,
                                         EquipType::Boots};
};

TEST_F(ArmorSetTest, EachArmourSlotHasItsMaleAndFemaleMeshAnInstanceItsOwn) {
  ArmorSet& model = Model();
  ArmorSet& copy = *world.Instantiate(model.GetGameObject()).GetComponent<ArmorSet>();
  for (EquipType slot : kSlots) {
    SCOPED_TRACE(static_cast<int>(slot));
    const std::string number = std::to_string(static_cast<int>(slot));
    EXPECT_EQ(NameOf(model.Get(slot, Gender::Male)), number + "m");
    EXPECT_EQ(NameOf(model.Get(slot, Gender::Female)), number + "f");
    engine::SkinnedMeshRenderer* own = copy.Get(slot, Gender::Female);
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, model.Get(slot, Gender::Female)) << "the instance's mesh, not the model's";
    // Differing from the model's mesh is not enough: the parent ties it to this copy's root.
    EXPECT_EQ(&own->GetTransform().Parent()->GetGameObject(), &copy.GetGameObject());
  }
}

TEST_F(ArmorSetTest, AModelWithoutASlotsMeshGivesNoneAndOtherSlotsAreRefused) {
  ArmorSet& set = world.CreateObject("ring_set").AddComponent<ArmorSet>();
  // An unfilled armour slot is a valid question answered with null, unlike the slots below, which
  // throw.
  EXPECT_EQ(set.Get(EquipType::Helm, Gender::Male), nullptr);
  for (EquipType slot : {EquipType::None, EquipType::MainWeapon, EquipType::OffhandWeapon, EquipType::Bag}) {
    SCOPED_TRACE(static_cast<int>(slot));
    EXPECT_THROW(set.Get(slot, Gender::Male), std::out_of_range);
    // Even an empty pair throws, so the slot itself is what gets refused.
    EXPECT_THROW(set.Set(slot, {}), std::out_of_range);
  }
}

}  // namespace
}  // namespace cairn
