#include "logic/locations/time_of_day_module.h"

#include <cmath>
#include <limits>
#include <utility>

#include "core/events/event_handler.h"
#include "logic/survival/game_constants_def.h"

namespace cairn {

void TimeOfDayModuleState::AddMinutes(uint32_t count) {
  const uint64_t total = static_cast<uint64_t>(Minutes) + count;
  if (total > 59) {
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
  return TimeOfDay::Night;
}

CAIRN_STATE_TYPE_ENTRY(TimeOfDayModuleState);

}  // namespace cairn
