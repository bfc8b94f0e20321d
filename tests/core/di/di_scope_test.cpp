/*
 * Checks how scoped services live beside singletons and transients. The fixture builds one
 * container with all three lifetimes; the tests open scopes on it, compare which objects are
 * shared, and watch release order through a trace that the destructors write to. Scopes share the
 * root's singletons but keep their own scoped objects until disposed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/di/inject.h"
#include "core/di/service_collection.h"

namespace cairn::di {
namespace {

// Points at the running fixture's trace, and is null outside a test so that destructors then
// record nothing.
std::vector<std::string>* g_trace = nullptr;

struct Root {
  Root() = default;
};
struct PerScope {
  explicit PerScope(std::string name = "scoped") : Name(std::move(name)) {}
  ~PerScope() {
    if (g_trace) g_trace->push_back("~" + Name);
  }
  std::string Name;
};
// Depends on PerScope, which forces PerScope to be created first and so fixes the expected release
// order.
struct Later {
  using CairnInject = Inject<std::shared_ptr<PerScope>>;
  explicit Later(std::shared_ptr<PerScope> first) : First(std::move(first)) {}
  ~Later() {
    if (g_trace) g_trace->push_back("~Later");
  }
  std::shared_ptr<PerScope> First;
};
// Holds plain pointers, which stay valid only as long as the scope and the container that own the
// targets.
struct EachTime {
  using CairnInject = Inject<PerScope&, Root&>;
  EachTime(PerScope& scoped, Root& root) : Scoped(&scoped), TheRoot(&root) {}
  PerScope* Scoped;
  Root* TheRoot;
};

class Scopes : public ::testing::Test {
 protected:
  std::vector<std::string> trace;
  std::unique_ptr<ServiceContainer> container;

  void SetUp() override {
    g_trace = &trace;
    ServiceCollection services;
    services.AddSingleton<Root>();
    services.AddScoped<PerScope>();
    services.AddScoped<Later>();
    services.AddTransient<EachTime>();
    container = std::make_unique<ServiceContainer>(std::move(services));
  }
  void TearDown() override {
    // The container goes first, while g_trace is still set, since releasing its remaining objects
    // runs destructors that read the pointer.
    container.reset();
    g_trace = nullptr;
  }
};

TEST_F(Scopes, MakeAScopedServiceOncePerScopeAndShareTheRootsSingletons) {
  auto factory = container->GetRequiredService<IServiceScopeFactory>();
  auto first = factory->CreateScope();
  auto second = factory->CreateScope();
  IServiceProvider& a = first->ServiceProvider();
  IServiceProvider& b = second->ServiceProvider();

  EXPECT_EQ(a.GetService<PerScope>(), a.GetService<PerScope>());
  EXPECT_NE(a.GetService<PerScope>(), b.GetService<PerScope>());
  EXPECT_EQ(a.GetService<Root>(), b.GetService<Root>());
  EXPECT_EQ(a.GetService<Root>(), container->GetService<Root>());
  EXPECT_EQ(a.GetService<IServiceProvider>().get(), &a);

  // A transient asked of a scope takes that scope's scoped services.
  auto made = a.GetService<EachTime>();
  EXPECT_EQ(made->Scoped, a.GetService<PerScope>().get());
  // The first object is still held by made, so an unequal pointer proves that a new one was
  // created.
  EXPECT_NE(made, a.GetService<EachTime>());

  // The root is a scope of its own for the container's life.
  EXPECT_EQ(container->GetService<PerScope>(), container->GetService<PerScope>());
  EXPECT_NE(container->GetService<PerScope>(), a.GetService<PerScope>());
}

TEST_F(Scopes, ReleaseTheirObjectsLaterMadeFirstWhenDisposed) {
  auto scope = container->CreateScope();
  (void)scope->ServiceProvider().GetService<Later>();
  scope->Dispose();
  // Asking for Later made PerScope first and Later second, so disposal releases them the other way
  // round.
  EXPECT_EQ(trace, (std::vector<std::string>{"~Later", "~scoped"}));
  // A disposed scope refuses requests instead of creating fresh objects that it would no longer
  // release.
  EXPECT_THROW(scope->ServiceProvider().GetService<PerScope>(), std::logic_error);
  scope->Dispose();
  EXPECT_EQ(trace.size(), 2u) << "disposing twice is harmless";
}

}  // namespace
}  // namespace cairn::di
