// The animator playing the test rig frame by frame: states and times, transitions, clip events,
// hooks, parameters and damped floats, Play and CrossFade, overrides, the death wait, the
// inverse-kinematics pass, copies, and several animators in lockstep.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/async/task.h"
#include "tests/engine/animation/test_rig.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn::engine::test {
namespace {

using Actions = std::map<int, std::function<void(Animator&)>>;

// Each test makes one or more objects carrying a Fighter and an Animator, steps the world in
// frames of 1/8 s, and compares what it sees as text. Clip events reach the Fighter, which notes
// them in Heard, while state hooks write to the shared log in hooks. Line folds states, times and
// events into one string per frame, Trace collects those strings while running actions at chosen
// frames, and ExpectTraces does so for a table of cases, each on a new rig.
class AnimatorTest : public EngineTest {
 protected:
  // Plain pointers to things that live in the world. After DestroyImmediate on Object all three
  // dangle and must not be used.
  struct Rig {
    GameObject* Object = nullptr;
    Animator* Anim = nullptr;
    Fighter* Ears = nullptr;
  };

  // Clip events name their method by text, so each name used by the rig's clips is tied to a
  // Fighter method here, before any animator plays.
  void SetUp() override {
    world.ClipMethods().Declare("Strike", &Fighter::Strike);
    world.ClipMethods().Declare("Footstep", &Fighter::Footstep);
    world.ClipMethods().Declare("Fall", &Fighter::Fall);
  }

  // Without a controller the object gets the fixture's shared rig. Several objects may share one
  // controller, since the state of play belongs to each animator.
  Rig MakeRig(std::shared_ptr<const RuntimeAnimatorController> controller = nullptr, const std::string& name = "Survivor") {
    Rig r;
    r.Object = &world.CreateObject(name);
    r.Ears = &r.Object->AddComponent<Fighter>();
    r.Anim = &r.Object->AddComponent<Animator>();
    if (controller) {
      r.Anim->SetController(std::move(controller));
    } else {
      r.Anim->SetController(rig);
    }
    return r;
  }

  // "Idle>Run 0.1875 | Death 0.125 [Footstep 0]": the base layer's state (and the one a
  // transition goes to), its normalised time, the death layer unless it is alive, and the events
  // heard since the last line.
  static std::string Line(Rig& r) {
    const Animator& a = *r.Anim;
    const AnimatorStateInfo now = a.GetCurrentAnimatorStateInfo(0);
    std::string line = StateName(a, 0, now.ShortNameHash);
    // The next state is asked for during a transition only. Outside one its hash is 0, which names
    // no state.
    if (a.IsInTransition(0)) line += ">" + StateName(a, 0, a.GetNextAnimatorStateInfo(0).ShortNameHash);
    line += " " + Number(now.NormalizedTime);
    const AnimatorStateInfo death = a.GetCurrentAnimatorStateInfo(1);
    // The death layer rests in "Alive" for most cases, so it is left out there to keep the
    // expected lines short.
    if (!death.IsName("Alive")) line += " | " + StateName(a, 1, death.ShortNameHash) + " " + Number(death.NormalizedTime);
    for (std::size_t i = 0; i < r.Ears->Heard.size(); ++i) line += (i == 0 ? " [" : ", ") + r.Ears->Heard[i];
    if (!r.Ears->Heard.empty()) line += "]";
    // Clearing makes each event show up in one line. It also means that a second call in the same
    // frame would return a line without the events.
    r.Ears->Heard.clear();
    return line;
  }

  // Frames 1..frames of 1/8 s; the action of frame f runs just before it.
  std::vector<std::string> Trace(Rig& r, int frames, const Actions& actions = {}) {
    std::vector<std::string> lines;
    for (int f = 1; f <= frames; ++f) {
      // Frames are counted from 1 at the start of this call, not from the start of the world, so a
      // second Trace on the same rig begins again at 1.
      if (const auto it = actions.find(f); it != actions.end()) it->second(*r.Anim);
      // One frame is 1/8 s, which binary floating point holds exactly. With clips of 2, 1 and 0.5
      // s the normalised times are exact too, so they can be compared as text: 0.125 / 2 gives
      // 0.0625 for the idle.
      Step(kRigFrame);
      lines.push_back(Line(r));
    }
    return lines;
  }

  struct TraceCase {
    const char* Name;
    Actions Do;
    std::vector<std::string> Expected;
  };
  // Each case on a rig of its own.
  void ExpectTraces(const std::vector<TraceCase>& cases) {
    for (const auto& c : cases) {
      Rig r = MakeRig();
      // The number of expected lines decides how many frames are played, so lengthening a case
      // takes nothing more than adding lines.
      EXPECT_EQ(Trace(r, static_cast<int>(c.Expected.size()), c.Do), c.Expected) << c.Name;
      // Removed before the next case, or the old animator would go on playing and writing to the
      // shared hook log during the later ones.
      world.DestroyImmediate(*r.Object);
    }
  }

  // Must stay above rig. Members are initialised in the order of declaration, and the initialiser
  // of rig hands this log to the hooks' makers.
  std::shared_ptr<HookLog> hooks = std::make_shared<HookLog>();
  ControllerPtr rig = AnimatorController::Build(RigDefinition(hooks));
};

// Returns an action with the value captured by copy, so the table can hold it after the call has
// ended.
const auto kSpeed = [](float v) { return [v](Animator& a) { a.SetFloat("Speed", v); }; };
const auto kAttack = [](Animator& a) { a.SetTrigger("Attack"); };

// A frame first moves the state, raising the events it passes, and then tests the transitions.
// That is why the frame that starts the run shows the idle already at 0.125, and why an attack
// entered from the run can still come with the run's footstep. A state just entered stands at its
// start until the next frame.
TEST_F(AnimatorTest, TimingsTransitionsAndEvents) {
  // The fade to the run takes a quarter of the 2 s idle, 0.5 s or four frames: it begins in frame
  // 3 and is over in frame 7. The run's clip lasts 0.5 s and moves by 0.25 a frame meanwhile, so
  // it stands at 1 when the fade ends. The swing also moves by 0.25 a frame, or by 0.5 with a
  // multiplier of 2. Death moves by 0.125 and keeps counting beyond 1, because it does not loop
  // and has nowhere to go.
  ExpectTraces({
      {"the default state is entered in the first frame and moves from the next", {},
       {"Idle 0", "Idle 0.0625", "Idle 0.125"}},
      {"running cross-fades over a quarter of the idle; footsteps come once per loop, also during the fade",
       {{3, kSpeed(1.0f)}, {9, kSpeed(0.0f)}},
       {"Idle 0", "Idle 0.0625", "Idle>Run 0.125", "Idle>Run 0.1875 [Footstep 0]", "Idle>Run 0.25",
        "Idle>Run 0.3125 [Footstep 1]", "Run 1", "Run 1.25 [Footstep 0]", "Run>Idle 1.5", "Idle 0.0625 [Footstep 1]"}},
      {"an attack enters the swing at once, strikes halfway and idles at its end",
       {{3, kAttack}},
       {"Idle 0", "Idle 0.0625", "Swing 0", "Swing 0.25", "Swing 0.5 [Strike 25]", "Swing 0.75", "Idle 0",
        "Idle 0.0625"}},
      {"the attack speed multiplies the swing's speed",
       {{3, [](Animator& a) { a.SetFloat("AttackSpeed", 2.0f); a.SetTrigger("Attack"); }}},
       {"Idle 0", "Idle 0.0625", "Swing 0", "Swing 0.5 [Strike 25]", "Idle 0"}},
      {"a trigger set during the swing waits for a state that tests it", {{3, kAttack}, {5, kAttack}},
       {"Idle 0", "Idle 0.0625", "Swing 0", "Swing 0.25", "Swing 0.5 [Strike 25]", "Swing 0.75", "Idle 0", "Swing 0",
        "Swing 0.25"}},
      {"a trigger set during a cross-fade waits for its end", {{3, kSpeed(1.0f)}, {4, kAttack}},
       {"Idle 0", "Idle 0.0625", "Idle>Run 0.125", "Idle>Run 0.1875 [Footstep 0]", "Idle>Run 0.25",
        "Idle>Run 0.3125 [Footstep 1]", "Run 1", "Swing 0 [Footstep 0]", "Swing 0.25"}},
      {"death plays once on its own layer; the any-state transition does not enter it again",
       {{3, [](Animator& a) { a.SetBool("IsDead", true); }}},
       {"Idle 0", "Idle 0.0625", "Idle 0.125 | Death 0", "Idle 0.1875 | Death 0.125", "Idle 0.25 | Death 0.25",
        "Idle 0.3125 | Death 0.375", "Idle 0.375 | Death 0.5", "Idle 0.4375 | Death 0.625", "Idle 0.5 | Death 0.75",
        "Idle 0.5625 | Death 0.875", "Idle 0.625 | Death 1 [Fall]", "Idle 0.6875 | Death 1.125"}},
      {"the animator's speed scales every state", {{2, [](Animator& a) { a.SetSpeed(2.0f); }}, {3, kAttack}},
       {"Idle 0", "Idle 0.125", "Swing 0", "Swing 0.5 [Strike 25]", "Idle 0"}},
      {"a disabled animator stands still and goes on where it was",
       {{2, [](Animator& a) { a.SetEnabled(false); }}, {4, [](Animator& a) { a.SetEnabled(true); }}},
       {"Idle 0", "Idle 0", "Idle 0", "Idle 0.0625"}},
  });
}

// Play and CrossFade leave a request that takes effect in the next animation step, in place of
// that step's movement. Each layer can have its own request, as the case that plays Death and then
// Run shows.
TEST_F(AnimatorTest, PlayAndCrossFade) {
  // A cross-fade's duration is a share of the state being left: 0.125 of the 2 s idle is 0.25 s,
  // so it starts in frame 3 and is done in frame 5. A layer of -1 picks the layer that has the
  // state. An event at the exact starting point counts for a state just entered, so Play at 0.5
  // strikes with the move to 0.75, whereas a swing that reached 0.5 by itself has struck already
  // and does not strike again.
  ExpectTraces({
      {"Play at a normalised time starts there; an event right at the start comes with the first move",
       {{3, [](Animator& a) { a.Play("Swing", 0, 0.5f); }}},
       {"Idle 0", "Idle 0.0625", "Swing 0.5", "Swing 0.75 [Strike 25]", "Idle 0"}},
      {"Play of the state playing keeps its time; the frame it takes effect the state does not move",
       {{3, [](Animator& a) { a.Play("Idle"); }}}, {"Idle 0", "Idle 0.0625", "Idle 0.0625", "Idle 0.125"}},
      {"Play by full path on any layer, or by hash",
       {{2, [](Animator& a) { a.Play("Death.Death"); }},
        {3, [](Animator& a) { a.SetFloat("Speed", 1.0f); a.Play(Animator::StringToHash("Run"), 0, 0.25f); }}},
       {"Idle 0", "Idle 0.0625 | Death 0", "Run 0.25 | Death 0.125", "Run 0.5 | Death 0.25 [Footstep 0]"}},
      {"a cross-fade lasts its share of the state left", {{3, [](Animator& a) { a.CrossFade("Run", 0.125f); }}},
       {"Idle 0", "Idle 0.0625", "Idle>Run 0.0625", "Idle>Run 0.125 [Footstep 0]", "Run 0.5"}},
      {"a cross-fade of no duration switches at once, at its offset",
       {{3, [](Animator& a) { a.SetFloat("Speed", 1.0f); a.CrossFade("Run", 0.0f, -1, 0.5f); }}},
       {"Idle 0", "Idle 0.0625", "Run 0.5", "Run 0.75 [Footstep 1]"}},
      {"a cross-fade to the state playing starts it again", {{3, [](Animator& a) { a.CrossFade("Idle", 0.15f); }}},
       {"Idle 0", "Idle 0.0625", "Idle 0", "Idle 0.0625"}},
      {"Play back to the state being left drops the transition", {{3, kSpeed(1.0f)}, {5, [](Animator& a) { a.Play("Idle"); }}},
       {"Idle 0", "Idle 0.0625", "Idle>Run 0.125", "Idle>Run 0.1875 [Footstep 0]", "Idle 0.1875", "Idle>Run 0.25"}},
      {"Play elsewhere during a transition ends it first", {{3, kSpeed(1.0f)}, {5, [](Animator& a) { a.Play("Swing"); }}},
       {"Idle 0", "Idle 0.0625", "Idle>Run 0.125", "Idle>Run 0.1875 [Footstep 0]", "Swing 0", "Swing 0.25"}},
      {"a negative multiplier plays the state backward, raising no events",
       {{3, [](Animator& a) { a.SetFloat("AttackSpeed", -1.0f); a.Play("Swing", 0, 1.0f); }}},
       {"Idle 0", "Idle 0.0625", "Swing 1", "Swing 0.75", "Swing 0.5", "Swing 0.25"}},
      {"a state played before the first frame is entered instead of the default one, at its time",
       {{1, [](Animator& a) { a.Play("Death.Death", -1, 1.0f); }}}, {"Idle 0 | Death 1", "Idle 0.0625 | Death 1.125"}},
      {"the last request of a frame wins",
       {{3, [](Animator& a) { a.Play("Run"); a.Play("Swing"); }}}, {"Idle 0", "Idle 0.0625", "Swing 0"}},
  });
}

TEST_F(AnimatorTest, ExitTimesOfALoopComeOncePerLoop) {
  // A one-second looping wait that leaves for "Wave" once "Go" is set and the exit time comes.
  const auto controller = [](float exitTime) {
    // The exit time is spliced into the text between two raw strings. The hook catalogue is empty
    // because nothing here names a hook, and "Wave" shows that a state may do without a clip.
    const std::string text = R"({"name": "Waiter", "parameters": [{"name": "Go", "type": "bool"}],
        "clips": [{"name": "Wait", "length": 1}],
        "layers": [{"name": "Base", "machine": {"defaultState": "Wait", "states": [
          {"name": "Wait", "clip": "Wait", "loop": true, "transitions": [
            {"to": "Wave", "exitTime": )" + Number(exitTime) + R"(, "conditions": [{"parameter": "Go", "mode": "if"}]}]},
          {"name": "Wave"}]}}]})";
    return ReadAnimatorController(text, {});
  };
  // The wait lasts 1 s, so in frame f it stands at (f - 1) / 8. Exit time 0.5 is reached in frame
  // 5 and again at 1.5 in frame 13. Exit time 0 is not met by entering the state, but by the
  // loop's return to its start at 1, in frame 9.
  const struct {
    float ExitTime;
    int GoFrame;
    int WaveFrame;
  } cases[] = {
      {0.5f, 1, 5},    // halfway through the first loop
      {0.5f, 5, 5},    // set just in time
      {0.5f, 6, 13},   // just missed: halfway through the second loop
      {0.0f, 1, 9},    // the start of the next loop
      {1.5f, 1, 13},   // from 1 on it is a point of time, not of each loop
      {1.5f, 20, 20},  // and holds from then on
  };
  for (const auto& c : cases) {
    GameObject& o = world.CreateObject("Waiter");
    Animator& a = o.AddComponent<Animator>();
    a.SetController(controller(c.ExitTime));
    int wave = 0;
    // Stops at the first frame that shows "Wave". If it does not come within 24 frames, wave stays
    // 0 and matches no row.
    for (int f = 1; f <= 24 && wave == 0; ++f) {
      // Set before the step, so the transition can already be taken in this same frame.
      if (f == c.GoFrame) a.SetBool("Go", true);
      Step(kRigFrame);
      if (a.GetCurrentAnimatorStateInfo(0).IsName("Wave")) wave = f;
    }
    EXPECT_EQ(wave, c.WaveFrame) << "exit time " << c.ExitTime << ", go in frame " << c.GoFrame;
    world.DestroyImmediate(o);
  }
}

// A faulty request costs one warning and changes nothing. All cases use the same animator, and the
// checks after the loop would show anything that one of them left behind.
TEST_F(AnimatorTest, UnknownStatesAndLayersAreRefusedWithAWarning) {
  Rig r = MakeRig();
  // Counts all warnings logged so far. The cases compare the count before and after a call, so
  // earlier warnings do not disturb them.
  const auto warnings = [&] {
    int n = 0;
    for (const auto& line : engine.log->Lines()) n += line.Channel == EngineLogChannel::Warning ? 1 : 0;
    return n;
  };
  // Each call is right except for one thing. "Idle" exists, for example, but layer 2 does not, as
  // the rig's layers are 0 and 1.
  const struct {
    const char* Name;
    std::function<void(Animator&)> Do;
  } cases[] = {
      {"unknown state", [](Animator& a) { a.Play("Jump"); }},
      {"state of another layer", [](Animator& a) { a.Play("Death", 0); }},
      {"no such layer", [](Animator& a) { a.CrossFade("Idle", 0.1f, 2); }},
      {"unknown parameter", [](Animator& a) { a.SetFloat("Sped", 1.0f); }},
      {"parameter of another type", [](Animator& a) { a.SetInteger("Speed", 1); }},
      {"a bool is no trigger", [](Animator& a) { a.SetTrigger("IsDead"); }},
      {"IK goals outside the IK pass", [](Animator& a) { a.SetIKPositionWeight(AvatarIKGoal::LeftHand, 1.0f); }},
  };
  for (const auto& c : cases) {
    const int before = warnings();
    c.Do(*r.Anim);
    EXPECT_EQ(warnings(), before + 1) << c.Name;
  }
  // No request is left waiting: the animator enters its default state and moves on as if nothing
  // had been asked.
  EXPECT_EQ(Trace(r, 2), (std::vector<std::string>{"Idle 0", "Idle 0.0625"}));
  EXPECT_EQ(r.Anim->GetFloat("Speed"), 0.0f);
  EXPECT_FALSE(r.Anim->GetBool("IsDead"));
  EXPECT_EQ(r.Anim->GetIKPositionWeight(AvatarIKGoal::LeftHand), 0.0f);
}

// The attack is set before frame 3, so the swing is the current state in frames 3 to 6 and the
// bool is true in just those.
TEST_F(AnimatorTest, HooksHearStatesAndMachinesInOrder) {
  Rig r = MakeRig();
  std::vector<bool> inAttack;
  for (int f = 1; f <= 8; ++f) {
    if (f == 3) r.Anim->SetTrigger("Attack");
    Step(kRigFrame);
    inAttack.push_back(r.Anim->GetBool("InAttackState"));
  }
  // On the way in the machine is entered first, then its hook hears the state, then the state's
  // own hook does. On the way out the order is reversed. The frame that enters the swing has an
  // update at 0 as well, while the frame that leaves it has none.
  EXPECT_EQ(hooks->Lines, (std::vector<std::string>{
                              "combat machine-enter Base.Combat", "combat enter Swing", "swing enter Swing",
                              "swing update Swing 0", "swing update Swing 0.25", "swing update Swing 0.5",
                              "swing update Swing 0.75", "swing exit Swing", "combat exit Swing",
                              "combat machine-exit Base.Combat"}));
  EXPECT_EQ(inAttack, (std::vector<bool>{false, false, true, true, true, true, false, false}));
}

TEST_F(AnimatorTest, MachinesEnteredAndLeftAreThoseBetweenTheStates) {
  // Top, and Outer { Side, Inner { Deep } }, with a recording hook on each machine.
  const StateHookCatalog catalog{
      {"outer", [this] { return std::unique_ptr<StateHook>(std::make_unique<RecordingHook>(hooks, "outer", false)); }},
      {"inner", [this] { return std::unique_ptr<StateHook>(std::make_unique<RecordingHook>(hooks, "inner", false)); }}};
  const auto controller = ReadAnimatorController(R"({"name": "Nest", "layers": [{"name": "Base", "machine": {
      "defaultState": "Top", "states": [{"name": "Top"}],
      "machines": [{"name": "Outer", "defaultState": "Side", "hooks": ["outer"], "states": [{"name": "Side"}],
                    "machines": [{"name": "Inner", "defaultState": "Deep", "hooks": ["inner"], "states": [{"name": "Deep"}]}]}]}}]})",
                                                 catalog);
  Animator& a = world.CreateObject("Nest").AddComponent<Animator>();
  a.SetController(controller);
  // The first frame enters "Top". Without it the first Play would replace the default state, and
  // the case would not be a move between two states.
  Step(kRigFrame);
  // The cases build on each other: each one starts in the state where the one before ended, so
  // they cannot be reordered or run alone. A move enters or leaves the machines that hold just one
  // of the two states. From Deep to Side that is Inner, since Outer holds both.
  const struct {
    const char* Name;
    std::function<void(Animator&)> Do;
    std::vector<std::string> Heard;
  } cases[] = {
      {"into a machine inside another: both entered, outermost first",
       [](Animator& a) { a.Play("Deep"); },
       {"outer machine-enter Base.Outer", "inner machine-enter Base.Outer.Inner", "outer enter Deep", "inner enter Deep"}},
      {"to a state of the outer machine: only the inner one left",
       [](Animator& a) { a.Play("Side"); },
       {"inner exit Deep", "outer exit Deep", "inner machine-exit Base.Outer.Inner", "outer enter Side"}},
      {"out to the layer's own machine", [](Animator& a) { a.Play("Top"); }, {"outer exit Side", "outer machine-exit Base.Outer"}},
      {"a cross-fade into a machine enters it as it begins", [](Animator& a) { a.CrossFade("Deep", 0.25f); },
       {"outer machine-enter Base.Outer", "inner machine-enter Base.Outer.Inner", "outer enter Deep", "inner enter Deep"}},
      {"and leaves nothing when it ends", [](Animator&) {}, {}},
  };
  for (const auto& c : cases) {
    hooks->Lines.clear();
    c.Do(a);
    // Two frames, so that a call repeated or delayed into the frame after the change would be
    // recorded too.
    StepFrames(2, kRigFrame);
    EXPECT_EQ(hooks->Lines, c.Heard) << c.Name;
  }
  // The cross-fade of the fourth case is over by now, and its end raised no calls, as the machine
  // had been entered when the fade began.
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Base.Outer.Inner.Deep"));
  EXPECT_FALSE(a.IsInTransition(0));
}

// A hook that pins its state to a parameter each frame, as the riding poses do.
class PinHook final : public StateHook {
 public:
  // Play during an update is not carried out on the spot, which would change the state while its
  // hooks are running. It waits for the next frame, so a new value of "Speed" shows one frame
  // late.
  void OnStateUpdate(Animator& a, const AnimatorStateInfo& s, int layer) override {
    a.Play(s.ShortNameHash, layer, a.GetFloat("Speed"));
  }
};

// A hook that fails, or destroys its own animator's object, on entering.
class FaultyHook final : public StateHook {
 public:
  explicit FaultyHook(bool destroy) : destroy_(destroy) {}
  void OnStateEnter(Animator& a, const AnimatorStateInfo&, int) override {
    if (destroy_) {
      a.GetWorld().DestroyImmediate(a.GetGameObject());
      // The animator is gone after the line above, so the hook must return without touching it
      // again.
      return;
    }
    throw std::runtime_error("no bow");
  }

 private:
  bool destroy_;
};

TEST_F(AnimatorTest, HooksMayPlayFailOrDestroyTheirAnimator) {
  // Puts a single hook on States[1], the run, in a rig that is otherwise unchanged. The definition
  // goes on using the fixture's log for its other hooks.
  auto withRunHook = [&](StateHookFactory hook) {
    AnimatorControllerDefinition d = RigDefinition(hooks);
    d.Layers[0].Machine.States[1].Hooks = {std::move(hook)};
    return AnimatorController::Build(std::move(d));
  };
  {
    Rig r = MakeRig(std::make_shared<PlainController>(withRunHook(MakeHookFactory<PinHook>("pin"))));
    // Run is entered in frame 2 at 0, and its update asks for 0.25, which frame 3 shows. The value
    // 0.75 is written before frame 5, read by that frame's update and seen in frame 6.
    const Actions pin{{2, [](Animator& a) { a.Play("Run"); a.SetFloat("Speed", 0.25f); }},
                      {5, kSpeed(0.75f)}};
    // A request from an update takes effect in the next frame.
    EXPECT_EQ(Trace(r, 6, pin), (std::vector<std::string>{"Idle 0", "Run 0", "Run 0.25", "Run 0.25", "Run 0.25", "Run 0.75"}));
    world.DestroyImmediate(*r.Object);
  }
  {
    Rig r = MakeRig(std::make_shared<PlainController>(withRunHook({"fails", [] { return std::make_unique<FaultyHook>(false); }})));
    // The exception does not stop the animator: the run was entered, goes on moving and raises its
    // footstep as usual.
    EXPECT_EQ(Trace(r, 4, {{2, [](Animator& a) { a.Play("Run"); a.SetFloat("Speed", 1.0f); }}}),
              (std::vector<std::string>{"Idle 0", "Run 0", "Run 0.25 [Footstep 0]", "Run 0.5"}));
    const auto errors = TakeErrors();
    // One error, as entering happens once. The assert guards the index in the next line.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Exception in a state hook's OnStateEnter on 'Survivor': no bow");
    world.DestroyImmediate(*r.Object);
  }
  {
    Rig r = MakeRig(std::make_shared<PlainController>(withRunHook({"destroys", [] { return std::make_unique<FaultyHook>(true); }})));
    // Taken while the animator still exists. After the object is destroyed this reference reads
    // empty, whereas r.Anim would be a dangling pointer.
    const Ref<Animator> animator(r.Anim);
    Step(kRigFrame);
    r.Anim->Play("Run");
    // The first of these frames enters the run and destroys the object in the middle of its own
    // animation. The second checks that the world carries on without it.
    StepFrames(2, kRigFrame);
    EXPECT_FALSE(animator);
  }
}

// SetController must leave the old controller, parameters and states in place when making the new
// hooks throws, so that a failed change does not leave an animator half switched.
TEST_F(AnimatorTest, AHookMakerThatThrowsLeavesTheAnimatorAsItWas) {
  Rig r = MakeRig();
  r.Anim->SetFloat("Speed", 1.0f);
  StepFrames(3, kRigFrame);
  // Drops the footsteps of the first three frames, which would otherwise appear in the line
  // compared at the end.
  r.Ears->Heard.clear();
  AnimatorControllerDefinition d = RigDefinition(hooks);
  // The maker exists but throws when called. The return type has to be written, since a body that
  // does nothing but throw would be deduced as returning void and would not fit the factory.
  d.Layers[0].Machine.States[0].Hooks = {{"broken", []() -> std::unique_ptr<StateHook> { throw std::runtime_error("no"); }}};
  EXPECT_THROW(r.Anim->SetController(AnimatorController::Build(std::move(d))), std::runtime_error);
  EXPECT_EQ(&r.Anim->Controller()->Controller(), rig.get());
  EXPECT_EQ(r.Anim->GetFloat("Speed"), 1.0f);
  // The idle moved in frames 2 and 3 to 0.125 and now goes on to 0.1875 with its transition still
  // running, so not even the time of play was lost.
  EXPECT_EQ(Trace(r, 1), (std::vector<std::string>{"Idle>Run 0.1875"}));
}

TEST_F(AnimatorTest, ParametersByNameAndHashAndRebind) {
  Rig r = MakeRig();
  Animator& a = *r.Anim;
  EXPECT_EQ(a.GetFloat("AttackSpeed"), 1.0f);
  a.SetFloat(Animator::StringToHash("Speed"), 0.5f);
  a.SetBool("IsDead", true);
  a.SetTrigger(Animator::StringToHash("Attack"));
  EXPECT_EQ(a.GetFloat("Speed"), 0.5f);
  EXPECT_TRUE(a.GetBool(Animator::StringToHash("IsDead")));
  EXPECT_TRUE(a.GetBool("Attack"));  // a trigger reads as whether it is set
  a.ResetTrigger("Attack");
  EXPECT_FALSE(a.GetBool("Attack"));
  EXPECT_TRUE(a.HasParameter(Animator::StringToHash("InAttackState")));
  EXPECT_FALSE(a.HasParameter(Animator::StringToHash("inAttackState")));
  EXPECT_EQ(a.Parameters().size(), 5u);

  // Put back to 0 so that the attack, and not the run, is what takes the animator out of the idle.
  a.SetFloat("Speed", 0.0f);
  a.SetTrigger("Attack");
  a.SetFloat("AttackSpeed", 2.0f);
  // Frame 1 enters the idle and tests no transition yet, frame 2 enters the swing, and frame 3
  // moves it by 0.125 s x 2 / 0.5 s = 0.5, where the strike lies. A fourth frame would already end
  // the swing.
  StepFrames(3, kRigFrame);
  ASSERT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Swing"));
  EXPECT_TRUE(a.GetBool("InAttackState"));
  // Rebind: parameters at their defaults and every layer at its default state, without hooks.
  a.Rebind();
  EXPECT_EQ(a.GetFloat("Speed"), 0.0f);
  EXPECT_EQ(a.GetFloat("AttackSpeed"), 1.0f);
  EXPECT_FALSE(a.GetBool("IsDead"));
  EXPECT_FALSE(a.GetBool("InAttackState"));
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Idle"));
  // The single strike came from frame 3. Rebind adds no event of its own.
  EXPECT_EQ(r.Ears->Heard, (std::vector<std::string>{"Strike 25"}));  // the swing at twice the speed
  r.Ears->Heard.clear();
  EXPECT_EQ(Trace(r, 2), (std::vector<std::string>{"Idle 0", "Idle 0.0625"}));
}

// The damped value covers a share of the remaining way that depends on time alone: what is left is
// multiplied by e^(-dt / damping). Multiplying such factors adds up their times, so four steps of
// 0.125 s and one of 0.5 s end at the same value. No frame is stepped here, because SetFloat does
// the work in the call itself.
TEST_F(AnimatorTest, DampedFloatsApproachAlikeWhateverTheFrameTimes) {
  Rig r = MakeRig();
  Animator& a = *r.Anim;
  const struct {
    float Damping;
    std::vector<float> Steps;
    float Expected;
  } cases[] = {
      {0.0f, {0.016f}, 1.0f},                                    // no damping: at once
      {0.5f, {0.125f}, 0.22119922f},                             // 1 - e^(-1/4)
      {0.5f, {0.125f, 0.125f, 0.125f, 0.125f}, 0.63212056f},     // 1 - e^(-1)
      {0.5f, {0.5f}, 0.63212056f},                               // the same in one step
      {0.5f, {0.0625f, 0.1875f, 0.03125f, 0.21875f}, 0.63212056f},  // and in uneven ones
      {0.1f, {0.125f}, 0.71349520f},
      {0.5f, {-0.125f}, 0.0f},                                   // time does not run back
  };
  for (const auto& c : cases) {
    // The form without damping sets the value at once, which gives each case the same start.
    a.SetFloat("Speed", 0.0f);
    for (const float dt : c.Steps) a.SetFloat("Speed", 1.0f, c.Damping, dt);
    // The factors are rounded at each step, so the result may differ in the last digits and is
    // compared with a tolerance.
    EXPECT_NEAR(a.GetFloat("Speed"), c.Expected, 1e-6f) << c.Damping << " over " << c.Steps.size() << " steps";
  }
  // From above and toward a negative value alike.
  a.SetFloat("Speed", 2.0f);
  a.SetFloat("Speed", -1.0f, 0.25f, 0.25f);
  // The way from 2 to -1 is 3 long. After one damping time 3 / e, about 1.104, is left, which puts
  // the value near 0.104.
  EXPECT_NEAR(a.GetFloat("Speed"), -1.0f + 3.0f * std::exp(-1.0f), 1e-6f);
}

TEST_F(AnimatorTest, StateInfoAndLayers) {
  Rig r = MakeRig();
  Animator& a = *r.Anim;
  EXPECT_EQ(a.LayerCount(), 2);
  EXPECT_EQ(a.GetLayerIndex("Base"), 0);
  EXPECT_EQ(a.GetLayerIndex("Death"), 1);
  EXPECT_EQ(a.GetLayerIndex("death"), -1);
  EXPECT_EQ(a.GetLayerName(1), "Death");
  // Reading the state of a layer that does not exist throws, unlike Play and CrossFade, which log
  // a warning and go on.
  EXPECT_THROW(a.GetCurrentAnimatorStateInfo(2), std::out_of_range);

  // Before the first frame the default states stand at their start.
  AnimatorStateInfo idle = a.GetCurrentAnimatorStateInfo(0);
  EXPECT_TRUE(idle.IsName("Idle"));
  EXPECT_TRUE(idle.IsName("Base.Idle"));
  EXPECT_EQ(idle.Length, 2.0f);
  EXPECT_TRUE(idle.Loop);
  EXPECT_TRUE(idle.IsTag(""));

  a.SetFloat("AttackSpeed", 4.0f);
  a.SetTrigger("Attack");
  // Two frames are needed, as the first enters the idle and the second takes the attack.
  StepFrames(2, kRigFrame);
  const AnimatorStateInfo swing = a.GetCurrentAnimatorStateInfo(0);
  EXPECT_TRUE(swing.IsName("Swing"));
  EXPECT_TRUE(swing.IsName("Base.Combat.Swing"));
  // A state answers to its short name or to its full path from the layer down, but not to a part
  // of that path.
  EXPECT_FALSE(swing.IsName("Combat.Swing"));
  EXPECT_TRUE(swing.IsTag("Attack"));
  EXPECT_EQ(swing.Speed, 1.0f);
  // The speed set on the state and the parameter that multiplies it are reported apart. Length
  // takes both into account, so a caller who wants the clip's own length multiplies them back in,
  // as the check below the next one does.
  EXPECT_EQ(swing.SpeedMultiplier, 4.0f);
  EXPECT_EQ(swing.Length, 0.125f);  // a 0.5 s clip at four times the speed
  EXPECT_EQ(swing.Length * swing.SpeedMultiplier, 0.5f);
  EXPECT_FALSE(swing.Loop);
  EXPECT_FALSE(a.IsInTransition(0));
  // Without a transition there is no next state, and the info that comes back has a hash of 0.
  EXPECT_EQ(a.GetNextAnimatorStateInfo(0).ShortNameHash, 0);

  // Asked for between frames, so IsInTransition turns true with the step that follows and not with
  // the call.
  a.CrossFade("Run", 1.0f);
  Step(kRigFrame);
  EXPECT_TRUE(a.IsInTransition(0));
  EXPECT_TRUE(a.GetNextAnimatorStateInfo(0).IsName("Run"));
}

TEST_F(AnimatorTest, OverrideControllersPlayTheirClipsFromTheNextFrame) {
  auto overrides = std::make_shared<AnimatorOverrideController>(rig);
  // The event's time is in seconds of the clip. At 1 s long the clip moves by 0.125 a frame, so a
  // swing entered in frame 3 strikes in frame 9, at 0.75.
  const auto heavy = std::make_shared<const AnimationClip>(AnimationClip{"HeavyAttack", 1.0f, {{0.75f, {"Strike", 40.0f, 0, ""}}}});
  overrides->Set("Attack", heavy);
  Rig r = MakeRig(overrides);
  EXPECT_EQ(Trace(r, 10, {{3, kAttack}}),
            (std::vector<std::string>{"Idle 0", "Idle 0.0625", "Swing 0", "Swing 0.125", "Swing 0.25", "Swing 0.375",
                                      "Swing 0.5", "Swing 0.625", "Swing 0.75 [Strike 40]", "Swing 0.875"}));
  EXPECT_EQ(r.Anim->GetCurrentAnimatorStateInfo(0).Length, 1.0f);
  world.DestroyImmediate(*r.Object);
  // Back to the base clip in the middle of the swing: its length and events from the next move.
  Rig s = MakeRig(overrides);
  // The normalised time is what carries over when the clip changes. The swing stands at 0.375
  // after frame 6, and frame 7 moves it by 0.125 / 0.5 = 0.25 to 0.625. That passes the base
  // clip's strike at 0.5, which is therefore heard.
  EXPECT_EQ(Trace(s, 9, {{3, kAttack}, {7, [&](Animator&) { overrides->Set("Attack", nullptr); }}}),
            (std::vector<std::string>{"Idle 0", "Idle 0.0625", "Swing 0", "Swing 0.125", "Swing 0.25", "Swing 0.375",
                                      "Swing 0.625 [Strike 25]", "Swing 0.875", "Idle 0"}));
}

class DeathWatch final : public Behaviour {
 public:
  explicit DeathWatch(Animator& animator) : animator_(&animator) {}
  // The number of the frame in which the wait ended, or 0 while it is still going on.
  std::int64_t ShownAt = 0;

 protected:
  void Start() override { StartRoutine(Watch()); }

 private:
  // Waits for the death state, then for one play of it, as the death pop-up does.
  async::Task<void> Watch() {
    // The index is looked up once and copied into the condition, which runs again while the
    // routine waits.
    const int layer = animator_->GetLayerIndex("Death");
    co_await WaitUntil([this, layer] { return animator_->GetCurrentAnimatorStateInfo(layer).IsName("Death"); });
    // Length is read after the first wait, since before that the layer's current state would be
    // "Alive" and its length the wrong one.
    co_await WaitSeconds(animator_->GetCurrentAnimatorStateInfo(layer).Length);
    ShownAt = GetWorld().Time().FrameCount();
  }
  // A checked reference and not a pointer, as the routine outlives the call that created it and
  // the animator may be destroyed meanwhile.
  Ref<Animator> animator_;
};

TEST_F(AnimatorTest, DeathIsWaitedForOnePlay) {
  Rig r = MakeRig();
  DeathWatch& watch = r.Object->AddComponent<DeathWatch>(*r.Anim);
  std::vector<std::string> lines;
  for (int f = 1; f <= 12; ++f) {
    if (f == 3) r.Anim->SetBool("IsDead", true);
    Step(kRigFrame);
    // Noted before the frame's own line, because routines resume before the animation of the same
    // frame. The comparison needs the world's frame count to start with this loop, so no frame may
    // be stepped earlier.
    if (watch.ShownAt == f) lines.push_back("shown");
    lines.push_back(Line(r));
  }
  // Death is entered in frame 3's animation; the wait sees it after frame 4's updates and its
  // second of game time has gone by frame 12, once the fall was heard.
  EXPECT_EQ(lines.back(), "Idle 0.6875 | Death 1.125");
  EXPECT_EQ(lines[lines.size() - 2], "shown");
  EXPECT_EQ(lines[lines.size() - 3], "Idle 0.625 | Death 1 [Fall]");
  EXPECT_EQ(watch.ShownAt, 12);
}

// Records where in the frame it runs, and sets the IK goals from its pass.
class IkRig final : public Behaviour, public AnimatorIkReceiver {
 public:
  // Has to be set before the first frame, as each callback writes through it without a test for
  // null.
  std::vector<std::string>* Journal = nullptr;
  // The goals are written from inside the pass. Setting them outside it is refused with a warning,
  // as the case in the test of unknown states shows.
  void OnAnimatorIK(int layer) override {
    Journal->push_back("IK " + std::to_string(layer));
    Animator& a = *GetComponent<Animator>();
    a.SetLookAtWeight(1.0f, 0.7f, 0.9f, 1.0f, 1.0f);
    a.SetLookAtPosition({1.0f, 2.0f, 3.0f});
    a.SetIKPosition(AvatarIKGoal::RightHand, {0.5f, 1.0f, 0.0f});
    a.SetIKPositionWeight(AvatarIKGoal::RightHand, 1.0f);
    a.SetIKHintPositionWeight(AvatarIKHint::LeftElbow, 0.25f);
  }

 protected:
  void Update() override { Journal->push_back("Update"); }
  void LateUpdate() override { Journal->push_back("LateUpdate"); }
};

// The order matters to scripts: Update can still change parameters for this frame, the pass sees
// the animated pose, and LateUpdate comes after both.
TEST_F(AnimatorTest, TheIkPassRunsPerIkLayerBetweenAnimationAndLateUpdate) {
  Rig r = MakeRig();
  std::vector<std::string> journal;
  IkRig& ik = r.Object->AddComponent<IkRig>();
  ik.Journal = &journal;
  StepFrames(2, kRigFrame);
  // Only the base layer has its IK pass on.
  EXPECT_EQ(journal, (std::vector<std::string>{"Update", "IK 0", "LateUpdate", "Update", "IK 0", "LateUpdate"}));
  // The goals written during the pass can still be read after the frame has ended. Those not
  // written, like the left hand, stay at 0.
  const Animator& a = *r.Anim;
  EXPECT_EQ(a.GetLookAtWeights().Weight, 1.0f);
  EXPECT_EQ(a.GetLookAtWeights().Body, 0.7f);
  EXPECT_EQ(a.GetLookAtWeights().Head, 0.9f);
  EXPECT_EQ(a.GetLookAtPosition(), Vector3(1.0f, 2.0f, 3.0f));
  EXPECT_EQ(a.GetIKPosition(AvatarIKGoal::RightHand), Vector3(0.5f, 1.0f, 0.0f));
  EXPECT_EQ(a.GetIKPositionWeight(AvatarIKGoal::RightHand), 1.0f);
  EXPECT_EQ(a.GetIKPositionWeight(AvatarIKGoal::LeftHand), 0.0f);
  EXPECT_EQ(a.GetIKHintPositionWeight(AvatarIKHint::LeftElbow), 0.25f);

  journal.clear();
  // A disabled receiver is left out of the pass just as it is left out of the updates, so nothing
  // at all is written in this frame.
  ik.SetEnabled(false);
  Step(kRigFrame);
  EXPECT_TRUE(journal.empty());
  ik.SetEnabled(true);
  // The other way round, a disabled animator runs no pass, although the receiver is enabled and
  // gets its updates.
  r.Anim->SetEnabled(false);
  Step(kRigFrame);
  EXPECT_EQ(journal, (std::vector<std::string>{"Update", "LateUpdate"}));
}

TEST_F(AnimatorTest, HumanoidBonesAreLookedUpWhenBound) {
  Rig r = MakeRig();
  Transform& root = r.Object->GetTransform();
  GameObject& hips = world.CreateObject("Hips");
  hips.GetTransform().SetParent(&root);
  GameObject& head = world.CreateObject("Head");
  head.GetTransform().SetParent(&hips.GetTransform());
  EXPECT_FALSE(r.Anim->IsHuman());
  EXPECT_EQ(r.Anim->GetBoneTransform(HumanBodyBones::Head), nullptr);

  auto avatar = std::make_shared<Avatar>();
  // Bones are given as paths from the animator's object through the names of its children. A path
  // that leads nowhere is accepted and gives a null bone.
  avatar->Bones = {{HumanBodyBones::Hips, "Hips"}, {HumanBodyBones::Head, "Hips/Head"}, {HumanBodyBones::RightHand, "Hips/Hand_R"}};
  r.Anim->SetAvatar(avatar);
  EXPECT_TRUE(r.Anim->IsHuman());
  EXPECT_EQ(r.Anim->GetBoneTransform(HumanBodyBones::Head), &head.GetTransform());
  EXPECT_EQ(r.Anim->GetBoneTransform(HumanBodyBones::Hips), &hips.GetTransform());
  EXPECT_EQ(r.Anim->GetBoneTransform(HumanBodyBones::RightHand), nullptr);  // no such object
  EXPECT_EQ(r.Anim->GetBoneTransform(HumanBodyBones::LeftFoot), nullptr);   // not in the avatar

  // A bone added later is found by a rebind; a destroyed one reads empty.
  GameObject& hand = world.CreateObject("Hand_R");
  hand.GetTransform().SetParent(&hips.GetTransform());
  // The paths were resolved when the avatar was set, so an object that appears later is not found
  // until the next Rebind.
  EXPECT_EQ(r.Anim->GetBoneTransform(HumanBodyBones::RightHand), nullptr);
  r.Anim->Rebind();
  EXPECT_EQ(r.Anim->GetBoneTransform(HumanBodyBones::RightHand), &hand.GetTransform());
  world.DestroyImmediate(head);
  // The bone found earlier is not kept alive by the animator, and reading it after the object's
  // destruction gives null and not a stale pointer.
  EXPECT_EQ(r.Anim->GetBoneTransform(HumanBodyBones::Head), nullptr);
}

// The pivot is the midpoint of both feet in world space. If either foot is missing, it falls back
// to the position of the object.
TEST_F(AnimatorTest, ThePivotLiesBetweenTheFeetOrAtTheObject) {
  Rig r = MakeRig();
  Transform& root = r.Object->GetTransform();
  root.SetPosition({2.0f, 0.0f, 3.0f});
  EXPECT_EQ(r.Anim->PivotPosition(), Vector3(2.0f, 0.0f, 3.0f));  // no avatar

  GameObject& left = world.CreateObject("Foot_L", &root);
  left.GetTransform().SetLocalPosition({-0.2f, 0.1f, 0.4f});
  GameObject& right = world.CreateObject("Foot_R", &root);
  right.GetTransform().SetLocalPosition({0.2f, 0.1f, -0.2f});
  auto avatar = std::make_shared<Avatar>();
  avatar->Bones = {{HumanBodyBones::LeftFoot, "Foot_L"}};
  r.Anim->SetAvatar(avatar);
  EXPECT_EQ(r.Anim->PivotPosition(), Vector3(2.0f, 0.0f, 3.0f));  // one foot is not enough
  // A new avatar is made for the second setting, so the change goes through SetAvatar, which looks
  // the bones up again.
  avatar = std::make_shared<Avatar>();
  avatar->Bones = {{HumanBodyBones::LeftFoot, "Foot_L"}, {HumanBodyBones::RightFoot, "Foot_R"}};
  r.Anim->SetAvatar(avatar);
  // The feet stand at (1.8, 0.1, 3.4) and (2.2, 0.1, 2.8), and halfway between them is (2, 0.1,
  // 3.1).
  EXPECT_EQ(r.Anim->PivotPosition(), Vector3(2.0f, 0.1f, 3.1f));
}

TEST_F(AnimatorTest, AnimatorsGivenTheSameWritesPlayInLockstep) {
  // A rig of three models (a body and two attached ones), each with its own animator, written
  // through one fan-out as the client's sync context does; one of them reads the rig from JSON.
  std::vector<Rig> rigs = {MakeRig(nullptr, "Body"), MakeRig(nullptr, "Hair"),
                           MakeRig(std::make_shared<PlainController>(ReadAnimatorController(kRigJson, RigHooks(hooks))), "Beard")};
  // Passes one write to all animators before the world is stepped, so none of them plays a frame
  // with older parameters than the others.
  const auto each = [&](const std::function<void(Animator&)>& write) {
    for (Rig& r : rigs) write(*r.Anim);
  };
  std::vector<std::vector<std::string>> traces(rigs.size());
  for (int f = 1; f <= 16; ++f) {
    // The target is 1 in frames 3 to 9 and 0 otherwise. The frame time is passed in and not
    // measured, so all three damp by exactly the same amount.
    each([&](Animator& a) { a.SetFloat("Speed", f >= 3 && f < 10 ? 1.0f : 0.0f, 0.1f, kRigFrame); });
    if (f == 9 || f == 12) each(kAttack);
    Step(kRigFrame);
    for (std::size_t i = 0; i < rigs.size(); ++i) traces[i].push_back(Line(rigs[i]));
  }
  EXPECT_EQ(traces[1], traces[0]);
  EXPECT_EQ(traces[2], traces[0]);
  int strikes = 0;
  for (const auto& line : traces[0]) strikes += line.find("Strike 25") != std::string::npos ? 1 : 0;
  // Two attacks were set, and each must end in one strike. This keeps the test from passing on
  // three traces that are equal because nothing happened.
  EXPECT_EQ(strikes, 2);
  // Every model's hooks heard the same: each swing entered and left once per model.
  int entered = 0;
  for (const auto& line : hooks->Lines) entered += line == "swing enter Swing" ? 1 : 0;
  // All three rigs write to the same log, so two swings on three models give six entries.
  EXPECT_EQ(entered, 6);
}

TEST_F(AnimatorTest, ACopyPlaysTheSameControllerFromTheStart) {
  Rig r = MakeRig();
  auto avatar = std::make_shared<Avatar>();
  GameObject& head = world.CreateObject("Head");
  head.GetTransform().SetParent(&r.Object->GetTransform());
  avatar->Bones = {{HumanBodyBones::Head, "Head"}};
  r.Anim->SetAvatar(avatar);
  r.Anim->SetSpeed(2.0f);
  r.Anim->SetTrigger("Attack");
  StepFrames(2, kRigFrame);
  // Makes sure the original is in the middle of its swing, or the copy's fresh start below would
  // prove nothing.
  ASSERT_TRUE(r.Anim->GetBool("InAttackState"));

  GameObject& copy = world.Instantiate(*r.Object);
  Rig c{&copy, copy.GetComponent<Animator>(), copy.GetComponent<Fighter>()};
  ASSERT_NE(c.Anim, nullptr);
  // Settings such as the speed, the controller and the avatar are copied. The state of play and
  // the values of the parameters are not, so the copy begins with the defaults.
  EXPECT_EQ(c.Anim->Speed(), 2.0f);
  EXPECT_FALSE(c.Anim->GetBool("InAttackState"));
  // The copy looks its bones up below its own object. Had it taken over the original's, it would
  // move the wrong head.
  EXPECT_EQ(c.Anim->GetBoneTransform(HumanBodyBones::Head), copy.GetTransform().Find("Head"));
  EXPECT_NE(c.Anim->GetBoneTransform(HumanBodyBones::Head), &head.GetTransform());
  // At twice the speed one frame moves the 2 s idle by 0.125 x 2 / 2 = 0.125, after a first frame
  // that enters it at 0.
  EXPECT_EQ(Trace(c, 2), (std::vector<std::string>{"Idle 0", "Idle 0.125"}));
}

}  // namespace
}  // namespace cairn::engine::test
