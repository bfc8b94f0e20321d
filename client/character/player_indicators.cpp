/*
 * Builds the two templates shown above the player, places them and keeps them up to date.
 * PlayerIndicatorsInitializer instantiates both as children of the player in Start and switches
 * them with the build mode events it subscribes to in Awake. PlayerStatsIndicator treats a hunger
 * or thirst event only as a signal: it reads the current state back through the logic commands and
 * picks the sprite from that. The templates must be registered before the initializer starts,
 * since it loads them by name.
 */
#include "client/character/player_indicators.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "client/core/core_reach.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/ui/phrases/phrases_shower.h"
#include "client/ui/phrases/player_phrases_shower.h"
#include "core/events/client_events.h"
#include "core/events/event_handler.h"
#include "engine/render/renderer.h"
#include "engine/resources/asset.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/hunger_and_thirst_module_cmd.h"

namespace cairn {

namespace {

using StatState = HungerAndThirstModule::StatState;

std::shared_ptr<const engine::Sprite> NamedSprite(const char* name) {
  return std::make_shared<engine::Sprite>(name, nullptr, engine::Rect{0, 0, 64, 64});
}

}  // namespace

// Both names must match the ones PlayerIndicatorsInitializer::Start asks for; a name it can't load
// is logged and that marker stays absent.
void InstallPlayerIndicatorTemplates(engine::World& world) {
  engine::Resources& resources = world.App().Resources();
  resources.AddTemplate("PlayerStatsIndicator", [](engine::GameObject& root) {
    engine::World& w = root.GetWorld();
    engine::GameObject& hunger = w.CreateObject("Hunger", &root.GetTransform());
    engine::GameObject& thirst = w.CreateObject("Thirst", &root.GetTransform());
    // Hunger and thirst stand 0.2 to either side of the centre, 0.4 apart, so both can show at
    // once.
    hunger.GetTransform().SetLocalPosition({-0.2f, 0.0f, 0.0f});
    thirst.GetTransform().SetLocalPosition({0.2f, 0.0f, 0.0f});
    // The sprites follow the field order of Sprites: both critical ones first, then both on-damage
    // ones. Another order would still compile but show the wrong picture.
    root.AddComponent<PlayerStatsIndicator>().SetUp(
        hunger.AddComponent<engine::SpriteRenderer>(), thirst.AddComponent<engine::SpriteRenderer>(),
        {NamedSprite("hunger_critical"), NamedSprite("thirst_critical"), NamedSprite("hunger_on_damage"),
         NamedSprite("thirst_on_damage")});
  });
  // The speech bubbles over the player's head.
  resources.AddTemplate("PlayerPhrasesShower", [](engine::GameObject& root) {
    ui::BuildWorldPhrasesShower(root);
    root.AddComponent<ui::PlayerPhrasesShower>();
  });
}

// ---- PlayerStatsIndicator ----

PlayerStatsIndicator::PlayerStatsIndicator(const PlayerStatsIndicator& original)
    : engine::Behaviour(original), _hunger(original._hunger), _thirst(original._thirst), sprites_(original.sprites_) {}

void PlayerStatsIndicator::SetUp(engine::SpriteRenderer& hunger, engine::SpriteRenderer& thirst, Sprites sprites) {
  _hunger = hunger;
  _thirst = thirst;
  sprites_ = std::move(sprites);
}

// Refreshes both markers after subscribing, because changes made while it wasn't subscribed never
// reached it. Without a game core it subscribes to nothing and subscribed_ stays false, so
// OnDisable has nothing to undo.
void PlayerStatsIndicator::OnEnable() {
  GameCore* core = GameCore::Instance(GetWorld());
  if (core == nullptr) return;
  InGameEventManager& events = core->GameEvents();
  events.SubscribeTo(BindEventHandler<&PlayerStatsIndicator::OnHungerChange>(this));
  events.SubscribeTo(BindEventHandler<&PlayerStatsIndicator::OnThirstChange>(this));
  subscribed_ = true;
  RefreshHunger();
  RefreshThirst();
}

void PlayerStatsIndicator::OnDisable() {
  if (!subscribed_) return;
  subscribed_ = false;
  // The core or its event manager may already be gone when the object is disabled, so both are
  // checked before GameEvents is used.
  if (GameCore* core = GameCore::Instance(GetWorld()); core != nullptr && core->HasGameEvents()) {
    core->GameEvents().UnSubscribeTo(BindEventHandler<&PlayerStatsIndicator::OnHungerChange>(this));
    core->GameEvents().UnSubscribeTo(BindEventHandler<&PlayerStatsIndicator::OnThirstChange>(this));
  }
}

void PlayerStatsIndicator::OnHungerChange(const HungerAndThirstModule::HungerChangeEvent&) { RefreshHunger(); }
void PlayerStatsIndicator::OnThirstChange(const HungerAndThirstModule::ThirstChangeEvent&) { RefreshThirst(); }

void PlayerStatsIndicator::RefreshHunger() {
  // Without the logic commands there is no state to read, and the marker stays as it was.
  if (Commands* c = reach::Facade(GetWorld())) {
    Refresh(_hunger.Get(), MemberOf<HungerAndThirstModuleCmd>(*c)->GetHungerState(), sprites_.HungerCritical,
            sprites_.HungerOnDamage);
  }
}

void PlayerStatsIndicator::RefreshThirst() {
  if (Commands* c = reach::Facade(GetWorld())) {
    Refresh(_thirst.Get(), MemberOf<HungerAndThirstModuleCmd>(*c)->GetThirstState(), sprites_.ThirstCritical,
            sprites_.ThirstOnDamage);
  }
}

// Switches the marker's own object, which the template makes a child of the indicator's. Hiding
// one stat therefore leaves the other marker and this component active, and the next change can
// bring the hidden one back.
void PlayerStatsIndicator::Refresh(engine::SpriteRenderer* marker, StatState state,
                                   const std::shared_ptr<const engine::Sprite>& critical,
                                   const std::shared_ptr<const engine::Sprite>& onDamage) {
  if (marker == nullptr) return;
  switch (state) {
    case StatState::Normal:
      marker->GetGameObject().SetActive(false);
      return;
    case StatState::Critical:
      marker->GetGameObject().SetActive(true);
      marker->SetSprite(critical);
      return;
    // Both higher states share one sprite: going from VeryCritical to OverCritical changes nothing
    // on screen.
    case StatState::VeryCritical:
    case StatState::OverCritical:
      marker->GetGameObject().SetActive(true);
      marker->SetSprite(onDamage);
      return;
  }
  // The switch has no default, so a value outside the four states ends here, with its number in
  // the message, instead of leaving an old sprite up.
  throw std::out_of_range("PlayerStatsIndicator: no hunger or thirst state " + std::to_string(static_cast<int>(state)));
}

// ---- PlayerIndicatorsInitializer ----

void PlayerIndicatorsInitializer::Awake() {
  GameCore* core = GameCore::Instance(GetWorld());
  if (core == nullptr) return;
  core->GameEvents().SubscribeTo(BindEventHandler<&PlayerIndicatorsInitializer::OnActivateBuildMode>(this));
  core->GameEvents().SubscribeTo(BindEventHandler<&PlayerIndicatorsInitializer::OnDeactivateBuildMode>(this));
}

void PlayerIndicatorsInitializer::Start() {
  engine::World& world = GetWorld();
  engine::Resources& resources = world.App().Resources();
  // Parents the copy to the player, so the offset is local and the marker moves along with it. A
  // missing template gives null, and the other marker is still placed.
  const auto place = [&](const char* name, engine::Vector3 offset) -> engine::GameObject* {
    const auto original = resources.Load<engine::GameObject>(name);
    if (!original) {
      world.Log().LogError(std::string("PlayerIndicatorsInitializer: no template \"") + name + "\"");
      return nullptr;
    }
    engine::GameObject& made = world.Instantiate(*original, &GetTransform());
    made.GetTransform().SetLocalPosition(offset);
    return &made;
  };
  _playerStatsIndicator = place("PlayerStatsIndicator", _statsIndicatorOffset);
  _playerPhrasesShower = place("PlayerPhrasesShower", _phrasesIndicatorOffset);
}

void PlayerIndicatorsInitializer::SetShown(bool shown) {
  // Either reference may be empty, before Start has run or when its template was missing, so each
  // is checked on its own.
  if (engine::GameObject* o = _playerStatsIndicator.Get()) o->SetActive(shown);
  if (engine::GameObject* o = _playerPhrasesShower.Get()) o->SetActive(shown);
}

void PlayerIndicatorsInitializer::OnActivateBuildMode(const ActivateBuildMode&) { SetShown(false); }
void PlayerIndicatorsInitializer::OnDeactivateBuildMode(const DeactivateBuildMode&) { SetShown(true); }

}  // namespace cairn
