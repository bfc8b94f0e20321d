/*
 * Gathers the game's definitions from a source tree into one JSON array, to be loaded at once into
 * a store or written as a file for upload. Both ways build the same document, run its text through
 * the client's loading code and then the game's checks, so definitions that fail them give neither
 * a store nor a file. The array holds the definition files in name order, then the maps, then the
 * road points.
 */
#include "tools/defs/definitions_export.h"

#include <algorithm>
#include <cstddef>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include <simdjson.h>

#include "client/boot/tasks/definitions_load_task.h"
#include "core/defs/definitions_document.h"
#include "core/defs/definitions_reader.h"
#include "logic/game_library.h"
#include "logic/locations/island_maps.h"
#include "logic/locations/path_finder.h"
#include "platform/fs/durable_file.h"
#include "platform/fs/read_file.h"

namespace cairn::defs_tool {
namespace {

using Json = nlohmann::ordered_json;

constexpr std::size_t kMaxFileBytes = std::size_t{64} << 20;

std::string ReadText(const std::filesystem::path& file) {
  FileRead read = ReadRegularFile(file, kMaxFileBytes);
  if (!read.Content) {
    // A missing file is told apart from other read failures, which bring their own text in
    // Problem.
    throw DefinitionsExportError(file.string() + ": " + (read.Missing ? "there is no such file" : read.Problem));
  }
  return std::move(*read.Content);
}

Json ParseFile(const std::filesystem::path& file) {
  try {
    // ReadText's own errors are no JSON exceptions, so they pass with their message unchanged.
    return Json::parse(ReadText(file));
  } catch (const Json::exception& e) {
    throw DefinitionsExportError(file.string() + ": it is not JSON: " + e.what());
  }
}

// The entries directly in folder whose names end with extension, in the order of their names.
std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& folder, std::string_view extension) {
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) throw DefinitionsExportError(folder.string() + ": there is no such folder");
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().filename().string().ends_with(extension)) files.push_back(entry.path());
  }
  // Directory order is unspecified; without the sort the output could differ between machines.
  std::sort(files.begin(), files.end());
  return files;
}

Json Collection(std::string_view typeName, Json data) {
  Json collection = Json::object();
  collection["TypeName"] = std::string(typeName);
  collection["Data"] = std::move(data);
  return collection;
}

// The road points read as their record, then written back as its members by name.
Json RoadPointsRecord(const std::filesystem::path& file) {
  const std::string text = ReadText(file);
  simdjson::dom::parser parser;
  simdjson::dom::element root;
  simdjson::dom::object object;
  // simdjson's get returns an error code, where nonzero is a failure; the second call runs only
  // when root was filled.
  if (parser.parse(text).get(root) || root.get_object().get(object)) {
    throw DefinitionsExportError(file.string() + ": it is no JSON object");
  }
  try {
    GlobalMapTravelPoints record;
    // Read for its checks alone: a wrong value throws with its path, and the filled record is
    // dropped.
    defs_reader::ReadConstructorRecord(object, record, nullptr);
  } catch (const defs_reader::ValueError& e) {
    throw DefinitionsExportError(file.string() + ": member '" + e.Path + "': " + e.Message);
  }
  const Json parsed = Json::parse(text);
  Json record = Json::object();
  // Members that the record does not name are left behind, and the rest come in the record's
  // order, whatever the file's.
  for (const std::string_view name : ConstructorInfo<GlobalMapTravelPoints>::ParameterNames) {
    record[std::string(name)] = parsed.at(std::string(name));
  }
  return record;
}

}  // namespace

nlohmann::ordered_json GetCombinedDefsFromReses(const std::filesystem::path& source) {
  Json document = Json::array();
  for (const std::filesystem::path& file : FilesIn(source / "Assets" / "Definitions", ".json")) {
    // The stem must match exactly: Export.json is passed over, while Export.12.json has the stem
    // "Export.12" and is taken.
    if (file.stem() == "Export") continue;
    // Each file becomes one element, even when it holds an array itself.
    document.push_back(ParseFile(file));
  }
  Json maps = Json::array();
  for (const std::filesystem::path& file : FilesIn(source / "Assets" / "Def" / "LocationObjectsMaps", ".txt")) {
    Json record = Json::object();
    // The id is JSON text inside a string: for cove.txt the value is "cove" with its quotes, six
    // characters, which the document spells "\"cove\"".
    record["id"] = Json(file.stem().string()).dump();
    record["mapData"] = ReadText(file);
    maps.push_back(std::move(record));
  }
  document.push_back(Collection(ConstructorInfo<LocationObjectsMapDef>::Name, std::move(maps)));
  Json roads = Json::array();
  roads.push_back(RoadPointsRecord(source / "Assets" / "Resources" / "globalMapRoadData.txt"));
  document.push_back(Collection(ConstructorInfo<GlobalMapTravelPoints>::Name, std::move(roads)));
  return document;
}

std::shared_ptr<Definitions> SynchronousLoad(const std::filesystem::path& source) {
  std::random_device seed;
  // Both ends are included, so the random version is never the 0 that the upload check uses.
  std::uniform_int_distribution<int32_t> versions(1, 100499);
  const std::string text = GetCombinedDefsFromReses(source).dump();
  const std::shared_ptr<Definitions> store =
      ClientDefinitions::Initialize(*DefinitionsDocument::Parse(text), ClientRecordTypes(), versions(seed));
  CheckGameDefinitions(*store);
  return store;
}

void MakeDefintiionsForNetworkUpload(const std::filesystem::path& source, const std::filesystem::path& name) {
  const Json document = GetCombinedDefsFromReses(source);
  const std::string text = document.dump(2);
  // The check reads the very text that is written and comes before any change on disk; its store
  // is discarded.
  CheckGameDefinitions(*ClientDefinitions::Initialize(*DefinitionsDocument::Parse(text), ClientRecordTypes(), 0));
  // A bare name such as out.jd has no parent path, so there is no folder to make.
  if (name.has_parent_path()) std::filesystem::create_directories(name.parent_path());
  WriteFileAtomically(name, text + "\n");
}

std::filesystem::path MakeDefintiionsForNetworkUpload(const std::filesystem::path& source, int32_t version,
                                                     const std::filesystem::path& folder) {
  // Version 12 gives Export.12.jd in the folder.
  const std::filesystem::path name = folder / ("Export." + std::to_string(version) + ".jd");
  MakeDefintiionsForNetworkUpload(source, name);
  return name;
}

}  // namespace cairn::defs_tool
