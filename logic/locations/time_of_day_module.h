#pragma once
// The in-game clock of hours and minutes that sets the part of the day islands are shown in. It
// does not run with real time: every trip started on the global map moves it forward in
// proportion to the trip's base duration, and nothing else does.

#include <cstdint>
#include <memory>
#include <string>

#include "core/defs/definition.h"
#include "core/defs/definitions.h"
#include "core/di/inject.h"
#include "core/events/event_manager.h"
#include "core/events/lifetime.h"
#include "core/modules/module_declaration.h"
#include "core/modules/module_state.h"
#include "core/modules/state_builder.h"
#include "core/records/enum.h"
#include "core/records/record.h"
#include "core/records/value_types.h"
#include "logic/locations/travel_events.h"

namespace cairn {

enum class TimeOfDay : int32_t { Night = 0, Morning = 1, Afternoon = 2, Evening = 3 };
CAIRN_ENUM(TimeOfDay, "CommonModules.TimeOfDay", Night, Morning, Afternoon, Evening)

struct TimeOfDayModuleState final : ModuleState<TimeOfDayModuleState> {
  uint32_t Hours = 0;    // 0 to 23
  uint32_t Minutes = 0;  // 0 to 59

  // Adds minutes, carrying whole hours into Hours modulo a day.
  void AddMinutes(uint32_t count);

  CAIRN_RECORD(TimeOfDayModuleState, "CommonModules.TimeOfDayModuleState", Class, (0, Hours), (1, Minutes))
};

// A new game starts at noon.
class TimeOfDayModuleStateBuilder final : public StateBuilder<TimeOfDayModuleState> {
 protected:
  std::shared_ptr<TimeOfDayModuleState> GetDefaultState() override;
};

// The scene's ambient playlists, read by the client's sound manager.
class AmbientMap final : public IDefinition {
 public:
  std::string SceneName;
  std::string DefaultPlaylist;
  std::string BattlePlaylist;
  CAIRN_DEFINITION(AmbientMap, "CommonModules.AmbientMap", (sceneName, SceneName), (defaultPlaylist, DefaultPlaylist),
                   (battlePlaylist, BattlePlaylist))
};

// A group of sounds loaded together, read by the client's sound manager.
class SoundGroupMap final : public IDefinition {
 public:
  std::string GroupID;
  bool LoadOnStart = false;
  List<std::string> Sounds;
  List<std::string> Playlists;
  CAIRN_DEFINITION(SoundGroupMap, "CommonModules.SoundGroupMap", (groupID, GroupID), (loadOnStart, LoadOnStart),
                   (sounds, Sounds), (playlists, Playlists))
};

// Refuses a sound or playlist name that two SoundGroupMap records list, and two AmbientMap
// records for one scene, with a DefinitionsError naming both records: the sound service maps each
// name to one group and each scene to one record.
void CheckSoundDefinitions(const IDefinitions& definitions);

class TimeOfDayModule final : public SerializableModuleBase<TimeOfDayModuleState> {
 public:
  CAIRN_MODULE(TimeOfDayModule, "CommonModules.TimeOfDayModule");
  using CairnStateBuilder = TimeOfDayModuleStateBuilder;
  using CairnInject = di::Inject<std::shared_ptr<TimeOfDayModuleState>, EventManager&, const IDefinitions&>;

  TimeOfDayModule(std::shared_ptr<TimeOfDayModuleState> state, EventManager& events, const IDefinitions& definitions);

  // Moves the clock by the trip's base minutes times the game's factor, truncated.
  void OnStartTravel(const StartTravelEvent& e);

  // Direct reads: the module's own state, and the part of the day of its hour.
  const TimeOfDayModuleState& GetTime() const { return State(); }
  TimeOfDay GetTimeOfDay() const;

  const Lifetime& GetLifetime() const { return lifetime_; }

 private:
  float koeff_ = 0;
  Lifetime lifetime_;  // last: it ends before the other members go
};

CAIRN_EXTERN_STATE_TYPE_ENTRY(TimeOfDayModuleState);

}  // namespace cairn
