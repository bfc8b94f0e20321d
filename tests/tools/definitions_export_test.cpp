// The development tool that assembles the definitions document from a project's source folders:
// the bundled document split into such folders comes back whole (its maps from their own files,
// the road points read as their record), builds as the client builds it, and is written for the
// content network; faults name their file, and a document that cannot build is not written.

#include "tools/defs/definitions_export.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "client/boot/tasks/definitions_load_task.h"
#include "core/defs/definitions.h"
#include "core/defs/definitions_document.h"
#include "tests/support/source_paths.h"
#include "tests/support/temp_folder.h"

namespace cairn::defs_tool {
namespace {

using Json = nlohmann::ordered_json;

void Write(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

std::string Read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

constexpr const char* kRoads =
    R"({"Points": {"0": {"Id": 0, "Position": {"X": 0, "Y": 0, "Z": 0}, "Transitions": [1]},
                   "1": {"Id": 1, "Position": {"X": 5, "Y": 0, "Z": 0}, "Transitions": [0]}}})";

// The bundled document as source folders: a file per collection (named so that their order is
// the document's), a file per island map, and the road points.
struct Project {
  test::TempFolder folder{"defs-project"};
  Json bundled = Json::parse(Read(testsupport::BundledDefinitionsPath()));

  Project() {
    int at = 0;
    for (const Json& collection : bundled) {
      if (collection["TypeName"] == "CommonModules.LocationObjectsMapDef") {
        for (const Json& record : collection["Data"]) {
          Write(folder / "Assets/Def/LocationObjectsMaps" / (Json::parse(record["id"].get<std::string>()).get<std::string>() + ".txt"),
                record["mapData"].get<std::string>());
        }
        continue;
      }
      char name[16];
      std::snprintf(name, sizeof name, "%03d.json", at++);
      Write(folder / "Assets/Definitions" / name, collection.dump(2));
    }
    Write(folder / "Assets/Definitions/Export.json", "[not even JSON");
    Write(folder / "Assets/Resources/globalMapRoadData.txt", kRoads);
  }
  const std::filesystem::path& Source() const { return folder.Path(); }
};

TEST(DefinitionsExport, TheSourceFoldersMakeTheDocumentBackWithItsMapsAndRoadPoints) {
  Project project;
  const Json document = GetCombinedDefsFromReses(project.Source());
  ASSERT_EQ(document.size(), project.bundled.size() + 1) << "every collection, and the road points";
  EXPECT_EQ(document[document.size() - 2]["TypeName"], "CommonModules.LocationObjectsMapDef");
  EXPECT_EQ(document.back()["TypeName"], "CommonModules.GlobalMapTravelPoints");
  EXPECT_EQ(document.back()["Data"][0], Json::parse(kRoads));

  const std::shared_ptr<Definitions> store = SynchronousLoad(project.Source());
  const std::shared_ptr<Definitions> bundled =
      ClientDefinitions::Initialize(*DefinitionsDocument::Parse(project.bundled.dump()), ClientRecordTypes(), 1);
  const auto names = [](const Definitions& d) {
    const auto ids = d.GetAllWithIdItemsNames();
    return std::set<std::string>(ids.begin(), ids.end());
  };
  EXPECT_EQ(names(*store), names(*bundled)) << "the same records, the maps among them";
  EXPECT_GE(store->Version(), 1);
  EXPECT_LE(store->Version(), 100499);
}

TEST(DefinitionsExport, TheUploadIsTheIndentedDocumentUnderItsVersionsName) {
  Project project;
  test::TempFolder out("defs-out");
  const std::filesystem::path written = MakeDefintiionsForNetworkUpload(project.Source(), 7, out / "Definitions");
  EXPECT_EQ(written, out / "Definitions" / "Export.7.jd");
  const std::string text = Read(written);
  EXPECT_EQ(Json::parse(text), GetCombinedDefsFromReses(project.Source()));
  EXPECT_NE(text.find("\n  {\n    \"TypeName\""), std::string::npos) << "indented";
  EXPECT_NO_THROW(ClientDefinitions::Initialize(*DefinitionsDocument::Parse(text), ClientRecordTypes(), 7));
}

TEST(DefinitionsExport, FaultsNameTheirFileAndABrokenDocumentIsNotWritten) {
  struct Case {
    const char* name;
    const char* file;  // below the source folder
    std::string text;  // empty: the file is removed
    const char* message;
  };
  const Case cases[] = {
      {"a collection that is not JSON", "Assets/Definitions/000.json", "{", "000.json: it is not JSON: "},
      {"no road points", "Assets/Resources/globalMapRoadData.txt", "", "globalMapRoadData.txt: there is no such file"},
      {"road points of another shape", "Assets/Resources/globalMapRoadData.txt", R"({"Points": [1]})",
       "globalMapRoadData.txt: member 'Points': expected an object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Project project;
    if (c.text.empty()) std::filesystem::remove(project.folder / c.file);
    else Write(project.folder / c.file, c.text);
    try {
      GetCombinedDefsFromReses(project.Source());
      ADD_FAILURE() << "assembled";
    } catch (const DefinitionsExportError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
  Project project;
  // A second collection of the items' class: the client's build refuses it.
  Write(project.folder / "Assets/Definitions/999.json", project.bundled[0].dump());
  test::TempFolder out("defs-out");
  EXPECT_THROW(MakeDefintiionsForNetworkUpload(project.Source(), out / "Export.json"), DefinitionsError);
  EXPECT_FALSE(std::filesystem::exists(out / "Export.json"));
}

}  // namespace
}  // namespace cairn::defs_tool
