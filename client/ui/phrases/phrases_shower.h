#pragma once
// Speech-bubble remarks. A PhrasesShower owns a few bubbles (phrase_elements.h), a queue of
// phrases waiting to be shown and one cool-down per phrase pool. A phrase is asked for by pool
// id: the pool's cool-down (running from the moment a phrase is queued) and the owner's filter
// decide, a random key of the pool is localised and queued. Each frame the first eligible queued
// phrase goes into a free bubble and the busy bubbles are stacked, newest at the start position.
// A phrase that waits for the HUD stays queued, without limit, until the HUD is the front window;
// later ones that do not wait go first. At most one phrase is shown per frame.
//
//   shower.TryEnqueuePhrase("thirst_20_percent_phrase_pool");
//   shower.TryEnqueuePhrase({"add_item_to_inventory_phrase_pool", item, {FormatArg(3), FormatArg("wood")}});
//
// The owners: the player (its "PlayerPhrasesShower" place), the HUD (HudPhrasesShower: items got
// and not harvested) and speaking characters (PhrasesShowerHelper / PhrasesShowerInitializer, from
// the template "PhrasesShower"). Nothing is saved. Main thread only.

#include <functional>
#include <list>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "client/ui/hud/dialogue_view.h"
#include "platform/text/composite_format.h"
#include "core/events/lifetime.h"
#include "core/random/shared_logic_random.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/engine_object.h"
#include "engine/scene/signal.h"

namespace cairn {
class GameItemDef;
class PhrasePoolDef;
struct ActivateBuildMode;
struct DeactivateBuildMode;
struct NotHarvestItemEvent;
struct OnGetItemEvent;
namespace engine {
class GameObject;
class World;
}  // namespace engine
}  // namespace cairn

namespace cairn::ui {

class PhraseElementBase;

class PhrasesShower final : public engine::Behaviour {
 public:
  static constexpr const char* kTemplatePath = "PhrasesShower";
  static constexpr float kShowBgAnimDuration = 0.5f;
  static constexpr float kShowTextAnimDuration = 0.5f;
  static constexpr float kPhraseDuration = 3.0f;
  static constexpr float kHideAnimDuration = 0.5f;

  struct PhraseState {
    const PhrasePoolDef* Pool = nullptr;
    float LastEnqueueTime = 0.0f;
  };
  struct PhraseRequest {
    std::string PoolId;
    const GameItemDef* Item = nullptr;
    std::vector<FormatArg> PhraseParams;
  };
  using CheckCanShow = std::function<bool(const PhraseState&)>;

  PhrasesShower() = default;
  PhrasesShower(const PhrasesShower& original);

  void TryEnqueuePhrase(const std::string& phrasePoolId);
  void TryEnqueuePhrase(const PhraseRequest& request);
  // No pool checks.
  void EnqueueText(const PhraseShowData& showData);
  void SetCheckCanShow(CheckCanShow filter) { _checkCanShow = std::move(filter); }
  // None (logged) for an unknown pool or one in its cool-down, or one the filter refuses.
  PhraseState* GetPhraseState(const std::string& poolId);
  // A random key of the pool; the pool's cool-down starts now.
  std::string GetPhrase(PhraseState& state);

  std::size_t QueuedCount() const { return _showQueue.size(); }
  const std::list<PhraseShowData>& Queue() const { return _showQueue; }
  const std::vector<engine::Ref<PhraseElementBase>>& Elements() const { return _elements; }

  // Raised with the pool id after a phrase is put into a bubble.
  engine::Signal<const std::string&> OnShowPhraseFromPool;

  // Template.
  std::vector<engine::Ref<PhraseElementBase>> _elements;
  engine::Vector3 _elementsOffset{0.0f, 75.0f, 0.0f};
  float _elementsOffsetY = 0.1f;
  engine::Vector3 _startPosition{0.0f, 33.0f, 0.0f};
  bool _is2D = true;

 protected:
  void Awake() override;
  void Update() override;

 private:
  bool HudOnTop();
  void Restack();
  float Now();
  void Enqueue(std::string text, const PhraseState& state, const GameItemDef* item, const std::string& poolId);

  std::list<PhraseShowData> _showQueue;
  std::map<std::string, PhraseState, std::less<>> _states;
  SharedLogicRandom _random;
  CheckCanShow _checkCanShow = [](const PhraseState&) { return true; };
};

// The HUD's shower: items taken into the inventory and items that could not be harvested, for
// every pool (the pools' battle, single-use and show-mode flags do not apply on the HUD).
class HudPhrasesShower final : public engine::Behaviour {
 public:
  static constexpr const char* kAddItemPool = "add_item_to_inventory_phrase_pool";
  static constexpr const char* kNotAddItemPool = "not_add_item_to_inventory_phrase_pool";

  HudPhrasesShower() = default;
  HudPhrasesShower(const HudPhrasesShower& original) : engine::Behaviour(original) {}

  void OnGetItem(const OnGetItemEvent& e);
  void OnNotHarvestItem(const NotHarvestItemEvent& e);
  const Lifetime& GetLifetime() const { return lifetime_; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Request(const char* pool, const std::string& itemId, int32_t count);
  engine::Ref<PhrasesShower> _shower;
  bool subscribed_ = false;
  Lifetime lifetime_;  // last: the bus sees the component gone before its parts
};

struct PhrasesShowerHelper {
  // A shower from the template "PhrasesShower" under owner at the local offset; null (logged)
  // without the template.
  static PhrasesShower* GetNew(engine::GameObject& owner, engine::Vector3 offset);
};

// A speaking character's shower, made once; hidden while the base-building mode is on.
class PhrasesShowerInitializer final : public engine::Behaviour {
 public:
  PhrasesShowerInitializer() = default;
  PhrasesShowerInitializer(const PhrasesShowerInitializer& original)
      : engine::Behaviour(original), _phrasesIndicatorOffset(original._phrasesIndicatorOffset) {}

  void Initialize();
  PhrasesShower* Shower() const { return _phrasesShower.Get(); }

  void OnActivateBuildMode(const ActivateBuildMode&);
  void OnDeactivateBuildMode(const DeactivateBuildMode&);
  const Lifetime& GetLifetime() const { return lifetime_; }

  engine::Vector3 _phrasesIndicatorOffset{0.0f, 1.5f, 0.0f};

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Ref<PhrasesShower> _phrasesShower;
  bool _initialized = false;
  bool subscribed_ = false;
  Lifetime lifetime_;
};

// A developer's control: asks its shower for a phrase of one pool.
class PhrasesTester final : public engine::Behaviour {
 public:
  PhrasesTester() = default;
  PhrasesTester(const PhrasesTester& original) : engine::Behaviour(original), _phrasePoolId(original._phrasePoolId) {}
  void Test();
  std::string _phrasePoolId = "thirst_20_percent_phrase_pool";

 protected:
  void Awake() override;

 private:
  engine::Ref<PhrasesShower> _shower;
};

// The world bubbles' shower template "PhrasesShower" (three bubbles); once per app.
void InstallPhrasesShowerTemplate(engine::World& world);
// Builds a world shower on root: its bubbles and its PhrasesShower.
PhrasesShower& BuildWorldPhrasesShower(engine::GameObject& root);
// The HUD's shower in its place of the HUD's root, with three flat bubbles.
void AddHudPhrasesShower(engine::GameObject& hudRoot);

}  // namespace cairn::ui
