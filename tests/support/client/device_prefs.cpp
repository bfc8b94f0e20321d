/*
 * Writes a finished tutorial into a data folder's preferences file through a short-lived
 * preferences object, so it must run before the game reads that folder; a failed save throws
 * rather than letting the test boot as a new player.
 */
#include "tests/support/client/device_prefs.h"

#include <stdexcept>

#include "client/tutorial/tutorials_saver.h"
#include "engine/app/application.h"
#include "engine/prefs/player_prefs.h"
#include "engine/engine_log.h"

namespace cairn::testsupport {

void TutorialDoneOnThisDevice(const std::filesystem::path& dataFolder) {
  CapturingEngineLog log;
  engine::PlayerPrefs prefs(log, dataFolder / engine::Application::kPrefsFileName);
  prefs.SetInt(TutorialsSaver::TutorialCompletedKey, 1);
  if (!prefs.Save()) throw std::runtime_error("the device's preferences could not be written in " + dataFolder.string());
}

}  // namespace cairn::testsupport
