#pragma once
// The opening of a loot box: the box grows in, shrinks a little, jumps up and flies down while
// shrinking, then the won items fly one by one to their row with a small bounce. A tap (or the
// back key) skips the box or, at the end, closes the window; taps while the items fly do
// nothing.
//
//   LootBoxRewardWindow::Open(world, box, items, [] { ... });   // shown, then StartAnim
//
// The box shows one frame after the start, or 0.5 s after an open question closes. Up to five
// items fly from the last to the first; from six on 4, 3, 2, 1, 0, then from the last down to
// 5. When the window goes away (hidden or destroyed) it reports the items once as mail
// additions, source "LootBox" (a box opened while the last still plays reports the last one's
// first). Every opening starts from no cells: a window hidden mid-opening (the scene loader
// hides every window) keeps none of the last opening's cells or heights.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "client/ui/ui_window.h"
#include "core/records/value_types.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/tween/ease.h"

namespace cairn {
class GameItemDef;
class IWithIconItem;
namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;
class World;
}  // namespace engine
}  // namespace cairn

namespace cairn::ui::loot_box {

// One won item: icon, count above the threshold, durability bar, rarity, and its hint on a hold.
class RewardElement final : public engine::Behaviour {
 public:
  RewardElement() = default;
  RewardElement(const RewardElement& original);

  engine::Ref<engine::Image> _itemIcon;
  engine::Ref<engine::Text> _count;
  engine::Ref<engine::Image> _rarityImage;
  engine::Ref<engine::GameObject> _durabilityGo;
  engine::Ref<engine::Image> _duranilityImage;
  int _itemCount = 1;  // counts up to this are not shown
  bool _disableLongTap = false;

  void Setup(const GameItemDef& def, int count, float durability);
  void SetAlpha(float alpha);
  void PlayAnim(float y, engine::Vector3 startScale, float time, engine::Ease ease);
};

// The glow under the box: its alpha swings between _minAlpha and 1.
class AlphaPingPong final : public engine::Behaviour {
 public:
  AlphaPingPong() = default;
  AlphaPingPong(const AlphaPingPong& original);
  float _minAlpha = 0.4f;
  float _speed = 1.0f;

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  engine::Ref<engine::Image> _image;
};

class LootBoxRewardWindow final : public UiWindow<LootBoxRewardWindow>, public IBackButtonHandler {
 public:
  enum class AnimStates { ShowingBox = 0, FlyRewards = 1, Ended = 2 };
  using Items = List<KeyValuePair<std::string, int32_t>>;

  LootBoxRewardWindow() = default;
  LootBoxRewardWindow(const LootBoxRewardWindow& original);

  engine::Ref<engine::GameObject> _chestGo;
  engine::Ref<engine::Image> _chestImage;
  engine::Ref<engine::RectTransform> _contertRootTransform;
  engine::Ref<engine::Transform> _moveToTransform;
  engine::Ref<engine::Button> _modalBlockerBtn;
  engine::Ref<RewardElement> _elementPrototype;
  engine::Ref<engine::GameObject> _yourRewardGo;
  engine::Ref<engine::Text> _textClickToClose;

  float PauseBeforeFlyin = 0.3f;
  float FirstScaleMultiplayer = 1.0f;
  float FirstScaleduration = 0.6f;
  engine::Ease FirstEase = engine::Ease::OutCubic;
  float SecondScaleMultiplayer = 0.75f;
  float SecondScaleduration = 0.2f;
  engine::Ease SecondEase = engine::Ease::InCubic;
  float PauseBeforeFlyoff = 0.8f;
  float FlyOffDuration = 0.5f;
  float ScreenHeightOfChestJump = 0.2f;
  float ChestJumpDuration = 0.3f;
  float OffScreenScale = 0.3f;
  float WaitSecondsBeforeEnd = 0.2f;
  float RewardMoveDuration = 0.3f;
  float RewardPunchDevider = 20.0f;
  float RewardPunchDuration = 0.3f;

  // Shows the window and starts it.
  static LootBoxRewardWindow& Open(engine::World& world, const IWithIconItem& iconDef, Items items,
                                   std::function<void()> onComplete);

  void StartAnim(const IWithIconItem& iconDef, Items items, std::function<void()> onComplete);
  // The tap area's click; throws std::out_of_range for a state outside the three.
  void GoToNextStep();
  void HandleBackButton() override;

  AnimStates State() const { return _currState; }
  void SetStateForCheck(AnimStates state) { _currState = state; }
  const std::vector<engine::Ref<RewardElement>>& Elements() const { return _elements; }
  // The cells in the order they flew so far.
  const std::vector<int>& Flown() const { return flown_; }
  // The fly order over n cells.
  static std::vector<int> FlyOrder(int n);

 protected:
  void Awake() override;
  void OnDisable() override;

 private:
  async::Task<void> WaitForOtherWindows(async::CancellationToken stop);
  async::Task<void> FlyRewards(async::CancellationToken stop);
  void ShowBox();
  void StartFlying();
  float YMoveOf(int index);
  void ClearCells();
  // Once per opening: the items as mail additions.
  void ReportMail();
  const void* Tag() const { return &GetGameObject(); }

  std::optional<Items> _currObjs;
  const IWithIconItem* _def = nullptr;
  std::vector<engine::Ref<RewardElement>> _elements;
  float _yMove = 0.0f;
  std::function<void()> _onComplete;
  std::vector<std::optional<float>> _yMoves;
  AnimStates _currState = AnimStates::ShowingBox;
  engine::Routine _flyRewards;
  engine::Routine _waiting;
  std::vector<int> flown_;
  engine::Vector2 chestHome_;
};

// Registers "UI/LootBoxRewardWindow" among the resources and the window's type.
void InstallLootBoxWindow(engine::World& world);
// A won item's cell of the size, built in code, for the windows that list items this way.
RewardElement& MakeRewardCell(engine::RectTransform& parent, const std::string& name, engine::Vector2 at, engine::Vector2 size);
// The same cell's face and parts on an element already placed, a square of the side.
RewardElement& BuildRewardCell(engine::RectTransform& cell, float side);

}  // namespace cairn::ui::loot_box
