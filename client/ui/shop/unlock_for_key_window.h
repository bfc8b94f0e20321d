#pragma once
// The window of a locked chest or door: what it holds, the keys the player has against those it
// needs, and three ways on: open it with keys, watch an advert for keys (as many times as the
// object allows), or, short of keys, the mini offer of entries that sell keys (its close counts
// the keys again). Keys an advert gives that do not fit go to mail for 30 days. Damage that is
// not a buff's closes it.
//
//   ShowWindowByKey(world, UnlockForKeyParameters(objectId, &def, &unlockable), true, "who");
//
// The open button counts the keys afresh: keys spent meanwhile never make it unlock.

#include <string>
#include <vector>

#include "client/world/objects/object_windows.h"
#include "core/events/lifetime.h"

namespace cairn {
class GameItemDef;
struct PlayerDamageReceiveEvent;
struct PlayerInventoryItemAddEvent;
namespace engine {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine
}  // namespace cairn

namespace cairn::ui {

class RewardElement;

class UnlockForKeyWindow final : public UnlockForKeyUI {
 public:
  static constexpr std::string_view _minioferWindowTitleTextKey = "unlockForKeyOfferUI_title";
  static constexpr std::string_view _minioferWindowDescriptionTextKey = "unlockForKeyOfferUI_description";
  static constexpr int64_t kMailLifetime = 2592000;  // 30 days

  UnlockForKeyWindow() = default;
  UnlockForKeyWindow(const UnlockForKeyWindow& original) = default;

  engine::Ref<RewardElement> _rewardElementTemplate;
  engine::Ref<engine::RectTransform> _rewardElementContainer;
  engine::Ref<engine::Button> _openButton;
  engine::Ref<engine::Button> _adsButton;
  engine::Ref<engine::Button> _outsideClick;
  engine::Ref<engine::Button> _closeButton;
  engine::Ref<engine::Text> _windowTitle;
  engine::Ref<engine::Text> _windowDescription;
  engine::Ref<engine::Text> _windowRewardDescription;
  engine::Ref<engine::Text> _keysCount;
  engine::Ref<engine::Text> _rewardKeysCount;
  engine::Ref<engine::Image> _unlockableIcon;
  engine::Ref<engine::Image> _keyIcon;

  void SetParameters(const UnlockForKeyParameters& parameters) override;
  void OpenUnlockable();
  void TryShowAds();
  // The advert's answer: keys only when it was watched and the object still had an advert to give.
  void ShowAdsCallBack(bool success);
  void CloseWindow();
  void UpdateKeyCountView();
  void SetRewardIcons(const std::vector<std::string>& ids);
  void ShowMiniOffer();
  void AddKeys();
  int PlayerKeyCount() const { return _playerKeyCount; }
  std::vector<RewardElement*> RewardCells() const;

  const Lifetime& GetLifetime() const { return lifetime_; }
  void OnDamage(const PlayerDamageReceiveEvent& e);
  void OnItemAdd(const PlayerInventoryItemAddEvent&) { UpdateKeyCountView(); }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  int32_t CountKeys();

  const UnlockableObjectDef* config_ = nullptr;
  int32_t objectId_ = 0;
  IUnlockableObject* unlockable_ = nullptr;
  const GameItemDef* _keyResource = nullptr;
  int _playerKeyCount = 0;
  Lifetime lifetime_;
};

}  // namespace cairn::ui
