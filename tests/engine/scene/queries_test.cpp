// Finding components and objects: on the object, below it, above it, across the world, by type,
// interface, name, path and tag, with and without inactive objects; and layers.

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "tests/support/engine/engine_harness.h"

namespace cairn::engine::test {
namespace {

// Builds objects in a fresh world and compares what each lookup returns with pointers taken from
// the objects themselves. Most searches run on the tree made by Build, whose hidden object and
// disabled lamp show which kind of being switched off hides a component. The typed lookup test
// instead repeats its questions while components are added, copied and destroyed, so a remembered
// answer that has gone stale would show.
class IUsable {
 public:
  virtual ~IUsable() = default;
};
class Door : public Behaviour, public IUsable {};
class Chest : public Behaviour, public IUsable {};
class Lamp : public Behaviour {};

// root(Door) -> [a(Chest) -> [hidden(inactive, Door)], b(Lamp, disabled)]
struct Scene {
  // Plain pointers to objects that live in the world given to Build, usable while that world lives
  // and the objects are not destroyed.
  GameObject *Root, *A, *Hidden, *B;
};

// Two ways of being off sit side by side: hidden is an inactive object with an enabled door, while
// b is an active object with a disabled lamp. Searches that skip the first must still find the
// second. The counts in the tests rest on this tree, so another IUsable or Door added here changes
// them.
Scene Build(World& world) {
  GameObject& root = world.CreateObject("root");
  root.AddComponent<Door>();
  GameObject& a = world.CreateObject("a", &root.GetTransform());
  a.AddComponent<Chest>();
  GameObject& hidden = world.CreateObject("hidden", &a.GetTransform());
  hidden.AddComponent<Door>();
  hidden.SetActive(false);
  GameObject& b = world.CreateObject("b", &root.GetTransform());
  b.AddComponent<Lamp>().SetEnabled(false);
  return {&root, &a, &hidden, &b};
}

TEST(Queries, ComponentsOnSelfChildrenAndParents) {
  EngineHarness h;
  const Scene s = Build(h.world);
  EXPECT_NE(s.Root->GetComponent<IUsable>(), nullptr) << "by interface";
  EXPECT_EQ(s.Root->GetComponent<Transform>(), &s.Root->GetTransform());
  EXPECT_EQ(s.Root->GetComponents<Component>().size(), 2u) << "transform first, then the door";
  EXPECT_EQ(s.B->GetComponent<Lamp>()->Enabled(), false) << "disabled components are found";
  EXPECT_EQ(s.Hidden->GetComponent<Door>(), s.Hidden->GetComponent<IUsable>()) << "on self activity is ignored";

  // The lamp is absent from both counts because Lamp does not implement IUsable, not because it is
  // disabled.
  EXPECT_EQ(s.Root->GetComponentsInChildren<IUsable>().size(), 2u) << "root's door and a's chest";
  EXPECT_EQ(s.Root->GetComponentsInChildren<IUsable>(true).size(), 3u) << "and the inactive door";
  EXPECT_EQ(s.Root->GetComponentInChildren<Chest>(), s.A->GetComponent<Chest>());
  EXPECT_EQ(s.Root->GetComponentInChildren<IUsable>(), s.Root->GetComponent<Door>()) << "self first";
  // The activity filter applies to the starting object as well, so the door that GetComponent
  // found on this same object is missed here.
  EXPECT_EQ(s.Hidden->GetComponentInChildren<Door>(), nullptr) << "an inactive object finds nothing below itself";
  EXPECT_NE(s.Hidden->GetComponentInChildren<Door>(true), nullptr);

  EXPECT_EQ(s.A->GetComponentInParent<Door>(), s.Root->GetComponent<Door>());
  EXPECT_EQ(s.Hidden->GetComponentInParent<Chest>(), s.A->GetComponent<Chest>()) << "active ancestors are searched";
  EXPECT_EQ(s.Hidden->GetComponentInParent<Door>(), s.Root->GetComponent<Door>()) << "the inactive self is skipped";
  EXPECT_EQ(s.Hidden->GetComponentInParent<Door>(true), s.Hidden->GetComponent<Door>());
  // The three are hidden's own door, a's chest and root's door; without the flag the first would
  // drop out.
  EXPECT_EQ(s.Hidden->GetComponentsInParent<IUsable>(true).size(), 3u);

  Lamp& lamp = s.A->GetOrAddComponent<Lamp>();
  EXPECT_EQ(&s.A->GetOrAddComponent<Lamp>(), &lamp) << "added once";
  EXPECT_EQ(lamp.GetComponent<Chest>(), s.A->GetComponent<Chest>()) << "components ask their object";
}

// Interfaces before and after the component part, so the parts asked for lie at different
// places in different classes.
class INamed {
 public:
  virtual ~INamed() = default;
  virtual const char* Title() const = 0;
};
class Sign : public INamed, public Behaviour {
 public:
  const char* Title() const override { return "sign"; }
};
class Banner : public Behaviour, public IUsable, public INamed {
 public:
  const char* Title() const override { return "banner"; }
};
// Looked up through each object's cached place.
class Tag final : public Component {
 public:
  static constexpr bool CachedLookup = true;
  explicit Tag(int value = 0) : Value(value) {}
  Tag(const Tag&) = default;
  int Value;
};

TEST(Queries, TypedLookupsAnswerAsCastsDoAndFollowComponentsComingAndGoing) {
  EngineHarness h;
  GameObject& o = h.world.CreateObject("o");
  Sign& sign = o.AddComponent<Sign>();
  Banner& banner = o.AddComponent<Banner>();
  for (int round = 0; round < 2; ++round) {  // the second round reads what the first learned
    SCOPED_TRACE(round);
    const std::vector<INamed*> named = o.GetComponents<INamed>();
    ASSERT_EQ(2u, named.size());
    // Converting a component to INamed shifts the pointer by a different amount in Sign than in
    // Banner. Comparing with static_cast, and then calling Title through the result, catches an
    // offset learned from one class and applied to the other.
    EXPECT_EQ(static_cast<INamed*>(&sign), named[0]);
    EXPECT_EQ(static_cast<INamed*>(&banner), named[1]);
    EXPECT_STREQ("sign", named[0]->Title());
    EXPECT_STREQ("banner", named[1]->Title());
    EXPECT_EQ(static_cast<IUsable*>(&banner), o.GetComponent<IUsable>());
    EXPECT_EQ(&banner, o.GetComponent<Banner>());
    EXPECT_EQ(nullptr, o.GetComponent<Door>());
    EXPECT_EQ(static_cast<Behaviour*>(&sign), o.GetComponent<Behaviour>());
  }

  // Asking before any Tag exists matters, because a remembered miss must not hide the one added
  // next.
  EXPECT_EQ(nullptr, o.GetComponent<Tag>());
  Tag& first = o.AddComponent<Tag>(1);
  o.AddComponent<Tag>(2);
  EXPECT_EQ(&first, o.GetComponent<Tag>()) << "the first of its class";
  // The lookup just above has found the source's first Tag, so the copy must not take over that
  // remembered place, or it would answer with a component of another object.
  GameObject& copy = h.world.Instantiate(o);
  ASSERT_NE(nullptr, copy.GetComponent<Tag>());
  EXPECT_NE(&first, copy.GetComponent<Tag>()) << "a copy finds its own";
  EXPECT_EQ(1, copy.GetComponent<Tag>()->Value);
  // This destroys the very component the last lookup on o returned. The next lookup has to move on
  // to the Tag holding 2, and to null once that is destroyed as well, while the copy keeps its
  // own.
  h.world.DestroyImmediate(first);
  ASSERT_NE(nullptr, o.GetComponent<Tag>());
  EXPECT_EQ(2, o.GetComponent<Tag>()->Value) << "then the next one";
  h.world.DestroyImmediate(*o.GetComponent<Tag>());
  EXPECT_EQ(nullptr, o.GetComponent<Tag>());
  EXPECT_EQ(1, copy.GetComponent<Tag>()->Value);
}

TEST(Queries, FindAcrossTheWorld) {
  EngineHarness h;
  const Scene s = Build(h.world);
  GameObject& templ = h.world.CreateTemplate("template");
  templ.AddComponent<Door>();
  s.A->SetTag("Player");
  s.B->SetTag("Player");

  // There are three doors: root's is active, hidden's is inactive and the template's is in no
  // scene. Each wider search adds one, giving 1, 2 and 3.
  EXPECT_EQ(h.world.FindObjectsOfType<Door>().size(), 1u);
  EXPECT_EQ(h.world.FindObjectsOfType<Door>(true).size(), 2u) << "with the inactive one, not the template";
  EXPECT_EQ(h.world.FindObjectsOfTypeAll<Door>().size(), 3u) << "templates too";
  EXPECT_EQ(h.world.FindObjectOfType<Lamp>(), s.B->GetComponent<Lamp>());
  EXPECT_EQ(h.world.FindObjectOfType<IUsable>(), s.Root->GetComponent<IUsable>()) << "hierarchy order";

  EXPECT_EQ(h.world.FindWithTag("Player"), s.A);
  EXPECT_EQ(h.world.FindGameObjectsWithTag("Player"), (std::vector<GameObject*>{s.A, s.B}));
  // Besides passing the tag search on to b, this is what makes the lookup of "a" by name fail
  // further down.
  s.A->SetActive(false);
  EXPECT_EQ(h.world.FindWithTag("Player"), s.B) << "inactive objects are not found";
  EXPECT_EQ(h.world.FindWithTag("Nobody"), nullptr);
  EXPECT_TRUE(s.B->CompareTag("Player"));
  EXPECT_EQ(h.world.CreateObject("plain").Tag(), "Untagged");

  EXPECT_EQ(h.world.Find("b"), s.B);
  EXPECT_EQ(h.world.Find("root/b"), s.B);
  EXPECT_EQ(h.world.Find("/root"), s.Root);
  EXPECT_EQ(h.world.Find("/b"), nullptr) << "a rooted name matches roots only";
  EXPECT_EQ(h.world.Find("a"), nullptr) << "inactive";
  EXPECT_EQ(h.world.Find("template"), nullptr) << "templates are in no scene";
}

TEST(Queries, Layers) {
  EngineHarness h;
  Layers& layers = h.world.Layers();
  EXPECT_EQ(layers.NameToLayer("Default"), 0);
  layers.Define(16, "ZoneLeave");
  layers.Define(17, "SubLocationEnter");
  EXPECT_EQ(layers.NameToLayer("ZoneLeave"), 16);
  EXPECT_EQ(layers.LayerToName(17), "SubLocationEnter");
  EXPECT_EQ(layers.LayerToName(40), "");
  EXPECT_EQ(layers.NameToLayer("Nope"), -1);
  // An unknown name adds no bit. NameToLayer answers -1 for it, which could not be used as a
  // shift, so the mask is just bits 16 and 17: 65536 + 131072 = 196608.
  const LayerMask mask = layers.GetMask({"ZoneLeave", "SubLocationEnter", "Nope"});
  EXPECT_EQ(mask.Value, (1u << 16) | (1u << 17));
  EXPECT_TRUE(mask.Contains(16));
  EXPECT_FALSE(mask.Contains(0));
  // Defining a layer past the end throws, although reading the name of layer 40 above merely gave
  // an empty string.
  EXPECT_THROW(layers.Define(32, "Bad"), std::out_of_range);
  // The name already belongs to layer 16; a second owner would leave NameToLayer with two possible
  // answers.
  EXPECT_THROW(layers.Define(3, "ZoneLeave"), std::invalid_argument);
  GameObject& o = h.world.CreateObject("o");
  o.SetLayer(16);
  EXPECT_EQ(o.Layer(), 16);
  // Since -1 is also NameToLayer's answer for an unknown name, passing such a miss on unchecked
  // ends here in an exception.
  EXPECT_THROW(o.SetLayer(-1), std::out_of_range);
}

}  // namespace
}  // namespace cairn::engine::test
