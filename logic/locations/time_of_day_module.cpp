/*
 * Advances the in-game clock when a trip starts and derives the part of the day from its hour.
 * OnStartTravel turns the trip's seconds into whole minutes using a factor read once at
 * construction, and AddMinutes carries them into hours. CheckSoundDefinitions is independent of
 * the clock and validates the sound and ambience records.
 */
#include "logic/locations/time_of_day_module.h"

#include <cmath>
#include <limits>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>

#include "core/defs/definitions.h"
#include "core/events/event_handler.h"
#include "logic/survival/game_constants_def.h"

namespace cairn {

void TimeOfDayModuleState::AddMinutes(uint32_t count) {
  // Summed in 64 bits because count can be the largest uint32_t, which would wrap in 32.
  const uint64_t total = static_cast<uint64_t>(Minutes) + count;
  if (total > 59) {
    // Whole days drop out: 23:50 plus 75 minutes gives a total of 125, so hours become (23 + 2) %
    // 24 = 1 and minutes 5, which is 01:05.
    Hours = static_cast<uint32_t>((Hours + total / 60) % 24);
    Minutes = static_cast<uint32_t>(total % 60);
  } else {
    Minutes = static_cast<uint32_t>(total);
  }
}

std::shared_ptr<TimeOfDayModuleState> TimeOfDayModuleStateBuilder::GetDefaultState() {
  auto state = std::make_shared<TimeOfDayModuleState>();
  state->Hours = 12;
  state->Minutes = 0;
  return state;
}

TimeOfDayModule::TimeOfDayModule(std::shared_ptr<TimeOfDayModuleState> state, EventManager& events,
                                 const IDefinitions& definitions)
    : SerializableModuleBase(std::move(state)) {
  // Without a GameConstantsDef the factor stays 0, so trips leave the clock where it is.
  try {
    koeff_ = definitions.Get<GameConstantsDef>().TimeOfTravelToTimeOfDayKoeff;
  } catch (const DefinitionNotFoundError&) {
  }
  events.SubscribeTo(BindEventHandler<&TimeOfDayModule::OnStartTravel>(this));
}

void TimeOfDayModule::OnStartTravel(const StartTravelEvent& e) {
  // Single precision as the clock has always been computed; a negative or undefined product
  // adds nothing, and one beyond the range adds the most minutes the clock can take.
  const float added = static_cast<float>(e.TotalTime) / 60.0f * koeff_;
  uint32_t minutes = 0;
  // Converting a NaN or out-of-range float to an integer is undefined behaviour, so these cases
  // are settled before the cast. For a normal trip, 600 seconds with a factor of 1.5 add 15
  // minutes.
  if (std::isnan(added) || added <= 0) {
    minutes = 0;
  } else if (added >= 4294967296.0f) {
    minutes = std::numeric_limits<uint32_t>::max();
  } else {
    minutes = static_cast<uint32_t>(added);
  }
  State().AddMinutes(minutes);
}

TimeOfDay TimeOfDayModule::GetTimeOfDay() const {
  const uint32_t h = State().Hours;
  if (h >= 6 && h <= 9) return TimeOfDay::Morning;
  if (h >= 10 && h <= 17) return TimeOfDay::Afternoon;
  if (h >= 18 && h <= 21) return TimeOfDay::Evening;
  // Night is what remains, hours 22 to 23 and 0 to 5. Minutes play no part: 9:59 is still Morning
  // and 10:00 is Afternoon.
  return TimeOfDay::Night;
}

CAIRN_STATE_TYPE_ENTRY(TimeOfDayModuleState);

void CheckSoundDefinitions(const IDefinitions& definitions) {
  // name -> the group that lists it first, one map per kind of name
  std::unordered_map<std::string, std::string> sounds;
  std::unordered_map<std::string, std::string> playlists;
  const auto claim = [](std::unordered_map<std::string, std::string>& names, const std::string& name,
                        const std::string& group, const char* kind) {
    // emplace keeps an existing entry, so on a clash the iterator still points to the group that
    // claimed the name first. A name repeated within one group is refused too.
    const auto [at, added] = names.emplace(name, group);
    if (!added) {
      throw DefinitionsError("definitions document: SoundGroupMap '" + at->second + "' and SoundGroupMap '" + group +
                             "' both list the " + kind + " '" + name + "'; a name belongs to one group");
    }
  };
  for (const SoundGroupMap* group : AllOrNone<SoundGroupMap>(definitions)) {
    // Sounds and playlists use separate maps, so a sound and a playlist may share a name.
    for (const std::string& sound : group->Sounds) claim(sounds, sound, group->GroupID, "sound");
    for (const std::string& playlist : group->Playlists) claim(playlists, playlist, group->GroupID, "playlist");
  }
  std::unordered_map<std::string, std::size_t> scenes;
  // Ambient records are identified in the error by their position in this scan, counted from 0.
  std::size_t index = 0;
  for (const AmbientMap* ambient : AllOrNone<AmbientMap>(definitions)) {
    const auto [at, added] = scenes.emplace(ambient->SceneName, index);
    if (!added) {
      throw DefinitionsError("definitions document: AmbientMap records " + std::to_string(at->second) + " and " +
                             std::to_string(index) + " are both for the scene '" + ambient->SceneName +
                             "'; a scene has one ambience");
    }
    ++index;
  }
}

}  // namespace cairn
