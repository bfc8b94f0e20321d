// The model layer: lookups and creation by class, a model's arrival in its order, asynchronous
// requests and the Subscribe they hold back, component models, and the end of a plain model's
// life.

#include "framework/architecture/models.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/framework/architecture/test_architecture.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn::architecture {
namespace {

using Journal = std::vector<std::string>;
// Models made by the manager from their class get no constructor arguments, so they reach the
// fixture's notes through this pointer. It is null except between SetUp and the end of TearDown.
Journal* journal = nullptr;  // the running test's

void Note(std::string what) {
  if (journal != nullptr) journal->push_back(std::move(what));
}

// Not derived from IModel, so the lookups by it show that a model is also found through an
// interface it implements on the side.
class IPricedModel {
 public:
  CAIRN_INTERFACE(IPricedModel, "Tests.Architecture.IPricedModel");
  virtual ~IPricedModel() = default;
};

// Writes each of its steps down.
class NotedModel : public Model, public IPricedModel {
 public:
  CAIRN_TYPE(NotedModel, "Tests.Architecture.NotedModel", types::Base<Model>, types::Interfaces<IPricedModel>);
  std::string Name = "noted";
  bool FailInitialize = false;

 protected:
  void Inject(AbstractArchitectureManager&) override { Note(Name + ":inject"); }
  void Subscribe() override { Note(Name + ":subscribe"); }
  void UnSubscribe() override { Note(Name + ":unsubscribe"); }
  void Initialize() override {
    // Written before the throw, so a failing initialisation still leaves its step in the notes.
    Note(Name + ":initialize");
    if (FailInitialize) throw std::runtime_error("the model broke");
  }
};
class DerivedModel final : public NotedModel {
 public:
  CAIRN_TYPE(DerivedModel, "Tests.Architecture.DerivedModel", types::Base<NotedModel>);
  // Runs after the base has set "noted", so the steps inherited from NotedModel are written under
  // "derived".
  DerivedModel() { Name = "derived"; }
};
class OtherModel final : public Model {
 public:
  CAIRN_TYPE(OtherModel, "Tests.Architecture.OtherModel", types::Base<Model>);
};
class NeverModel final : public Model {
 public:
  CAIRN_TYPE(NeverModel, "Tests.Architecture.NeverModel", types::Base<Model>);
};
class ArgumentModel final : public Model {
 public:
  CAIRN_TYPE(ArgumentModel, "Tests.Architecture.ArgumentModel", types::Base<Model>);
  // The only constructor takes an int, so the class cannot be made from its type alone;
  // GetOrCreateModel has to fail on it.
  explicit ArgumentModel(int) {}
};

class SceneModel final : public ModelComponent {
 public:
  CAIRN_TYPE(SceneModel, "Tests.Architecture.SceneModel", types::Base<ModelComponent>);

 protected:
  // The component's hooks differ from those of Model: Inject takes no manager, and Unsubscribe has
  // a small s. With the other spelling, override would not compile.
  void Inject() override { Note("scene:inject"); }
  void Subscribe() override { Note("scene:subscribe"); }
  void Unsubscribe() override { Note("scene:unsubscribe"); }
  void Initialize() override { Note("scene:initialize"); }
};

void DeclareModelTypes(types::AssemblyBuilder& assembly) {
  assembly.Add<IPricedModel>()
      .Add<NotedModel>()
      .Add<DerivedModel>()
      .Add<OtherModel>()
      .Add<NeverModel>()
      .Add<ArgumentModel>()
      .Add<SceneModel>();
}

class ModelsTest : public engine::test::EngineTest {
 protected:
  static void SetUpTestSuite() {
    types::ApplicationTypes().Install(types::AssemblySlot::Tests, "Cairn.Tests.Models", &DeclareModelTypes);
  }
  void SetUp() override {
    journal = &notes;
    test::MakeArchitecture(world);
    // A plain pointer that owns nothing: the manager lives with the architecture made in the line
    // before.
    models = AbstractArchitectureManager::Instance(world)->GetModelManager().get();
    models->OnModelCreated().Add(HandlerList<IModel&>::HandlerType::Of([](IModel& model) {
      // Writes only for a NotedModel. OtherModel, NeverModel and SceneModel are announced without
      // leaving a ":created" in the notes.
      if (auto* noted = dynamic_cast<NotedModel*>(&model)) Note(noted->Name + ":created");
    }));
  }
  void TearDown() override {
    // The base goes first, while the journal is still set, so steps written during its teardown
    // land in notes that still exist. After that the pointer is cleared, because notes ends with
    // the fixture.
    EngineTest::TearDown();
    journal = nullptr;
  }

  template <class T>
  T& Add(std::string name = {}) {
    auto model = std::make_shared<T>();
    // An empty name keeps the one the constructor gave, "noted" or "derived".
    if (!name.empty()) model->Name = std::move(name);
    T& added = *model;
    // The local share ends on return, so the reference handed back relies on the manager holding
    // on to the model.
    models->AddModel(model);
    return added;
  }

  Journal notes;
  ModelManager* models = nullptr;
};

TEST_F(ModelsTest, LookupsByClassFindTheFirstListedAndCreateOnlyPlainModels) {
  EXPECT_EQ(models->GetModel<NotedModel>(), nullptr);
  EXPECT_EQ(models->GetModel(types::TypeOf<NotedModel>()), nullptr);

  DerivedModel& derived = Add<DerivedModel>();
  NotedModel& noted = Add<NotedModel>();
  EXPECT_EQ(models->GetModel<NotedModel>(), &derived);  // listed first, and a NotedModel
  EXPECT_EQ(models->GetModel<IPricedModel>(), &derived);
  EXPECT_EQ(models->GetModel(types::TypeOf<NotedModel>()), &derived);
  EXPECT_EQ(models->GetModel(types::TypeOf<IPricedModel>()), &derived);
  EXPECT_EQ(models->GetModel<DerivedModel>(), &derived);
  // A listed derived model is enough: no plain NotedModel is made, and the list below still has
  // two entries.
  EXPECT_EQ(models->GetOrCreateModel<NotedModel>(), &derived);
  EXPECT_EQ(models->Models(), (std::vector<IModel*>{&derived, &noted}));

  // Made on first ask only, by template and by class.
  OtherModel* other = models->GetOrCreateModel<OtherModel>();
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(models->GetOrCreateModel(types::TypeOf<OtherModel>()), other);
  IModel* never = models->GetOrCreateModel(types::TypeOf<NeverModel>());
  ASSERT_NE(never, nullptr);
  EXPECT_EQ(models->GetModel<NeverModel>(), never);
  // Four: derived, noted, other and never. The repeated request for OtherModel added nothing.
  EXPECT_EQ(models->Models().size(), 4u);

  // A component model's class, or one that cannot be made: nothing is made.
  EXPECT_EQ(models->GetOrCreateModel(types::TypeOf<SceneModel>()), nullptr);
  // A component class gives null, whereas a class without a default constructor throws. Neither
  // leaves an entry behind, so the count stays at four.
  EXPECT_THROW(models->GetOrCreateModel(types::TypeOf<ArgumentModel>()), types::MissingConstructorError);
  EXPECT_EQ(models->Models().size(), 4u);
}

TEST_F(ModelsTest, AModelArrivesInjectedAnnouncedAndInitialisedAndSubscribesAtTheNextCheck) {
  Add<NotedModel>("a");
  // All three steps happen inside AddModel; only the subscription waits for a step of the world.
  EXPECT_EQ(notes, (Journal{"a:inject", "a:created", "a:initialize"}));
  Step();
  EXPECT_EQ(notes, (Journal{"a:inject", "a:created", "a:initialize", "a:subscribe"}));

  // Again: not injected, but announced and initialised again.
  notes.clear();
  // The manager already owns this model, so the second shared_ptr gets a deleter that does
  // nothing; an ordinary one would delete the model twice.
  models->AddModel(std::shared_ptr<IModel>(models->Models().front(), [](IModel*) {}));
  Step();
  // The step brings no second "a:subscribe", as the model has already subscribed.
  EXPECT_EQ(notes, (Journal{"a:created", "a:initialize"}));

  // A failing initialisation is logged; the model stays listed and goes on.
  notes.clear();
  // Built by hand, because Add would initialise the model before FailInitialize could be set.
  auto failing = std::make_shared<NotedModel>();
  failing->Name = "b";
  failing->FailInitialize = true;
  models->AddModel(failing);
  EXPECT_EQ(TakeErrors(), std::vector<std::string>{"std::runtime_error: the model broke"});
  // The first model and the failing one: adding the first again did not list it twice.
  EXPECT_EQ(models->Models().size(), 2u);
  Step();
  EXPECT_EQ(notes, (Journal{"b:inject", "b:created", "b:initialize", "b:subscribe"}));
}

TEST_F(ModelsTest, AModelAddedWhileTheArchitectureIsCreatedSubscribesOnceTheArchitectureIsEnabled) {
  engine::GameObject& holder = world.CreateObject("Early");
  // While the holder is inactive the component's creation is put off, which leaves time to set
  // OnBuilt before it is called.
  holder.SetActive(false);
  auto& early = holder.AddComponent<test::TestArchitecture>();
  early.OnBuilt = [](test::TestArchitecture& architecture) {
    auto model = std::make_shared<NotedModel>();
    model->Name = "awake";
    architecture.GetModelManager()->AddModel(model);
  };
  holder.SetActive(true);
  Step();
  // No "awake:created" here: the handler that writes it sits on the manager of the fixture's
  // architecture, not on this one's.
  EXPECT_EQ(notes, (Journal{"awake:inject", "awake:initialize", "awake:subscribe"}));
}

TEST_F(ModelsTest, RequestsAreAnsweredByTheirExactClassAndHoldBackLaterSubscriptions) {
  NotedModel& early = Add<NotedModel>("early");
  // A listed one answers at once, also through an interface.
  async::Task<IPricedModel*> listed = models->GetModelAsync<IPricedModel>();
  ASSERT_TRUE(listed.IsCompleted());
  EXPECT_EQ(listed.Result(), &early);

  async::Task<OtherModel*> other = models->GetModelAsync<OtherModel>();
  // Left open on purpose. Its place matters: after "early" was added and before "derived" is, so
  // it holds back only the latter.
  async::Task<NeverModel*> never = models->GetModelAsync<NeverModel>();
  EXPECT_FALSE(other.IsCompleted());
  // Creating the model answers the open request at once, without a step.
  OtherModel* made = models->GetOrCreateModel<OtherModel>();
  ASSERT_TRUE(other.IsCompleted());
  EXPECT_EQ(other.Result(), made);

  // A derived class does not answer a request for its base.
  async::Task<DerivedModel*> derivedAsked = models->GetModelAsync<DerivedModel>();
  EXPECT_FALSE(derivedAsked.IsCompleted());  // a NotedModel is listed, no DerivedModel
  DerivedModel& derived = Add<DerivedModel>();
  EXPECT_EQ(derivedAsked.Result(), &derived);

  // The request for NeverModel is never answered: every model that came after it waits for it.
  StepFrames(3);
  // Even after three frames "derived:subscribe" is missing, while "early", added before the
  // request, has subscribed.
  EXPECT_EQ(notes, (Journal{"early:inject", "early:created", "early:initialize", "derived:inject", "derived:created",
                            "derived:initialize", "early:subscribe"}));
  EXPECT_FALSE(never.IsCompleted());
  // Once it arrives, they go on.
  notes.clear();
  models->GetOrCreateModel<NeverModel>();
  EXPECT_TRUE(never.IsCompleted());
  Step();
  // NeverModel writes no notes itself, so the released subscription stands alone.
  EXPECT_EQ(notes, Journal{"derived:subscribe"});
}

TEST_F(ModelsTest, AComponentModelJoinsWhenCreatedAndLeavesWhenDestroyed) {
  std::vector<IModel*> destroyed;
  models->OnModelDestroyed().Add(HandlerList<IModel&>::HandlerType::Of([&](IModel& m) { destroyed.push_back(&m); }));

  SceneModel& scene = world.CreateObject("Shop").AddComponent<SceneModel>();
  EXPECT_EQ(models->GetModel<SceneModel>(), &scene);
  EXPECT_EQ(models->GetModel(types::TypeOf<ModelComponent>()), &scene);
  // "scene:created" is missing because the handler in SetUp writes only for a NotedModel.
  EXPECT_EQ(notes, Journal{"scene:inject"});  // its own initialisation waits for its start
  Step();
  EXPECT_EQ(notes, (Journal{"scene:inject", "scene:initialize", "scene:subscribe"}));
  EXPECT_THROW(scene.StateUpdated(), NotImplementedError);

  notes.clear();
  world.DestroyImmediate(scene.GetGameObject());
  // From here on scene serves only as an address to compare, since its object has been destroyed.
  EXPECT_EQ(destroyed, std::vector<IModel*>{&scene});
  EXPECT_EQ(notes, Journal{"scene:unsubscribe"});
  EXPECT_EQ(models->GetModel<SceneModel>(), nullptr);

  // One that is not listed is announced as destroyed all the same.
  NotedModel stray;
  // The stray lives on the stack and was never added, so this call may announce it but must not
  // delete it.
  models->DestroyModel(stray);
  EXPECT_EQ(destroyed.back(), &stray);
}

TEST_F(ModelsTest, APlainModelsLifeEndsWithItsManager) {
  auto architecture = world.CreateObject("Second").AddComponent<test::TestArchitecture>().GetModelManager();
  auto model = std::make_shared<NotedModel>();
  architecture->AddModel(model);
  notes.clear();
  // Gives up the test's own share of the manager. If it were kept, destroying the object would not
  // end the manager, and no "noted:unsubscribe" would come.
  architecture.reset();
  world.DestroyImmediate(*world.Find("Second"));
  // The test still holds model, so the note comes from the manager's end and not from the model's
  // destruction. No step has run, so the model is unsubscribed without having subscribed.
  EXPECT_EQ(notes, Journal{"noted:unsubscribe"});
}

}  // namespace
}  // namespace cairn::architecture
