#pragma once
// The component on an NPC's model that hears the model's clip events and passes them on to the
// NPC's AI components: the moment a blow lands ("AttackAnimEvent"), the moment a projectile
// leaves the hand ("CastAnimEvent") and the sounds a clip names ("SoundAnimEvent",
// "SoundStartLoopAnimEvent", "SoundStopLoopAnimEvent", each with the sound's name as its text).
//
//   DeclareAnimEventMethods(world);                       // once per world, before clips play
//   AnimEventHandler& events = model.AddComponent<AnimEventHandler>();
//   const int id = events.AddAttackEvent([&] { ... });
//   events.RemoveAttackEvent(id);
//
// An event reaches the handlers added when it was raised, in the order they were added; one that
// throws is logged and the others still hear the event. A copy of the component (a template
// instantiated) starts with no handlers. Main thread only.

#include <string>
#include <utility>
#include <vector>

#include "client/ai/npc/visual_events.h"
#include "engine/scene/component.h"

namespace cairn {

namespace engine {
class World;
}

class AnimEventHandler final : public engine::Behaviour, public IVisualEventsHandler {
 public:
  AnimEventHandler() = default;
  AnimEventHandler(const AnimEventHandler& original) : engine::Behaviour(original) {}

  int AddAttackEvent(NPCAnimEvent handler) override { return _attackEvent.Add(std::move(handler)); }
  void RemoveAttackEvent(int id) override { _attackEvent.Remove(id); }
  int AddThrowEvent(NPCAnimEvent handler) override { return _throwEvent.Add(std::move(handler)); }
  void RemoveThrowEvent(int id) override { _throwEvent.Remove(id); }
  int AddSoundEvent(NPCAnimSoundEvent handler) override { return _soundEvent.Add(std::move(handler)); }
  void RemoveSoundEvent(int id) override { _soundEvent.Remove(id); }

  // The clip methods.
  void AttackAnimEvent();
  void CastAnimEvent();
  void SoundAnimEvent(const std::string& soundType);
  void SoundStartLoopAnimEvent(const std::string& soundType);
  void SoundStopLoopAnimEvent(const std::string& soundType);

 private:
  template <class Callback>
  struct Handlers {
    int Add(Callback callback) {
      entries.emplace_back(++lastId, std::move(callback));
      return lastId;
    }
    void Remove(int id) { std::erase_if(entries, [id](const auto& e) { return e.first == id; }); }
    int lastId = 0;
    std::vector<std::pair<int, Callback>> entries;
  };

  template <class Callback, class... Args>
  void Raise(const Handlers<Callback>& handlers, const char* eventName, const Args&... args);
  void RaiseSound(const std::string& soundType, SoundEventType eventType);

  Handlers<NPCAnimEvent> _attackEvent;
  Handlers<NPCAnimEvent> _throwEvent;
  Handlers<NPCAnimSoundEvent> _soundEvent;
};

// Declares the five clip methods in the world's list; later calls do nothing.
void DeclareAnimEventMethods(engine::World& world);

}  // namespace cairn
