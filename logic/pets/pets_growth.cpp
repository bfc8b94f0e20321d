/*
 * Keeps each baby's growth as an absolute finish time in the module state, so nothing has to count
 * down. The time left is worked out on demand from the clock or, during a pause, from the moment
 * the pause began. Resuming and changing the speed both rewrite the finish times through
 * RecalculateGrowthFinishTime, which reads the pause time and the stored speed, so both are
 * overwritten only after it returns.
 */
#include "logic/pets/pets_growth.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "logic/pets/pets_controllers.h"

namespace cairn {

namespace {

// To the nearest integer with halves to even, held to the long range (NaN gives 0).
int64_t RoundEvenToLong(double value) {
  if (std::isnan(value)) return 0;
  const double rounded = std::nearbyint(value);
  // The bound is 2^63, one above the largest int64_t, which a double cannot hold exactly; casting
  // a value that reaches it would be undefined.
  if (rounded >= 9.2233720368547758e18) return std::numeric_limits<int64_t>::max();
  if (rounded <= -9.2233720368547758e18) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(rounded);
}

// A growth speed of nothing would put the finish beyond any time: it is held to the last one.
int64_t SaturatingAdd(int64_t a, int64_t b) {
  // The limit is tested with b already taken off, because signed overflow in the sum itself would
  // be undefined.
  if (b > 0 && a > std::numeric_limits<int64_t>::max() - b) return std::numeric_limits<int64_t>::max();
  if (b < 0 && a < std::numeric_limits<int64_t>::min() - b) return std::numeric_limits<int64_t>::min();
  return a + b;
}

constexpr float kSpeedTolerance = 0.01f;

}  // namespace

PetsGrowthController::PetsGrowthController(PetsModuleState& state, EventManager& events, SharedLogicTime& time,
                                           const EnclosureParametersProvider& parameters,
                                           const PetsConstants* constants)
    : state_(&state), events_(&events), time_(&time), parameters_(&parameters), constants_(constants) {
  // A pause survives a reload through the pets' exhaustion times.
  if (state.AllPets)
    for (const PetState& pet : *state.AllPets)
      if (pet.IsExhausted() && Find(pet.PetId) != nullptr) {
        // pauseTime_ is not part of the state, so the first exhausted pet with a growth entry
        // supplies it.
        pauseTime_ = pet.ExhaustionStartTime;
        break;
      }
}

double PetsGrowthController::Duration() const {
  const double seconds = constants_ == nullptr ? 0.0 : static_cast<double>(constants_->PuppyGrowthTimer);
  return std::round(seconds * 1000.0);
}

const GrowthPetData* PetsGrowthController::Find(int32_t petId) const {
  if (!state_->PetsGrowth) return nullptr;
  for (const GrowthPetData& entry : *state_->PetsGrowth)
    if (entry.PetId == petId) return &entry;
  return nullptr;
}

GrowthPetData* PetsGrowthController::Find(int32_t petId) {
  return const_cast<GrowthPetData*>(static_cast<const PetsGrowthController*>(this)->Find(petId));
}

// With a pause at 1000 and a finish at 5000, 4000 ms remain however late this is asked. A baby
// added during the pause has a later start than pauseTime_, so its whole span remains.
int64_t PetsGrowthController::TimeLeft(const GrowthPetData& entry) const {
  if (!GrowthIsPaused()) return SaturatingAdd(entry.ExpectedFinishTime, -Now());
  return SaturatingAdd(entry.ExpectedFinishTime, -std::max(entry.StartTime, pauseTime_));
}

bool PetsGrowthController::IsGrowing(const GrowthPetData& entry) const {
  if (Now() < entry.ExpectedFinishTime) return true;
  // The clock may pass the finish during a pause: paused at 1000, a finish at 5000 still counts as
  // growing at 6000.
  return GrowthIsPaused() && entry.ExpectedFinishTime >= pauseTime_;
}

int32_t PetsGrowthController::GetGrowthSpeedUpCost(int32_t petId) const {
  const GrowthPetData* entry = Find(petId);
  if (entry == nullptr || constants_ == nullptr) return 0;
  // The price is the share of the unscaled growth time still left: half of it at a full price of
  // 50 costs 25.
  const double cost = static_cast<double>(TimeLeft(*entry)) / Duration() * static_cast<double>(constants_->PuppySpeedupCost);
  return static_cast<int32_t>(std::clamp<int64_t>(RoundEvenToLong(cost), std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

int64_t PetsGrowthController::GetTimeToGrowthFinish(int32_t petId) const {
  const GrowthPetData* entry = Find(petId);
  return entry == nullptr ? -1 : TimeLeft(*entry);
}

bool PetsGrowthController::IsGrowing(int32_t petId) const {
  const GrowthPetData* entry = Find(petId);
  return entry != nullptr && IsGrowing(*entry);
}

// A pet without an entry is neither growing nor finished, so a baby that never started cannot be
// raised.
bool PetsGrowthController::IsPetGrowthFinished(int32_t petId) const {
  const GrowthPetData* entry = Find(petId);
  return entry != nullptr && !IsGrowing(*entry);
}

bool PetsGrowthController::CanRaisePetStage(const PetState& pet) const {
  return PetsModuleConstraints::IsValidToRaiseStage(pet) && IsPetGrowthFinished(pet.PetId);
}

bool PetsGrowthController::CanRaisePetStage(int32_t petId) const {
  const PetState* pet = pets_helper::TryGetPet(*state_, petId);
  return pet != nullptr && CanRaisePetStage(*pet);
}

void PetsGrowthController::TryStartPetGrowth(const PetState& pet) {
  // With no entries NeedToUpdateGrowthData stays false and the stored speed may be stale, so it is
  // refreshed before the span is divided by it.
  if (!HasNotGrownPets()) UpdateGrowthData();
  if (pet.Stage != PetStage::Baby || Find(pet.PetId) != nullptr) return;
  if (!state_->PetsGrowth) state_->PetsGrowth.emplace();
  const int64_t now = Now();
  // A 60 s growth at speed 2 spans 30000 ms.
  const int64_t span = RoundEvenToLong(Duration() / static_cast<double>(state_->CurrentGrowthSpeed));
  state_->PetsGrowth->push_back(GrowthPetData{pet.PetId, now, SaturatingAdd(now, span)});
}

void PetsGrowthController::RemovePetGrowthData(int32_t petId) {
  if (!state_->PetsGrowth) return;
  auto& entries = *state_->PetsGrowth;
  const auto it = std::find_if(entries.begin(), entries.end(), [&](const GrowthPetData& e) { return e.PetId == petId; });
  if (it != entries.end()) entries.erase(it);
}

// Does not check readiness; CanRaisePetStage is the test for that.
void PetsGrowthController::RaisePetStage(PetState& pet) {
  RemovePetGrowthData(pet.PetId);
  pet.Stage = PetStage::Adult;
}

void PetsGrowthController::ProcessGrowthSpeedUp(int32_t petId) {
  // One ms before the pause start, because a finish equal to it would still count as growing.
  if (GrowthPetData* entry = Find(petId)) entry->ExpectedFinishTime = (GrowthIsPaused() ? pauseTime_ : Now()) - 1;
}

void PetsGrowthController::RecalculateGrowthFinishTime(const float* newSpeed) {
  if (!state_->PetsGrowth) return;
  const int64_t now = Now();
  for (GrowthPetData& entry : *state_->PetsGrowth) {
    // Growth that ended by the pause start stays finished instead of being moved forward.
    if (entry.ExpectedFinishTime <= pauseTime_) continue;
    int64_t left = TimeLeft(entry);
    if (newSpeed != nullptr) {
      // 6000 ms left at speed 1 become 3000 at speed 2.
      const float scaled = (static_cast<float>(left) / *newSpeed) * state_->CurrentGrowthSpeed;
      left = RoundEvenToLong(static_cast<double>(scaled));
    }
    entry.ExpectedFinishTime = SaturatingAdd(now, left);
    events_->PushEvent(PetStateChanged{entry.PetId});
  }
}

void PetsGrowthController::HandleGrowthPause(bool pause, int64_t time) {
  // A repeated pause keeps the first start time.
  if (!GrowthIsPaused() && pause) {
    pauseTime_ = time;
  } else if (GrowthIsPaused() && !pause) {
    // Must run before the reset, since TimeLeft needs the pause start.
    RecalculateGrowthFinishTime(nullptr);
    pauseTime_ = -1;
  }
}

bool PetsGrowthController::NeedToUpdateGrowthData() const {
  return HasNotGrownPets() && std::fabs(state_->CurrentGrowthSpeed - parameters_->GetGrowthSpeed()) > kSpeedTolerance;
}

void PetsGrowthController::UpdateGrowthData() { SetGrowthSpeed(parameters_->GetGrowthSpeed()); }

void PetsGrowthController::SetGrowthSpeed(float speed) {
  // Rescaling needs the old speed, so the new one is stored afterwards.
  if (std::fabs(speed - state_->CurrentGrowthSpeed) > kSpeedTolerance) RecalculateGrowthFinishTime(&speed);
  state_->CurrentGrowthSpeed = speed;
}

}  // namespace cairn
