#include "framework/services/engine_path_extension.h"

#include <cstddef>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "platform/text/utf8.h"

namespace cairn {

namespace {

constexpr std::size_t kEditorSuffixUnits = 7;  // "/Assets"

// The text less its last `units` characters, counted in UTF-16 units as the engine counts them
// (a character beyond the basic plane counts two).
std::string DropLastUnits(std::string_view text, std::size_t units) {
  std::vector<std::size_t> starts;  // byte offset of each character
  std::vector<std::size_t> widths;  // its UTF-16 units
  for (std::size_t i = 0; i < text.size();) {
    const utf8::Decoded d = utf8::DecodeAt(text, i);
    starts.push_back(i);
    widths.push_back(d.CodePoint > 0xFFFF ? 2 : 1);
    i += d.Length;
  }
  std::size_t end = text.size();
  std::size_t dropped = 0;
  for (std::size_t k = starts.size(); k > 0 && dropped < units; --k) {
    dropped += widths[k - 1];
    end = starts[k - 1];
  }
  if (dropped < units) {
    throw std::out_of_range("The data path \"" + std::string(text) + "\" is shorter than the editor's \"/Assets\".");
  }
  return std::string(text.substr(0, end));
}

std::string Beside(const engine::Application& app, std::string_view folder) {
  const std::string data = app.DataPath().generic_string();
  std::string base = app.IsEditor() ? DropLastUnits(data, kEditorSuffixUnits) : data;
  base.append(folder);
  return base;
}

}  // namespace

std::string EnginePathExtension::LibraryPath(const engine::Application& app) { return Beside(app, "/Library"); }

std::string EnginePathExtension::ProjectDataPath(const engine::Application& app) { return Beside(app, "/Data"); }

}  // namespace cairn
