// The order of lifecycle hooks: when behaviours wake, enable, start, update, disable and go, as
// objects are made, activated, copied, destroyed, paused and quit. Each case runs in a fresh
// world and compares the hooks it received with the expected journal.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/loop/frame_loop.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/engine/recorder.h"

namespace cairn::engine::test {
namespace {

// Up to four frames of 0.004 s run no physics step; a frame of 0.02 s runs exactly one.
constexpr float kNoPhysics = 0.004f;
// Leftover time adds up from frame to frame: four short frames make 0.016 s, still below a step,
// and a fifth would reach 0.02 s. A case that runs more short frames has to expect a FixedUpdate.
constexpr float kOnePhysicsStep = 0.02f;

// One row of the table. What Run leaves in the journal must equal Expected entry by entry, marks
// included; a Mark appears as "-- " and its text and shows on which side of a call a hook ran.
struct Case {
  const char* Name;
  std::function<void(EngineHarness&, Journal&)> Run;
  std::vector<std::string> Expected;
};

// Built once, on the first call, and handed out by reference. The Run functions capture nothing,
// so a row depends on the harness and journal passed to it and not on the rows before.
const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"a behaviour added to an active object wakes at once and starts before its first update",
       [](EngineHarness& h, Journal& j) {
         h.world.CreateObject("o").AddComponent<Recorder>(j, "A");
         j.Mark("added");
         // Start comes ahead of the first FixedUpdate, not just ahead of Update, and does not
         // return in frame 2.
         h.driver.Step(kOnePhysicsStep);
         j.Mark("frame 2");
         h.driver.Step(kOnePhysicsStep);
       },
       {"A.Awake", "A.OnEnable", "-- added", "A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate", "-- frame 2",
        "A.FixedUpdate", "A.Update", "A.LateUpdate"}},

      {"on an inactive object nothing happens until it is activated; a disabled behaviour wakes but is not enabled",
       [](EngineHarness& h, Journal& j) {
         GameObject& o = h.world.CreateObject("o");
         // Must come before the components are added: on an active object AddComponent would run
         // Awake and OnEnable at once.
         o.SetActive(false);
         o.AddComponent<Recorder>(j, "A");
         auto& b = o.AddComponent<Recorder>(j, "B");
         b.SetEnabled(false);
         j.Mark("built");
         // Each behaviour gets Awake and OnEnable together before the next one wakes, so A's
         // OnEnable runs while B is still asleep. B wakes although it is disabled, because waking
         // depends on the object being active.
         o.SetActive(true);
         j.Mark("active");
         b.SetEnabled(true);
         h.driver.Step(kNoPhysics);
       },
       {"-- built", "A.Awake", "A.OnEnable", "B.Awake", "-- active", "B.OnEnable", "A.Start", "B.Start", "A.Update",
        "B.Update", "A.LateUpdate", "B.LateUpdate"}},

      {"deactivating disables the live tree below; reactivating enables it without waking or starting again",
       [](EngineHarness& h, Journal& j) {
         GameObject& p = h.world.CreateObject("p");
         p.AddComponent<Recorder>(j, "P", false);
         GameObject& c = h.world.CreateObject("c", &p.GetTransform());
         c.AddComponent<Recorder>(j, "C", false);
         GameObject& off = h.world.CreateObject("off", &p.GetTransform());
         // Switched off in itself, so it stays inactive when p comes back and D gets no hook at
         // all.
         off.SetActive(false);
         off.AddComponent<Recorder>(j, "D", false);
         h.driver.Step(kNoPhysics);
         j.Mark("started");
         p.SetActive(false);
         j.Mark("off");
         p.SetActive(true);
         // A frame after the reactivation, because a Start that wrongly ran again would show up
         // here.
         h.driver.Step(kNoPhysics);
       },
       {"P.Awake", "P.OnEnable", "C.Awake", "C.OnEnable", "P.Start", "C.Start", "-- started", "P.OnDisable",
        "C.OnDisable", "-- off", "P.OnEnable", "C.OnEnable"}},

      {"lower execution orders run first in every batch of hooks",
       [](EngineHarness& h, Journal& j) {
         GameObject& o = h.world.CreateObject("o");
         o.SetActive(false);
         // Added before Early, so the order of adding and the execution order disagree and the
         // journal shows which one counts.
         o.AddComponent<Recorder>(j, "Late");
         o.AddComponent<EarlyRecorder>(j, "Early");
         o.SetActive(true);
         h.driver.Step(kOnePhysicsStep);
         // OnDisable follows the execution order too; it is not reversed on the way down.
         o.SetActive(false);
       },
       {"Early.Awake", "Early.OnEnable", "Late.Awake", "Late.OnEnable", "Early.Start", "Late.Start",
        "Early.FixedUpdate", "Late.FixedUpdate", "Early.Update", "Late.Update", "Early.LateUpdate", "Late.LateUpdate",
        "Early.OnDisable", "Late.OnDisable"}},

      {"a behaviour enabled during an update starts and updates from the next frame",
       [](EngineHarness& h, Journal& j) {
         GameObject& o = h.world.CreateObject("o");
         auto& b = o.AddComponent<Recorder>(j, "B");
         b.SetEnabled(false);
         auto& a = o.AddComponent<Recorder>(j, "A");
         // Captured by value in the Action below, so the lambda holds a weak handle of its own and
         // not a reference to a local.
         Ref<Recorder> other(&b);
         a.Action = [other](Recorder&, const std::string& hook) {
           // B's OnEnable runs inside this call, in the middle of A's Update. B still gets neither
           // Start nor LateUpdate in this frame, although the LateUpdate pass is yet to come. The
           // Enabled test keeps later updates from switching it again.
           if (hook == "Update" && !other->Enabled()) other->SetEnabled(true);
         };
         // Drops the hooks of the set-up, among them B's OnEnable and OnDisable from being added
         // enabled and then switched off.
         j.Take();
         h.driver.Step(kNoPhysics);
         j.Mark("frame 2");
         h.driver.Step(kNoPhysics);
       },
       {"A.Start", "A.Update", "B.OnEnable", "A.LateUpdate", "-- frame 2", "B.Start", "B.Update", "A.Update",
        "B.LateUpdate", "A.LateUpdate"}},  // B was made first, so it runs first

      {"Destroy waits for the end of the frame; the hooks of that frame still run",
       [](EngineHarness& h, Journal& j) {
         GameObject& o = h.world.CreateObject("o");
         o.AddComponent<Recorder>(j, "A");
         h.driver.Step(kNoPhysics);
         h.world.Destroy(o);
         j.Mark("asked");
         // Carries out the request: Update and LateUpdate first, then OnDisable and OnDestroy. The
         // third frame finds nothing left to call.
         h.driver.Step(kNoPhysics);
         j.Mark("gone");
         h.driver.Step(kNoPhysics);
       },
       {"A.Awake", "A.OnEnable", "A.Start", "A.Update", "A.LateUpdate", "-- asked", "A.Update", "A.LateUpdate",
        "A.OnDisable", "A.OnDestroy", "-- gone"}},

      {"a behaviour that never woke gets no hooks when destroyed; a disabled one gets OnDestroy only",
       [](EngineHarness& h, Journal& j) {
         GameObject& sleeping = h.world.CreateObject("sleeping");
         sleeping.SetActive(false);
         sleeping.AddComponent<Recorder>(j, "Z");
         GameObject& o = h.world.CreateObject("o");
         o.SetActive(false);
         o.AddComponent<Recorder>(j, "D").SetEnabled(false);
         o.SetActive(true);
         // OnDestroy answers an Awake and OnDisable answers an OnEnable. Z had neither and stays
         // silent; D woke but was not enabled, so it gets OnDestroy without OnDisable.
         h.world.DestroyImmediate(sleeping);
         h.world.DestroyImmediate(o);
       },
       {"D.Awake", "D.OnDestroy"}},

      {"destroying one component leaves the others running",
       [](EngineHarness& h, Journal& j) {
         GameObject& o = h.world.CreateObject("o");
         auto& a = o.AddComponent<Recorder>(j, "A", false);
         o.AddComponent<Recorder>(j, "B", false);
         // The reference a must not be used from here on. B has not started yet, so its Start in
         // the next frame shows that it was left alone.
         h.world.DestroyImmediate(a);
         j.Mark("A gone");
         h.driver.Step(kNoPhysics);
         EXPECT_EQ(o.ComponentCount(), 2u) << "the transform and B";
       },
       {"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "A.OnDisable", "A.OnDestroy", "-- A gone", "B.Start"}},

      {"instantiating an active template wakes the copy before Instantiate returns; the template never wakes",
       [](EngineHarness& h, Journal& j) {
         GameObject& t = h.world.CreateTemplate("t");
         t.AddComponent<Recorder>(j, "T", false);
         GameObject& child = h.world.CreateObject("child", &t.GetTransform());
         // The early recorder sits on the child, so Child waking before T shows that execution
         // order applies across the whole copied tree and not object by object from the root.
         child.AddComponent<EarlyRecorder>(j, "Child", false);
         j.Mark("template built");
         // The result can be ignored, since the world keeps the copy and its hooks still run in
         // the next frame.
         h.world.Instantiate(t);
         j.Mark("returned");
         h.driver.Step(kNoPhysics);
       },
       {"-- template built", "Child.Awake", "Child.OnEnable", "T.Awake", "T.OnEnable", "-- returned", "Child.Start",
        "T.Start"}},

      {"a copy of an inactive template wakes when it is activated",
       [](EngineHarness& h, Journal& j) {
         GameObject& t = h.world.CreateTemplate("t");
         // The copy takes over this switch, so Instantiate runs no hooks and Awake waits for
         // SetActive on the copy.
         t.SetActive(false);
         t.AddComponent<Recorder>(j, "T", false);
         GameObject& copy = h.world.Instantiate(t);
         j.Mark("copied");
         copy.SetActive(true);
       },
       {"-- copied", "T.Awake", "T.OnEnable"}},

      {"pause, resume and quit reach live behaviours; a paused world runs no frames",
       [](EngineHarness& h, Journal& j) {
         GameObject& o = h.world.CreateObject("o");
         o.AddComponent<Recorder>(j, "A");
         h.driver.Step(kNoPhysics);
         j.Take();
         // The pause hook runs inside this call. The frame stepped while paused adds nothing, or
         // an Update would stand between the two pause entries.
         h.world.SetPaused(true);
         h.driver.Step(kNoPhysics);
         h.world.SetPaused(false);
         // Quit just asks. The next frame still runs its updates, then OnApplicationQuit, and
         // after that the objects go with OnDisable and OnDestroy.
         h.world.Quit();
         j.Mark("quit asked");
         h.driver.Step(kNoPhysics);
         j.Mark("after quit");
         // A frame after the quit leaves the journal as it is; no entry follows the last mark.
         h.driver.Step(kNoPhysics);
         EXPECT_TRUE(h.loop.HasQuit());
         EXPECT_TRUE(h.world.IsQuitting());
         EXPECT_EQ(h.world.ObjectCount(), 0u);
       },
       {"A.OnApplicationPause(true)", "A.OnApplicationPause(false)", "-- quit asked", "A.Update", "A.LateUpdate",
        "A.OnApplicationQuit", "A.OnDisable", "A.OnDestroy", "-- after quit"}},

      {"a batch holds back wake and enable hooks and runs them in execution order",
       [](EngineHarness& h, Journal& j) {
         {
           // Holds the hooks back until it goes out of scope, which is why it has a block of its
           // own. B was made second but runs first, because the held hooks are put in execution
           // order when they are released.
           World::ActivationBatch batch(h.world);
           h.world.CreateObject("a").AddComponent<Recorder>(j, "A", false);
           h.world.CreateObject("b").AddComponent<EarlyRecorder>(j, "B", false);
           j.Mark("in batch");
         }
       },
       {"-- in batch", "B.Awake", "B.OnEnable", "A.Awake", "A.OnEnable"}},
  };
  return cases;
}

TEST(Lifecycle, HookOrderTable) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.Name);
    Journal journal;
    {
      EngineHarness harness;
      c.Run(harness, journal);
      // Taken while the harness is still alive, because its teardown would add the OnDisable and
      // OnDestroy of objects that a row leaves behind.
      EXPECT_EQ(journal.Take(), c.Expected);
    }
  }
}

TEST(Lifecycle, ReparentingChangesActivity) {
  Journal j;  // outlives the world, whose teardown still writes to it
  EngineHarness h;
  GameObject& off = h.world.CreateObject("off");
  off.SetActive(false);
  GameObject& o = h.world.CreateObject("o");
  o.AddComponent<Recorder>(j, "A", false);
  // Moving an active object under an inactive parent counts as deactivating it: OnDisable runs
  // although its own switch is untouched. Moving it back out enables it again without a second
  // Awake.
  o.GetTransform().SetParent(&off.GetTransform());
  EXPECT_FALSE(o.ActiveInHierarchy());
  o.GetTransform().SetParent(nullptr);
  EXPECT_TRUE(o.ActiveInHierarchy());
  EXPECT_EQ(j.Take(), (std::vector<std::string>{"A.Awake", "A.OnEnable", "A.OnDisable", "A.OnEnable"}));
}

TEST(Lifecycle, AHookThatThrowsIsLoggedAndTheOthersStillRun) {
  Journal j;  // outlives the world, whose teardown still writes to it
  EngineHarness h;
  GameObject& o = h.world.CreateObject("Thrower");
  auto& a = o.AddComponent<Recorder>(j, "A", false);
  o.AddComponent<Recorder>(j, "B", false);
  a.Action = [](Recorder&, const std::string& hook) {
    // The recorder writes its entry before it calls the Action, so A.Start is in the journal
    // although this throws.
    if (hook == "Start") throw std::runtime_error("boom");
  };
  h.driver.Step(kNoPhysics);
  EXPECT_EQ(j.Take(), (std::vector<std::string>{"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "A.Start", "B.Start"}));
  // The logged text names the component type, the hook and the object, followed by what the
  // exception said.
  EXPECT_EQ(h.TakeErrors(), (std::vector<std::string>{"Exception in Recorder.Start on 'Thrower': boom"}));
}

// Switching a tree on and off again and again keeps the stable execution order of its first
// activation, also when a hook switches another tree meanwhile, and for a tree longer than the
// short lists most objects have.
TEST(Lifecycle, SwitchingATreeAgainKeepsItsOrderAlsoWithASwitchInsideAHook) {
  Journal j;
  EngineHarness h;
  GameObject& other = h.world.CreateObject("other");
  other.SetActive(false);
  // As many as the tree below, so a list shared with the outer switch would be overwritten.
  other.AddComponent<Recorder>(j, "OL", false);
  other.AddComponent<EarlyRecorder>(j, "OE", false);
  // With OL and OE this makes six recorders, the number that o and its child hold together.
  for (const char* label : {"O1", "O2", "O3", "O4"}) other.AddComponent<Recorder>(j, label, false);
  GameObject& o = h.world.CreateObject("o");
  o.SetActive(false);
  auto& l1 = o.AddComponent<Recorder>(j, "L1", false);
  o.AddComponent<EarlyRecorder>(j, "E1", false);
  o.AddComponent<Recorder>(j, "L2", false);
  o.AddComponent<EarlyRecorder>(j, "E2", false);
  GameObject& child = h.world.CreateObject("child", &o.GetTransform());
  // Added before CE, so the tree's early and late recorders have to be sorted across two objects.
  child.AddComponent<Recorder>(j, "C", false);
  child.AddComponent<EarlyRecorder>(j, "CE", false);
  // Switches the other tree from inside o's own pass, so the hooks of that tree run nested between
  // L1's hook and L2's. The outer pass must then carry on where it stopped.
  l1.Action = [&other](Recorder&, const std::string& hook) {
    if (hook == "OnEnable") other.SetActive(true);
    if (hook == "OnDisable") other.SetActive(false);
  };
  o.SetActive(true);
  // The early ones come first in tree order, E1, E2, CE, then L1, L2, C. The six entries of the
  // other tree stand between L1 and L2 and are sorted among themselves, OE ahead of OL.
  EXPECT_EQ(j.Take(), (std::vector<std::string>{"E1.Awake", "E1.OnEnable", "E2.Awake", "E2.OnEnable", "CE.Awake",
                                                "CE.OnEnable", "L1.Awake", "L1.OnEnable", "OE.Awake", "OE.OnEnable",
                                                "OL.Awake", "OL.OnEnable", "O1.Awake", "O1.OnEnable", "O2.Awake",
                                                "O2.OnEnable", "O3.Awake", "O3.OnEnable", "O4.Awake", "O4.OnEnable",
                                                "L2.Awake", "L2.OnEnable", "C.Awake",
                                                "C.OnEnable"}));
  // Repeated because each round runs over trees that have already been switched. No Awake returns,
  // and switching off uses the same order as switching on.
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    o.SetActive(false);
    EXPECT_EQ(j.Take(), (std::vector<std::string>{"E1.OnDisable", "E2.OnDisable", "CE.OnDisable", "L1.OnDisable",
                                                  "OE.OnDisable", "OL.OnDisable", "O1.OnDisable", "O2.OnDisable",
                                                  "O3.OnDisable", "O4.OnDisable", "L2.OnDisable", "C.OnDisable"}));
    o.SetActive(true);
    EXPECT_EQ(j.Take(), (std::vector<std::string>{"E1.OnEnable", "E2.OnEnable", "CE.OnEnable", "L1.OnEnable",
                                                  "OE.OnEnable", "OL.OnEnable", "O1.OnEnable", "O2.OnEnable",
                                                  "O3.OnEnable", "O4.OnEnable", "L2.OnEnable", "C.OnEnable"}));
  }

  GameObject& crowd = h.world.CreateObject("crowd");
  crowd.SetActive(false);
  std::vector<std::string> early;
  std::vector<std::string> late;
  for (int i = 0; i < 40; ++i) {
    const std::string label = std::to_string(i);
    // Makes 0, 3, 6 and so on up to 39 early, 14 of the 40, and leaves 26 late ones mixed in
    // between.
    if (i % 3 == 0) {
      crowd.AddComponent<EarlyRecorder>(j, label, false);
      early.push_back(label + ".OnEnable");
    } else {
      crowd.AddComponent<Recorder>(j, label, false);
      late.push_back(label + ".OnEnable");
    }
  }
  crowd.SetActive(true);
  // On and off once before the Take, so the Awake entries of the first activation are gone and the
  // next one yields OnEnable alone.
  crowd.SetActive(false);
  j.Take();
  crowd.SetActive(true);
  // The early labels, then the late ones, each group in the order it was added: 0, 3, up to 39,
  // then 1, 2, 4, up to 38. A sort that did not keep equal orders stable would fail here.
  std::vector<std::string> expected = early;
  expected.insert(expected.end(), late.begin(), late.end());
  EXPECT_EQ(j.Take(), expected);
}

}  // namespace
}  // namespace cairn::engine::test
