// The generic pool: what Take reuses and makes, what Return keeps and destroys, and which
// callback runs when.

#include "engine/scene/object_pool.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace cairn::engine {
namespace {

// The first two tests give a pool callbacks that each add a line to a shared log, so one expected
// list checks both which callback ran and in what order. The ints come from a counter, so an
// object's value is also its place in the order of creation. The callbacks keep a pointer to the
// log, which is why each test declares the log before the pool.
struct PoolLog {
  int next = 0;
  std::vector<std::string> calls;

  ObjectPool<int>::Callbacks Callbacks() {
    return {.Create = [this] {
              calls.push_back("create " + std::to_string(next));
              return next++;
            },
            .OnTake = [this](int& i) { calls.push_back("take " + std::to_string(i)); },
            .OnReturn = [this](int& i) { calls.push_back("return " + std::to_string(i)); },
            .OnDestroy = [this](int& i) { calls.push_back("destroy " + std::to_string(i)); }};
  }
};

TEST(ObjectPoolTest, TakesTheLastReturnedKeepsUpToTheIdleLimitAndDestroysBeyondIt) {
  PoolLog log;
  // The idle limit here is 2. Returning 0 and 1 fills it, so 2 is destroyed without a return call
  // and the total falls from 3 to 2.
  ObjectPool<int> pool(log.Callbacks(), 1, 2);
  const int a = pool.Take();
  const int b = pool.Take();
  const int c = pool.Take();
  EXPECT_EQ(pool.CountAll(), 3u);
  pool.Return(a);
  pool.Return(b);
  pool.Return(c);  // two idle already
  EXPECT_EQ(pool.CountIdle(), 2u);
  EXPECT_EQ(pool.CountAll(), 2u);
  EXPECT_EQ(pool.Take(), b) << "the most recently kept first";
  EXPECT_EQ(pool.CountOut(), 1u);
  EXPECT_EQ(log.calls, (std::vector<std::string>{"create 0", "take 0", "create 1", "take 1", "create 2", "take 2",
                                                 "return 0", "return 1", "destroy 2", "take 1"}));
}

TEST(ObjectPoolTest, ClearDestroysTheIdleOnesOnly) {
  PoolLog log;
  ObjectPool<int> pool(log.Callbacks());
  const int kept = pool.Take();
  // With 0 still out, the inner Take makes 1 and hands it straight back, so 1 is the idle object
  // Clear finds.
  pool.Return(pool.Take());
  log.calls.clear();
  pool.Clear();
  EXPECT_EQ(log.calls, std::vector<std::string>{"destroy 1"});
  EXPECT_EQ(pool.CountIdle(), 0u);
  EXPECT_EQ(pool.CountOut(), 1u);
  EXPECT_EQ(kept, 0);
  EXPECT_EQ(pool.Take(), 2) << "a new one once none is idle";
}

TEST(ObjectPoolTest, RefusesAPoolThatCannotMakeOrKeepAnything) {
  EXPECT_THROW(ObjectPool<int>({}), std::invalid_argument);
  EXPECT_THROW(ObjectPool<int>({.Create = [] { return 0; }}, 1, 0), std::invalid_argument);
  ObjectPool<int> bare({.Create = [] { return 7; }});
  bare.Return(bare.Take());
  EXPECT_EQ(bare.Take(), 7) << "callbacks other than create are optional";
}

}  // namespace
}  // namespace cairn::engine
