/*
 * Turns the clip methods that an animation calls by name into calls to the handlers kept in three
 * lists: attack, throw and sound. The three sound methods share one list and differ only in the
 * SoundEventType they pass. DeclareAnimEventMethods ties the names to the methods in the world's
 * registry, once per world, and every delivery goes through Raise.
 */
#include "client/ai/npc/anim_event_handler.h"

#include <exception>
#include <string>

#include "engine/engine_log.h"
#include "engine/scene/world.h"
#include "engine/scene/world_statics.h"
#include "platform/errors/error_text.h"

namespace cairn {

namespace {

struct AnimEventStatics {
  bool MethodsDeclared = false;
};

}  // namespace

// A snapshot of the handlers: one that adds or removes handlers while the event is delivered
// changes the next event, not this one. A handler's fault stays its own, so the AI components
// after it still hear the blow.
template <class Callback, class... Args>
void AnimEventHandler::Raise(const Handlers<Callback>& handlers, const char* eventName, const Args&... args) {
  if (handlers.entries.empty()) return;
  // Changing the vector inside the loop would invalidate its iterators. A handler removed by an
  // earlier one in the same delivery is therefore still called, so whatever it captured must live
  // until the delivery ends.
  const auto snapshot = handlers.entries;
  for (const auto& [id, callback] : snapshot) {
    try {
      // An empty callback is passed over and so is not logged as a failed handler.
      if (callback) callback(args...);
    } catch (...) {
      GetWorld().Log().LogError(std::string("AnimEventHandler: a handler of ") + eventName + " on \"" +
                                GetGameObject().Name() + "\" failed: " + ErrorText(std::current_exception()));
    }
  }
}

void AnimEventHandler::AttackAnimEvent() { Raise(_attackEvent, "AttackEvent"); }

// The clip says cast, the list says throw: the receivers are those added with AddThrowEvent.
void AnimEventHandler::CastAnimEvent() { Raise(_throwEvent, "ThrowEvent"); }

void AnimEventHandler::RaiseSound(const std::string& soundType, SoundEventType eventType) {
  Raise(_soundEvent, "SoundEvent", soundType, eventType);
}

void AnimEventHandler::SoundAnimEvent(const std::string& soundType) { RaiseSound(soundType, SoundEventType::Play); }

void AnimEventHandler::SoundStartLoopAnimEvent(const std::string& soundType) {
  RaiseSound(soundType, SoundEventType::PlayLoop);
}

void AnimEventHandler::SoundStopLoopAnimEvent(const std::string& soundType) {
  RaiseSound(soundType, SoundEventType::StopLoop);
}

void DeclareAnimEventMethods(engine::World& world) {
  AnimEventStatics& statics = world.Statics().Get<AnimEventStatics>();
  if (statics.MethodsDeclared) return;
  statics.MethodsDeclared = true;
  engine::ClipMethodRegistry& methods = world.ClipMethods();
  methods.Declare("AttackAnimEvent", &AnimEventHandler::AttackAnimEvent);
  methods.Declare("CastAnimEvent", &AnimEventHandler::CastAnimEvent);
  methods.Declare("SoundAnimEvent", &AnimEventHandler::SoundAnimEvent);
  methods.Declare("SoundStartLoopAnimEvent", &AnimEventHandler::SoundStartLoopAnimEvent);
  methods.Declare("SoundStopLoopAnimEvent", &AnimEventHandler::SoundStopLoopAnimEvent);
}

}  // namespace cairn
