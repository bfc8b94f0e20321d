#pragma once
// The advertiser: a drinking man and his pet who offer a reward for watching a rewarded advert.
// The pair is awake while an advert can be watched and asleep otherwise, looked at again every
// ten seconds; using the man opens the advert window, or, while the pair sleeps, a dialog that
// says so.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/character/components/character_components.h"
#include "engine/animation/animator_controller.h"
#include "engine/scene/component.h"
#include "engine/scene/engine_object.h"

namespace cairn {

namespace engine {
class Animator;
class GameObject;
class World;
}  // namespace engine

class AdvertiserAnimController final : public engine::Behaviour {
 public:
  // Which of the clips were drawn, so the pet can play the man's.
  struct RandomResult {
    int Idle = 0;
    int Sleep = 0;
  };

  AdvertiserAnimController() = default;
  AdvertiserAnimController(const AdvertiserAnimController& original);

  // Wakes the animator with the clips of the given draw (drawn now when none is given), and
  // plays the state.
  RandomResult SetupIdle(int state, std::optional<RandomResult> random);

  // Set in the template.
  std::vector<engine::ClipPtr> _animationsIdle;
  std::vector<engine::ClipPtr> _animationsIdleSleep;

 protected:
  void Awake() override;

 private:
  int Draw(std::size_t clips);

  std::shared_ptr<engine::AnimatorOverrideController> _overrides;
  engine::Ref<engine::Animator> _anim;
};

class AdvertiserPetAndDrinkerManager final : public engine::Behaviour {
 public:
  enum class State : int { Idle = 0, Sleep = 1 };
  static constexpr float CheckTimer = 10.0f;

  void Setup();
  void Setup(State state);
  // Both awake, each with a draw of its own.
  void SetupRandomIdle();
  State CurrentState() const { return _currState; }

  // Set in the template.
  engine::Ref<AdvertiserAnimController> _man;
  engine::Ref<AdvertiserAnimController> _pet;

 protected:
  void Start() override;
  void Update() override;

 private:
  float _timer = 0.0f;
  State _currState = State::Idle;
};

class AdvertiserInteraction final : public engine::Behaviour, public User::UsableCallbacks {
 public:
  void Using(AnimatorSyncContext& anim, bool isUse, User::UseID type) override;
  void CancelUsing(AnimatorSyncContext& anim, User::UseID type) override;
  std::string GetUsableID() const override { return {}; }
  float ProceedTimer() const override { return _proceedTimer; }
  void SetProceedTimer(float value) override { _proceedTimer = value; }

 private:
  float _proceedTimer = 0.0f;
};

// Whether an advert can be watched now: a rewarded advert ready for the default placement and a
// watch left.
bool CanWatchAdvertiser(engine::World& world);

// An animator over the "Idle" and "Sleep" clips with the int "State", and the clip variants to
// draw from, on a figure of the pair (or of the tutorial's).
AdvertiserAnimController& AddAdvertiserAnimation(engine::GameObject& figure);

// The pair, its clips and its animators; "advertiser_pair".
inline constexpr const char* kAdvertiserTemplate = "advertiser_pair";
void InstallAdvertiserTemplate(engine::World& world);

}  // namespace cairn
