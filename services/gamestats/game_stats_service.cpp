/*
 * Carries a named event from a fluent builder through catalogue checks and a pending queue to a
 * behaviour, and from there through a transport to the platform's player events. Enqueue is where
 * every record enters and Flush is where records leave; between them two parallel vectors hold the
 * records and their go-at-once flags and must always change together. Behaviours sit between the
 * service and the platform, and the Google Play one finds its transport through a factory slot
 * kept in the world's statics. Inject has to come before Initialize, since the flush driver is
 * started only when the world and the loop are known. A record leaves the queue only after its
 * chunk was submitted successfully or when a full queue drops it.
 */
#include "services/gamestats/game_stats_service.h"

#include <algorithm>
#include <exception>
#include <sstream>
#include <stdexcept>
#include <typeinfo>

#include "engine/app/application.h"
#include "engine/scene/world.h"
#include "engine/scene/world_statics.h"
#include "framework/services/game_engine_event_listener.h"
#include "framework/services/services_manager.h"
#include "platform/sdk/games_platform.h"
#include "platform/text/composite_format.h"
#include "services/play/google_play_games_service.h"

namespace cairn {
namespace {

// The classic locale keeps the decimal point a point whatever the global locale is. Fifteen
// significant digits hide binary rounding noise: 0.1 + 0.2 prints as 0.3.
std::string Invariant(double value) {
  std::ostringstream text;
  text.imbue(std::locale::classic());
  text.precision(15);
  text << value;
  return text.str();
}

// The separator goes in only once there is text before it, so two records joined with "; " read "a
// {x=1}; b".
std::string Joined(const std::vector<GameStatRecord>& records, std::string_view separator) {
  std::string text;
  for (const GameStatRecord& record : records) text += (text.empty() ? "" : std::string(separator)) + record.ToString();
  return text;
}

// The type itself is the key into the world's statics, so each world has its own factory. The slot
// may be absent, or present with an empty factory after a Reset; readers have to check both.
struct ApiSlot {
  GameStatsApiProvider::Factory Factory;
};

}  // namespace

// ---- values and records ----

GameStatValue GameStatValue::Long(std::string key, std::int64_t value) {
  // Only the field that belongs to the type is filled and the accessors do not convert: AsDouble
  // on a Long value answers 0, not the number.
  GameStatValue v;
  v.key_ = std::move(key);
  v.type_ = GameStatValueType::Long;
  v.number_ = value;
  return v;
}

GameStatValue GameStatValue::Double(std::string key, double value) {
  GameStatValue v;
  v.key_ = std::move(key);
  v.type_ = GameStatValueType::Double;
  v.real_ = value;
  return v;
}

GameStatValue GameStatValue::String(std::string key, std::string value) {
  GameStatValue v;
  v.key_ = std::move(key);
  v.type_ = GameStatValueType::String;
  v.text_ = std::move(value);
  return v;
}

GameStatValue GameStatValue::Bool(std::string key, bool value) {
  GameStatValue v;
  v.key_ = std::move(key);
  v.type_ = GameStatValueType::Bool;
  // Shares number_ with Long, and AsBool reads it back as non-zero.
  v.number_ = value ? 1 : 0;
  return v;
}

// The parameter type converts any finer duration to seconds, so 1500 ms is stored as 1.5. The
// result is an ordinary Double, and the catalogue has to declare such a property as Double.
GameStatValue GameStatValue::Seconds(std::string key, std::chrono::duration<double> span) {
  return Double(std::move(key), span.count());
}

// For log lines only in form: kills=3, boss=True, name="x". Quotes inside a text are not escaped.
std::string GameStatValue::ToString() const {
  switch (type_) {
    case GameStatValueType::Long: return key_ + "=" + std::to_string(number_);
    case GameStatValueType::Bool: return key_ + "=" + (number_ != 0 ? "True" : "False");
    case GameStatValueType::Double: return key_ + "=" + Invariant(real_);
    case GameStatValueType::String: return key_ + "=\"" + text_ + "\"";
  }
  // Reached only when type_ matches none of the cases above.
  return key_ + "=?";
}

// Gives "name {kills=3, boss=True}", or the bare name when there are no properties.
std::string GameStatRecord::ToString() const {
  if (Properties.empty()) return EventName;
  std::string text = EventName + " {";
  for (std::size_t i = 0; i < Properties.size(); ++i) text += (i > 0 ? ", " : "") + Properties[i].ToString();
  return text + "}";
}

// ---- the builder ----

GameStatEventBuilder GameStatEventBuilder::Add(const GameStatValue& value) const {
  // After an error the rest of a chain still runs but checks and adds nothing, so Send reports the
  // first cause and not a later consequence.
  if (!error_.empty()) return *this;
  if (value.Key().empty()) return Fail("property key is null or empty");
  // size() counts bytes, so a key with multi-byte characters reaches the limit with fewer
  // characters.
  if (value.Key().size() > GameStatsLimits::MaxPropertyKeyLength)
    return Fail("property key '" + value.Key() + "' is longer than " + std::to_string(GameStatsLimits::MaxPropertyKeyLength));
  if (value.Type() == GameStatValueType::String && value.AsString().size() > GameStatsLimits::MaxStringValueLength)
    return Fail("property '" + value.Key() + "' string value is longer than " +
                std::to_string(GameStatsLimits::MaxStringValueLength));
  // The copy comes before the search because the iterator found below is written through, and this
  // builder must stay unchanged.
  GameStatEventBuilder next = *this;
  const auto same = std::find_if(next.properties_.begin(), next.properties_.end(),
                                 [&](const GameStatValue& held) { return held.Key() == value.Key(); });
  // A repeated key replaces the held value in place: With("kills", 1).With("kills", 3) leaves one
  // property, 3, at its first position, possibly with a new type.
  if (same != next.properties_.end()) {
    *same = value;
    return next;
  }
  // Checked after the duplicate search, so a builder already at the limit can still replace a key
  // it holds.
  if (properties_.size() >= GameStatsLimits::MaxPropertiesPerEvent)
    return Fail("more than " + std::to_string(GameStatsLimits::MaxPropertiesPerEvent) + " properties");
  next.properties_.push_back(value);
  return next;
}

// Keeps an earlier error if there is one. An empty text sets no error at all.
GameStatEventBuilder GameStatEventBuilder::Fail(std::string error) const {
  GameStatEventBuilder next = *this;
  if (next.error_.empty()) next.error_ = std::move(error);
  return next;
}

GameStatEventBuilder GameStatEventBuilder::With(std::string_view key, std::int64_t value) const {
  return Add(GameStatValue::Long(std::string(key), value));
}
// Needed for plain int arguments: without an exact match, With("kills", 3) would be ambiguous
// between the 64-bit, floating-point and bool overloads.
GameStatEventBuilder GameStatEventBuilder::With(std::string_view key, std::int32_t value) const {
  return Add(GameStatValue::Long(std::string(key), value));
}
GameStatEventBuilder GameStatEventBuilder::With(std::string_view key, double value) const {
  return Add(GameStatValue::Double(std::string(key), value));
}
// Widening keeps the float's own rounding: 0.1f is logged as 0.100000001490116.
GameStatEventBuilder GameStatEventBuilder::With(std::string_view key, float value) const {
  return Add(GameStatValue::Double(std::string(key), value));
}
GameStatEventBuilder GameStatEventBuilder::With(std::string_view key, bool value) const {
  return Add(GameStatValue::Bool(std::string(key), value));
}
GameStatEventBuilder GameStatEventBuilder::With(std::string_view key, std::chrono::duration<double> value) const {
  return Add(GameStatValue::Seconds(std::string(key), value));
}
// Without this overload a string literal would pick bool, because a pointer converts to bool ahead
// of the user-defined conversion to std::string.
GameStatEventBuilder GameStatEventBuilder::With(std::string_view key, const char* value) const {
  // Must come before the std::string is built, which is undefined for a null pointer.
  if (value == nullptr) return Fail("property '" + std::string(key) + "' has null string value");
  return Add(GameStatValue::String(std::string(key), value));
}
GameStatEventBuilder GameStatEventBuilder::With(std::string_view key, const std::string& value) const {
  return Add(GameStatValue::String(std::string(key), value));
}
// The name travels as a String value, so the catalogue has to declare the property as String and
// the string length limit applies.
GameStatEventBuilder GameStatEventBuilder::WithEnum(std::string_view key, std::optional<std::string_view> valueName) const {
  if (!valueName) return Fail("property '" + std::string(key) + "' has null enum value");
  return Add(GameStatValue::String(std::string(key), std::string(*valueName)));
}

// Errors gathered along the chain surface here, before the queue is touched. The properties are
// copied into the call, so the same builder can be sent again and records another event each time.
Callback<> GameStatEventBuilder::Send(bool flush) const {
  if (service_ == nullptr) return Callback<>(false, "GameStatEventBuilder is not initialized");
  if (!error_.empty()) return Callback<>(false, "'" + eventName_ + "': " + error_);
  return service_->Enqueue(eventName_, properties_, flush);
}

// False does not promise a delay: the event's definition or the flush threshold can still make
// Enqueue send at once.
Callback<> GameStatEventBuilder::Record() const { return Send(false); }
Callback<> GameStatEventBuilder::RecordAndFlush() const { return Send(true); }

// ---- transports ----

const std::shared_ptr<NullGameStatsApi>& NullGameStatsApi::Instance() {
  // One shared instance for the whole process matters because GooglePlayGamesGameStats compares
  // addresses with it to tell whether a real transport was found.
  static const std::shared_ptr<NullGameStatsApi> instance = std::make_shared<NullGameStatsApi>();
  return instance;
}

bool GameStatsApiProvider::HasFactory(engine::World& world) {
  const ApiSlot* slot = world.Statics().Find<ApiSlot>();
  return slot != nullptr && static_cast<bool>(slot->Factory);
}

void GameStatsApiProvider::Register(engine::World& world, Factory factory) {
  // Replaces any earlier factory. A behaviour that already holds a real transport keeps it, since
  // it resolves again only while it has the null one; the same goes for Reset.
  world.Statics().Get<ApiSlot>().Factory = std::move(factory);
}

void GameStatsApiProvider::Reset(engine::World& world) {
  if (ApiSlot* slot = world.Statics().Find<ApiSlot>()) slot->Factory = nullptr;
}

std::shared_ptr<IGameStatsApi> GameStatsApiProvider::Resolve(engine::World& world) {
  const ApiSlot* slot = world.Statics().Find<ApiSlot>();
  // The factory runs on every call, so whether callers share one transport is decided by the
  // factory.
  std::shared_ptr<IGameStatsApi> api = slot != nullptr && slot->Factory ? slot->Factory() : nullptr;
  if (api) return api;
  return NullGameStatsApi::Instance();
}

// Asked afresh each time, so a sign-in or sign-out takes effect at the next flush.
bool GooglePlayGameStatsRuntime::IsAvailable() const {
  if (!GooglePlayGamesService::HasInstance(world_)) return false;
  const std::shared_ptr<sdk::IGamesPlatform> platform = GooglePlayGamesService::Platform(world_);
  return platform && platform->IsSignedIn();
}

// Translates the whole batch first and hands it over in one call. Nothing is answered to the
// caller, so a record that could not be built is logged here and left out, and the batch still
// counts as submitted.
void GooglePlayGameStatsRuntime::RecordEvents(const std::vector<GameStatRecord>& batch) {
  if (batch.empty()) return;
  // Clears what an exception out of the platform call might have left behind, so those events are
  // not sent with this batch. The buffer is a member so its capacity is reused.
  buffer_.clear();
  for (const GameStatRecord& record : batch) {
    // Caught per record, so one that throws costs only itself and the others in the batch still
    // go.
    try {
      sdk::PlayerEvent event{record.EventName, {}};
      for (const GameStatValue& value : record.Properties) {
        sdk::PlayerEventProperty property;
        property.Key = value.Key();
        switch (value.Type()) {
          case GameStatValueType::Long:
            property.Type = sdk::PlayerEventProperty::Kind::Integer;
            property.Integer = value.AsLong();
            break;
          case GameStatValueType::Double:
            property.Type = sdk::PlayerEventProperty::Kind::Real;
            property.Real = value.AsDouble();
            break;
          case GameStatValueType::String:
            property.Type = sdk::PlayerEventProperty::Kind::Text;
            property.Text = value.AsString();
            break;
          case GameStatValueType::Bool:
            property.Type = sdk::PlayerEventProperty::Kind::Boolean;
            property.Boolean = value.AsBool();
            break;
          default:
            world_.Log().LogError(std::string(log) + " unsupported property type " +
                                  std::to_string(static_cast<int>(value.Type())) + " for '" + value.Key() + "'");
            // Continues the property loop, not the switch: only this property is skipped and the
            // event goes out with the rest.
            continue;
        }
        event.Properties.push_back(std::move(property));
      }
      buffer_.push_back(std::move(event));
    } catch (const std::exception& error) {
      world_.Log().LogError(std::string(log) + " failed to build '" + record.EventName + "': " + typeid(error).name() +
                            ": " + error.what());
    }
  }
  if (!buffer_.empty()) {
    if (const auto platform = GooglePlayGamesService::Platform(world_)) platform->RecordEvents(buffer_);
  }
  buffer_.clear();
}

void GooglePlayGameStatsRuntime::RequestUpload() {
  if (const auto platform = GooglePlayGamesService::Platform(world_)) platform->RequestEventsUpload();
}

void GooglePlayGameStatsBootstrap::InstallStartupHook(engine::Application& app) {
  app.AddStartupHook([](engine::World& world) { Register(world); });
}

void GooglePlayGameStatsBootstrap::Register(engine::World& world) {
  // Made once and captured by the factory, so every Resolve in this world answers the same object.
  // It holds a reference to the world, so whoever keeps the pointer must not use it after the
  // world is gone.
  auto transport = std::make_shared<GooglePlayGameStatsRuntime>(world);
  GameStatsApiProvider::Register(world, [transport] { return transport; });
}

// ---- behaviours ----

void DummyGameStatsBehaviour::Inject(ServicesManager& servicesManager) { world_ = &servicesManager.World(); }

// Always succeeds, so the service's queue drains as it would with a real platform. Without an
// injected world it does so silently.
Callback<> DummyGameStatsBehaviour::Submit(const std::vector<GameStatRecord>& batch) {
  if (logEachEvent_ && world_ != nullptr)
    for (const GameStatRecord& record : batch) world_->Log().Log("[DummyGameStatsBehaviour] record " + record.ToString());
  return Callback<>::Success;
}

Callback<> DummyGameStatsBehaviour::Upload() {
  if (logEachEvent_ && world_ != nullptr) world_->Log().Log("[DummyGameStatsBehaviour] upload");
  return Callback<>::Success;
}

void GooglePlayGamesGameStats::Inject(ServicesManager& servicesManager) { world_ = &servicesManager.World(); }

// Resolves again on each call while only the null transport is held, so a factory registered late
// is still picked up; a real transport, once found, is kept. Before Inject there is no world to
// ask and the null one stands in, which keeps the reference valid.
IGameStatsApi& GooglePlayGamesGameStats::Api() const {
  if (world_ != nullptr && (!api_ || api_ == NullGameStatsApi::Instance())) api_ = GameStatsApiProvider::Resolve(*world_);
  if (!api_) api_ = NullGameStatsApi::Instance();
  return *api_;
}

// Reads api_ directly so that asking for the name never triggers a resolve: the bare name before
// first use, then for example "GooglePlayGames (GPGS)".
std::string GooglePlayGamesGameStats::Name() const {
  return api_ ? "GooglePlayGames (" + api_->Name() + ")" : std::string("GooglePlayGames");
}

bool GooglePlayGamesGameStats::IsReady() const { return Api().IsAvailable(); }

async::Task<bool> GooglePlayGamesGameStats::Initialize() {
  // Calling Api() here also makes the first attempt to resolve the transport.
  if (&Api() == NullGameStatsApi::Instance().get() && world_ != nullptr) {
    const std::string line =
        "[GooglePlayGamesGameStats] the game-stats transport is not registered: events will be queued and then "
        "dropped on overflow (the games-platform SDK plugin is missing or older than 2.2.0, or this is not an "
        "Android build)";
    // Only on Android is a missing transport an error; on other platforms it is expected and
    // logged plainly.
    if (world_->App().Platform() == engine::RuntimePlatform::Android)
      world_->Log().LogError(line + "; upgrade the plugin or switch the behaviour to the dummy one");
    else world_->Log().Log(line);
  }
  // Success lets the service accept and queue events before a transport or a signed-in player is
  // there.
  co_return true;
}

Callback<> GooglePlayGamesGameStats::Submit(const std::vector<GameStatRecord>& batch) {
  IGameStatsApi& api = Api();
  // RecordEvents reports nothing back, so availability is checked for every chunk; failing here
  // makes the service keep the chunk queued.
  if (!api.IsAvailable()) return Callback<>(false, "Google Play Games is not authenticated");
  api.RecordEvents(batch);
  return Callback<>::Success;
}

Callback<> GooglePlayGamesGameStats::Upload() {
  IGameStatsApi& api = Api();
  if (!api.IsAvailable()) return Callback<>(false, "Google Play Games is not authenticated");
  api.RequestUpload();
  return Callback<>::Success;
}

// ---- the flush driver ----

void GameStatsFlushDriver::Start(engine::World& world, async::MainLoop& loop) {
  // A world that quits plays no more: a listener made now would outlive everything it serves.
  if (IsRunning() || world.IsQuitting()) return;
  // A set world_ is what IsRunning means, so it also guards against a second Start.
  world_ = &world;
  loop_ = &loop;
  if (flushOnPause_) {
    // The handler is bound to this object, so Stop has to remove it before the driver dies; the
    // destructor calls Stop for that reason.
    pauseHandler_ = Handler<bool>::Bind<&GameStatsFlushDriver::OnPause>(this);
    GameEngineEventListener::Instance(world).AddOnPause(pauseHandler_);
  }
  // An interval of zero or less means no timer; pause flushing works without it.
  if (intervalSeconds_ > 0) {
    routine_.emplace();
    // Nobody awaits this task; Stop ends it through the token.
    static_cast<void>(Routine(routine_->Token()));
  }
}

void GameStatsFlushDriver::Stop() {
  if (!IsRunning()) return;
  if (flushOnPause_) {
    // Find may answer none, and then there is nothing to unsubscribe from.
    if (GameEngineEventListener* listener = GameEngineEventListener::Find(*world_)) listener->RemoveOnPause(pauseHandler_);
  }
  // Cancel before dropping the source, so the waiting routine learns that it must end.
  if (routine_) routine_->Cancel();
  routine_.reset();
  // Cleared last because the steps above still need it. Start may be called again afterwards.
  world_ = nullptr;
}

async::Task<void> GameStatsFlushDriver::Routine(async::CancellationToken token) {
  async::MainLoop& loop = *loop_;
  const auto interval = std::chrono::duration_cast<async::Duration>(std::chrono::duration<double>(intervalSeconds_));
  try {
    while (!token.IsCancellationRequested()) {
      co_await loop.Delay(interval, token);
      // The driver may have been stopped and destroyed during the wait, so the routine has to
      // leave here before it touches service_ or any other member.
      if (token.IsCancellationRequested()) co_return;
      if (service_.PendingCount() > 0) Report(service_.Flush(false), "timer");
    }
  } catch (const async::OperationCanceledError&) {
  }
}

void GameStatsFlushDriver::OnPause(bool paused) {
  // Forced, because the app may not come back: this skips the minimum upload interval and asks for
  // an upload even with an empty queue.
  if (paused) Report(service_.Flush(true), "pause");
}

// A failed flush is only logged; records that were not submitted stay queued for the next attempt.
void GameStatsFlushDriver::Report(const Callback<>& result, std::string_view reason) {
  if (result.IsFailed() && world_ != nullptr)
    world_->Log().LogWarning(std::string(log) + " " + std::string(reason) + " flush deferred: " + result.Error());
}

// ---- the service ----

GameStatsService::~GameStatsService() = default;

// The behaviour gets its world here too, which it needs before its own Initialize runs.
void GameStatsService::Inject(ServicesManager& servicesManager) {
  world_ = &servicesManager.World();
  loop_ = &servicesManager.Loop();
  if (behaviour_) behaviour_->Inject(servicesManager);
}

void GameStatsService::Log(const std::string& line) const {
  if (world_ != nullptr) world_->Log().Log(line);
}
void GameStatsService::Warn(const std::string& line) const {
  if (world_ != nullptr) world_->Log().LogWarning(line);
}
void GameStatsService::Error(const std::string& line) const {
  if (world_ != nullptr) world_->Log().LogError(line);
}
// The caller builds the line whether or not it is logged.
void GameStatsService::Verbose(const std::string& line) const {
  if (config_ && config_->VerboseLog) Log(line);
}

double GameStatsService::Now() const { return world_ != nullptr ? world_->Time().RealtimeAsDouble() : 0.0; }

// Stricter than what Enqueue asks for: events are accepted as soon as the state is Success, even
// while the behaviour is not ready.
bool GameStatsService::IsReady() const {
  return State() == ServiceState::Success && behaviour_ && behaviour_->IsReady();
}

async::Task<bool> GameStatsService::Initialize() {
  SetState(ServiceState::Initialization);
  const std::string tag(log);
  if (!config_) {
    Error(tag + " Config asset is not assigned in service settings");
    SetState(ServiceState::Failed);
    co_return false;
  }
  if (!behaviour_) {
    Error(tag + " Behaviour is not assigned in service settings");
    SetState(ServiceState::Failed);
    co_return false;
  }
  // The lookup holds pointers, so the definitions must not move or go away while it is in use.
  // Messages from building it are logged and do not stop initialization.
  byName_ = config_->BuildLookup([this, &tag](const std::string& message) { Error(tag + " " + message); });
  const bool ready = co_await behaviour_->Initialize();
  SetState(ready ? ServiceState::Success : ServiceState::Failed);
  if (ready && world_ != nullptr && loop_ != nullptr) {
    // On a repeated Initialize the old driver gives up its pause handler and timer first, so one
    // pause does not flush twice.
    if (flushDriver_) flushDriver_->Stop();
    flushDriver_ = std::make_unique<GameStatsFlushDriver>(*this, config_->FlushIntervalSeconds, config_->FlushOnPause);
    flushDriver_->Start(*world_, *loop_);
  }
  Verbose(tag + " initialized: behaviour=" + behaviour_->Name() + ", events=" + std::to_string(byName_->size()) +
          ", flush every " + Invariant(config_->FlushIntervalSeconds) + "s, on pause " +
          (config_->FlushOnPause ? "True" : "False"));
  co_return ready;
}

// Collects every problem instead of stopping at the first, and hands them over as exception
// objects without throwing.
bool GameStatsService::IsEnoughSettingsHandler(const ServiceSettings*, std::vector<std::exception_ptr>& exceptions) {
  std::vector<std::string> errors;
  if (!behaviour_) errors.push_back("Behaviour is not assigned");
  if (!config_) errors.push_back("Config asset is not assigned");
  else config_->Validate(errors);
  for (const std::string& error : errors) exceptions.push_back(std::make_exception_ptr(std::runtime_error(error)));
  return errors.empty();
}

// With no property there is nothing for the builder to check, so this goes straight to Enqueue;
// the overloads below use the builder for its key and limit checks.
Callback<> GameStatsService::Record(const GameStatEventRef& evt) { return Enqueue(evt.Name(), {}, false); }
Callback<> GameStatsService::Record(const GameStatEventRef& evt, std::string_view key, std::int64_t value) {
  return New(evt).With(key, value).Record();
}
Callback<> GameStatsService::Record(const GameStatEventRef& evt, std::string_view key, double value) {
  return New(evt).With(key, value).Record();
}
Callback<> GameStatsService::Record(const GameStatEventRef& evt, std::string_view key, bool value) {
  return New(evt).With(key, value).Record();
}

// Skips the builder but not the catalogue: the event must be declared there, and its property, if
// declared, must be Long.
Callback<> GameStatsService::RecordProgress(std::int64_t currentProgress) {
  return Enqueue(std::string(GameStatsLimits::ProgressEventName),
                 {GameStatValue::Long(std::string(GameStatsLimits::ProgressPropertyKey), currentProgress)}, true);
}

// First every required key must be present, then each given value must match its declared type
// exactly. Numbers are not converted: With("speed", 3) is a Long and is refused where Double is
// declared.
Callback<> GameStatsService::CheckProperties(const GameStatEventDefinition& definition,
                                             const std::vector<GameStatValue>& properties) const {
  for (const GameStatPropertySchema& schema : definition.Properties) {
    if (!schema.Required) continue;
    const bool present = std::any_of(properties.begin(), properties.end(),
                                     [&](const GameStatValue& value) { return value.Key() == schema.Key; });
    if (!present)
      return Callback<>(false, "'" + definition.Name + "': required property '" + schema.Key + "' is missing");
  }
  for (const GameStatValue& value : properties) {
    const GameStatPropertySchema* schema = definition.TryGetProperty(value.Key());
    // An undeclared property only warns and the event is still queued.
    if (schema == nullptr) {
      Warn(std::string(log) + " '" + definition.Name + "': property '" + value.Key() +
           "' is not declared in the catalog, the backend will reject this event");
    } else if (schema->Type != value.Type()) {
      return Callback<>(false, "'" + definition.Name + "': property '" + value.Key() + "' is declared as " +
                                   std::string(GameStatValueTypeName(schema->Type)) + ", got " +
                                   std::string(GameStatValueTypeName(value.Type())));
    }
  }
  return Callback<>::Success;
}

// A failed answer means the event was refused and not queued. Past the checks the answer is
// Success, even if the flush fails or a full queue discards the record.
Callback<> GameStatsService::Enqueue(const std::string& eventName, std::vector<GameStatValue> properties, bool sendAtOnce) {
  const std::string tag(log);
  if (State() != ServiceState::Success || !byName_)
    return Callback<>(false, "GameStatsService is not initialized (state " + ServiceStateName(State()) + ")");
  if (eventName.empty()) return Callback<>(false, "Game stat event name is empty");
  const auto found = byName_->find(eventName);
  if (found == byName_->end())
    return Callback<>(false, "Unknown game stat event '" + eventName +
                                 "'. Add it to the catalog and regenerate the constants");
  const GameStatEventDefinition& definition = *found->second;
  if (Callback<> checked = CheckProperties(definition, properties); checked.IsFailed()) return checked;

  const bool immediate = sendAtOnce || definition.FlushImmediately;
  bool dropNew = false;
  // Capacity binds ordinary records only, so immediate ones can push the queue beyond it.
  if (!immediate) {
    // The floor of 1 also keeps a negative setting from turning into a huge size_t.
    const std::size_t capacity = static_cast<std::size_t>(std::max(1, config_->MaxPendingEvents));
    if (pending_.size() >= capacity) {
      // The oldest ordinary record goes; immediate ones are never dropped, so with none but them
      // queued the new record is the oldest ordinary one.
      const auto oldest = std::find(pendingImmediate_.begin(), pendingImmediate_.end(), false);
      if (oldest == pendingImmediate_.end()) {
        dropNew = true;
      } else {
        // The index is taken before either erase so both vectors lose the same position. With
        // flags {true, false, false} and capacity 3, index 1 goes and the new record makes it
        // three again.
        const auto at = oldest - pendingImmediate_.begin();
        pending_.erase(pending_.begin() + at);
        pendingImmediate_.erase(oldest);
      }
      ++droppedCount_;
      // Warns at the 1st, 50th, 100th drop and so on, so a long time offline does not flood the
      // log.
      if (droppedCount_ == 1 || droppedCount_ % 50 == 0)
        Warn(tag + " queue is full (" + std::to_string(capacity) + "), dropping oldest events. Dropped so far: " +
             std::to_string(droppedCount_));
    }
  }
  if (!dropNew) {
    pending_.push_back({eventName, std::move(properties)});
    pendingImmediate_.push_back(immediate);
    Verbose(tag + " enqueue " + pending_.back().ToString() + " (pending " + std::to_string(pending_.size()) + ")");
  }
  // With a threshold of 10, nine pending records wait and the tenth triggers a flush. While the
  // behaviour is not ready, each further record tries again.
  if (!immediate && pending_.size() < static_cast<std::size_t>(std::max(1, config_->FlushThreshold)))
    return Callback<>::Success;
  // Sends the whole queue in order, not just this record; for an immediate one the upload is
  // forced too.
  const Callback<> flushed = Flush(immediate);
  if (flushed.IsFailed()) Verbose(tag + " deferred flush: " + flushed.Error());
  return Callback<>::Success;
}

Callback<> GameStatsService::Flush(bool force) {
  const std::string tag(log);
  if (State() != ServiceState::Success || !behaviour_) return Callback<>(false, "GameStatsService is not initialized");
  // A forced flush with nothing queued still asks for an upload, since earlier records may have
  // been submitted while the upload was throttled.
  if (pending_.empty()) return force ? Upload(true) : Callback<>::Success;
  if (!behaviour_->IsReady())
    return Callback<>(false, behaviour_->Name() + " is not ready, " + std::to_string(pending_.size()) +
                                 " events kept in queue");
  // 70 pending records go as 30, 30 and 10. If the second submit fails, the first 30 are gone, 40
  // stay in order, and no upload is requested.
  while (!pending_.empty()) {
    const std::size_t count = std::min(GameStatsLimits::SubmitChunkSize, pending_.size());
    // Copied, not moved, so a failed submit leaves the queue intact. The behaviour is given chunk_
    // itself, so Submit must not flush this service again.
    chunk_.assign(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(count));
    const Callback<> submitted = behaviour_->Submit(chunk_);
    if (submitted.IsFailed()) {
      Warn(tag + " submit failed: " + submitted.Error() + ". " + std::to_string(pending_.size()) + " events kept in queue");
      chunk_.clear();
      return submitted;
    }
    // Removed only after success, and from both vectors by the same count, so flags stay beside
    // their records.
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(count));
    pendingImmediate_.erase(pendingImmediate_.begin(), pendingImmediate_.begin() + static_cast<std::ptrdiff_t>(count));
    Verbose(tag + " submitted " + std::to_string(count) + " to " + behaviour_->Name() + ": " + Joined(chunk_, "; ") + " (" +
            std::to_string(pending_.size()) + " left in queue)");
    chunk_.clear();
  }
  // One request after all chunks, not one per chunk.
  return Upload(force);
}

Callback<> GameStatsService::Upload(bool force) {
  const std::string tag(log);
  const double now = Now();
  // With an interval of 60 s and the last upload at 100, a call at 130 is held back with 30 s left
  // and one at 160 goes through. Being held back counts as Success, because the records are
  // already with the behaviour.
  if (!force && lastUploadTime_ && now - *lastUploadTime_ < config_->MinUploadIntervalSeconds) {
    const double left = config_->MinUploadIntervalSeconds - (now - *lastUploadTime_);
    Verbose(tag + " upload throttled, " + FormatArg(left).Format("0.#") + " s left of the min interval");
    return Callback<>::Success;
  }
  const Callback<> uploaded = behaviour_->Upload();
  if (uploaded.IsFailed()) return uploaded;
  // Set only after success, so a failed request can be repeated at once. Forced uploads restart
  // the interval as well.
  lastUploadTime_ = now;
  Verbose(tag + " upload requested from " + behaviour_->Name());
  return uploaded;
}

}  // namespace cairn
