#pragma once
// Growth of young pets: each baby grows for the constants' growth time, scaled by the
// enclosure's growth speed, paused while the enclosure lacks food or water.

#include <cstdint>

#include "core/events/event_manager.h"
#include "core/time/shared_logic_time.h"
#include "logic/pets/pet_defs.h"
#include "logic/pets/pets_state.h"

namespace cairn {

class EnclosureParametersProvider;

class PetsGrowthController {
 public:
  PetsGrowthController(PetsModuleState& state, EventManager& events, SharedLogicTime& time,
                       const EnclosureParametersProvider& parameters, const PetsConstants* constants);

  // Coins; 0 without a growth entry, 0 or less for a finished growth.
  int32_t GetGrowthSpeedUpCost(int32_t petId) const;
  // Ms; -1 without an entry.
  int64_t GetTimeToGrowthFinish(int32_t petId) const;
  bool IsGrowing(int32_t petId) const;
  bool GrowthIsPaused() const { return pauseTime_ != -1; }
  bool CanRaisePetStage(int32_t petId) const;
  bool CanRaisePetStage(const PetState& pet) const;
  bool IsPetGrowthFinished(int32_t petId) const;
  bool HasNotGrownPets() const { return state_->PetsGrowth && !state_->PetsGrowth->empty(); }

  void TryStartPetGrowth(const PetState& pet);
  void RemovePetGrowthData(int32_t petId);
  void RaisePetStage(PetState& pet);
  void ProcessGrowthSpeedUp(int32_t petId);
  void HandleGrowthPause(bool pause, int64_t time);
  bool NeedToUpdateGrowthData() const;
  void UpdateGrowthData();
  void SetGrowthSpeed(float speed);

 private:
  const GrowthPetData* Find(int32_t petId) const;
  GrowthPetData* Find(int32_t petId);
  int64_t TimeLeft(const GrowthPetData& entry) const;
  bool IsGrowing(const GrowthPetData& entry) const;
  // With a speed the time left is rescaled from the current speed to it.
  void RecalculateGrowthFinishTime(const float* newSpeed);
  // The growth time in ms.
  double Duration() const;
  int64_t Now() const { return time_->GetTimeStamp().Value; }

  PetsModuleState* state_;
  EventManager* events_;
  SharedLogicTime* time_;
  const EnclosureParametersProvider* parameters_;
  const PetsConstants* constants_;
  int64_t pauseTime_ = -1;
};

}  // namespace cairn
