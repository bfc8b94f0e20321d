// The services manager over a settings asset made in code: loading, the initialisation loop
// with its messages, progress records and paced retries under a fake clock, finding services,
// injection by interface, and the service base classes.

#include "framework/services/services_manager.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/async/main_loop.h"
#include "framework/services/dummy_delays.h"
#include "framework/services/outside_class_names.h"
#include "framework/services/type_extension.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

using namespace std::chrono_literals;
using Message = std::pair<std::string, ServiceState>;

// Has no methods and no relation to IService. It exists so that a service can be asked for by an
// interface that the manager itself knows nothing of.
class ITestService {
 public:
  CAIRN_INTERFACE(ITestService, "Tests.Services.ITestService");
  virtual ~ITestService() = default;
};

// A service whose initialisations end in the states of its script (then Success).
class ScriptedService : public AbstractService, public ITestService {
 public:
  CAIRN_TYPE(ScriptedService, "Tests.Services.ScriptedService", types::Base<AbstractService>,
             types::Interfaces<ITestService>);
  bool IsNecessary() const override { return Necessary; }
  void Inject(ServicesManager& manager) override { Injected = &manager; }
  async::Task<bool> Initialize() override {
    // Counted before the hook and before a possible throw, so an attempt that breaks is counted as
    // well.
    ++Initializations;
    if (OnAttempt) OnAttempt();
    // Thrown directly and before any state is set, so no task is returned. The manager has to turn
    // this into the failure of its own task.
    if (Throws) throw std::runtime_error("the service broke");
    SetState(ServiceState::Initialization);
    // Takes the next scripted state, or Success once the script is used up. With {kFail} the first
    // attempt ends Failed and the second ends in Success; with an empty script the first one
    // succeeds.
    const ServiceState end = Outcomes.empty() ? ServiceState::Success : Outcomes.front();
    if (!Outcomes.empty()) Outcomes.pop_front();
    SetState(end);
    // The task is already complete, so the service itself never makes the manager wait. Whatever
    // waiting the tests measure comes from the manager.
    return async::FromResult(end == ServiceState::Success);
  }
  // Opens the protected SetState to the tests, which need services that are already in a given
  // state before the manager reaches them.
  void Set(ServiceState state) { SetState(state); }

  bool Necessary = false;
  bool Throws = false;
  std::deque<ServiceState> Outcomes;
  int Initializations = 0;
  // Not owned, and kept only to compare addresses.
  ServicesManager* Injected = nullptr;
  // Runs at the start of each attempt, before the state changes, so a test can note the clock at
  // the moment of the attempt.
  std::function<void()> OnAttempt;
};
// The lettered classes add nothing but a registered name of their own. Entries refer to services
// by class name, so a plan with several services needs several classes.
class ServiceA final : public ScriptedService {
 public:
  CAIRN_TYPE(ServiceA, "Tests.Services.ServiceA", types::Base<ScriptedService>);
};
class ServiceB final : public ScriptedService {
 public:
  CAIRN_TYPE(ServiceB, "Tests.Services.ServiceB", types::Base<ScriptedService>);
};
class ServiceC final : public ScriptedService {
 public:
  CAIRN_TYPE(ServiceC, "Tests.Services.ServiceC", types::Base<ScriptedService>);
};
class Unmade final : public ScriptedService {
 public:
  CAIRN_TYPE(Unmade, "Tests.Services.Unmade", types::Base<ScriptedService>);
  // Takes away the default constructor. The name resolves, but loading can't make the service and
  // has to skip it with an error.
  explicit Unmade(int) {}
};
// A service of its own making, not an AbstractService.
class ForeignService final : public IService<> {
 public:
  // Implements the interface without AbstractService, so loading has no base class state it could
  // reset. That is why a reference of this kind is replaced by a new object.
  CAIRN_TYPE(ForeignService, "Tests.Services.ForeignService", types::Interfaces<IService<>>);
  bool IsNecessary() const override { return false; }
  void AddOnChangeState(const Handler<ServiceState>&) override {}
  void RemoveOnChangeState(const Handler<ServiceState>&) override {}
  ServiceState State() const override { return ServiceState::Success; }
  void Inject(ServicesManager&) override {}
  async::Task<bool> Initialize() override { return async::FromResult(true); }
  bool IsEnoughSettings(const ServiceSettings*, std::vector<std::exception_ptr>*) override { return true; }
};
struct NotAService {
  CAIRN_TYPE(NotAService, "Tests.Services.NotAService");
};

// Objects that ask for further services by interface.
class Asker : public IInjectHandler<ServiceB> {
 public:
  CAIRN_TYPE(Asker, "Tests.Services.Asker", types::Interfaces<IInjectHandler<ServiceB>>);
  // Keeps every call, including one that passes null, so the tests can count the calls and not
  // just see the last service.
  void Inject(std::shared_ptr<ServiceB> t) override { Given.push_back(std::move(t)); }
  std::vector<std::shared_ptr<ServiceB>> Given;
};
class DerivedAsker final : public Asker, public IInjectHandler<ServiceC> {
 public:
  CAIRN_TYPE(DerivedAsker, "Tests.Services.DerivedAsker", types::Base<Asker>, types::Interfaces<IInjectHandler<ServiceC>>);
  // This overload would hide the one inherited from Asker, and the using declaration below brings
  // that one back into view. Both are then callable by name on a DerivedAsker.
  void Inject(std::shared_ptr<ServiceC> t) override { GivenC.push_back(std::move(t)); }
  using Asker::Inject;
  std::vector<std::shared_ptr<ServiceC>> GivenC;
};
// Not registered as a type. It reaches the manager through its interface, whose template argument
// already names the service.
class BController final : public IServiceController<ServiceB> {
 public:
  void Inject(std::shared_ptr<ServiceB> service) override { Service = std::move(service); }
  std::shared_ptr<ServiceB> Service;
};

void DeclareServicesTypes(types::AssemblyBuilder& assembly) {
  // Services resolve by name only if they are added here. The assembly name used at installation
  // must match the one Aqn appends.
  assembly.Add<ITestService>()
      .Add<ScriptedService>()
      .Add<ServiceA>()
      .Add<ServiceB>()
      .Add<ServiceC>()
      .Add<Unmade>()
      .Add<ForeignService>()
      .Add<NotAService>()
      .Add<Asker>()
      .Add<DerivedAsker>();
}

// For ServiceA this gives Tests.Services.ServiceA, Cairn.Tests.Services, the stored form of an
// entry's class.
std::string Aqn(const char* name) { return std::string("Tests.Services.") + name + ", Cairn.Tests.Services"; }

struct Planned {
  const char* name;
  bool necessary;
  std::vector<ServiceState> outcomes;  // then Success
};

class ServicesManagerTest : public engine::test::EngineTest {
 protected:
  // Once per suite is enough, as the process-wide registry outlives the single tests.
  static void SetUpTestSuite() {
    types::ApplicationTypes().Install(types::AssemblySlot::Tests, "Cairn.Tests.Services", &DeclareServicesTypes);
  }

  void SetUp() override {
    // Subscribes on the world and not on a manager, so it can be done before any manager exists
    // and goes on hearing each one the test makes in this world.
    ServicesManager::OnInitializationMessage(world).Add(Handler<InitializationCheckService>::Of(
        [this](InitializationCheckService m) { messages.emplace_back(m.ServiceName, m.Status); }));
  }

  // The settings asset registered among the world's resources, as the start-up finds it.
  std::shared_ptr<ServiceSettingsCollection> Asset(std::vector<ServiceSettings> entries) {
    // Held by the factory below as a shared pointer, so the log is still there whenever the asset
    // is loaded.
    auto log = world.LogPtr();
    // The counter gives each asset a path of its own, Settings/Services1, then Settings/Services2.
    // A test that makes several managers would otherwise register the same path twice.
    const std::string path = "Settings/Services" + std::to_string(++assets);
    app.Resources().AddAsset(path, [entries, log] { return std::make_shared<ServiceSettingsCollection>(entries, log); });
    return app.Resources().Load<ServiceSettingsCollection>(path);
  }
  // The order of steps matters. The records handler is added before loading, or the first record
  // with only the count would be missed. The scripts are filled in after loading, since the
  // services do not exist earlier.
  std::unique_ptr<ServicesManager> Manager(const std::vector<Planned>& plan) {
    std::vector<ServiceSettings> entries;
    for (const Planned& p : plan) entries.emplace_back(true, Aqn(p.name));
    auto manager = std::make_unique<ServicesManager>(world, mainLoop, Asset(std::move(entries)));
    manager->OnUpdateServiceInitializationData().Add(
        Handler<ServicesInitializationData>::Of([this](ServicesInitializationData d) { records.push_back(d); }));
    manager->LoadServices();
    for (std::size_t i = 0; i < plan.size(); ++i) {
      // Relies on every name of the plan resolving, so that index i means the same in the plan and
      // in the loaded list. If one were skipped, at() or the cast to a reference would throw
      // instead of scripting the wrong service silently.
      auto& service = dynamic_cast<ScriptedService&>(*manager->Services()->at(i));
      service.Necessary = plan[i].necessary;
      service.Outcomes.assign(plan[i].outcomes.begin(), plan[i].outcomes.end());
    }
    return manager;
  }
  // The reference is good only while the manager holds these services, so it must not be kept over
  // another load.
  ScriptedService& ServiceAt(ServicesManager& manager, std::size_t i) {
    return dynamic_cast<ScriptedService&>(*manager.Services()->at(i));
  }
  // Runs frames until the procedure ends.
  void Finish(const async::Task<void>& task) { ASSERT_TRUE(RunUntil([&] { return task.IsCompleted(); }, 5000)); }
  std::vector<std::string> Lines(EngineLogChannel channel) {
    std::vector<std::string> out;
    for (const auto& line : engine.log->Lines()) {
      if (line.Channel == channel) out.push_back(line.Text);
    }
    return out;
  }

  std::vector<Message> messages;
  std::vector<ServicesInitializationData> records;
  int assets = 0;
};

constexpr ServiceState kNull = ServiceState::Null;
constexpr ServiceState kInit = ServiceState::Initialization;
constexpr ServiceState kOk = ServiceState::Success;
constexpr ServiceState kFail = ServiceState::Failed;

TEST_F(ServicesManagerTest, ServicesAreInitialisedInOrderAndNecessaryFailuresAreRetried) {
  struct Case {
    const char* name;
    std::vector<Planned> plan;
    std::vector<Message> messages;
    // Holds the number of services, a count of successes and the position reached, starting at 1.
    // In these final records the middle number covers the services before the last one: three
    // successes give {3, 2, 3}, and a failed A before a successful B gives {2, 0, 2}.
    ServicesInitializationData record;  // the last one
    std::vector<int> initializations;
  };
  // After a service has been handled, the services before it are scanned for one that is necessary
  // and Failed, and the loop goes back to it. In the second case A fails, B succeeds, and the scan
  // at B returns to A. A failing last service has nothing after it to start such a scan, so it
  // stays Failed and the procedure still ends.
  const std::vector<Case> cases = {
      {"three succeed",
       {{"ServiceA", false, {}}, {"ServiceB", false, {}}, {"ServiceC", true, {}}},
       {{"ServiceA", kInit}, {"ServiceA", kOk}, {"ServiceB", kInit}, {"ServiceB", kOk}, {"ServiceC", kInit}, {"ServiceC", kOk}},
       {3, 2, 3},
       {1, 1, 1}},
      {"necessary A fails once, then B",
       {{"ServiceA", true, {kFail}}, {"ServiceB", false, {}}},
       {{"ServiceA", kInit}, {"ServiceA", kFail}, {"ServiceB", kInit}, {"ServiceB", kOk}, {"ServiceA", kInit}, {"ServiceA", kOk}},
       {2, 1, 2},
       {2, 1}},
      {"the services in between are visited again",
       {{"ServiceA", true, {kFail}}, {"ServiceB", false, {kFail}}, {"ServiceC", false, {}}},
       {{"ServiceA", kInit}, {"ServiceA", kFail}, {"ServiceB", kInit}, {"ServiceB", kFail}, {"ServiceA", kInit}, {"ServiceA", kOk},
        {"ServiceB", kInit}, {"ServiceB", kOk}, {"ServiceC", kInit}, {"ServiceC", kOk}},
       {3, 2, 3},
       {2, 2, 1}},
      {"an unnecessary failure stays",
       {{"ServiceA", false, {kFail}}, {"ServiceB", false, {}}},
       {{"ServiceA", kInit}, {"ServiceA", kFail}, {"ServiceB", kInit}, {"ServiceB", kOk}},
       {2, 0, 2},
       {1, 1}},
      {"a failing necessary service last is not retried",
       {{"ServiceA", false, {}}, {"ServiceB", true, {kFail}}},
       {{"ServiceA", kInit}, {"ServiceA", kOk}, {"ServiceB", kInit}, {"ServiceB", kFail}},
       {2, 1, 2},
       {1, 1}},
      {"a service left Null counts neither way",
       {{"ServiceA", true, {kNull}}, {"ServiceB", false, {}}},
       {{"ServiceA", kInit}, {"ServiceA", kNull}, {"ServiceB", kInit}, {"ServiceB", kOk}},
       {2, 0, 2},
       {1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both vectors belong to the fixture and collect over all cases, so they have to start empty
    // before the manager is made and sends its first record.
    messages.clear();
    records.clear();
    const auto manager = Manager(c.plan);
    const async::Task<void> task = manager->InitializeServices();
    Finish(task);
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_TRUE(manager->IsInitialzied());
    EXPECT_EQ(messages, c.messages);
    EXPECT_EQ(manager->ServiceInitializationData(), c.record);
    EXPECT_EQ(records.back(), c.record);
    // Shows which services were entered again. In the third case B failed unnecessarily and is
    // still initialised twice, because the return to A leads past it again and only a service in
    // Success is passed over.
    for (std::size_t i = 0; i < c.initializations.size(); ++i) EXPECT_EQ(ServiceAt(*manager, i).Initializations, c.initializations[i]);
    EXPECT_EQ(Lines(EngineLogChannel::Plain).back(), "[ServicesManager] Services Initialization End");
    // Once done, done: a second call completes at once without a line or a message.
    const std::size_t lines = engine.log->Lines().size();
    // Compared by count before and after, so a second run that did the work again would show up as
    // extra lines or messages.
    EXPECT_TRUE(manager->InitializeServices().IsCompletedSuccessfully());
    EXPECT_EQ(engine.log->Lines().size(), lines);
    EXPECT_EQ(messages.size(), c.messages.size());
  }
}

TEST_F(ServicesManagerTest, ThreeServicesFromTheResourcesOneNecessaryFailingTwiceUnderAFakeClock) {
  const auto manager = Manager({{"ServiceA", true, {kFail, kFail}}, {"ServiceB", false, {}}, {"ServiceC", false, {}}});
  std::vector<double> attempts;  // seconds since the start, at each initialisation of A
  const double start = world.Time().RealtimeAsDouble();
  // Can only be set now that loading has made the service. The lambda refers to locals, which
  // outlive the manager's use of it within this test.
  ServiceAt(*manager, 0).OnAttempt = [&] { attempts.push_back(world.Time().RealtimeAsDouble() - start); };
  const async::Task<void> task = manager->InitializeServices();
  Finish(task);
  ASSERT_TRUE(task.IsCompletedSuccessfully());
  EXPECT_EQ(messages, (std::vector<Message>{{"ServiceA", kInit}, {"ServiceA", kFail}, {"ServiceB", kInit}, {"ServiceB", kOk},
                                            {"ServiceA", kInit}, {"ServiceA", kFail}, {"ServiceA", kInit}, {"ServiceA", kOk},
                                            {"ServiceC", kInit}, {"ServiceC", kOk}}));
  // The second retry of A came after B's scan again: A fails, B is passed over (Success) and
  // its scan goes back to A.
  ASSERT_EQ(attempts.size(), 3u);
  // Exactly zero, because InitializeServices runs in the caller up to its first wait. No frame has
  // passed when A is tried for the first time.
  EXPECT_EQ(attempts[0], 0.0);
  EXPECT_NEAR(attempts[1], engine::test::kFrameSeconds, 1e-6) << "the first retry waits one frame";
  EXPECT_GE(attempts[2] - attempts[1], 0.5) << "the second waits half a second";
  // The wait ends on a frame boundary, so up to a frame or so comes on top of the half second. The
  // bound allows two.
  EXPECT_LT(attempts[2] - attempts[1], 0.5 + 2 * engine::test::kFrameSeconds);
  // A's two failures leave no trace in the final record: A and B have succeeded before C, the
  // third of 3.
  EXPECT_EQ(manager->ServiceInitializationData(), (ServicesInitializationData{3, 2, 3}));
  // The progress records: the count first, then each step and each scan.
  EXPECT_EQ(records.front(), (ServicesInitializationData{3, 0, 0}));
  EXPECT_EQ(records[1], (ServicesInitializationData{3, 0, 1}));

  // Every service by its class, a base class and an interface.
  const auto a = manager->GetService<ServiceA>();
  const auto b = manager->GetService<ServiceB>();
  const auto c = manager->GetService<ServiceC>();
  ASSERT_TRUE(a && b && c);
  EXPECT_EQ(manager->GetService<ScriptedService>(), a) << "the first in asset order";
  // Compared as raw interface pointers, since the interface part of the object lies at another
  // address than the object itself.
  EXPECT_EQ(manager->GetService<ITestService>().get(), static_cast<ITestService*>(a.get()));
  EXPECT_EQ(manager->GetService<IService<>>(), a);
  EXPECT_EQ(manager->GetService(types::TypeOf<ServiceC>()).As<ServiceC>(), c);
  EXPECT_EQ(manager->GetService(types::TypeOf<ITestService>()).As<ServiceA>(), a);
  // Registered as a class but not listed in the asset. A search finds loaded services only and
  // does not make one on demand.
  EXPECT_FALSE(manager->GetService(types::TypeOf<ForeignService>()));
  EXPECT_FALSE(manager->GetService(nullptr));
  EXPECT_EQ(manager->GetService<ForeignService>(), nullptr);
  EXPECT_EQ(a->Injected, manager.get());
  EXPECT_EQ(c->Injected, manager.get());
}

TEST_F(ServicesManagerTest, RetriesAreSpacedSoTheMainThreadNeverSpins) {
  // Fifty failures are far more than the attempts that fit into the time run here, so A never gets
  // to Success and the whole run consists of retries.
  const auto manager = Manager({{"ServiceA", true, std::vector<ServiceState>(50, kFail)}, {"ServiceB", false, {}}});
  std::vector<double> attempts;
  ServiceAt(*manager, 0).OnAttempt = [&] { attempts.push_back(world.Time().RealtimeAsDouble()); };
  // A coarse frame keeps the two simulated minutes cheap. It is also the error margin of each wait
  // measured below.
  constexpr float kFrame = 0.1f;
  const async::Task<void> task = manager->InitializeServices();
  RunFor(1.0f, kFrame);
  // Attempts fall at about 0, 0.1 and 0.6 seconds. The next wait is a full second and would end at
  // about 1.6, beyond the 1 second run so far.
  EXPECT_EQ(attempts.size(), 3u) << "at once, after a frame, after half a second";
  RunFor(120.0f, kFrame);
  EXPECT_FALSE(task.IsCompleted());
  // Each wait is at least its share and less than a frame more: one frame, then 0.5 s doubling
  // up to 30 s.
  const std::vector<double> waits = {kFrame, 0.5, 1, 2, 4, 8, 16, 30, 30};
  // Nine waits need ten attempts. The fatal form protects the indexing with i + 1 in the loop.
  ASSERT_GE(attempts.size(), waits.size() + 1);
  EXPECT_LE(attempts.size(), waits.size() + 2);
  for (std::size_t i = 0; i < waits.size(); ++i) {
    SCOPED_TRACE(i);
    const double gap = attempts[i + 1] - attempts[i];
    // The small tolerance absorbs rounding of the summed frame times and is far below the length
    // of a frame.
    EXPECT_GE(gap, waits[i] - 1e-6);
    EXPECT_LT(gap, waits[i] + kFrame + 1e-6);
  }
  EXPECT_EQ(ServiceAt(*manager, 1).Initializations, 1) << "B succeeded once and is passed over since";
}

TEST_F(ServicesManagerTest, InTheEditorEachInitialisationWaitsForTheDevelopmentDelay) {
  // The platform has to be set through the harness's settings, before its world exists. The
  // fixture's own world is not an editor one and serves as the counterpart at the end.
  engine::test::EngineHarness editor([](engine::ApplicationSettings& s) { s.Info.Platform = engine::RuntimePlatform::OSXEditor; });
  // Switched on for this world alone, so the manager in the fixture's world is not slowed down.
  DummyDelays::EnableDelaysInEditor(editor.world);
  std::vector<Message> seen;
  // The handler of SetUp listens to the fixture's world and would hear nothing from this one.
  ServicesManager::OnInitializationMessage(editor.world).Add(Handler<InitializationCheckService>::Of(
      [&](InitializationCheckService m) { seen.emplace_back(m.ServiceName, m.Status); }));
  ServicesManager manager(editor.world, editor.mainLoop,
                          std::make_shared<ServiceSettingsCollection>(std::vector<ServiceSettings>{ServiceSettings(true, Aqn("ServiceA"))},
                                                                      editor.world.LogPtr()));
  manager.LoadServices();
  const async::Task<void> task = manager.InitializeServices();
  // The call has returned with only the Initialization message sent, so the procedure is now
  // suspended. The message with the resulting state is the second one.
  EXPECT_EQ(seen.size(), 1u) << "the state comes after the delay";
  editor.driver.RunFor(0.05f);
  EXPECT_EQ(seen.size(), 1u);
  // The two runs add up to 0.15 seconds. The delay is thus longer than 0.05 and at most about 0.15
  // seconds, and the check would fail if it were made longer.
  editor.driver.RunFor(0.1f);
  EXPECT_EQ(seen.size(), 2u);
  EXPECT_TRUE(task.IsCompletedSuccessfully());
  // Outside the editor there is no such wait.
  const auto plain = Manager({{"ServiceA", false, {}}});
  // Completed on return without a single frame, which it could not be if any delay were awaited.
  EXPECT_TRUE(plain->InitializeServices().IsCompletedSuccessfully());
}

TEST_F(ServicesManagerTest, LoadingPassesOverWhatCannotBeAService) {
  const auto reference = std::make_shared<ServiceB>();
  // Gives loading something to undo: a reference service may still be in the state of an earlier
  // run and has to start again from Null.
  reference->Set(kOk);
  std::vector<ServiceState> told;
  // Added after the Set above, so told contains only what loading does to the service.
  reference->AddOnChangeState(Handler<ServiceState>::Of([&](ServiceState s) { told.push_back(s); }));
  const auto foreign = std::make_shared<ForeignService>();
  ServicesManager manager(world, mainLoop,
                          Asset({ServiceSettings(true, Aqn("ServiceA")), ServiceSettings(false, Aqn("ServiceC")),
                                 ServiceSettings(true, "", {}, reference), ServiceSettings(true, Aqn("Gone")),
                                 ServiceSettings(true, Aqn("Unmade")), ServiceSettings(true, Aqn("NotAService")),
                                 ServiceSettings(true, "", {}, foreign)}));
  // Null and not an empty list before the first load, so callers must check the pointer before
  // they use it.
  EXPECT_EQ(manager.Services(), nullptr);
  EXPECT_EQ(manager.GetService<ServiceA>(), nullptr) << "nothing before loading";
  const std::vector<std::shared_ptr<IService<>>> loaded = manager.LoadServices();
  // Of the seven entries, ServiceA, the reference and the foreign service remain. The disabled
  // entry and the class that is no service are dropped without an error line, the unknown and the
  // unmakable one with an error each.
  ASSERT_EQ(loaded.size(), 3u);
  EXPECT_NE(std::dynamic_pointer_cast<ServiceA>(loaded[0]), nullptr);
  EXPECT_EQ(loaded[1], reference) << "the reference service itself";
  EXPECT_EQ(reference->State(), kNull);
  // The reset goes through the normal state change, so handlers already attached to a reference
  // service are told of it.
  EXPECT_EQ(told, std::vector<ServiceState>{kNull});
  EXPECT_NE(std::dynamic_pointer_cast<ForeignService>(loaded[2]), nullptr);
  EXPECT_NE(loaded[2], foreign) << "a service of its own making is made anew by class";
  // The count is that of the loaded services, 3, and not of the 7 entries, so skipped entries
  // can't hold back the progress.
  EXPECT_EQ(manager.ServiceInitializationData(), (ServicesInitializationData{3, 0, 0}));
  EXPECT_EQ(reference->Injected, &manager);
  EXPECT_EQ(Lines(EngineLogChannel::Error),
            (std::vector<std::string>{
                "[ServicesManager] Could not resolve service type 'Tests.Services.Gone, Cairn.Tests.Services'. The stored "
                "name no longer matches a class of the build (it was renamed, moved or removed); the service is skipped.",
                "[ServicesManager] Failed to instantiate service 'Tests.Services.Unmade': "
                "cairn::types::MissingConstructorError: No parameterless constructor defined for type "
                "'Tests.Services.Unmade'.. Skipping."}));
  // Loading again makes new services.
  EXPECT_NE(manager.LoadServices()[0], loaded[0]);
  TakeErrors();
}

TEST_F(ServicesManagerTest, WithoutSettingsNothingLoadsAndInitialisingFails) {
  ServicesManager manager(world, mainLoop, nullptr);
  // A missing asset is not an exception: loading logs the error and returns an empty list.
  EXPECT_TRUE(manager.LoadServices().empty());
  EXPECT_EQ(Lines(EngineLogChannel::Error), std::vector<std::string>{"No Service Settings setup"});
  TakeErrors();
  // The failed load leaves the list null. InitializeServices reports that through a faulted task,
  // so a caller that ignores the task would not notice.
  EXPECT_EQ(manager.Services(), nullptr);
  EXPECT_TRUE(manager.InitializeServices().IsFaulted());
  EXPECT_FALSE(manager.IsInitialzied());
}

TEST_F(ServicesManagerTest, AFailingInitialisationEndsTheProcedure) {
  const auto manager = Manager({{"ServiceA", false, {}}, {"ServiceB", true, {}}, {"ServiceC", false, {}}});
  ServiceAt(*manager, 1).Throws = true;
  const async::Task<void> task = manager->InitializeServices();
  // Can be checked without running frames, since A completes at once and B throws within the same
  // call.
  ASSERT_TRUE(task.IsFaulted());
  EXPECT_THROW(task.Result(), std::runtime_error);
  // ServiceB throws before it sets any state, yet its Initialization message is there. That
  // message therefore comes from the manager, ahead of the call to Initialize, and no closing
  // message follows when the call throws.
  EXPECT_EQ(messages, (std::vector<Message>{{"ServiceA", kInit}, {"ServiceA", kOk}, {"ServiceB", kInit}}));
  EXPECT_FALSE(manager->IsInitialzied());
  // The exception ends the loop at B. Unlike a Failed state it is neither retried nor passed over.
  EXPECT_EQ(ServiceAt(*manager, 2).Initializations, 0);
}

TEST_F(ServicesManagerTest, AServiceAlreadyDoneIsOnlyCounted) {
  const auto manager = Manager({{"ServiceA", false, {}}, {"ServiceB", false, {}}});
  // Set after loading, because loading makes the service anew and would not know this state.
  ServiceAt(*manager, 0).Set(kOk);
  const async::Task<void> task = manager->InitializeServices();
  Finish(task);
  // The manager sends messages only for a service it initialises, so one found in Success passes
  // in silence.
  EXPECT_EQ(messages, (std::vector<Message>{{"ServiceB", kInit}, {"ServiceB", kOk}}));
  EXPECT_EQ(ServiceAt(*manager, 0).Initializations, 0);
  const std::vector<std::string> plain = Lines(EngineLogChannel::Plain);
  // The step itself is still logged with its position, 1 of 2, and the success counts in the final
  // record.
  EXPECT_NE(std::find(plain.begin(), plain.end(), "[ServicesManager] Initialize (1/2): Tests.Services.ServiceA"), plain.end());
  EXPECT_EQ(manager->ServiceInitializationData(), (ServicesInitializationData{2, 1, 2}));
}

TEST_F(ServicesManagerTest, InterfacesOfAnObjectAskForTheirServices) {
  const auto manager = Manager({{"ServiceA", false, {}}, {"ServiceB", false, {}}});
  const auto b = manager->GetService<ServiceB>();
  // The definition without its argument matches IInjectHandler for any service. Which service is
  // meant is then read from the argument the object's class has chosen.
  const types::Type injectHandler = types::ApplicationTypes().GenericDefinition<IInjectHandler>();

  // IInjectHandler<ServiceB> comes with Asker, so a DerivedAsker is asked once for its own
  // level and once for Asker's; ServiceC is not loaded and comes as none.
  const auto derived = std::make_shared<DerivedAsker>();
  manager->InjectServices(types::ObjectOf(derived), injectHandler, "Inject");
  // Two calls, not one, each with the same service. A class that overrides Inject must cope with
  // being given its service repeatedly.
  EXPECT_EQ(derived->Given, (std::vector<std::shared_ptr<ServiceB>>{b, b}));
  // A service that is not loaded is passed as null and the call is still made, so an Inject method
  // has to accept null.
  EXPECT_EQ(derived->GivenC, std::vector<std::shared_ptr<ServiceC>>{nullptr});
  const auto asker = std::make_shared<Asker>();
  manager->InjectServices(types::ObjectOf(asker), injectHandler, "Inject");
  EXPECT_EQ(asker->Given.size(), 1u);
  // Three requests that must do nothing: a method name that doesn't exist, no interface at all,
  // and an object without the interface. The count checked afterwards is still the 1 of the call
  // before.
  manager->InjectServices(types::ObjectOf(asker), injectHandler, "Absent");
  manager->InjectServices(types::ObjectOf(asker), nullptr, "Inject");
  manager->InjectServices(types::ObjectOf(std::make_shared<ServiceC>()), injectHandler, "Inject");
  EXPECT_EQ(asker->Given.size(), 1u);

  BController controller;
  manager->ServiceControllerCreated(controller);
  // The controller gets the loaded service itself, the same object GetService returns.
  EXPECT_EQ(controller.Service, b);
}

TEST_F(ServicesManagerTest, TheWorldKeepsTheManagerMadeLast) {
  EXPECT_EQ(ServicesManager::Instance(world), nullptr);
  auto first = std::make_unique<ServicesManager>(world, mainLoop, nullptr);
  auto second = std::make_unique<ServicesManager>(world, mainLoop, nullptr);
  EXPECT_EQ(ServicesManager::Instance(world), second.get());
  // The manager destroyed here is no longer the current one. Its destructor may clear the world's
  // entry only if that entry still refers to it, or the second manager would be lost.
  first.reset();
  EXPECT_EQ(ServicesManager::Instance(world), second.get());
  second.reset();
  EXPECT_EQ(ServicesManager::Instance(world), nullptr) << "never left pointing at a manager that is gone";
  engine::test::EngineHarness other;
  // The instance is kept per world, so a second world in the same process starts without one.
  EXPECT_EQ(ServicesManager::Instance(other.world), nullptr);

  // A manager that goes while it waits to retry ends its procedure canceled.
  auto waiting = Manager({{"ServiceA", true, {kFail, kFail}}, {"ServiceB", false, {}}});
  // Runs at once through A's failure and B's success, then waits a frame before A is tried again.
  // The manager is destroyed during that wait.
  const async::Task<void> task = waiting->InitializeServices();
  EXPECT_FALSE(task.IsCompleted());
  waiting.reset();
  // The suspended procedure notices the end of its manager when the loop resumes it, so frames
  // have to pass before the task changes.
  StepFrames(2);
  EXPECT_TRUE(task.IsCanceled());
}

// ---- the service base classes ----

class CheckingService final : public AbstractService {
 public:
  bool IsNecessary() const override { return false; }
  void Set(ServiceState state) { SetState(state); }

 protected:
  // The public IsEnoughSettings calls this with a list that exists and is empty. That is why the
  // parameter is a reference and needs no null check, even where the caller passed no list.
  bool IsEnoughSettingsHandler(const ServiceSettings* settings, std::vector<std::exception_ptr>& exceptions) override {
    if (settings != nullptr) return true;
    exceptions.push_back(std::make_exception_ptr(std::invalid_argument("no settings")));
    return false;
  }
};

TEST(ServiceBaseTest, StatesAreAnnouncedAndSettingsChecksStartClean) {
  CheckingService service;
  std::vector<ServiceState> told;
  // Kept in a variable because removal needs the same handler that was added; a new one around an
  // equal lambda would not be recognised as it.
  const auto handler = Handler<ServiceState>::Of([&](ServiceState s) { told.push_back(s); });
  service.AddOnChangeState(handler);
  service.Set(kInit);
  service.Set(kInit);
  service.RemoveOnChangeState(handler);
  // Set after the handler was removed, so it changes the state but is missing from told.
  service.Set(kOk);
  EXPECT_EQ(told, (std::vector<ServiceState>{kInit, kInit})) << "every write is told, also an unchanged one";
  EXPECT_EQ(service.State(), kOk);

  // Starts with an old entry to show that the check empties the list first. Afterwards it holds
  // one problem, the new invalid_argument, and not two.
  std::vector<std::exception_ptr> problems{std::make_exception_ptr(std::runtime_error("old"))};
  EXPECT_FALSE(service.IsEnoughSettings(nullptr, &problems));
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_THROW(std::rethrow_exception(problems[0]), std::invalid_argument);
  EXPECT_FALSE(service.IsEnoughSettings(nullptr, nullptr));
  const ServiceSettings entry;
  EXPECT_TRUE(service.IsEnoughSettings(&entry, &problems));
  // The list is emptied on success as well, so an empty list after the call is the sign that
  // nothing is missing.
  EXPECT_TRUE(problems.empty());

  // The base's Initialize is one shared completed task and changes no state.
  CheckingService other;
  EXPECT_EQ(service.Initialize().State(), other.Initialize().State());
  EXPECT_TRUE(other.Initialize().Result());
  // AbstractService's Initialize reports true without touching the state. A service that keeps it
  // stays Null and so counts neither as a success nor as a failure for the manager.
  EXPECT_EQ(other.State(), kNull);
}

TEST(ServiceBaseTest, AFinallyInitializedServiceAnnouncesItselfWhenReached) {
  // Being necessary is not a choice here: the class itself answers true.
  FinallyInitializedService last;
  EXPECT_TRUE(last.IsNecessary());
  int raised = 0;
  last.AddOnInitialize(Handler<>::Of([&] { ++raised; }));
  EXPECT_TRUE(last.Initialize().Result());
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(last.State(), kOk);

  // An exception from a listener ends up in the task and the service does not get to Success. One
  // failing listener is enough for that.
  FinallyInitializedService broken;
  broken.AddOnInitialize(Handler<>::Of([] { throw std::runtime_error("listener failed"); }));
  EXPECT_TRUE(broken.Initialize().IsFaulted());
  EXPECT_EQ(broken.State(), kNull);
}

// ---- scans of the classes ----

struct Plugin {
  CAIRN_TYPE(Plugin, "Tests.Scan.Plugin");
  // Marks the base only. The scan by attribute also finds the subclasses, because they inherit the
  // mark.
  CAIRN_DESCRIBE(type) { type.Attribute(ReferenceServiceAttribute("plugins", true)); }
  virtual ~Plugin() = default;
};
struct LoudPlugin : Plugin {
  CAIRN_TYPE(LoudPlugin, "Tests.Scan.LoudPlugin", types::Base<Plugin>);
  // The method is registered as private. The scan by method attribute must find it on the class
  // that declares it.
  CAIRN_DESCRIBE(type) { type.Method(types::Access::Private, "Shout", &LoudPlugin::Shout, DummyAPIAttribute("shout")); }

 private:
  void Shout() {}
};
struct QuietPlugin final : LoudPlugin {  // inherits the marked method, but it is private
  CAIRN_TYPE(QuietPlugin, "Tests.Scan.QuietPlugin", types::Base<LoudPlugin>);
};
// The pure virtual method means no object can be made. Scans list the class, while the factories
// have to leave it out without an error.
struct AbstractPlugin : Plugin {
  CAIRN_TYPE(AbstractPlugin, "Tests.Scan.AbstractPlugin", types::Base<Plugin>);
  virtual void Run() = 0;
};
// Concrete but without a default constructor, so unlike the abstract class it is not left out and
// makes the factory fail.
struct UnmadePlugin final : Plugin {
  CAIRN_TYPE(UnmadePlugin, "Tests.Scan.UnmadePlugin", types::Base<Plugin>);
  explicit UnmadePlugin(int) {}
};

void DeclareScanTypes(types::AssemblyBuilder& assembly) {
  assembly.Add<Plugin>().Add<LoudPlugin>().Add<QuietPlugin>().Add<AbstractPlugin>();
}
// Kept out of the first assembly, since its presence would make each earlier factory call in the
// test throw and would change the counts.
void DeclareUnmadeScanTypes(types::AssemblyBuilder& assembly) { assembly.Add<UnmadePlugin>(); }

TEST(TypeScanTest, ScansAndFactoriesWorkOnEveryInstalledAssembly) {
  const types::AssemblyInfo& scan =
      types::ApplicationTypes().Install(types::AssemblySlot::Tests, "Cairn.Tests.Scan", &DeclareScanTypes);
  const types::Type plugin = types::TypeOf<Plugin>();
  // The results follow the order of declaration. Plugin itself is not derived from Plugin and is
  // left out, and the abstract class is included.
  EXPECT_EQ(TypeExtension::GetTypesDerivedFrom<Plugin>(),
            (std::vector<types::Type>{types::TypeOf<LoudPlugin>(), types::TypeOf<QuietPlugin>(), types::TypeOf<AbstractPlugin>()}));
  const auto derivedServices = TypeExtension::GetTypesDerivedFrom<IService<>>();
  // Looks for single classes instead of comparing the whole list, because which services are
  // registered depends on the suites that have run before.
  EXPECT_NE(std::find(derivedServices.begin(), derivedServices.end(), types::TypeOf<FinallyInitializedService>()),
            derivedServices.end());
  EXPECT_EQ(std::find(derivedServices.begin(), derivedServices.end(), types::TypeOf<IService<>>()), derivedServices.end());
  EXPECT_EQ(TypeExtension::GetTypesWithAttribute<ReferenceServiceAttribute>().size(), 4u) << "Plugin and its subclasses";
  EXPECT_EQ(TypeExtension::GetTypesWithMethodAttribute<DummyAPIAttribute>(), std::vector<types::Type>{types::TypeOf<LoudPlugin>()});
  EXPECT_EQ(TypeExtension::GetAllTypes(scan).size(), 4u);
  EXPECT_EQ(TypeExtension::AllAssemblies().front()->Name(), "System");
  types::TypeRegistry elsewhere;
  // The assembly comes from another registry. It has a known name, but the process-wide registry
  // does not hold this object and refuses it.
  EXPECT_THROW(TypeExtension::GetAllTypes(*elsewhere.FindAssembly("System")), KeyNotFoundError);

  // One new object of each concrete class, the base included; every walk makes new ones.
  std::vector<std::shared_ptr<Plugin>> plugins;
  ServiceFabric::CreateAllInherited<Plugin>(plugins);
  // Plugin, LoudPlugin and QuietPlugin; the abstract class is the fourth and is skipped. The base
  // is part of the result here, unlike in GetTypesDerivedFrom.
  ASSERT_EQ(plugins.size(), 3u);
  EXPECT_EQ(types::ApplicationTypes().RuntimeTypeOf(*plugins[0]), plugin);
  EXPECT_EQ(types::ApplicationTypes().RuntimeTypeOf(*plugins[2]), types::TypeOf<QuietPlugin>());
  // The walk holds no objects. They are made while it is iterated, so each begin() gives a new
  // first object, and anything to be kept has to be copied out as done with once.
  const auto walk = ServiceFabric::CreateAllInherited(scan, types::TypeOf<LoudPlugin>());
  const types::Object once = *walk.begin();
  EXPECT_NE(*walk.begin(), once);
  // LoudPlugin and its subclass QuietPlugin. Even this count makes new objects again.
  EXPECT_EQ(std::distance(walk.begin(), walk.end()), 2);
  EXPECT_EQ(ServiceFabric::CreateAllInherited(plugin).size(), 3u);

  // A qualifying class that cannot be made fails the call.
  types::ApplicationTypes().Install(types::AssemblySlot::Tests, "Cairn.Tests.ScanUnmade", &DeclareUnmadeScanTypes);
  // Emptied before a call that is expected to throw. Until this point UnmadePlugin was not
  // installed, which is why the same call succeeded above.
  plugins.clear();
  EXPECT_THROW(ServiceFabric::CreateAllInherited<Plugin>(plugins), types::MissingConstructorError);

  // Type queries kept for the run.
  EXPECT_EQ(ServiceTypesCache::AttributesCache()[types::TypeOf<LoudPlugin>()]->Id, "plugins");
  // A class without the attribute gives a null entry, so the result has to be checked before its
  // Id is read.
  EXPECT_EQ(ServiceTypesCache::AttributesCache()[types::TypeOf<ServiceA>()], nullptr);
  EXPECT_EQ(ServiceTypesCache::TypesCache()["Tests.Scan.Plugin, Cairn.Tests.Scan"], plugin);
  // A name that can't be parsed gives null like an unknown one, and no exception reaches the
  // caller.
  EXPECT_EQ(ServiceTypesCache::TypesCache()["Tests.Scan.[Plugin"], nullptr);
}

TEST(TypeScanTest, TheInstanceMakerIsMadeOncePerClassAndRefusesObjectsOfAnotherClass) {
  // Both assemblies are installed here, so the test does not depend on another one having run
  // first.
  types::ApplicationTypes().Install(types::AssemblySlot::Tests, "Cairn.Tests.Scan", &DeclareScanTypes);
  types::ApplicationTypes().Install(types::AssemblySlot::Tests, "Cairn.Tests.Services", &DeclareServicesTypes);
  // Comparing addresses shows that the same maker is returned for the class, not merely an equal
  // one.
  EXPECT_EQ(&InstanceMaker<Plugin>(), &InstanceMaker<Plugin>());
  EXPECT_NE(InstanceMaker<Plugin>()(types::TypeOf<LoudPlugin>()), nullptr);
  try {
    // ServiceA is registered and can be made without arguments, so the only reason to fail is that
    // the result is no Plugin. The exception names both classes.
    InstanceMaker<Plugin>()(types::TypeOf<ServiceA>());
    FAIL() << "a service was made as a plugin";
  } catch (const InvalidCastError& e) {
    EXPECT_STREQ(e.what(), "Unable to cast object of type 'Tests.Services.ServiceA' to type 'Tests.Scan.Plugin'.");
  }
}

TEST(OutsideClassNameLibraryTest, TheFrameworkNamesItsProgressMessages) {
  // A registry of the framework alone holds exactly one outside name.
  types::TypeRegistry framework;
  CapturingEngineLog log;
  const OutsideClassNameMaps maps = OutsideClassNameMaps::Build({}, framework, log);
  // The single name belongs to InitializationCheckService. The other tests add to this one, which
  // is why they derive their expected counts from the map.
  EXPECT_EQ(maps.Names().Count(), 1);
  EXPECT_EQ(maps.GetType("Initialization Check Service"), framework.Of<InitializationCheckService>());
  EXPECT_EQ(maps.GetOutsideName(framework.Of<InitializationCheckService>()), "Initialization Check Service");
  // Without failures the summary ends after the source and has no part in brackets.
  EXPECT_EQ(log.Lines().back().Text, "[OutsideClassNameLibrary] Loaded 1 entries via domain reflection.");

  // The process's library, built on first use.
  const auto processLog = std::make_shared<CapturingEngineLog>();
  // Has to come before the first lookup, since the maps are built then and use whatever source and
  // log are set. The empty source again means that the attributes are read.
  OutsideClassNameLibrary::SetSource({}, processLog);
  EXPECT_EQ(OutsideClassNameLibrary::GetType("Initialization Check Service"), types::TypeOf<InitializationCheckService>());
  std::string name;
  EXPECT_TRUE(OutsideClassNameLibrary::TryGetOutsideName(types::TypeOf<InitializationCheckService>(), name));
  EXPECT_EQ(name, "Initialization Check Service");
  // Lines in this log show that the library was built during the lookups above and with the log
  // given here.
  EXPECT_FALSE(processLog->Lines().empty());
}

}  // namespace
}  // namespace cairn
