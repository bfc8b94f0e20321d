#include "client/boot/network_road.h"

#include <atomic>
#include <mutex>
#include <thread>

#include "core/logging/engine_logger.h"
#include "platform/errors/error_text.h"
#include "net/contract/network_serializer.h"
#include "net/time/shared_time.h"
#include "core/events/event_handler.h"
#include "core/events/event_manager.h"
#include "core/events/lifetime.h"
#include "engine/app/application.h"
#include "engine/app/system_host.h"

namespace cairn {

namespace {

using namespace contract;

}  // namespace

// The account's token is the server token; a new one comes only with a new run. The manager
// drops the token only when the server refused it, and this one cannot be replaced: the road
// ends the start-up then, rather than trying it again until its time runs out.
class NetworkRoad::AccountIdentity final : public IServerIdentity, public IIdentitySource {
 public:
  explicit AccountIdentity(std::string token) : token_(std::move(token)) {}
  async::Task<Nullable<std::string>> GetServerToken() override { return async::FromResult(Nullable<std::string>(token_)); }
  void DropCachedToken() override { refused_.store(true); }
  std::shared_ptr<IServerIdentity> Identity() const override { return self.lock(); }
  bool Refused() const noexcept { return refused_.load(); }
  std::weak_ptr<AccountIdentity> self;

 private:
  std::string token_;
  std::atomic<bool> refused_{false};
};

namespace {

class HeadlessConnectConfig final : public IConnectConfig {
 public:
  HeadlessConnectConfig(int32_t definitionsVersion, std::string deviceId)
      : definitionsVersion_(definitionsVersion), deviceId_(std::move(deviceId)) {}
  std::string GameName() const override { return std::string(kAppIdentifier); }
  Nullable<Version> GameVersion() const override { return Version::TryParse(kAppVersion); }
  int32_t DefinitionsVersion() const override { return definitionsVersion_; }
  std::string DeviceUniqueIdentifier() const override { return deviceId_; }
  async::CancellationToken GlobalCancellationToken() const override { return {}; }

 private:
  int32_t definitionsVersion_;
  std::string deviceId_;
};

// The sign-in's steps go to the log; the headless game shows no status line.
class LoggedStatus final : public auth::IStatusHolder {
 public:
  explicit LoggedStatus(EngineLog& log) : log_(log) {}
  void SetStatus(const std::string& status) override { log_.Log(status); }

 private:
  EngineLog& log_;
};

}  // namespace

struct NetworkRoad::Refusals final : IClientEventBridge {
  mutable std::mutex Mutex;
  std::optional<GameIncompatibleReason> Reason;
  // What the network layer subscribed (the manager's release on GameCoreDestroyEvent).
  std::mutex SubscribersMutex;
  EventManager Subscribers;

  void Subscribe(const Subscription& subscription) override {
    std::lock_guard lock(SubscribersMutex);
    subscription.SubscribeOn(Subscribers);
  }

  void Deliver(const Delivery& delivery) override {
    {
      std::lock_guard lock(SubscribersMutex);
      delivery.PushOn(Subscribers);
    }
    EventManager handlers;
    struct Listener {
      Refusals* Self;
      void On(const GameIncompatibleWithServerEvent& e) {
        std::lock_guard lock(Self->Mutex);
        Self->Reason = e.Error;
      }
      const Lifetime& GetLifetime() const { return LifetimeOf; }
      Lifetime LifetimeOf;
    } listener{this, {}};
    handlers.SubscribeTo(BindEventHandler<&Listener::On>(&listener));
    delivery.PushOn(handlers);
  }
};

NetworkRoad::NetworkRoad(const AppSettings& settings, int32_t definitionsVersion, std::shared_ptr<EngineLog> log,
                         async::MainLoop& loop)
    : loop_(loop), log_(std::move(log)), refusals_(std::make_shared<Refusals>()) {
  if (!settings.Server) throw std::invalid_argument("the network mode needs a server");
  if (!rpc::StatusCode::IsEnumRegistered<ConnectionErrors>()) EnumContract::Register();
  // The installation's own identifier, kept in the data folder: the account service knows the
  // device by it.
  const std::string deviceId = engine::InstallationIdentifier(settings.DataFolder, *log_);
  std::shared_ptr<IIdentitySource> identitySource;
  if (!settings.AccountService.empty()) {
    auth::AccountConfig config;
    config.AuthServerUrl = settings.AccountService;
    config.IdentityUrl = settings.IdentityService.empty() ? settings.AccountService : settings.IdentityService;
    config.Secrets = auth::LoadAccountSecrets(settings.AccountSecretsPath);
    config.DeviceUniqueIdentifier = deviceId;
    config.GameVersion = std::string(kAppVersion);
    // Left empty: the commands this game has not had confirmed stay with the game server's own
    // queue, which sends them again; sending them here as well would play them twice.
    config.CachedCommandsQueuePath.clear();
    prefs_ = std::make_unique<engine::PlayerPrefs>(*log_, settings.DataFolder / engine::Application::kPrefsFileName);
    accountService_ = settings.AccountService;
    socials_ = std::make_shared<auth::SocialsManager>(auth::IdentityServices{refusals_.get(), log_.get(), prefs_.get()},
                                                      std::move(config), auth::RuntimePlatform::EditorLinux,
                                                      [] { return std::shared_ptr<sdk::IGamesPlatform>(); });
    identitySource = socials_;
  } else {
    auto identity = std::make_shared<AccountIdentity>(settings.Account);
    identity->self = identity;
    identitySource = identity;
    account_ = identity;
  }
  auto delay = [this](std::chrono::milliseconds d, async::CancellationToken t) { return delays_.Delay(d, std::move(t)); };
  resolver_ = std::make_shared<CairnPayloadResolver>(identitySource,
                                                     std::make_shared<HeadlessConnectConfig>(definitionsVersion, deviceId),
                                                     std::make_shared<NetworkSerializer>(), delay);
  auto loggers = std::make_shared<EngineLoggerFactory>(log_);
  NetworkManagerSettings managerSettings;
  managerSettings.GameServerIpEndPoint = *settings.Server;
  manager_ = NetworkManager::Create(
      refusals_.get(), loggers,
      [loggers, pool = pool_] { return BuildCairnClient(loggers, pool, CairnClientSettings{}); }, resolver_,
      managerSettings, delay, pool_);
}

NetworkRoad::~NetworkRoad() {
  // The manager's last waits end with its release, on the pool: the pool must outlive them, or
  // its last owner would be one of its own threads.
  const std::weak_ptr<NetworkManager> gone = manager_;
  manager_->Dispose();
  manager_.reset();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Expired comes before the manager's destructor ends: the pool must also be this road's alone.
  while (!(gone.expired() && pool_.use_count() == 1) && std::chrono::steady_clock::now() < deadline) {
    loop_.RunFrame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

template <class T>
bool NetworkRoad::Pump(const async::Task<T>& task, std::chrono::seconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!task.IsCompleted()) {
    // A refusal for good ends the wait: no attempt follows it; nor does one of the account's
    // token, which no attempt can change.
    if (std::chrono::steady_clock::now() > deadline || Refused() || TokenRefused()) return false;
    loop_.RunFrame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

bool NetworkRoad::TokenRefused() const { return account_ && account_->Refused(); }

std::optional<GameIncompatibleReason> NetworkRoad::Refused() const {
  std::lock_guard lock(refusals_->Mutex);
  return refusals_->Reason;
}

std::string NetworkRoad::SignIn(std::ostream& out) {
  const async::Task<bool> auth = socials_->Auth(auth::SocialType::None);
  if (!Pump(auth, StartLimit) || !auth.IsCompletedSuccessfully() || !auth.Result() || !socials_->Identity()) {
    return "this device cannot sign in at the account service " + accountService_;
  }
  // One attempt for the server token: the run ends with the reason rather than retrying.
  LoggedStatus status(*log_);
  const async::Task<bool> after = socials_->Identity()->OnAfterAuth(status);
  if (!Pump(after, StartLimit) || !after.IsCompletedSuccessfully() || !after.Result()) {
    return "the account service " + accountService_ + " gave this device no server token";
  }
  out << "cairn: signed in at the account service " << accountService_ << "\n";
  return {};
}

std::string NetworkRoad::Start(std::ostream& out) {
  if (socials_) {
    if (std::string problem = SignIn(out); !problem.empty()) return problem;
  }
  async::CancellationTokenSource stop;
  const async::Task<void> start = InitNetwork(*manager_, SharedTime::Instance(), {}, {}, stop.Token());
  const bool done = Pump(start, StartLimit);
  const auto refused = [&]() -> std::string {
    const auto reason = Refused();
    return reason ? std::string("; the server refused this game: ") + std::string(*EnumName(*reason)) : std::string();
  };
  if (!done) {
    stop.Cancel();
    Pump(start, std::chrono::seconds(5));
    if (TokenRefused()) {
      const auto reason = manager_->LastRefusal();
      return "the game server refused the account's token: " +
             (reason ? std::string(EnumName(*reason).value_or("unknown")) : std::string("unknown"));
    }
    if (Refused()) return "the game server " + manager_->Settings().GameServerIpEndPoint.ToString() + " cannot be used" + refused();
    return "the game server " + manager_->Settings().GameServerIpEndPoint.ToString() + " did not answer within " +
           std::to_string(StartLimit.count()) + " s" + refused();
  }
  if (!start.IsCompletedSuccessfully()) {
    return "the clock cannot be synchronised with the game server: " + ErrorText(start.Exception());
  }
  out << "cairn: connected to the game server " << manager_->Settings().GameServerIpEndPoint.ToString()
      << ", clock synchronised\n";
  const async::Task<formats::StateList> save = LoadSaveFromServer(*manager_, {}, {});
  if (!Pump(save, StartLimit)) return "the game server did not send the saved game within " +
                                        std::to_string(StartLimit.count()) + " s" + refused();
  if (!save.IsCompletedSuccessfully()) {
    return "the saved game cannot be read from the game server: " + ErrorText(save.Exception());
  }
  const formats::StateList& states = save.Result();
  save_.assign(states.begin(), states.end());
  out << "cairn: the game server sent the saved game (" << save_.size() << " module states)\n";
  return {};
}

std::shared_ptr<ServerSendJob> NetworkRoad::MakeSendJob() {
  // The main loop is the session's: it outlives the job, which reports its end there.
  std::shared_ptr<async::Executor> report(std::shared_ptr<void>(), &loop_);
  return std::make_shared<ServerSendJob>(manager_, ServerSendJobSettings{}, pool_, report);
}

std::string NetworkRoad::WaitConfirmed(const WithServerCommandExecutor& executor) {
  const auto deadline = std::chrono::steady_clock::now() + ConfirmLimit;
  while (executor.AnyCommandInSendQueue() && !executor.SendJobEnded()) {
    if (std::chrono::steady_clock::now() > deadline) {
      return "the game server did not confirm every command within " + std::to_string(ConfirmLimit.count()) +
             " s; they stay in commandsQueue.dat for the next run";
    }
    loop_.RunFrame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  loop_.RunFrame();
  if (const auto code = executor.SendJobEnded()) {
    return "the game server refused the commands: " + CommandResultCodeName(*code);
  }
  return {};
}

}  // namespace cairn
