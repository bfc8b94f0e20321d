/*
 * Keeps the alive flag in a heap block counted by the Lifetime and its observers, so an observer
 * can still read it after the owner is destroyed.
 */
#include "core/events/lifetime.h"

namespace cairn {

Lifetime::Lifetime() : block_(new Block) {}

Lifetime::~Lifetime() {
  // The flag falls before the reference is given back, so observers that outlive the owner read
  // false.
  block_->Alive.store(false, std::memory_order_release);
  Release(block_);
}

void Lifetime::End() { block_->Alive.store(false, std::memory_order_release); }

bool Lifetime::IsAlive() const { return block_->Alive.load(std::memory_order_acquire); }

LifetimeObserver Lifetime::Observe() const { return LifetimeObserver(block_); }

void Lifetime::Release(Block* block) {
  if (block != nullptr && block->References.fetch_sub(1, std::memory_order_acq_rel) == 1) {
    delete block;
  }
}

LifetimeObserver::LifetimeObserver(Lifetime::Block* block) : block_(block) {
  block_->References.fetch_add(1, std::memory_order_relaxed);
}

LifetimeObserver::LifetimeObserver(const LifetimeObserver& other) : block_(other.block_) {
  if (block_ != nullptr) {
    block_->References.fetch_add(1, std::memory_order_relaxed);
  }
}

}  // namespace cairn
