/*
 * Sets up and runs the application object that belongs to a world. The constructor fills in
 * default services where the settings give none, and Start runs the hooks and then asks the world
 * for the first scene. The world, as a friend, calls the private notice methods on pausing,
 * quitting and tearing down; these save preferences, raise the signals or drop their subscribers.
 * Exceptions from hooks and signal handlers go to the shared log instead of reaching the caller.
 */
#include "engine/app/application.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include "engine/scene/world.h"
#include "engine/web/curl_web_transport.h"

namespace cairn::engine {

// The switch has no default, so a compiler can warn when a new enumerator lacks a name. The last
// return covers values outside the enumeration.
std::string_view RuntimePlatformName(RuntimePlatform platform) {
  switch (platform) {
    case RuntimePlatform::LinuxPlayer: return "LinuxPlayer";
    case RuntimePlatform::LinuxEditor: return "LinuxEditor";
    case RuntimePlatform::WindowsPlayer: return "WindowsPlayer";
    case RuntimePlatform::WindowsEditor: return "WindowsEditor";
    case RuntimePlatform::OSXPlayer: return "OSXPlayer";
    case RuntimePlatform::OSXEditor: return "OSXEditor";
    case RuntimePlatform::Android: return "Android";
    case RuntimePlatform::IPhonePlayer: return "IPhonePlayer";
    case RuntimePlatform::WebGLPlayer: return "WebGLPlayer";
  }
  return "LinuxPlayer";
}

bool IsEditorPlatform(RuntimePlatform platform) {
  return platform == RuntimePlatform::LinuxEditor || platform == RuntimePlatform::WindowsEditor ||
         platform == RuntimePlatform::OSXEditor;
}

bool IsMobilePlatform(RuntimePlatform platform) {
  return platform == RuntimePlatform::Android || platform == RuntimePlatform::IPhonePlayer;
}

namespace {

// Throws when file storage is asked for without a folder. As this runs in the constructor's
// initialiser list, no application comes into being then.
std::unique_ptr<PlayerPrefs> MakePrefs(EngineLog& log, const ApplicationSettings& settings) {
  if (!settings.PrefsInDataFolder) return std::make_unique<PlayerPrefs>(log);
  if (settings.Info.PersistentDataPath.empty()) {
    throw std::invalid_argument("preferences in the data folder need a persistent data folder");
  }
  return std::make_unique<PlayerPrefs>(log, settings.Info.PersistentDataPath / Application::kPrefsFileName);
}

}  // namespace

// Members are initialised in the order the class declares them, and two steps depend on it.
// MakePrefs dereferences log_, which must be set by then and not null. It also reads
// settings.Info, which is why Info is copied into info_ while other settings are moved.
Application::Application(World& world, ApplicationSettings settings, std::shared_ptr<LogMessageRelay> log)
    : world_(world),
      info_(settings.Info),
      device_(std::move(settings.Device)),
      wallClock_(settings.WallClock ? std::move(settings.WallClock) : std::make_shared<SystemWallClock>()),
      host_(settings.Host ? std::move(settings.Host) : std::make_shared<RecordingHost>()),
      web_(settings.Web ? std::move(settings.Web) : std::make_shared<CurlWebTransport>()),
      log_(std::move(log)),
      screen_(settings.Screen),
      quality_(settings.QualityLevelCount, settings.QualityLevel),
      prefs_(MakePrefs(*log_, settings)),
      resources_(world),
      firstScene_(std::move(settings.FirstScene)) {}

// A rate of 60 gives 1,000,000,000 / 60 = 16,666,666 ns, rounded down. Replacing rates below 1
// also keeps 0 out of the division.
std::chrono::nanoseconds Application::TargetFrameTime() const {
  const int rate = targetFrameRate_ >= 1 ? targetFrameRate_ : kDefaultFrameRate;
  return std::chrono::nanoseconds(std::chrono::seconds(1)) / rate;
}

void Application::OpenUrl(std::string_view url) {
  if (url.empty()) {
    log_->LogWarning("An empty address was to be opened");
    return;
  }
  host_->OpenUrl(url);
}

void Application::Quit() { world_.Quit(); }

// An empty function is refused here, where the caller can be found, instead of failing later
// inside Start, where it would merely be logged.
void Application::AddStartupHook(std::function<void(World&)> hook) {
  if (!hook) throw std::invalid_argument("a start-up hook needs a function");
  startupHooks_.push_back(std::move(hook));
}

// The scene is checked before any hook runs, so a wrong name fails without side effects, and a
// hook is too late to register it. The hook list is kept, so another Start runs the same hooks
// again.
void Application::Start() {
  if (!firstScene_.empty() && !world_.HasScene(firstScene_)) {
    throw std::invalid_argument("the first scene \"" + firstScene_ + "\" is not registered");
  }
  for (const auto& hook : startupHooks_) {
    try {
      hook(world_);
    } catch (const std::exception& e) {
      log_->LogError(std::string("Exception in a start-up hook: ") + e.what());
    } catch (...) {
      log_->LogError("Exception in a start-up hook");
    }
  }
  if (!firstScene_.empty()) world_.LoadScene(firstScene_);
}

// Saving comes before the handlers, so preferences they change are not part of this save.
// OnQuitting does the reverse and includes such changes.
void Application::OnPaused(bool paused) {
  if (paused) prefs_->SaveIfChanged();
  // The error callback receives null for something thrown that is not a std::exception, hence the
  // "unknown" text.
  pauseChanged_.RaiseEach(
      [&](const std::exception* e) {
        log_->LogError(std::string("Exception in a pause handler: ") + (e != nullptr ? e->what() : "unknown"));
      },
      paused);
}

void Application::OnQuitting() {
  quitting_.RaiseEach([&](const std::exception* e) {
    log_->LogError(std::string("Exception in a quit handler: ") + (e != nullptr ? e->what() : "unknown"));
  });
  prefs_->SaveIfChanged();
}

// Assigning empty signals drops all subscribers. Hooks, preferences and the first scene's name are
// left alone, ready for the next Start.
void Application::OnTornDown() {
  resources_.ForgetLoaded();
  pauseChanged_ = {};
  quitting_ = {};
}

}  // namespace cairn::engine
