#pragma once
// When the game asks to be rated. A game event a bundled trigger names (the n-th kill of a mob,
// the n-th exit from a location, entering one, a daily or online reward taken, a chest closed, a
// building placed) is checked against the requirements (rate_us_requirements.h); when all hold,
// the review is prepared and the stars pop-up opens. A trigger held back only by a window in
// front, and made to wait for that, opens it at the next calm moment (calm_moment.h); one wait
// at a time. Four or five stars turn the pop-up into its reward view, mail the reward by the
// module's command and, after the reward's seconds, start the review (review_handler.h); one to
// three stars open the write-to-developers pop-up.
//
//   SingletonComponent<client::RateUsController>::Instance(world);   // the start-up's
//   RateUsController::Instance(world).ForceShow();                    // the cheat panel's
//
// Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/boot/singleton_component.h"
#include "client/play/calm_moment.h"
#include "core/events/lifetime.h"
#include "engine/scene/component.h"

namespace cairn {

struct ApplyBuildEvent;
struct DailyQuestMarathonRewardTakeEvent;
struct FactoryRecoveryEvent;
struct GameCoreInitializeEvent;
struct GetDailyRewardEvent;
struct OnEnterLocationEvent;
struct OnGlobalMapEnterEvent;
struct OnMobDeathRegistrationEvent;
struct OtherStorageCloseEvent;
struct RateUsEvent;
class RateUsTrigger;
struct TakeRewardForOnlineEvent;
struct UpgradeBuildEvent;
enum class RateUsTriggerType : int32_t;

namespace ui {
class RateUsPopUp;
}  // namespace ui

namespace client {

class IReviewHandler;

class RateUsController final : public SingletonComponent<RateUsController> {
 public:
  const Lifetime& GetLifetime() const { return lifetime_; }
  RateUsController();
  RateUsController(const RateUsController& original);
  ~RateUsController() override;

  // Prepares the review and opens the pop-up without triggers or requirements.
  void ForceShow();
  bool IsSetUp() const { return setUp_; }
  bool IsWaiting() const { return wait_.IsWaiting(); }
  // The pop-up while the flow holds it open.
  ui::RateUsPopUp* PopUp() const;
  // Seconds left before the review of a good rating starts; none when no review is due.
  std::optional<float> ReviewIn() const { return reviewIn_; }

 protected:
  void OnAwake() override;
  void OnReleaseResource() override;
  void Update() override;

 private:
  struct Parts;
  void Setup();
  void OnGameCoreInitialize(const GameCoreInitializeEvent&) { Setup(); }
  void OnMobDeath(const OnMobDeathRegistrationEvent& e);
  void OnGlobalMapEnter(const OnGlobalMapEnterEvent& e);
  void OnEnterLocation(const OnEnterLocationEvent& e);
  void OnDailyReward(const GetDailyRewardEvent& e);
  void OnRewardForOnline(const TakeRewardForOnlineEvent& e);
  void OnStorageClose(const OtherStorageCloseEvent& e);
  void OnDailyQuestReward(const DailyQuestMarathonRewardTakeEvent& e);
  void OnApplyBuild(const ApplyBuildEvent& e);
  void OnUpgradeBuild(const UpgradeBuildEvent& e);
  void OnFactoryRecovery(const FactoryRecoveryEvent& e);
  void OnAnswer(const RateUsEvent& e);

  void CheckTriggers(RateUsTriggerType type, const std::string& itemId);
  void Trigger(const RateUsTrigger& trigger);
  void Show();
  void Open();
  void StartReview();

  std::unique_ptr<Parts> parts_;
  ui::CalmMomentWait wait_;
  const RateUsTrigger* waiting_ = nullptr;
  engine::Ref<ui::RateUsPopUp> popup_;
  std::optional<float> reviewIn_;
  bool showDue_ = false;
  bool rewardDue_ = false;
  bool setUp_ = false;
  Lifetime lifetime_;  // last: the bus sees the component gone before its parts
};

}  // namespace client
}  // namespace cairn
