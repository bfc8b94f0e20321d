// The controller layer: registration with managers and model, lookups by class, the four passes
// over a batch, the init helper's moments, aggregators and module components, per-frame routines
// and the type scans.

#include "framework/architecture/controllers.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "net/rpc/rpc_errors.h"
#include "tests/framework/architecture/test_architecture.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn::architecture {
namespace {

using Journal = std::vector<std::string>;
// A global because the manager constructs the controllers itself and a test cannot hand them a
// journal. The fixture points it at its own notes for the length of one test.
Journal* journal = nullptr;
// With no journal set the note is dropped, so a step that runs outside a test does no harm.
void Note(std::string what) {
  if (journal != nullptr) journal->push_back(std::move(what));
}

class ShopModel final : public Model {
 public:
  CAIRN_TYPE(ShopModel, "Tests.Architecture.ShopModel", types::Base<Model>);
};
class SceneShopModel final : public ModelComponent {
 public:
  CAIRN_TYPE(SceneShopModel, "Tests.Architecture.SceneShopModel", types::Base<ModelComponent>);
};

class IShop {
 public:
  CAIRN_INTERFACE(IShop, "Tests.Architecture.IShop");
  virtual ~IShop() = default;
};

// Notes its steps under its name.
class ShopController : public Controller<ShopModel>, public IShop {
 public:
  CAIRN_TYPE(ShopController, "Tests.Architecture.ShopController", types::Interfaces<IController<>, IShop>);
  // Works only while CreateController is making the object; called anywhere else it throws, as
  // there is no manager to register with.
  ShopController() = default;
  explicit ShopController(engine::World& world) : Controller(world) {}
  // Set after construction, which is early enough because registering runs none of the steps
  // below.
  std::string Name = "shop";
  void Inject() override { Note(Name + ":inject"); }
  void Subscribe() override { Note(Name + ":subscribe"); }
  void Unsubscribe() override { Note(Name + ":unsubscribe"); }
  void Initialize() override { Note(Name + ":initialize"); }
  using Controller::GetEventManager;
};
class PremiumShopController final : public ShopController {
 public:
  CAIRN_TYPE(PremiumShopController, "Tests.Architecture.PremiumShopController", types::Base<ShopController>);
};
class PlainController final : public Controller<> {
 public:
  CAIRN_TYPE(PlainController, "Tests.Architecture.PlainController", types::Interfaces<IController<>>);
};
// Its model is a component model, which nothing has registered.
class SceneModelController final : public Controller<SceneShopModel> {
 public:
  CAIRN_TYPE(SceneModelController, "Tests.Architecture.SceneModelController", types::Interfaces<IController<>>);
};
// Known to the type registry but without the controller interface, so CreateController can find it
// and must refuse it.
struct NotAController {
  CAIRN_TYPE(NotAController, "Tests.Architecture.NotAController");
};

// Notes its steps under the name of its game object, so several can be told apart in one journal.
class SceneController final : public ControllerComponent<ShopModel> {
 public:
  void Inject() override { Note(Name() + ":inject"); }
  void Subscribe() override { Note(Name() + ":subscribe"); }
  void Unsubscribe() override { Note(Name() + ":unsubscribe"); }
  void Initialize() override { Note(Name() + ":initialize"); }
};

// SceneController is not listed: it is added to game objects by its C++ class and is not made from
// a registered type.
void DeclareControllerTypes(types::AssemblyBuilder& assembly) {
  assembly.Add<ShopModel>()
      .Add<SceneShopModel>()
      .Add<IShop>()
      .Add<ShopController>()
      .Add<PremiumShopController>()
      .Add<PlainController>()
      .Add<SceneModelController>()
      .Add<NotAController>();
}

class ControllersTest : public engine::test::EngineTest {
 protected:
  static void SetUpTestSuite() {
    types::ApplicationTypes().Install(types::AssemblySlot::Tests, "Cairn.Tests.Controllers", &DeclareControllerTypes);
  }
  void SetUp() override {
    // Set before the architecture is made, so no step can run unrecorded.
    journal = &notes;
    AbstractArchitectureManager& architecture = test::MakeArchitecture(world);
    controllers = architecture.GetControllersManager().get();
    models = architecture.GetModelManager().get();
  }
  void TearDown() override {
    // The base goes first, because taking the world down may still unsubscribe controllers, and
    // they write to notes. Only then is the pointer cleared, before notes itself is destroyed.
    EngineTest::TearDown();
    journal = nullptr;
  }

  template <class T = ShopController>
  std::shared_ptr<T> Make(std::string name = "shop") {
    auto made = controllers->CreateController<T>();
    // PlainController has no Name, so this line must not be compiled for it; the name is then
    // ignored.
    if constexpr (std::is_base_of_v<ShopController, T>) made->Name = std::move(name);
    return made;
  }
  // Adding the component does not register it with the manager. A helper or a call to
  // AddController does that.
  SceneController& SceneControllerOn(const std::string& name) {
    return world.CreateObject(name).AddComponent<SceneController>();
  }

  Journal notes;
  ControllersManager* controllers = nullptr;
  ModelManager* models = nullptr;
};

TEST_F(ControllersTest, APlainControllerIsRegisteredWithItsManagersAndModelWhenMade) {
  auto shop = Make();
  EXPECT_EQ(shop->GetModel(), models->GetModel<ShopModel>());
  ASSERT_NE(shop->GetModel(), nullptr);
  EXPECT_EQ(shop->GetControllersManager().get(), controllers);
  EXPECT_EQ(shop->GetEventManager(), AbstractArchitectureManager::Instance(world)->GetEventManager());
  EXPECT_EQ(shop->GetModelType(), types::TypeOf<ShopModel>());
  EXPECT_EQ(controllers->GetController<ShopController>(), shop.get());
  EXPECT_TRUE(notes.empty());  // registration runs no step

  // Controllers without a model of their own share the one EmptyModel the first one made.
  auto first = Make<PlainController>();
  auto second = Make<PlainController>();
  EXPECT_NE(first->GetModel(), nullptr);
  EXPECT_EQ(first->GetModel(), second->GetModel());
  EXPECT_EQ(models->GetModel<EmptyModel>(), first->GetModel());

  // One made with its world belongs to its maker, and leaves the set when it goes.
  {
    // The count is two while this one lives: shop and own. Its destructor takes it out again,
    // leaving shop alone.
    ShopController own(world);
    EXPECT_EQ(controllers->GetControllers<ShopController>().size(), 2u);
  }
  EXPECT_EQ(controllers->GetControllers<ShopController>(), std::vector<ShopController*>{shop.get()});

  // Outside CreateController and without a world there is no manager to register with.
  EXPECT_THROW(ShopController(), std::logic_error);
  EXPECT_THROW(controllers->CreateController(types::TypeOf<NotAController>()), InvalidCastError);
}

TEST_F(ControllersTest, AControllerWithoutAModelFailsAndIsNotLeftBehind) {
  // Caught by hand instead of with EXPECT_THROW, because the message must name the model's type.
  try {
    controllers->CreateController(types::TypeOf<SceneModelController>());
    FAIL() << "a controller without a model was made";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Error: model == null : Tests.Architecture.SceneShopModel");
  }
  // The failed controller was never handed out, so the manager must not go on listing it.
  EXPECT_EQ(controllers->GetController(types::TypeOf<SceneModelController>()), nullptr);

  // A scene controller whose model is missing stays registered, with its managers.
  class OrphanController final : public ControllerComponent<SceneShopModel> {};
  auto& orphan = world.CreateObject("Orphan").AddComponent<OrphanController>();
  // Here registration comes before the model is missed, so the throw leaves the component in the
  // set. The engine owns it, and it lives on after the failure.
  EXPECT_THROW(controllers->AddController(orphan), std::runtime_error);
  EXPECT_EQ(controllers->GetControllers<OrphanController>(), std::vector<OrphanController*>{&orphan});
}

TEST_F(ControllersTest, LookupsWantExactlyOneControllerOfTheClass) {
  // This form, by C++ class, logs an error with the simple name when it finds nothing; the form
  // taking a types::Type, checked further down, stays silent.
  EXPECT_EQ(controllers->GetController<ShopController>(), nullptr);
  EXPECT_EQ(TakeErrors(), std::vector<std::string>{"Controller Missing ShopController"});

  auto premium = Make<PremiumShopController>();
  // A subclass answers for its base and for an interface of that base, as long as it is the only
  // match.
  EXPECT_EQ(controllers->GetController<ShopController>(), premium.get());
  EXPECT_EQ(controllers->GetController<IShop>(), premium.get());
  EXPECT_EQ(controllers->GetController(types::TypeOf<IShop>()), premium.get());

  auto plain = Make<ShopController>();
  // With two matches the lookup throws and does not pick one. GetControllers is the call that
  // accepts several, and it lists them in the order they were registered.
  EXPECT_THROW(controllers->GetController<ShopController>(), rpc::InvalidOperationError);
  EXPECT_THROW(controllers->GetController(types::TypeOf<ShopController>()), rpc::InvalidOperationError);
  EXPECT_EQ(controllers->GetControllers<IShop>(), (std::vector<IShop*>{premium.get(), plain.get()}));
  EXPECT_EQ(controllers->GetController<PremiumShopController>(), premium.get());
  // A lookup by class that finds nothing logs nothing.
  EXPECT_EQ(controllers->GetController(types::TypeOf<PlainController>()), nullptr);
  EXPECT_TRUE(TakeErrors().empty());
  // The test is made once per class.
  EXPECT_EQ(&ControllerTypeTest<IShop>(), &ControllerTypeTest<IShop>());

  // Disposed controllers are unsubscribed and stay registered.
  IController<>* batch[] = {premium.get(), plain.get()};
  controllers->DisposeControllers(batch);
  EXPECT_EQ(notes, (Journal{"shop:unsubscribe", "shop:unsubscribe"}));
  EXPECT_EQ(controllers->GetControllers<IShop>().size(), 2u);
}

TEST_F(ControllersTest, InitializeControllersRunsEachPassOverTheWholeBatch) {
  auto a = Make("a");
  auto b = Make("b");
  auto c = Make<PremiumShopController>("c");
  ShopModel* model = a->GetModel();
  // Takes the model away, so the first pass has something to restore. Null is accepted, while a
  // model of the wrong class is refused below.
  a->InjectModel(nullptr);
  IController<>* batch[] = {a.get(), b.get(), c.get()};
  controllers->InitializeControllers(batch);
  EXPECT_EQ(a->GetModel(), model);  // pass one gave the model again
  // Three controllers and three noted steps give nine notes, grouped by step. So a controller may
  // count on the whole batch being injected when it subscribes, and subscribed when it
  // initializes.
  EXPECT_EQ(notes, (Journal{"a:inject", "b:inject", "c:inject", "a:subscribe", "b:subscribe", "c:subscribe",
                            "a:initialize", "b:initialize", "c:initialize"}));
  notes.clear();
  controllers->InitializeControllers({});
  EXPECT_TRUE(notes.empty());
  // A model of another class is refused and leaves the model as it was.
  EXPECT_THROW(a->InjectModel(models->GetOrCreateModel<EmptyModel>()), InvalidCastError);
  EXPECT_EQ(a->GetModel(), model);
}

TEST_F(ControllersTest, TheInitHelperDrivesItsControllersAtItsEngineMoments) {
  SceneController& first = SceneControllerOn("first");
  SceneController& second = SceneControllerOn("second");
  engine::Component& notAController = world.CreateObject("Lamp").GetTransform();
  engine::GameObject& holder = world.CreateObject("Helper");
  // The helper acts as soon as it becomes active, so the holder stays inactive until the list has
  // been set.
  holder.SetActive(false);
  ControllerInitHelper& helper = holder.AddComponent<ControllerInitHelper>();
  // Five entries become four: the second mention of first is dropped, while the null and the
  // Transform stay and are reported on activation.
  helper.SetControllers({&first, nullptr, &notAController, &second, &first});
  EXPECT_EQ(helper.Controllers().size(), 4u);  // the repeat is left out
  // Removes the lines of the setup, so that the comparison below can be exact.
  engine.log->Clear();
  holder.SetActive(true);
  EXPECT_EQ(notes, (Journal{"first:inject", "second:inject", "first:subscribe", "second:subscribe"}));
  // The entries that are no controllers are logged and passed over, and the real ones still run.
  // The null has no name to print, which leaves two spaces in the first line.
  EXPECT_EQ(engine.log->Lines(),
            (std::vector<CapturingEngineLog::Line>{
                {EngineLogChannel::Plain, "[Architecture] Game object  doesn't have controller"},
                {EngineLogChannel::Plain, "[Architecture] Game object Lamp (cairn::engine::Transform) doesn't have controller"}}));
  EXPECT_NE(first.GetModel(), nullptr);
  EXPECT_EQ(controllers->GetControllers<SceneController>(), (std::vector<SceneController*>{&first, &second}));

  notes.clear();
  // Initialization waits for the next frame; activation itself only injects and subscribes.
  Step();
  EXPECT_EQ(notes, (Journal{"first:initialize", "second:initialize"}));
  notes.clear();
  // Switching off and on repeats only the subscription. The frame stepped afterwards shows that
  // injection and initialization are not run again.
  helper.SetEnabled(false);
  helper.SetEnabled(true);
  Step();
  EXPECT_EQ(notes, (Journal{"first:unsubscribe", "second:unsubscribe", "first:subscribe", "second:subscribe"}));

  // A second helper of the same controller: registered once, steps from both.
  notes.clear();
  engine::GameObject& other = world.CreateObject("Other");
  other.SetActive(false);
  other.AddComponent<ControllerInitHelper>().SetControllers({&first});
  other.SetActive(true);
  EXPECT_EQ(notes, (Journal{"first:inject", "first:subscribe"}));
  EXPECT_EQ(controllers->GetControllers<SceneController>().size(), 2u);

  notes.clear();
  // Destroying the helper unsubscribes its controllers and takes them out of the set. That
  // includes first, which the other helper also lists.
  world.DestroyImmediate(holder);
  EXPECT_EQ(notes, (Journal{"first:unsubscribe", "second:unsubscribe"}));
  EXPECT_EQ(controllers->GetControllers<SceneController>(), std::vector<SceneController*>{});
  // A destroyed controller leaves the set too.
  world.DestroyImmediate(other);
  // Both helpers are gone by now, so second is registered by hand; when it leaves the set, that is
  // due to its own destruction.
  controllers->AddController(second);
  world.DestroyImmediate(second.GetGameObject());
  EXPECT_EQ(controllers->GetControllers<SceneController>(), std::vector<SceneController*>{});
}

TEST_F(ControllersTest, AggregatorsAllowRepeatsAndRaiseTheirEvents) {
  struct Module final : IComponent<> {};
  Module one;
  Module two;
  std::vector<std::string> events;
  // The callbacks compare addresses, so whatever is not one is written as "two". The last event,
  // "-two", therefore comes from stray.
  ComponentsAggregator<Module> aggregator([&](Module& m) { events.push_back(&m == &one ? "+one" : "+two"); },
                                          [&](Module& m) { events.push_back(&m == &one ? "-one" : "-two"); });
  aggregator.AddModule(one);
  aggregator.AddModule(one);
  aggregator.AddModule(two);
  EXPECT_EQ(aggregator.Modules(), (std::vector<Module*>{&one, &one, &two}));
  // Of the two mentions of one, a single mention is removed, so three entries become two.
  aggregator.RemoveModule(one);
  EXPECT_EQ(aggregator.Modules(), (std::vector<Module*>{&one, &two}));
  Module stray;
  aggregator.RemoveModule(stray);  // not listed: nothing changes, the event comes all the same
  EXPECT_EQ(aggregator.Modules(), (std::vector<Module*>{&one, &two}));
  EXPECT_EQ(events, (std::vector<std::string>{"+one", "+one", "+two", "-one", "-two"}));
  events.clear();
  // Replaces the whole list and raises no events, neither for the modules that leave nor for the
  // one that comes.
  aggregator.InitializeModules({&two});
  EXPECT_EQ(aggregator.Modules(), std::vector<Module*>{&two});
  EXPECT_TRUE(events.empty());
}

TEST_F(ControllersTest, ModuleComponentsSitInTheirControllersAggregatorWhileEnabled) {
  // Without its controller a module is reported once and takes part in nothing.
  ComponentExample& early = world.CreateObject("Early").AddComponent<ComponentExample>();
  EXPECT_EQ(TakeErrors(), std::vector<std::string>{"Controller Missing ControllerExample"});
  // Without a controller, leaving and joining must both do nothing and report nothing more.
  early.SetEnabled(false);
  early.SetEnabled(true);

  auto example = controllers->CreateController<ControllerExample>();
  ComponentExample& module = world.CreateObject("Module").AddComponent<ComponentExample>();
  EXPECT_EQ(module.GetController(), example.get());
  // The controller is not looked for again: a module that missed it stays without one, even after
  // the controller has been made.
  EXPECT_EQ(early.GetController(), nullptr);
  EXPECT_EQ(example->Components().Modules(), std::vector<ComponentExample*>{&module});
  // Deactivating the game object counts as disabling the module, so it leaves the aggregator and
  // joins again on activation.
  module.GetGameObject().SetActive(false);
  EXPECT_TRUE(example->Components().Modules().empty());
  module.GetGameObject().SetActive(true);
  EXPECT_EQ(example->Components().Modules(), std::vector<ComponentExample*>{&module});
}

// Has no end of its own: it stops when the wait is cancelled through the token. It keeps
// references to host and ticks, so both must outlive the routine.
async::Task<void> Tick(engine::Behaviour& host, int& ticks, async::CancellationToken stop) {
  while (true) {
    co_await host.WaitNextFrame(stop);
    // Counted after the wait, so starting the routine adds nothing and three frames give exactly
    // three ticks.
    ++ticks;
  }
}

TEST_F(ControllersTest, TheCoroutineManagerRunsRoutinesOnTheArchitectureComponent) {
  CoroutineManager* coroutines = models->GetOrCreateModel<CoroutineManager>();
  int ticks = 0;
  auto& host = *AbstractArchitectureManager::Instance(world);
  const engine::Routine routine =
      coroutines->Begin([&](async::CancellationToken stop) { return Tick(host, ticks, std::move(stop)); });
  StepFrames(3);
  EXPECT_EQ(ticks, 3);
  // The two further frames must leave the count at three, which shows that the pending wait was
  // cancelled too.
  coroutines->Break(routine);
  StepFrames(2);
  EXPECT_EQ(ticks, 3);
  EXPECT_FALSE(routine.IsRunning());
  coroutines->Break(engine::Routine());  // an empty handle does nothing
}

namespace first {
struct Twin {
  CAIRN_TYPE(Twin, "Tests.First.Twin");
};
}  // namespace first
namespace second {
struct Twin {
  CAIRN_TYPE(Twin, "Tests.Second.Twin");
};
}  // namespace second

TEST_F(ControllersTest, TypeScansFindSubclassesAndSimpleNames) {
  // A registry of its own, so types installed by other suites in the application's registry cannot
  // appear in the results.
  types::TypeRegistry registry;
  registry.Install(types::AssemblySlot::Tests, "Cairn.Tests.Scan", [](types::AssemblyBuilder& assembly) {
    assembly.Add<IShop>().Add<ShopModel>().Add<ShopController>().Add<PremiumShopController>().Add<first::Twin>().Add<second::Twin>();
  });
  // The interface itself is not part of the answer, and ShopModel is left out as unrelated.
  // PremiumShopController is found through its base.
  const std::vector<types::Type> based = AppDomainExtension::GetBasedTypes<IShop>(registry);
  EXPECT_EQ(based, (std::vector<types::Type>{registry.Of<ShopController>(), registry.Of<PremiumShopController>()}));
  // A class does not count as based on itself, so a class without subclasses gives an empty list.
  EXPECT_EQ(AppDomainExtension::GetBasedTypes<PremiumShopController>(registry), std::vector<types::Type>{});
  // The framework's abstract classes come too.
  const auto models = AppDomainExtension::GetBasedTypes(registry, registry.Of<IModel>());
  // Only the first result is checked, because the framework's own models are listed as well as the
  // one installed here.
  EXPECT_EQ(models.front(), registry.Of<Model>());

  // The search goes by the last part of the name and returns every match, in the order of
  // installation. Letter case counts, so "twin" finds nothing.
  EXPECT_EQ(AppDomainExtension::TypeByName(registry, "Twin"),
            (std::vector<types::Type>{registry.Of<first::Twin>(), registry.Of<second::Twin>()}));
  EXPECT_TRUE(AppDomainExtension::TypeByName(registry, "twin").empty());
}

}  // namespace
}  // namespace cairn::architecture
