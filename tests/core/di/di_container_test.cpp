/*
 * Exercises the service container from registration to release. Each test fills a
 * ServiceCollection, moves it into a ServiceContainer and then asks for services, checking
 * identity, order, constructor injection, errors or destruction. The small types at the top and
 * between tests act as services; several declare a CairnInject list that tells the container what
 * to pass to their constructor. A log pointer and a static counter are shared between tests, so a
 * test using them has to set them up first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/di/inject.h"
#include "core/di/lazy_dependency.h"
#include "core/di/service_collection.h"
#include "core/di/service_collection_extensions.h"

namespace cairn::di {
namespace {

// Null except while a test is recording. It points at a vector local to that test, so the test
// must set it back to null before the vector goes away.
std::vector<std::string>* g_log = nullptr;

struct IFirst { virtual ~IFirst() = default; virtual int First() const = 0; };
struct ISecond { virtual ~ISecond() = default; virtual int Second() const = 0; };
struct IThird : ISecond { virtual int Third() const = 0; };

// IFirst and IThird are separate base subobjects, and ISecond is reached through IThird. A pointer
// to one interface therefore cannot simply be reinterpreted as another, which the interface tests
// rely on.
struct Multi final : IFirst, IThird {
  using CairnInterfaces = Interfaces<IFirst, ISecond, IThird>;
  Multi() { if (g_log) g_log->push_back("Multi"); }
  ~Multi() override { if (g_log) g_log->push_back("~Multi"); }
  int First() const override { return 1; }
  int Second() const override { return 2; }
  int Third() const override { return 3; }
};

// The value identifies which registration answered: NamedA gives 10, NamedB gives 20, and Multi
// answers 1 through the same interface.
struct Named : IFirst {
  explicit Named(int v = 0) : Value(v) {}
  int First() const override { return Value; }
  int Value;
};
struct NamedA : Named { NamedA() : Named(10) {} };
struct NamedB : Named { NamedB() : Named(20) {} };

struct Counter {
  // Static, so the count carries over between tests; a test that checks it sets it to zero first.
  static inline int Made = 0;
  Counter() { ++Made; }
};

// Has one parameter of each injectable kind, listed in CairnInject in constructor order. A
// reference or shared_ptr must be resolvable, a raw pointer may be null, a vector receives every
// registration of its element type, and IServiceProvider& is the provider doing the resolving.
struct Consumer {
  using CairnInject = Inject<Multi&, IFirst*, Counter*, std::vector<IFirst*>, std::shared_ptr<ISecond>,
                             IServiceProvider&>;
  Consumer(Multi& m, IFirst* lastFirst, Counter* absent, std::vector<IFirst*> all, std::shared_ptr<ISecond> second,
           IServiceProvider& sp)
      : M(&m), LastFirst(lastFirst), Absent(absent), All(std::move(all)), SecondOne(std::move(second)), Sp(&sp) {}
  Multi* M;
  IFirst* LastFirst;
  Counter* Absent;
  std::vector<IFirst*> All;
  std::shared_ptr<ISecond> SecondOne;
  IServiceProvider* Sp;
};

TEST(ServiceContainer, SingletonKindsAreCreatedOnceOnFirstRequest) {
  Counter::Made = 0;
  ServiceCollection services;
  auto given = std::make_shared<Named>(7);
  services.AddSingletonInstance<Named>(given);
  services.AddSingleton<Counter>();
  int factoryCalls = 0;
  // The lambda counts through a reference to a local, which works because the container is
  // declared later and so is destroyed before the counter.
  services.AddSingletonFactory<NamedA>([&](IServiceProvider&) {
    ++factoryCalls;
    return std::make_shared<NamedA>();
  });
  ServiceContainer sp(std::move(services));
  EXPECT_EQ(Counter::Made, 0) << "nothing is created when the container is built";
  EXPECT_EQ(factoryCalls, 0);

  EXPECT_EQ(sp.GetService<Named>().get(), given.get());
  auto c1 = sp.GetService<Counter>();
  auto c2 = sp.GetService<Counter>();
  EXPECT_EQ(c1.get(), c2.get());
  EXPECT_EQ(Counter::Made, 1);
  auto a1 = sp.GetService<NamedA>();
  auto a2 = sp.GetService<NamedA>();
  EXPECT_EQ(a1.get(), a2.get());
  EXPECT_EQ(factoryCalls, 1);
}

TEST(ServiceContainer, TransientIsNewOnEveryRequest) {
  Counter::Made = 0;
  ServiceCollection services;
  services.AddTransient<Counter>();
  ServiceContainer sp(std::move(services));
  auto c1 = sp.GetService<Counter>();
  auto c2 = sp.GetService<Counter>();
  // Both results are still held here, so differing addresses prove two objects rather than one
  // reused allocation.
  EXPECT_NE(c1.get(), c2.get());
  EXPECT_EQ(Counter::Made, 2);
}

TEST(ServiceContainer, LastRegistrationWinsAndSequenceKeepsRegistrationOrder) {
  ServiceCollection services;
  services.AddSingleton<IFirst, NamedA>();
  services.AddSingleton<IFirst, Multi>();
  services.AddSingleton<IFirst, NamedB>();
  ServiceContainer sp(std::move(services));
  // NamedB was registered last, so single resolution gives 20, while the sequence below gives 10,
  // 1, 20 in registration order.
  EXPECT_EQ(sp.GetService<IFirst>()->First(), 20);
  std::vector<int> values;
  for (auto& f : sp.GetServices<IFirst>()) values.push_back(f->First());
  EXPECT_EQ(values, (std::vector<int>{10, 1, 20}));
  // Sequence resolution reuses the singletons single resolution made.
  EXPECT_EQ(sp.GetServices<IFirst>().back().get(), sp.GetService<IFirst>().get());
}

// A fallback answers only the types nothing registers, on each request, in its own order; a
// registration of the type wins, and scopes ask the same fallback.
TEST(ServiceContainer, AFallbackAnswersTypesNothingRegisters) {
  auto a = std::make_shared<NamedA>();
  auto b = std::make_shared<NamedB>();
  int asked = 0;
  ServiceCollection services;
  services.AddSingleton<IFirst, Multi>();
  services.SetFallback([&](ServiceKey type) -> std::vector<std::shared_ptr<void>> {
    ++asked;
    // Conversion to shared_ptr<void> erases the type, so the pointer has to be a Named pointer
    // before that happens. Both objects are returned in order: single resolution takes b, the last
    // one, and the sequence starts with a.
    if (type == ServiceKey(typeid(Named))) return {std::static_pointer_cast<Named>(a), std::static_pointer_cast<Named>(b)};
    if (type == ServiceKey(typeid(IFirst))) return {std::static_pointer_cast<Named>(a)};
    return {};
  });
  ServiceContainer sp(std::move(services));
  EXPECT_EQ(asked, 0) << "nothing is asked before a request";
  EXPECT_EQ(sp.GetService<Named>().get(), b.get()) << "the last one, as for registrations";
  ASSERT_EQ(sp.GetServices<Named>().size(), 2u);
  EXPECT_EQ(sp.GetServices<Named>().front().get(), a.get());
  EXPECT_EQ(sp.GetService<IFirst>()->First(), 1) << "the registration wins";
  EXPECT_EQ(sp.GetServices<IFirst>().size(), 1u);
  // An empty answer from the fallback is treated like no registration: null for a single request
  // and an empty sequence for many.
  EXPECT_EQ(sp.GetService<Counter>(), nullptr);
  EXPECT_TRUE(sp.GetServices<Counter>().empty());
  auto scope = sp.CreateScope();
  EXPECT_EQ(scope->ServiceProvider().GetService<Named>().get(), b.get());
  EXPECT_EQ(scope->ServiceProvider().GetServices<Named>().size(), 2u);
}

TEST(ServiceContainer, OptionalYieldsNullAndRequiredNamesTheType) {
  ServiceContainer sp{ServiceCollection{}};
  EXPECT_EQ(sp.GetService<Counter>(), nullptr);
  EXPECT_TRUE(sp.GetServices<Counter>().empty());
  try {
    sp.GetRequiredService<Counter>();
    FAIL();
  } catch (const ServiceNotRegisteredError& e) {
    // The message carries the fully qualified type name, including the unnamed namespace, so it
    // depends on how the container spells type names.
    EXPECT_EQ(std::string(e.what()), "No service for type 'cairn::di::(anonymous namespace)::Counter' has been registered.");
  }
}

TEST(ServiceContainer, OneObjectUnderItsTypeAndEveryInterface) {
  ServiceCollection services;
  // One call registers the object under Multi and under each type in its CairnInterfaces list; all
  // of them must lead to the same singleton.
  AddSingletonWithInterfaces<Multi>(services);
  ServiceContainer sp(std::move(services));
  // The temporary shared_ptr ends with this statement, but the raw pointer stays valid because the
  // container keeps its singletons alive.
  Multi* self = sp.GetService<Multi>().get();
  ASSERT_NE(self, nullptr);
  EXPECT_EQ(sp.GetService<IFirst>().get(), static_cast<IFirst*>(self));
  EXPECT_EQ(sp.GetService<ISecond>().get(), static_cast<ISecond*>(self));
  EXPECT_EQ(sp.GetService<IThird>().get(), static_cast<IThird*>(self));
  // The interface pointers are adjusted subobject pointers, usable through their interface.
  EXPECT_EQ(sp.GetService<ISecond>()->Second(), 2);
  EXPECT_EQ(sp.GetService<IThird>()->Third(), 3);
}

TEST(ServiceContainer, InstanceUnderAllInterfaces) {
  ServiceCollection services;
  auto obj = std::make_shared<Multi>();
  // Passing an object instead of only naming the type registers that existing instance, so no
  // second Multi is made.
  AddSingletonWithInterfaces(services, obj);
  ServiceContainer sp(std::move(services));
  EXPECT_EQ(sp.GetService<Multi>().get(), obj.get());
  EXPECT_EQ(sp.GetService<ISecond>().get(), static_cast<ISecond*>(obj.get()));
}

TEST(ServiceContainer, ConstructorInjectionFillsEachParameterByItsKind) {
  ServiceCollection services;
  // Registered before Multi on purpose: the IFirst sequence becomes NamedA then Multi, and Multi,
  // being last, is what the single IFirst* parameter receives.
  services.AddSingleton<IFirst, NamedA>();
  AddSingletonWithInterfaces<Multi>(services);
  services.AddSingleton<Consumer>();
  ServiceContainer sp(std::move(services));
  auto c = sp.GetRequiredService<Consumer>();
  EXPECT_EQ(c->M, sp.GetService<Multi>().get());
  EXPECT_EQ(c->LastFirst, static_cast<IFirst*>(c->M)) << "single resolution takes the last registration";
  // Counter is not registered, and the pointer form turns that into null instead of an error.
  EXPECT_EQ(c->Absent, nullptr);
  ASSERT_EQ(c->All.size(), 2u);
  EXPECT_EQ(c->All[0]->First(), 10);
  EXPECT_EQ(c->All[1], static_cast<IFirst*>(c->M));
  EXPECT_EQ(c->SecondOne.get(), static_cast<ISecond*>(c->M));
  EXPECT_EQ(c->Sp, static_cast<IServiceProvider*>(&sp));
  EXPECT_EQ(sp.GetService<IServiceProvider>().get(), static_cast<IServiceProvider*>(&sp));
}

// Names Named twice, once as shared_ptr and once as a reference, to show that one explicit
// argument fills both.
struct WithState {
  using CairnInject = Inject<std::shared_ptr<Named>, Multi&, Named&>;
  WithState(std::shared_ptr<Named> state, Multi& m, Named& same) : State(std::move(state)), M(&m), Same(&same) {}
  std::shared_ptr<Named> State;
  Multi* M;
  Named* Same;
};

TEST(ServiceContainer, ActivationTakesExplicitArgumentsForTheParametersTheyServe) {
  ServiceCollection services;
  services.AddSingleton<Multi>();
  // A registered Named with value 1 competes with the explicit one of value 99; the explicit
  // object must win for both parameters.
  services.AddSingletonInstance<Named>(std::make_shared<Named>(1));
  ServiceContainer sp(std::move(services));
  auto explicitState = std::make_shared<Named>(99);
  auto made = CreateInstance<WithState>(sp, explicitState);
  EXPECT_EQ(made->State.get(), explicitState.get());
  EXPECT_EQ(made->Same, explicitState.get()) << "an explicit argument serves every parameter of its type";
  EXPECT_EQ(made->M, sp.GetService<Multi>().get());
  // A null explicit argument is refused, even though a registered Named could have filled the
  // parameter.
  EXPECT_THROW(CreateInstance<WithState>(sp, std::shared_ptr<Named>()), std::invalid_argument);
}

struct NeedsLazy {
  using CairnInject = Inject<LazyDependency<Multi>, LazyDependency<Counter>>;
  NeedsLazy(LazyDependency<Multi> m, LazyDependency<Counter> c) : M(std::move(m)), C(std::move(c)) {}
  LazyDependency<Multi> M;
  LazyDependency<Counter> C;
};

TEST(ServiceContainer, LazyDependencyResolvesOnFirstUseAndOnlyOnce) {
  std::vector<std::string> log;
  g_log = &log;
  {
    ServiceCollection services;
    // Registers the template itself, so LazyDependency<Multi> and LazyDependency<Counter> can both
    // be built without separate registrations.
    services.AddOpenGenericTransient<LazyDependency>();
    services.AddSingleton<NeedsLazy>();
    services.AddTransient<Multi>();
    ServiceContainer sp(std::move(services));
    auto n = sp.GetRequiredService<NeedsLazy>();
    EXPECT_TRUE(log.empty()) << "not resolved at construction";
    // The first Value() call creates the transient Multi and the wrapper keeps the result. The
    // second call returns the same pointer, so the log holds a single "Multi" entry.
    Multi* first = n->M.Value();
    EXPECT_EQ(n->M.Value(), first) << "a transient behind a lazy dependency is resolved once";
    EXPECT_EQ(n->C.Value(), nullptr) << "an unregistered T gives a null value, not a failure";
    EXPECT_EQ(log, (std::vector<std::string>{"Multi"}));
  }
  // Cleared only after the inner block has ended, because destructors running there may still
  // write to the log.
  g_log = nullptr;
}

TEST(ServiceContainer, OpenGenericMustBeRegistered) {
  ServiceCollection services;
  services.AddSingleton<NeedsLazy>();
  ServiceContainer sp(std::move(services));
  EXPECT_EQ(sp.GetService<LazyDependency<Multi>>(), nullptr);
  // A by-value LazyDependency parameter is a required service, so its absence throws, while the
  // direct optional request above gives null.
  EXPECT_THROW(sp.GetService<NeedsLazy>(), ServiceNotRegisteredError);
}

// Declared ahead because LoopHead names Loop in its injection list and Loop names LoopHead in
// turn.
struct Loop;
struct LoopHead {
  using CairnInject = Inject<Loop&>;
  explicit LoopHead(Loop&) {}
};
struct Loop {
  using CairnInject = Inject<LoopHead&>;
  explicit Loop(LoopHead&) {}
};

TEST(ServiceContainer, CircularSingletonIsAnErrorNotARecursion) {
  ServiceCollection services;
  services.AddSingleton<LoopHead>();
  services.AddSingleton<Loop>();
  ServiceContainer sp(std::move(services));
  // Creating LoopHead needs Loop, which needs LoopHead while that is still under construction; the
  // container must notice this instead of recursing until the stack runs out.
  EXPECT_THROW(sp.GetService<LoopHead>(), CircularDependencyError);
  // A failed creation leaves nothing half-made behind: it fails the same way again.
  EXPECT_THROW(sp.GetService<LoopHead>(), CircularDependencyError);
}

struct Early { ~Early() { if (g_log) g_log->push_back("~Early"); } };
struct Late {
  using CairnInject = Inject<Early&>;
  explicit Late(Early& e) : E(&e) {}
  ~Late() { if (g_log) g_log->push_back("~Late"); }
  Early* E;
};

TEST(ServiceContainer, SingletonsAreReleasedInReverseCreationOrder) {
  std::vector<std::string> log;
  g_log = &log;
  {
    ServiceCollection services;
    // Late is registered first but needs Early, so Early finishes construction first. Release then
    // runs Late, Early; reversing the registration order would give the opposite and leave Late's
    // pointer dangling in its destructor.
    services.AddSingleton<Late>();
    services.AddSingleton<Early>();
    ServiceContainer sp(std::move(services));
    sp.GetService<Late>();
  }
  EXPECT_EQ(log, (std::vector<std::string>{"~Late", "~Early"}));
  g_log = nullptr;
}

TEST(ServiceCollection, RefusesAbsentInstancesAndFactories) {
  ServiceCollection services;
  EXPECT_THROW(services.AddSingletonInstance<Named>(std::shared_ptr<Named>()), std::invalid_argument);
  // An empty std::function is rejected at registration, not later when the service is first
  // requested.
  EXPECT_THROW(services.AddSingletonFactory<Named>(std::function<std::shared_ptr<Named>(IServiceProvider&)>()),
               std::invalid_argument);
}

// Only the shared_ptr<Multi> is a hard requirement; a missing Counter gives null and a missing
// IFirst gives an empty vector, so validation must not complain about those two.
struct NeedsMultiShared {
  using CairnInject = Inject<std::shared_ptr<Multi>, Counter*, std::vector<IFirst*>, IServiceProvider&>;
  NeedsMultiShared(std::shared_ptr<Multi>, Counter*, std::vector<IFirst*>, IServiceProvider&) {}
};

TEST(ServiceContainer, ValidationOnBuildNamesTheRegistrationAndTheServiceItLacks) {
  struct Case {
    const char* name;
    std::function<void(ServiceCollection&)> fill;
    // Otherwise, a piece of the type name that the error message has to contain.
    std::string missing;  // empty: the container builds
  };
  const std::vector<Case> cases = {
      {"a reference needed", [](ServiceCollection& s) { s.AddSingleton<Consumer>(); }, "Multi"},
      {"a shared object needed, optional and sequence ones not",
       [](ServiceCollection& s) { s.AddTransient<NeedsMultiShared>(); }, "Multi"},
      {"all there", [](ServiceCollection& s) { s.AddSingleton<NeedsMultiShared>().AddSingleton<Multi>(); }, ""},
      {"an open generic not registered", [](ServiceCollection& s) { s.AddSingleton<NeedsLazy>(); }, "LazyDependency"},
      {"an open generic registered",
       [](ServiceCollection& s) { s.AddSingleton<NeedsLazy>().AddSingleton<Multi>().AddOpenGenericTransient<LazyDependency>(); },
       ""},
      {"a factory's named need",
       [](ServiceCollection& s) {
         // A factory's body cannot be inspected for what it needs, so its requirements are passed
         // alongside it. This one borrows Consumer's list, which makes Multi a reported lack
         // although the lambda never uses it.
         s.AddSingletonFactory<Named>([](IServiceProvider&) { return std::make_shared<Named>(); },
                                      RequiredDependenciesOf<Consumer>());
       },
       "Multi"},
      {"a type the fallback answers",
       [](ServiceCollection& s) {
         s.AddSingleton<NeedsMultiShared>();
         // A need that the fallback can answer counts as met, so the container builds although
         // Multi has no registration.
         s.SetFallback([](ServiceKey type) {
           return type == ServiceKey(typeid(Multi)) ? std::vector<std::shared_ptr<void>>{std::make_shared<Multi>()}
                                                    : std::vector<std::shared_ptr<void>>{};
         });
       },
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ServiceCollection services;
    c.fill(services);
    try {
      ServiceContainer sp(std::move(services), BuildValidation::ValidateOnBuild);
      // Reached only when construction did not throw, so a case that expects a missing service
      // fails here.
      EXPECT_EQ(c.missing, "") << "built";
    } catch (const ServiceValidationError& e) {
      const std::string what = e.what();
      EXPECT_NE(c.missing, "") << what;
      EXPECT_NE(what.find(c.missing), std::string::npos) << what;
      EXPECT_NE(what.find("while validating"), std::string::npos) << what;
    }
  }
  // Without validation the lack shows only when the service is asked for.
  ServiceCollection services;
  services.AddSingleton<Consumer>();
  ServiceContainer sp(std::move(services));
  EXPECT_THROW(sp.GetService<Consumer>(), ServiceNotRegisteredError);
}

}  // namespace
}  // namespace cairn::di
