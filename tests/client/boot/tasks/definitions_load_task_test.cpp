// The definitions step: the client's build (one collection per record class, the status of each
// collection reaching the holder on the main thread while the build runs off the frame), the
// resource loaders (their versions, and their faults final), the editor's loader, and the
// network loader with its cache, over the scripted web transport. These also run under
// ThreadSanitizer.

#include "client/boot/tasks/definitions_load_task.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "client/boot/definitions_loading.h"
#include "core/defs/definitions_document.h"
#include "core/defs/hashed_id.h"
#include "core/defs/item_defs.h"
#include "engine/async/thread_synchronizer.h"
#include "engine/web/web_request.h"
#include "logic/items/equipment_defs.h"
#include "platform/compression/gzip.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/source_paths.h"

namespace cairn {
namespace {

using Store = std::shared_ptr<Definitions>;

// "[{items...}, ...]": one collection of items per list of ids.
std::string ItemsDocument(const std::vector<std::vector<std::string>>& collections) {
  // Builds the text by hand so a test can ask for faulty shapes. {{"wood"}, {"stone"}} gives two
  // collections of the same record type with one item each, {{"wood", "wood"}} gives one
  // collection with a repeated id, and an empty list gives "[]".
  std::string text = "[";
  for (size_t c = 0; c < collections.size(); ++c) {
    if (c) text += ",";
    text += R"({"TypeName": "SharedLogic.Defs.Items.GameItemDef", "Data": [)";
    for (size_t i = 0; i < collections[c].size(); ++i) {
      if (i) text += ",";
      // An id is a JSON string held inside another JSON string, hence the escaped inner quotes:
      // wood is written as "\"wood\"". The numbers are written as strings too.
      text += R"({"id": "\")" + collections[c][i] + R"(\"", "rarity": "0", "stackSize": "10"})";
    }
    text += "]}";
  }
  return text + "]";
}

// Three collections of three record classes.
const std::string kThreeCollections =
    R"([{"TypeName": "SharedLogic.Defs.Items.GameItemDef", "Data": [{"id": "\"wood\"", "rarity": "0", "stackSize": "50"}]},
        {"TypeName": "CommonModules.Weapon", "Data": []},
        {"TypeName": "CommonModules.ArmorDef", "Data": []}])";

// Binary mode returns the bytes as they are on disk, which the comparisons with downloaded text
// rely on. A file that cannot be opened gives an empty string and no error.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The game's own document, which passes the game's checks.
const std::string& Bundled() {
  // Read from disk on the first call and kept for the rest of the process, so the reference handed
  // out stays valid.
  static const std::string text = ReadFile(testsupport::BundledDefinitionsPath());
  return text;
}

// The bundled document with another stack size for wood, to tell two documents apart.
std::string BundledWithWoodStack(int stack) {
  // Works on a copy, because Bundled() hands out the one shared text.
  std::string text = Bundled();
  const std::string wood = R"({"id": "\"wood\"", "rarity": "0", "stackSize": "50"})";
  const size_t at = text.find(wood);
  // The search is for the exact wording, spacing and key order included. Should the bundled record
  // be written differently, this check fails and replace then throws std::out_of_range.
  EXPECT_NE(at, std::string::npos);
  return text.replace(at, wood.size(), R"({"id": "\"wood\"", "rarity": "0", "stackSize": ")" + std::to_string(stack) + "\"}");
}

// What a status holder was told, and whether on the main thread.
class Statuses final : public auth::IStatusHolder {
 public:
  // gone, when given, turns true as the world goes; what is told after that is only counted.
  explicit Statuses(engine::World& world, std::shared_ptr<const bool> gone = nullptr)
      : world_(&world), gone_(std::move(gone)) {}
  void SetStatus(const std::string& status) override {
    // Looked at first, because world_ points to a destroyed world once the flag is true and must
    // not be followed any more.
    if (gone_ && *gone_) {
      ++afterTheWorld;
      return;
    }
    shown.push_back(status);
    // Pushed together with the text above, so entry i of onMain tells the thread on which entry i
    // of shown was set.
    onMain.push_back(world_->MainThread().OnThread());
  }
  std::vector<std::string> shown;
  std::vector<bool> onMain;
  int afterTheWorld = 0;

 private:
  // Not owned, so it is valid only while the world lives; gone_ is shared and can still be read
  // after that.
  engine::World* world_;
  std::shared_ptr<const bool> gone_;
};

// Among a world's statics: goes with them.
struct GoneWithTheWorld {
  std::shared_ptr<bool> gone;
  ~GoneWithTheWorld() {
    // The pointer stays null in a world whose test never set it, and there is then nothing to
    // tell.
    if (gone) *gone = true;
  }
};

class DefinitionsStepTest : public engine::test::EngineTest {
 protected:
  Statuses statuses{world};

  // Frames until done holds, for at most a bounded real time (a build runs on a thread of its own).
  bool StepUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The condition is tested before the clock, so an end reached during the last frame still
    // counts as success.
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      Step();
      // Gives the build's own thread a chance to run, since this loop would otherwise spin through
      // frames without pause.
      std::this_thread::yield();
    }
    return true;
  }
  bool RunToEnd(const async::Task<Store>& task) {
    if (!StepUntil([&] { return task.IsCompleted(); })) return false;
    Step();  // the task's own end reaches its status
    return true;
  }
  Store Built(DefinitionsLoadTask& task) {
    // Attached before Run, so that the very first status is caught.
    task.SetStatusHolder(&statuses);
    const async::Task<Store> running = task.Run();
    EXPECT_TRUE(RunToEnd(running));
    // A step that failed gives a null store, which the caller's assertion turns into a test
    // failure.
    return running.IsCompletedSuccessfully() ? running.Result() : nullptr;
  }
  std::exception_ptr Failure(DefinitionsLoadTask& task) {
    const async::Task<Store> running = task.Run();
    EXPECT_TRUE(RunToEnd(running));
    // The failure is expected here, so the errors it logged are taken out of the log and do not
    // count against the test.
    TakeErrors();
    return running.Exception();
  }
};

TEST_F(DefinitionsStepTest, TheBundledDocumentBuildsAsVersion5742WithEachCollectionsStatusInTurn) {
  app.Resources().AddTextFile("Definitions", testsupport::BundledDefinitionsPath());
  DefinitionsFromResourcesLoader task(world);
  const Store store = Built(task);
  ASSERT_TRUE(store);
  // The number comes with the loader and not from the document: the editor's loader reads this
  // same text further down and calls it version 3199.
  EXPECT_EQ(store->Version(), 5742);
  EXPECT_NE(store->Get<GameItemDef>(GameItemHashName("wood")), nullptr);
  const size_t collections = store->CountsByType().size();
  std::vector<std::string> expected;
  // The texts count from zero and stop one short of the total. With three collections they run
  // (0/3), (1/3), (2/3), and "(3/3)" is not shown.
  for (size_t i = 0; i < collections; ++i) expected.push_back(InitializingDefinitionsText(i, collections));
  EXPECT_EQ(statuses.shown, expected);
  // One true per collection: each status arrived on the main thread although the build itself runs
  // off it.
  EXPECT_EQ(statuses.onMain, std::vector<bool>(collections, true));
}

TEST_F(DefinitionsStepTest, TheClientsBuildTellsEveryCollectionAndTakesEachClassFromOneCollection) {
  {
    SCOPED_TRACE("three collections");
    // The version, 11 here, is handed in by the caller and comes back unchanged from the store.
    const async::Task<Store> building = ClientDefinitions::InitializeAsync(
        world, &statuses, DefinitionsDocument::Parse(kThreeCollections), ClientRecordTypes(), 11);
    ASSERT_TRUE(RunToEnd(building));
    ASSERT_TRUE(building.IsCompletedSuccessfully());
    EXPECT_EQ(building.Result()->Version(), 11);
    EXPECT_EQ(statuses.shown, (std::vector<std::string>{"Initializing definitions (0/3)...", "Initializing definitions (1/3)...",
                                                        "Initializing definitions (2/3)..."}));
    EXPECT_TRUE(building.Result()->GetAll<Weapon>().empty()) << "an empty collection is an empty list";
  }
  {
    SCOPED_TRACE("no collection");
    // The direct form of the build, with no world and no status holder; it returns a finished
    // store or throws.
    const Store store = ClientDefinitions::Initialize(*DefinitionsDocument::Parse("[]"), ClientRecordTypes(), 1);
    EXPECT_TRUE(store->GetAllWithIdItemsNames().empty());
    EXPECT_TRUE(store->CountsByType().empty());
    std::optional<std::string_view> id;
    // Hash 0 is known even to a store built from no collections at all.
    EXPECT_TRUE(store->TryGetStringFromHash(0, id)) << "the null record";
  }
  {
    SCOPED_TRACE("a class in two collections");
    // The same record type stands in collections 0 and 1. The base build accepts that, while the
    // client's build throws and names the later collection, counting from zero.
    const std::string twice = ItemsDocument({{"wood"}, {"stone"}});
    EXPECT_NO_THROW(Definitions::FromDocument(twice, ClientRecordTypes(), 1)) << "the base build takes it";
    try {
      ClientDefinitions::Initialize(*DefinitionsDocument::Parse(twice), ClientRecordTypes(), 1);
      // ADD_FAILURE records the fault without throwing or returning, so the test runs on to its
      // end.
      ADD_FAILURE() << "built";
    } catch (const DefinitionsError& e) {
      EXPECT_EQ(std::string(e.what()),
                "definitions document: collection 1 (SharedLogic.Defs.Items.GameItemDef): its record type already has collection 0");
    }
  }
}

TEST_F(DefinitionsStepTest, AWorldThatGoesWhileItsBuildRunsHearsNothingMore) {
  // A harness of the test's own, because the fixture's world cannot be destroyed in the middle of
  // a test.
  auto own = std::make_unique<engine::test::EngineHarness>();
  const auto gone = std::make_shared<bool>(false);
  // Set before the build begins, so the flag turns true with this world whenever that happens.
  own->world.Statics().Get<GoneWithTheWorld>().gone = gone;
  // Declared outside the harness, so the holder outlives the world and the build can keep its
  // pointer to it.
  Statuses heard(own->world, gone);
  const async::Task<Store> building = ClientDefinitions::InitializeAsync(
      own->world, &heard, DefinitionsDocument::Parse(Bundled()), ClientRecordTypes(), 1);
  // The harness tears down while its world lives, running what was posted by then; the build
  // goes on past the world, and what it tells after that reaches nobody.
  own.reset();
  // Shows that the world really went; without that, a count of zero below would say nothing.
  EXPECT_TRUE(*gone);
  EXPECT_EQ(heard.afterTheWorld, 0);
  // Whether the build ended before the teardown is a matter of timing, and both outcomes are
  // accepted. If it did end, at least one status must have been delivered while the world was
  // there.
  if (building.IsCompleted()) {
    EXPECT_FALSE(heard.shown.empty()) << "an outcome only while the world lived";
  }
}

// Mended: bundled definitions that did not build failed with a plain error, which the start-up
// retried every second for ever. The failure is final and carries the reader's message.
TEST_F(DefinitionsStepTest, ABundledDocumentThatCannotBuildFailsForGoodWithTheReadersMessage) {
  struct Case {
    const char* name;
    std::optional<std::string> text;  // none: no such resource
    std::string message;
  };
  const std::string where = "definitions document \"Definitions\" among the app's resources";
  const std::vector<Case> cases = {
      {"missing", std::nullopt, "no " + where},
      {"not JSON", "[\n  {\"TypeName\": \"SharedLogic.Defs.Items.GameItemDef\", \"Data\": [,]}]",
       where + ": not valid JSON at byte 64 (line 2, column 63), in collection 0 (SharedLogic.Defs.Items.GameItemDef), "
               "record 0: syntax error"},
      {"a class in two collections", ItemsDocument({{"wood"}, {"stone"}}),
       where + ": collection 1 (SharedLogic.Defs.Items.GameItemDef): its record type already has collection 0"},
      {"a duplicate id", ItemsDocument({{"wood", "wood"}}),
       where + ": collection 0 (SharedLogic.Defs.Items.GameItemDef), record 1 (id \"wood\"): duplicate id \"wood\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own world, so the document added for one is not there for the next, and
    // the "missing" case finds no such resource.
    engine::test::EngineHarness own;
    if (c.text) own.world.App().Resources().AddText("Definitions", *c.text);
    DefinitionsFromResourcesLoader task(own.world);
    const async::Task<Store> running = task.Run();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!running.IsCompleted() && std::chrono::steady_clock::now() < deadline) own.driver.Step();
    ASSERT_TRUE(running.IsCompleted());
    own.TakeErrors();
    // Checked before the rethrow below, whose handler takes nothing but FinalStartupError; a
    // failure of another type would escape it.
    EXPECT_TRUE(IsFinalStartupError(running.Exception()));
    try {
      std::rethrow_exception(running.Exception());
    } catch (const FinalStartupError& e) {
      // rfind with position 0 asks whether the text begins with c.message, so details may follow
      // it, such as the parser's own words after "syntax error".
      EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
    }
  }
}

TEST_F(DefinitionsStepTest, TheEditorsDocumentIsReadInTheEditorOnlyAsVersion3199) {
  // The document is present outside the editor too, so the refusal below is owed to the platform
  // and not to a missing resource.
  app.Resources().AddText("Export", Bundled());
  DefinitionsLoadLocalTask outside(world);
  EXPECT_TRUE(IsFinalStartupError(Failure(outside)));

  // The platform is set through the harness's settings callback, so the world is an editor's from
  // the start.
  engine::test::EngineHarness editor([](engine::ApplicationSettings& s) { s.Info.Platform = engine::RuntimePlatform::LinuxEditor; });
  editor.world.App().Resources().AddText("Export", Bundled());
  DefinitionsLoadLocalTask inside(editor.world);
  const async::Task<Store> running = inside.Run();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!running.IsCompleted() && std::chrono::steady_clock::now() < deadline) editor.driver.Step();
  ASSERT_TRUE(running.IsCompletedSuccessfully());
  EXPECT_EQ(running.Result()->Version(), 3199);
}

class NetworkDefinitionsTest : public DefinitionsStepTest {
 protected:
  std::shared_ptr<InGameEventManager> events = std::make_shared<InGameEventManager>(world.MainThread(), engine.log);
  std::shared_ptr<Config> config = [this] {
    ConfigDocument document;
    document.CdnUrl = "https://cdn.test/production/";
    auto made = std::make_shared<Config>(document, ConfigSettings{}, app);
    auto info = std::make_shared<GameVersionInfo>();
    // This 7 reappears in both places a test looks: the cache file d_7.dat and the address ending
    // in Export.7.jd.
    info->DefinitionsVersion = 7;
    made->SetGameVersionInfo(info);
    return made;
  }();
  std::filesystem::path cache = app.PersistentDataPath() / "GameData" / "d_7.dat";

  // Runs a network loader, answering its download with answer (none: no request expected).
  Store Load(std::optional<std::string> answer) {
    DefinitionsLoadFromInternetTask task(world, events, config);
    task.SetStatusHolder(&statuses);
    // Counted anew on each call, because one test may load several times over the same transport.
    const size_t before = engine.web->Sent().size();
    const async::Task<Store> running = task.Run();
    if (answer) {
      // The request appears only after the cache has been tried, which takes an unknown number of
      // frames.
      EXPECT_TRUE(StepUntil([&] { return engine.web->PendingCount() == 1; }));
      engine.web->Respond(200, gzip::Compress(*answer));
    }
    EXPECT_TRUE(RunToEnd(running));
    // With an answer exactly one request was sent, and without one none was, so Load(std::nullopt)
    // proves that the store came from the cache.
    EXPECT_EQ(engine.web->Sent().size(), before + (answer ? 1 : 0));
    return running.IsCompletedSuccessfully() ? running.Result() : nullptr;
  }
  // Finds text anywhere within a line, so a caller can give just the part it cares about.
  bool Logged(const std::string& text) const {
    for (const auto& line : engine.log->Lines())
      if (line.Text.find(text) != std::string::npos) return true;
    return false;
  }
};

TEST_F(NetworkDefinitionsTest, ADownloadThatBuildsIsCachedAndTheNextStartBuildsFromTheCache) {
  // The path is the plain one; the request itself adds ".gz" and a query, as the check on asked
  // shows.
  EXPECT_EQ(DefinitionsLoadFromInternetTask(world, events, config).GetDefinitionNetworkPath(7),
            "https://cdn.test/production/Definitions/Export.7.jd");
  // A stack of 49 where the bundled document has 50 lets the second load prove that its store came
  // from the cached download.
  const std::string document = BundledWithWoodStack(49);
  const Store downloaded = Load(document);
  ASSERT_TRUE(downloaded);
  EXPECT_EQ(downloaded->Version(), 7);
  const std::string asked = engine.web->Sent().back().Url;
  EXPECT_EQ(asked.rfind("https://cdn.test/production/Definitions/Export.7.jd.gz?r=", 0), 0u) << asked;
  EXPECT_EQ(ReadFile(cache), document) << "the text as received";
  // The first text belongs to fetching and the last to building, which is the order in which the
  // step goes through them.
  EXPECT_EQ(statuses.shown.front(), "Loading definitions...");
  EXPECT_EQ(statuses.shown.back().rfind("Initializing definitions (", 0), 0u);
  EXPECT_TRUE(Logged("Definitions of version 7 not found in cache"));
  EXPECT_TRUE(Logged("Definitions of version 7 saved to cache"));

  const Store cached = Load(std::nullopt);
  ASSERT_TRUE(cached);
  EXPECT_EQ(cached->Get<GameItemDef>(GameItemHashName("wood"))->StackSize, 49) << "the downloaded document's store";
  EXPECT_TRUE(Logged("Definitions of version 7 found in cache"));
}

TEST_F(NetworkDefinitionsTest, ACacheThatCannotBuildIsPassedByAndReplacedOnceTheDownloadHasBuilt) {
  struct Case {
    std::string broken;
    std::uintmax_t size;  // the file made this long; 0: as written
  };
  // Three ways for a cache to be unusable: text that is not JSON, valid JSON that the client's
  // build refuses because a record type comes twice, and a file one byte over the size bound.
  for (const Case& c : {Case{"[{", 0}, Case{ItemsDocument({{"wood"}, {"stone"}}), 0},
                        Case{"[", MaxDefinitionsFileBytes + 1}}) {
    SCOPED_TRACE(c.broken);
    // No load has made the folder yet in the first round; in later rounds this does nothing.
    std::filesystem::create_directories(cache.parent_path());
    std::ofstream(cache, std::ios::binary | std::ios::trunc) << c.broken;
    // Growing the file pads it with zero bytes, so the oversized case needs no text of that length
    // in memory.
    if (c.size != 0) std::filesystem::resize_file(cache, c.size);
    const std::string document = BundledWithWoodStack(49);
    ASSERT_TRUE(Load(document));
    const std::vector<std::string> errors = TakeErrors();
    // The step as a whole succeeds, yet the broken cache leaves one error in the log. Taking the
    // errors here also empties the log for the next round.
    ASSERT_EQ(errors.size(), 1u) << "the cache's fault";
    if (c.size != 0) {
      EXPECT_NE(errors[0].find(DefinitionsTooLarge(cache, c.size)), std::string::npos)
          << "held to the bound of every definitions document: " << errors[0];
    }
    EXPECT_EQ(ReadFile(cache), document);
  }
}

TEST_F(NetworkDefinitionsTest, ADownloadThatDoesNotBuildFailsTheStepAndIsNotCached) {
  // Valid JSON, but with one record type in two collections, so the download arrives well and the
  // build is what fails.
  EXPECT_FALSE(Load(ItemsDocument({{"wood"}, {"stone"}})));
  TakeErrors();
  // The cache is written after the build and not on arrival, so a bad download cannot become the
  // next start's cache.
  EXPECT_FALSE(std::filesystem::exists(cache));

  // With no version information there is no version to load, and the step fails with an
  // invalid_argument that names the setting.
  config->SetGameVersionInfo(nullptr);
  DefinitionsLoadFromInternetTask task(world, events, config);
  const std::exception_ptr failure = Failure(task);
  try {
    std::rethrow_exception(failure);
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("_config.GameVersionInfo"), std::string::npos);
  }
}

}  // namespace
}  // namespace cairn
