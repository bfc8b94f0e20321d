// Weak handles: when they read empty (a destroyed object counts as none), for each way an
// object can go, and that an empty handle refuses to be used instead of pointing at freed
// memory.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/engine/engine_harness.h"
#include "tests/support/engine/recorder.h"

namespace cairn::engine::test::handles {
namespace {

// Checks when a weak handle starts to read empty, for the different ways an object can go. Each
// table row makes an object, acts on it and then lets something follow, usually a frame; the loop
// reads the handle after the act and again after what follows. Rows hold the common base
// EngineObject, so an Act casts back to the type that its own Make produced. A second test holds
// one component through its class, its engine base and an unrelated interface, and reads handles
// after their world has gone.
class IDamageable {
 public:
  virtual ~IDamageable() = default;
  virtual void Hit() = 0;
};

// Two separate polymorphic bases put the IDamageable part at another address than the Behaviour
// part, so handles of the two types cannot be matched by raw address alone.
class Target : public Behaviour, public IDamageable {
 public:
  void Hit() override { ++hits; }
  int hits = 0;
};

struct Case {
  const char* Name;
  // Makes the objects and returns the handle under test.
  std::function<Ref<EngineObject>(EngineHarness&)> Make;
  // Takes the object by reference; the loop has checked by then that the handle is not empty.
  std::function<void(EngineHarness&, EngineObject&)> Act;
  bool EmptyAtOnce;
  // What happens next (a frame, usually), and whether the handle is empty after it.
  std::function<void(EngineHarness&)> Then;
  bool EmptyAfter;
};

// The name "o" matters: the delayed row looks the object up by it.
Ref<EngineObject> Object(EngineHarness& h) { return Ref<EngineObject>(&h.world.CreateObject("o")); }

// Hands out the child alone; a row that needs the parent climbs to it with RootOf.
Ref<EngineObject> Child(EngineHarness& h) {
  GameObject& parent = h.world.CreateObject("parent");
  return Ref<EngineObject>(&h.world.CreateObject("child", &parent.GetTransform()));
}

// Needs a GameObject, since the result of the cast is used as it is.
GameObject& RootOf(EngineObject& o) {
  auto* go = dynamic_cast<GameObject*>(&o);
  return go->GetTransform().Root().GetGameObject();
}

void Frame(EngineHarness& h) { h.driver.Step(); }

TEST(Handles, ExpiryTable) {
  const std::vector<Case> cases = {
      {"Destroy empties the handle at the end of the frame", Object,
       [](EngineHarness& h, EngineObject& o) { h.world.Destroy(static_cast<GameObject&>(o)); }, false, Frame, true},
      {"DestroyImmediate empties it at once", Object,
       [](EngineHarness& h, EngineObject& o) { h.world.DestroyImmediate(static_cast<GameObject&>(o)); }, true,
       Frame, true},
      {"destroying the parent empties handles to the child", Child,
       [](EngineHarness& h, EngineObject& o) { h.world.Destroy(RootOf(o)); }, false, Frame, true},
      {"a component handle empties when its object goes",
       [](EngineHarness& h) { return Ref<EngineObject>(&h.world.CreateObject("o").AddComponent<Target>()); },
       [](EngineHarness& h, EngineObject& o) { h.world.Destroy(static_cast<Component&>(o).GetGameObject()); }, false,
       Frame, true},
      {"destroying a component leaves its object",
       [](EngineHarness& h) {
         GameObject& o = h.world.CreateObject("o");
         o.AddComponent<Target>();
         return Ref<EngineObject>(&o);
       },
       [](EngineHarness& h, EngineObject& o) {
         // The handle is to the object and just its Target goes, so the handle must stay full
         // through the frame.
         h.world.Destroy(*static_cast<GameObject&>(o).GetComponent<Target>());
       },
       false, Frame, false},
      {"a delayed Destroy waits for game time",
       Object, [](EngineHarness& h, EngineObject& o) { h.world.Destroy(static_cast<GameObject&>(o), 0.5f); }, false,
       [](EngineHarness& h) {
         // 0.4 s is short of the 0.5 s delay; a further 0.2 s makes 0.6 s and passes it.
         h.driver.RunFor(0.4f);
         EXPECT_NE(h.world.Find("o"), nullptr) << "not yet due";
         h.driver.RunFor(0.2f);
       },
       true},
      {"a delayed Destroy never comes while the time scale is 0", Object,
       [](EngineHarness& h, EngineObject& o) {
         // At scale 0 game time stands still, so two seconds of frames bring the 0.5 s delay no
         // nearer.
         h.world.Time().SetTimeScale(0);
         h.world.Destroy(static_cast<GameObject&>(o), 0.5f);
       },
       false, [](EngineHarness& h) { h.driver.RunFor(2.0f); }, false},
      {"a Single scene load empties handles to the old scene's objects", Object,
       [](EngineHarness& h, EngineObject&) {
         h.world.RegisterScene("Next", [](World&) {});
         // The load is carried out by the next frame, so the handle is still full right after this
         // call.
         h.world.LoadScene("Next");
       },
       false, Frame, true},
      {"an object kept across scene loads stays", Child,
       [](EngineHarness& h, EngineObject& o) {
         h.world.KeepAcrossSceneLoads(static_cast<GameObject&>(o));
         h.world.RegisterScene("Next", [](World&) {});
         h.world.LoadScene("Next");
       },
       false, Frame, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EngineHarness h;
    Ref<EngineObject> handle = c.Make(h);
    // An assertion that stops the row, because dereferencing an empty handle below would throw.
    ASSERT_TRUE(handle);
    c.Act(h, *handle);
    EXPECT_EQ(handle == nullptr, c.EmptyAtOnce);
    c.Then(h);
    EXPECT_EQ(handle == nullptr, c.EmptyAfter);
    EXPECT_EQ(!handle, c.EmptyAfter);
  }
}

TEST(Handles, EmptyHandlesRefuseUseAndOutliveTheirWorld) {
  // Declared outside the block so that they outlive the harness and can be read afterwards.
  Ref<Target> target;
  Ref<IDamageable> damageable;
  Ref<GameObject> object;
  {
    EngineHarness h;
    GameObject& o = h.world.CreateObject("o");
    Target& t = o.AddComponent<Target>();
    target = &t;
    damageable = static_cast<IDamageable*>(&t);
    object = &o;
    damageable->Hit();
    EXPECT_EQ(target->hits, 1);
    EXPECT_TRUE(damageable == target) << "the same object through two types";
    Ref<Component> upcast = target;
    EXPECT_EQ(upcast.Get(), static_cast<Component*>(&t));
    // Removes the component alone; the handle to its object stays full until the harness goes at
    // the end of the block.
    h.world.DestroyImmediate(t);
    EXPECT_FALSE(damageable) << "an interface handle empties with its object";
    EXPECT_THROW(damageable->Hit(), std::logic_error);
    EXPECT_THROW(*target, std::logic_error);
    EXPECT_TRUE(object);
  }
  EXPECT_FALSE(object) << "the world is gone";
  // Get answers null for an empty handle, where * and -> throw.
  EXPECT_EQ(object.Get(), nullptr);
  EXPECT_FALSE(Ref<GameObject>(nullptr));
  EXPECT_FALSE(Ref<GameObject>());
}

}  // namespace
}  // namespace cairn::engine::test::handles
