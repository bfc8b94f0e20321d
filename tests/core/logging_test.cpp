// The logging facade through EngineLogger: the line format, the channel of each level and the
// pieces of the facade that must not filter or record anything.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/logging/engine_logger.h"
#include "core/logging/logger.h"
#include "core/logging/message_template.h"
#include "engine/engine_log.h"

namespace cairn {
namespace {

using Line = CapturingEngineLog::Line;

// Wires a capturing log behind a factory and one logger. The members are initialised in the order
// they are declared, and each one uses the one before it, so that order must stay.
class EngineLoggerTest : public ::testing::Test {
 protected:
  std::shared_ptr<CapturingEngineLog> sink = std::make_shared<CapturingEngineLog>();
  EngineLoggerFactory factory{sink};
  std::shared_ptr<ILogger> logger = factory.CreateLogger("SharedLogic.CommandProcessor");
};

TEST_F(EngineLoggerTest, EveryLevelWritesItsNameAndTextOnItsChannel) {
  struct Case {
    LogLevel level;
    Line expected;
  };
  // Only Warning and Error have a channel of their own; Critical goes out on the plain one. A
  // level outside the enum is written as its number, so 9 gives "9 t" and -1 gives "-1 t".
  const std::vector<Case> cases = {
      {LogLevel::Trace, {EngineLogChannel::Plain, "Trace t"}},
      {LogLevel::Debug, {EngineLogChannel::Plain, "Debug t"}},
      {LogLevel::Information, {EngineLogChannel::Plain, "Information t"}},
      {LogLevel::Warning, {EngineLogChannel::Warning, "Warning t"}},
      {LogLevel::Error, {EngineLogChannel::Error, "Error t"}},
      {LogLevel::Critical, {EngineLogChannel::Plain, "Critical t"}},
      {LogLevel::None, {EngineLogChannel::Plain, "None t"}},
      {static_cast<LogLevel>(9), {EngineLogChannel::Plain, "9 t"}},
      {static_cast<LogLevel>(-1), {EngineLogChannel::Plain, "-1 t"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected.Text);
    // Without this, the lines of earlier cases would still be in the sink and the comparison with
    // a single line would fail.
    sink->Clear();
    // Holds even for None and for the two values outside the enum: no level is filtered out.
    EXPECT_TRUE(logger->IsEnabled(c.level));
    LogMessage(*logger, c.level, "t");
    EXPECT_EQ(sink->Lines(), std::vector<Line>{c.expected});
  }
}

TEST_F(EngineLoggerTest, NamedEntryPointsAndTheOneLineExtension) {
  LogError(*logger, "Command execution failed HashMismatch");
  LogWarning(*logger, "slow");
  LogCritical(*logger, "fatal");
  // This form takes no level and writes at Debug. The {0} reaches the log unchanged, as nothing
  // here fills placeholders.
  LoggerExtension::Log(*logger, "equip type {0} is not fast slot");
  // An empty message still gets the level name and its separating space, which is why the expected
  // text ends in a blank.
  LogDebug(*logger, "");
  const std::vector<Line> expected = {
      {EngineLogChannel::Error, "Error Command execution failed HashMismatch"},
      {EngineLogChannel::Warning, "Warning slow"},
      {EngineLogChannel::Plain, "Critical fatal"},
      {EngineLogChannel::Plain, "Debug equip type {0} is not fast slot"},
      {EngineLogChannel::Plain, "Debug "},
  };
  EXPECT_EQ(sink->Lines(), expected);
}

TEST_F(EngineLoggerTest, TheFormatterAloneMakesTheTextOfATypedEntry) {
  struct Entry {
    int count;
  };
  const std::runtime_error error("boom");
  // Neither the event id 17 nor its name reaches the line. The exception text "boom" appears only
  // because the formatter adds it.
  Log(*logger, LogLevel::Information, EventId{17, "ignored"}, Entry{3}, &error,
      [](const Entry& e, const std::exception* ex) {
        return "count " + std::to_string(e.count) + (ex ? std::string(" / ") + ex->what() : "");
      });
  // A null exception is passed through to the formatter, so a formatter has to check the pointer
  // before using it.
  Log(*logger, LogLevel::Warning, EventId{}, Entry{4}, nullptr,
      [](const Entry& e, const std::exception* ex) {
        return std::string(ex ? "with" : "without") + " " + std::to_string(e.count);
      });
  const std::vector<Line> expected = {
      {EngineLogChannel::Plain, "Information count 3 / boom"},
      {EngineLogChannel::Warning, "Warning without 4"},
  };
  EXPECT_EQ(sink->Lines(), expected);
}

TEST_F(EngineLoggerTest, ScopesReturnOnlyDisposableStates) {
  struct Plain {};
  struct Disposable final : IDisposable {
    void Dispose() override {}
  };
  Plain plain;
  Disposable disposable;
  // A state that is not an IDisposable gives no scope, so callers must expect null. A disposable
  // state comes back as the very same object, not wrapped, and opening a scope writes no line.
  EXPECT_EQ(BeginScope(*logger, plain), nullptr);
  EXPECT_EQ(BeginScope(*logger, disposable), &disposable);
  EXPECT_TRUE(sink->Lines().empty());
}

TEST_F(EngineLoggerTest, FactoryMakesANewDebugLoggerForEveryCategory) {
  auto first = factory.CreateLogger("A");
  auto second = factory.CreateLogger("A");
  // Two requests for the same category give two separate objects; the factory does not hand out a
  // cached logger.
  EXPECT_NE(first, second);
  auto* engineLogger = dynamic_cast<EngineLogger*>(first.get());
  ASSERT_NE(engineLogger, nullptr);
  // The name is fixed and does not take up the category "A".
  EXPECT_EQ(engineLogger->Name(), "debug");
  engineLogger->SetMinLogLevel(LogLevel::None);  // never consulted
  EXPECT_TRUE(engineLogger->IsEnabled(LogLevel::Trace));
  LogTrace(*first, "still written");
  // A null provider is accepted without effect on the output, and a logger made earlier goes on
  // writing after the factory is disposed.
  factory.AddProvider(nullptr);
  factory.Dispose();
  LogInformation(*second, "after dispose");
  const std::vector<Line> expected = {
      {EngineLogChannel::Plain, "Trace still written"},
      {EngineLogChannel::Plain, "Information after dispose"},
  };
  EXPECT_EQ(sink->Lines(), expected);
}

TEST(EngineLoggerDirectWrites, WriteGoesToThePlainChannelAndTheObjectFormsKeepTheirChannel) {
  auto sink = std::make_shared<CapturingEngineLog>();
  EngineLogger logger(sink);
  const std::vector<std::string> args = {"1", "two"};
  // Write puts the level into the text but not into the choice of channel, so an Error written
  // this way still lands on the plain one.
  logger.Write(LogLevel::Error, "m");
  // Arguments are appended to the message, each after a space. An empty argument list still leaves
  // one space, giving "Debug m ", while the form without a list adds none.
  logger.Write(LogLevel::Warning, "m", args);
  logger.Write(LogLevel::Debug, "m", {});
  // These three forms write the bare text with no level name in front; only the channel tells them
  // apart.
  logger.Log("a");
  logger.LogWarning("b");
  logger.LogError("c");
  const std::vector<Line> expected = {
      {EngineLogChannel::Plain, "Error m"},      {EngineLogChannel::Plain, "Warning m 1 two"},
      {EngineLogChannel::Plain, "Debug m "},     {EngineLogChannel::Plain, "a"},
      {EngineLogChannel::Warning, "b"},          {EngineLogChannel::Error, "c"},
  };
  // Stops the test on a different count, so the loop below cannot index past the captured lines.
  ASSERT_EQ(sink->Lines().size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(sink->Lines()[i].Channel, expected[i].Channel) << i;
    EXPECT_EQ(sink->Lines()[i].Text, expected[i].Text) << i;
  }
}

TEST(EngineLoggerFactory, DefaultsToStderrAndRefusesAMissingLog) {
  EngineLoggerFactory factory;
  EXPECT_NE(factory.CreateLogger("x"), nullptr);
  // A missing log is refused at construction, by the factory and by the logger alike, rather than
  // at the first write.
  EXPECT_THROW(EngineLoggerFactory(nullptr), std::invalid_argument);
  EXPECT_THROW(EngineLogger(nullptr), std::invalid_argument);
}

TEST(MessageTemplates, FillEachNamedPlaceholderInOrder) {
  struct Case {
    const char* Template;
    std::vector<std::string> Values;
    const char* Expected;
  };
  // Values are used by position and the names are not looked up: {request} takes "R" because it
  // comes first. A placeholder with no value left, or with no closing brace, is copied as it
  // stands. Doubled braces become single ones and use up no value, so {x} after {{literal}} still
  // gets "v". Inserted text is not scanned again, so braces inside a value survive.
  for (const Case& c : {Case{"Handle error : {exception}", {"boom"}, "Handle error : boom"},
                        Case{"Operation canceled: {request}, {exception}", {"R", "E"}, "Operation canceled: R, E"},
                        Case{"{a}{b}", {"1", "2"}, "12"},
                        Case{"left {missing} as it stands", {}, "left {missing} as it stands"},
                        Case{"{{literal}} {x}", {"v"}, "{literal} v"},
                        Case{"unclosed {x", {"v"}, "unclosed {x"},
                        Case{"{x}", {"has {braces}"}, "has {braces}"}}) {
    EXPECT_EQ(RenderMessageTemplate(c.Template, c.Values), c.Expected) << c.Template;
  }
  auto sink = std::make_shared<CapturingEngineLog>();
  EngineLoggerFactory factory{sink};
  // The template is rendered first and then written like any other message, with the level name in
  // front.
  LogTemplate(*factory.CreateLogger("Rpc"), LogLevel::Warning, "Client event loop error {E}", {"lost"});
  ASSERT_EQ(sink->Lines().size(), 1u);
  EXPECT_EQ(sink->Lines()[0].Text, "Warning Client event loop error lost");
}

}  // namespace
}  // namespace cairn
