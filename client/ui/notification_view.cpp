/*
 * Runs one toast as a set of timed fades. Show clears what an earlier toast left through
 * ResetToDefaults, fills in the text and icon, starts the fades in and, for a toast that hides
 * itself, queues the delayed fades out at the same moment. The background's fade out, or a plain
 * timer where there is no background, then switches the object off and calls back. Cancel goes
 * through the same reset, but acts only while isShowing_ is set.
 */
#include "client/ui/notification_view.h"

#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"

namespace cairn::ui {

std::string_view NotificationTypeName(NotificationType type) {
  // The switch has no default, so a compiler that checks enum switches can point out a member left
  // off the list.
  switch (type) {
// One word gives both the case and the string, so a returned name cannot differ from the
// enumerator's spelling.
#define CAIRN_NOTIFICATION_NAME(member) \
  case NotificationType::member:        \
    return #member;
    CAIRN_NOTIFICATION_NAME(None)
    CAIRN_NOTIFICATION_NAME(FullUpgrade)
    CAIRN_NOTIFICATION_NAME(NotEnoughResourcesBuild)
    CAIRN_NOTIFICATION_NAME(BuildLimitReached)
    CAIRN_NOTIFICATION_NAME(NotEnoughPlaceInInventory)
    CAIRN_NOTIFICATION_NAME(QuestItemFound)
    CAIRN_NOTIFICATION_NAME(MailStorageAdd)
    CAIRN_NOTIFICATION_NAME(CraftCompleted)
    CAIRN_NOTIFICATION_NAME(CanNotBuildOnThisPlace)
    CAIRN_NOTIFICATION_NAME(ItemNotCrafted)
    CAIRN_NOTIFICATION_NAME(RequiresHigherLevelForUpgradeBuild)
    CAIRN_NOTIFICATION_NAME(TapOnRegionCellEvent)
    CAIRN_NOTIFICATION_NAME(CantRemoveBuildEvent)
    CAIRN_NOTIFICATION_NAME(WrongAnchorClickEvent)
    CAIRN_NOTIFICATION_NAME(CanNotOnMoveBuildMode)
    CAIRN_NOTIFICATION_NAME(DailyQuestTaken)
    CAIRN_NOTIFICATION_NAME(AchievementComplete)
    CAIRN_NOTIFICATION_NAME(CanNotShowRevivalTraderAdsEvent)
    CAIRN_NOTIFICATION_NAME(RewardForOnlineAvailable)
    CAIRN_NOTIFICATION_NAME(PremiumTimeExpired)
    CAIRN_NOTIFICATION_NAME(DiaryQuestCompleted)
    CAIRN_NOTIFICATION_NAME(DiaryChapterCompleted)
    CAIRN_NOTIFICATION_NAME(CantTakePetFromInventory)
    CAIRN_NOTIFICATION_NAME(NoPetsProvision)
    CAIRN_NOTIFICATION_NAME(CantMovePetInStorage)
    CAIRN_NOTIFICATION_NAME(CanMoveOnTransportOnGlobalMap)
    CAIRN_NOTIFICATION_NAME(PlayerMotorcycleReturned)
    CAIRN_NOTIFICATION_NAME(RequiresHigherParentContainerLevelForUpgradeBuild)
    CAIRN_NOTIFICATION_NAME(AdIsNotAvailable)
    CAIRN_NOTIFICATION_NAME(DailyQuestCompleted)
#undef CAIRN_NOTIFICATION_NAME
  }
  return {};
}

void NotificationView::ResetToDefaults() {
  if (_label) _label->SetEnabled(false);
  if (engine::Image* bg = _bgImage.Get()) {
    bgColor_ = bg->GetColor();
    bgColor_.a = 0.0f;
    bg->SetColor(bgColor_);
  }
  // The extra backgrounds take the main one's tint at zero alpha; without a _bgImage they get
  // whatever bgColor_ held before.
  for (engine::Ref<engine::Image>& image : _bgImages) {
    if (image) image->SetColor(bgColor_);
  }
  if (engine::Image* icon = _icon.Get()) {
    icon->SetEnabled(false);
    icon->SetEnabled(true);
    engine::Color color = icon->GetColor();
    color.a = 0.0f;
    icon->SetColor(color);
  }
  // Show and Cancel dereference _transformToMove unchecked and rely on this fallback to the
  // toast's own transform.
  if (!_transformToMove) _transformToMove = &GetTransform();
}

void NotificationView::Show(const NotificationViewData& data, const std::string& text, NotificationType notificationType,
                            std::shared_ptr<const engine::Sprite> icon, std::function<void()> onComplete) {
  engine::Tweens& tweens = engine::Tweens::Of(GetWorld());
  GetGameObject().SetActive(true);
  // The old fades must stop before the reset, or they would go on writing alphas and their end
  // would switch off the new toast.
  tweens.Kill(Tag());
  ResetToDefaults();
  if (engine::RichText* label = _label.Get()) {
    label->SetEnabled(true);
    label->SetText(text);
    if (_resizeY) {
      engine::RectTransform& rect = label->Rect();
      // The width stays as it is and 1e6 is in effect no height limit, so the wrapped text alone
      // decides the height.
      rect.SetSizeWithCurrentAnchors(engine::RectAxis::Vertical, label->LayoutIn({rect.Size().x, 1e6f}).Height);
    }
  }
  notificationType_ = notificationType;
  isShowing_ = true;
  if (engine::Image* iconImage = _icon.Get()) {
    iconImage->SetSprite(icon);
    iconImage->GetGameObject().SetActive(icon != nullptr);
  }
  engine::Transform& moving = *_transformToMove;
  moving.SetLocalPosition(data.MovementStartPos);
  if (_label) tweens.Fade(*_label, _labelShowedAlpha, data.ShowTime).SetId(Tag());
  if (_bgImage) tweens.Fade(*_bgImage, _bgImageShowedAlpha, data.ShowTime).SetId(Tag());
  if (_icon) tweens.Fade(*_icon, _iconShowedAlpha, data.ShowTime).SetId(Tag());
  // The delays count from this call, not from the end of the fade in: with DelayTime 2 and
  // HideTime 0.5 the fade out starts at 2 s and the toast is gone at 2.5 s, whatever ShowTime is.
  // Without DeactivateOnComplete the toast stays until Cancel or the next Show, and onComplete is
  // dropped uncalled.
  if (data.DeactivateOnComplete) {
    if (_label) tweens.Fade(*_label, 0.0f, data.HideTime).SetDelay(data.DelayTime).SetId(Tag());
    if (_icon) tweens.Fade(*_icon, 0.0f, data.HideTime).SetDelay(data.DelayTime).SetId(Tag());
    auto finish = [this, onComplete = std::move(onComplete)] {
      isShowing_ = false;
      GetGameObject().SetActive(false);
      // The callback comes last so that it may call Show again; switching the object off after it
      // would hide the new toast.
      if (onComplete) onComplete();
    };
    if (_bgImage) {
      tweens.Fade(*_bgImage, 0.0f, data.HideTime).SetDelay(data.DelayTime).SetId(Tag()).OnComplete(std::move(finish));
    } else {
      tweens.DelayedCall(data.DelayTime + data.HideTime, std::move(finish)).SetId(Tag());
    }
  }
  tweens.LocalMove(moving, engine::Vector3{0, 0, 0}, data.MovementTime);
}

void NotificationView::Cancel() {
  if (!isShowing_) return;
  engine::Tweens::Of(GetWorld()).Kill(Tag());
  ResetToDefaults();
  _transformToMove->SetLocalPosition({0, 0, 0});
  isShowing_ = false;
  GetGameObject().SetActive(false);
}

}  // namespace cairn::ui
