#pragma once
// What a device remembers of earlier games in its player preferences, written into a data folder
// before the game boots on it, as a returning player's phone has it.
//
//   testsupport::TutorialDoneOnThisDevice(settings.DataFolder);   // then boot

#include <filesystem>

namespace cairn::testsupport {

// The tutorial finished on this device before ("TutorialCompleted" 1): a new game starts without it.
void TutorialDoneOnThisDevice(const std::filesystem::path& dataFolder);

}  // namespace cairn::testsupport
