#pragma once
// A definitions document parsed and split into its collections, ready for a build: the parse
// and the build can then run apart (the client parses a downloaded document as it arrives and
// builds its store later, off the frame). The collections view the parsed document, which this
// object owns, so it stays where it was made (it is handed out shared).
//
//   std::shared_ptr<const DefinitionsDocument> document = DefinitionsDocument::Parse(text);
//   DefinitionsIndexes indexes = BuildDefinitionsIndexes(document->Collections(), catalogue, options);
//
// The text is read as Definitions::FromDocument reads it: a leading byte-order mark is no part of
// it, malformed UTF-8 reads as U+FFFD, and a syntax fault is reported with its byte, line and
// column and the collection and record it lies in.

#include <cstddef>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include <simdjson.h>

#include "core/defs/definitions_reader.h"

namespace cairn {

class DefinitionsDocument {
 public:
  // Throws DefinitionsError for a text that is no definitions document.
  static std::shared_ptr<const DefinitionsDocument> Parse(std::string_view text);

  DefinitionsDocument(const DefinitionsDocument&) = delete;
  DefinitionsDocument& operator=(const DefinitionsDocument&) = delete;

  std::span<const ConcreteDefinitionCollection> Collections() const noexcept { return collections_; }
  // The length of the text it was read from.
  std::size_t Bytes() const noexcept { return bytes_; }

 private:
  DefinitionsDocument() = default;

  simdjson::dom::parser parser_;
  std::vector<ConcreteDefinitionCollection> collections_;
  std::size_t bytes_ = 0;
};

namespace defs_detail {
// Parses a document's text with parser (see above) and splits it into its collections.
std::vector<ConcreteDefinitionCollection> ParseDocument(std::string_view json, simdjson::dom::parser& parser);
}  // namespace defs_detail

}  // namespace cairn
