// Destruction from awkward places: an object destroying itself or others from inside its own
// hooks, during an update pass, twice, or while its tree is already going. The sanitizer build
// is what catches a freed object being touched here; the journals check that no hook is lost
// or doubled.

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/engine/engine_harness.h"
#include "tests/support/engine/recorder.h"

namespace cairn::engine::test {
namespace {

// Runs scripted destructions in a fresh world and compares the hooks that were journalled with an
// exact expected list. Each row builds objects, hangs an Action on a recorder so that it fires
// inside a chosen hook, steps the driver and leaves its entries for the loop in the test to take
// and compare. A row calls Take before the part it is about, which drops the Awake and OnEnable
// entries of its set-up. A second test covers the calls that throw instead of destroying or
// adding.
struct Case {
  const char* Name;
  std::function<void(EngineHarness&, Journal&)> Run;
  std::vector<std::string> Expected;
};

// Replaces the recorder's whole Action, so a second call on the same recorder drops the first.
// Hook name and act are captured by value and may be temporaries.
void OnHook(Recorder& r, const std::string& hook, std::function<void(Recorder&)> act) {
  r.Action = [hook, act = std::move(act)](Recorder& self, const std::string& h) {
    if (h == hook) act(self);
  };
}

TEST(Destruction, FromInsideHooksTable) {
  const std::vector<Case> cases = {
      {"an object destroying itself at once from its Update finishes the pass; later behaviours still update",
       [](EngineHarness& h, Journal& j) {
         GameObject& a = h.world.CreateObject("a");
         // The false keeps FixedUpdate, Update and LateUpdate out of the journal, but the Action
         // still receives "Update".
         OnHook(a.AddComponent<Recorder>(j, "A", false), "Update",
                [&h](Recorder& self) { h.world.DestroyImmediate(self.GetGameObject()); });
         h.world.CreateObject("b").AddComponent<Recorder>(j, "B", false);
         j.Take();
         h.driver.Step();
         // A second frame shows that nothing of A comes back after its OnDestroy.
         h.driver.Step();
       },
       {"A.Start", "B.Start", "A.OnDisable", "A.OnDestroy"}},

      {"destroying a later behaviour at once from an Update skips its Update in that pass",
       [](EngineHarness& h, Journal& j) {
         GameObject& a = h.world.CreateObject("a");
         GameObject& b = h.world.CreateObject("b");
         auto& first = a.AddComponent<Recorder>(j, "A", false);
         // B journals its per-frame hooks, unlike A, so the missing B.Update in the expected list
         // proves the skip.
         b.AddComponent<Recorder>(j, "B");
         Ref<GameObject> victim(&b);
         OnHook(first, "Update", [&h, victim](Recorder&) {
           if (victim) h.world.DestroyImmediate(*victim);
         });
         j.Take();
         h.driver.Step();
       },
       {"A.Start", "B.Start", "B.OnDisable", "B.OnDestroy"}},

      {"destroying the object in its own OnDestroy or OnDisable does nothing more",
       [](EngineHarness& h, Journal& j) {
         GameObject& a = h.world.CreateObject("a");
         auto& r = a.AddComponent<Recorder>(j, "A", false);
         r.Action = [&h](Recorder& self, const std::string&) {
           h.world.Destroy(self.GetGameObject());
           h.world.DestroyImmediate(self.GetGameObject());
         };
         j.Take();
         r.Action = nullptr;
         h.world.Destroy(a);
         // Set before the frame that carries out the queued Destroy, so the nested call arrives
         // while the object is already going. A.Start comes first because that frame still runs
         // before its end.
         r.Action = [&h](Recorder& self, const std::string& hook) {
           if (hook == "OnDisable" || hook == "OnDestroy") h.world.DestroyImmediate(self.GetGameObject());
         };
         h.driver.Step();
       },
       {"A.Start", "A.OnDisable", "A.OnDestroy"}},

      {"a child destroyed with its parent gets its hooks once, even when it was also queued itself",
       [](EngineHarness& h, Journal& j) {
         GameObject& p = h.world.CreateObject("p");
         p.AddComponent<Recorder>(j, "P", false);
         GameObject& c = h.world.CreateObject("c", &p.GetTransform());
         c.AddComponent<Recorder>(j, "C", false);
         j.Take();
         // Three requests for two objects must still give one OnDisable and one OnDestroy for
         // each.
         h.world.Destroy(c);
         h.world.Destroy(p);
         h.world.Destroy(p);
         h.driver.Step();
       },
       {"P.Start", "C.Start", "C.OnDisable", "C.OnDestroy", "P.OnDisable", "P.OnDestroy"}},

      {"destroying other objects from OnDestroy destroys them in the same end of frame",
       [](EngineHarness& h, Journal& j) {
         GameObject& a = h.world.CreateObject("a");
         GameObject& b = h.world.CreateObject("b");
         b.AddComponent<Recorder>(j, "B", false);
         Ref<GameObject> other(&b);
         OnHook(a.AddComponent<Recorder>(j, "A", false), "OnDestroy", [&h, other](Recorder&) {
           if (other) h.world.Destroy(*other);
         });
         j.Take();
         // The Action queues b while the end of the frame is already being worked off; B's hooks
         // standing before the mark show that such late requests are not left for the next frame.
         h.world.Destroy(a);
         h.driver.Step();
         j.Mark("next frame");
         h.driver.Step();
       },
       {"B.Start", "A.Start", "A.OnDisable", "A.OnDestroy", "B.OnDisable", "B.OnDestroy", "-- next frame"}},

      {"an object made while another is destroyed is an ordinary object",
       [](EngineHarness& h, Journal& j) {
         GameObject& a = h.world.CreateObject("a");
         OnHook(a.AddComponent<Recorder>(j, "A", false), "OnDestroy",
                [&h, &j](Recorder&) { h.world.CreateObject("heir").AddComponent<Recorder>(j, "Heir", false); });
         j.Take();
         h.world.DestroyImmediate(a);
         h.driver.Step();
       },
       {"A.OnDisable", "A.OnDestroy", "Heir.Awake", "Heir.OnEnable", "Heir.Start"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Declared before the harness and so destroyed after it, because recorders still alive at
    // teardown write to it.
    Journal journal;
    EngineHarness h;
    c.Run(h, journal);
    EXPECT_EQ(journal.Take(), c.Expected);
  }
}

TEST(Destruction, TransformsCannotBeDestroyedAndGoneObjectsTakeNoComponents) {
  Journal j;
  EngineHarness h;
  GameObject& o = h.world.CreateObject("o");
  // Both calls throw without harming o, which the rest of the test goes on using.
  EXPECT_THROW(h.world.Destroy(o.GetTransform()), std::logic_error);
  EXPECT_THROW(h.world.DestroyImmediate(o.GetTransform()), std::logic_error);
  auto& r = o.AddComponent<Recorder>(j, "A", false);
  std::string refused;
  r.Action = [&](Recorder& self, const std::string& hook) {
    if (hook != "OnDestroy") return;
    // Caught inside the hook, because the engine logs what a hook throws instead of handing it to
    // the caller.
    try {
      self.GetGameObject().AddComponent<Recorder>(j, "Late", false);
    } catch (const std::logic_error& e) {
      refused = e.what();
    }
  };
  h.world.DestroyImmediate(o);
  EXPECT_EQ(refused, "cannot add a component to 'o', which is destroyed or being destroyed");
}

}  // namespace
}  // namespace cairn::engine::test
