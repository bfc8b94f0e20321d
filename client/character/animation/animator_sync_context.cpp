/*
 * Builds the set of bound switchers on first use and walks it for each fan-out write. The setters
 * hand a small lambda to ForEachAnimator, which passes over animators that are gone, while the
 * ForMain methods go through Main() to ask the main switcher for its present animator. Set() is
 * the one way to the container, so whichever operation needs it first creates it, and throws if no
 * switcher sits beside the context.
 */
#include "client/character/animation/animator_sync_context.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/app/application.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/time/wall_clock.h"

namespace cairn {

void AnimatorSyncContext::ExecuteSetBool(std::int32_t paramHash, bool value) {
  ForEachAnimator([&](engine::Animator& a) { a.SetBool(paramHash, value); });
}

void AnimatorSyncContext::ExecuteSetTrigger(std::int32_t paramHash) {
  ForEachAnimator([&](engine::Animator& a) { a.SetTrigger(paramHash); });
}

void AnimatorSyncContext::ExecuteSetFloat(std::int32_t paramHash, float value) {
  ForEachAnimator([&](engine::Animator& a) { a.SetFloat(paramHash, value); });
}

void AnimatorSyncContext::ExecuteSetFloat(std::int32_t paramHash, float value, float animParametersTransitionSpeed,
                                          float deltaTime) {
  ForEachAnimator([&](engine::Animator& a) { a.SetFloat(paramHash, value, animParametersTransitionSpeed, deltaTime); });
}

void AnimatorSyncContext::ExecuteSetInteger(std::int32_t paramHash, int value) {
  ForEachAnimator([&](engine::Animator& a) { a.SetInteger(paramHash, value); });
}

void AnimatorSyncContext::PlayAnimation(std::int32_t paramHash) {
  ForEachAnimator([&](engine::Animator& a) { a.Play(paramHash); });
}

// A main switcher that is gone throws here. One that merely has no animator is left to the
// callers: the bool read gives false, the layer index -1, a bool write is dropped, and the state
// query throws.
IAnimationSwitcher& AnimatorSyncContext::Main() {
  IAnimationSwitcher* main = Set().MainSwitcher.Get();
  if (main == nullptr) throw std::logic_error("the animator sync context's main switcher is gone");
  return *main;
}

engine::Animator* AnimatorSyncContext::GetMainAnimator() { return Main().GetAnimator(); }

bool AnimatorSyncContext::ExecuteForMainGetBool(std::int32_t paramHash) {
  engine::Animator* a = GetMainAnimator();
  return a != nullptr && a->GetBool(paramHash);
}

void AnimatorSyncContext::ExecuteForMainSetBool(std::int32_t paramHash, bool value) {
  if (engine::Animator* a = GetMainAnimator()) a->SetBool(paramHash, value);
}

int AnimatorSyncContext::ExecuteForMainGetLayerIndex(std::string_view layerName) {
  engine::Animator* a = GetMainAnimator();
  return a == nullptr ? -1 : a->GetLayerIndex(layerName);
}

engine::AnimatorStateInfo AnimatorSyncContext::ExecuteForMainGetCurrentAnimatorStateInfo(int layerIndex) {
  engine::Animator* a = GetMainAnimator();
  if (a == nullptr) throw std::logic_error("the animator sync context's main switcher has no animator");
  return a->GetCurrentAnimatorStateInfo(layerIndex);
}

AnimatorSyncContext::Container& AnimatorSyncContext::Set() {
  if (!container_) {
    IAnimationSwitcher* main = GetComponent<IAnimationSwitcher>();
    if (main == nullptr) {
      throw std::logic_error("the animator sync context on \"" + GetGameObject().Name() +
                             "\" has no animation switcher beside it");
    }
    // Built in a local and moved in last, so an exception on the way leaves container_ empty and
    // the next call starts afresh.
    Container c;
    c.MainSwitcher = main;
    // A rig has a handful of models; reserving keeps binding them from moving the set.
    c.Switchers.reserve(8);
    c.Switchers.push_back({main, main->GetAnimator()});
    container_ = std::move(c);
  }
  return *container_;
}

// walking_ is a count because fan-outs can nest: an Execute callback may call ExecuteSetBool, and
// the end of the inner walk must not lift the refusal for the outer one. Changing the vector
// during a walk could invalidate the loop's iterators.
void AnimatorSyncContext::RefuseDuringWalk(const char* operation) const {
  if (walking_ > 0) {
    throw std::logic_error(std::string("the animator sync context cannot ") + operation +
                           " a switcher while a fan-out walks its set");
  }
}

void AnimatorSyncContext::Bind(IAnimationSwitcher& switcher) {
  RefuseDuringWalk("bind");
  Container& set = Set();
  if (IsBound(switcher)) throw std::logic_error("the animation switcher is bound already");
  engine::Animator* animator = switcher.GetAnimator();
  // The entry goes in before the listeners run, so a listener that writes through the context
  // reaches the new model too.
  set.Switchers.push_back({&switcher, animator});
  for (const BindListener& listener : onBind_) listener(animator, switcher);
}

void AnimatorSyncContext::Unbind(IAnimationSwitcher& switcher) {
  RefuseDuringWalk("unbind");
  auto& list = Set().Switchers;
  const auto it = std::find_if(list.begin(), list.end(), [&](const Entry& e) { return e.Switcher.Get() == &switcher; });
  if (it != list.end()) list.erase(it);
}

bool AnimatorSyncContext::IsBound(const IAnimationSwitcher& switcher) {
  const auto& list = Set().Switchers;
  return std::any_of(list.begin(), list.end(), [&](const Entry& e) { return e.Switcher.Get() == &switcher; });
}

std::size_t AnimatorSyncContext::BoundCount() { return Set().Switchers.size(); }

std::int32_t AnimatorSyncContext::GenerateSeed() const {
  const engine::ZonedTime now = GetWorld().App().WallClock().LocalNow();
  const engine::LocalTime yearOne{std::chrono::local_days{std::chrono::year{1} / 1 / 1}};
  const auto ticks = static_cast<std::uint64_t>((now.Local - yearOne).count());
  // The low 32 bits wrap about every 429 seconds (2^32 ticks of 100 ns), and the seed may be
  // negative: low bits 0xFFFFFFFF become -1.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(ticks & 0xFFFFFFFFu));
}

}  // namespace cairn
