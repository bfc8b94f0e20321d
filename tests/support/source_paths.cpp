/*
 * Turns the source and build directory macros into paths, each built once on its first call, and
 * derives the bundled data's paths from the source one.
 */
#include "tests/support/source_paths.h"

namespace cairn::testsupport {

const std::filesystem::path& SourceDir() {
  static const std::filesystem::path dir(CAIRN_SOURCE_DIR);
  return dir;
}

const std::filesystem::path& BuildDir() {
  static const std::filesystem::path dir(CAIRN_BUILD_DIR);
  return dir;
}

std::filesystem::path BundledDataDir() { return SourceDir() / "data"; }

std::string BundledDefinitionsPath() { return (BundledDataDir() / "definitions.json").string(); }

}  // namespace cairn::testsupport
