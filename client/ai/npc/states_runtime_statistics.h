#pragma once
// What an NPC's states have done, on its AI clock: when each was last entered and how long it has
// held since, and for cast states when a cast last started, was cast and finished. A record is
// made when its state is initialised; entering the state (a self-transition included) restarts
// it; the current state's progress grows every frame while the NPC is active.
//
//   StatesRuntimeStatistics stats(controller, controller);   // the states handler and the clock
//   stats.GetStateProgressTime(state);                        // 0 for a state without a record
//
// Times never set are -1. Main thread only.

#include <memory>
#include <vector>

#include "client/ai/npc/ai_component.h"
#include "client/ai/npc/ai_timer.h"
#include "client/ai/npc/npc_state.h"

namespace cairn {

class IReadonlyStateInfo {
 public:
  virtual ~IReadonlyStateInfo() = default;
  virtual float LastEnterTime() const = 0;
  virtual float ProgressTime() const = 0;
};

class IReadonlyCastStateInfo : public virtual IReadonlyStateInfo {
 public:
  virtual float LastCastStartTime() const = 0;
  virtual float LastCastTime() const = 0;
  virtual float LastCastFinishTime() const = 0;
  virtual int CastTimes() const = 0;
  virtual int CastTimesInRow() const = 0;
};

class StateInfo : public virtual IReadonlyStateInfo {
 public:
  explicit StateInfo(IState& state) : State(&state) {}
  float LastEnterTime() const override { return _lastEnterTime; }
  float ProgressTime() const override { return _progressTime; }

  IState* State;
  float _lastEnterTime = -1.0f;
  float _progressTime = 0.0f;
};

class CastStateInfo final : public StateInfo, public IReadonlyCastStateInfo {
 public:
  using StateInfo::StateInfo;
  float LastCastStartTime() const override { return _lastCastStartTime; }
  float LastCastTime() const override { return _lastCastTime; }
  float LastCastFinishTime() const override { return _lastCastFinishTime; }
  int CastTimes() const override { return _castTimes; }
  int CastTimesInRow() const override { return _castTimesInRow; }

  float _lastCastStartTime = -1.0f;
  float _lastCastTime = -1.0f;
  float _lastCastFinishTime = -1.0f;
  int _castTimes = 0;
  int _castTimesInRow = 0;
};

// The states' side of the controller: the current state and the two state events.
class IStatesHandler {
 public:
  virtual ~IStatesHandler() = default;
  virtual IState* CurrentState() const = 0;
  // Raised with the state after every accepted change, also to the state already current.
  virtual StateEvent& EnterStateEvent() = 0;
  // Raised with each state right after it was initialised and registered.
  virtual StateEvent& InitStateEvent() = 0;
};

class StatesRuntimeStatistics final : public AIComponent {
 public:
  StatesRuntimeStatistics(IStatesHandler& statesHandler, IAITimer& timer);
  ~StatesRuntimeStatistics() override;
  StatesRuntimeStatistics(const StatesRuntimeStatistics&) = delete;
  StatesRuntimeStatistics& operator=(const StatesRuntimeStatistics&) = delete;

  // Adds the frame to the current state's progress while activated.
  void Update(float deltaTime) override;

  // The record of that very state object, or null.
  StateInfo* GetStateInfo(const IState& state) const;
  const IReadonlyStateInfo* GetBaseStateInfo(const IState& state) const { return GetStateInfo(state); }
  // Null without a record; InvalidCastError for a state with a plain record.
  const IReadonlyCastStateInfo* GetCastStateInfo(const IState& state) const;
  float GetStateProgressTime(const IState& state) const;
  float GetTimeFrom(float time) const { return _timer->CurrentTime() - time; }
  // 0 without a record.
  float GetTimeFromLastCast(const ICastableState& state) const;
  float GetTimeFromLastStartCast(const ICastableState& state) const;

  // Each does nothing for a state without a cast record.
  void UpdateCastTime(const IState& state, bool silent = false);
  void UpdateStartCastTime(const IState& state);
  void UpdateFinishCastTime(const IState& state);

 private:
  struct Record {
    std::unique_ptr<StateInfo> Info;
    // A composed cast state whose three events the record follows, and the connections, removed
    // with the record while the state lives.
    std::weak_ptr<IState> CastState;
    std::vector<engine::Signal<IState&>::Connection> Subscriptions;
  };

  void CreateRecord(IState& state);
  static void Unsubscribe(Record& record);
  void RecordEntry(IState& state);
  CastStateInfo* CastRecord(const IState& state) const;

  IStatesHandler* _statesHandler;
  IAITimer* _timer;
  std::vector<Record> _statistics;
  engine::Signal<IState&>::Connection _enterConnection = 0;
  engine::Signal<IState&>::Connection _initConnection = 0;
};

}  // namespace cairn
