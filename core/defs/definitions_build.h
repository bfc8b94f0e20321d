#pragma once
// The store's indexes built with rules beyond the base build's (Definitions::Init), for a reader
// that wants them: the client's start-up builds its store this way.
//
//   DefinitionsBuildOptions options;
//   options.OneCollectionPerType = true;
//   options.OnCollection = [](size_t at) { ... };   // progress, from the reading threads
//   auto store = std::make_shared<MyStore>(BuildDefinitionsIndexes(document->Collections(), catalogue, options), 7);
//
// The build is the base build in every other respect: the same reading (on up to eight
// threads), the same checks and the same messages; a failed build throws DefinitionsError and
// leaves nothing behind.

#include <cstddef>
#include <functional>
#include <span>

#include "core/defs/definitions.h"

namespace cairn {

class DefinitionCatalogue;
struct ConcreteDefinitionCollection;

struct DefinitionsBuildOptions {
  // A record class's records stand in one collection: a class named by a second collection is
  // refused, naming both.
  bool OneCollectionPerType = false;
  // Told the position of each collection once, in document order, as the reading reaches it:
  // the first before any record is read, the last before the build ends. Called on the reading
  // threads, one call at a time; it must not throw.
  std::function<void(std::size_t collection)> OnCollection;
  // The threads that read the records, the caller's among them; 0: as many as the records and
  // the cores call for, up to eight. The helpers are the program's (its own thread alone reads
  // while another build has them).
  std::size_t Threads = 0;
};

DefinitionsIndexes BuildDefinitionsIndexes(std::span<const ConcreteDefinitionCollection> data,
                                           const DefinitionCatalogue& catalogue, const DefinitionsBuildOptions& options);

}  // namespace cairn
