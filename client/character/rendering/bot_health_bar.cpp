/*
 * Carries an enemy's health from its damage notifications to the fill of two sprites. The
 * controller's Start makes a bar from the template, subscribes to the body and shows the bar; each
 * later hit runs through OnReceiveDamage to SetDamage. SetDamage stores the new target and raises
 * the back bar at once, while the sliding happens in Update, frame by frame. The template must be
 * registered before a controller starts, or Start logs an error and leaves the enemy without a
 * bar.
 */
#include "client/character/rendering/bot_health_bar.h"

#include <algorithm>
#include <utility>

#include "client/character/components/world_object_indicators.h"
#include "client/ui/shell/game_localization.h"
#include "engine/engine_log.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/resources/asset.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/time/frame_time.h"

namespace cairn {

// ---- FilledSpriteRenderer ----

// A copy takes its own material when it wakes, never its original's.
FilledSpriteRenderer::FilledSpriteRenderer(const FilledSpriteRenderer& original) : engine::Behaviour(original) {}

int FilledSpriteRenderer::Fill() { return engine::ShaderPropertyId("_Fill"); }

void FilledSpriteRenderer::Awake() { OwnMaterial(); }

engine::SpriteRenderer* FilledSpriteRenderer::Sprite() {
  // Looked up again for as long as the reference reads null, so a renderer added later is still
  // found.
  if (_spriteRenderer.Get() == nullptr) _spriteRenderer = GetComponent<engine::SpriteRenderer>();
  return _spriteRenderer.Get();
}

// Kept after the first success, so later reads and writes of the fill meet the same material. Null
// while the object has no sprite renderer.
engine::Material* FilledSpriteRenderer::OwnMaterial() {
  if (!_material) {
    if (engine::SpriteRenderer* sprite = Sprite()) _material = sprite->GetMaterial();
  }
  return _material.get();
}

float FilledSpriteRenderer::FillAmount() {
  engine::Material* material = OwnMaterial();
  return material != nullptr ? material->GetFloat(Fill()) : 0.0f;
}

void FilledSpriteRenderer::SetFillAmount(float amount) {
  if (engine::Material* material = OwnMaterial()) material->SetFloat(Fill(), amount);
  if (engine::SpriteRenderer* sprite = Sprite()) sprite->SetFillAmount(amount);
}

// Being const, this cannot look the renderer up as Sprite() does: it answers white until another
// call has cached one.
engine::Color FilledSpriteRenderer::GetColor() const {
  const engine::SpriteRenderer* sprite = _spriteRenderer.Get();
  return sprite != nullptr ? sprite->GetColor() : engine::Color::White();
}

void FilledSpriteRenderer::SetColor(engine::Color color) {
  if (engine::SpriteRenderer* sprite = Sprite()) sprite->SetColor(color);
}

// ---- SpriteRendererHealthBar ----

namespace {
// A share of a maximum; none of no maximum (a definition of no health), so the bar never holds
// a NaN that no hide rule would ever pass.
float Share(float value, float maximum) { return maximum > 0 ? value / maximum : 0.0f; }
}  // namespace

float SpriteRendererHealthBar::Now() const { return GetWorld().Time().Time(); }

// Sets both fills outright instead of sliding them, so the bar opens at its level with no strip.
// The back bar's delay is left alone, since with both fills on the target there is nothing to
// slide.
void SpriteRendererHealthBar::ShowPanel(const std::string& name, float normalizedHp, float currentHP, BotType typeOfEnemy) {
  GetGameObject().SetActive(true);
  _currentInfo.NameOfEnemy = name;
  _currentInfo.TargetHp = currentHP;
  _currentInfo.TargetNormalizedHp = normalizedHp;
  _currentInfo.HealthColor = BotHealthColors::Of(typeOfEnemy);
  _currentInfo.TimeStartShow = Now();
  _currentInfo.TypeOfEnemy = typeOfEnemy;
  _healthFillAmount = normalizedHp;
  _damageFillAmount = normalizedHp;
  if (FilledSpriteRenderer* health = _health.Get()) health->SetFillAmount(normalizedHp);
  if (FilledSpriteRenderer* damage = _damage.Get()) damage->SetFillAmount(normalizedHp);
}

// Leaves the front fill where it is; Update slides it to the new target.
void SpriteRendererHealthBar::SetDamage(const std::string& name, float currentHP, float maxHP, float damage, BotType typeOfEnemy) {
  const float now = Now();
  _currentInfo.NameOfEnemy = name;
  _currentInfo.HealthColor = BotHealthColors::Of(typeOfEnemy);
  _currentInfo.TargetHp = currentHP;
  _currentInfo.TargetNormalizedHp = Share(currentHP, maxHP);
  _currentInfo.TimeStartShow = now;
  _currentInfo.TypeOfEnemy = typeOfEnemy;
  // Each hit starts the hold over, so the back bar does not slide while hits come closer together
  // than _damageShowDelay.
  _currentInfo.BackgroundHealthDelayStart = now;
  // With 60 of 100 left after a hit of 25, the back bar goes to 0.6 + 0.25 = 0.85 while the target
  // is 0.6. A further hit replaces this level and does not add to it.
  _damageFillAmount = Share(currentHP, maxHP) + Share(damage, maxHP);  // the share before the hit
  if (FilledSpriteRenderer* back = _damage.Get()) back->SetFillAmount(_damageFillAmount);
}

void SpriteRendererHealthBar::HidePanel() { GetGameObject().SetActive(false); }

void SpriteRendererHealthBar::Update() {
  // Zero health alone does not hide the bar: the strip must first run down to
  // _damageFillAmountToHide. The fill tested is the one left by the previous frame, and the rest
  // of this update still runs after hiding.
  if (_currentInfo.TargetHp <= 0 && _damageFillAmount <= _damageFillAmountToHide) HidePanel();
  // The part of the remaining gap closed in this frame. At speed 5 a delta time of 0.02 closes a
  // tenth of it; the clamp to 1 makes a frame of 0.2 or longer land on the target instead of
  // overshooting.
  const float k = std::min(1.0f, std::max(0.0f, GetWorld().Time().DeltaTime() * _fillAmountLerpSpeed));
  _healthFillAmount += (_currentInfo.TargetNormalizedHp - _healthFillAmount) * k;
  FilledSpriteRenderer* health = _health.Get();
  if (health != nullptr) health->SetFillAmount(_healthFillAmount);
  if (Now() - _currentInfo.BackgroundHealthDelayStart > _damageShowDelay) {
    _damageFillAmount += (_currentInfo.TargetNormalizedHp - _damageFillAmount) * k;
    if (FilledSpriteRenderer* back = _damage.Get()) back->SetFillAmount(_damageFillAmount);
  }
  // The stored colour reaches the sprite only here, so one chosen in ShowPanel or SetDamage shows
  // from the next Update on.
  if (health != nullptr) health->SetColor(_currentInfo.HealthColor);
}

// ---- BotHealthBarController ----

void BotHealthBarController::Start() {
  // The flag and the offset are read only in Start, so their setters have to be called before it.
  if (!_showHealtBar) return;
  _botController = GetComponent<IHealthBarBot>();
  engine::World& world = GetWorld();
  if (_botController == nullptr) {
    world.Log().LogError("\"" + GetGameObject().Name() + "\" has a health bar but no enemy body");
    return;
  }
  const SpriteRendererHealthBar* original = world.App().Resources().Load<SpriteRendererHealthBar>(kHealthBarTemplate);
  if (original == nullptr) {
    world.Log().LogError(std::string("no template \"") + kHealthBarTemplate + "\" with a health bar");
    return;
  }
  SpriteRendererHealthBar& bar = world.Instantiate(*original, &GetTransform());
  bar.GetTransform().SetLocalPosition(_barOffset);
  _healthBar = bar;
  // A body that is already dead keeps a hidden bar and gets no listener, so nothing updates that
  // bar later.
  if (_botController->IsDead()) {
    bar.HidePanel();
    return;
  }
  // A bar gone hears nothing.
  _botController->ListenToDamage([self = engine::Ref<BotHealthBarController>(this)](float damage) {
    if (BotHealthBarController* controller = self.Get()) controller->OnReceiveDamage(damage);
  });
  bar.ShowPanel(LocalizedName(), Share(_botController->Heath(), _botController->MaxHealth()), _botController->Heath(),
                BotType::Aggressive);
}

// Reads the health at the time of the notification, when the body has already lowered it, which is
// the value after the hit that SetDamage expects.
void BotHealthBarController::OnReceiveDamage(float damage) {
  SpriteRendererHealthBar* bar = _healthBar.Get();
  if (bar == nullptr || _botController == nullptr) return;
  bar->SetDamage(LocalizedName(), _botController->Heath(), _botController->MaxHealth(), damage, BotType::Aggressive);
}

// Uses _botController without a test, as both callers have checked it first. An id of "wolf" is
// looked up as "wolf_key".
std::string BotHealthBarController::LocalizedName() const {
  return ui::GameLocalization::Of(GetWorld()).Localize(_botController->EnemyId() + "_key");
}

// ---- the template ----

void InstallBotHealthBarTemplate(engine::World& world) {
  world.App().Resources().AddTemplate(kHealthBarTemplate, [](engine::GameObject& root) {
    root.GetTransform().SetLocalPosition({0, 2.0f, 0});
    root.AddComponent<LookAtCamera>();
    auto barSprite = std::make_shared<engine::Sprite>("health_bar_fill", nullptr, engine::Rect{0, 0, 128, 16}, engine::Vector2{0, 0.5f});
    auto material = std::make_shared<engine::Material>("health_bar_fill");
    auto makeBar = [&](const char* name, engine::Color color, float z) -> FilledSpriteRenderer& {
      engine::GameObject& object = root.GetWorld().CreateObject(name, &root.GetTransform());
      // Left-aligned, so a shrinking fill keeps its left end; the back bar lies behind.
      object.GetTransform().SetLocalPosition({-0.64f, 0, z});
      engine::SpriteRenderer& sprite = object.AddComponent<engine::SpriteRenderer>();
      sprite.SetSprite(barSprite);
      // Both bars start from one shared material; each FilledSpriteRenderer then takes its own,
      // which lets the two hold different fills.
      sprite.SetSharedMaterial(material);
      sprite.SetColor(color);
      // Added after the sprite renderer, because it takes its material from the one on the same
      // object.
      return object.AddComponent<FilledSpriteRenderer>();
    };
    FilledSpriteRenderer& damage = makeBar("Damage", engine::Color::White(), 0.01f);
    FilledSpriteRenderer& health = makeBar("Health", BotHealthColors::Yellow, 0);
    root.AddComponent<SpriteRendererHealthBar>().SetUp(health, damage);
  });
}

}  // namespace cairn
