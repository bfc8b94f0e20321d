/*
 * Brings up remote configuration and answers lookups by key, falling back to defaults from the
 * settings. Initialize registers the defaults with the SDK, waits for FirebaseService to connect,
 * then fetches and activates values, with one time limit over the last two steps. SDK callbacks
 * are turned into awaitable tasks through completion sources, and the waits poll so that the time
 * limit can end them. Connect and FetchAndActivate report expected failures as a Callback, which
 * Initialize passes to Fail to log and mark the service Failed. Inject must run before everything
 * else, as it supplies the world, log and settings.
 */
#include "services/firebase/firebase_remote_config_service.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include "engine/async/canceled.h"
#include "engine/async/main_loop.h"
#include "engine/async/thread_synchronizer.h"
#include "engine/scene/world.h"
#include "framework/services/services_manager.h"
#include "platform/sdk/service_sdks.h"
#include "services/firebase/firebase_service.h"
#include "services/firebase/service_sdks.h"

namespace cairn {

void FirebaseRemoteConfigService::Inject(ServicesManager& servicesManager) {
  world_ = &servicesManager.World();
  log_ = world_->LogPtr();
  if (const auto& collection = servicesManager.SettingsCollection())
    serviceSettings_ = collection->GetServiceSettingsBaseOnType<FirebaseRemoteConfigSettings>();
  // Default settings stand in when none are configured, so Initialize can read the time limit
  // without a null test.
  if (!serviceSettings_) serviceSettings_ = std::make_shared<FirebaseRemoteConfigSettings>();
  firebaseService_ = servicesManager.GetService<FirebaseService>();
}

bool FirebaseRemoteConfigService::IsEnoughSettingsHandler(const ServiceSettings* serviceSettings,
                                                          std::vector<std::exception_ptr>& exceptions) {
  if (serviceSettings == nullptr || !serviceSettings->GetSetting<FirebaseRemoteConfigSettings>())
    exceptions.push_back(std::make_exception_ptr(std::runtime_error("FirebaseRemoteConfigSettings are missing")));
  // The answer covers the whole list, so an exception that was already in it on entry also gives
  // false.
  return exceptions.empty();
}

std::map<std::string, std::string> FirebaseRemoteConfigService::GetConfigDefaults() const {
  std::map<std::string, std::string> defaults;
  // Without default values the map is empty, and Initialize still registers it.
  if (!serviceSettings_ || !serviceSettings_->DefaultValuesSettings) return defaults;
  for (const FirebaseDefaultConfigValue& value : serviceSettings_->DefaultValuesSettings->DefaultValues)
    defaults.emplace(value.ParameterId, value.Value);  // keeps the first of a repeated key
  return defaults;
}

// Returns false in every case so that Initialize can log, set the state and finish in a single
// co_return.
bool FirebaseRemoteConfigService::Fail(const std::string& error) {
  log_->LogError(std::string(log) + " " + error);
  SetState(ServiceState::Failed);
  return false;
}

async::Task<bool> FirebaseRemoteConfigService::Initialize() {
  SetState(ServiceState::Initialization);
  const std::shared_ptr<sdk::IRemoteConfigSdk> sdk = ServiceSdks::Of(*world_).RemoteConfig;
  if (!sdk) co_return Fail("the SDK is not on this device");
  async::TaskCompletionSource<void> registered;
  sdk->SetDefaults(GetConfigDefaults(), [registered] { registered.TrySetResult(); });
  // Waiting here ensures the defaults are registered before any fetch begins. The time limit is
  // not armed yet, so it does not cover this step.
  co_await registered.GetTask();

  async::MainLoop& loop = world_->MainThread().Loop();
  const int timeout = serviceSettings_->InitializationTimeout;
  async::CancellationTokenSource source;
  // A limit of zero or less arms no timer, and the steps below then wait for as long as it takes.
  // The limit is in milliseconds and is shared: with 5000, a connection that takes 3000 leaves
  // about 2000 for the fetch.
  if (timeout >= 1) source.CancelAfter(loop.Timers(), std::chrono::milliseconds(timeout));
  const Callback<> connected = co_await Connect(source.Token());
  if (connected.IsFailed()) {
    std::string error = connected.Error();
    // Only the timer cancels this source, so a cancelled source means the limit was reached and
    // the general text from Connect is replaced. Other errors, such as the absent core service,
    // keep their own text.
    if (source.IsCancellationRequested()) error = "Connect timeout";
    co_return Fail(error);
  }
  const Callback<> fetched = co_await FetchAndActivate(source.Token());
  if (fetched.IsFailed()) co_return Fail("Fetch error: " + fetched.Error());
  log_->Log(std::string(log) + " Initialized");
  SetState(ServiceState::Success);
  co_return true;
}

async::Task<Callback<>> FirebaseRemoteConfigService::Connect(async::CancellationToken token) {
  if (!firebaseService_) co_return Callback<>(false, "No SDK core service");
  async::MainLoop& loop = world_->MainThread().Loop();
  while (!firebaseService_->IsConnected()) {
    if (token.IsCancellationRequested()) co_return Callback<>(false, "Connection cancelled");
    // A time-out during the wait ends it: a failure to answer, not an error to raise.
    bool canceled = false;
    try {
      co_await loop.Delay(kPollInterval, token);
    } catch (...) {
      // Only a cancellation becomes an ordinary failed answer; any other exception travels on to
      // the caller.
      if (!async::IsCancellation(std::current_exception())) throw;
      canceled = true;
    }
    if (canceled) co_return Callback<>(false, "Connection cancelled");
  }
  co_return Callback<>(true);
}

// Relies on Initialize having checked that the SDK exists, as the pointer is used here without a
// test.
async::Task<bool> FirebaseRemoteConfigService::InternalFetch() {
  const std::shared_ptr<sdk::IRemoteConfigSdk> sdk = ServiceSdks::Of(*world_).RemoteConfig;
  async::TaskCompletionSource<bool> fetched;
  sdk->Fetch(0, [fetched](bool ok) { fetched.TrySetResult(ok); });
  co_await fetched.GetTask();  // a fetch that ended in an error still counts as finished
  async::TaskCompletionSource<bool> activated;
  // Activation runs whatever the fetch reported, since its ok flag is not examined. The returned
  // bool is the one the SDK passes to the activation callback.
  sdk->Activate([activated](bool changed) { activated.TrySetResult(changed); });
  co_return co_await activated.GetTask();
}

async::Task<Callback<>> FirebaseRemoteConfigService::FetchAndActivate(async::CancellationToken token) {
  if (token.IsCancellationRequested()) co_return Callback<>(false, "Cancelled");
  async::MainLoop& loop = world_->MainThread().Loop();
  std::string failure;
  try {
    const async::Task<bool> fetch = InternalFetch();
    // The task is polled instead of awaited directly so that the token can end the wait.
    // InternalFetch receives no token, so a time-out stops the waiting but does not tell the SDK
    // to stop.
    while (!fetch.IsCompleted()) {
      if (token.IsCancellationRequested()) co_return Callback<>(false, "Cancelled");
      co_await loop.Delay(kPollInterval, token);
    }
    co_await fetch;  // done: a failure of it becomes the answer below
    // The bool from InternalFetch is dropped, so an activation that reports false still counts as
    // success.
    co_return Callback<>(true);
  } catch (const std::exception& e) {
    // Any std::exception from the fetch or from the delay ends up here, and its text becomes the
    // error of the failed answer.
    failure = e.what();
  }
  co_return Callback<>(false, failure);
}

std::shared_ptr<RemoteConfigValue> FirebaseRemoteConfigService::GetValue(const std::string& key) {
  const std::shared_ptr<sdk::IRemoteConfigSdk> sdk = ServiceSdks::Of(*world_).RemoteConfig;
  if (sdk) {
    try {
      const std::string text = sdk->GetString(key);
      // An empty text counts as no value, so a parameter that is set to an empty string remotely
      // yields the default instead. An SDK that is absent or throws leads to the same fallback.
      if (!text.empty()) return std::make_shared<RemoteConfigValue>(std::string_view(text));
    } catch (const std::exception& e) {
      world_->Log().LogWarning(std::string(log) + " Failed to get value for key '" + key + "': " + e.what());
    }
  }
  return GetDefaultValue(key);
}

std::shared_ptr<RemoteConfigValue> FirebaseRemoteConfigService::GetDefaultValue(const std::string& key) {
  if (!serviceSettings_ || !serviceSettings_->DefaultValuesSettings) return nullptr;
  for (const FirebaseDefaultConfigValue& value : serviceSettings_->DefaultValuesSettings->DefaultValues) {
    // The first match wins, which agrees with GetConfigDefaults when a key is repeated. An unknown
    // key gives null, and GetValue passes that on, so its callers have to test the result.
    if (value.ParameterId == key) {
      world_->Log().Log(std::string(log) + " Using default value for '" + key + "'");
      return std::make_shared<RemoteConfigValue>(std::string_view(value.Value));
    }
  }
  return nullptr;
}

}  // namespace cairn
