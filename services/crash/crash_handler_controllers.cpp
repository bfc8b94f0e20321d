/*
 * Forwards exception lines of a world's log to a crash reporter, or to a handler that does
 * nothing. InstallStartupHook registers Init, which picks the handler, stores it in a slot among
 * the world's statics and connects a listener to the log. From then on each log line reaches
 * Application_logMessageReceived, which filters by type, shortens the trace and calls the handler.
 * The slot owns the handler and the connection, and its destructor removes the listener.
 */
#include "services/crash/crash_handler_controllers.h"

#include <cctype>
#include <utility>

#include "engine/app/application.h"
#include "engine/scene/world.h"
#include "engine/scene/world_statics.h"
#include "platform/sdk/service_sdks.h"
#include "platform/text/utf8.h"
#include "services/firebase/service_sdks.h"

#ifndef CAIRN_CRASH_REPORTING_KEY
// Applies only when the build defines no key of its own, so a configured one takes precedence.
#define CAIRN_CRASH_REPORTING_KEY ""
#endif

namespace cairn {
namespace {

struct CrashHandlerSlot {
  std::shared_ptr<ICrashHandler> Handler;
  std::shared_ptr<engine::LogMessageRelay> Relay;
  // Meaningful only while Relay is set; the destructor tests Relay before using it.
  engine::LogMessageRelay::Connection Connection = 0;
  ~CrashHandlerSlot() {
    if (Relay) Relay->Remove(Connection);
  }
};

}  // namespace

// The reporter must not be null, because the session is started through it right here; Init checks
// that before constructing this handler.
SplunkController::SplunkController(std::shared_ptr<sdk::ICrashReporter> reporter, const std::string& appContext,
                                   const std::string& apiKey)
    : reporter_(std::move(reporter)) {
  reporter_->StartSession(appContext, apiKey);
  reporter_->Flush();
}

void SplunkController::LogException(const std::string& msg, const std::string& cause) {
  if (reporter_) reporter_->LogException(msg, cause);
}

std::string CrashHandlerControllers::BuildApiKey() { return CAIRN_CRASH_REPORTING_KEY; }

bool CrashHandlerControllers::IsApiKey(std::string_view key) {
  if (key.size() != 8) return false;
  for (const char c : key)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

void CrashHandlerControllers::InstallStartupHook(engine::Application& app) {
  app.AddStartupHook([](engine::World& world) { Init(world, BuildApiKey()); });
}

void CrashHandlerControllers::Init(engine::World& world, const std::string& apiKey) {
  CrashHandlerSlot& slot = world.Statics().Get<CrashHandlerSlot>();
  // A second call would otherwise add another listener, and each exception would be reported
  // twice.
  if (slot.Handler) return;
  engine::Application& app = world.App();
  const std::shared_ptr<sdk::ICrashReporter> reporter = ServiceSdks::Of(world).CrashReporter;
  const bool wanted = app.Platform() == engine::RuntimePlatform::Android && !app.IsDebugBuild();
  if (wanted && reporter && IsApiKey(apiKey)) {
    slot.Handler = std::make_shared<SplunkController>(reporter, app.Identifier(), apiKey);
  } else {
    // The warning is limited to builds that are meant to report; debug builds and other platforms
    // get the mock without a message.
    if (wanted) world.Log().LogWarning("[CrashHandlerControllers] no reporter or no key in this build: crashes are not reported");
    slot.Handler = std::make_shared<CrashHandlerMock>();
  }
  // The listener holds only a weak reference, so the log does not keep the handler alive. Locking
  // it for each line keeps the handler in existence until that call ends.
  std::weak_ptr<ICrashHandler> handler = slot.Handler;
  // The world's log is the relay the application hands on; keeping it lets the slot let go of it.
  slot.Relay = std::dynamic_pointer_cast<engine::LogMessageRelay>(world.LogPtr());
  // If the world's log is not a relay, the handler is still available through Handler, but no log
  // line reaches it.
  if (!slot.Relay) return;
  slot.Connection = slot.Relay->Add([handler](std::string_view message, std::string_view stackTrace,
                                                    engine::LogMessageType type) {
    if (const auto live = handler.lock()) Application_logMessageReceived(*live, message, stackTrace, type);
  });
}

ICrashHandler* CrashHandlerControllers::Handler(engine::World& world) {
  const CrashHandlerSlot* slot = world.Statics().Find<CrashHandlerSlot>();
  return slot != nullptr ? slot->Handler.get() : nullptr;
}

std::string_view CrashHandlerControllers::CutStackTrace(std::string_view stackTrace) {
  std::size_t end = 0;
  // The limit counts characters while end counts bytes: 300 ASCII characters are cut to 200 bytes,
  // and 250 two-byte characters to 400. A shorter trace comes back whole. The result is a view
  // into the argument, which the caller below copies into a string.
  for (std::size_t characters = 0; end < stackTrace.size() && characters < kStackTraceLimit; ++characters) {
    end += utf8::DecodeAt(stackTrace, end).Length;
  }
  return stackTrace.substr(0, end);
}

void CrashHandlerControllers::Application_logMessageReceived(ICrashHandler& handler, std::string_view condition,
                                                             std::string_view stackTrace, engine::LogMessageType type) {
  if (type != engine::LogMessageType::Exception) return;
  try {
    handler.LogException(std::string(condition), std::string(CutStackTrace(stackTrace)));
  } catch (...) {
    // Reporting must never raise a log line of its own.
  }
}

}  // namespace cairn
