/*
 * Carries an achievement step from a caller to the games platform and brings the answer back as an
 * awaited bool. A step made by name passes through AchievementService to either a caching wrapper
 * or the platform's own achievement, whichever container Initialize published. The wrapper calls
 * the platform's achievement beneath it and writes to the preferences whatever was refused or
 * failed. The behaviour has to be initialised before the cache, because the cache wraps the
 * achievements the behaviour holds at that moment. The plain service further down goes to the
 * platform directly by platform id and reports through handlers, storing nothing.
 */
#include "services/play/achievement_service.h"

#include <stdexcept>
#include <utility>

#include "engine/app/application.h"
#include "engine/prefs/player_prefs.h"
#include "engine/scene/world.h"
#include "framework/services/services_manager.h"
#include "platform/sdk/games_platform.h"
#include "services/play/google_play_games_service.h"

namespace cairn {
namespace {

// A step nobody waits for: its answer is the cache's business, its failure nobody's.
async::Task<void> LetRun(async::Task<bool> step) {
  // The task is a by-value parameter, so this coroutine's frame owns it until it completes and the
  // caller may drop what LetRun returns.
  try {
    co_await step;
  } catch (...) {
  }
}

// Folds three cases into one null: no world, no games service in that world, and a player who is
// not signed in. Callers therefore test a single pointer, and the shared pointer they get keeps
// the platform object alive for the call.
std::shared_ptr<sdk::IGamesPlatform> SignedInPlatform(engine::World* world) {
  if (world == nullptr || !GooglePlayGamesService::HasInstance(*world)) return nullptr;
  std::shared_ptr<sdk::IGamesPlatform> platform = GooglePlayGamesService::Platform(*world);
  return platform && platform->IsSignedIn() ? platform : nullptr;
}

// Completes with the flag the platform's callback hands over.
template <class Call>
async::Task<bool> Answer(Call call) {
  async::TaskCompletionSource<bool> answered;
  // The callback holds its own copy of the completion source, so it can answer during the call or
  // long after it. A repeated answer is ignored by TrySetResult instead of failing.
  call([answered](bool taken) { answered.TrySetResult(taken); });
  co_return co_await answered.GetTask();
}

}  // namespace

IAchievement& IAchievementContainer::operator[](const std::string& identifier) const {
  IAchievement* found = nullptr;
  // Both containers here return true only with a non-null pointer, which is what makes the
  // dereference below valid.
  if (!TryGetAchievement(identifier, found)) throw std::out_of_range("no achievement " + identifier);
  return *found;
}

// ---- the platform's behaviour ----

async::Task<bool> Achieve::Increment(std::int32_t value) {
  // The pass is a local of the coroutine, so it is held across the platform's answer and released
  // when the step ends by any path. Sign-in is looked up after the wait, since the player may have
  // signed out while the step was queued.
  const async::GatePass pass = co_await gate_.Enter();
  const auto platform = SignedInPlatform(behaviour_.World());
  if (!platform) co_return false;
  // Capturing by reference works because this frame stays suspended, with platform and value in
  // it, until Answer completes.
  co_return co_await Answer([&](auto done) { platform->IncrementAchievement(config_.PlatformId, value, std::move(done)); });
}

async::Task<bool> Achieve::Reveal() {
  const async::GatePass pass = co_await gate_.Enter();
  const auto platform = SignedInPlatform(behaviour_.World());
  if (!platform) co_return false;
  co_return co_await Answer([&](auto done) { platform->RevealAchievement(config_.PlatformId, std::move(done)); });
}

async::Task<bool> Achieve::Unlock() {
  const async::GatePass pass = co_await gate_.Enter();
  const auto platform = SignedInPlatform(behaviour_.World());
  if (!platform) co_return false;
  co_return co_await Answer([&](auto done) { platform->UnlockAchievement(config_.PlatformId, std::move(done)); });
}

// Rebuilds every achievement from the table. The old objects are destroyed by the clear, so
// pointers handed out earlier, and any cache built over them, must not be used afterwards.
async::Task<void> GoogleBehaviour::Initialize(GeneralAchievementSettings settings) {
  settings_ = settings;
  googlePlayAchieves_.clear();
  order_.clear();
  for (const AchieveConfig& config : googlePlayAchieveConfig_) {
    // The test has to come before the assignment below, which would make the name present. A table
    // of a, b, a gives the order a, b, with a using the platform id of the third entry.
    if (!googlePlayAchieves_.contains(config.Id)) order_.push_back(config.Id);
    googlePlayAchieves_[config.Id] = std::make_unique<Achieve>(config, *this);
  }
  co_return;
}

bool GoogleBehaviour::TryGetAchievement(const std::string& identifier, IAchievement*& achievement) const {
  const auto found = googlePlayAchieves_.find(identifier);
  // A miss overwrites the caller's pointer with null, so no earlier value survives a failed
  // lookup.
  achievement = found != googlePlayAchieves_.end() ? found->second.get() : nullptr;
  return achievement != nullptr;
}

std::vector<IAchievement*> GoogleBehaviour::Achievements() const {
  std::vector<IAchievement*> all;
  // The map sorts by name, so table order comes from order_. Both are filled together in
  // Initialize, hence at() finds each name.
  for (const std::string& id : order_) all.push_back(googlePlayAchieves_.at(id).get());
  return all;
}

bool GoogleBehaviour::CheckAvailability() const { return SignedInPlatform(world_) != nullptr; }

void GoogleBehaviour::ShowUI() {
  if (const auto platform = SignedInPlatform(world_)) platform->ShowAchievementsUI();
}

// ---- the cache ----

PrefsInt::PrefsInt(engine::PlayerPrefs& prefs, std::string identifier)
    : prefs_(prefs), identifier_(std::move(identifier)), cacheValue_(prefs_.GetInt(identifier_, 0)) {}

void PrefsInt::SetValue(std::int32_t value) {
  // The comparison needs the old cached value, so the cache is updated only afterwards. Setting 0
  // on a missing key writes nothing, because a missing key already reads as 0.
  if (value != cacheValue_) prefs_.SetInt(identifier_, value);
  cacheValue_ = value;
}

PrefsBool::PrefsBool(engine::PlayerPrefs& prefs, std::string identifier)
    : prefs_(prefs), identifier_(std::move(identifier)), cacheValue_(prefs_.GetInt(identifier_, 0) == 1) {}

void PrefsBool::SetValue(bool value) {
  // Compares booleans, not stored integers: a stored 2 reads as false, and setting false then
  // leaves the 2 in place.
  if (value != cacheValue_) prefs_.SetInt(identifier_, value ? 1 : 0);
  cacheValue_ = value;
}

namespace achievement_cache {

std::string IncrementKey(std::string_view id) { return "Achievment_" + std::string(id) + "_increment"; }
std::string ShouldRevealKey(std::string_view id) { return "Achievment_" + std::string(id) + "_shouldReveal"; }
std::string ShouldUnlockKey(std::string_view id) { return "Achievment_" + std::string(id) + "_shouldUnlock"; }

Achieve::Achieve(IAchievement& achievement, engine::PlayerPrefs& prefs)
    : increment_(prefs, IncrementKey(achievement.Id())),
      shouldReveal_(prefs, ShouldRevealKey(achievement.Id())),
      shouldUnlock_(prefs, ShouldUnlockKey(achievement.Id())),
      achievement_(achievement),
      id_(achievement.Id()) {}

// Each step is awaited before the next begins. An exception from one ends the replay, and the
// flags not yet reached remain stored for another start.
async::Task<void> Achieve::Initialize() {
  // Adding 0 sends just the owed steps: with 3 owed the platform is asked for 0 + 3, and a refusal
  // stores 3 + 0, so the debt does not grow.
  if (increment_.Value() > 0) co_await Increment(0);
  if (shouldReveal_.Value()) co_await Reveal();
  if (shouldUnlock_.Value()) co_await Unlock();
}

async::Task<bool> Achieve::Increment(std::int32_t value) {
  // The stored steps are read only once the step before has settled them.
  const async::GatePass pass = co_await gate_.Enter();
  // This copy lives in the coroutine frame, not in the object, so it can still be asked after the
  // object has gone. It must be taken before the platform is awaited.
  const std::weak_ptr<bool> alive = alive_;
  bool taken = false;
  try {
    // With 2 steps owed and a value of 3, one call asks for 5. If it is taken the debt becomes 0;
    // if refused, it becomes 5.
    taken = co_await achievement_.Increment(value + increment_.Value());
  } catch (...) {
    // An exception counts as not taken: the new steps join the debt, and the caller still sees the
    // exception.
    if (!alive.expired()) increment_.SetValue(increment_.Value() + value);
    throw;
  }
  // Past this point members are touched, so a step whose object has gone returns the answer
  // without recording it.
  if (alive.expired()) co_return taken;
  increment_.SetValue(taken ? 0 : increment_.Value() + value);
  co_return taken;
}

async::Task<bool> Achieve::Reveal() {
  const async::GatePass pass = co_await gate_.Enter();
  const std::weak_ptr<bool> alive = alive_;
  bool taken = false;
  try {
    taken = co_await achievement_.Reveal();
  } catch (...) {
    // A throwing reveal is remembered just like a refused one.
    if (!alive.expired()) shouldReveal_.SetValue(true);
    throw;
  }
  if (alive.expired()) co_return taken;
  // One assignment covers both outcomes: a refusal sets the flag, and a success clears one left
  // from an earlier run. Nothing is written when the flag already has that value.
  shouldReveal_.SetValue(!taken);
  co_return taken;
}

// Follows the same path as Reveal with its own flag, and shares the gate with it, so an unlock
// never overlaps a reveal or increment of this achievement.
async::Task<bool> Achieve::Unlock() {
  const async::GatePass pass = co_await gate_.Enter();
  const std::weak_ptr<bool> alive = alive_;
  bool taken = false;
  try {
    taken = co_await achievement_.Unlock();
  } catch (...) {
    if (!alive.expired()) shouldUnlock_.SetValue(true);
    throw;
  }
  if (alive.expired()) co_return taken;
  shouldUnlock_.SetValue(!taken);
  co_return taken;
}

}  // namespace achievement_cache

// The wrapped container must already be filled, since only the achievements it lists now get a
// wrapper. The wrappers keep references to those objects, so they must not outlive them.
async::Task<void> CacheBehaviour::Initialize(GeneralAchievementSettings) {
  cacheAchieves_.clear();
  order_.clear();
  for (IAchievement* achievement : achievementContainer_.Achievements()) {
    auto cached = std::make_unique<achievement_cache::Achieve>(*achievement, prefs_);
    // The reference is taken before the move below empties the local pointer. Moving a unique_ptr
    // leaves the object at its address, so the reference stays valid while the map owns it.
    achievement_cache::Achieve& replay = *cached;
    order_.push_back(achievement->Id());
    cacheAchieves_[achievement->Id()] = std::move(cached);
    // Awaiting inside the loop keeps replays sequential, and an exception here leaves the later
    // achievements without a wrapper.
    co_await replay.Initialize();
  }
}

bool CacheBehaviour::TryGetAchievement(const std::string& identifier, IAchievement*& achievement) const {
  const auto found = cacheAchieves_.find(identifier);
  achievement = found != cacheAchieves_.end() ? found->second.get() : nullptr;
  return achievement != nullptr;
}

std::vector<IAchievement*> CacheBehaviour::Achievements() const {
  std::vector<IAchievement*> all;
  for (const std::string& id : order_) all.push_back(cacheAchieves_.at(id).get());
  return all;
}

// ---- the service ----

void AchievementService::Inject(ServicesManager& servicesManager) {
  world_ = &servicesManager.World();
  // Only a GoogleBehaviour needs the world to find its platform. The cast gives null for any other
  // behaviour and also for a missing one, which Initialize reports later.
  if (auto* google = dynamic_cast<GoogleBehaviour*>(behaviour_.get())) google->SetWorld(*world_);
}

// The container pointer is set only after the behaviour, and the cache if used, have finished.
// Until a first run completes, lookups by name find nothing.
async::Task<bool> AchievementService::Initialize() {
  if (!behaviour_) throw std::logic_error("[AchievementService] no behaviour in the service settings");
  co_await behaviour_->Initialize(settings_);
  if (cacheProgress_) {
    // Without caching, this method does not need the world, so Inject is a precondition here only
    // for the cached form.
    if (world_ == nullptr) throw std::logic_error("[AchievementService] the cache needs the player preferences");
    cache_ = std::make_unique<CacheBehaviour>(*behaviour_, world_->App().Prefs());
    co_await cache_->Initialize(settings_);
    achievementContainer_ = cache_.get();
  } else {
    achievementContainer_ = behaviour_.get();
  }
  SetState(ServiceState::Success);
  co_return true;
}

IAchievement& AchievementService::operator[](const std::string& id) const {
  if (achievementContainer_ == nullptr) throw std::out_of_range("no achievement " + id + " before initialisation");
  return (*achievementContainer_)[id];
}

bool AchievementService::TryGetAchievement(const std::string& id, IAchievement*& achievement) const {
  // Cleared first because the && below skips the container's own lookup, and its clearing, when
  // there is no container yet.
  achievement = nullptr;
  return achievementContainer_ != nullptr && achievementContainer_->TryGetAchievement(id, achievement);
}

void AchievementService::Step(const std::vector<std::string>& achievements,
                              const std::function<async::Task<bool>(IAchievement&)>& step) {
  for (const std::string& name : achievements) {
    IAchievement* achievement = nullptr;
    if (TryGetAchievement(name, achievement)) {
      // The task is dropped on purpose, and LetRun absorbs its failure. A name listed twice is
      // stepped twice, the second waiting at that achievement's gate.
      static_cast<void>(LetRun(step(*achievement)));
    } else if (world_ != nullptr) {
      world_->Log().LogException(std::string(log) + " Error:  achievement with id " + name + " not found");
    }
  }
}

void AchievementService::IncrementGroup(const std::vector<std::string>& achievements, std::int32_t increment) {
  Step(achievements, [increment](IAchievement& achievement) { return achievement.Increment(increment); });
}

void AchievementService::UnlockGroup(const std::vector<std::string>& achievements) {
  Step(achievements, [](IAchievement& achievement) { return achievement.Unlock(); });
}

// ---- the plain service ----

void GoogleAchievementsService::Inject(ServicesManager& servicesManager) { world_ = &servicesManager.World(); }

// Not a silent query: each false answer with a world present also logs a warning, so the methods
// that start with this check need no message of their own.
bool GoogleAchievementsService::IsAuthenticated() const {
  if (SignedInPlatform(world_)) return true;
  if (world_ != nullptr) world_->Log().LogWarning("Google Play Games not authenticated. Call Initialize() first.");
  return false;
}

void GoogleAchievementsService::ShowAchievementsUI() {
  if (IsAuthenticated()) SignedInPlatform(world_)->ShowAchievementsUI();
}

namespace {

// The platform may answer after the service went; only a live service's world is told.
std::function<void(bool)> Reporting(engine::World& world, const std::shared_ptr<bool>& alive, std::string success,
                                    std::string failure, std::function<void(bool)> onComplete) {
  // The world is held as a plain pointer and used only while the service's alive mark exists. The
  // mark is held weakly, so a pending answer does not prolong it.
  return [world = &world, alive = std::weak_ptr<bool>(alive), success = std::move(success),
          failure = std::move(failure), onComplete = std::move(onComplete)](bool taken) {
    if (!alive.expired()) {
      if (taken) world->Log().Log(success);
      else world->Log().LogWarning(failure);
    }
    // Runs whether or not the service is still there; an empty handler is allowed.
    if (onComplete) onComplete(taken);
  };
}

}  // namespace

void GoogleAchievementsService::UnlockAchievement(const std::string& achievementId, std::function<void(bool)> onComplete) {
  // While signed out the handler is called with false before this method returns. Otherwise it
  // runs when the platform answers, so callers must cope with both timings.
  if (!IsAuthenticated()) {
    if (onComplete) onComplete(false);
    return;
  }
  SignedInPlatform(world_)->UnlockAchievement(
      achievementId, Reporting(*world_, alive_, "Achievement unlocked: " + achievementId,
                               "Failed to unlock achievement: " + achievementId, std::move(onComplete)));
}

void GoogleAchievementsService::RevealAchievement(const std::string& achievementId, std::function<void(bool)> onComplete) {
  if (!IsAuthenticated()) {
    if (onComplete) onComplete(false);
    return;
  }
  SignedInPlatform(world_)->RevealAchievement(
      achievementId, Reporting(*world_, alive_, "Achievement revealed: " + achievementId,
                               "Failed to reveal achievement: " + achievementId, std::move(onComplete)));
}

// Sends the steps once. Refused steps are only logged and reported, not kept for later as the
// caching achievement does.
void GoogleAchievementsService::IncrementAchievement(const std::string& achievementId, std::int32_t stepsToAdd,
                                                     std::function<void(bool)> onComplete) {
  if (!IsAuthenticated()) {
    if (onComplete) onComplete(false);
    return;
  }
  SignedInPlatform(world_)->IncrementAchievement(
      achievementId, stepsToAdd,
      Reporting(*world_, alive_, "Achievement incremented: " + achievementId + " (+" + std::to_string(stepsToAdd) + ")",
                "Failed to increment achievement: " + achievementId, std::move(onComplete)));
}

async::Task<std::optional<std::vector<sdk::AchievementDescription>>>
GoogleAchievementsService::LoadAchievementDescriptionsAsync() {
  if (!IsAuthenticated()) co_return std::nullopt;
  async::TaskCompletionSource<std::optional<std::vector<sdk::AchievementDescription>>> answered;
  SignedInPlatform(world_)->LoadAchievementDescriptions(
      [answered](std::optional<std::vector<sdk::AchievementDescription>> descriptions) {
        answered.TrySetResult(std::move(descriptions));
      });
  co_return co_await answered.GetTask();
}

async::Task<bool> GoogleAchievementsService::Initialize() {
  // Taken before the wait, so that world_ is not read if the service has gone when the
  // descriptions arrive.
  const std::weak_ptr<bool> alive = alive_;
  const auto descriptions = co_await LoadAchievementDescriptionsAsync();
  if (alive.expired()) co_return true;
  // An absent list logs nothing and an empty one logs just 0; the answer is true in both cases.
  if (descriptions && world_ != nullptr) {
    EngineLog& out = world_->Log();
    out.Log(std::to_string(descriptions->size()));
    for (const sdk::AchievementDescription& description : *descriptions) {
      out.Log("id: " + description.Id);
      out.Log("Description 1: " + description.UnachievedDescription);
      out.Log("Description 2: " + description.AchievedDescription);
      out.Log("points: " + std::to_string(description.Points));
    }
  }
  co_return true;
}

}  // namespace cairn
