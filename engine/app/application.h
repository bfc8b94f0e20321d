#pragma once
// The application: what scene code asks of the app as a whole and of the device it runs on.
// One per world (World::App()), made from ApplicationSettings with the world:
//
//   facts        the persistent data folder, the app's own data folder, version, identifier,
//                platform, the debug-build flag; the device (device.h); the wall clock, the
//                date and time in UTC and in the device's zone (engine/time/wall_clock.h)
//   services     the screen, the quality level, player preferences (player_prefs.h) and the
//                built-in resources (resources.h)
//   the system   opening an address (a web page, a mail), network reachability, free storage
//                and memory: through an ApplicationHost, the real system in the main job and a
//                recording stand-in in tests; the web transport that web requests go through
//                (engine/web/), polled by the frame loop
//   running      the target frame rate, quitting, reloading, the start-up hooks and the first
//                scene
//   notices      pause and quit notifications (main thread), and every log line on any thread
//                (log_messages.h)
//
// Start() runs the start-up hooks in the order they were added (what the engine runs before
// the first scene), then loads the first scene. Reload() tears the world down at the end of the
// frame, as a new start of the app would find it, and starts again in the same process: every
// object goes (with its hooks), the world's statics and subscriptions to its notifications
// end, loaded resources are forgotten; registrations (scenes, resources, start-up hooks), the
// preferences, the log handlers, time and the screen stay. The preferences are saved when the
// app pauses and when it quits.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/device.h"
#include "engine/app/log_messages.h"
#include "engine/app/ping.h"
#include "engine/prefs/player_prefs.h"
#include "engine/resources/resources.h"
#include "engine/scene/signal.h"
#include "engine/time/wall_clock.h"

namespace cairn::engine {

class World;
class WebTransport;

enum class RuntimePlatform : std::uint8_t {
  LinuxPlayer,
  LinuxEditor,
  WindowsPlayer,
  WindowsEditor,
  OSXPlayer,
  OSXEditor,
  Android,
  IPhonePlayer,
  WebGLPlayer,
};
std::string_view RuntimePlatformName(RuntimePlatform platform);
bool IsEditorPlatform(RuntimePlatform platform);
bool IsMobilePlatform(RuntimePlatform platform);

enum class NetworkReachability : std::uint8_t {
  NotReachable,
  ReachableViaCarrierDataNetwork,
  ReachableViaLocalAreaNetwork,
};

struct ApplicationInfo {
  std::filesystem::path PersistentDataPath;  // the app's own writable folder; empty: none
  std::filesystem::path DataPath;            // the app's read-only content
  std::string Version = "0.0.0";
  std::string Identifier;                    // the package identifier
  RuntimePlatform Platform = RuntimePlatform::LinuxPlayer;
  bool IsDebugBuild = false;                 // a development build
};

// The system outside the app.
class ApplicationHost {
 public:
  virtual ~ApplicationHost() = default;
  // Hands an address ("https://...", "mailto:...") to the system. Main thread.
  virtual void OpenUrl(std::string_view url) = 0;
  // The rest may be asked from any thread.
  virtual NetworkReachability InternetReachability() const = 0;
  // Free bytes where the persistent data folder lies, and memory free for apps. Throw
  // std::runtime_error when the system cannot tell.
  virtual std::int64_t AvailableStorageBytes() const = 0;
  virtual std::int64_t AvailableMemoryBytes() const = 0;
  // What the game holds: bytes it has allocated, and bytes the graphics driver keeps for it;
  // 0 when the system cannot tell.
  virtual std::int64_t AllocatedMemoryBytes() const { return 0; }
  virtual std::int64_t GraphicsDriverMemoryBytes() const { return 0; }
  // The battery's charge, 0..1; kUnknownBatteryLevel without a battery or when the system
  // cannot tell.
  static constexpr float kUnknownBatteryLevel = -1.0f;
  virtual float BatteryLevel() const { return kUnknownBatteryLevel; }
  // Starts a ping of an address literal (a public resolver's, say); a timed TCP connect here.
  // Main thread.
  virtual std::shared_ptr<Ping> StartPing(std::string_view address) { return StartTcpPing(address); }
};

// A host that opens nothing: it records each address asked for and reports the values it is
// given. Tests set them; a world made without a host gets one.
class RecordingHost final : public ApplicationHost {
 public:
  void OpenUrl(std::string_view url) override { OpenedUrls.emplace_back(url); }
  NetworkReachability InternetReachability() const override { return Reachability; }
  std::int64_t AvailableStorageBytes() const override { return StorageBytes; }
  std::int64_t AvailableMemoryBytes() const override { return MemoryBytes; }
  std::int64_t AllocatedMemoryBytes() const override { return AllocatedBytes; }
  std::int64_t GraphicsDriverMemoryBytes() const override { return GraphicsBytes; }
  float BatteryLevel() const override { return Battery; }
  // Pings as scripted per address: done at once with the time (negative: no answer), or, for
  // none, never done. An address not scripted answers nothing at once (-1). Each is recorded.
  std::shared_ptr<Ping> StartPing(std::string_view address) override {
    PingedAddresses.emplace_back(address);
    const auto script = PingAnswers.find(std::string(address));
    if (script == PingAnswers.end()) return DonePing(-1);
    return script->second ? DonePing(*script->second) : SilentPing();
  }

  std::vector<std::string> OpenedUrls;
  std::map<std::string, std::optional<int>> PingAnswers;
  std::vector<std::string> PingedAddresses;
  NetworkReachability Reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
  std::int64_t StorageBytes = std::int64_t{8} << 30;
  std::int64_t MemoryBytes = std::int64_t{2} << 30;
  std::int64_t AllocatedBytes = std::int64_t{300} << 20;
  std::int64_t GraphicsBytes = std::int64_t{100} << 20;
  float Battery = kUnknownBatteryLevel;
};

struct ApplicationSettings {
  ApplicationInfo Info;
  DeviceInfo Device;
  ScreenSettings Screen;
  int QualityLevelCount = 6;
  int QualityLevel = 3;
  std::shared_ptr<ApplicationHost> Host;  // a RecordingHost when null
  std::shared_ptr<const engine::WallClock> WallClock;  // the system's when null
  std::shared_ptr<WebTransport> Web;                   // a CurlWebTransport when null
  // Preferences in the file kPrefsFileName of the persistent data folder (which must then be
  // given), else in memory.
  bool PrefsInDataFolder = false;
  // Loaded by Start() after the start-up hooks; none when empty.
  std::string FirstScene;
};

class Application {
 public:
  static constexpr std::string_view kPrefsFileName = "playerprefs.json";
  static constexpr int kDefaultFrameRate = 60;

  // Made by the world; log is the world's log.
  Application(World& world, ApplicationSettings settings, std::shared_ptr<LogMessageRelay> log);
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // ---- facts ----
  const ApplicationInfo& Info() const { return info_; }
  const std::filesystem::path& PersistentDataPath() const { return info_.PersistentDataPath; }
  const std::filesystem::path& DataPath() const { return info_.DataPath; }
  const std::string& Version() const { return info_.Version; }
  const std::string& Identifier() const { return info_.Identifier; }
  RuntimePlatform Platform() const { return info_.Platform; }
  bool IsEditor() const { return IsEditorPlatform(info_.Platform); }
  bool IsMobilePlatform() const { return engine::IsMobilePlatform(info_.Platform); }
  bool IsDebugBuild() const { return info_.IsDebugBuild; }
  // Where developer tools exist: the editor or a debug build.
  bool IsDeveloperBuild() const { return IsEditor() || IsDebugBuild(); }
  const DeviceInfo& Device() const { return device_; }
  const engine::WallClock& WallClock() const { return *wallClock_; }

  // ---- the system ----
  NetworkReachability InternetReachability() const { return host_->InternetReachability(); }
  std::int64_t AvailableStorageBytes() const { return host_->AvailableStorageBytes(); }
  std::int64_t AvailableMemoryBytes() const { return host_->AvailableMemoryBytes(); }
  std::int64_t AllocatedMemoryBytes() const { return host_->AllocatedMemoryBytes(); }
  std::int64_t GraphicsDriverMemoryBytes() const { return host_->GraphicsDriverMemoryBytes(); }
  float BatteryLevel() const { return host_->BatteryLevel(); }
  void OpenUrl(std::string_view url);
  std::shared_ptr<Ping> StartPing(std::string_view address) { return host_->StartPing(address); }
  ApplicationHost& Host() const { return *host_; }
  // Where the world's web requests go; the frame loop polls it once per frame. Main thread.
  WebTransport& Web() const { return *web_; }

  // ---- services ----
  engine::Screen& Screen() { return screen_; }
  QualitySettings& Quality() { return quality_; }
  PlayerPrefs& Prefs() { return *prefs_; }
  engine::Resources& Resources() { return resources_; }

  // ---- running ----
  // Frames per second the main job's loop aims at; -1 (the start) for the platform's default.
  int TargetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int framesPerSecond) { targetFrameRate_ = framesPerSecond; }
  // The time of one frame at the target rate (kDefaultFrameRate for -1 or anything below 1).
  std::chrono::nanoseconds TargetFrameTime() const;

  // The world quits at the end of the frame.
  void Quit();
  // The world is torn down and started again at the end of the frame (unless it quits).
  void Reload() { reloadRequested_ = true; }
  bool ReloadRequested() const { return reloadRequested_; }

  void AddStartupHook(std::function<void(World&)> hook);
  // The start-up hooks, then the first scene. A hook that throws is logged and the next runs.
  // Throws std::invalid_argument when the first scene is not registered.
  void Start();

  // ---- notices ----
  // Raised on the main thread when the app pauses (true) or resumes (false), after every
  // behaviour's OnApplicationPause.
  Signal<bool>& PauseChanged() { return pauseChanged_; }
  // Raised on the main thread when the app quits, after every OnApplicationQuit, before the
  // objects go.
  Signal<>& Quitting() { return quitting_; }
  // Every line written to the world's log, on the thread that wrote it.
  LogMessageRelay& LogMessages() { return *log_; }
  // While off, the world's log drops every line.
  void SetLogEnabled(bool enabled) { log_->SetEnabled(enabled); }
  bool LogEnabled() const { return log_->Enabled(); }

 private:
  friend class World;
  void OnPaused(bool paused);
  void OnQuitting();
  // The application's share of a reload: what was loaded and who listened are forgotten.
  void OnTornDown();

  World& world_;
  ApplicationInfo info_;
  DeviceInfo device_;
  std::shared_ptr<const engine::WallClock> wallClock_;
  std::shared_ptr<ApplicationHost> host_;
  std::shared_ptr<WebTransport> web_;
  std::shared_ptr<LogMessageRelay> log_;
  engine::Screen screen_;
  QualitySettings quality_;
  std::unique_ptr<PlayerPrefs> prefs_;
  engine::Resources resources_;
  std::string firstScene_;
  std::vector<std::function<void(World&)>> startupHooks_;
  Signal<bool> pauseChanged_;
  Signal<> quitting_;
  int targetFrameRate_ = -1;
  bool reloadRequested_ = false;
};

}  // namespace cairn::engine
