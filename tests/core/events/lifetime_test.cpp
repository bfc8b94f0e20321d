/*
 * Checks that an observer reads a lifetime as dead once it has ended or been destroyed, whichever
 * of the two objects goes first, and that copying, moving or assigning an owning object leaves
 * each object with its own liveness.
 */
#include "core/events/lifetime.h"

#include <gtest/gtest.h>

#include <utility>

namespace cairn {
namespace {

TEST(LifetimeTest, ObserverSeesDestructionAndEnd) {
  LifetimeObserver destroyed;
  {
    Lifetime lifetime;
    destroyed = lifetime.Observe();
    EXPECT_TRUE(destroyed.IsAlive());
  }
  EXPECT_FALSE(destroyed.IsAlive());

  Lifetime ended;
  const LifetimeObserver observer = ended.Observe();
  const LifetimeObserver copy = observer;
  ended.End();
  EXPECT_FALSE(ended.IsAlive());
  EXPECT_FALSE(observer.IsAlive());
  EXPECT_FALSE(copy.IsAlive());

  // An observer that was never attached to a lifetime reads as dead, so a default-constructed one
  // needs no null check.
  EXPECT_FALSE(LifetimeObserver().IsAlive());
}

TEST(LifetimeTest, ObserverOutlivesItsLifetimeAndTheOtherWayRound) {
  auto* lifetime = new Lifetime;
  auto* observer = new LifetimeObserver(lifetime->Observe());
  delete observer;  // the lifetime keeps its block
  EXPECT_TRUE(lifetime->IsAlive());
  LifetimeObserver last = lifetime->Observe();
  delete lifetime;  // the observer keeps the block and reads it as dead
  EXPECT_FALSE(last.IsAlive());
  LifetimeObserver moved = std::move(last);
  EXPECT_FALSE(moved.IsAlive());
}

struct Owner {
  Lifetime lifetime;
};

TEST(LifetimeTest, CopiesAndMovesOfAnOwnerHaveLifetimesOfTheirOwn) {
  Owner original;
  const LifetimeObserver watchesOriginal = original.lifetime.Observe();
  original.lifetime.End();

  // The source has already ended, so a copied or moved liveness would read as dead here. Both new
  // owners being alive shows that each starts afresh.
  Owner copy = original;
  Owner moved = std::move(original);
  EXPECT_TRUE(copy.lifetime.IsAlive());
  EXPECT_TRUE(moved.lifetime.IsAlive());

  const LifetimeObserver watchesCopy = copy.lifetime.Observe();
  copy = moved;  // assignment keeps the object's own lifetime
  EXPECT_TRUE(watchesCopy.IsAlive());
  EXPECT_FALSE(watchesOriginal.IsAlive());
}

}  // namespace
}  // namespace cairn
