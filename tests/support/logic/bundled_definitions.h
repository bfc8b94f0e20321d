#pragma once
// The bundled definitions document for the tests that play the game's own data: its text, to
// edit before loading (or without one record), and a load of such a text with the game's record
// types.

#include <fstream>
#include <iterator>
#include <sstream>
#include <memory>
#include <string>

#include "core/defs/definition_catalogue.h"
#include "core/defs/definitions.h"
#include "logic/game_library.h"
#include "tests/support/source_paths.h"

namespace cairn::testsupport {

inline std::string BundledDefinitionsText() {
  std::ifstream in(testsupport::BundledDefinitionsPath(), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The bundled text less the record of the id given (the document holds a record a line); the whole
// text for an empty id.
inline std::string BundledDefinitionsTextWithout(const std::string& id) {
  std::ifstream in(testsupport::BundledDefinitionsPath(), std::ios::binary);
  std::stringstream text;
  const std::string record = "{\"id\": \"\\\"" + id + "\\\"\"";
  for (std::string line; std::getline(in, line);) {
    if (id.empty() || line.find(record) == std::string::npos) text << line << "\n";
  }
  return text.str();
}

inline std::shared_ptr<Definitions> LoadGameDocument(const std::string& text, int32_t version) {
  // One catalogue of the game's record types serves every load.
  static const DefinitionCatalogue catalogue = [] {
    DefinitionCatalogue c;
    RegisterGameDefinitionTypes(c);
    return c;
  }();
  return std::make_shared<Definitions>(Definitions::FromDocument(text, catalogue, version));
}

}  // namespace cairn::testsupport
