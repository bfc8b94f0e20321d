#pragma once
// Crash reporting: every Exception line of the engine's log (engine/app/log_messages.h, any
// thread) goes to the crash reporter with its stack trace cut to 200 characters. Only on an
// Android release build with the reporter's binding (ServiceSdks::CrashReporter) and a key; the
// mock, which does nothing, everywhere else. A failure while reporting is swallowed, so
// reporting never writes a log line of its own.
//
// The reporter's key is the build's (CAIRN_CRASH_REPORTING_KEY at configure time, 8 hexadecimal
// digits), never a constant in source; without one the mock is chosen and the start says so.
//
//   CrashHandlerControllers::InstallStartupHook(world.App());   // Init at the app's start

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "engine/app/log_messages.h"

namespace cairn::engine {
class Application;
class World;
}  // namespace cairn::engine

namespace cairn::sdk {
class ICrashReporter;
}  // namespace cairn::sdk

namespace cairn {

class ICrashHandler {
 public:
  virtual ~ICrashHandler() = default;
  virtual void LogException(const std::string& msg, const std::string& cause) = 0;
};

class CrashHandlerMock final : public ICrashHandler {
 public:
  void LogException(const std::string&, const std::string&) override {}
};

// The reporter's bridge: starts a session with the app's context and the key, flushes, and
// reports each exception as one caused by a throwable with the cut stack trace.
class SplunkController final : public ICrashHandler {
 public:
  SplunkController(std::shared_ptr<sdk::ICrashReporter> reporter, const std::string& appContext, const std::string& apiKey);
  void LogException(const std::string& msg, const std::string& cause) override;

 private:
  std::shared_ptr<sdk::ICrashReporter> reporter_;
};

class CrashHandlerControllers {
 public:
  // Characters of the stack trace a report carries.
  static constexpr std::size_t kStackTraceLimit = 200;
  // Its first kStackTraceLimit characters, never cutting one in two.
  static std::string_view CutStackTrace(std::string_view stackTrace);

  // The key this build was configured with; empty when none.
  static std::string BuildApiKey();
  // Whether key has the reporter's form: 8 hexadecimal digits.
  static bool IsApiKey(std::string_view key);

  // Adds Init (with the build's key) to the app's start-up hooks.
  static void InstallStartupHook(engine::Application& app);
  // Chooses the handler (the key given, for tests) and hears the world's log for the rest of
  // the run. Once per world; again does nothing.
  static void Init(engine::World& world, const std::string& apiKey);
  // The world's handler; null before Init.
  static ICrashHandler* Handler(engine::World& world);

  static void Application_logMessageReceived(ICrashHandler& handler, std::string_view condition,
                                             std::string_view stackTrace, engine::LogMessageType type);
};

}  // namespace cairn
