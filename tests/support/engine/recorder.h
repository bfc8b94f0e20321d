#pragma once
// A behaviour that writes each hook it receives into a journal ("A.Awake"), so that tests can
// compare the order of hooks with a table. An optional action runs after each entry, so a test
// can act from inside a hook (destroy, disable, make objects).

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/component.h"

namespace cairn::engine::test {

class Journal {
 public:
  void Add(std::string line) { lines_.push_back(std::move(line)); }
  // A marker between steps of a test, written as "-- text".
  void Mark(const std::string& text) { lines_.push_back("-- " + text); }
  std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(lines_);
    return out;
  }
  const std::vector<std::string>& Lines() const { return lines_; }

 private:
  std::vector<std::string> lines_;
};

class Recorder : public Behaviour {
 public:
  // frames: whether FixedUpdate, Update and LateUpdate are written too.
  Recorder(Journal& journal, std::string label, bool frames = true)
      : journal_(&journal), label_(std::move(label)), frames_(frames) {}

  std::function<void(Recorder&, const std::string& hook)> Action;
  const std::string& Label() const { return label_; }
  void SetLabel(std::string label) { label_ = std::move(label); }

 protected:
  void Awake() override { Record("Awake"); }
  void OnEnable() override { Record("OnEnable"); }
  void Start() override { Record("Start"); }
  void FixedUpdate() override { RecordFrame("FixedUpdate"); }
  void Update() override { RecordFrame("Update"); }
  void LateUpdate() override { RecordFrame("LateUpdate"); }
  void OnDisable() override { Record("OnDisable"); }
  void OnDestroy() override { Record("OnDestroy"); }
  void OnApplicationPause(bool paused) override { Record(paused ? "OnApplicationPause(true)" : "OnApplicationPause(false)"); }
  void OnApplicationQuit() override { Record("OnApplicationQuit"); }

 private:
  void RecordFrame(const std::string& hook) {
    if (frames_) {
      Record(hook);
    } else if (Action) {
      Action(*this, hook);
    }
  }
  void Record(const std::string& hook) {
    journal_->Add(label_ + "." + hook);
    if (Action) Action(*this, hook);
  }

  Journal* journal_;
  std::string label_;
  bool frames_;
};

// The same, run before ordinary behaviours.
class EarlyRecorder : public Recorder {
 public:
  static constexpr int ExecutionOrder = -100;
  using Recorder::Recorder;
};

}  // namespace cairn::engine::test
