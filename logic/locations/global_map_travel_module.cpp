/*
 * Keeps a trip as two location ids and two timestamps and works out from the logic time, on each
 * read, whether it is still under way; no timer runs here. StartTravelTo checks, pays through the
 * generator and the energy or motorcycle module, writes the state and pushes the events.
 * ContinueTravelWithRun moves only the end of the trip and its type, and EndTravel makes the
 * destination the resting place. CanTravelCheck changes nothing and names the reason for a
 * refusal. The generator, the location objects and the experience module are looked up on use and
 * may be absent.
 */
#include "logic/locations/global_map_travel_module.h"

#include <limits>
#include <stdexcept>
#include <utility>

#include "core/logging/logger.h"
#include "logic/locations/location_objects_module.h"
#include "logic/locations/locations_generator_module.h"
#include "logic/locations/spawn_trigger_module.h"
#include "logic/survival/energy_module.h"

namespace cairn {
namespace {

// 1 below the coefficient, else the whole quotient; 0 for a coefficient of 0.
uint32_t PriceFromTime(uint64_t seconds, int32_t koeff) {
  // The cast would turn a negative coefficient into a huge divisor and so a price of 1;
  // CheckTravelDefinitions refuses negative ones at load.
  const uint64_t k = static_cast<uint32_t>(koeff);
  if (k == 0) return 0;
  // With a coefficient of 60, 45 seconds cost 1, 119 cost 1 and 150 cost 2. Zero seconds also cost
  // 1, so only a zero coefficient makes a trip free.
  if (seconds < k) return 1;
  const uint64_t price = seconds / k;
  // The quotient of 64-bit seconds may not fit the result, so it stops at the maximum; wrapping
  // would make a very long trip cheap.
  return price > std::numeric_limits<uint32_t>::max() ? std::numeric_limits<uint32_t>::max()
                                                      : static_cast<uint32_t>(price);
}

// Turns base seconds into milliseconds of a faster trip. The division comes first and drops the
// remainder: 10 seconds at a coefficient of 4 give 2000 ms, not 2500, and 3 seconds give 0. A zero
// coefficient means no duration, so such a trip has arrived as soon as it starts.
int64_t DurationFromTime(int64_t seconds, int32_t koeff) {
  if (koeff == 0) return 0;
  return seconds / koeff * 1000;
}

}  // namespace

void CheckTravelDefinitions(const IDefinitions& definitions) {
  // The energy and fuel prices divide by these as unsigned numbers.
  for (const GlobalMapConstantsDef* constants : AllOrNone<GlobalMapConstantsDef>(definitions)) {
    for (const auto& [member, koeff] : {std::pair{"energyFromTimeKoeff", constants->EnergyFromTimeKoeff},
                                        std::pair{"fuelFromTimeKoeff", constants->FuelFromTimeKoeff}}) {
      if (koeff < 0)
        throw DefinitionsError("definitions document: GlobalMapConstantsDef, member '" + std::string(member) +
                               "': " + std::to_string(koeff) + " is negative");
    }
  }
  // Keyed by ordered pair: a row from A to B and another from B to A may stand together, and only
  // a repeat in the same direction is refused.
  Dictionary<std::string, Dictionary<std::string, uint32_t>> rows;
  for (const RaftTravelTime* row : AllOrNone<RaftTravelTime>(definitions)) {
    if (!rows[row->FromId].TryAdd(row->ToId, row->TravelTime))
      throw DefinitionsError("definitions document: RaftTravelTime: two rows go from " + row->FromId + " to " +
                             row->ToId);
  }
  for (const MotorcycleConstants* constants : AllOrNone<MotorcycleConstants>(definitions)) {
    const MotorcycleSettings* settings = nullptr;
    // An empty id skips the lookup and passes; only an id that is given must name a
    // MotorcycleSettings.
    if (!constants->PlayerMotorcycleID.empty() && !definitions.TryGetValue(constants->PlayerMotorcycleID, settings))
      throw DefinitionsError("definitions document: MotorcycleConstants: playerMotorcycleID " +
                             constants->PlayerMotorcycleID + " names no MotorcycleSettings");
  }
  for (const SpawnTrigger* trigger : AllOrNone<SpawnTrigger>(definitions)) {
    for (const std::string& wave : trigger->SpawnWaves) {
      const SpawnTriggerWave* found = nullptr;
      if (!definitions.TryGetValue(wave, found))
        throw DefinitionsError("definitions document: SpawnTrigger '" + trigger->Id + "': spawnWaves names " + wave +
                               ", which is no SpawnTriggerWave");
    }
  }
}

std::shared_ptr<GlobalMapTravelModuleState> GlobalMapTravelModuleStateBuilder::GetDefaultState() {
  auto state = std::make_shared<GlobalMapTravelModuleState>();
  // Equal ends are what IsResting tests, so the timestamps can keep their defaults.
  state->From = kHomeLocationName;
  state->To = kHomeLocationName;
  return state;
}

// The location span and the constants pointer refer to data held by the definitions, which must
// therefore outlive this module. The override rows are copied into a table from start to
// destination to seconds.
GlobalMapTravelModule::GlobalMapTravelModule(std::shared_ptr<GlobalMapTravelModuleState> state, EventManager& events,
                                             SharedLogicTime& time, const IDefinitions& definitions,
                                             Logger<GlobalMapTravelModule> logger, MotorcycleModule& motorcycle,
                                             EnergyModule& energy, di::IServiceProvider& services)
    : SerializableModuleBase(std::move(state)),
      events_(&events),
      time_(&time),
      logger_(std::move(logger)),
      motorcycle_(&motorcycle),
      energy_(&energy),
      generator_(services),
      locationObjects_(services),
      experience_(services),
      locations_(AllOrNone<Location>(definitions)) {
  for (const RaftTravelTime* row : AllOrNone<RaftTravelTime>(definitions)) {
    if (!overrides_[row->FromId].TryAdd(row->ToId, row->TravelTime))
      throw DefinitionsError("RaftTravelTime: two rows go from " + row->FromId + " to " + row->ToId);
  }
  // Without the constants record the pointer stays null and the getters below use a coefficient of
  // 0: no energy or fuel price, and no duration for a run or motorcycle trip.
  try {
    constants_ = &definitions.Get<GlobalMapConstantsDef>();
  } catch (const DefinitionNotFoundError&) {
  }
}

// For callers that cannot go on without a generator. HandleDefsChange reads generator_ directly,
// because there its absence only ends the work early.
LocationsGeneratorModule& GlobalMapTravelModule::Generator() const {
  LocationsGeneratorModule* generator = generator_.Value();
  if (generator == nullptr) throw std::logic_error("the game has no location generator");
  return *generator;
}

const Location* GlobalMapTravelModule::FindLocation(const std::string& id) const {
  for (const Location* location : locations_)
    if (location->Id == id) return location;
  return nullptr;
}

uint32_t GlobalMapTravelModule::GetEnergyPriceFromTime(uint64_t travelTime) const {
  return PriceFromTime(travelTime, constants_ ? constants_->EnergyFromTimeKoeff : 0);
}
uint32_t GlobalMapTravelModule::GetFuelPriceFromTime(uint64_t travelTime) const {
  return PriceFromTime(travelTime, constants_ ? constants_->FuelFromTimeKoeff : 0);
}
int64_t GlobalMapTravelModule::GetExpectedFastTravelTime(int64_t travelTimeInSec) const {
  return DurationFromTime(travelTimeInSec, constants_ ? constants_->FastTravelTimeKoeff : 0);
}
int64_t GlobalMapTravelModule::GetExpectedTransportTravelTime(int64_t travelTimeInSec) const {
  return DurationFromTime(travelTimeInSec, constants_ ? constants_->TransportTravelTimeKoeff : 0);
}

// A row in the asked direction wins over the reverse one. With A to B at 600 and B to A at 900,
// asking for B to A gives 900; with the first row alone it gives 600. Zero stands for no row.
uint32_t GlobalMapTravelModule::GetOverridenTravelTime(const std::string& locationIdFrom,
                                                      const std::string& locationIdTo) const {
  if (const auto* from = overrides_.Find(locationIdFrom))
    if (const uint32_t* time = from->Find(locationIdTo)) return *time;
  if (const auto* to = overrides_.Find(locationIdTo))
    if (const uint32_t* time = to->Find(locationIdFrom)) return *time;
  return 0;
}

// The comparison is strict, so at EndTime itself the trip has already arrived, even though From
// and To differ until EndTravel.
bool GlobalMapTravelModule::GetIsTravel() const { return !IsResting() && Now() < State().EndTime.Value; }

SharedLogicTimeStamp GlobalMapTravelModule::GetTimeLeftMs() const {
  const int64_t end = State().EndTime.Value;
  return SharedLogicTimeStamp{GetIsTravel() && end >= Now() ? end - Now() : 0};
}

// Unlike GetTimeLeftMs, this does not look at resting. After an EndTravel with 800 ms to go,
// GetTimeLeftMs gives 0 while this still counts down from 800.
SharedLogicTimeStamp GlobalMapTravelModule::GetRemainedTravelTimeInMS() const {
  const int64_t left = State().EndTime.Value - Now();
  return SharedLogicTimeStamp{left < 0 ? 0 : left};
}

// ContinueTravelWithRun keeps StartTime, so the total includes the part already travelled. A trip
// from 0 to 600000 that is sped up at 200000 to end at 300000 has a total of 300000.
int64_t GlobalMapTravelModule::GetTotalTimeOfTravelMs() const {
  if (State().EndTime.Value < Now()) return 0;
  return State().EndTime.Value - State().StartTime.Value;
}

uint32_t GlobalMapTravelModule::GetCurrentEnergyNeeded() const {
  // GetTimeLeftMs is never negative, so the unsigned cast keeps its value. Part seconds are
  // dropped: 90500 ms are priced as 90 seconds.
  return GetEnergyPriceFromTime(static_cast<uint64_t>(GetTimeLeftMs().Value) / 1000);
}

bool GlobalMapTravelModule::CanSetFastTravel() const {
  return GetIsTravel() && energy_->GetCurrentEnergy() >= GetCurrentEnergyNeeded();
}

bool GlobalMapTravelModule::IsNotEnoughEnergy(uint32_t travelTime) const {
  return energy_->GetCurrentEnergy() < GetEnergyPriceFromTime(travelTime);
}

bool GlobalMapTravelModule::IsNotEnoughFuel(uint32_t travelTime) const {
  // Both sides are widened to 64 bits so that a price above the signed 32-bit range is not
  // compared as a negative number.
  return static_cast<int64_t>(motorcycle_->GetChargeValue(motorcycle_->GetPlayerMotorcycleID())) <
         static_cast<int64_t>(GetFuelPriceFromTime(travelTime));
}

const std::string& GlobalMapTravelModule::CurrentSceneName() const {
  // Looks up To, so during a trip this is already the destination's scene.
  const Location* location = FindLocation(ToText());
  if (location == nullptr) throw KeyNotFoundError("no Location has the id " + ToText());
  return location->SceneName;
}

bool GlobalMapTravelModule::IsOnLocationIgnoreSubLocations(const std::string& locationId) const {
  return IsResting() && FromText() == locationId;
}

// Resting on the location, on its direct parent or on one of its direct sublocations counts. If B
// and C both lie in A, a player resting on B is on A and on B but not on C. During a trip the
// answer is false for every location.
bool GlobalMapTravelModule::IsOnLocation(const Location& location) const {
  if (IsOnLocationIgnoreSubLocations(location.Id)) return true;
  if (location.SubLocationOf && !location.SubLocationOf->empty() &&
      IsOnLocationIgnoreSubLocations(*location.SubLocationOf))
    return true;
  for (const Location* sub : locations_)
    if (sub->SubLocationOf == location.Id && IsOnLocationIgnoreSubLocations(sub->Id)) return true;
  return false;
}

bool GlobalMapTravelModule::IsOnLocation(LocationItemHashName id) const {
  for (const Location* location : locations_)
    if (LocationItemHashName(location->Id) == id) return IsOnLocation(*location);
  // An id that no definition carries has no parent or sublocations to try, so only its own hash is
  // compared.
  return IsResting() && LocationItemHashName(FromText()) == id;
}

bool GlobalMapTravelModule::IsEnoughTravelTime(LocationItemHashName locationId, int64_t travelTimeInMs) const {
  SharedLogicTimeStamp remaining;
  if (!Generator().LocationHasLifeTime(locationId, remaining)) return true;
  // Arrival must come before the location expires: with 600000 ms remaining, a trip of exactly
  // 600000 ms is refused.
  return travelTimeInMs < remaining.Value;
}

// The first failing check decides the answer, so the order below sets which reason the caller sees
// when several apply.
GlobalMapTravelModule::CanTravelCheckResult GlobalMapTravelModule::CanTravelCheck(const std::string& locationId,
                                                                                  uint32_t travelTimeInSec,
                                                                                  cairn::TravelType travelType) const {
  using R = CanTravelCheckResult;
  if (GetIsTravel()) return R::InTravel;
  if (IsOnLocationIgnoreSubLocations(locationId)) return R::AlreadyOnLocation;
  const Location* location = FindLocation(locationId);
  if (location == nullptr) return R::LocationNotExists;
  const IExperienceModule* experience = experience_.Value();
  // Without an experience module the player counts as level 1.
  if ((experience != nullptr ? experience->GetLvl() : 1) < location->PlayerLvl) return R::InsufficientPlayerLvl;
  LocationsGeneratorModule& generator = Generator();
  if (!generator.IsEnoughResourcesForOpen(locationId)) return R::NotEnoughResources;
  const LocationItemHashName hash(locationId);
  if (!generator.IsLocationActive(hash)) return R::LocationInactive;
  switch (travelType) {
    case TravelType::Transport:
      if (!motorcycle_->PlayerHasMotorcycle()) return R::NeedTransport;
      // Returned whenever the motorcycle is not where the player is, whatever place it stands on.
      if (!motorcycle_->IsPlayerMotorcycleOnLocation(FromText())) return R::MotorcycleOnHomeLocation;
      // The lifetime is compared with the shortened duration, while the fuel is priced on the base
      // seconds.
      if (!IsEnoughTravelTime(hash, GetExpectedTransportTravelTime(travelTimeInSec))) return R::NotEnoughTime;
      if (IsNotEnoughFuel(travelTimeInSec)) return R::NotEnoughFuel;
      return R::CanTravel;
    case TravelType::Run:
      if (!IsEnoughTravelTime(hash, GetExpectedFastTravelTime(travelTimeInSec))) return R::NotEnoughTime;
      if (IsNotEnoughEnergy(travelTimeInSec)) return R::NotEnoughEnergy;
      return R::CanTravel;
    default:
      // The base time is tried first, then the running time. With 300000 ms of lifetime left, a
      // 600 second trip is too long on foot, but at a coefficient of 4 it runs in 150000 ms, which
      // gives EnoughTimeOnlyWithEnergy. Whether the player has that energy is not tested here.
      if (IsEnoughTravelTime(hash, static_cast<int64_t>(travelTimeInSec) * 1000)) return R::CanTravel;
      if (IsEnoughTravelTime(hash, GetExpectedFastTravelTime(travelTimeInSec))) return R::EnoughTimeOnlyWithEnergy;
      return R::NotEnoughTime;
  }
}

void GlobalMapTravelModule::SetStartTravelStateParameters(cairn::TravelType type, const std::string& locationID,
                                                          int64_t duration) {
  GlobalMapTravelModuleState& state = State();
  // Must come before To is overwritten, or both ends would be the new destination and the trip
  // would read as resting. It also makes a trip that arrived but was not ended the start of the
  // next one.
  state.From = state.To;
  state.To = locationID;
  state.StartTime = SharedLogicTimeStamp{Now()};
  state.EndTime = SharedLogicTimeStamp{state.StartTime.Value + duration};
  state.TravelType = type;
  events_->PushEvent(RaftTravelStateUpdateEvent{type});
}

bool GlobalMapTravelModule::StartTravelTo(const std::string& locationID, uint32_t travelTime,
                                          cairn::TravelType travelType) {
  if (GetIsTravel()) return false;
  if (FindLocation(locationID) == nullptr) {
    LogError(logger_.Get(), "locationID " + locationID + " is null");
    return false;
  }
  // Refused before any payment; this is also why the default branch of the later switch can stand
  // for Transport.
  if (travelType != TravelType::Walk && travelType != TravelType::Run && travelType != TravelType::Transport)
    throw std::invalid_argument("Using unknown TravelType!");
  // The trip starts from the current destination, which must be a location for the start to be
  // announced: refused before anything is paid or moved.
  const Location* from = FindLocation(ToText());
  if (from == nullptr) throw KeyNotFoundError("the travel starts from " + ToText() + ", which no Location has");

  // Every check first, reading only; nothing is paid for a refused start.
  LocationsGeneratorModule& generator = Generator();
  if (!generator.IsEnoughResourcesForOpen(locationID)) return false;
  // Fetched once, so the charge check and the later spending concern the same motorcycle.
  const WithIdItemHashName motorcycleId = motorcycle_->GetPlayerMotorcycleID();
  bool canStart = true;
  if (travelType == TravelType::Run) {
    canStart = energy_->GetCurrentEnergy() >= GetEnergyPriceFromTime(travelTime);
  } else if (travelType == TravelType::Transport) {
    canStart = motorcycle_->IsPlayerMotorcycleOnLocation(FromText()) && motorcycle_->PlayerHasMotorcycle() &&
               motorcycle_->GetChargeValue(motorcycleId) >= static_cast<int64_t>(GetFuelPriceFromTime(travelTime));
  }
  if (!canStart) {
    motorcycle_->SetPlayerOnMotorcycleState(travelType == TravelType::Transport);
    return false;
  }

  // Then the payments and the start, in their order.
  if (!generator.SpendOpenLocation(locationID)) return false;
  switch (travelType) {
    case TravelType::Walk:
      SetStartTravelStateParameters(travelType, locationID, static_cast<int64_t>(travelTime) * 1000);
      motorcycle_->ResetTransportPositionOnGlobalMap();
      break;
    case TravelType::Run:
      // The trip is written only after the energy has been taken, so a failed SpendEnergy leaves
      // From, To and the times as they were.
      if (!energy_->SpendEnergy(GetEnergyPriceFromTime(travelTime))) {
        motorcycle_->SetPlayerOnMotorcycleState(false);
        return false;
      }
      SetStartTravelStateParameters(travelType, locationID, GetExpectedFastTravelTime(travelTime));
      motorcycle_->ResetTransportPositionOnGlobalMap();
      events_->PushEvent(FastTravelStarted{locationID});
      break;
    default:
      if (!motorcycle_->SpendCharge(motorcycleId, static_cast<int32_t>(GetFuelPriceFromTime(travelTime)))) {
        motorcycle_->SetPlayerOnMotorcycleState(true);
        return false;
      }
      SetStartTravelStateParameters(travelType, locationID, GetExpectedTransportTravelTime(travelTime));
      // To already holds the new destination at this point, so the motorcycle is recorded there
      // from departure on, not from arrival.
      motorcycle_->SetPlayerMotorcycleLocation(ToText());
      break;
  }
  // Uses the start found before the state changed, and carries the base seconds, not the shortened
  // duration.
  events_->PushEvent(StartTravelEvent{from->Id, locationID, true, travelTime, travelType});
  motorcycle_->SetPlayerOnMotorcycleState(travelType == TravelType::Transport);
  return true;
}

void GlobalMapTravelModule::ContinueTravelWithRun() {
  if (!GetIsTravel()) return;
  // Read before EndTime moves, since the time left depends on it. With 400500 ms left, 400 seconds
  // are priced, and at a fast coefficient of 4 the trip then ends 100000 ms from now.
  const int64_t remainingSeconds = GetTimeLeftMs().Value / 1000;
  if (!energy_->SpendEnergy(GetCurrentEnergyNeeded())) return;
  State().EndTime = SharedLogicTimeStamp{Now() + GetExpectedFastTravelTime(remainingSeconds)};
  State().TravelType = TravelType::Run;
  events_->PushEvent(FastTravelStarted{ToText()});
  events_->PushEvent(RaftTravelStateUpdateEvent{State().TravelType});
}

void GlobalMapTravelModule::EndTravel() {
  // Allows the caller to be up to one second early. A resting player has no time left, so the call
  // passes here and returns on the next line.
  if (GetTimeLeftMs().Value > 1000) throw std::runtime_error("Try end travel before ended");
  if (IsResting()) return;
  // This is the arrival itself. It precedes the events so that a handler reading this module finds
  // the player resting at the destination.
  State().From = State().To;
  events_->PushEvent(IslandReachedEvent{ToText()});
  events_->PushEvent(RaftTravelStateUpdateEvent{State().TravelType});
}

void GlobalMapTravelModule::Reset() {
  GlobalMapTravelModuleState& state = State();
  state.From = kHomeLocationName;
  state.To = kHomeLocationName;
  state.StartTime = SharedLogicTimeStamp{0};
  state.EndTime = SharedLogicTimeStamp{0};
  state.IsFastTravel = false;
  state.TravelType = TravelType::Walk;
}

// Repairs the position after the definitions change. If either end of the trip no longer exists,
// the player goes home; otherwise, if the last entered location is a sublocation that the change
// affected, the generator is sent back to the outermost location around it. That second case
// leaves From, To and the times alone.
void GlobalMapTravelModule::HandleDefsChange() {
  if (FindLocation(FromText()) == nullptr || FindLocation(ToText()) == nullptr) {
    Reset();
    return;
  }
  LocationsGeneratorModule* generator = generator_.Value();
  if (generator == nullptr) return;
  const Nullable<std::string> lastEntered = generator->GetLastEnteredLocationId();
  if (!lastEntered) return;
  const Location* entered = FindLocation(*lastEntered);
  if (entered == nullptr) return;
  LogInformation(logger_.Get(), "Check for reset on subloc");
  LocationObjectsModule* objects = locationObjects_.Value();
  if (objects == nullptr || !objects->LocationChangedByDefs(entered->Id)) return;
  if (!entered->SubLocationOf || entered->SubLocationOf->empty()) return;
  LogInformation(logger_.Get(), "Reseting subloc");
  const Location* top = entered;
  // Climbs parent by parent: for C inside B inside A it ends at A. If a parent id names no
  // location, the last one found is used.
  while (top->SubLocationOf && !top->SubLocationOf->empty()) {
    const Location* parent = FindLocation(*top->SubLocationOf);
    if (parent == nullptr) break;
    top = parent;
  }
  generator->SetCurrentLocation(top->Id);
  generator->ResetLastEntered(top->Id);
}

CAIRN_STATE_TYPE_ENTRY(GlobalMapTravelModuleState);

}  // namespace cairn
