// Service controllers: which listed classes are made for which loaded services, the order of
// creation and injection, the two-service handler, state relays, the settings' order, scene
// components fetching their services, and the services error view.

#include "framework/services/service_controllers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/async/main_loop.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "tests/framework/architecture/test_architecture.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

using architecture::EmptyModel;
using architecture::IController;

// The controllers are made by the manager from their class names, so a test can't hand them a
// place to write to. They reach the running test's notes through this pointer instead.
std::vector<std::string>* journal = nullptr;
// Does nothing while no journal is set, so a controller may call it outside a running test.
void Note(std::string line) {
  if (journal != nullptr) journal->push_back(std::move(line));
}

// An interface of a service's (not itself one).
class IShipService {
 public:
  CAIRN_INTERFACE(IShipService, "Tests.Controllers.IShipService");
  virtual ~IShipService() = default;
};

// Base of the test services. It is not necessary to the application, and Set opens SetState to the
// tests so that they can drive the state by hand.
class TestService : public AbstractService {
 public:
  CAIRN_TYPE(TestService, "Tests.Controllers.TestService", types::Base<AbstractService>);
  std::string Name;
  bool IsNecessary() const override { return false; }
  void Set(ServiceState state) { SetState(state); }
};
// Found both by its own class and by IShipService, so controllers declared for either one are
// matched to it.
class ShipService final : public TestService, public IShipService {
 public:
  CAIRN_TYPE(ShipService, "Tests.Controllers.ShipService", types::Base<TestService>, types::Interfaces<IShipService>);
};
class RadioService final : public TestService {
 public:
  CAIRN_TYPE(RadioService, "Tests.Controllers.RadioService", types::Base<TestService>);
};
class WeatherService final : public TestService {
 public:
  CAIRN_TYPE(WeatherService, "Tests.Controllers.WeatherService", types::Base<TestService>);
};

template <class Self, class... Services>
class Noted : public ServiceController<Services..., EmptyModel> {
 public:
  using ServiceController<Services..., EmptyModel>::Inject;
  // `Name()` is static and works from the type argument, so it gives the final class's name even
  // here, where the derived part has not been built yet.
  Noted() { Note(Name() + ":made"); }
  // This override would hide the base's Inject overloads that take a service; the using
  // declaration above keeps them callable. The override only notes the call, as do the two steps
  // after it.
  void Inject() override { Note(Name() + ":inject"); }
  void Subscribe() override { Note(Name() + ":subscribe"); }
  void Initialize() override { Note(Name() + ":initialize"); }
  // Counts the calls of InjectHandler. For a controller of two services that call comes once both
  // are present, not once per service.
  int handled = 0;

 protected:
  void InjectHandler() override {
    ++handled;
    Note(Name() + ":handler");
  }
  static std::string Name() { return types::TypeOf<Self>()->Name(); }
};

// Declared for the interface: a controller of every ship service.
class ZetaShipController final : public Noted<ZetaShipController, IShipService> {
 public:
  CAIRN_TYPE(ZetaShipController, "Tests.Controllers.ZetaShipController",
             types::Interfaces<IController<>, IServiceController<IShipService>>);
};
class AlphaShipController final : public Noted<AlphaShipController, ShipService> {
 public:
  // The registered interfaces repeat the services given as template arguments. The two lists have
  // to agree, since the registry knows only what is declared here.
  CAIRN_TYPE(AlphaShipController, "Tests.Controllers.AlphaShipController",
             types::Interfaces<IController<>, IServiceController<ShipService>>);
};
class RadioShipController final : public Noted<RadioShipController, RadioService, ShipService> {
 public:
  CAIRN_TYPE(RadioShipController, "Tests.Controllers.RadioShipController",
             types::Interfaces<IController<>, IServiceController<RadioService>, IServiceController<ShipService>>);
};
class WeatherRadioController final : public Noted<WeatherRadioController, RadioService, WeatherService> {
 public:
  // Shares the radio with RadioShipController but also needs a weather service. The first test
  // loads none, so this controller is made and yet its handler is not called.
  CAIRN_TYPE(WeatherRadioController, "Tests.Controllers.WeatherRadioController",
             types::Interfaces<IController<>, IServiceController<RadioService>, IServiceController<WeatherService>>);
};
class RadioStateController final : public StateHandlerServiceController<RadioService> {
 public:
  CAIRN_TYPE(RadioStateController, "Tests.Controllers.RadioStateController",
             types::Interfaces<IController<>, IServiceController<RadioService>>);
  // The states in the order they were heard, repeats included.
  std::vector<ServiceState> states;

 protected:
  void ChangeStateHandler(ServiceState state) override { states.push_back(state); }
};

// A scene controller: it fetches its own services.
class ShipComponent final : public ServiceControllerComponent<ShipService, RadioService, EmptyModel>,
                            public IInjectHandler<WeatherService> {
 public:
  CAIRN_TYPE(ShipComponent, "Tests.Controllers.ShipComponent",
             types::Interfaces<IController<>, IServiceController<ShipService>, IServiceController<RadioService>,
                               IInjectHandler<WeatherService>>);
  // Declaring the copy constructor below takes away the implicit default one, so it has to be
  // asked for by name.
  ShipComponent() = default;
  ShipComponent(const ShipComponent&) = default;
  using ServiceControllerComponent::Inject;
  // The parameter has the same name as the member, so the assignment needs `this->` to reach the
  // member.
  void Inject(std::shared_ptr<WeatherService> weather) override { this->weather = std::move(weather); }
  std::shared_ptr<WeatherService> weather;
  // `handled` counts the calls for the first service, the ship, and `handled2` those for the
  // second, the radio.
  int handled = 0;
  int handled2 = 0;

 protected:
  void InjectHandler() override { ++handled; }
  void InjectHandler2() override { ++handled2; }
};

void DeclareControllerTypes(types::AssemblyBuilder& assembly) {
  assembly.Add<IShipService>()
      .Add<TestService>()
      .Add<ShipService>()
      .Add<RadioService>()
      .Add<WeatherService>()
      .Add<ZetaShipController>()
      .Add<AlphaShipController>()
      .Add<RadioShipController>()
      .Add<WeatherRadioController>()
      .Add<RadioStateController>()
      .Add<ShipComponent>();
}

// Builds the full class name with its assembly: "AlphaShipController" becomes
// "Tests.Controllers.AlphaShipController, Cairn.Tests.Controllers". The part after the comma must
// match the name given to Install below.
std::string Qualified(std::string_view name) { return "Tests.Controllers." + std::string(name) + ", Cairn.Tests.Controllers"; }

template <class T>
std::shared_ptr<T> MakeService(std::string name) {
  auto service = std::make_shared<T>();
  service->Name = std::move(name);
  return service;
}

class ServiceControllersTest : public engine::test::EngineTest {
 protected:
  static void SetUpTestSuite() {
    types::ApplicationTypes().Install(types::AssemblySlot::Tests, "Cairn.Tests.Controllers", &DeclareControllerTypes);
  }
  void SetUp() override {
    journal = &notes;
    controllers = architecture::test::MakeArchitecture(world).GetControllersManager();
  }
  // The base is torn down first, while the journal still points at live notes. The pointer is
  // cleared before the fixture and its notes are destroyed.
  void TearDown() override {
    EngineTest::TearDown();
    journal = nullptr;
  }
  // Short names are completed with Qualified, while a name that already has a comma goes in as
  // written, so a test can also list a class that does not exist.
  ServiceControllersManager Manager(std::vector<std::string> names) {
    std::vector<std::string> qualified;
    for (const std::string& name : names) qualified.push_back(name.find(',') == std::string::npos ? Qualified(name) : name);
    return ServiceControllersManager(std::make_shared<ServicesControllersSettings>(qualified), controllers);
  }

  std::vector<std::string> notes;
  std::shared_ptr<architecture::ControllersManager> controllers;
};

TEST_F(ServiceControllersTest, EachListedControllerIsMadeOnceAndInjectedWithEveryServiceItServes) {
  auto shipA = MakeService<ShipService>("a");
  auto shipB = MakeService<ShipService>("b");
  auto radio = MakeService<RadioService>("radio");
  // The list is out of order on purpose, names ZetaShipController twice and ends with an unknown
  // class. The notes below show one Zeta, creation by name instead of by list position, and no
  // trace of the unknown class.
  ServiceControllersManager manager = Manager({"ZetaShipController", "WeatherRadioController", "ShipComponent",
                                               "RadioShipController", "AlphaShipController", "ZetaShipController",
                                               "Nowhere.Controller, Cairn.Tests.Controllers"});
  manager.LoadControllers({shipA, shipB, radio});

  // RadioShipController is made with the first ship but has no handler line until the radio comes.
  // WeatherRadioController never gets one, yet it goes through the three common steps like the
  // others.
  EXPECT_EQ(notes, (std::vector<std::string>{
                       // The first ship: its controllers in full-name order, made then injected.
                       "AlphaShipController:made", "RadioShipController:made", "ZetaShipController:made",
                       "AlphaShipController:handler", "ZetaShipController:handler",
                       // The second ship: injected again.
                       "AlphaShipController:handler", "ZetaShipController:handler",
                       // The radio: the two-service controller has both now.
                       "WeatherRadioController:made", "RadioShipController:handler",
                       // Then all together, step by step.
                       "AlphaShipController:inject", "RadioShipController:inject", "ZetaShipController:inject",
                       "WeatherRadioController:inject", "AlphaShipController:subscribe", "RadioShipController:subscribe",
                       "ZetaShipController:subscribe", "WeatherRadioController:subscribe",
                       "AlphaShipController:initialize", "RadioShipController:initialize",
                       "ZetaShipController:initialize", "WeatherRadioController:initialize"}));

  auto* zeta = controllers->GetController<ZetaShipController>();
  auto* pair = controllers->GetController<RadioShipController>();
  auto* weather = controllers->GetController<WeatherRadioController>();
  ASSERT_TRUE(zeta && pair && weather);
  // Both ships were injected in turn, and the later one replaced the earlier.
  EXPECT_EQ(zeta->Service(), shipB);
  // Two ships and one radio were injected, but the handler ran a single time, when the radio
  // completed the pair.
  EXPECT_EQ(pair->handled, 1);
  EXPECT_EQ(weather->handled, 0);
  // The second service, the weather, was not loaded, and the state of a service that is absent
  // reads as Null.
  EXPECT_EQ(weather->State2(), ServiceState::Null);

  // Every state change of both ships reaches the controller that holds the second.
  std::vector<ServiceState> relayed;
  zeta->OnChangeState().Add(Handler<ServiceState>::Of([&](ServiceState state) { relayed.push_back(state); }));
  std::vector<ServiceState> second;
  pair->OnChangeState2().Add(Handler<ServiceState>::Of([&](ServiceState state) { second.push_back(state); }));
  // The first ship is no longer the one held, but the controller still passes on its changes, so
  // both lists below have two entries.
  shipA->Set(ServiceState::Initialization);
  shipB->Set(ServiceState::Failed);
  EXPECT_EQ(relayed, (std::vector<ServiceState>{ServiceState::Initialization, ServiceState::Failed}));
  EXPECT_EQ(second, (std::vector<ServiceState>{ServiceState::Initialization, ServiceState::Failed}));
  // The state is that of the ship now held, the second, which was set to Failed.
  EXPECT_EQ(zeta->State(), ServiceState::Failed);
}

TEST_F(ServiceControllersTest, MissingSettingsOrServicesAreReportedAndMakeNothing) {
  ServiceControllersManager(nullptr, controllers).LoadControllers({MakeService<RadioService>("radio")});
  // "Nowhere" is completed to a class name that was not declared, and the second name is passed as
  // it is. Neither makes a controller or logs an error: the single message below comes from the
  // missing settings above.
  Manager({"Nowhere", "Tests.Nothing, Cairn.Tests.Controllers"}).LoadControllers({MakeService<RadioService>("radio")});
  EXPECT_TRUE(notes.empty());
  EXPECT_EQ(TakeErrors(), (std::vector<std::string>{"No Service Controllers Settings setup"}));

  Manager({"RadioShipController"}).LoadControllers({MakeService<ShipService>("ship")});
  auto* pair = controllers->GetController<RadioShipController>();
  ASSERT_NE(pair, nullptr);
  // The typed empty pointer picks the radio's overload; a plain nullptr would fit both services.
  // The ship is already there, but a missing radio is reported and the handler is not called.
  pair->Inject(std::shared_ptr<RadioService>());
  EXPECT_EQ(pair->handled, 0);
  EXPECT_EQ(TakeErrors(), (std::vector<std::string>{"Service Not Found: Tests.Controllers.RadioService"}));
}

TEST_F(ServiceControllersTest, AStateHandlerControllerHearsEveryStateOfItsService) {
  auto radio = MakeService<RadioService>("radio");
  Manager({"RadioStateController"}).LoadControllers({radio});
  // The state is changed after LoadControllers, by which time the controller is listening, so the
  // first change is recorded as well.
  radio->Set(ServiceState::Initialization);
  radio->Set(ServiceState::Success);
  auto* controller = controllers->GetController<RadioStateController>();
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(controller->states, (std::vector<ServiceState>{ServiceState::Initialization, ServiceState::Success}));
}

TEST_F(ServiceControllersTest, ASceneControllerFetchesItsServicesFromTheServicesManager) {
  auto& component = world.CreateObject("Ship").AddComponent<ShipComponent>();
  IController<>& asController = component;
  // No services have been loaded yet. The component finds nothing, logs no error and does not call
  // its handler, so it can be asked again later.
  asController.Inject();
  EXPECT_EQ(TakeErrors(), std::vector<std::string>{});
  EXPECT_EQ(component.handled, 0);

  auto ship = MakeService<ShipService>("ship");
  auto weather = MakeService<WeatherService>("weather");
  // The settings list a ship and a weather service but no radio, so one of the component's two
  // main services stays missing.
  ServicesManager services(world, mainLoop,
                           std::make_shared<ServiceSettingsCollection>(std::vector<ServiceSettings>{
                               ServiceSettings(true, ship->ToString(), {}, ship),
                               ServiceSettings(true, weather->ToString(), {}, weather)}));
  services.LoadServices();
  // The same component is asked again, now with services to find. The ship's handler runs although
  // the radio is absent: the two services are handled separately here, unlike in
  // RadioShipController.
  asController.Inject();
  EXPECT_EQ(component.handled, 1);
  EXPECT_EQ(component.handled2, 0);  // no radio loaded
  EXPECT_EQ(component.State(), ServiceState::Null);
  // The weather is not one of the two template services. It arrives through IInjectHandler, filled
  // by the same call.
  EXPECT_EQ(component.weather, services.GetService<WeatherService>());
}

TEST_F(ServiceControllersTest, TheErrorViewShowsTheTextWithTheRetryButton) {
  engine::GameObject& root = world.CreateObject("ServicesError");
  auto& view = root.AddComponent<ServicesUIController>();
  engine::GameObject& buttonObject = world.CreateObject("Retry");
  // The button is on a child object of its own, so hiding it leaves the view and its message
  // active.
  buttonObject.GetTransform().SetParent(&root.GetTransform());
  view.retryButton = &buttonObject.AddComponent<engine::Button>();
  view.message = &root.AddComponent<engine::Text>();
  view.Reset();
  root.SetActive(false);
  root.SetActive(true);  // subscribes

  // Errors reach the view through an event that belongs to the world, which is why the view must
  // have subscribed before this is raised.
  ServicesManager::OnErrorReceived(world).Raise("No connection");
  EXPECT_EQ(view.message->GetText(), "No connection");
  EXPECT_TRUE(buttonObject.ActiveSelf());
  view.retryButton->OnClick().Invoke();
  // Pressing retry does not by itself clear the message.
  EXPECT_EQ(view.message->GetText(), "No connection");
  // A null error clears the text and hides the button, so the same method both shows and removes
  // an error.
  view.DisplayError(nullptr);
  EXPECT_EQ(view.message->GetText(), "");
  EXPECT_FALSE(buttonObject.ActiveSelf());
}

}  // namespace
}  // namespace cairn
