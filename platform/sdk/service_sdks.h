#pragma once
// The phone's SDKs behind analytics, crash reporting and remote configuration, as the game calls
// them: the SDK family's core (its dependency check and switches), its analytics (events with
// typed parameters, user properties, the instance and session ids), its remote configuration
// (defaults, fetch, activate, values), the engine's own analytics, the crash reporter, the
// platform's advertising identifier and the attribution SDK's purchase connector. The target platform's bindings implement them; the scripted
// fakes are in fake_service_sdks.h. None of them is present on the desktop.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace cairn::sdk {

// What the core's check-and-fix of its native dependencies reports; only Available lets the SDK run.
enum class DependencyStatus : std::uint8_t {
  Available = 0,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdaterequired,
  UnavailableUpdating,
  UnavailableOther,
};
std::string_view DependencyStatusName(DependencyStatus status);

enum class SdkLogLevel : std::uint8_t { Verbose = 0, Debug = 1, Info = 2, Warning = 3, Error = 4, Assert = 5 };
std::string_view SdkLogLevelName(SdkLogLevel level);

class ISdkCore {
 public:
  // The thread-id mark of a check under way; these two mean none runs.
  static constexpr std::int64_t kNoCheck = -1;
  static constexpr std::int64_t kCheckDone = -2;

  virtual ~ISdkCore() = default;
  // Answers on the main thread, later; done(status) or failed(what) when the check itself broke.
  virtual void CheckAndFixDependencies(std::function<void(DependencyStatus)> done,
                                       std::function<void(std::string)> failed) = 0;
  // The managed thread id of a check in progress, or kNoCheck / kCheckDone.
  virtual std::int64_t CheckThreadId() = 0;
  virtual std::string DefaultAppName() = 0;
  virtual void SetLogLevel(SdkLogLevel level) = 0;
  virtual SdkLogLevel LogLevel() = 0;
  virtual void SetCrashCollectionEnabled(bool enabled) = 0;
  virtual bool IsCrashCollectionEnabled() = 0;
  virtual void SetReportUncaughtExceptionsAsFatal(bool fatal) = 0;
  virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
};

struct AnalyticsParameter {
  std::string Name;
  std::variant<std::string, std::int64_t, double> Value;
  bool operator==(const AnalyticsParameter&) const = default;
};

class IAnalyticsSdk {
 public:
  virtual ~IAnalyticsSdk() = default;
  virtual void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) = 0;
  virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
  // Answer later on the main thread; failed(what) when the id cannot be had.
  virtual void GetAnalyticsInstanceId(std::function<void(std::string)> done, std::function<void(std::string)> failed) = 0;
  virtual void GetSessionId(std::function<void(std::int64_t)> done, std::function<void(std::string)> failed) = 0;
};

// The engine's analytics: custom events with a map of parameters (values as text).
class IEngineAnalytics {
 public:
  virtual ~IEngineAnalytics() = default;
  virtual void CustomEvent(const std::string& name, const std::vector<std::pair<std::string, std::string>>& parameters) = 0;
};

class IRemoteConfigSdk {
 public:
  virtual ~IRemoteConfigSdk() = default;
  virtual void SetDefaults(const std::map<std::string, std::string>& defaults, std::function<void()> done) = 0;
  // ok false: the fetch ended in an error.
  virtual void Fetch(std::int64_t cacheExpirationMs, std::function<void(bool ok)> done) = 0;
  virtual void Activate(std::function<void(bool activated)> done) = 0;
  // The active value's text ("" when none); may throw when the SDK cannot answer.
  virtual std::string GetString(const std::string& key) = 0;
};

// Any thread.
class ICrashReporter {
 public:
  virtual ~ICrashReporter() = default;
  virtual void StartSession(const std::string& appContext, const std::string& apiKey) = 0;
  virtual void Flush() = 0;
  // An exception whose message is message, caused by a throwable whose message is cause.
  virtual void LogException(const std::string& message, const std::string& cause) = 0;
};

// The platform's advertising identifier, asked once; failed when the platform gives none.
class IAdvertisingId {
 public:
  virtual ~IAdvertisingId() = default;
  virtual void RequestAdvertisingId(std::function<void(std::string)> done, std::function<void(std::string)> failed) = 0;
};

// The attribution SDK's purchase connector: once set up, built and observing, it logs the
// store's transactions as revenue by itself. Each step answers whether the SDK took it.
enum class PurchaseStore : std::uint8_t { Google = 0 };
struct PurchaseRevenueLogging {
  bool AutoRenewableSubscriptions = false;
  bool InAppPurchases = false;
};

class IAttributionSdk {
 public:
  virtual ~IAttributionSdk() = default;
  virtual bool InitPurchaseConnector(PurchaseStore store, PurchaseRevenueLogging autoLogRevenue) = 0;
  virtual bool BuildPurchaseConnector() = 0;
  virtual bool StartObservingTransactions() = 0;
};

}  // namespace cairn::sdk
