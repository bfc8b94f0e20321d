// cairn-defs: the definitions document assembled from a project's source folders
// (tools/defs/definitions_export.h), for development. The game never runs it.
//
//   cairn-defs check [--source DIR]
//   cairn-defs export (--version N | --name FILE) [--source DIR]
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "core/defs/definitions.h"
#include "tools/defs/definitions_export.h"

namespace {

// Checks or exports the definitions built from a project folder. main gathers the options in any
// order, then decides by the command and by which of version and name are set; a combination that
// fits neither command falls through to the usage text. The exit code is 0 for success, 1 for an
// exception from the build or the export, and 2 for wrong usage.
constexpr std::string_view kUsage =
    "usage: cairn-defs check [--source DIR]\n"
    "       cairn-defs export (--version N | --name FILE) [--source DIR]\n"
    "  check          builds the document of DIR's Assets folders as the client does, and says what it holds\n"
    "  export         writes it, indented, to FILE, or to Export.<N>.jd for the content network's version N\n"
    "  --source DIR   the project folder holding Assets/ (default: the current folder)\n";

// Gives nothing unless the whole text is a number from 0 to 2147483647, so "12a" and "-1" are
// refused. The bound also keeps the cast to int lossless.
std::optional<int> ParseVersion(std::string_view text) {
  try {
    size_t used = 0;
    const long value = std::stol(std::string(text), &used);
    if (used != text.size() || value < 0 || value > 2147483647L) return std::nullopt;
    return static_cast<int>(value);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

int Usage() {
  std::cerr << kUsage;
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string_view command = argv[1];
  std::filesystem::path source = ".";
  std::optional<int> version;
  std::optional<std::filesystem::path> name;
  for (int i = 2; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--source" && hasValue) {
      source = argv[++i];
    } else if (arg == "--version" && hasValue && (version = ParseVersion(argv[i + 1]))) {
      ++i;
    } else if (arg == "--name" && hasValue) {
      name = argv[++i];
    } else {
      return Usage();
    }
  }
  try {
    if (command == "check" && !version && !name) {
      const auto store = cairn::defs_tool::SynchronousLoad(source);
      size_t records = 0;
      const auto counts = store->CountsByType();
      for (const auto& [type, count] : counts) records += count;
      std::cout << "cairn-defs: " << records << " records of " << counts.size() << " classes, built as version "
                << store->Version() << "\n";
      return 0;
    }
    // The != works as an exclusive or: exactly one of --version and --name must be given, so the
    // branch taken below dereferences the one that is set.
    if (command == "export" && (version.has_value() != name.has_value())) {
      std::filesystem::path written = name ? *name : std::filesystem::path();
      if (name) cairn::defs_tool::MakeDefintiionsForNetworkUpload(source, *name);
      else written = cairn::defs_tool::MakeDefintiionsForNetworkUpload(source, *version);
      std::cout << "cairn-defs: wrote " << written.string() << "\n";
      return 0;
    }
  } catch (const std::exception& e) {
    std::cerr << "cairn-defs: " << e.what() << "\n";
    return 1;
  }
  return Usage();
}
