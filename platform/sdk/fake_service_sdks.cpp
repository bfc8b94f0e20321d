/*
 * Every request is logged first, so the log also holds calls that go on to fail or throw. Requests
 * with callbacks then settle what they will answer and hand the callback to the AnswerScheduler,
 * or park it until AnswerPending when the script says Never. The attribution steps and the config
 * lookup answer directly through their return value. Remote config values move from Server to
 * fetched_ to active_, and a lookup sees them only at the last stage.
 */
#include "platform/sdk/fake_service_sdks.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace cairn::sdk {

void SdkCallLog::Add(std::string name, std::string detail) {
  std::lock_guard lock(mutex_);
  calls_.push_back({std::move(name), std::move(detail)});
}

// Returns a copy made under the lock, so a caller can walk it while other threads keep adding
// calls.
std::vector<SdkCall> SdkCallLog::Calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

std::size_t SdkCallLog::CallCount(std::string_view name) const {
  std::lock_guard lock(mutex_);
  return static_cast<std::size_t>(std::count_if(calls_.begin(), calls_.end(), [&](const SdkCall& c) { return c.Name == name; }));
}

void FakeSdkCore::CheckAndFixDependencies(std::function<void(DependencyStatus)> done, std::function<void(std::string)> failed) {
  Add("CheckAndFixDependencies");
  if (!check_) {
    unscripted_({"CheckAndFixDependencies", ""});
    answers_.After(Latency::AtOnce(), [failed] { failed("unscripted check"); });
    return;
  }
  // Copied, so scripting another answer later leaves this check's answer as it was when asked.
  const Answer answer = *check_;
  if (answer.Never) {
    pending_.push_back(std::move(done));
    return;
  }
  answers_.After(answer.After, [answer, done, failed] {
    if (answer.Status) done(*answer.Status);
    else failed("dependency check failed");
  });
}

// The list is emptied before any callback runs. A callback that asks for another check may park a
// new one in pending_, which then waits for the next AnswerPending instead of changing the list
// being walked.
void FakeSdkCore::AnswerPending(DependencyStatus status) {
  for (auto& done : std::exchange(pending_, {})) done(status);
}

std::int64_t FakeSdkCore::CheckThreadId() { return otherThread_; }

void FakeSdkCore::SetLogLevel(SdkLogLevel level) {
  Add("SetLogLevel", std::string(SdkLogLevelName(level)));
  logLevel_ = level;
}
// The flag is kept as well as logged because IsCrashCollectionEnabled reads it back; the two
// setters below leave only their log entry.
void FakeSdkCore::SetCrashCollectionEnabled(bool enabled) {
  Add("SetCrashCollectionEnabled", enabled ? "True" : "False");
  crashCollection_ = enabled;
}
void FakeSdkCore::SetReportUncaughtExceptionsAsFatal(bool fatal) {
  Add("SetReportUncaughtExceptionsAsFatal", fatal ? "True" : "False");
}
void FakeSdkCore::SetAnalyticsCollectionEnabled(bool enabled) {
  Add("SetAnalyticsCollectionEnabled", enabled ? "True" : "False");
}

void FakeAnalyticsSdk::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
  Add("LogEvent", name);
  Events.push_back({name, parameters});
}
// The log keeps each assignment in order, while the map keeps just the latest value per name.
void FakeAnalyticsSdk::SetUserProperty(const std::string& name, const std::string& value) {
  Add("SetUserProperty", name + "=" + value);
  UserProperties[name] = value;
}
void FakeAnalyticsSdk::GetAnalyticsInstanceId(std::function<void(std::string)> done, std::function<void(std::string)> failed) {
  Add("GetAnalyticsInstanceId");
  // The id is taken at the time of the request, so changing InstanceId before the answer runs does
  // not affect it.
  const std::string id = InstanceId;
  answers_.After(Latency::AtOnce(), [id, done, failed] {
    if (id.empty()) failed("no instance id");
    else done(id);
  });
}
void FakeAnalyticsSdk::GetSessionId(std::function<void(std::int64_t)> done, std::function<void(std::string)> failed) {
  Add("GetSessionId");
  // Presence decides the outcome, not the value: a session id of 0 still goes to done.
  const std::optional<std::int64_t> id = SessionId;
  answers_.After(Latency::AtOnce(), [id, done, failed] {
    if (id) done(*id);
    else failed("no session id");
  });
}

void FakeEngineAnalytics::CustomEvent(const std::string& name, const std::vector<std::pair<std::string, std::string>>& parameters) {
  Add("CustomEvent", name);
  Events.push_back({name, parameters});
}

void FakeRemoteConfigSdk::SetDefaults(const std::map<std::string, std::string>& defaults, std::function<void()> done) {
  Add("SetDefaults", std::to_string(defaults.size()));
  defaults_ = defaults;
  answers_.After(Latency::AtOnce(), std::move(done));
}

void FakeRemoteConfigSdk::Fetch(std::int64_t cacheExpirationMs, std::function<void(bool ok)> done) {
  Add("Fetch", std::to_string(cacheExpirationMs));
  if (!fetch_) {
    unscripted_({"Fetch", std::to_string(cacheExpirationMs)});
    answers_.After(Latency::AtOnce(), [done] { done(false); });
    return;
  }
  // Checked after the unscripted case, which has already answered false. A Never fetch leaves
  // fetched_ untouched until AnswerPending(true).
  const FetchAnswer answer = *fetch_;
  if (answer.Never) {
    pending_.push_back(std::move(done));
    return;
  }
  // Server is read when the answer runs, so edits made during the latency are included. This fake
  // must still exist at that point, since the lambda uses its members.
  answers_.After(answer.After, [this, answer, done] {
    if (answer.Ok) fetched_ = Server;
    done(answer.Ok);
  });
}

void FakeRemoteConfigSdk::AnswerPending(bool ok) {
  for (auto& done : std::exchange(pending_, {})) {
    if (ok) fetched_ = Server;
    done(ok);
  }
}

void FakeRemoteConfigSdk::Activate(std::function<void(bool activated)> done) {
  Add("Activate");
  // Compared before active_ is overwritten, otherwise it could never differ. With Server {a=1}
  // fetched, the first Activate reports true and a second one without a new fetch reports false.
  // Nothing fetched also reports false.
  const bool changed = !fetched_.empty() && fetched_ != active_;
  active_ = fetched_;
  answers_.After(Latency::AtOnce(), [done, changed] { done(changed); });
}

// A broken key throws even if it has a value. After that an active value wins over the default,
// even when it is an empty string, because the test is whether the key exists.
std::string FakeRemoteConfigSdk::GetString(const std::string& key) {
  Add("GetString", key);
  if (std::find(Broken.begin(), Broken.end(), key) != Broken.end()) throw std::runtime_error("remote value unavailable");
  if (const auto it = active_.find(key); it != active_.end()) return it->second;
  if (const auto it = defaults_.find(key); it != defaults_.end()) return it->second;
  return {};
}

void FakeCrashReporter::StartSession(const std::string& appContext, const std::string& apiKey) {
  Add("StartSession", appContext + " " + apiKey);
}
void FakeCrashReporter::LogException(const std::string& message, const std::string& cause) {
  Add("LogException", message + "|" + cause);
  if (Throws) throw std::runtime_error("crash reporter broke");
}

void FakeAdvertisingId::RequestAdvertisingId(std::function<void(std::string)> done, std::function<void(std::string)> failed) {
  Add("RequestAdvertisingId");
  const std::string id = Id;
  answers_.After(Latency::AtOnce(), [id, done, failed] {
    if (id.empty()) failed("no advertising id");
    else done(id);
  });
}

// An unscripted step is reported whatever the stage. A scripted one advances only if stage_ equals
// needs and the script says true: the three steps need 0, 1 and 2, taking stage_ to 3. Repeating
// the first step at stage 1 answers false and leaves the stage alone, so a refused step can be
// scripted again and retried.
bool FakeAttributionSdk::Step(const std::string& name, const std::string& detail, int needs) {
  Add(name, detail);
  const auto scripted = script_.find(name);
  if (scripted == script_.end()) {
    unscripted_({name, detail});
    return false;
  }
  if (stage_ != needs || !scripted->second) return false;
  stage_ = needs + 1;
  return true;
}

// The detail lists the store and then the enabled kinds, so Google with only in-app purchases logs
// "Google InAppPurchases".
bool FakeAttributionSdk::InitPurchaseConnector(PurchaseStore store, PurchaseRevenueLogging autoLogRevenue) {
  std::string detail = store == PurchaseStore::Google ? "Google" : "?";
  if (autoLogRevenue.AutoRenewableSubscriptions) detail += " AutoRenewableSubscriptions";
  if (autoLogRevenue.InAppPurchases) detail += " InAppPurchases";
  return Step("InitPurchaseConnector", detail, 0);
}
bool FakeAttributionSdk::BuildPurchaseConnector() { return Step("BuildPurchaseConnector", {}, 1); }
bool FakeAttributionSdk::StartObservingTransactions() { return Step("StartObservingTransactions", {}, 2); }

}  // namespace cairn::sdk
