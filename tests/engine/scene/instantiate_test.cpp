// Instantiation: a copy of a template or of a live object, with handles inside the tree pointing
// into the copy and handles outside left alone, the copy's pose and place, and the refusal to
// copy what cannot be copied.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/math/math_text.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/engine/recorder.h"

namespace cairn::engine::test {
namespace {

// Copies object trees with Instantiate and checks what the copy contains, where it stands and
// which handles were redirected. BuildTree makes a tree whose Wiring holds handles to its root, to
// a transform and a component further down and to an object outside, and returns pointers to the
// originals. The tests read the copy's handles against lookups made in the copy, then check that
// the original still points at itself. The last test needs a component type that cannot be copied
// and checks that the refusal leaves nothing behind.
class Wiring : public Behaviour {
 public:
  Ref<GameObject> Root;
  Ref<Transform> Hand;
  Ref<Behaviour> Sibling;
  Ref<GameObject> Outside;
  std::vector<Ref<Transform>> Points;
  int Counter = 0;
};

// Has no state; it is a target for component handles and for copying by way of a component.
class Marker : public Behaviour {};

// The unique_ptr member deletes the implicit copy constructor, so the type can be added to an
// object but not copied.
class Unique : public Behaviour {
 public:
  std::unique_ptr<int> Owned = std::make_unique<int>(1);
};

// Plain pointers into the world passed to BuildTree, good for as long as that world and the
// objects live.
struct Tree {
  GameObject* Root;
  GameObject* Hand;
  Wiring* Wires;
  Marker* Mark;
  GameObject* Outside;
};

// Makes Bot with the children Body, which holds Hand, and Hidden. CreateObject serves for the
// children in both cases, because a child made under a template belongs to the template.
Tree BuildTree(World& world, bool asTemplate) {
  GameObject& root = asTemplate ? world.CreateTemplate("Bot") : world.CreateObject("Bot");
  root.SetTag("Enemy");
  root.SetLayer(9);
  GameObject& body = world.CreateObject("Body", &root.GetTransform());
  GameObject& hand = world.CreateObject("Hand", &body.GetTransform());
  GameObject& hidden = world.CreateObject("Hidden", &root.GetTransform());
  hidden.SetActive(false);
  hand.GetTransform().SetLocalPosition({0, 1, 0});
  // Made without a parent, so it is an ordinary live object outside the tree even when Bot is a
  // template.
  GameObject& outside = world.CreateObject("Outside");
  auto& wires = root.AddComponent<Wiring>();
  auto& mark = body.AddComponent<Marker>();
  mark.SetEnabled(false);
  wires.Root = &root;
  wires.Hand = &hand.GetTransform();
  wires.Sibling = &mark;
  wires.Outside = &outside;
  // Two handles into the tree and one out of it, so each element of the vector has to be judged by
  // itself.
  wires.Points = {&hand.GetTransform(), &hidden.GetTransform(), &outside.GetTransform()};
  wires.Counter = 7;
  return {&root, &hand, &wires, &mark, &outside};
}

TEST(Instantiate, HandlesInsideTheTreeFollowTheCopy) {
  for (bool asTemplate : {true, false}) {
    SCOPED_TRACE(asTemplate ? "from a template" : "from a live object");
    EngineHarness h;
    const Tree original = BuildTree(h.world, asTemplate);
    GameObject& copy = h.world.Instantiate(*original.Root);
    auto* wires = copy.GetComponent<Wiring>();
    ASSERT_NE(wires, nullptr);
    EXPECT_FALSE(copy.IsTemplate());
    EXPECT_EQ(wires->Root.Get(), &copy);
    // Looked up by path in the copy, which proves that the handle reaches the same place there and
    // not the original's hand.
    EXPECT_EQ(wires->Hand.Get(), copy.GetTransform().Find("Body/Hand"));
    EXPECT_EQ(wires->Sibling.Get(), copy.GetTransform().Find("Body")->GetGameObject().GetComponent<Marker>());
    EXPECT_EQ(wires->Outside.Get(), original.Outside) << "a handle out of the tree keeps its target";
    ASSERT_EQ(wires->Points.size(), 3u);
    EXPECT_EQ(wires->Points[0].Get(), wires->Hand.Get());
    EXPECT_EQ(wires->Points[1].Get(), copy.GetTransform().Find("Hidden"));
    EXPECT_EQ(wires->Points[2].Get(), &original.Outside->GetTransform());
    EXPECT_EQ(wires->Counter, 7) << "the component's own fields are copied";
    EXPECT_EQ(original.Wires->Root.Get(), original.Root) << "the original's handles are untouched";
    EXPECT_EQ(original.Wires->Hand.Get(), &original.Hand->GetTransform());

    // Names, tags, layers, sibling order, active and enabled switches come along.
    EXPECT_EQ(copy.Name(), "Bot");
    EXPECT_EQ(copy.Tag(), "Enemy");
    EXPECT_EQ(copy.Layer(), 9);
    ASSERT_EQ(copy.GetTransform().ChildCount(), 2u);
    EXPECT_EQ(copy.GetTransform().GetChild(0).Name(), "Body");
    EXPECT_EQ(copy.GetTransform().GetChild(1).Name(), "Hidden");
    EXPECT_FALSE(copy.GetTransform().GetChild(1).GetGameObject().ActiveSelf());
    EXPECT_FALSE(wires->Sibling->Enabled());
    EXPECT_TRUE(wires->IsActiveAndEnabled()) << "the copy woke in its own right";
    EXPECT_TRUE(Vector3(0, 1, 0) == wires->Hand->LocalPosition());
  }
}

TEST(Instantiate, PoseAndPlace) {
  EngineHarness h;
  GameObject& original = h.world.CreateObject("o");
  original.GetTransform().SetPosition({1, 2, 3});
  original.GetTransform().SetRotation(Quaternion::Euler(0, 90, 0));
  original.GetTransform().SetLocalScale({2, 2, 2});
  GameObject& parent = h.world.CreateObject("parent");
  parent.GetTransform().SetPosition({10, 0, 0});

  GameObject& free = h.world.Instantiate(original);
  EXPECT_EQ(free.GetTransform().Parent(), nullptr);
  EXPECT_TRUE(free.GetTransform().Position() == Vector3(1, 2, 3));
  EXPECT_TRUE(free.GetTransform().Rotation() == Quaternion::Euler(0, 90, 0));
  EXPECT_TRUE(free.GetTransform().LocalScale() == Vector3(2, 2, 2));
  EXPECT_EQ(free.Scene(), h.world.ActiveScene().Id);

  // With a parent and no third argument the local pose is kept: (10,0,0) + (1,2,3) gives (11,2,3)
  // in the world.
  GameObject& local = h.world.Instantiate(original, &parent.GetTransform());
  EXPECT_EQ(local.GetTransform().Parent(), &parent.GetTransform());
  EXPECT_TRUE(local.GetTransform().LocalPosition() == Vector3(1, 2, 3)) << "the local pose, under the parent";
  EXPECT_TRUE(local.GetTransform().Position() == Vector3(11, 2, 3));
  EXPECT_EQ(parent.GetTransform().GetChild(0).GetSiblingIndex(), 0);

  // True keeps the world pose instead, so the copy's local x has to become 1 - 10 = -9.
  GameObject& world = h.world.Instantiate(original, &parent.GetTransform(), true);
  EXPECT_TRUE(world.GetTransform().Position() == Vector3(1, 2, 3)) << "the world pose, under the parent";

  // The given position and rotation are world values although there is a parent: the result is
  // (0,5,0), not (10,5,0).
  GameObject& placed = h.world.Instantiate(original, {0, 5, 0}, Quaternion::Euler(0, 45, 0), &parent.GetTransform());
  EXPECT_TRUE(placed.GetTransform().Position() == Vector3(0, 5, 0));
  EXPECT_TRUE(placed.GetTransform().Rotation() == Quaternion::Euler(0, 45, 0));

  auto& marker = original.AddComponent<Marker>();
  // Given a component, Instantiate copies the whole object and returns the matching component of
  // the copy. The two components counted below are the transform and the Marker.
  Marker& copied = h.world.Instantiate(marker);
  EXPECT_NE(&copied, &marker);
  EXPECT_EQ(&copied.GetGameObject().GetTransform().Root(), &copied.GetTransform());
  EXPECT_EQ(copied.GetGameObject().ComponentCount(), 2u);
}

TEST(Instantiate, RefusesATreeWithAComponentThatCannotBeCopied) {
  EngineHarness h;
  GameObject& original = h.world.CreateTemplate("t");
  // Placed on a child, so looking at the root's components alone would not find it.
  h.world.CreateObject("child", &original.GetTransform()).AddComponent<Unique>();
  // Counted after the tree is built, so an equal count later means that no half-made copy remains.
  const std::size_t before = h.world.ObjectCount();
  try {
    h.world.Instantiate(original);
    // Reached when nothing was thrown; without it a copy that succeeds could pass this block
    // unnoticed.
    ADD_FAILURE() << "copied";
  } catch (const std::logic_error& e) {
    EXPECT_EQ(std::string(e.what()), "Unique on 'child' cannot be copied, so 't' cannot be instantiated");
  }
  EXPECT_EQ(h.world.ObjectCount(), before) << "nothing was made";
}

}  // namespace
}  // namespace cairn::engine::test
