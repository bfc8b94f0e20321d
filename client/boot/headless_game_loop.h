#pragma once
// The headless game inside the engine's frame loop, as the main job runs it: a world whose one
// bootstrap object, kept across scene loads, plays the headless session (headless_session.h) in
// its first frame and then asks the application to quit; the loop ends at the end of that
// frame, with every object destroyed. The world's application is the game's on this machine
// (ApplicationSettingsFor): the save lives in its data folder, beside the preferences it saves
// as it quits, and the bundled data are among its resources. With a UI picture path set, the
// runner draws the world's UI to that PNG once the session has played (engine/ui/ui_picture.h).

#include <ostream>
#include <utility>

#include "client/boot/app_settings.h"
#include "client/boot/headless_session.h"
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

// The main job: the session in a frame loop on the system's steady clock, at the application's
// target frame rate.
HeadlessRunResult RunHeadlessGameInLoop(const AppSettings& settings, std::ostream& out, std::ostream& err,
                                        const HeadlessOptions& options = {});

}  // namespace cairn
