#pragma once
// Where the checkout and the build tree lie. Only source_paths.cpp is compiled with them, so
// every other test file compiles to the same object in any checkout, and a compiler cache
// shares them between checkouts.

#include <filesystem>
#include <string>

namespace cairn::testsupport {

const std::filesystem::path& SourceDir();
const std::filesystem::path& BuildDir();
// The checkout's data/ folder and the definitions document bundled in it.
std::filesystem::path BundledDataDir();
std::string BundledDefinitionsPath();

}  // namespace cairn::testsupport
