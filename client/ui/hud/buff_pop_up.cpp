/*
 * Turns the effects acting on the player into EffectData and shows them as timed icons, as rows of
 * a pop-up list and as one inventory summary. EffectView hands its data out through callbacks,
 * while InventoryBuffIconView collects a fresh list from the logic modules on each redraw and
 * passes it to BuffPopUp, which makes a row for each entry. Icons and rows turn seconds left into
 * an end stamp on the logic clock and measure against it every frame. The experience boost is the
 * exception: its icon asks the boost module. Without a command facade, the code that needs it
 * falls back or returns early.
 */
#include "client/ui/hud/buff_pop_up.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <stdexcept>

#include "client/core/core_reach.h"
#include "client/resources/scene_names.h"
#include "client/ui/hud/hud_facade.h"
#include "client/ui/hud/int_to_string_cacher.h"
#include "client/ui/hud/stat_bars.h"
#include "client/ui/shell/game_item_extensions.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/ui_extensions.h"
#include "core/di/service_provider.h"
#include "core/time/shared_logic_time.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/buffs_module_cmd.h"
#include "logic/commands/members/decor_abilities_module_cmd.h"
#include "logic/commands/members/exp_boost_module_cmd.h"
#include "logic/commands/members/hunger_and_thirst_module_cmd.h"
#include "logic/survival/buff_defs.h"
#include "logic/survival/decor_abilities_module.h"
#include "logic/survival/exp_boost_module.h"
#include "logic/survival/hunger_and_thirst_module.h"

namespace cairn::ui::hud {

namespace {

float Seconds(std::chrono::milliseconds ms) { return static_cast<float>(ms.count()) / 1000.0f; }

// At now = 10000, 2.5 seconds gives 12500, while the -1 of an unlimited effect gives 9000, a stamp
// already past, so the time computed from it stays negative.
int64_t EndAfter(int64_t now, float seconds) { return now + static_cast<int64_t>(seconds * 1000.0f); }

// "Hunger_buff" is looked up as "Hunger_buff_description".
std::string Description(engine::World& world, const std::string& id) {
  return GameLocalization::Of(world).Localize(id + "_description");
}

}  // namespace

// An override is used as the whole icon name; the "_icon" suffix is added to the id alone.
EffectSprite EffectIcon(engine::World& world, const Buff& buff) {
  return GameItemExtensions::TryLoadIcon(world, buff.OverrideIcon.empty() ? buff.Id + "_icon" : buff.OverrideIcon);
}

EffectSprite EffectIcon(engine::World& world, const DecorAbilitiesDef& ability) {
  return GameItemExtensions::TryLoadIcon(world,
                                         ability.OverrideIcon.empty() ? ability.Id + "_icon" : ability.OverrideIcon);
}

EffectSprite FixedEffectIcon(engine::World& world, const std::string& id) {
  return GameItemExtensions::TryLoadIcon(world, id + "_icon");
}

// Stamps must be made and read with this same clock, or the time left means nothing.
int64_t LogicNowMs(engine::World& world) {
  Commands* facade = reach::Facade(world);
  if (facade == nullptr) return 0;
  return FacadeBase(*facade).Core().GetRequiredService<SharedLogicTime>()->GetTimeStamp().Value;
}

// The kind of buff decides what Value means: ticks left for a period buff, the start time in
// milliseconds for a permanent one. With 2 seconds per tick, Value 3 and Duration 10, the result
// is {6, 20}.
std::pair<float, float> ActiveBuffDuration(const ActiveBuff& effect, int64_t nowMs) {
  if (const auto* period = dynamic_cast<const PeriodBuff*>(effect.Buff)) {
    return {period->SecondsPerTick * static_cast<float>(effect.Value),
            period->SecondsPerTick * static_cast<float>(period->Duration)};
  }
  if (const auto* permanent = dynamic_cast<const PermanentBuff*>(effect.Buff)) {
    // Started at 100000 with Duration 60000 and asked at 130500, 29500 ms remain, which gives 29
    // of 60 seconds. A buff past its end gives zero or less.
    return {static_cast<float>((effect.Value + permanent->Duration - nowMs) / 1000),
            static_cast<float>(permanent->Duration / 1000)};
  }
  throw std::logic_error("Using uknown Buff type");
}

// ---- EffectView ------------------------------------------------------------------------------

void EffectView::Awake() {
  // OnClick is read when the click comes, so an owner may set its handler after Awake, and the
  // data is made fresh for each click.
  if (_button) _button->OnClick().AddListener([this] { OnClick(GenerateData()); });
}

void EffectView::Initialize(std::string id, EffectSprite sprite, int32_t stackCount, float durationLeft,
                            float maxDuration, BuffClassification classification, engine::Color color) {
  _endTimeStamp = EndAfter(LogicNowMs(GetWorld()), durationLeft);
  _id = std::move(id);
  if (_icon) _icon->SetSprite(std::move(sprite));
  _stackCount = stackCount;
  // Keeps the fill at 1 or below: with 12 seconds left of a stated 10, the full time becomes 12.
  _maxDuration = std::max(maxDuration, durationLeft);
  _durationLeft = durationLeft;
  // Tests the values passed in. An unlimited effect (-1, -1) gets a full background, and Update
  // then neither redraws it nor raises OnDeactivate.
  _needDurationAnimate = maxDuration > 0 && durationLeft > 0;
  if (_backgroundView) _backgroundView->SetFillAmount(_needDurationAnimate ? _durationLeft / _maxDuration : 1.0f);
  if (_backgroundView) _backgroundView->SetColor(color);
  if (_backgroundStack) _backgroundStack->SetColor(color);
  _buffClassification = classification;
  // The id alone picks which of the two paths Update takes.
  _isExpBoostBuff = _id == kXPBoostEffectId;
  RedrawStack();
}

void EffectView::RedrawStack() {
  if (_stackText) ShowText(*_stackText, IntToStringCacher::GetString(GetWorld(), _stackCount));
  // The text is written even for a single stack, so it is already right when a second one reveals
  // the view.
  if (_stackView) _stackView->SetActive(_stackCount > 1);
}

void EffectView::Update() {
  // Computed from the stamp instead of summing frame times, so skipped frames cause no drift. It
  // runs before the return below, so an unlimited effect's value sinks past -1; readers must test
  // for negative, not for -1.
  _durationLeft = static_cast<float>(_endTimeStamp - LogicNowMs(GetWorld())) / 1000.0f;
  if (!_needDurationAnimate) return;
  if (!_isExpBoostBuff) {
    // Exactly 0 still draws an empty background; expiry is handled from the first negative value.
    // With 5 of 20 seconds left the fill is 0.25.
    if (_durationLeft >= 0) {
      if (_backgroundView) _backgroundView->SetFillAmount(_durationLeft / _maxDuration);
    } else if (_stackCount == 0) {
      OnDeactivate(_id);
    }
    return;
  }
  Commands* facade = reach::Facade(GetWorld());
  if (facade == nullptr) return;
  // The module's count replaces the icon's own, and the text is redrawn just when the two differ.
  const int32_t stacks = MemberOf<ExpBoostModuleCmd>(*facade)->GetStackCount();
  if (stacks != _stackCount) {
    _stackCount = stacks;
    RedrawStack();
  }
  // Already a fraction, so the boost's fill does not depend on _maxDuration or the end stamp.
  const float t = MemberOf<ExpBoostModuleCmd>(*facade)->GetNormalizedTimeToEnd();
  if (t > 0) {
    if (_backgroundView) _backgroundView->SetFillAmount(t);
  } else if (_stackCount == 0) {
    OnDeactivate(_id);
  }
}

void EffectView::AddStack() {
  ++_stackCount;
  // Raised after the increment, so listeners receive the new count.
  OnUpdate(GenerateData());
  RedrawStack();
}

// Unlike AddStack it raises no OnUpdate. A count brought down to 0 is what lets Update raise
// OnDeactivate once the time is out.
void EffectView::RemoveStack() {
  --_stackCount;
  RedrawStack();
}

// With 5 seconds left of 20, the countdown restarts at 5, or at 20 when toMax is set. The stamp
// has to move too, since Update recomputes the time left from it.
void EffectView::UpdateDuration(float durationLeft, float maxDuration, bool toMax) {
  _durationLeft = toMax ? maxDuration : durationLeft;
  _endTimeStamp = EndAfter(LogicNowMs(GetWorld()), _durationLeft);
  _maxDuration = std::max(maxDuration, durationLeft);
}

void EffectView::UpdateExpBoostDurationValues() {
  Commands* facade = reach::Facade(GetWorld());
  if (facade == nullptr) return;
  _maxDuration = _durationLeft = Seconds(MemberOf<ExpBoostModuleCmd>(*facade)->Duration());
}

// Not const: for the boost it also refreshes _durationLeft.
EffectData EffectView::GenerateData() {
  std::string descriptionId = _id;
  if (_isExpBoostBuff) {
    if (Commands* facade = reach::Facade(GetWorld())) {
      // The description belongs to the boost now running, while data.Id below keeps the fixed
      // effect id. Without a facade the fixed id serves for both.
      descriptionId = MemberOf<ExpBoostModuleCmd>(*facade)->GetCurrentBoostId();
      _durationLeft = Seconds(MemberOf<ExpBoostModuleCmd>(*facade)->TimeToEnd());
    }
  }
  EffectData data;
  data.Id = _id;
  data.Icon = _icon ? _icon->GetSprite() : nullptr;
  data.StackCount = _stackCount;
  data.DurationLeft = _durationLeft;
  data.Duration = _maxDuration;
  data.Description = Description(GetWorld(), descriptionId);
  data.Classification = _buffClassification;
  return data;
}

// ---- BuffPopUpElement ------------------------------------------------------------------------

void BuffPopUpElement::Initialize(const EffectData& data, engine::Color color) {
  _durationLeft = data.DurationLeft;
  // A row keeps its own stamp, so it counts down without the icon or list it was filled from.
  _endTimeStamp = EndAfter(LogicNowMs(GetWorld()), _durationLeft);
  if (_icon) _icon->SetSprite(data.Icon);
  if (_background) _background->SetColor(color);
  if (_descriptionText) ShowText(*_descriptionText, data.Description);
  RedrawDuration();
}

void BuffPopUpElement::Update() {
  // Counting stops at the first value of 0 or less, and an effect that came in with -1 keeps it,
  // so its time stays blank.
  if (_durationLeft > 0) _durationLeft = static_cast<float>(_endTimeStamp - LogicNowMs(GetWorld())) / 1000.0f;
  RedrawDuration();
}

void BuffPopUpElement::RedrawDuration() {
  if (!_durationText) return;
  // Zero still gets a timer text; negative values alone clear it.
  if (_durationLeft < 0) {
    ShowText(*_durationText, "");
    return;
  }
  ShowText(*_durationText,
           GameItemExtensions::GetTimerText(GetWorld(), static_cast<int64_t>(_durationLeft * 1000.0f), true));
}

// ---- BuffPopUp -------------------------------------------------------------------------------

void BuffPopUp::Awake() {
  if (_closeButton) _closeButton->OnClick().AddListener([this] { Hide(); });
}

bool BuffPopUp::IsShown() const { return GetGameObject().ActiveSelf(); }
void BuffPopUp::Show() { GetGameObject().SetActive(true); }
void BuffPopUp::Hide() { GetGameObject().SetActive(false); }

// Old rows are cleared first, then place and size are set from the template and the count, so
// neither needs the new rows. It neither shows the pop-up nor resets the timer: a caller passing
// activateTimer must also call ResetTimer, or a _timer still at 0 hides the pop-up in its next
// Update.
void BuffPopUp::Initialize(const std::vector<EffectData>& data, engine::Color positiveColor,
                           engine::Color negativeColor, bool activateTimer) {
  Clear();
  SetPosition();
  SetSize(static_cast<int>(data.size()));
  if (_elementTemplate && _elementsContainer) {
    for (const EffectData& effect : data) {
      BuffPopUpElement& row = GetWorld().Instantiate(*_elementTemplate, &_elementsContainer->GetTransform());
      // Makes the row active whatever state the template is in; Rows skips inactive ones.
      row.GetGameObject().SetActive(true);
      // Every classification other than Positive takes the negative colour.
      row.Initialize(effect, effect.Classification == BuffClassification::Positive ? positiveColor : negativeColor);
    }
  }
  _isTimerActivated = activateTimer;
}

void BuffPopUp::SetSize(int count) {
  if (!_elementTemplate) return;
  const engine::RectTransform* row = _elementTemplate->GetGameObject().GetComponent<engine::RectTransform>();
  const float h = row == nullptr ? 0.0f : row->GetRect().height;
  // With rows 80 high, 2 effects give a window of 160; 5 give a window of 200 over content of 400,
  // which scrolls.
  const float rows = count < 3 ? static_cast<float>(count) : 2.5f;
  if (_rectTransform) _rectTransform->SetSizeWithCurrentAnchors(engine::RectAxis::Vertical, h * rows);
  if (_scrollContentContainer) {
    _scrollContentContainer->SetSizeWithCurrentAnchors(engine::RectAxis::Vertical, h * static_cast<float>(count));
  }
}

void BuffPopUp::SetPosition() {
  if (!_parent || !_positionTracker) return;
  _parent->GetTransform().SetPosition(_positionTracker->GetTransform().Position());
  UIExtensions::ForceLayoutRebuild(*this, *_parent, false);
}

void BuffPopUp::Clear() {
  // Out of the layout at once; gone at the end of the frame.
  for (BuffPopUpElement* row : Rows()) {
    // Rows returned a separate vector, so changing the children here does not disturb the loop.
    // The inactive state also keeps a row that awaits destruction out of later Rows calls.
    row->GetGameObject().SetActive(false);
    GetWorld().Destroy(row->GetGameObject());
  }
}

std::vector<BuffPopUpElement*> BuffPopUp::Rows() const {
  std::vector<BuffPopUpElement*> rows;
  if (!_elementsContainer) return rows;
  engine::Transform& container = _elementsContainer->GetTransform();
  for (std::size_t i = 0; i < container.ChildCount(); ++i) {
    engine::GameObject& child = container.GetChild(i).GetGameObject();
    auto* row = child.GetComponent<BuffPopUpElement>();
    if (row != nullptr && child.ActiveSelf()) rows.push_back(row);
  }
  return rows;
}

void BuffPopUp::Update() {
  // Repeated each frame so the pop-up follows a tracker that moves.
  SetPosition();
  if (!IsShown() || !_isTimerActivated) return;
  // A _timer of 5 runs down by frame time, and the pop-up hides in the frame that takes it to 0 or
  // below.
  if (_timer > 0) _timer -= GetWorld().Time().DeltaTime();
  if (_timer <= 0) Hide();
}

// ---- InventoryBuffIconView -------------------------------------------------------------------

namespace {

// The order here is the order of the rows: buffs, experience boost, decor abilities, hunger,
// thirst.
std::vector<EffectData> AllPlayerEffects(engine::World& world, Commands& facade) {
  std::vector<EffectData> list;
  // Read once, so the permanent buffs are measured against the same moment.
  const int64_t now = LogicNowMs(world);
  for (const ActiveBuff& buff : MemberOf<BuffsModuleCmd>(facade)->GetActiveBuffs().Read()) {
    const auto [left, full] = ActiveBuffDuration(buff, now);
    list.push_back({buff.Buff->Id, EffectIcon(world, *buff.Buff), buff.Count, left, full,
                    Description(world, buff.Buff->Id), buff.Buff->BuffClassification});
  }
  auto& boost = MemberOf<ExpBoostModuleCmd>(facade);
  if (boost->IsActive()) {
    // The boost is entered with a count of 1 whatever its stacks, and its text comes from the
    // boost now running.
    list.push_back({kXPBoostEffectId, FixedEffectIcon(world, kXPBoostEffectId), 1, Seconds(boost->TimeToEnd()),
                    Seconds(boost->Duration()), Description(world, boost->GetCurrentBoostId()),
                    BuffClassification::Positive});
  }
  // Decor abilities are listed in the home scene alone; elsewhere they are left out of the counts
  // too.
  if (SceneNames::Of(world).CurrentSceneName() == SceneNames::HomeScene) {
    for (const DecorAbilitiesDef* ability : MemberOf<DecorAbilitiesModuleCmd>(facade)->GetAllAbilities()) {
      if (ability == nullptr || ability->DisableIcon) continue;
      // The two -1 values mark an effect with no time limit, as for hunger and thirst below.
      list.push_back({ability->Id, EffectIcon(world, *ability), 1, -1.0f, -1.0f,
                      Description(world, ability->Id), BuffClassification::Positive});
    }
  }
  auto& needs = MemberOf<HungerAndThirstModuleCmd>(facade);
  using StatState = HungerAndThirstModule::StatState;
  // Hunger and thirst join the list in the OverCritical state and in no other.
  if (needs->GetHungerState() == StatState::OverCritical) {
    list.push_back({kHungerEffectId, FixedEffectIcon(world, kHungerEffectId), 1, -1.0f, -1.0f,
                    Description(world, kHungerEffectId), BuffClassification::Negative});
  }
  if (needs->GetThirstState() == StatState::OverCritical) {
    list.push_back({kThirstEffectId, FixedEffectIcon(world, kThirstEffectId), 1, -1.0f, -1.0f,
                    Description(world, kThirstEffectId), BuffClassification::Negative});
  }
  return list;
}

}  // namespace

void InventoryBuffIconView::Awake() {
  if (_button) _button->OnClick().AddListener([this] { Toggle(); });
  // Left is always positive and right always negative, so their colours are set once; the middle
  // text serves both and is coloured in Redraw.
  if (_leftCountText) _leftCountText->SetColor(_positiveBuffColor);
  if (_rightCountText) _rightCountText->SetColor(_negativeBuffColor);
}

void InventoryBuffIconView::Toggle() {
  if (_buffPopUp && _buffPopUp->GetGameObject().ActiveSelf() && _buffPopUp->Enabled()) {
    ClosePopUp();
  } else {
    OpenPopUp();
  }
}

void InventoryBuffIconView::OpenPopUp() {
  // Shows the rows built by the last Redraw; opening does not collect the effects again.
  if (_buffPopUp) _buffPopUp->Show();
}

void InventoryBuffIconView::ClosePopUp() {
  if (_buffPopUp) _buffPopUp->Hide();
}

void InventoryBuffIconView::OnEnable() {
  Follow(true);
  // Catches up on changes that happened while the view was disabled and not subscribed.
  Redraw();
}

void InventoryBuffIconView::OnDisable() {
  Follow(false);
  ClosePopUp();
}

// One list serves subscribing and unsubscribing, so an event added here is also dropped in
// OnDisable. The calls need the hud:: prefix because this member hides the free function of the
// same name.
void InventoryBuffIconView::Follow(bool subscribe) {
  using V = InventoryBuffIconView;
  hud::Follow<&V::OnEffectEvent<BuffAddEvent>>(*this, subscribe);
  hud::Follow<&V::OnEffectEvent<BuffRemoveEvent>>(*this, subscribe);
  hud::Follow<&V::OnEffectEvent<BuffAddStackEvent>>(*this, subscribe);
  hud::Follow<&V::OnEffectEvent<BuffRemoveStackEvent>>(*this, subscribe);
  hud::Follow<&V::OnEffectEvent<HungerAndThirstModule::HungerChangeEvent>>(*this, subscribe);
  hud::Follow<&V::OnEffectEvent<HungerAndThirstModule::ThirstChangeEvent>>(*this, subscribe);
  hud::Follow<&V::OnEffectEvent<DecorAbilitiesChangedEvent>>(*this, subscribe);
  hud::Follow<&V::OnEffectEvent<BoostExpAddEvent>>(*this, subscribe);
  hud::Follow<&V::OnEffectEvent<BoostExpRemoveEvent>>(*this, subscribe);
  // Boost stack changes do not redraw, as the boost's entry carries a count of 1 in any case.
  hud::Follow<&V::OnIgnoredEvent<BoostExpAddStackEvent>>(*this, subscribe);
  hud::Follow<&V::OnIgnoredEvent<BoostExpRemoveStackEvent>>(*this, subscribe);
}

void InventoryBuffIconView::Redraw() {
  Commands* facade = reach::Facade(GetWorld());
  if (facade == nullptr) return;
  _effectList = AllPlayerEffects(GetWorld(), *facade);
  // The final false leaves the auto-close timer off. The pop-up is refilled even while hidden, so
  // it is current when opened.
  if (_buffPopUp) _buffPopUp->Initialize(_effectList, _positiveBuffColor, _negativeBuffColor, false);
  const auto positive = static_cast<int>(std::count_if(_effectList.begin(), _effectList.end(), [](const EffectData& e) {
    return e.Classification == BuffClassification::Positive;
  }));
  const int negative = static_cast<int>(_effectList.size()) - positive;
  // With 3 positive and 2 negative effects the split variant shows 3 on the left and 2 on the
  // right.
  if (positive > 0 && negative > 0) {
    if (_view) _view->SetActive(true);
    if (_singleVariant) _singleVariant->SetActive(false);
    if (_splitVariant) _splitVariant->SetActive(true);
    if (_leftCountText) ShowText(*_leftCountText, IntToStringCacher::GetString(GetWorld(), positive));
    if (_rightCountText) ShowText(*_rightCountText, IntToStringCacher::GetString(GetWorld(), negative));
    return;
  }
  // Must come before the single variant, which relies on one of the counts being above zero.
  if (_effectList.empty()) {
    if (_view) _view->SetActive(false);
    ClosePopUp();
    return;
  }
  if (_view) _view->SetActive(true);
  if (_splitVariant) _splitVariant->SetActive(false);
  if (_singleVariant) _singleVariant->SetActive(true);
  if (_middleCountText) {
    // Exactly one count is nonzero here: 0 positive and 2 negative shows 2 in the negative colour.
    ShowText(*_middleCountText, IntToStringCacher::GetString(GetWorld(), positive > 0 ? positive : negative));
    _middleCountText->SetColor(negative == 0 ? _positiveBuffColor : _negativeBuffColor);
  }
}

}  // namespace cairn::ui::hud
