#pragma once
// The project's library and data folders, beside the engine's data folder.
//
// Outside the editor the data folder is the app's own, and the folders lie in it; in the editor
// the data folder is the project's "Assets" folder, and the folders lie beside it (its last
// seven characters, "/Assets", are dropped).

#include <string>

#include "engine/app/application.h"

namespace cairn {

class EnginePathExtension {
 public:
  // Throw std::out_of_range in the editor when the data path is shorter than seven characters.
  static std::string LibraryPath(const engine::Application& app);
  static std::string ProjectDataPath(const engine::Application& app);
};

}  // namespace cairn
