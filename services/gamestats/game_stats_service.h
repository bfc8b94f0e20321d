#pragma once
// Player statistics to the games platform. Callers record named events with typed properties;
// the service checks each against the catalogue (game_stats_catalogue.h), keeps it in a bounded
// queue in memory, and sends the queue in chunks of 30 to its behaviour at the threshold, for
// an event that must go at once, on the flush driver's timer and when the app pauses; after a
// send it asks for an upload, at most once per minimum interval unless forced. Records not sent
// are lost when the app ends. Every failure is answered as a Callback; nothing throws.
//
//   service.New(GameStatEvents::EnemiesKilled).With("kills", 3).With("bosses", 1).Record();
//
// The device's behaviour (GooglePlayGamesGameStats) hands the records to the transport the
// world's GameStatsApiProvider resolves; the games platform's transport registers itself from
// an engine start-up hook (GooglePlayGameStatsBootstrap). Everything runs on the main thread.

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/async/cancellation.h"
#include "engine/async/main_loop.h"
#include "engine/async/task.h"
#include "framework/services/callback.h"
#include "framework/services/handler_list.h"
#include "framework/services/service.h"
#include "platform/sdk/games_platform.h"
#include "services/gamestats/game_stats_catalogue.h"

namespace cairn::engine {
class Application;
class World;
}  // namespace cairn::engine

namespace cairn {

class GameStatValue {
 public:
  static GameStatValue Long(std::string key, std::int64_t value);
  static GameStatValue Double(std::string key, double value);
  static GameStatValue String(std::string key, std::string value);
  static GameStatValue Bool(std::string key, bool value);
  static GameStatValue Seconds(std::string key, std::chrono::duration<double> span);

  const std::string& Key() const { return key_; }
  GameStatValueType Type() const { return type_; }
  std::int64_t AsLong() const { return number_; }
  double AsDouble() const { return real_; }
  bool AsBool() const { return number_ != 0; }
  const std::string& AsString() const { return text_; }
  std::string ToString() const;

 private:
  std::string key_;
  GameStatValueType type_ = GameStatValueType::Long;
  std::int64_t number_ = 0;
  double real_ = 0;
  std::string text_;
};

struct GameStatRecord {
  std::string EventName;
  std::vector<GameStatValue> Properties;
  std::size_t PropertyCount() const { return Properties.size(); }
  std::string ToString() const;
};

class GameStatsService;

// Immutable: every operation answers a new builder. The first error sticks.
class GameStatEventBuilder {
 public:
  GameStatEventBuilder() = default;
  GameStatEventBuilder(GameStatsService* service, std::string eventName)
      : service_(service), eventName_(std::move(eventName)) {}

  GameStatEventBuilder With(std::string_view key, std::int64_t value) const;
  GameStatEventBuilder With(std::string_view key, std::int32_t value) const;
  GameStatEventBuilder With(std::string_view key, double value) const;
  GameStatEventBuilder With(std::string_view key, float value) const;
  GameStatEventBuilder With(std::string_view key, bool value) const;
  GameStatEventBuilder With(std::string_view key, std::chrono::duration<double> value) const;
  // A null text sets the error "property '<key>' has null string value".
  GameStatEventBuilder With(std::string_view key, const char* value) const;
  GameStatEventBuilder With(std::string_view key, const std::string& value) const;
  // An enumeration value by its name; none sets the error "property '<key>' has null enum value".
  GameStatEventBuilder WithEnum(std::string_view key, std::optional<std::string_view> valueName) const;
  GameStatEventBuilder Add(const GameStatValue& value) const;
  GameStatEventBuilder Fail(std::string error) const;
  Callback<> Record() const;
  Callback<> RecordAndFlush() const;

  const std::vector<GameStatValue>& Properties() const { return properties_; }
  const std::string& Error() const { return error_; }

 private:
  Callback<> Send(bool flush) const;

  GameStatsService* service_ = nullptr;
  std::string eventName_;
  std::vector<GameStatValue> properties_;
  std::string error_;
};

class IGameStatsBehaviour {
 public:
  virtual ~IGameStatsBehaviour() = default;
  virtual std::string Name() const = 0;
  virtual bool IsReady() const = 0;
  virtual void Inject(ServicesManager& servicesManager) = 0;
  virtual async::Task<bool> Initialize() = 0;
  virtual Callback<> Submit(const std::vector<GameStatRecord>& batch) = 0;
  virtual Callback<> Upload() = 0;
};

// The transport to the platform.
class IGameStatsApi {
 public:
  virtual ~IGameStatsApi() = default;
  virtual std::string Name() const = 0;
  virtual bool IsAvailable() const = 0;
  virtual void RecordEvents(const std::vector<GameStatRecord>& batch) = 0;
  virtual void RequestUpload() = 0;
};

class NullGameStatsApi final : public IGameStatsApi {
 public:
  static const std::shared_ptr<NullGameStatsApi>& Instance();
  std::string Name() const override { return "Null"; }
  bool IsAvailable() const override { return false; }
  void RecordEvents(const std::vector<GameStatRecord>&) override {}
  void RequestUpload() override {}
};

// The world's transport factory.
class GameStatsApiProvider {
 public:
  using Factory = std::function<std::shared_ptr<IGameStatsApi>()>;
  static bool HasFactory(engine::World& world);
  static void Register(engine::World& world, Factory factory);
  static void Reset(engine::World& world);
  // The factory's transport; the null one without a factory or when it answers none.
  static std::shared_ptr<IGameStatsApi> Resolve(engine::World& world);
};

// Logs each record and the upload; always ready.
class DummyGameStatsBehaviour final : public IGameStatsBehaviour {
 public:
  std::string Name() const override { return "Dummy"; }
  bool IsReady() const override { return true; }
  void Inject(ServicesManager& servicesManager) override;
  async::Task<bool> Initialize() override { co_return true; }
  Callback<> Submit(const std::vector<GameStatRecord>& batch) override;
  Callback<> Upload() override;

 private:
  engine::World* world_ = nullptr;
  bool logEachEvent_ = true;
};

class GooglePlayGamesGameStats final : public IGameStatsBehaviour {
 public:
  std::string Name() const override;
  // The transport is available.
  bool IsReady() const override;
  void Inject(ServicesManager& servicesManager) override;
  // True also without a transport, which it logs.
  async::Task<bool> Initialize() override;
  Callback<> Submit(const std::vector<GameStatRecord>& batch) override;
  Callback<> Upload() override;

 private:
  IGameStatsApi& Api() const;

  engine::World* world_ = nullptr;
  mutable std::shared_ptr<IGameStatsApi> api_;
};

// The games platform's transport: available while the platform is activated and a player is
// signed in; records become the platform's player events.
class GooglePlayGameStatsRuntime final : public IGameStatsApi {
 public:
  static constexpr std::string_view log = "[GooglePlayGameStatsRuntime]";
  explicit GooglePlayGameStatsRuntime(engine::World& world) : world_(world) {}
  std::string Name() const override { return "GPGS"; }
  bool IsAvailable() const override;
  void RecordEvents(const std::vector<GameStatRecord>& batch) override;
  void RequestUpload() override;

 private:
  engine::World& world_;
  std::vector<sdk::PlayerEvent> buffer_;
};

struct GooglePlayGameStatsBootstrap {
  // Registers one transport over the world's platform, for each world the app starts.
  static void InstallStartupHook(engine::Application& app);
  static void Register(engine::World& world);
};

class GameStatsFlushDriver {
 public:
  static constexpr std::string_view log = "[GameStatsFlushDriver]";
  GameStatsFlushDriver(GameStatsService& service, float intervalSeconds, bool flushOnPause)
      : service_(service), intervalSeconds_(intervalSeconds), flushOnPause_(flushOnPause) {}
  ~GameStatsFlushDriver() { Stop(); }
  GameStatsFlushDriver(const GameStatsFlushDriver&) = delete;
  GameStatsFlushDriver& operator=(const GameStatsFlushDriver&) = delete;

  void Start(engine::World& world, async::MainLoop& loop);
  void Stop();
  bool IsRunning() const { return world_ != nullptr; }

 private:
  void OnPause(bool paused);
  void Report(const Callback<>& result, std::string_view reason);
  async::Task<void> Routine(async::CancellationToken token);

  GameStatsService& service_;
  float intervalSeconds_;
  bool flushOnPause_;
  engine::World* world_ = nullptr;
  async::MainLoop* loop_ = nullptr;
  Handler<bool> pauseHandler_;
  std::optional<async::CancellationTokenSource> routine_;
};

class GameStatsService final : public AbstractService {
 public:
  CAIRN_TYPE(GameStatsService, "Services.GameStats.GameStatsService", types::Base<AbstractService>);
  static constexpr std::string_view log = "[GameStatsService]";

  GameStatsService() = default;
  GameStatsService(std::shared_ptr<GameStatsConfig> config, std::shared_ptr<IGameStatsBehaviour> behaviour)
      : config_(std::move(config)), behaviour_(std::move(behaviour)) {}
  ~GameStatsService() override;

  bool IsNecessary() const override { return false; }
  void Inject(ServicesManager& servicesManager) override;
  async::Task<bool> Initialize() override;

  GameStatEventBuilder New(const GameStatEventRef& evt) { return GameStatEventBuilder(this, evt.Name()); }
  Callback<> Record(const GameStatEventRef& evt);
  Callback<> Record(const GameStatEventRef& evt, std::string_view key, std::int64_t value);
  Callback<> Record(const GameStatEventRef& evt, std::string_view key, double value);
  Callback<> Record(const GameStatEventRef& evt, std::string_view key, bool value);
  // "progressUpdate" with "currentProgress", sent at once.
  Callback<> RecordProgress(std::int64_t currentProgress);
  Callback<> Flush(bool force);

  // The builder's road in: checked against the catalogue, then queued.
  Callback<> Enqueue(const std::string& eventName, std::vector<GameStatValue> properties, bool sendAtOnce);

  const GameStatsConfig* Config() const { return config_.get(); }
  bool IsReady() const;
  std::size_t PendingCount() const { return pending_.size(); }
  std::int32_t DroppedCount() const { return droppedCount_; }
  std::string BehaviourName() const { return behaviour_ ? behaviour_->Name() : "none"; }
  const std::vector<GameStatRecord>& Pending() const { return pending_; }
  const GameStatsFlushDriver* FlushDriver() const { return flushDriver_.get(); }

 protected:
  bool IsEnoughSettingsHandler(const ServiceSettings* serviceSettings, std::vector<std::exception_ptr>& exceptions) override;

 private:
  Callback<> CheckProperties(const GameStatEventDefinition& definition, const std::vector<GameStatValue>& properties) const;
  Callback<> Upload(bool force);
  double Now() const;
  void Log(const std::string& line) const;
  void Warn(const std::string& line) const;
  void Error(const std::string& line) const;
  void Verbose(const std::string& line) const;

  std::shared_ptr<GameStatsConfig> config_;
  std::shared_ptr<IGameStatsBehaviour> behaviour_;
  std::optional<std::map<std::string, const GameStatEventDefinition*>> byName_;
  std::vector<GameStatRecord> pending_;
  // Beside each pending record: whether it was recorded to go at once, which a full queue never
  // drops (a failed flush can leave such a record queued).
  std::vector<bool> pendingImmediate_;
  std::vector<GameStatRecord> chunk_;
  std::int32_t droppedCount_ = 0;
  std::optional<double> lastUploadTime_;  // none: the first upload is never held back
  std::unique_ptr<GameStatsFlushDriver> flushDriver_;
  engine::World* world_ = nullptr;
  async::MainLoop* loop_ = nullptr;
};

}  // namespace cairn
