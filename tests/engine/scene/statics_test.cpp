// World-scoped statics (each world its own, gone with it after its objects), registries that
// objects join and leave, instance slots, and clip methods called by name.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/engine/engine_harness.h"
#include "tests/support/engine/recorder.h"

namespace cairn::engine::test {

// Statics are made on first Get, one per world and type, and the tests reach them directly, from
// component callbacks and through registries and slots. Anchor joins a registry when enabled and
// leaves it when disabled, so switching objects on and off drives the membership that is checked.
// The clip method test first declares methods under names, then sends those names to one object
// and reads a shared log to see which components answered and in what order.
int& OtherFilesSlot(World& world);  // statics_other_file.cpp: its own FileSlot

namespace {

struct FileSlot {
  // Differs from the initial value in the other file, so a read tells which of the two types was
  // made.
  int Value = 1;
};

// Declared ahead because Anchors holds a registry of Anchor, while Anchor's callbacks in turn need
// Anchors to be complete.
class Anchor;
struct Anchors {
  ObjectRegistry<Anchor> All;
};

class Anchor : public Behaviour {
 protected:
  void OnEnable() override { GetWorld().Statics().Get<Anchors>().All.Join(*this); }
  void OnDisable() override { GetWorld().Statics().Get<Anchors>().All.Leave(*this); }
};

struct Counter {
  // A static whose constructor takes a World is given the one it belongs to; FileSlot and Watcher
  // are made without arguments.
  explicit Counter(World& w) : world(&w) {}
  World* world;
  int value = 0;
};

struct Watcher {
  std::vector<std::string>* log = nullptr;
  ~Watcher() {
    // Get makes the Watcher before the test can set its log, so the pointer is null until then.
    if (log != nullptr) log->push_back("watcher gone");
  }
};

class UsesStaticsWhenDestroyed : public Behaviour {
 public:
  std::vector<std::string>* log = nullptr;

 protected:
  void OnDestroy() override {
    // Runs while the world is being torn down, so it reads 5 only if the statics outlive the
    // objects.
    log->push_back("destroyed with counter " + std::to_string(GetWorld().Statics().Get<Counter>().value));
  }
};

TEST(WorldStatics, SameNamedTypesOfTwoFilesHaveAnEntryEach) {
  EngineHarness engine;
  engine.world.Statics().Get<FileSlot>().Value = 5;
  // If entries were told apart by type name, this would read the 5 just written instead of 2.
  EXPECT_EQ(OtherFilesSlot(engine.world), 2) << "the other file's type is made apart";
  OtherFilesSlot(engine.world) = 7;
  EXPECT_EQ(engine.world.Statics().Get<FileSlot>().Value, 5);
}

TEST(WorldStatics, EachWorldHasItsOwnAndTheyGoAfterItsObjects) {
  std::vector<std::string> log;
  {
    // Both worlds end with this block while the log outside lives on to be checked. The second
    // goes first and writes nothing, since it has neither a Watcher nor a logging component.
    EngineHarness first;
    EngineHarness second;
    first.world.Statics().Get<Counter>().value = 5;
    EXPECT_EQ(second.world.Statics().Get<Counter>().value, 0) << "no sharing between worlds";
    EXPECT_EQ(first.world.Statics().Get<Counter>().world, &first.world) << "made with its world";
    // Find does not create the entry, unlike Get on the next line, which does.
    EXPECT_EQ(first.world.Statics().Find<Watcher>(), nullptr);
    first.world.Statics().Get<Watcher>().log = &log;
    first.world.CreateObject("o").AddComponent<UsesStaticsWhenDestroyed>().log = &log;
    second.world.Statics().Get<Counter>().value = 9;
    second.world.Statics().Reset<Counter>();
    EXPECT_EQ(second.world.Statics().Get<Counter>().value, 0) << "reset makes a fresh one";
  }
  EXPECT_EQ(log, (std::vector<std::string>{"destroyed with counter 5", "watcher gone"}));
}

TEST(WorldStatics, RegistriesFollowEnableAndWalkInJoiningOrder) {
  EngineHarness h;
  auto& registry = h.world.Statics().Get<Anchors>().All;
  GameObject& a = h.world.CreateObject("a");
  Anchor& first = a.AddComponent<Anchor>();
  Anchor& second = h.world.CreateObject("b").AddComponent<Anchor>();
  Anchor& third = h.world.CreateObject("c").AddComponent<Anchor>();
  EXPECT_EQ(registry.Items(), (std::vector<Anchor*>{&first, &second, &third}));
  registry.Join(first);
  EXPECT_EQ(registry.Count(), 3u) << "joining twice keeps one place";

  a.SetActive(false);
  EXPECT_EQ(registry.Items(), (std::vector<Anchor*>{&second, &third}));
  a.SetActive(true);
  EXPECT_EQ(registry.Items(), (std::vector<Anchor*>{&second, &third, &first})) << "rejoins at the end";

  // Leaving and joining during a walk.
  std::vector<Anchor*> visited;
  Anchor* late = nullptr;
  // The walk starts from second, third, first. During the first visit third leaves and late joins
  // at the end, so the change happens in the very list being walked.
  registry.ForEach([&](Anchor& anchor) {
    visited.push_back(&anchor);
    if (&anchor == &second) {
      registry.Leave(third);
      late = &h.world.CreateObject("late").AddComponent<Anchor>();
    }
  });
  EXPECT_EQ(visited, (std::vector<Anchor*>{&second, &first})) << "third left, late joined after the walk began";
  EXPECT_EQ(registry.Items(), (std::vector<Anchor*>{&second, &first, late}));

  // A member destroyed without leaving is skipped.
  h.world.DestroyImmediate(second.GetGameObject());
  // During the walk third was taken out by hand though its component stayed enabled, so nothing
  // else puts it back. It returns at the end, after late.
  registry.Join(third);
  int walked = 0;
  // A visit that returns a bool can end the walk: the first gives 1 < 2 and goes on, the second
  // gives 2 < 2 and stops, leaving the third member unvisited.
  registry.ForEach([&](Anchor&) { return ++walked < 2; });
  EXPECT_EQ(walked, 2) << "a walk stops when the visit says so";
  EXPECT_EQ(registry.Items(), (std::vector<Anchor*>{&first, late, &third}));
}

TEST(WorldStatics, InstanceSlotsReadEmptyOnceTheirObjectIsDestroyed) {
  EngineHarness h;
  auto& slot = h.world.Statics().Get<InstanceSlot<Anchor>>();
  Anchor& one = h.world.CreateObject("one").AddComponent<Anchor>();
  slot.Instance = &one;
  EXPECT_EQ(slot.Instance.Get(), &one);
  // The step lets the destruction take effect. Nothing clears the slot by hand; it reads empty
  // because its object is gone.
  h.world.Destroy(one.GetGameObject());
  h.driver.Step();
  EXPECT_FALSE(slot.Instance);
}

// --- clip methods ---

class Attacker : public Behaviour {
 public:
  std::vector<std::string>* log = nullptr;
  // Virtual, so the pointer &Attacker::SendEvent declared below still calls the override on a
  // BossAttacker.
  virtual void SendEvent() { log->push_back(Name() + ": hit"); }
  void Sound(const std::string& type) { log->push_back(Name() + ": sound " + type); }
  void Count(int n) { log->push_back(Name() + ": count " + std::to_string(n)); }
  void Weight(float w) { log->push_back(Name() + ": weight " + std::to_string(w)); }
};

class BossAttacker : public Attacker {
 public:
  void SendEvent() override { log->push_back(Name() + ": boss hit"); }
};

class Visuals : public Behaviour {
 public:
  std::vector<std::string>* log = nullptr;
  void Sound(std::string_view type) { log->push_back(Name() + ": visuals sound " + std::string(type)); }
  void Explode() { throw std::runtime_error("bad clip"); }
  // Goes at once, and then still reads its own fields.
  void Vanish() {
    // The component destroys its own object in the middle of a call, so Send has to keep its
    // memory alive until the method returns, or the next line would read freed fields.
    GetWorld().DestroyImmediate(GetGameObject());
    log->push_back(Name() + ": vanished");
  }
};

TEST(ClipMethods, ReachEveryComponentThatDeclaresTheMethod) {
  EngineHarness h;
  std::vector<std::string> log;
  ClipMethodRegistry& methods = h.world.ClipMethods();
  methods.Declare("SendEvent", &Attacker::SendEvent);
  methods.Declare("AnimationEffect_Sound", &Attacker::Sound);
  // One name may be declared for several classes, and a send then reaches each of them. Repeating
  // a name for a class that already has it is what throws below.
  methods.Declare("AnimationEffect_Sound", &Visuals::Sound);
  methods.Declare("Count", &Attacker::Count);
  methods.Declare("Weight", &Attacker::Weight);
  methods.Declare("Explode", &Visuals::Explode);
  EXPECT_THROW(methods.Declare("SendEvent", &Attacker::SendEvent), std::logic_error);

  GameObject& bot = h.world.CreateObject("bot");
  bot.AddComponent<Visuals>().log = &log;
  auto& attacker = bot.AddComponent<BossAttacker>();
  attacker.log = &log;
  attacker.SetEnabled(false);

  EXPECT_EQ(methods.Send(bot, "SendEvent"), 1) << "a base declaration reaches the derived class; disabled too";
  ClipEvent sound;
  sound.FunctionName = "AnimationEffect_Sound";
  sound.StringParameter = "Roar";
  EXPECT_EQ(methods.Send(bot, sound), 2) << "every component that declares it, in component order";
  ClipEvent numbers;
  numbers.FunctionName = "Count";
  // Both parameters are filled and the method's own parameter type picks one: Count takes the int
  // 3, Weight the float 0.5, which std::to_string writes with six decimals.
  numbers.IntParameter = 3;
  numbers.FloatParameter = 0.5f;
  EXPECT_EQ(methods.Send(bot, numbers), 1);
  numbers.FunctionName = "Weight";
  EXPECT_EQ(methods.Send(bot, numbers), 1);
  EXPECT_EQ(methods.Send(bot, "Nobody"), 0);
  EXPECT_EQ(methods.Send(bot, "Explode"), 1) << "a throwing method still counts as received";
  EXPECT_EQ(h.TakeErrors(), (std::vector<std::string>{"Exception in Visuals.Explode on 'bot': bad clip"}));
  EXPECT_EQ(log, (std::vector<std::string>{"bot: boss hit", "bot: visuals sound Roar", "bot: sound Roar",
                                           "bot: count 3", "bot: weight 0.500000"}));
  EXPECT_TRUE(methods.IsDeclared("Weight"));
  EXPECT_FALSE(methods.IsDeclared("Nobody"));

  methods.Declare("Vanish", &Visuals::Vanish);
  // Visuals was added to bot first, so its Vanish runs first and takes the attacker along. The
  // send must notice this before the second call, and so counts 1 rather than 2.
  methods.Declare("Vanish", &Attacker::SendEvent);
  log.clear();
  EXPECT_EQ(methods.Send(bot, "Vanish"), 1) << "the attacker went with the object before its turn";
  EXPECT_EQ(log, (std::vector<std::string>{"bot: vanished"}));
  EXPECT_EQ(h.world.ObjectCount(), 0u);
}

}  // namespace
}  // namespace cairn::engine::test
