#pragma once
// The toast of one-line messages on the HUD: a label and an optional icon on a background that
// fade and slide in, stay for a while and fade out.
//
//   toast.Show(data, "Craft completed", NotificationType::CraftCompleted, icon, [&] { Next(); });
//
// A show while one runs restarts it with the new content (the first one's callback is never
// called); Cancel hides at once without the callback. The fades are tagged with the toast and
// stopped by a restart or a cancel; the slide is not and always ends at local zero.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace cairn::engine {
class Image;
class RichText;
class Sprite;
class Transform;
}  // namespace cairn::engine

namespace cairn::ui {

// Tags every HUD notification; the names are also the ids of the notification definitions.
enum class NotificationType : std::int32_t {
  None = 0,
  FullUpgrade = 3,
  NotEnoughResourcesBuild = 5,
  BuildLimitReached = 6,
  NotEnoughPlaceInInventory = 7,
  QuestItemFound = 11,
  MailStorageAdd = 14,
  CraftCompleted = 16,
  CanNotBuildOnThisPlace = 17,
  ItemNotCrafted = 28,
  RequiresHigherLevelForUpgradeBuild = 29,
  TapOnRegionCellEvent = 32,
  CantRemoveBuildEvent = 33,
  WrongAnchorClickEvent = 34,
  CanNotOnMoveBuildMode = 35,
  DailyQuestTaken = 36,
  AchievementComplete = 37,
  CanNotShowRevivalTraderAdsEvent = 38,
  RewardForOnlineAvailable = 39,
  PremiumTimeExpired = 40,
  DiaryQuestCompleted = 41,
  DiaryChapterCompleted = 42,
  CantTakePetFromInventory = 43,
  NoPetsProvision = 44,
  CantMovePetInStorage = 45,
  CanMoveOnTransportOnGlobalMap = 46,
  PlayerMotorcycleReturned = 47,
  RequiresHigherParentContainerLevelForUpgradeBuild = 48,
  AdIsNotAvailable = 49,
  DailyQuestCompleted = 50,
};

// The member's name, or empty for a value that names none.
std::string_view NotificationTypeName(NotificationType type);

struct NotificationViewData {
  float ShowTime = 0.0f;
  float DelayTime = 0.0f;
  float HideTime = 0.0f;
  float MovementTime = 0.0f;
  engine::Vector3 MovementStartPos;
  bool DeactivateOnComplete = true;
};

class NotificationView final : public engine::Behaviour {
 public:
  NotificationView() = default;
  NotificationView(const NotificationView&) = default;

  engine::Ref<engine::Transform> _transformToMove;
  engine::Ref<engine::RichText> _label;
  engine::Ref<engine::Image> _icon;
  engine::Ref<engine::Image> _bgImage;
  std::vector<engine::Ref<engine::Image>> _bgImages;
  float _labelShowedAlpha = 1.0f;
  float _bgImageShowedAlpha = 1.0f;
  float _iconShowedAlpha = 1.0f;
  bool _resizeY = false;

  NotificationType GetNotificationType() const { return notificationType_; }
  bool IsShowing() const { return isShowing_; }

  void Show(const NotificationViewData& data, const std::string& text, NotificationType notificationType,
            std::shared_ptr<const engine::Sprite> icon, std::function<void()> onComplete);
  void Cancel();

 protected:
  void Awake() override { ResetToDefaults(); }

 private:
  void ResetToDefaults();
  const void* Tag() const { return &GetGameObject(); }

  NotificationType notificationType_ = NotificationType::None;
  bool isShowing_ = false;
  engine::Color bgColor_;
};

}  // namespace cairn::ui
