/*
 * Runs a sign-in from the chosen network to a stored result. A manager builds or looks up the
 * client for the type and passes it a callback; on success the callback sets the current client,
 * writes the type to the preferences and pushes an event, and on every path that returns normally
 * it completes the task that Auth returned. The preference outlives the process, so a later run
 * can find the network again, and ForgetSignIn removes it. The managers' callbacks hold a plain
 * pointer to their manager, which must therefore outlive a pending sign-in.
 */
#include "net/auth/social_manager.h"

#include <algorithm>
#include <stdexcept>

namespace cairn::auth {
namespace {

bool IsEditor(RuntimePlatform platform) {
  return platform == RuntimePlatform::EditorMac || platform == RuntimePlatform::EditorWindows ||
         platform == RuntimePlatform::EditorLinux;
}

bool Contains(const std::vector<SocialType>& types, SocialType type) {
  return std::find(types.begin(), types.end(), type) != types.end();
}

// The saved type, when it is one this manager can sign in with here.
std::optional<SocialType> SavedType(engine::PlayerPrefs& prefs, EngineLog& log, const std::vector<SocialType>& usable) {
  // -1 stands for "nothing saved", so it must never become a value of SocialType.
  const int32_t stored = prefs.GetInt(SavedAuthTypeKey, -1);
  if (stored == -1) return std::nullopt;
  const auto type = static_cast<SocialType>(stored);
  // The cast above accepts any number, so this membership test is what rejects unknown values:
  // with only GoogleMobile (1) usable, a stored 2 is logged and treated as absent. The stored
  // value itself stays in the preferences.
  if (!Contains(usable, type)) {
    log.LogWarning("Ignoring saved auth type " + std::to_string(stored));
    return std::nullopt;
  }
  return type;
}

// Signs the client out (when there is one) and forgets the saved type at once.
void ForgetSignIn(const IdentityServices& services, const std::shared_ptr<ISocialClient>& client) {
  if (client) {
    client->Disconnect();
    services.Events->PushEvent(SocialSignOutEvent{client->SocialNetworkName()});
  }
  // Runs without a client too, so signing out before any sign-in in this run still clears a type
  // saved by an earlier one.
  services.Prefs->DeleteKey(SavedAuthTypeKey);
  services.Prefs->Save();
}

}  // namespace

std::string RuntimePlatformName(RuntimePlatform platform) {
  switch (platform) {
    case RuntimePlatform::Android: return "Android";
    case RuntimePlatform::IPhone: return "IPhonePlayer";
    case RuntimePlatform::EditorMac: return "OSXEditor";
    case RuntimePlatform::EditorWindows: return "WindowsEditor";
    case RuntimePlatform::EditorLinux: return "LinuxEditor";
    // Leaves the switch to share the return below with values outside the enumeration.
    case RuntimePlatform::Other: break;
  }
  return "Other";
}

GooglePlayProviderSocialClient::GooglePlayProviderSocialClient(std::shared_ptr<sdk::IGamesPlatform> platform, EngineLog& log)
    : platform_(std::move(platform)), log_(log) {
  // A failing Activate is only logged, so the client can still be built; a null platform is also
  // accepted, and the other methods check for it.
  try {
    if (platform_) platform_->Activate();
  } catch (const std::exception& error) {
    Warn("Activate", error);
  }
}

void GooglePlayProviderSocialClient::Warn(std::string_view what, const std::exception& error) {
  log_.LogWarning(std::string(LOG_PREFIX) + " " + std::string(what) + " threw: " + error.what());
}

bool GooglePlayProviderSocialClient::IsConnected() {
  // An exception counts as not connected, so Auth goes on to try a sign-in instead of failing
  // here.
  try {
    return platform_ && platform_->IsSignedIn();
  } catch (const std::exception& error) {
    Warn("IsConnected", error);
    return false;
  }
}

// Tries the cheapest way first: an existing sign-in, then a silent one, then the interactive one.
// The callback may run before this method returns.
void GooglePlayProviderSocialClient::Auth(std::function<void(SocialAuthResult)> callback) {
  if (IsConnected()) {
    callback(SocialAuthResult::Success);
    return;
  }
  if (!platform_) {
    callback(SocialAuthResult::Error);
    return;
  }
  try {
    // The lambda uses this for Warn, so the client must live until the platform answers.
    // ProviderSocialManager ensures it by capturing the client's shared pointer in the callback
    // copied here.
    platform_->SilentSignIn([this, callback](sdk::SignInStatus silent) {
      if (silent == sdk::SignInStatus::Success) {
        callback(SocialAuthResult::Success);
        return;
      }
      // Needs its own try block, because the silent answer may arrive after the outer one has been
      // left.
      try {
        platform_->InteractiveSignIn([callback](sdk::SignInStatus status) {
          // Only Success and Error leave this client; each other platform status is folded into
          // Error.
          callback(status == sdk::SignInStatus::Success ? SocialAuthResult::Success : SocialAuthResult::Error);
        });
      } catch (const std::exception& error) {
        Warn("ManuallyAuthenticate", error);
        callback(SocialAuthResult::Error);
      }
    });
  } catch (const std::exception& error) {
    Warn("Authenticate", error);
    callback(SocialAuthResult::Error);
  }
}

void GooglePlayProviderSocialClient::Disconnect() {
  try {
    if (platform_) platform_->SignOut();
  } catch (const std::exception& error) {
    Warn("SignOut", error);
  }
}

std::string GooglePlayProviderSocialClient::GetUserName() {
  try {
    return platform_ ? platform_->DisplayName() : std::string();
  } catch (const std::exception& error) {
    Warn("GetUserName", error);
    return {};
  }
}

void GooglePlayProviderSocialClient::Refresh() {
  if (IsConnected() || !platform_) return;
  try {
    // The outcome is dropped and there is no interactive fallback; callers see the effect through
    // IsConnected.
    platform_->SilentSignIn([](sdk::SignInStatus) {});
  } catch (const std::exception& error) {
    Warn("Refresh Authenticate", error);
  }
}

ProviderSocialManager::ProviderSocialManager(IdentityServices services, AccountConfig config, RuntimePlatform platform,
                                             std::function<std::shared_ptr<sdk::IGamesPlatform>()> gamesPlatform)
    : services_(services),
      platform_(platform),
      gamesPlatform_(std::move(gamesPlatform)),
      identity_(std::make_shared<ProviderIdentity>(services, std::move(config))) {
  // The identity exists from construction, so Identity() is not null even before a sign-in.
  identity_->Initialize();
}

std::vector<SocialType> ProviderSocialManager::GetAvailableSocialTypes() {
  if (platform_ == RuntimePlatform::Android || IsEditor(platform_)) return {SocialType::GoogleMobile};
  return {};
}

std::optional<SocialType> ProviderSocialManager::GetCurrentSocialType() {
  return SavedType(*services_.Prefs, *services_.Log, {SocialType::GoogleMobile});
}

async::Task<bool> ProviderSocialManager::Auth(SocialType typeOfSocial) {
  if (typeOfSocial != SocialType::GoogleMobile) {
    services_.Log->LogWarning("[ProviderSocialManager] Unsupported social type: " + SocialTypeName(typeOfSocial));
    return async::FromResult(false);
  }
  // Each attempt gets a new client, and currentClient_ changes only on success. Without a platform
  // source the client receives null and answers Error.
  auto client = std::make_shared<GooglePlayProviderSocialClient>(gamesPlatform_ ? gamesPlatform_() : nullptr, *services_.Log);
  async::TaskCompletionSource<bool> pending;
  // The lambda holds copies of client and pending: the first keeps the client alive during the
  // sign-in, the second must share its result with the task returned below.
  client->Auth([this, client, pending, typeOfSocial](SocialAuthResult result) {
    switch (result) {
      case SocialAuthResult::GPPartialSuccess: services_.Events->PushEvent(SocialAuthPartialEvent{typeOfSocial}); break;
      case SocialAuthResult::Canceled: services_.Events->PushEvent(SocialAuthCanceledEvent{typeOfSocial}); break;
      case SocialAuthResult::Success:
        // The client and the saved type are set before the event is pushed, so a handler that asks
        // the manager finds the new sign-in.
        currentClient_ = client;
        services_.Prefs->SetInt(SavedAuthTypeKey, static_cast<int32_t>(SocialType::GoogleMobile));
        services_.Events->PushEvent(SocialAuthEvent{client});
        pending.TrySetResult(true);
        // Returns here because the outcomes that break out of the switch complete the task with
        // false.
        return;
      default: services_.Events->PushEvent(SocialAuthFailEvent{typeOfSocial}); break;
    }
    pending.TrySetResult(false);
  });
  return pending.GetTask();
}

void ProviderSocialManager::ExitAll() {
  ForgetSignIn(services_, currentClient_);
  // Makes IsAuthenticated false straight away.
  currentClient_.reset();
}

EditorSocialManager::EditorSocialManager(IdentityServices services, AccountConfig config)
    : identity_(std::make_shared<EditorIdentity>(services, std::move(config))) {
  // This identity is the only one the manager ever holds; its Auth does not replace it.
  identity_->Initialize();
}

GooglePlayNetworkSocialClient::GooglePlayNetworkSocialClient(std::shared_ptr<sdk::IGamesPlatform> platform, EngineLog& log)
    : platform_(std::move(platform)), log_(log) {
  // The other methods use platform_ without a null check and rely on this throw. Exceptions from
  // Activate also reach the caller, unlike in GooglePlayProviderSocialClient.
  if (!platform_) throw std::invalid_argument("The games platform is not available.");
  platform_->Activate();
}

void GooglePlayNetworkSocialClient::Auth(std::function<void(SocialAuthResult)> callback, bool silence) {
  if (platform_->IsSignedIn()) {
    callback(SocialAuthResult::Success);
    return;
  }
  // Captures the platform pointer instead of this, so a late answer does not depend on the client
  // still existing.
  auto mapped = [platform = platform_, callback](sdk::SignInStatus status) {
    if (status == sdk::SignInStatus::Success) callback(SocialAuthResult::Success);
    else if (status == sdk::SignInStatus::Canceled && platform->IsSignedIn()) callback(SocialAuthResult::GPPartialSuccess);
    else callback(SocialAuthResult::Error);
  };
  if (silence) platform_->SilentSignIn(std::move(mapped));
  else platform_->InteractiveSignIn(std::move(mapped));
}

void GooglePlayNetworkSocialClient::Disconnect() {
  if (!platform_->IsSignedIn()) return;
  platform_->SignOut();
  log_.Log("[GooglePlayNetworkSocialClient] Disconnect status: signed out");
}

void GooglePlayNetworkSocialClient::Refresh() {
  // The true selects the silent sign-in, and the empty callback discards its outcome.
  Auth([](SocialAuthResult) {}, true);
}

async::Task<std::string> GooglePlayNetworkSocialClient::GetToken() {
  async::TaskCompletionSource<std::string> code;
  // The task stays pending until the platform delivers the code.
  platform_->RequestServerSideAccess([code](std::string value) { code.TrySetResult(std::move(value)); });
  return code.GetTask();
}

SocialsManager::SocialsManager(IdentityServices services, AccountConfig config, RuntimePlatform platform,
                               std::function<std::shared_ptr<sdk::IGamesPlatform>()> gamesPlatform, IdentityDelay delay)
    : services_(services),
      config_(std::move(config)),
      platform_(platform),
      gamesPlatform_(std::move(gamesPlatform)),
      delay_(std::move(delay)) {}

std::vector<SocialType> SocialsManager::GetAvailableSocialTypes() {
  if (IsEditor(platform_)) return {SocialType::None, SocialType::FacebookMobile};
  if (platform_ == RuntimePlatform::IPhone) return {SocialType::AppleMobile, SocialType::AppleGameCenter};
  if (platform_ == RuntimePlatform::Android) return {SocialType::None, SocialType::GoogleMobile, SocialType::FacebookMobile};
  // The empty list that follows makes Auth refuse every type on such a platform.
  services_.Log->LogError("No any auth platform for " + RuntimePlatformName(platform_));
  return {};
}

// Narrows the offered types to those the factory can build, since Auth passes the saved type to
// it. On Android None, GoogleMobile and FacebookMobile shrink to the first two, so a saved 2 is
// ignored; on IPhone nothing remains, so no saved type is used.
std::optional<SocialType> SocialsManager::GetCurrentSocialType() {
  std::vector<SocialType> usable;
  for (const SocialType type : GetAvailableSocialTypes())
    if (CanMake(type)) usable.push_back(type);
  return SavedType(*services_.Prefs, *services_.Log, usable);
}

std::shared_ptr<ISocialClient> SocialsManager::GetSocialClientBySocialType(SocialType type) {
  // One client per type is kept for the manager's lifetime, so signing out and signing in again
  // work on the same object.
  if (const auto found = clients_.find(type); found != clients_.end()) return found->second;
  std::shared_ptr<ISocialClient> client;
  // None and any negative value get the device client.
  if (static_cast<int32_t>(type) <= static_cast<int32_t>(SocialType::None)) {
    client = std::make_shared<DeviceSocialClient>(config_.DeviceUniqueIdentifier);
  } else if (type == SocialType::GoogleMobile) {
    client = std::make_shared<GooglePlayNetworkSocialClient>(gamesPlatform_ ? gamesPlatform_() : nullptr, *services_.Log);
  } else if (type == SocialType::FacebookMobile || type == SocialType::AppleMobile) {
    throw std::logic_error("googlePlay social client not implemented for this platform");
  } else {
    throw std::out_of_range("No social client for the type " + SocialTypeName(type));
  }
  // Reached only when no branch threw, so a failed creation is not cached and the next call tries
  // again.
  clients_.emplace(type, client);
  return client;
}

async::Task<bool> SocialsManager::Auth(SocialType type) {
  if (!Contains(GetAvailableSocialTypes(), type)) {
    services_.Log->LogError(SocialTypeName(type) + " auth not available on " + RuntimePlatformName(platform_));
    return async::FromResult(false);
  }
  if (currentClient_) {
    services_.Log->LogError("disconnect from current social before auth " + std::string(currentClient_->ClientName()));
    return async::FromResult(false);
  }
  if (authInProgress_) {
    services_.Log->LogError("can not auth while other auth in progress");
    return async::FromResult(false);
  }
  // Signs out of a different network saved earlier: with 1 saved and None requested, the
  // GoogleMobile client is disconnected first. If the saved type is the requested one, its sign-in
  // is left alone.
  if (const auto saved = GetCurrentSocialType(); saved && *saved != type) GetSocialClientBySocialType(*saved)->Disconnect();
  // Comes before the flag is set, so an exception from the factory does not leave the manager
  // marked as busy.
  auto client = GetSocialClientBySocialType(type);
  // Must precede the client's Auth, because DeviceSocialClient calls back before that call returns
  // and the callback clears the flag.
  authInProgress_ = true;
  services_.Log->Log("Start auth...");
  async::TaskCompletionSource<bool> pending;
  client->Auth([this, client, pending, type](SocialAuthResult result) {
    authInProgress_ = false;
    bool signedIn = false;
    switch (result) {
      case SocialAuthResult::Success:
        currentClient_ = client;
        // Written through SetInt alone; only signing out calls Save in this code.
        services_.Prefs->SetInt(SavedAuthTypeKey, static_cast<int32_t>(client->SocialNetworkName()));
        services_.Events->PushEvent(SocialAuthEvent{client});
        signedIn = true;
        break;
      case SocialAuthResult::Canceled: services_.Events->PushEvent(SocialAuthCanceledEvent{type}); break;
      case SocialAuthResult::Error: services_.Events->PushEvent(SocialAuthFailEvent{type}); break;
      case SocialAuthResult::GPPartialSuccess: services_.Events->PushEvent(SocialAuthPartialEvent{type}); break;
      default: throw std::out_of_range("authResult");
    }
    services_.Log->Log("auth callback " + SocialAuthResultName(result) + " " + SocialTypeName(type));
    // Needs currentClient_, set above, for a social identity, and runs before the task completes
    // so that a caller who receives true finds Identity() ready.
    if (signedIn) SetupIdentity(type);
    pending.TrySetResult(signedIn);
  });
  return pending.GetTask();
}

// The client stays set: the app is reloaded after signing out.
void SocialsManager::ExitAll() { ForgetSignIn(services_, currentClient_); }

void SocialsManager::SetupIdentity(SocialType type) {
  std::shared_ptr<NetworkIdentityProviderBase> identity;
  // A configured server token matters only for the device type; a social type goes on to
  // BySocialNetwork even when one is set.
  if (type == SocialType::None && !config_.ServerToken.empty()) {
    auto given = std::make_shared<GivenTokenIdentity>(services_, config_);
    given->Initialize();
    identity_ = given;
    return;
  }
  if (type == SocialType::None) {
    // Covers type 0; the range below covers 1 to 4, so only a negative number or one above 4
    // reaches the throw.
    identity = std::make_shared<ByDeviceIdentityProvider>(services_, config_, delay_);
  } else if (static_cast<int32_t>(type) >= static_cast<int32_t>(SocialType::GoogleMobile) &&
             static_cast<int32_t>(type) <= static_cast<int32_t>(SocialType::AppleGameCenter)) {
    identity = std::make_shared<BySocialNetwork>(GetCurrentClient(), services_, config_, delay_);
  } else {
    throw std::out_of_range("No identity for the type " + SocialTypeName(type));
  }
  identity->Initialize();
  // Assigned only after Initialize returns, so an exception leaves the previous identity in place.
  identity_ = identity;
}

}  // namespace cairn::auth
