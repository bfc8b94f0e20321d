#pragma once
// The headless game inside the engine's frame loop, as the main job runs it. The world's
// application is the game's on this machine (ApplicationSettingsFor): the save lives in its data
// folder, beside the preferences it saves as it quits, and the bundled data are among its
// resources.
//
// Local play boots as the client does (HeadlessBootRunner): the start-up hook makes the game
// core (client/core/game_core.h), whose start-up chain runs over the frames; once the core has
// started the session, the headless session (headless_session.h) plays its script on the core's
// facade and saves, and the application quits. A start-up that fails ends the run with exit code
// 1 and the reason; so does a dialog that waits for a person's choice, printed with its keys.
//
// The network mode plays the whole session in the first frame (HeadlessSessionRunner) on a core
// of its own.
//
// With a UI picture path set, either runner draws the world's UI to that PNG once the session has
// played (engine/ui/ui_picture.h).

#include <chrono>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "client/boot/app_settings.h"
#include "client/boot/headless_session.h"
#include "core/events/client_events.h"
#include "core/events/lifetime.h"
#include "engine/scene/component.h"

namespace cairn {

class HeadlessSessionRunner final : public engine::Behaviour {
 public:
  // The session's result is written to *result, which outlives the runner's world.
  HeadlessSessionRunner(AppSettings settings, std::ostream& out, std::ostream& err, HeadlessOptions options,
                        HeadlessRunResult* result)
      : settings_(std::move(settings)), out_(&out), err_(&err), options_(std::move(options)), result_(result) {}

 protected:
  void Start() override;

 private:
  AppSettings settings_;
  std::ostream* out_;
  std::ostream* err_;
  HeadlessOptions options_;
  HeadlessRunResult* result_;
};

// Keeps the data folder locked for the run, makes the game core in its first frame, and plays
// the session once the core has started it; the world needs the game core's resources
// (RegisterGameCoreResources) and the bundled ones.
class HeadlessBootRunner final : public engine::Behaviour {
 public:
  HeadlessBootRunner(AppSettings settings, std::ostream& out, std::ostream& err, HeadlessOptions options,
                     HeadlessRunResult* result)
      : settings_(std::move(settings)), out_(&out), err_(&err), options_(std::move(options)), result_(result) {}

  const Lifetime& GetLifetime() const { return lifetime_; }

 protected:
  void Start() override;
  void Update() override;

 private:
  void Play();
  void End(int exitCode);
  void OnGameCoreInitialize(const GameCoreInitializeEvent& e);

  AppSettings settings_;
  std::ostream* out_;
  std::ostream* err_;
  HeadlessOptions options_;
  HeadlessRunResult* result_;
  std::optional<FolderLock> lock_;
  bool saveWasThere_ = false;
  bool flushedWasThere_ = false;
  std::vector<std::string> keptBefore_;
  std::int32_t loadedHash_ = 0;
  bool ended_ = false;
  bool travelling_ = false;
  std::chrono::steady_clock::time_point startedAt_;
  Lifetime lifetime_;
};

// The main job: the session in a frame loop on the system's steady clock, at the application's
// target frame rate.
HeadlessRunResult RunHeadlessGameInLoop(const AppSettings& settings, std::ostream& out, std::ostream& err,
                                        const HeadlessOptions& options = {});

}  // namespace cairn
