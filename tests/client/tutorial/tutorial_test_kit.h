#pragma once
// What the tutorial's tests share: the bundled game with steps of the test's own, a step view
// that counts what the controller asks of it, a bot's stand-in AI, and the controller made over a local game.

#include <memory>
#include <string>
#include <vector>

#include "client/character/components/world_object_contracts.h"
#include "client/tutorial/tutorial_controller_component.h"
#include "client/tutorial/tutorial_events.h"
#include "core/defs/definitions.h"
#include "engine/scene/component.h"

namespace cairn::testsupport {

// One step record: id, kind (a CompleteConditions name), needed and started steps, its
// exception case and analytics id.
struct StepRow {
  std::string Id;
  std::string Kind;
  std::vector<std::string> Needed;
  std::vector<std::string> Starts;
  std::vector<std::string> ExceptionCase = {};
  std::string Analytics = "";
  std::vector<std::string> Skips = {};
  bool Active = true;
};

// The bundled document with its tutorial steps replaced by these, its quest conditions' text
// edited by `edit` (from, to) when given.
std::shared_ptr<Definitions> DefinitionsWithSteps(const std::vector<StepRow>& steps,
                                                  const std::vector<std::pair<std::string, std::string>>& edits = {});

// A bot's AI that is neutral or not, for aims at enemies.
class StandInBot final : public engine::Behaviour, public IBot {
 public:
  bool neutral = false;
  bool IsNeutral() const override { return neutral; }
  void SetStunState() override {}
  void SetDeadState(bool) override {}
  void OverrideStates(const std::string&) override {}
  void OverrideSpawnBehavior(const std::string&) override {}
};

class CountingStep final : public ITutorialStep {
 public:
  explicit CountingStep(std::string id, bool aimingView = false) : id_(std::move(id)), aimingView_(aimingView) {}
  const std::string& Id() const override { return id_; }
  void StartVisualize() override { ++starts; }
  void StopVisualize() override { ++stops; }
  void SkipOnTutorialComplete() override { ++completes; }
  void UpdateState() override { ++updates; }
  bool IsAimingView() const override { return aimingView_; }
  bool IsAiming() const override { return aiming; }

  int starts = 0;
  int stops = 0;
  int completes = 0;
  int updates = 0;
  bool aiming = false;

 private:
  std::string id_;
  bool aimingView_;
};

}  // namespace cairn::testsupport
