#pragma once
// Scripted fakes of the SDKs of service_sdks.h. Each logs every call (Calls(), CallCount) and
// answers as scripted, after the scripted latency on an AnswerScheduler (sdk_answers.h); an
// answer no script gives is reported as unscripted and answered as failed, so a fake never
// reports a success it did not have.

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sdk/sdk_answers.h"
#include "platform/sdk/service_sdks.h"

namespace cairn::sdk {

// The call log the fakes share; safe on any thread (the crash reporter is called from any).
class SdkCallLog {
 public:
  void Add(std::string name, std::string detail = {});
  std::vector<SdkCall> Calls() const;
  std::size_t CallCount(std::string_view name) const;

 private:
  mutable std::mutex mutex_;
  std::vector<SdkCall> calls_;
};

class FakeSdkCore final : public ISdkCore, public SdkCallLog {
 public:
  struct Answer {
    std::optional<DependencyStatus> Status;  // none: the check breaks (failed)
    Latency After = Latency::AtOnce();
    bool Never = false;  // the check never answers
  };
  FakeSdkCore(AnswerScheduler& answers, UnscriptedCall unscripted) : answers_(answers), unscripted_(std::move(unscripted)) {}

  void CheckAndFixDependencies(std::function<void(DependencyStatus)> done, std::function<void(std::string)> failed) override;
  std::int64_t CheckThreadId() override;
  std::string DefaultAppName() override { return "[DEFAULT]"; }
  void SetLogLevel(SdkLogLevel level) override;
  SdkLogLevel LogLevel() override { return logLevel_; }
  void SetCrashCollectionEnabled(bool enabled) override;
  bool IsCrashCollectionEnabled() override { return crashCollection_; }
  void SetReportUncaughtExceptionsAsFatal(bool fatal) override;
  void SetAnalyticsCollectionEnabled(bool enabled) override;

  void ScriptCheck(Answer answer) { check_ = answer; }
  // Another thread's check under way: its id, until cleared with kNoCheck.
  void SetOtherThreadCheck(std::int64_t threadId) { otherThread_ = threadId; }
  // Answers the checks that were left unanswered (Never), at once.
  void AnswerPending(DependencyStatus status);

 private:
  AnswerScheduler& answers_;
  UnscriptedCall unscripted_;
  std::optional<Answer> check_;
  std::int64_t otherThread_ = kNoCheck;
  std::vector<std::function<void(DependencyStatus)>> pending_;
  SdkLogLevel logLevel_ = SdkLogLevel::Info;
  bool crashCollection_ = false;
};

class FakeAnalyticsSdk final : public IAnalyticsSdk, public SdkCallLog {
 public:
  struct Event {
    std::string Name;
    std::vector<AnalyticsParameter> Parameters;
    bool operator==(const Event&) const = default;
  };
  explicit FakeAnalyticsSdk(AnswerScheduler& answers) : answers_(answers) {}

  void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override;
  void SetUserProperty(const std::string& name, const std::string& value) override;
  void GetAnalyticsInstanceId(std::function<void(std::string)> done, std::function<void(std::string)> failed) override;
  void GetSessionId(std::function<void(std::int64_t)> done, std::function<void(std::string)> failed) override;

  // Empty: the ids cannot be had (the requests fail).
  std::string InstanceId;
  std::optional<std::int64_t> SessionId;
  std::vector<Event> Events;
  std::map<std::string, std::string> UserProperties;

 private:
  AnswerScheduler& answers_;
};

class FakeEngineAnalytics final : public IEngineAnalytics, public SdkCallLog {
 public:
  struct Event {
    std::string Name;
    std::vector<std::pair<std::string, std::string>> Parameters;
    bool operator==(const Event&) const = default;
  };
  void CustomEvent(const std::string& name, const std::vector<std::pair<std::string, std::string>>& parameters) override;
  std::vector<Event> Events;
};

class FakeRemoteConfigSdk final : public IRemoteConfigSdk, public SdkCallLog {
 public:
  struct FetchAnswer {
    bool Ok = true;
    Latency After = Latency::AtOnce();
    bool Never = false;  // the fetch never answers
  };
  FakeRemoteConfigSdk(AnswerScheduler& answers, UnscriptedCall unscripted)
      : answers_(answers), unscripted_(std::move(unscripted)) {}

  void SetDefaults(const std::map<std::string, std::string>& defaults, std::function<void()> done) override;
  void Fetch(std::int64_t cacheExpirationMs, std::function<void(bool ok)> done) override;
  void Activate(std::function<void(bool activated)> done) override;
  // The fetched value once activated, else the registered default, else "".
  std::string GetString(const std::string& key) override;

  void ScriptFetch(FetchAnswer answer) { fetch_ = answer; }
  // Answers the fetches that were left unanswered (Never), at once.
  void AnswerPending(bool ok);
  // What the server holds; a fetch that succeeds takes it, activation makes it active.
  std::map<std::string, std::string> Server;
  // Keys whose lookup throws.
  std::vector<std::string> Broken;
  const std::map<std::string, std::string>& Defaults() const { return defaults_; }

 private:
  AnswerScheduler& answers_;
  UnscriptedCall unscripted_;
  std::optional<FetchAnswer> fetch_;
  std::vector<std::function<void(bool)>> pending_;
  std::map<std::string, std::string> defaults_;
  std::map<std::string, std::string> fetched_;
  std::map<std::string, std::string> active_;
};

class FakeCrashReporter final : public ICrashReporter, public SdkCallLog {
 public:
  void StartSession(const std::string& appContext, const std::string& apiKey) override;
  void Flush() override { Add("Flush"); }
  void LogException(const std::string& message, const std::string& cause) override;
  // A reporter that throws on LogException, as a broken SDK would.
  bool Throws = false;
};

class FakeAdvertisingId final : public IAdvertisingId, public SdkCallLog {
 public:
  explicit FakeAdvertisingId(AnswerScheduler& answers) : answers_(answers) {}
  void RequestAdvertisingId(std::function<void(std::string)> done, std::function<void(std::string)> failed) override;
  // Empty: the platform gives none (the request fails).
  std::string Id;

 private:
  AnswerScheduler& answers_;
};

// Answers each step of the purchase connector as scripted (Script(step name, took it)); a step
// no script answers is reported and answered false. A step before the one it needs went through
// answers false whatever was scripted, so Observing() is only true after all three.
class FakeAttributionSdk final : public IAttributionSdk, public SdkCallLog {
 public:
  explicit FakeAttributionSdk(UnscriptedCall unscripted) : unscripted_(std::move(unscripted)) {}

  bool InitPurchaseConnector(PurchaseStore store, PurchaseRevenueLogging autoLogRevenue) override;
  bool BuildPurchaseConnector() override;
  bool StartObservingTransactions() override;

  void Script(const std::string& step, bool took) { script_[step] = took; }
  bool Observing() const { return stage_ == 3; }

 private:
  // The scripted answer of a step that may run at this stage; moves on when it is taken.
  bool Step(const std::string& name, const std::string& detail, int needs);

  UnscriptedCall unscripted_;
  std::map<std::string, bool> script_;
  int stage_ = 0;  // steps gone through, in order
};

}  // namespace cairn::sdk
