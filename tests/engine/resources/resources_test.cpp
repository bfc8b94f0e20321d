// The built-in resources: templates built on first load and copied live, placeholder pictures
// and sheets, text documents given, from files and from the project's data folder, settings
// records, typed loads, folder loads, the release of what no one holds, and the resources map.

#include "engine/resources/resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/resources/resources_async.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/engine/recorder.h"
#include "tests/support/temp_folder.h"

namespace cairn::engine::test {
namespace {

namespace fs = std::filesystem;

// The record leaves its name unset; the name the settings test reads comes from the path it was
// registered under.
struct ServiceBuildSettings final : Asset {
  int Services = 3;
};

class ResourcesTest : public EngineTest {
 protected:
  // A reference to the application's own store, so what a test registers here is what the engine
  // sees. Googletest builds a new fixture for each test, and with it a new journal.
  Resources& resources = app.Resources();
  Journal journal;
};

// Works for vectors of raw template pointers and of shared pointers alike, since it needs only the
// arrow. The order of the load is kept, so comparisons also check that order, and a null item
// would be dereferenced.
template <typename T>
std::vector<std::string> NamesOf(const std::vector<T>& loaded) {
  std::vector<std::string> out;
  for (const auto& item : loaded) out.push_back(item->Name());
  return out;
}

// The loads share one built tree: the same pointer comes back, a component can be asked for
// directly, and the builder runs once across all of them. Only a copy made by Instantiate comes to
// life.
TEST_F(ResourcesTest, ATemplateIsBuiltOnceAsAnInactiveTreeAndCopiedLive) {
  int builds = 0;
  resources.AddTemplate("UI/HUDView", [&](GameObject& root) {
    ++builds;
    root.AddComponent<Recorder>(journal, "HUD", false);
    // Parented to the root while it is being built, so the child belongs to the template, stays
    // asleep with it and is copied with it.
    world.CreateObject("Stats", &root.GetTransform()).AddComponent<Recorder>(journal, "Stats", false);
  });
  resources.AddTemplate("UI/Shop", [](GameObject&) {});

  GameObject* hud = resources.Load<GameObject>("UI/HUDView");
  ASSERT_NE(hud, nullptr);
  EXPECT_EQ(hud->Name(), "HUDView");
  EXPECT_TRUE(hud->IsTemplate());
  EXPECT_FALSE(hud->ActiveInHierarchy());
  EXPECT_TRUE(hud->GetTransform().Find("Stats")->GetGameObject().IsTemplate());
  EXPECT_EQ(resources.Load<GameObject>("UI/HUDView"), hud);
  EXPECT_EQ(resources.Load<Recorder>("UI/HUDView"), hud->GetComponent<Recorder>()) << "a component of the root";
  EXPECT_EQ(resources.Load<Recorder>("UI/Shop"), nullptr) << "a root without one";
  EXPECT_EQ(builds, 1);
  EXPECT_TRUE(journal.Take().empty()) << "a template never wakes";

  GameObject& copy = world.Instantiate(*hud);
  EXPECT_TRUE(copy.ActiveInHierarchy());
  // The root is awakened and enabled before its child, so a child's Awake can count on its parent
  // having run.
  EXPECT_EQ(journal.Take(), (std::vector<std::string>{"HUD.Awake", "HUD.OnEnable", "Stats.Awake", "Stats.OnEnable"}));

  EXPECT_EQ(NamesOf(resources.LoadAll<GameObject>("UI")), (std::vector<std::string>{"HUDView", "Shop"}));
  // A template whose root lacks the component is left out of the list, not given as null: Shop
  // adds nothing.
  EXPECT_EQ(resources.LoadAll<Recorder>("UI").size(), 1u);
  EXPECT_EQ(resources.Load<GameObject>("UI/Missing"), nullptr);
  EXPECT_EQ(resources.Load<GameObject>("UI"), nullptr) << "a folder is no template";
}

TEST_F(ResourcesTest, ATemplateThatFailsToBuildLeavesNothingAndIsTriedAgain) {
  int builds = 0;
  resources.AddTemplate("Broken", [&](GameObject& root) {
    ++builds;
    // Created before the throw, so the failure happens with a child already in the world that has
    // to be cleared away.
    world.CreateObject("half", &root.GetTransform());
    if (builds == 1) throw std::runtime_error("no such model");
  });
  // The builder asks for the very template it is building. The inner load must report this and
  // return instead of building again, or the two would recurse without end.
  resources.AddTemplate("Loop", [&](GameObject&) { resources.Load<GameObject>("Loop"); });
  // Counted after registering, before any load, since registering a template builds nothing; the
  // count after the failure must come back to this.
  const std::size_t objects = world.ObjectCount();

  EXPECT_EQ(resources.Load<GameObject>("Broken"), nullptr);
  EXPECT_EQ(world.ObjectCount(), objects) << "the half-built tree is gone";
  EXPECT_EQ(TakeErrors(), (std::vector<std::string>{"The template \"Broken\" cannot be built: no such model"}));
  // A failure is not remembered as the result, so the second load runs the builder again, which
  // now succeeds.
  EXPECT_NE(resources.Load<GameObject>("Broken"), nullptr);
  EXPECT_EQ(builds, 2);

  EXPECT_NE(resources.Load<GameObject>("Loop"), nullptr) << "the outer load still builds";
  EXPECT_EQ(TakeErrors(), (std::vector<std::string>{"The template \"Loop\" loads itself while it is being built"}));
}

// A picture gives both a sprite and a texture under one path. A sheet gives several sprites cut
// from one texture.
TEST_F(ResourcesTest, PicturesAreNamedPlaceholdersAndSheetsHoldSeveral) {
  resources.AddPicture("Atlasses/GameItems/wood_icon");
  resources.AddPicture("Atlasses/GameItems/stone_icon", 128, 32);
  resources.AddPicture("Atlasses/GameItems/Rare/gem_icon");
  resources.AddSpriteSheet("Atlasses/minimapAtlas", {"marker_home", "marker_boss"});

  const std::shared_ptr<Sprite> wood = resources.Load<Sprite>("Atlasses/GameItems/wood_icon");
  ASSERT_TRUE(wood);
  EXPECT_EQ(wood->Name(), "wood_icon");
  EXPECT_EQ(wood->GetRect(), Rect(0, 0, 64, 64));
  EXPECT_EQ(wood->Pivot(), Vector2(0.5f, 0.5f));
  // Shared pointers compare by address, so this demands the same texture object, not merely an
  // equal one.
  EXPECT_EQ(wood->Texture(), resources.Load<Texture2D>("Atlasses/GameItems/wood_icon"));
  EXPECT_EQ(resources.Load<Sprite>("Atlasses/GameItems/wood_icon"), wood) << "loaded once";
  EXPECT_EQ(resources.Load<Sprite>("Atlasses/GameItems/stone_icon")->GetRect(), Rect(0, 0, 128, 32));
  EXPECT_EQ(resources.Load<TextAsset>("Atlasses/GameItems/wood_icon"), nullptr) << "not a text";

  const auto sheet = resources.LoadAll<Sprite>("Atlasses/minimapAtlas");
  EXPECT_EQ(NamesOf(sheet), (std::vector<std::string>{"marker_home", "marker_boss"}));
  // Sprites of a sheet sit side by side in cells of 64, so the second starts at x = 64.
  EXPECT_EQ(sheet[1]->GetRect(), Rect(64, 0, 64, 64));
  EXPECT_EQ(sheet[0]->Texture(), sheet[1]->Texture());
  EXPECT_EQ(resources.Load<Sprite>("Atlasses/minimapAtlas")->Name(), "marker_home") << "a sheet loads as its first";

  // A folder load accepts a trailing slash, though registering a path with one is refused. Sorting
  // uses the whole path, which puts Rare/gem_icon before stone_icon.
  EXPECT_EQ(NamesOf(resources.LoadAll<Sprite>("Atlasses/GameItems/")),
            (std::vector<std::string>{"gem_icon", "stone_icon", "wood_icon"}))
      << "every picture below the folder, in path order";
  // Three pictures and two sheet sprites make five sprites. The sheet's two share a texture, so
  // there are only four textures.
  EXPECT_EQ(resources.LoadAll<Sprite>("Atlasses").size(), 5u);
  EXPECT_EQ(resources.LoadAll<Texture2D>("Atlasses").size(), 4u);
  // Atlas is the beginning of Atlasses but not the whole folder name, so a plain prefix comparison
  // would wrongly find all five.
  EXPECT_TRUE(resources.LoadAll<Sprite>("Atlas").empty()) << "a folder is a whole segment";
}

TEST_F(ResourcesTest, TextDocumentsComeFromTextsFilesAndTheProjectData) {
  const cairn::test::TempFolder files("texts");
  resources.AddText("News", "today");
  // Asserted because the Version and definitions documents read below come from this folder.
  ASSERT_GT(resources.AddTextFolder(app.DataPath()), 0u);
  // Differs from the data folder's own definitions only in its capital letter. Paths are
  // case-sensitive, so the two live side by side and hold the same text.
  resources.AddTextFile("Definitions", app.DataPath() / "definitions.json");
  // Neither this file nor the next exists yet. Registering does not look for the file; a missing
  // one shows up only at load.
  resources.AddTextFile("Offers", files / "Offers.json");
  resources.AddTextFile("Gone", files / "gone.json");
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // load below.
  std::ofstream(files / "Offers.json") << R"({"cdnUrl": "https://cdn.example/"})";  // read when loaded

  EXPECT_EQ(resources.Load<TextAsset>("News")->Text(), "today");
  EXPECT_EQ(resources.Load<TextAsset>("Version")->Text(), "3231") << "the build number among the project's data";
  const auto definitions = resources.Load<TextAsset>("Definitions");
  ASSERT_TRUE(definitions);
  EXPECT_EQ(definitions->Name(), "Definitions");
  // Opened as binary so that line endings are compared as they are in the file, on platforms that
  // would translate them too.
  std::ifstream bundled(app.DataPath() / "definitions.json", std::ios::binary);
  EXPECT_EQ(definitions->Text(), std::string(std::istreambuf_iterator<char>(bundled), {}));
  EXPECT_EQ(resources.Load<TextAsset>("definitions")->Text(), definitions->Text()) << "the data folder's own file";
  EXPECT_EQ(resources.Load<TextAsset>("Offers")->Text(), R"({"cdnUrl": "https://cdn.example/"})");
  EXPECT_EQ(resources.Load<TextAsset>("Offers")->Bytes().size(), 34u);

  EXPECT_EQ(resources.Load<TextAsset>("Gone"), nullptr);
  const auto errors = TakeErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("The text document \"Gone\" cannot be loaded: there is no file"), std::string::npos) << errors[0];
  // The bare reason, without the sentence around it that goes to the error log.
  EXPECT_EQ(resources.LoadFailure("Gone"), "there is no file " + (files / "gone.json").string())
      << "a loader can tell its reader why";
  // Nothing was registered here, which is told apart from a registered document that fails: null
  // comes back, but with no error and no failure text.
  EXPECT_EQ(resources.Load<TextAsset>("Nowhere"), nullptr);
  EXPECT_TRUE(TakeErrors().empty()) << "a path with nothing there is no error";
  EXPECT_EQ(resources.LoadFailure("Nowhere"), "");
  EXPECT_EQ(resources.LoadFailure("Offers"), "");
}

// A text made by the game's own reader: its text, or its refusal as the load's failure until a
// later load succeeds.
TEST_F(ResourcesTest, ATextSourcesRefusalIsTheLoadsFailure) {
  // Captured by reference, so changing it later changes what the registered source does on its
  // next run.
  bool refuse = true;
  resources.AddTextSource("Sourced", [&refuse]() -> std::string {
    if (refuse) throw std::runtime_error("the document is 9 bytes, more than the 8 it may hold");
    return "fits";
  });
  EXPECT_EQ(resources.Load<TextAsset>("Sourced"), nullptr);
  EXPECT_EQ(resources.LoadFailure("Sourced"), "the document is 9 bytes, more than the 8 it may hold");
  EXPECT_EQ(TakeErrors().size(), 1u);
  refuse = false;
  // The refusal was not kept in place of the text: this load runs the source again, and its
  // success clears the recorded failure.
  ASSERT_TRUE(resources.Load<TextAsset>("Sourced"));
  EXPECT_EQ(resources.Load<TextAsset>("Sourced")->Text(), "fits");
  EXPECT_EQ(resources.LoadFailure("Sourced"), "");
}

TEST_F(ResourcesTest, AFolderOfTextsTakesEachFileUnderItsPathWithoutExtension) {
  const cairn::test::TempFolder root("text-folder");
  fs::create_directories(root / "Localization");
  // Names that begin with a dot are skipped, folders with all they contain as well as files. Four
  // files are written but only two are taken.
  fs::create_directories(root / ".git");
  std::ofstream(root / "Config_Staging.json") << "staging";
  std::ofstream(root / "Localization" / "en.txt") << "hello";
  std::ofstream(root / ".hidden.json") << "no";
  std::ofstream(root / ".git" / "HEAD") << "no";
  EXPECT_EQ(resources.AddTextFolder(root.Path()), 2u);
  EXPECT_EQ(resources.Load<TextAsset>("Config_Staging")->Text(), "staging");
  EXPECT_EQ(resources.Load<TextAsset>("Localization/en")->Text(), "hello");
  EXPECT_FALSE(resources.Contains(".hidden"));

  // Without their extensions both files would be Config, and one path can hold only one text.
  const cairn::test::TempFolder twice("text-twice");
  std::ofstream(twice / "Config.json") << "a";
  std::ofstream(twice / "Config.txt") << "b";
  // A separate store on the same world, so the refused folder is tried against one that holds
  // nothing yet.
  Resources other(world);
  EXPECT_THROW(other.AddTextFolder(twice.Path()), std::invalid_argument);
  EXPECT_FALSE(other.Contains("Config")) << "nothing of a refused folder is taken";
}

TEST_F(ResourcesTest, SettingsRecordsAreMadeByTheirFactoryAndLoadedByType) {
  resources.AddAsset("ServiceBuildSettings", [] { return std::make_shared<ServiceBuildSettings>(); });
  // A factory that returns null is a failed load with its own error, not a resource that is
  // quietly absent.
  resources.AddAsset("Empty", [] { return std::shared_ptr<Asset>(); });
  const auto settings = resources.Load<ServiceBuildSettings>("ServiceBuildSettings");
  ASSERT_TRUE(settings);
  EXPECT_EQ(settings->Services, 3);
  EXPECT_EQ(settings->Name(), "ServiceBuildSettings");
  // Asking by the base type finds the same record, while asking for an unrelated type gives null
  // without an error.
  EXPECT_EQ(resources.Load<Asset>("ServiceBuildSettings"), settings);
  EXPECT_EQ(resources.Load<TextAsset>("ServiceBuildSettings"), nullptr);
  EXPECT_EQ(resources.Load<Asset>("Empty"), nullptr);
  EXPECT_EQ(TakeErrors(), (std::vector<std::string>{"The asset \"Empty\" cannot be loaded: its factory made nothing"}));
}

TEST_F(ResourcesTest, RegistrationRefusesBadPathsAndASecondResourceOfAKind) {
  // Refused are an empty path, a slash at either end, an empty segment, a backslash, and the
  // segments . and .. wherever they stand.
  for (const std::string path : {"", "/UI", "UI/", "UI//HUD", "UI\\HUD", "UI/../HUD", "./UI"}) {
    EXPECT_THROW(resources.AddPicture(path), std::invalid_argument) << path;
  }
  resources.AddPicture("IconCopseLocation");
  // Uniqueness holds for each kind separately, so a picture, a template and a text may share one
  // path; the typed load picks between them.
  resources.AddTemplate("IconCopseLocation", [](GameObject&) {});
  resources.AddText("IconCopseLocation", "and a text");
  // A sheet needs at least one sprite. The refusal must not take the path, since the next line
  // registers a sheet there.
  EXPECT_THROW(resources.AddSpriteSheet("Sheet", {}), std::invalid_argument);
  resources.AddSpriteSheet("Sheet", {"a"});
  resources.AddAsset("ServiceBuildSettings", [] { return std::make_shared<ServiceBuildSettings>(); });
  // A second one of a kind, whatever its content, is refused naming its kind and path; the first
  // stays as it was.
  struct Second {
    const char* kind;
    std::function<void()> add;
    const char* error;
  };
  const Second seconds[] = {
      {"template", [&] { resources.AddTemplate("IconCopseLocation", [](GameObject& root) { root.SetTag("Player"); }); },
       "a second template at the resource path \"IconCopseLocation\""},
      {"picture", [&] { resources.AddPicture("IconCopseLocation", 8, 8); },
       "a second picture at the resource path \"IconCopseLocation\""},
      {"text", [&] { resources.AddText("IconCopseLocation", "again"); },
       "a second text document at the resource path \"IconCopseLocation\""},
      {"sprite sheet", [&] { resources.AddSpriteSheet("Sheet", {"b"}); },
       "a second sprite sheet at the resource path \"Sheet\""},
      {"asset", [&] { resources.AddAsset("ServiceBuildSettings", [] { return std::make_shared<ServiceBuildSettings>(); }); },
       "a second asset at the resource path \"ServiceBuildSettings\""},
  };
  for (const Second& second : seconds) {
    SCOPED_TRACE(second.kind);
    try {
      second.add();
      ADD_FAILURE() << "a second " << second.kind << " at one path";
    } catch (const std::invalid_argument& e) {
      // The whole message is compared, so any change of wording in these errors has to be made
      // here too.
      EXPECT_STREQ(e.what(), second.error);
    }
  }
  EXPECT_NE(resources.Load<Sprite>("IconCopseLocation"), nullptr);
  ASSERT_NE(resources.Load<GameObject>("IconCopseLocation"), nullptr);
  // The refused builder would have tagged its root Player, so this shows which of the two builders
  // ran.
  EXPECT_NE(resources.Load<GameObject>("IconCopseLocation")->Tag(), "Player") << "the first builder stays";
  EXPECT_EQ(resources.Load<TextAsset>("IconCopseLocation")->Text(), "and a text");
  EXPECT_EQ(NamesOf(resources.LoadAll<Sprite>("Sheet")), std::vector<std::string>{"a"});
}

TEST_F(ResourcesTest, ReleasingTakesOnlyWhatNoOneElseHolds) {
  resources.AddText("News", "today");
  resources.AddPicture("Banner");
  std::shared_ptr<TextAsset> news = resources.Load<TextAsset>("News");
  std::shared_ptr<Sprite> banner = resources.Load<Sprite>("Banner");
  // Held weakly on purpose: a shared pointer here would itself keep the texture from being
  // released.
  const std::weak_ptr<Texture2D> bannerTexture = resources.Load<Texture2D>("Banner");

  // Zero although no one holds the texture directly: the sprite does, and that counts as being in
  // use.
  EXPECT_EQ(resources.ReleaseUnused(), 0u) << "both are held";
  EXPECT_EQ(resources.Load<TextAsset>("News"), news);

  const std::weak_ptr<TextAsset> oldNews = news;
  // The store is now the only owner, so the next release can drop this text and nothing else.
  news.reset();
  EXPECT_EQ(resources.ReleaseUnused(), 1u);
  EXPECT_TRUE(oldNews.expired());
  // The temporary pointer is gone after this line, leaving the new copy held by the store alone.
  // That is the third item counted below.
  EXPECT_EQ(resources.Load<TextAsset>("News")->Text(), "today") << "made anew";
  EXPECT_EQ(resources.Load<Texture2D>("Banner"), bannerTexture.lock()) << "a held sprite keeps its texture";

  banner.reset();
  // The texture becomes free only once its sprite is gone, yet one call must release both. A
  // single pass that met the texture first would leave it behind.
  EXPECT_EQ(resources.ReleaseUnused(), 3u) << "the banner's texture and sprite, and the news loaded again";
  EXPECT_TRUE(bannerTexture.expired());
}

TEST_F(ResourcesTest, TheResourcesMapListsEveryResourceByItsBareName) {
  resources.AddPicture("Atlasses/GameItems/wood_icon");
  resources.AddSpriteSheet("Atlasses/minimapAtlas", {"marker_home"});
  resources.AddTemplate("UI/HUDView", [](GameObject&) {});
  resources.AddResourceMapDocument();
  // A sheet appears under its own name as a plain entry and again through each of its sprites,
  // whose entries point at the sheet's path and carry the sprite flag. The map document lists
  // itself as well.
  const ResourceMap expected{
      {"HUDView", {"HUDView", "UI/HUDView", false}},
      {"ResourcesMap", {"ResourcesMap", "ResourcesMap", false}},
      {"marker_home", {"marker_home", "Atlasses/minimapAtlas", true}},
      {"minimapAtlas", {"minimapAtlas", "Atlasses/minimapAtlas", false}},
      {"wood_icon", {"wood_icon", "Atlasses/GameItems/wood_icon", false}},
  };
  EXPECT_EQ(resources.BuildResourceMap(), expected);
  const auto document = resources.Load<TextAsset>("ResourcesMap");
  ASSERT_TRUE(document);
  EXPECT_EQ(ReadResourceMap(document->Text()), expected);

  Resources clashing(world);
  clashing.AddPicture("Icons/wood_icon");
  clashing.AddTemplate("Drops/wood_icon", [](GameObject&) {});
  clashing.AddResourceMapDocument();
  // Bare names must be unique across kinds and folders. Asked directly, the clash is thrown; met
  // while loading the document, it becomes a null result and one logged error. The two paths are
  // named in path order, not in the order they were registered.
  EXPECT_THROW(clashing.BuildResourceMap(), ResourceMapError);
  EXPECT_EQ(clashing.Load<TextAsset>("ResourcesMap"), nullptr);
  const auto errors = TakeErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("\"wood_icon\" is both Drops/wood_icon and Icons/wood_icon"), std::string::npos)
      << errors[0];
}

// Both parameters are references kept across suspensions, so the store and the journal must
// outlive the returned task. Each co_await takes one frame, four in all.
async::Task<void> LoadTheNews(Resources& resources, std::vector<std::string>& journal) {
  journal.push_back("asked");
  {
    // The inner block ends the life of this pointer. Were it still held at the release further
    // down, the news would not be counted.
    const std::shared_ptr<TextAsset> news = co_await LoadAsync<TextAsset>(resources, "News");
    journal.push_back("news: " + news->Text());
  }
  GameObject* hud = co_await LoadAsync<GameObject>(resources, "UI/HUDView");
  journal.push_back("template: " + hud->Name());
  const std::shared_ptr<Sprite> missing = co_await LoadAsync<Sprite>(resources, "Missing");
  journal.push_back(missing ? "found" : "nothing there");
  // Only the news counts: the template is handed out as a plain pointer and is not among the
  // released, and the missing sprite loaded nothing.
  const std::size_t released = co_await ReleaseUnusedAsync(resources);
  journal.push_back("released " + std::to_string(released));
}

// Each asynchronous form is carried out at the end of the frame it was asked in, and the
// routine goes on there.
TEST_F(ResourcesTest, AsynchronousLoadsAndReleasesCompleteAtTheEndOfTheFrame) {
  resources.AddText("News", "today");
  resources.AddTemplate("UI/HUDView", [](GameObject&) {});
  std::vector<std::string> steps;
  // The routine runs at once up to its first co_await, so the first step is noted before any
  // frame. The task is kept in order to ask about its state later.
  const async::Task<void> routine = LoadTheNews(resources, steps);
  EXPECT_EQ(steps, std::vector<std::string>{"asked"});
  Step();
  EXPECT_EQ(steps, (std::vector<std::string>{"asked", "news: today"}));
  // One frame for the template and one for the missing sprite. The routine is then waiting on the
  // release, which is why it is not yet complete.
  StepFrames(2);
  EXPECT_EQ(steps.back(), "nothing there");
  EXPECT_FALSE(routine.IsCompleted());
  Step();
  EXPECT_EQ(steps.back(), "released 1") << "the news, which no one holds any more";
  EXPECT_TRUE(routine.IsCompletedSuccessfully());
}

TEST_F(ResourcesTest, AsynchronousFormsStillPendingAreCanceledWhenTheLoadedAreForgotten) {
  resources.AddText("News", "today");
  std::vector<std::string> steps;
  const async::Task<void> routine = LoadTheNews(resources, steps);
  // Called with the first load still waiting. The routine must end as canceled without running
  // past its co_await, so no step after the first is noted; left pending, it would never finish.
  resources.ForgetLoaded();
  EXPECT_TRUE(routine.IsCanceled());
  EXPECT_EQ(steps, std::vector<std::string>{"asked"});
}

}  // namespace
}  // namespace cairn::engine::test
