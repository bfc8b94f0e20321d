// The console logger over the world's default logger: every operation reaching the logger of the
// moment, the switch shared with the world's log, the filter, formats; and the project settings.

#include "framework/architecture/console_logger.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/architecture/project_settings.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn::architecture {
namespace {

// Keeps what it is handed: "type|context|text".
class RecordingHandler final : public ILogHandler {
 public:
  // Expands the format here, so the tests compare finished text. The context is reduced to "ctx"
  // or nothing, since only its presence is checked.
  void LogFormat(LogType logType, const engine::EngineObject* context, std::string_view format,
                 std::span<const std::string> args) override {
    Lines.push_back(std::string(engine::LogMessageTypeName(logType)) + "|" + (context ? "ctx" : "") + "|" +
                    FormatMessage(format, args));
  }
  // An exception_ptr can be read only by throwing it again, so the text is taken in the catch.
  void LogException(const std::exception_ptr& exception, const engine::EngineObject* context) override {
    try {
      std::rethrow_exception(exception);
    } catch (const std::exception& e) {
      Lines.push_back(std::string("Exception|") + (context ? "ctx" : "") + "|" + e.what());
    }
  }
  // In order of arrival, so back() is the latest call.
  std::vector<std::string> Lines;
};

class ConsoleLoggerTest : public engine::test::EngineTest {
 protected:
  void SetUp() override {
    // The handler goes on the world's default logger and not on the console, so a recorded line
    // proves that the console passed the call on.
    DefaultLogger(world)->SetLogHandler(handler);
    context = &world.CreateObject("Context");
  }
  std::string Type(LogType type) { return std::string(engine::LogMessageTypeName(type)); }

  // Built before SetUp installs the handler, which is fine because it finds the default logger at
  // each call.
  EngineConsoleLogger console{world};
  std::shared_ptr<RecordingHandler> handler = std::make_shared<RecordingHandler>();
  const engine::EngineObject* context = nullptr;
};

TEST_F(ConsoleLoggerTest, EveryOperationReachesTheDefaultLogger) {
  const std::string args[] = {"7", "wood"};
  const std::exception_ptr failure = std::make_exception_ptr(std::runtime_error("broke"));
  // Each call carries its own letter, so a lost or swapped overload shows up by name. A tag is
  // joined to its text as "[Tag]: c".
  console.Log(LogType::Warning, "a");
  console.Log(LogType::Error, "b", context);
  console.Log(LogType::Assert, "[Tag]", "c");
  console.Log(LogType::Log, "[Tag]", "d", context);
  console.Log("e");
  console.Log("[Tag]", "f");
  console.Log("[Tag]", "g", context);
  console.LogWarning("[Tag]", "h");
  console.LogWarning("[Tag]", "i", context);
  console.LogError("[Tag]", "j");
  console.LogError("[Tag]", "k", context);
  // Placeholders go by index and doubled braces stand for single ones: with "7" and "wood" this
  // gives "wood x7 {ok}".
  console.LogFormat(LogType::Log, "{1} x{0} {{ok}}", args);
  // There are only arguments 0 and 1, so {2} stays in the text as written and the result is
  // "7{2}".
  console.LogFormat(LogType::Error, context, "{0}{2}", args);
  console.LogException(failure);
  console.LogException(failure, context);
  const std::string warning = Type(LogType::Warning), error = Type(LogType::Error), log = Type(LogType::Log);
  // The fifteen calls are compared as one list, so a call that logs twice fails as surely as one
  // that logs nothing.
  EXPECT_EQ(handler->Lines,
            (std::vector<std::string>{warning + "||a", error + "|ctx|b", Type(LogType::Assert) + "||[Tag]: c",
                                      log + "|ctx|[Tag]: d", log + "||e", log + "||[Tag]: f", log + "|ctx|[Tag]: g",
                                      warning + "||[Tag]: h", warning + "|ctx|[Tag]: i", error + "||[Tag]: j",
                                      error + "|ctx|[Tag]: k", log + "||wood x7 {ok}", error + "|ctx|7{2}",
                                      "Exception||broke", "Exception|ctx|broke"}));
  // The framework's interface is the same logger.
  IConsoleLogger& framework = console;
  framework.LogWarning("[Tag]", "l");
  EXPECT_EQ(handler->Lines.back(), warning + "||[Tag]: l");
  // The console keeps no handler of its own; it answers with the default logger's.
  EXPECT_EQ(console.GetLogHandler(), handler);

  // Taken anew at every call: a replaced default logger takes the next call.
  auto replacement = std::make_shared<Logger>(world);
  // A second handler separates the two loggers, so the line "m" can only have come through the
  // replacement.
  auto other = std::make_shared<RecordingHandler>();
  replacement->SetLogHandler(other);
  SetDefaultLogger(world, replacement);
  console.Log("m");
  EXPECT_EQ(other->Lines, std::vector<std::string>{log + "||m"});
  EXPECT_EQ(console.GetLogHandler(), other);
}

TEST_F(ConsoleLoggerTest, TheSwitchIsTheWorldLogsAndTheFilterLetsTheWeightierTypesThrough) {
  SetDefaultLogger(world, nullptr);  // a fresh default logger, writing to the world's log
  // Turning the console off turns off the application's log, so the next two errors vanish, even
  // the one written straight to the world's log.
  console.SetLogEnabled(false);
  EXPECT_FALSE(app.LogEnabled());
  world.Log().LogError("from elsewhere");
  console.LogError("[Tag]", "dropped");
  EXPECT_TRUE(engine.log->Lines().empty());
  // The switch is now set from the application's side, and the console must see it.
  app.SetLogEnabled(true);
  EXPECT_TRUE(console.GetLogEnabled());
  console.LogWarning("[Tag]", "kept");
  EXPECT_EQ(engine.log->Lines(), (std::vector<CapturingEngineLog::Line>{{EngineLogChannel::Warning, "[Tag]: kept"}}));
  engine.log->Clear();

  struct Case {
    LogType filter;
    std::vector<bool> allowed;  // Error, Assert, Warning, Log, Exception
  };
  // Each row lets through what its filter weighs or more. Assert is lighter than Error here: the
  // Error filter stops it together with Warning and Log. Exception passes every filter.
  for (const Case& c : std::vector<Case>{{LogType::Log, {true, true, true, true, true}},
                                         {LogType::Warning, {true, true, true, false, true}},
                                         {LogType::Error, {true, false, false, false, true}},
                                         {LogType::Exception, {false, false, false, false, true}}}) {
    console.SetFilterLogType(c.filter);
    // The filter is kept by the default logger, so others who use that logger are filtered too.
    EXPECT_EQ(DefaultLogger(world)->GetFilterLogType(), c.filter);
    std::vector<bool> allowed;
    // This order must match the order of the flags in Case::allowed.
    for (LogType type : {LogType::Error, LogType::Assert, LogType::Warning, LogType::Log, LogType::Exception}) {
      allowed.push_back(console.IsLogTypeAllowed(type));
    }
    EXPECT_EQ(allowed, c.allowed) << engine::LogMessageTypeName(c.filter);
  }
  // With this filter the plain line is dropped and the exception passes, so exactly one line is
  // left.
  console.SetFilterLogType(LogType::Warning);
  console.Log("[Tag]", "plain");
  console.LogException(std::make_exception_ptr(std::logic_error("always")));
  EXPECT_EQ(engine.log->Lines(), (std::vector<CapturingEngineLog::Line>{{EngineLogChannel::Exception, "std::logic_error: always"}}));
  engine.log->Clear();
  console.SetLogEnabled(false);
  // The switch outranks the filter: when it is off, not even exceptions are allowed.
  EXPECT_FALSE(console.IsLogTypeAllowed(LogType::Exception));
  console.SetLogEnabled(true);
}

TEST(ProjectSettingsTest, SettingsAreFoundByClassAndPathsJoinTheFolders) {
  auto first = std::make_shared<AnalyticsSettings>();
  first->ProjectId = 1;
  auto second = std::make_shared<AnalyticsSettings>();
  auto structure = std::make_shared<ProjectStructureSettings>();
  // The null entry stays in the list and counts towards its size of four, but lookups pass over
  // it.
  SettingsCollection settings({nullptr, structure, first, second});
  // Two entries have this class; the earlier one is returned.
  EXPECT_EQ(settings.GetSettings<AnalyticsSettings>(), first);
  EXPECT_EQ(settings.GetSettings<ScriptableSettings>(), structure);  // a base class: the first of any
  EXPECT_EQ(settings.GetSettings<AdvertiseSettings>(), nullptr);
  EXPECT_EQ(SettingsCollection().GetSettings<ScriptableSettings>(), nullptr);
  EXPECT_EQ(settings.Settings().size(), 4u);
  // One test object exists per class and is shared by all calls, so its address stays the same.
  EXPECT_EQ(&SettingsTypeTest<AnalyticsSettings>(), &SettingsTypeTest<AnalyticsSettings>());

  EXPECT_EQ(structure->BuildBalancePath(), "Project/Configs/ScriptableBalance/");
  // The folder and file are joined as they stand, so the caller must end the folder with a slash.
  // "Prefabs/" has one; the next case does not.
  EXPECT_EQ(structure->BuildAssetDatabasePath("Prefabs/", "Tree.prefab"), "Assets/Project/Prefabs/Tree.prefab");
  EXPECT_EQ(structure->BuildAssetDatabasePath("Prefabs", "Tree"), "Assets/Project/PrefabsTree");  // no slash added
  for (const auto& [project, configs, balance] : std::vector<std::tuple<std::string, std::string, std::string>>{
           {"Project", "Configs", "ScriptableBalance"}, {"Game/", "Data", "Balance"}, {"", "Configs", ""}}) {
    structure->ProjectFolder = project;
    structure->ConfigsFolder = configs;
    structure->ScriptableBalanceFolder = balance;
    structure->GoogleImporter = "Elsewhere";
    EXPECT_EQ(structure->BuildGoogleImporterPath(), structure->BuildBalancePath()) << project;
  }
  // The loop left its last case in place: empty project and balance folders add nothing, not even
  // a slash, so only "Configs/" remains.
  EXPECT_EQ(structure->BuildBalancePath(), "Configs/");
}

}  // namespace
}  // namespace cairn::architecture
