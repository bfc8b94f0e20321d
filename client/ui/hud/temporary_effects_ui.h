#pragma once
// A row of effect icons for one character's effect handler (TemporaryEffectsUIContainer): one
// EffectView per buff id with its stacks and draining ring, a tap opening the shared BuffPopUp
// on that effect (a second tap on the same icon closes it; removing the effect it shows closes
// it too). The enemy panels use it for the selected enemy.
//
// The player's row (PlayerTemporaryEffectsUIContainer) adds what the logic keeps outside the
// buffs: starving and dying of thirst ("Hunger_buff", "Thirst_buff", shown only over critical),
// the experience boost ("XPBoost_buff", created with one stack more than the module reports, then
// following the module) and the home decorations' abilities (changed only in "Location_Home").
// PlayerBuffsEffectsUI feeds it from the logic's events for its whole life, the HUD hidden or
// not; buff events of other containers than the player's (1) are enemies' and ignored.
//
// An add heard before a handler is bound shows nothing (the handler's registration rebuilds the
// row); one for an effect the handler does not report is logged and shows nothing.
//
//   row.Setup(&handler);            // binds and waits for events
//   row.UpdateAllBuffView();        // every icon anew from the handler
//
// TemporaryEffectUIElement is the plain icon-and-count element. Main thread only.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "client/ui/hud/buff_pop_up.h"
#include "client/ui/hud/target_effects_row.h"
#include "core/events/lifetime.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/engine_object.h"

namespace cairn {
class DecorAbilitiesDef;
struct DecorAbilitiesChangedEvent;
class IDefinitions;
class ITemporaryEffectHandler;
struct RegisterPlayerStatusEffectHandlerEvent;
namespace engine {
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace engine
}  // namespace cairn

namespace cairn::ui::hud {

// The hunger and thirst states of the logic (Normal 0 .. OverCritical 3).
using NeedState = int32_t;

// The generic row also serves a target panel, for its enemy's effects.
class TemporaryEffectsUIContainer : public engine::Behaviour, public ITargetEffectsRow {
 public:
  TemporaryEffectsUIContainer() = default;
  TemporaryEffectsUIContainer(const TemporaryEffectsUIContainer& original) = default;

  engine::Ref<engine::RectTransform> _rectTransform;
  engine::Ref<EffectView> _elementTemplate;
  engine::Ref<engine::RectTransform> _elementsContainer;
  engine::Color _positiveColor{0, 1, 0, 1};
  engine::Color _negativeColor{1, 0, 0, 1};
  engine::Ref<BuffPopUp> _popUp;
  ITemporaryEffectHandler* _effectHandler = nullptr;

  std::vector<ActiveBuff> GetActiveBuffsData() const;
  void Setup(ITemporaryEffectHandler* handler) { _effectHandler = handler; }
  void SetActive(bool active);

  void UpdateAllBuffView() override;
  void RemoveAllBuffViews() override;
  void AddBuffView(const std::string& buffID) override;
  void RemoveBuffView(const std::string& buffID) override;
  void AddBuffViewStack(const std::string& buffID) override;
  void RemoveBuffViewStack(const std::string& buffID) override;
  void SetEffectHandler(ITemporaryEffectHandler* handler) override { Setup(handler); }
  void SetRowActive(bool active) override { SetActive(active); }

  void InstantiateBuffView(const std::string& id, const ActiveBuff& entry);
  // (seconds left, full seconds) at the logic clock's now; see ActiveBuffDuration.
  std::pair<float, float> GetDuration(const ActiveBuff& entry) const;
  void SwitchPopUp(const EffectData& data);
  void UpdatePopUp(const EffectData& data);

  // The icon of an id, or null.
  EffectView* View(const std::string& id) const;
  // The icons' ids in the row's order.
  std::vector<std::string> ShownIds() const;
  const std::string& TargetPopUpBuffID() const { return _targetPopUpBuffID; }

 protected:
  void Update() override;
  void OnDisable() override;
  // A new icon wired to this row and stored under id.
  EffectView& CreateView(const std::string& id, EffectSprite icon, int32_t stackCount, float left, float full,
                         BuffClassification classification);
  // The first active effect of that id, or null.
  const ActiveBuff* FindActive(const std::vector<ActiveBuff>& effects, const std::string& id) const;

  std::string _targetPopUpBuffID;
  std::map<std::string, engine::Ref<EffectView>> _buffViews;
};

class PlayerTemporaryEffectsUIContainer final : public TemporaryEffectsUIContainer {
 public:
  PlayerTemporaryEffectsUIContainer() = default;
  PlayerTemporaryEffectsUIContainer(const PlayerTemporaryEffectsUIContainer& original) = default;

  void UpdateHungerIndicator(NeedState state) { UpdateStarveIndicator(kHungerEffectId, state); }
  void UpdateThirstIndicator(NeedState state) { UpdateStarveIndicator(kThirstEffectId, state); }
  void UpdateStarveIndicator(const std::string& id, NeedState state);
  void UpdateXPBoostIndicator();
  void AddXPBoostView(const std::string& id);
  void UpdateXPBoostViewDurationValues(const std::string& buffID);
  void UpdateDecorAbilitiesIndicators(const std::vector<const DecorAbilitiesDef*>& current);
  void AddAbilityView(const std::string& id);
  void AddStarveView(const std::string& id);
  void InstantiateEffectView(const std::string& id, EffectSprite icon, BuffClassification classification);
  void InstantiateEffectView(const std::string& id, EffectSprite icon, int32_t stackCount, float durationLeft,
                             float maxDuration, BuffClassification classification);
  void UpdateBoostDescription(const std::string&) {}
};

class PlayerBuffsEffectsUI final : public engine::Behaviour {
 public:
  PlayerBuffsEffectsUI() = default;
  PlayerBuffsEffectsUI(const PlayerBuffsEffectsUI& original) = default;

  engine::Ref<PlayerTemporaryEffectsUIContainer> _temporaryEffectsUI;
  ITemporaryEffectHandler* _effectHandler = nullptr;

  const Lifetime& GetLifetime() const { return _lifetime; }

  // The event handlers (public for the bridge's binding).
  void OnRegisterPlayerHandler(const RegisterPlayerStatusEffectHandlerEvent& e);
  template <class E>
  void OnBuffEvent(const E& e);
  template <class E>
  void OnNeedChange(const E& e);
  template <class E>
  void OnBoostEvent(const E& e);
  void OnDecorAbilitiesChanged(const DecorAbilitiesChangedEvent& e);

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  Lifetime _lifetime;  // last: the bridge forgets this feed first
};

class TemporaryEffectUIElement final : public engine::Behaviour {
 public:
  TemporaryEffectUIElement() = default;
  TemporaryEffectUIElement(const TemporaryEffectUIElement& original) = default;

  engine::Ref<engine::Text> _countText;
  engine::Ref<engine::Image> _icon;

  void Activate(EffectSprite sprite, std::string count);
  void Activate(EffectSprite sprite, int count);
  void Deactivate();

 private:
  EffectSprite _sprite;
  std::string _count;
};

// ---- templates, built in code ----
inline constexpr const char* kEffectViewTemplate = "UI/Effects/EffectView";
inline constexpr const char* kBuffPopUpElementTemplate = "UI/Effects/BuffPopUpElement";

// Registers the icon's and the pop-up row's templates and the pictures of the three effects that
// are no buffs ("XPBoost_buff_icon", "Hunger_buff_icon", "Thirst_buff_icon"); once per app.
void InstallEffectTemplates(engine::World& world);
// A placeholder picture for every buff and decoration ability of the definitions, for an app that
// carries no effect pictures (the desktop player, tests), after InstallEffectTemplates.
void AddPlaceholderEffectIcons(engine::World& world, const IDefinitions& definitions);
// The pop-up, hidden, anchored at its top-left corner at `at` under parent.
BuffPopUp& AddBuffPopUp(engine::RectTransform& parent, engine::Vector2 at, float width);
// An empty effect row of the given kind (the generic one or the player's) under parent, its
// icons from the icon template, opening popUp. The pop-up and the row take their templates from
// InstallEffectTemplates, which runs first.
template <class Row>
Row& AddEffectRow(engine::RectTransform& parent, engine::Vector2 anchor, engine::Vector2 at, engine::Vector2 size,
                  BuffPopUp& popUp);
// The player's row ("TemporaryEffects", with its feed) and its pop-up ("BuffPopUp") on the HUD.
void AddHudEffects(engine::GameObject& hudRoot);
// An enemy's row and its pop-up under a target panel's place for them.
void AddEnemyEffectsRow(engine::GameObject& place);

}  // namespace cairn::ui::hud
