#pragma once
// The definitions document assembled from a project's source folders, for development: the
// game never calls any of this (the cairn-defs command does). Below the source folder:
//   Assets/Definitions/*.json                one collection object per file ("Export.json",
//                                            a document written here, is left out);
//   Assets/Def/LocationObjectsMaps/*.txt     one island object map per file: a record
//                                            {"id": "\"<file name>\"", "mapData": <the text>}
//                                            of CommonModules.LocationObjectsMapDef;
//   Assets/Resources/globalMapRoadData.txt   the global map's road points, one record of
//                                            CommonModules.GlobalMapTravelPoints.
// Files are taken in the order of their names. The document is the collections of the first
// folder, then one collection of the maps, then one of the road points.
//
//   const nlohmann::ordered_json document = GetCombinedDefsFromReses(source);
//   MakeDefintiionsForNetworkUpload(source, 7, "Definitions");   // "Definitions/Export.7.jd"
//
// Every fault (a missing folder or file, a file that is not JSON, road points that do not read
// as their record) is a DefinitionsExportError naming the file.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace cairn {

class Definitions;

namespace defs_tool {

class DefinitionsExportError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The collections of the document, in order (see above).
nlohmann::ordered_json GetCombinedDefsFromReses(const std::filesystem::path& source);

// The assembled document built as the client builds its store (one collection per record
// class) and checked as the game checks it, under a new definitions version each time (a
// random number from 1 to 100499), so that a core given it adapts its save as to changed
// definitions. Throws DefinitionsError with the reader's message.
std::shared_ptr<Definitions> SynchronousLoad(const std::filesystem::path& source);

// Writes the assembled document, indented, to name (its folder made when missing), after
// building it as SynchronousLoad does: a document that cannot build is not written.
void MakeDefintiionsForNetworkUpload(const std::filesystem::path& source, const std::filesystem::path& name);
// The same to "<folder>/Export.<version>.jd", the name the content network serves it under
// (compressed, with ".gz"); returns that path.
std::filesystem::path MakeDefintiionsForNetworkUpload(const std::filesystem::path& source, int32_t version,
                                                     const std::filesystem::path& folder = {});

}  // namespace defs_tool
}  // namespace cairn
