#pragma once
// The games platform's achievements, by the game's own names ("achievementHuntingTime"). Three
// layers: GoogleBehaviour maps each name to the platform's id and takes the steps to the
// platform (only while it is activated and a player is signed in, else a step answers false
// without reaching it); CacheBehaviour, when the service caches progress, keeps in the player
// preferences what the platform did not take and replays it at the next start, one achievement
// after another; AchievementService hands the achievements out by name and steps groups of them.
//
// One step per achievement is in flight at a time: a step that comes while another is under way
// waits its turn, so a cached increment carries only the steps still owed when it goes.
//
// GoogleAchievementsService is the plain form by platform id, with completion handlers; it logs
// the platform's descriptions when it starts.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/async/async_gate.h"
#include "engine/async/task.h"
#include "framework/services/service.h"

namespace cairn::engine {
class PlayerPrefs;
class World;
}  // namespace cairn::engine

namespace cairn::sdk {
struct AchievementDescription;
}  // namespace cairn::sdk

namespace cairn {

enum class ErrorBehavour : std::int32_t { Exception = 0, LogException = 1, Silent = 2 };

// Kept for the behaviours; nothing reads it.
struct GeneralAchievementSettings {
  ErrorBehavour errorBehavour = ErrorBehavour::Exception;
};

class IAchievement {
 public:
  virtual ~IAchievement() = default;
  virtual const std::string& Id() const = 0;
  // True when the platform took the step.
  virtual async::Task<bool> Reveal() = 0;
  virtual async::Task<bool> Increment(std::int32_t value) = 0;
  virtual async::Task<bool> Unlock() = 0;
};

class IAchievementContainer {
 public:
  virtual ~IAchievementContainer() = default;
  virtual bool TryGetAchievement(const std::string& identifier, IAchievement*& achievement) const = 0;
  // std::out_of_range for a name it does not hold.
  IAchievement& operator[](const std::string& identifier) const;
  // In the container's order.
  virtual std::vector<IAchievement*> Achievements() const = 0;
};

class IAchievementInitializable {
 public:
  virtual ~IAchievementInitializable() = default;
  virtual async::Task<void> Initialize(GeneralAchievementSettings settings) = 0;
};

class IAchievementBehaviour : public IAchievementContainer, public IAchievementInitializable {
 public:
  virtual bool CanShowUI() const = 0;
  virtual void ShowUI() = 0;
};

struct AchieveConfig {
  std::string Id;          // the game's name
  std::string PlatformId;  // the platform's id
};

class GoogleBehaviour;

class Achieve final : public IAchievement {
 public:
  Achieve(AchieveConfig config, GoogleBehaviour& behaviour) : config_(std::move(config)), behaviour_(behaviour) {}
  const std::string& Id() const override { return config_.Id; }
  const AchieveConfig& Config() const { return config_; }
  async::Task<bool> Reveal() override;
  async::Task<bool> Increment(std::int32_t value) override;
  async::Task<bool> Unlock() override;

 private:
  AchieveConfig config_;
  GoogleBehaviour& behaviour_;
  async::AsyncGate gate_;
};

class GoogleBehaviour final : public IAchievementBehaviour {
 public:
  explicit GoogleBehaviour(std::vector<AchieveConfig> googlePlayAchieveConfig = {})
      : googlePlayAchieveConfig_(std::move(googlePlayAchieveConfig)) {}

  // The world whose platform it reaches (the service gives its own).
  void SetWorld(engine::World& world) { world_ = &world; }
  const std::vector<AchieveConfig>& Table() const { return googlePlayAchieveConfig_; }

  // A later entry of a name replaces an earlier one.
  async::Task<void> Initialize(GeneralAchievementSettings settings) override;
  bool TryGetAchievement(const std::string& identifier, IAchievement*& achievement) const override;
  std::vector<IAchievement*> Achievements() const override;
  bool CanShowUI() const override { return true; }
  void ShowUI() override;
  // The platform is activated and a player is signed in.
  bool CheckAvailability() const;
  engine::World* World() const { return world_; }

 private:
  std::vector<AchieveConfig> googlePlayAchieveConfig_;
  std::vector<std::string> order_;  // names in table order, each once
  std::map<std::string, std::unique_ptr<Achieve>> googlePlayAchieves_;
  GeneralAchievementSettings settings_;
  engine::World* world_ = nullptr;
};

// A preference read once, when made; written only when the value changes.
class PrefsInt {
 public:
  PrefsInt(engine::PlayerPrefs& prefs, std::string identifier);
  std::int32_t Value() const { return cacheValue_; }
  void SetValue(std::int32_t value);

 private:
  engine::PlayerPrefs& prefs_;
  std::string identifier_;
  std::int32_t cacheValue_ = 0;
};

// Stored as 1 or 0; true exactly when the stored integer is 1.
class PrefsBool {
 public:
  PrefsBool(engine::PlayerPrefs& prefs, std::string identifier);
  bool Value() const { return cacheValue_; }
  void SetValue(bool value);

 private:
  engine::PlayerPrefs& prefs_;
  std::string identifier_;
  bool cacheValue_ = false;
};

namespace achievement_cache {

// "Achievment_<Id>_increment", "..._shouldReveal", "..._shouldUnlock": the stored preference keys,
// spelt as players' devices already hold them.
std::string IncrementKey(std::string_view id);
std::string ShouldRevealKey(std::string_view id);
std::string ShouldUnlockKey(std::string_view id);

class Achieve final : public IAchievement {
 public:
  Achieve(IAchievement& achievement, engine::PlayerPrefs& prefs);
  const std::string& Id() const override { return id_; }
  // Replays what is owed: the increment, then the reveal, then the unlock.
  async::Task<void> Initialize();
  // The new steps and all stored ones go in one call; a refusal keeps the new ones too.
  async::Task<bool> Increment(std::int32_t value) override;
  async::Task<bool> Reveal() override;
  async::Task<bool> Unlock() override;
  std::int32_t Owed() const { return increment_.Value(); }

 private:
  PrefsInt increment_;
  PrefsBool shouldReveal_;
  PrefsBool shouldUnlock_;
  IAchievement& achievement_;
  std::string id_;
  async::AsyncGate gate_;
  // Tells a step whose platform answer comes after the service went (a reload) to leave this be.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace achievement_cache

class CacheBehaviour final : public IAchievementContainer, public IAchievementInitializable {
 public:
  CacheBehaviour(IAchievementContainer& achievementContainer, engine::PlayerPrefs& prefs)
      : achievementContainer_(achievementContainer), prefs_(prefs) {}
  async::Task<void> Initialize(GeneralAchievementSettings settings) override;
  bool TryGetAchievement(const std::string& identifier, IAchievement*& achievement) const override;
  std::vector<IAchievement*> Achievements() const override;

 private:
  IAchievementContainer& achievementContainer_;
  engine::PlayerPrefs& prefs_;
  std::vector<std::string> order_;
  std::map<std::string, std::unique_ptr<achievement_cache::Achieve>> cacheAchieves_;
};

class AchievementService final : public AbstractService {
 public:
  CAIRN_TYPE(AchievementService, "Services.Achievements.AchievementService", types::Base<AbstractService>);
  static constexpr std::string_view log = "[AchievementService]";

  AchievementService() = default;
  AchievementService(std::shared_ptr<IAchievementBehaviour> behaviour, bool cacheProgress,
                     GeneralAchievementSettings settings = {})
      : behaviour_(std::move(behaviour)), cacheProgress_(cacheProgress), settings_(settings) {}

  bool IsNecessary() const override { return false; }
  void Inject(ServicesManager& servicesManager) override;
  async::Task<bool> Initialize() override;

  // std::out_of_range for a name it does not hold, or before Initialize.
  IAchievement& operator[](const std::string& id) const;
  bool TryGetAchievement(const std::string& id, IAchievement*& achievement) const;
  // Each found name's step is started in order (none waits for another name's); a name not
  // found is logged as an exception and the rest go on.
  void IncrementGroup(const std::vector<std::string>& achievements, std::int32_t increment);
  void UnlockGroup(const std::vector<std::string>& achievements);

  bool CacheProgress() const { return cacheProgress_; }
  IAchievementBehaviour* Behaviour() const { return behaviour_.get(); }

 private:
  void Step(const std::vector<std::string>& achievements, const std::function<async::Task<bool>(IAchievement&)>& step);

  std::shared_ptr<IAchievementBehaviour> behaviour_;
  IAchievementContainer* achievementContainer_ = nullptr;
  std::unique_ptr<CacheBehaviour> cache_;
  bool cacheProgress_ = false;
  GeneralAchievementSettings settings_;
  engine::World* world_ = nullptr;
};

class GoogleAchievementsService final : public AbstractService {
 public:
  CAIRN_TYPE(GoogleAchievementsService, "Services.Achievements.GoogleAchievementsService",
             types::Base<AbstractService>);

  bool IsNecessary() const override { return false; }
  void Inject(ServicesManager& servicesManager) override;
  // Logs the platform's descriptions; true also while signed out, the state left as it was.
  async::Task<bool> Initialize() override;

  bool IsAuthenticated() const;
  void ShowAchievementsUI();
  void UnlockAchievement(const std::string& achievementId, std::function<void(bool)> onComplete);
  void IncrementAchievement(const std::string& achievementId, std::int32_t stepsToAdd,
                            std::function<void(bool)> onComplete);
  void RevealAchievement(const std::string& achievementId, std::function<void(bool)> onComplete);
  // None while signed out.
  async::Task<std::optional<std::vector<sdk::AchievementDescription>>> LoadAchievementDescriptionsAsync();

 private:
  engine::World* world_ = nullptr;
  // A platform answer that comes after the service went is handed on, but not logged through it.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace cairn
