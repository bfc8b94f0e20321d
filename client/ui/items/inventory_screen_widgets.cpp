/*
 * Per-frame and event-driven views of player state for the inventory screen. The health and level
 * views poll the logic commands in each Update, while the motorcycle button sets itself up once in
 * Start and afterwards reacts to travel events. All of them reach the logic through the facade of
 * their world and do nothing while there is none. The health view also runs a two-stage scale
 * tween on its label, keyed by the label's transform so that a new pulse can replace a running
 * one.
 */
#include "client/ui/items/inventory_screen_widgets.h"

#include <cmath>
#include <string>

#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/ui/hud/hud_reach.h"
#include "client/ui/hud/stat_bars.h"
#include "client/ui/shell/game_item_extensions.h"
#include "client/ui/ui_sounds.h"
#include "client/ui/window_by_key.h"
#include "client/world/objects/object_windows.h"
#include "core/defs/definitions.h"
#include "core/events/event_handler.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/slider.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/experience_module_cmd.h"
#include "logic/commands/members/global_map_travel_module_cmd.h"
#include "logic/commands/members/motorcycle_module_cmd.h"
#include "logic/commands/members/player_stat_module_cmd.h"
#include "logic/locations/travel_events.h"

namespace cairn::ui {

// ---------------------------------------------------------------- SatietyAndHpView

SatietyAndHpView::SatietyAndHpView(const SatietyAndHpView& original)
    : engine::Behaviour(original),
      _hp(original._hp),
      _hpImage(original._hpImage),
      ScaleValue(original.ScaleValue),
      TimeToScale(original.TimeToScale),
      TimeToReturnScale(original.TimeToReturnScale) {}

// Takes the starting health as the baseline, so the first Update does not pulse merely because the
// view has appeared. If there is no facade yet, started_ stays false and Update remains idle.
void SatietyAndHpView::Start() {
  Commands* commands = hud::Facade(GetWorld());
  if (commands == nullptr) return;
  _cachedHp = MemberOf<PlayerStatModuleCmd>(*commands)->GetStatValue(Stats::Health);
  if (engine::Text* label = _hp.Get()) _cachedTextColor = label->GetColor();
  started_ = true;
}

void SatietyAndHpView::Update() {
  Commands* commands = hud::Facade(GetWorld());
  if (!started_ || commands == nullptr) return;
  const auto& stats = MemberOf<PlayerStatModuleCmd>(*commands);
  const float hp = stats->GetStatValue(Stats::Health);
  // Compares the raw values, not the printed ones: a drop from 57.8 to 57.2 pulses although the
  // label reads 57 both times.
  if (hp != _cachedHp) Pulse();
  _cachedHp = hp;
  const float max = stats->GetStatValue(Stats::MaxHealth);
  if (engine::Text* label = _hp.Get()) {
    // A living player with less than one health still reads 1.
    label->SetText(std::to_string(static_cast<int64_t>(std::trunc(std::max(hp, 1.0f)))) + "/" +
                   std::to_string(static_cast<int64_t>(std::trunc(max))));
  }
  // The bar gets the unrounded health, without the minimum of 1 that the text applies.
  if (engine::Slider* slider = _hpImage.Get()) slider->SetNormalizedValue(hud::BarFraction(hp, max));
}

// Grows the label to ScaleValue, then shrinks it back to full size; with the default times the two
// stages take 0.6 s together. Without a label nothing runs and the pulse is not counted.
void SatietyAndHpView::Pulse() {
  engine::Text* label = _hp.Get();
  if (label == nullptr) return;
  ++pulses_;
  engine::Tweens& tweens = engine::Tweens::Of(GetWorld());
  engine::Transform& transform = label->GetTransform();
  // Both stages carry the transform as their id, so this stops an earlier pulse in whichever stage
  // it is. Otherwise two tweens would drive the same scale at once when health changes quickly.
  tweens.Kill(&transform);
  // The callbacks run later, when the view or its label may be gone. They hold a Ref and look both
  // up again instead of keeping raw pointers.
  const engine::Ref<SatietyAndHpView> self(*this);
  tweens.Scale(transform, ScaleValue, TimeToScale).SetId(&transform).OnComplete([self] {
    SatietyAndHpView* view = self.Get();
    engine::Text* text = view == nullptr ? nullptr : view->_hp.Get();
    if (text == nullptr) return;
    engine::Transform& t = text->GetTransform();
    engine::Tweens::Of(view->GetWorld()).Scale(t, engine::Vector3{1, 1, 1}, view->TimeToReturnScale).SetId(&t).OnComplete([self] {
      SatietyAndHpView* done = self.Get();
      if (engine::Text* restored = done == nullptr ? nullptr : done->_hp.Get()) restored->SetColor(done->_cachedTextColor);
    });
  });
}

// ---------------------------------------------------------------- LvlShower

void LvlShower::Update() {
  // The level is read again each frame, so no event is needed. Without a facade the label keeps
  // its last text.
  Commands* commands = hud::Facade(GetWorld());
  engine::Text* label = _lvlNumber.Get();
  if (commands == nullptr || label == nullptr) return;
  label->SetText(std::to_string(MemberOf<ExperienceModuleCmd>(*commands)->GetLvl()));
}

// ---------------------------------------------------------------- MotorcycleInventoryButton

MotorcycleInventoryButton::MotorcycleInventoryButton(const MotorcycleInventoryButton& original)
    : engine::Behaviour(original), _button(original._button), _icon(original._icon) {}

// Sets up icon, click and travel subscription for the motorcycle owned at this moment. It returns
// before any of that when the player has none, so bound_ stays false and no travel event will
// reach this button.
void MotorcycleInventoryButton::Start() {
  engine::World& world = GetWorld();
  Commands* commands = hud::Facade(world);
  if (commands == nullptr) return;
  const auto& motorcycles = MemberOf<MotorcycleModuleCmd>(*commands);
  // Without a motorcycle the button keeps the state of its template.
  if (!motorcycles->PlayerHasMotorcycle()) return;
  const WithIdItemHashName id = motorcycles->GetPlayerMotorcycleID();
  const IDefinitions* definitions = hud::Definitions(world);
  const MotorcycleSettings* settings = definitions == nullptr ? nullptr : definitions->Get<MotorcycleSettings>(id.Value);
  if (engine::Image* icon = _icon.Get(); icon != nullptr && settings != nullptr) {
    // If the settings or the sprite cannot be found, the image keeps the picture it already has.
    if (auto sprite = GameItemExtensions::TryLoadIcon(world, settings->Icon)) icon->SetSprite(sprite);
  }
  if (engine::Button* button = _button.Get()) {
    // Drops listeners added to the button earlier, so one click opens one window.
    button->OnClick().RemoveAllListeners();
    // The id is captured by value: the click opens the bag of the motorcycle found in Start and
    // does not ask the logic again.
    button->OnClick().AddListener([this, id] {
      UISounds::PlayBtnClick();
      ShowWindowByKey(GetWorld(), MotorcycleBagUIParameters(id), true, "the inventory's motorcycle button");
    });
  }
  bound_ = true;
  // Kept for the button's life: a button hidden while the player travels shows again when the
  // travel ends.
  if (GameCore* core = GameCore::Instance(world); core != nullptr && core->HasGameEvents() && !subscribed_) {
    core->GameEvents().SubscribeTo(BindEventHandler<&MotorcycleInventoryButton::OnTravelUpdate>(this));
    subscribed_ = true;
  }
  // Events report only later changes, so the current state has to be applied once here.
  UpdateVisibility();
}

// Works out the visibility from the current logic state, so it can be called at any time. Without
// a facade the object keeps its present state.
void MotorcycleInventoryButton::UpdateVisibility() {
  Commands* commands = hud::Facade(GetWorld());
  if (commands == nullptr) return;
  const auto& motorcycles = MemberOf<MotorcycleModuleCmd>(*commands);
  const auto& travel = MemberOf<GlobalMapTravelModuleCmd>(*commands);
  // For example, with the motorcycle at the destination the button shows while the player is not
  // travelling or travels by Transport, and hides during any other type of travel.
  const bool shown = motorcycles->PlayerHasMotorcycle() && motorcycles->IsPlayerMotorcycleOnLocation(travel->GetToTravel()) &&
                     (!travel->GetIsTravel() || travel->GetTravelType() == TravelType::Transport);
  // This switches off the component's own object. The event subscription is separate from that, so
  // a later travel update can still switch it on again.
  GetGameObject().SetActive(shown);
}

// The event serves only as a signal; its contents are not used.
void MotorcycleInventoryButton::OnTravelUpdate(const RaftTravelStateUpdateEvent&) { UpdateVisibility(); }

// The subscription binds this object, so it must end before the object does. A button that never
// subscribed has nothing to undo.
void MotorcycleInventoryButton::OnDestroy() {
  GameCore* core = GameCore::Instance(GetWorld());
  if (core == nullptr || !subscribed_) return;
  subscribed_ = false;
  core->GameEvents().UnSubscribeTo(BindEventHandler<&MotorcycleInventoryButton::OnTravelUpdate>(this));
}

}  // namespace cairn::ui
