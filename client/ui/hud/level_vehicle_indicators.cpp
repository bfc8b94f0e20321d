/*
 * Feeds the HUD's level labels and motorcycle gauges from the commands facade; events only say
 * when to read again, and their contents are not used. The level texts are rewritten on enabling
 * and at a level-up, while the boost tint is polled every frame in Update. TransportFuelIndicator
 * asks for the player's motorcycle at each reading, whereas MotorcycleIndicators takes its id and
 * settings in Awake and its later methods rely on them. Each Follow with true in OnEnable has its
 * match with false in OnDisable.
 */
#include "client/ui/hud/level_vehicle_indicators.h"

#include <cstdint>
#include <string>

#include "client/core/core_reach.h"
#include "client/core/game_core.h"
#include "client/ui/hud/hud_facade.h"
#include "client/ui/hud/int_to_string_cacher.h"
#include "client/ui/hud/stat_bars.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/ui_extensions.h"
#include "core/defs/definitions.h"
#include "core/events/client_events.h"
#include "core/events/logic_events.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphics.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/exp_boost_module_cmd.h"
#include "logic/commands/members/experience_module_cmd.h"
#include "logic/commands/members/motorcycle_module_cmd.h"
#include "logic/locations/motorcycle_module.h"
#include "logic/survival/exp_boost_module.h"
#include "logic/survival/experience_module.h"

namespace cairn::ui::hud {

namespace {

// Without a facade this reads as no boost, so the labels keep their default colours.
bool BoostActive(engine::World& world) {
  Commands* facade = reach::Facade(world);
  return facade != nullptr && MemberOf<ExpBoostModuleCmd>(*facade)->IsActive();
}

// The player's level as the HUD prints it; null before the game has a core.
const std::string* LevelNumber(engine::World& world) {
  Commands* facade = reach::Facade(world);
  if (facade == nullptr) return nullptr;
  // The text belongs to the world's cache, which never erases an entry, so its address may be
  // handed out without a copy.
  return &IntToStringCacher::GetString(world, MemberOf<ExperienceModuleCmd>(*facade)->GetLvl());
}

}  // namespace

// ---- PlayerLvl --------------------------------------------------------------------------------

void PlayerLvl::Awake() {
  _playerLvlText = GetGameObject().GetComponent<engine::Text>();
  if (_lvlLine) {
    // The label's own colour has to be read before Update first tints it. _updateLvlLine records
    // that this was done; a label assigned after Awake is left alone, as there is no default
    // colour to return to.
    _defaultLvlLineTextColor = _lvlLine->GetColor();
    _updateLvlLine = true;
  }
}

void PlayerLvl::OnEnable() {
  Follow<&PlayerLvl::OnLevelUp>(*this, true);
  // Only the variant with the word under the number depends on the language, so only that one
  // listens for a change.
  if (addLvlLine) language_ = GameLocalization::Of(GetWorld()).OnLocalizationChanged().Add([this] { Redraw(); });
  Redraw();
}

void PlayerLvl::OnDisable() {
  Follow<&PlayerLvl::OnLevelUp>(*this, false);
  // 0 stands for no connection; resetting it below keeps a second disable from removing the same
  // connection again.
  if (language_ == 0) return;
  // Find may return null, so disabling does not depend on the localization still being there.
  if (GameLocalization* texts = GetWorld().Statics().Find<GameLocalization>()) texts->OnLocalizationChanged().Remove(language_);
  language_ = 0;
}

void PlayerLvl::Redraw() {
  const std::string* number = LevelNumber(GetWorld());
  if (number == nullptr || !_playerLvlText) return;
  ShowText(*_playerLvlText, addLvlLine ? *number + "\n" + GameLocalization::Of(GetWorld()).Localize("hud_level_line_key") : *number);
}

void PlayerLvl::Update() {
  if (!_updateLvlLine || !_lvlLine) return;
  _lvlLine->SetColor(BoostActive(GetWorld()) ? _xpBoostLvlLineTextColor : _defaultLvlLineTextColor);
}

// ---- ViewPlayerLvlIndicator -----------------------------------------------------------------

void ViewPlayerLvlIndicator::OnEnable() {
  Follow<&ViewPlayerLvlIndicator::OnLevelUp>(*this, true);
  Redraw();
}

void ViewPlayerLvlIndicator::OnDisable() {
  Follow<&ViewPlayerLvlIndicator::OnLevelUp>(*this, false);
}

void ViewPlayerLvlIndicator::Redraw() {
  const std::string* number = LevelNumber(GetWorld());
  if (number == nullptr || !_playerLvlText) return;
  // The number has its own colour tag, which leaves the colour set by Update to show on the word
  // below it.
  ShowText(*_playerLvlText, "<color=#FDFDFD><size=60>" + *number + "</size></color>\nlvl");
}

void ViewPlayerLvlIndicator::Update() {
  if (_playerLvlText) _playerLvlText->SetColor(BoostActive(GetWorld()) ? _xpBoostColor : _defaultColor);
}

// ---- TransportFuelIndicator -----------------------------------------------------------------

namespace {

// Null when there is no core, no definitions or no entry for the id. The result points into the
// definitions, so a caller that stores it must also hold them, as MotorcycleIndicators does.
const MotorcycleSettings* SettingsOf(engine::World& world, WithIdItemHashName id) {
  GameCore* core = GameCore::Instance(world);
  const MotorcycleSettings* settings = nullptr;
  if (core == nullptr || !core->GetDefinitions() || !core->GetDefinitions()->TryGetValue(id.Value, settings)) {
    return nullptr;
  }
  return settings;
}

}  // namespace

void TransportFuelIndicator::Awake() {
  Initialise();
  // Once more a frame later, while shown: the player's motorcycle may be made in the frame the
  // HUD is.
  if (Enabled() && GetGameObject().ActiveInHierarchy()) {
    StartRoutine(UiUtils::DoAfterWaitFrames(*this, [this] { Initialise(); }, 1));
  }
}

void TransportFuelIndicator::Initialise() {
  Commands* facade = reach::Facade(GetWorld());
  if (facade == nullptr) return;
  const bool has = MemberOf<MotorcycleModuleCmd>(*facade)->PlayerHasMotorcycle();
  if (_icon) _icon->GetGameObject().SetActive(has);
  // Filled before the object is shown, and through SetValueImmediately; later changes of charge go
  // through SetValue.
  if (has && _statIndicator) _statIndicator->SetValueImmediately(Value());
  GetGameObject().SetActive(has);
}

float TransportFuelIndicator::Value() {
  Commands* facade = reach::Facade(GetWorld());
  // This return and the one for no motorcycle leave the charge text as it was.
  if (facade == nullptr) return 0.0f;
  auto& motorcycles = MemberOf<MotorcycleModuleCmd>(*facade);
  if (!motorcycles->PlayerHasMotorcycle()) return 0.0f;
  const WithIdItemHashName id = motorcycles->GetPlayerMotorcycleID();
  const int32_t charge = motorcycles->GetChargeValue(id);
  const MotorcycleSettings* settings = SettingsOf(GetWorld(), id);
  // Unknown settings give a maximum of 0, which is passed on to both CountText and BarFraction.
  const float max = settings == nullptr ? 0.0f : static_cast<float>(settings->MaxCharge);
  if (_valuesText) ShowText(*_valuesText, CountText(GetWorld(), static_cast<float>(charge), max, _showMax));
  return BarFraction(static_cast<float>(charge), max);
}

void TransportFuelIndicator::OnEnable() {
  Follow<&TransportFuelIndicator::OnChargeChanged>(*this, true);
}

void TransportFuelIndicator::OnDisable() {
  Follow<&TransportFuelIndicator::OnChargeChanged>(*this, false);
}

void TransportFuelIndicator::OnChargeChanged(const MotorcycleChargeChangedEvent&) {
  // Value also writes the charge text, so the text follows a change only where _statIndicator is
  // set.
  if (_statIndicator) _statIndicator->SetValue(Value());
}

// ---- MotorcycleIndicators -------------------------------------------------------------------

MotorcycleIndicators::MotorcycleIndicators(const MotorcycleIndicators& original)
    : engine::Behaviour(original),
      _fuelText(original._fuelText),
      _fuelImage(original._fuelImage),
      _warningColcor(original._warningColcor),
      _warningAnimationTime(original._warningAnimationTime),
      _warningAnimationEase(original._warningAnimationEase) {}

void MotorcycleIndicators::Awake() {
  if (Commands* facade = reach::Facade(GetWorld())) {
    _motorcycleID = MemberOf<MotorcycleModuleCmd>(*facade)->GetPlayerMotorcycleID();
    // An id of 0 means the player has no motorcycle; ShowPercentage then writes nothing.
    if (_motorcycleID.Value != 0) {
      _heldDefinitions = GameCore::Instance(GetWorld())->GetDefinitions();
      _definitions = SettingsOf(GetWorld(), _motorcycleID);
    }
  }
  // Read before the first flash; the text and the image both return to this colour.
  if (_fuelText) _baseColor = _fuelText->GetColor();
}

void MotorcycleIndicators::OnEnable() {
  Follow<&MotorcycleIndicators::OnChargeChanged>(*this, true);
  Follow<&MotorcycleIndicators::OnTryMoveWithNoCharge>(*this, true);
  ShowPercentage();
}

void MotorcycleIndicators::OnDisable() {
  Follow<&MotorcycleIndicators::OnChargeChanged>(*this, false);
  Follow<&MotorcycleIndicators::OnTryMoveWithNoCharge>(*this, false);
}

void MotorcycleIndicators::ShowPercentage() {
  if (_motorcycleID.Value == 0 || _definitions == nullptr || !_fuelText) return;
  Commands* facade = reach::Facade(GetWorld());
  if (facade == nullptr) return;
  // The definitions load refuses a motorcycle without a positive maximum charge.
  const int64_t charge = MemberOf<MotorcycleModuleCmd>(*facade)->GetChargeValue(_motorcycleID);
  // The charge is widened to 64 bits because charge * 100 would overflow an int above 21,474,836.
  // The division drops the rest: 50 of 120 gives 5000 / 120 = 41, and 1 of 200 shows as 0%.
  const int percent = static_cast<int>(charge * 100 / _definitions->MaxCharge);
  ShowText(*_fuelText, IntToStringCacher::GetString(GetWorld(), percent) + "%");
}

void MotorcycleIndicators::OnTryMoveWithNoCharge(const TryMoveWithNoCharge&) {
  // An event that arrives during a flash is ignored, so the running one ends instead of starting
  // over from a colour halfway.
  if (_isPlayingAnimation) return;
  engine::Tweens& tweens = engine::Tweens::Of(GetWorld());
  if (_fuelImage) tweens.Kill(_fuelImage.Get());
  if (_fuelText) tweens.Kill(_fuelText.Get());
  _isPlayingAnimation = true;
  // A time of 0.6 gives 0.3 s to the warning colour and 0.3 s back.
  const float half = _warningAnimationTime * 0.5f;
  const engine::Ease ease = _warningAnimationEase;
  if (_fuelImage) {
    // The callback holds its own Ref and tests it, since the image may be gone when the first half
    // ends.
    engine::Ref<engine::Image> image = _fuelImage;
    const engine::Color back = _baseColor;
    tweens.ColorTo(*image, _warningColcor, half).SetEase(ease).OnComplete([image, back, half, ease, &tweens] {
      if (image) tweens.ColorTo(*image, back, half).SetEase(ease);
    });
  }
  if (_fuelText) {
    engine::Ref<engine::Text> text = _fuelText;
    engine::Ref<MotorcycleIndicators> self = this;
    // The text's chain alone decides when the flash is over; the image's chain runs beside it and
    // never touches _isPlayingAnimation.
    tweens.ColorTo(*text, _warningColcor, half).SetEase(ease).OnComplete([self, text, half, ease, &tweens] {
      if (!self) return;
      if (!text) {
        // With the text gone there is no way back to wait for; a flag left raised would block
        // every later flash.
        self->_isPlayingAnimation = false;
        return;
      }
      tweens.ColorTo(*text, self->_baseColor, half).SetEase(ease).OnComplete([self] {
        if (self) self->_isPlayingAnimation = false;
      });
    });
  } else {
    // Without a text nothing would lower the flag later, so it is lowered at once; a new event
    // then kills the image's running tween and starts again.
    _isPlayingAnimation = false;
  }
}

}  // namespace cairn::ui::hud
