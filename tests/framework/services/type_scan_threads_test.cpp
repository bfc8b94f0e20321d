// The type registry and its scans from several threads: generic instances made on first ask,
// and scans while an assembly is installed.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "framework/services/services_manager.h"
#include "framework/services/type_extension.h"

namespace cairn {
namespace {

struct LateArrival {
  CAIRN_TYPE(LateArrival, "Tests.Threads.LateArrival");
};

void DeclareThreadTypes(types::AssemblyBuilder& assembly) { assembly.Add<LateArrival>(); }

TEST(TypeRegistryThreadsTest, InstancesAreMadeOnceAndScansSeeWholeLists) {
  constexpr int kThreads = 4;
  std::vector<types::Type> made(kThreads, nullptr);
  std::vector<bool> wholeLists(kThreads, true);
  std::atomic<int> started{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      ++started;
      while (started.load() < kThreads + 1) {
      }
      // An instance nobody named before, made by whichever thread comes first.
      made[t] = types::TypeOf<IInjectHandler<FinallyInitializedService>>();
      for (int i = 0; i < 50; ++i) {
        const std::vector<types::Type>& all = TypeExtension::AllTypes();
        const bool late = std::find(all.begin(), all.end(), types::TypeOf<LateArrival>()) != all.end();
        // A list holds the late class only together with everything before it.
        if (late && std::find(all.begin(), all.end(), types::TypeOf<FinallyInitializedService>()) == all.end()) {
          wholeLists[t] = false;
        }
      }
    });
  }
  ++started;
  while (started.load() < kThreads + 1) {
  }
  types::ApplicationTypes().Install(types::AssemblySlot::Tests, "Cairn.Tests.Threads", &DeclareThreadTypes);
  for (std::thread& thread : threads) thread.join();
  ASSERT_NE(made[0], nullptr);
  for (int t = 0; t < kThreads; ++t) {
    EXPECT_EQ(made[t], made[0]);
    EXPECT_TRUE(wholeLists[t]);
  }
  const auto& all = TypeExtension::AllTypes();
  EXPECT_NE(std::find(all.begin(), all.end(), types::TypeOf<LateArrival>()), all.end());
}

}  // namespace
}  // namespace cairn
