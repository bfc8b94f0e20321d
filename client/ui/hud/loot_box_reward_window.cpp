/*
 * Plays a loot box opening as a small state machine and reports the won items when it is over.
 * StartAnim clears the last opening, lays out one cell per item and starts a wait, after which
 * ShowBox runs the box's tween sequence. The end of that sequence, or a tap that skips it, leads
 * to StartFlying, and FlyRewards then lifts the cells one at a time and sets the Ended state.
 * _currState decides what a tap does, and Tag() marks the box sequence so that it can be killed
 * from several places. Cell tweens carry no tag and are killed through their targets.
 */
#include "client/ui/hud/loot_box_reward_window.h"

#include <cmath>
#include <stdexcept>

#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/ui/hints/hint_view.h"
#include "client/ui/shell/game_item_extensions.h"
#include "client/ui/template_parts.h"
#include "client/ui/ui_extensions.h"
#include "client/ui/ui_windows_manager.h"
#include "client/ui/yes_no_dialog.h"
#include "core/defs/definitions.h"
#include "core/events/logic_events.h"
#include "engine/app/application.h"
#include "engine/async/task.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/time/frame_time.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "logic/items/item_interfaces.h"
#include "logic/items/mail_storage_module.h"

namespace cairn::ui::loot_box {

// ---- the reward cell ----

RewardElement::RewardElement(const RewardElement& original) = default;

// Fills the cell for one item. Parts left unset are skipped, so a cell without a count or a
// durability bar works too.
void RewardElement::Setup(const GameItemDef& def, int count, float durability) {
  engine::World& world = GetWorld();
  if (_itemIcon) _itemIcon->SetSprite(GameItemExtensions::LoadIcon(world, &def));
  if (engine::GameObject* bar = _durabilityGo.Get()) {
    const auto* durable = dynamic_cast<const IDurabityble*>(&def);
    // The bar shows only for a definition that has durability above zero; the fill comes from the
    // durability argument, not from the definition.
    bar->SetActive(durable != nullptr && durable->GetDurability() > 0);
    if (_duranilityImage) _duranilityImage->SetFillAmount(durability);
  }
  if (_count) {
    // With the default threshold of 1, a count of 1 is hidden and a count of 2 is shown.
    _count->GetGameObject().SetActive(count > _itemCount);
    _count->SetText(std::to_string(count));
  }
  if (!_disableLongTap) GetGameObject().GetOrAddComponent<HintTouchHandler>().Setup(&def, true);
  engine::Tweens& tweens = engine::Tweens::Of(world);
  // Transform, rect and icon are separate tween targets, so each is killed on its own; a move left
  // from earlier use would otherwise go on shifting the cell.
  tweens.Kill(&GetTransform());
  if (auto* rect = GetComponent<engine::RectTransform>()) tweens.Kill(rect);
  if (_itemIcon) tweens.Kill(&_itemIcon->GetTransform());
  if (GameCore* core = GameCore::Instance(world)) GameItemExtensions::SetupRarity(*core->GetDefinitions(), def, _rarityImage.Get());
}

// Fades the icon, count and rarity frame together; the durability bar keeps its own alpha.
void RewardElement::SetAlpha(float alpha) {
  auto fade = [alpha](engine::Graphic* graphic) {
    if (graphic != nullptr) UIExtensions::ChangeAlpha(*graphic, alpha);
  };
  fade(_itemIcon.Get());
  fade(_count.Get());
  fade(_rarityImage.Get());
}

// Brings the cell from world height y and startScale back to its present place at scale 1, fading
// the icon up to its present alpha.
void RewardElement::PlayAnim(float y, engine::Vector3 startScale, float time, engine::Ease ease) {
  engine::Tweens& tweens = engine::Tweens::Of(GetWorld());
  engine::Transform& transform = GetTransform();
  auto& rect = *GetComponent<engine::RectTransform>();
  const engine::Vector3 position = transform.Position();
  // The resting place must be read before the next step moves the cell, as the tween returns to
  // it.
  const engine::Vector2 home = rect.GetAnchoredPosition();
  rect.SetAnchoredPosition(UIExtensions::AnchoredPositionAt(rect, {position.x, y, position.z}));
  transform.SetLocalScale(startScale);
  tweens.AnchoredMove(rect, home, time).SetEase(ease);
  tweens.Scale(transform, 1.0f, time).SetEase(ease);
  if (engine::Image* icon = _itemIcon.Get()) {
    const engine::Color color = icon->GetColor();
    icon->SetColor({color.r, color.g, color.b, 0.0f});
    tweens.Fade(*icon, color.a, time).SetEase(ease);
  }
}

// ---- the glow ----

AlphaPingPong::AlphaPingPong(const AlphaPingPong& original) = default;

void AlphaPingPong::OnEnable() { _image = GetComponent<engine::Image>(); }

void AlphaPingPong::Update() {
  engine::Image* image = _image.Get();
  if (image == nullptr) return;
  const float length = 1.0f - _minAlpha;
  float alpha = _minAlpha;
  // A _minAlpha of 1 or more gives a steady alpha; fmod by a zero length would yield NaN.
  if (length > 0.0f) {
    const float t = std::fmod(GetWorld().Time().Time() * _speed, 2.0f * length);
    alpha += t <= length ? t : 2.0f * length - t;
  }
  engine::Color color = image->GetColor();
  color.a = alpha;
  image->SetColor(color);
}

// ---- the window ----

LootBoxRewardWindow::LootBoxRewardWindow(const LootBoxRewardWindow& original) = default;

LootBoxRewardWindow& LootBoxRewardWindow::Open(engine::World& world, const IWithIconItem& iconDef, Items items,
                                               std::function<void()> onComplete) {
  auto& window = UiWindowsManager::Instance(world).Show<LootBoxRewardWindow>();
  window.StartAnim(iconDef, std::move(items), std::move(onComplete));
  return window;
}

void LootBoxRewardWindow::Awake() {
  if (_chestGo) {
    // The opening moves the box, so its starting place is kept here for StartAnim to restore.
    if (auto* rect = _chestGo->GetComponent<engine::RectTransform>()) chestHome_ = rect->GetAnchoredPosition();
    _chestGo->SetActive(false);
  }
  if (_yourRewardGo) _yourRewardGo->SetActive(false);
  if (engine::Button* tapArea = _modalBlockerBtn.Get()) {
    // Cleared first so that one tap advances the window by one step only.
    tapArea->OnClick().RemoveAllListeners();
    tapArea->OnClick().AddListener([this] { GoToNextStep(); });
  }
}

// Kills each cell's tweens before destroying it, so none is left running on a destroyed target.
// The three lists are indexed alike or hold those indices, so they are emptied together.
void LootBoxRewardWindow::ClearCells() {
  engine::Tweens& tweens = engine::Tweens::Of(GetWorld());
  for (engine::Ref<RewardElement>& cell : _elements) {
    if (RewardElement* element = cell.Get()) {
      tweens.Kill(&element->GetTransform());
      tweens.Kill(element->GetComponent<engine::RectTransform>());
      GetWorld().DestroyImmediate(element->GetGameObject());
    }
  }
  _elements.clear();
  _yMoves.clear();
  flown_.clear();
}

// Resets everything an earlier opening may have left, then builds the cells and starts the wait.
// ReportMail has to come before _currObjs is overwritten, or the earlier items would go
// unreported.
void LootBoxRewardWindow::StartAnim(const IWithIconItem& iconDef, Items items, std::function<void()> onComplete) {
  // A window hidden mid-opening is shown again for the next box: nothing of the last one stays.
  // A box opened while the last one still plays reports the last one's items first.
  ReportMail();
  ClearCells();
  engine::Tweens::Of(GetWorld()).Kill(Tag());
  if (_chestGo) {
    // Back where the box starts, its glow and picture on again.
    if (auto* rect = _chestGo->GetComponent<engine::RectTransform>()) rect->SetAnchoredPosition(chestHome_);
    if (auto* glow = _chestGo->GetComponent<AlphaPingPong>()) glow->SetEnabled(true);
    if (auto* image = _chestGo->GetComponent<engine::Image>()) image->SetEnabled(true);
    _chestGo->SetActive(false);
  }
  if (_yourRewardGo) _yourRewardGo->SetActive(false);
  if (_textClickToClose) _textClickToClose->SetEnabled(false);
  if (_modalBlockerBtn) _modalBlockerBtn->SetInteractable(true);
  _currState = AnimStates::ShowingBox;

  _onComplete = std::move(onComplete);
  _currObjs = std::move(items);
  // Only the address is kept, and ShowBox reads it at least a frame later, so the definition must
  // outlive this call.
  _def = &iconDef;
  // The rise in world units, the same for each cell, so the rows keep their spacing after the
  // flight.
  _yMove = _moveToTransform->Position().y - _elementPrototype->GetTransform().Position().y;

  const IDefinitions& definitions = *GameCore::Instance(GetWorld())->GetDefinitions();
  // Rows of five at the cell template's height, centred.
  const engine::Vector2 cellSize = _elementPrototype->GetComponent<engine::RectTransform>()->Size();
  const float step = cellSize.x + 24.0f;
  const int n = static_cast<int>(_currObjs->size());
  for (int i = 0; i < n; ++i) {
    const KeyValuePair<std::string, int32_t>& won = (*_currObjs)[static_cast<std::size_t>(i)];
    const GameItemDef* def = definitions.Get<GameItemDef>(std::string_view(won.Key));
    if (def == nullptr) throw std::out_of_range("no item definition " + won.Key);
    RewardElement& cell = GetWorld().Instantiate(*_elementPrototype, &_contertRootTransform->GetTransform());
    cell.GetGameObject().SetActive(true);
    const int row = i / 5;
    // The last row may be shorter and is centred by its own length. With 170-wide cells the step
    // is 194: for 7 items the first row runs from -388 to 388, and the second holds two cells at
    // -97 and 97, 194 lower.
    const int inRow = std::min(5, n - row * 5);
    auto* rect = cell.GetComponent<engine::RectTransform>();
    rect->SetAnchoredPosition({(static_cast<float>(i % 5) - static_cast<float>(inRow - 1) / 2.0f) * step,
                               -static_cast<float>(row) * (cellSize.y + 24.0f)});
    _elements.emplace_back(cell);
    cell.Setup(*def, won.Value, 1.0f);
  }
  // One empty slot per cell, filled by YMoveOf when that cell first flies.
  _yMoves.assign(_elements.size(), std::nullopt);
  // A wait or flight from the last opening would otherwise carry on over the new cells.
  StopAllRoutines();
  _waiting = StartRoutine([this](async::CancellationToken stop) { return WaitForOtherWindows(std::move(stop)); });
}

// Polls once a frame while a question is open. The token is passed to each wait, so stopping the
// routine ends it before ShowBox.
async::Task<void> LootBoxRewardWindow::WaitForOtherWindows(async::CancellationToken stop) {
  co_await WaitNextFrame(stop);
  if (YesNoDialog::IsActive(GetWorld())) {
    while (YesNoDialog::IsActive(GetWorld())) co_await WaitNextFrame(stop);
    co_await WaitSeconds(0.5f, stop);
  }
  ShowBox();
}

void LootBoxRewardWindow::ShowBox() {
  _currState = AnimStates::ShowingBox;
  engine::GameObject& chest = *_chestGo;
  chest.SetActive(true);
  if (engine::Image* image = _chestImage.Get()) {
    image->SetEnabled(true);
    image->SetSprite(GameItemExtensions::LoadIcon(GetWorld(), *_def));
    image->SetRaycastTarget(false);
  }
  engine::Transform& box = chest.GetTransform();
  auto& boxRect = *chest.GetComponent<engine::RectTransform>();
  // Starts from nothing, so the first scale tween grows the box in; this also undoes the scale an
  // earlier opening ended with.
  box.SetLocalScale({0, 0, 0});
  engine::Tweens& tweens = engine::Tweens::Of(GetWorld());
  const engine::Vector3 from = box.Position();
  // The jump is a share of the screen height added in world space, then turned into the rect's own
  // units: on a screen 1080 high, 0.2 gives 216.
  const float jumpTo =
      UIExtensions::AnchoredPositionAt(
          boxRect, {from.x, from.y + ScreenHeightOfChestJump * static_cast<float>(GetWorld().App().Screen().Height()), from.z})
          .y;
  const engine::Vector2 flyTo = UIExtensions::AnchoredPositionAt(boxRect, _elementPrototype->GetTransform().Position());
  engine::Sequence sequence = tweens.MakeSequence();
  sequence.AppendInterval(PauseBeforeFlyin);
  sequence.Append(tweens.Scale(box, FirstScaleMultiplayer, FirstScaleduration).SetEase(FirstEase));
  sequence.Append(tweens.Scale(box, SecondScaleMultiplayer, SecondScaleduration).SetEase(SecondEase));
  // Later steps are placed by absolute time. With the default durations the jump phase starts at
  // 0.3 + 0.6 + 0.2 = 1.1 s, the jump itself at 1.9 s, the flight down at 2.2 s, and the callback
  // comes at 2.7 s.
  const float jumpStart = PauseBeforeFlyin + FirstScaleduration + SecondScaleduration;
  sequence.Insert(jumpStart, tweens.Scale(box, 0.8f, ChestJumpDuration + PauseBeforeFlyoff));
  sequence.Insert(jumpStart + PauseBeforeFlyoff,
                  tweens.AnchoredMoveY(boxRect, jumpTo, ChestJumpDuration).SetEase(engine::Ease::OutCubic));
  const float flyStart = jumpStart + PauseBeforeFlyoff + ChestJumpDuration;
  sequence.Insert(flyStart, tweens.AnchoredMove(boxRect, flyTo, FlyOffDuration).SetEase(engine::Ease::InCubic));
  sequence.Insert(flyStart, tweens.Scale(box, OffScreenScale, FlyOffDuration).SetEase(engine::Ease::InCubic));
  sequence.InsertCallback(flyStart + FlyOffDuration, [this] {
    if (auto* glow = _chestGo->GetComponent<AlphaPingPong>()) glow->SetEnabled(false);
    if (auto* image = _chestGo->GetComponent<engine::Image>()) image->SetEnabled(false);
    StartFlying();
  });
  // The tag lets a skipping tap, a restart or OnDisable kill the whole sequence with its callback,
  // which would otherwise start the flight a second time.
  sequence.SetId(Tag());
}

void LootBoxRewardWindow::StartFlying() {
  _currState = AnimStates::FlyRewards;
  // Ends an earlier flight first, so two routines never move the same cells.
  _flyRewards.Stop();
  _flyRewards = StartRoutine([this](async::CancellationToken stop) { return FlyRewards(std::move(stop)); });
}

// The first row goes from right to left, then the remaining cells from the last down to 5. Seven
// cells give 4, 3, 2, 1, 0, 6, 5; zero cells give an empty order, and FlyRewards goes straight to
// its end.
std::vector<int> LootBoxRewardWindow::FlyOrder(int n) {
  std::vector<int> order;
  if (n <= 5) {
    for (int i = n - 1; i >= 0; --i) order.push_back(i);
  } else {
    for (int i = 4; i >= 0; --i) order.push_back(i);
    for (int i = n - 1; i >= 5; --i) order.push_back(i);
  }
  return order;
}

// Works out the target height on first use and keeps it, so a later call does not add the rise to
// a cell that has already moved. The index must be within the cells, or at() throws.
float LootBoxRewardWindow::YMoveOf(int index) {
  std::optional<float>& height = _yMoves.at(static_cast<std::size_t>(index));
  if (!height) height = _elements.at(static_cast<std::size_t>(index))->GetTransform().Position().y + _yMove;
  return *height;
}

// Flies the cells one after another; with the defaults each takes 0.3 s of travel and 0.2 s of
// pause. Ended is set only after the last pause, so a tap can't close the window before then.
async::Task<void> LootBoxRewardWindow::FlyRewards(async::CancellationToken stop) {
  if (_chestGo) _chestGo->SetActive(false);
  _currState = AnimStates::FlyRewards;
  if (_modalBlockerBtn) _modalBlockerBtn->SetInteractable(true);
  engine::Tweens& tweens = engine::Tweens::Of(GetWorld());
  const float punch = static_cast<float>(GetWorld().App().Screen().Height()) / RewardPunchDevider;
  for (int index : FlyOrder(static_cast<int>(_elements.size()))) {
    RewardElement* cell = _elements.at(static_cast<std::size_t>(index)).Get();
    if (cell == nullptr) continue;
    engine::Transform& transform = cell->GetTransform();
    auto& rect = *cell->GetComponent<engine::RectTransform>();
    tweens.Kill(&transform);
    tweens.Kill(&rect);
    const engine::Vector3 at = transform.Position();
    tweens.AnchoredMoveY(rect, UIExtensions::AnchoredPositionAt(rect, {at.x, YMoveOf(index), at.z}).y, RewardMoveDuration);
    co_await WaitSeconds(RewardMoveDuration, stop);
    const engine::Vector3 landed = transform.Position();
    // The punch is a world distance, so it is measured as the difference between two converted
    // positions to get the rect's units.
    const float punchUp =
        UIExtensions::AnchoredPositionAt(rect, {landed.x, landed.y + punch, landed.z}).y - rect.GetAnchoredPosition().y;
    // The bounce lasts 0.3 s by default but the wait after it 0.2 s, so it overlaps the start of
    // the next cell's flight.
    tweens.PunchAnchored(rect, {0, punchUp}, RewardPunchDuration, 10, 1.0f);
    flown_.push_back(index);
    co_await WaitSeconds(WaitSecondsBeforeEnd, stop);
  }
  if (_yourRewardGo) _yourRewardGo->SetActive(true);
  if (_textClickToClose) _textClickToClose->SetEnabled(true);
  _currState = AnimStates::Ended;
}

void LootBoxRewardWindow::GoToNextStep() {
  switch (_currState) {
    case AnimStates::ShowingBox:
      // Off until FlyRewards turns it on again.
      if (_modalBlockerBtn) _modalBlockerBtn->SetInteractable(false);
      if (_chestGo) _chestGo->SetActive(false);
      // The tap may come before the box appears or while it plays, so both the wait and the
      // sequence are stopped; either one left alive would bring the box back or start another
      // flight.
      _waiting.Stop();
      engine::Tweens::Of(GetWorld()).Kill(Tag());
      StartFlying();
      return;
    case AnimStates::FlyRewards:
      return;
    case AnimStates::Ended: {
      if (_yourRewardGo) _yourRewardGo->SetActive(true);
      // Moved out and cleared before the call, so the callback runs at most once per opening even
      // if it leads back here.
      std::function<void()> complete = std::move(_onComplete);
      _onComplete = nullptr;
      if (complete) complete();
      UiWindowsManager::Instance(GetWorld()).Destroy<LootBoxRewardWindow>();
      return;
    }
  }
  throw std::out_of_range("the loot-box window's state " + std::to_string(static_cast<int>(_currState)));
}

void LootBoxRewardWindow::HandleBackButton() {
  // Takes the same path as a tap, so _currState decides for the back key as well.
  if (engine::Button* tapArea = _modalBlockerBtn.Get()) tapArea->OnClick().Invoke();
}

// Runs when the window is hidden as well as when it closes, so an opening cut short still reports
// its items.
void LootBoxRewardWindow::OnDisable() {
  engine::Tweens::Of(GetWorld()).Kill(Tag());
  ReportMail();
}

void LootBoxRewardWindow::ReportMail() {
  if (!_currObjs) return;
  // The items are taken out and _currObjs emptied before the events go out, so a further call,
  // even from a listener, finds nothing to report.
  Items items = std::move(*_currObjs);
  _currObjs.reset();
  if (GameCore* core = GameCore::Instance(GetWorld()); core != nullptr && core->HasGameEvents()) {
    core->GameEvents().PushEvent(MailStorageUpdatedEvent{});
    core->GameEvents().PushEvent(MailStorageAddEvent{std::move(items), "LootBox"});
  }
}

}  // namespace cairn::ui::loot_box
