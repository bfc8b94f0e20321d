#pragma once
// A character on an island the player can talk to (an island object of a BubbleNpcDef): each
// use tells the logic of the talk (the statistics count talks per character) and queues one
// remark of the character's pool in its bubble, after any still waiting. It is always there;
// its table entry never changes. A definition that names a minimap icon overrides the marker
// of its template; its selection marker takes the definition's colour.
//
//   object.AddComponent<BubbleNpc>();   // then the island's map tool calls Init
//
// Main thread only.

#include <cstdint>
#include <string>

#include "client/character/components/character_components.h"
#include "client/world/objects/island_object.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/engine_object.h"

namespace cairn {

class BubbleNpcDef;
class RemarkQueue;

class BubbleNpc final : public engine::Behaviour, public User::UsableCallbacks, public IIslandObject {
 public:
  BubbleNpc() = default;
  BubbleNpc(const BubbleNpc& original)
      : engine::Behaviour(original), _phrasesIndicatorOffset(original._phrasesIndicatorOffset) {}

  void Init(int32_t objectId, const std::string& islandName, const std::string& locationId, const std::string& configId,
            const std::string& overrideSpawnBehaviourId) override;
  engine::Vector3 Position() const override;
  bool IsAlive() const override { return true; }
  engine::GameObject& GetSceneObject() override { return GetGameObject(); }

  void Using(AnimatorSyncContext& anim, bool isUse, User::UseID type) override;
  void CancelUsing(AnimatorSyncContext&, User::UseID) override { RaiseEndUse(); }
  std::string GetUsableID() const override { return _npcId; }
  float ProceedTimer() const override { return _proceedTimer; }
  void SetProceedTimer(float value) override { _proceedTimer = value; }
  RemarkQueue* Remarks() const;

 protected:
  void Awake() override;

 private:
  engine::Vector3 _phrasesIndicatorOffset{0.0f, 1.5f, 0.0f};
  engine::Ref<RemarkQueue> _phrasesShower;
  const BubbleNpcDef* _config = nullptr;
  std::string _npcId;
  float _proceedTimer = 0.0f;
};

// The bundled talking character "lagoon_fisher": a figure to aim at and use, its minimap marker.
inline constexpr const char* kLagoonFisherTemplate = "lagoon_fisher";
void BuildBubbleNpcTemplate(engine::GameObject& root);

}  // namespace cairn
