/*
 * Connects the client's event bridge to one analytics provider picked by platform. Of creates the
 * manager on first use, and SetupAnalytics then stores the getters and subscribes the manager's
 * own handlers and the catalogue's rows. From there an event reaches a row's handler, which fills
 * a list, often the shared defaultData_, and passes it to the provider. User ids reported by
 * providers go the other way, to the identity provider. Those that come before an identity exists
 * wait in sendUserIdCache_ until the game core initializes, which is also when the provider is
 * given the player's uid.
 */
#include "client/analytics/analytics_manager.h"

#include <stdexcept>
#include <utility>

#include "client/analytics/analytics_catalogue.h"
#include "client/analytics/analytics_providers.h"
#include "client/events/in_game_event_manager.h"
#include "core/events/client_events.h"
#include "engine/app/application.h"
#include "engine/async/task.h"
#include "engine/scene/world.h"
#include "engine/scene/world_statics.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/commands_history_module_cmd.h"
#include "logic/commands/members/experience_module_cmd.h"
#include "net/auth/identity_provider.h"

namespace cairn {
namespace {

// Wraps the pointer in a type of its own, by which the world's statics look it up. The slot owns
// the manager.
struct ManagerSlot {
  std::unique_ptr<AnalyticsManager> Manager;
};

std::shared_ptr<IAnalyticPluginsProvider> ProviderFor(engine::World& world) {
  const engine::RuntimePlatform platform = world.App().Platform();
  switch (platform) {
    case engine::RuntimePlatform::OSXEditor:
    case engine::RuntimePlatform::WindowsEditor:
    case engine::RuntimePlatform::LinuxEditor:
    // The game runs as the desktop player here: the editors' log-writing provider serves it.
    case engine::RuntimePlatform::LinuxPlayer:
    case engine::RuntimePlatform::WindowsPlayer:
    case engine::RuntimePlatform::OSXPlayer:
      return std::make_shared<EditorAnalyticsPluginsProvider>(world);
    case engine::RuntimePlatform::Android:
      return std::make_shared<AnalyticsPluginsProvider>(world);
    case engine::RuntimePlatform::IPhonePlayer:
      return std::make_shared<AnalyticsPluginsProviderIphone>(world);
    case engine::RuntimePlatform::WebGLPlayer:
      return std::make_shared<AnalyticsProviderMock>();
  }
  // The switch has no default, so a platform without a case ends up here. The throw comes before
  // Of fills its slot, so a later call to Of tries again and throws again.
  throw std::logic_error("analytica not implemented for " + std::string(engine::RuntimePlatformName(platform)));
}

// The task is taken by value, so the coroutine owns it for as long as it waits. The catch keeps a
// failed send from reaching the game, as the callers drop the returned task and nobody would
// handle it.
async::Task<void> IgnoreAnswer(async::Task<bool> sent) {
  try {
    co_await sent;
  } catch (...) {
    // Its answer and its failure are nobody's concern.
  }
}

// A failure ends the attempt; it is not tried again.
async::Task<void> SetUidWhenKnown(async::Task<std::string> uid, std::shared_ptr<IAnalyticPluginsProvider> provider) {
  // The optional tells a failed request from an answer that is an empty text: the latter is still
  // passed on.
  std::optional<std::string> known;
  try {
    known = co_await uid;
  } catch (...) {
  }
  // Kept outside the try, so an exception thrown by the provider itself is not swallowed with
  // those of the request.
  if (known) provider->SetUid(*known);
}

}  // namespace

const AnalyticsParams AnalyticsManager::EmptyParams;

AnalyticsManager& AnalyticsManager::Of(engine::World& world) {
  ManagerSlot& slot = world.Statics().Get<ManagerSlot>();
  if (!slot.Manager) slot.Manager = std::make_unique<AnalyticsManager>(world);
  return *slot.Manager;
}

AnalyticsManager::AnalyticsManager(engine::World& world) : AnalyticsManager(world, ProviderFor(world)) {}

AnalyticsManager::AnalyticsManager(engine::World& world, std::shared_ptr<IAnalyticPluginsProvider> provider)
    : world_(world), pluginsProvider_(std::move(provider)) {
  // A handler already set on the provider is kept and runs first. The new one holds a raw this, so
  // the provider must not call it once the manager is gone. It is in place before SetupAnalytics,
  // when identityGetter_ is still empty; ids reported that early are queued.
  auto previous = std::move(pluginsProvider_->OnInitialize);
  pluginsProvider_->OnInitialize = [this, previous](const AnalyticProviderInitializeEvent& e) {
    if (previous) previous(e);
    OnAnalyticProviderInitialize(e);
  };
}

void AnalyticsManager::SetupAnalytics(InGameEventManager& eventManager, DefinitionsGetter defsGetter,
                                      CommandsGetter commandsGetter, IdentityGetter identityGetter,
                                      std::shared_ptr<Config> config) {
  // A second call is ignored as a whole, its getters included. Subscribing twice would send each
  // catalogued event twice.
  if (setUp_) return;
  setUp_ = true;
  defsGetter_ = std::move(defsGetter);
  commandsGetter_ = std::move(commandsGetter);
  identityGetter_ = std::move(identityGetter);
  config_ = std::move(config);
  // The getters are stored above before anything is subscribed, since the handlers read them. An
  // id report can arrive through the bridge as well as through OnInitialize, and both end in the
  // same method.
  eventManager.SubscribeTo(BindEventHandler<&AnalyticsManager::OnAnalyticProviderInitialize>(this));
  eventManager.SubscribeTo(BindEventHandler<&AnalyticsManager::OnGameCoreInitialize>(this));
  for (const AnalyticsCatalogueRow& row : AnalyticsCatalogue()) row.Subscribe(*this, eventManager);
}

int AnalyticsManager::Level() const {
  Commands* facade = Facade();
  return facade != nullptr ? MemberOf<ExperienceModuleCmd>(*facade)->GetLvl() : 0;
}

// Absent definitions, an unknown hash and a known hash with a null id all give null. The id is
// copied out of the view, so the result does not depend on the definitions' storage.
std::optional<std::string> AnalyticsManager::IdOf(std::int32_t hash) const {
  const Definitions* defs = Defs();
  std::optional<std::string_view> id;
  if (defs != nullptr && defs->TryGetStringFromHash(hash, id) && id) return std::string(*id);
  return std::nullopt;
}

// Each call empties and refills the same member, so a list from an earlier call changes under
// whoever still holds it. At level 4 with definitions version 12 the result is lvl=4, DefVer=12.
// Without a facade it is a null lvl alone; the explicit test keeps the 0 that Level returns in
// that case from being sent as a real level.
AnalyticsParams& AnalyticsManager::GetDefaultWithLvlParamList() {
  defaultData_.clear();
  Commands* facade = Facade();
  defaultData_.emplace_back("lvl", facade != nullptr ? std::optional<std::string>(std::to_string(Level())) : std::nullopt);
  if (facade != nullptr)
    defaultData_.emplace_back("DefVer",
                              std::to_string(MemberOf<CommandsHistoryModuleCmd>(*facade).GetDefinitionsVersion()));
  return defaultData_;
}

void AnalyticsManager::SetGameCorrect(bool correct) { pluginsProvider_->SetParam("DOWNLOAD_SOURCE", correct ? "1" : "0"); }

void AnalyticsManager::TrackAdRevenue(const AdRevenueData& data) {
  world_.Log().Log("Tracking AdRevenue: " + std::to_string(data.Revenue));
  pluginsProvider_->TrackAdRevenue(data);
}

void AnalyticsManager::OnPurchaseCompleted(const StorePurchase& purchase) {
  // An unsuccessful purchase is dropped here, before any provider sees it.
  if (purchase.Success) pluginsProvider_->TrackPayment(purchase, Level());
}

void AnalyticsManager::OnAnalyticProviderInitialize(const AnalyticProviderInitializeEvent& e) {
  TrackAnalyticsKeyToServer(e.UserId, e.AnalyticProviderNameKey);
}

void AnalyticsManager::TrackAnalyticsKeyToServer(const std::string& userId, const std::string& providerKey) {
  if (userId.empty() || providerKey.empty()) return;
  // The identity is only probed here; SendAnalyticProviderUserId asks the getter again. The cache
  // entry is built through the event's constructor, which takes the user id first although the key
  // is the first field.
  if (identityGetter_ && identityGetter_()) SendAnalyticProviderUserId(userId, providerKey);
  else sendUserIdCache_.emplace_back(userId, providerKey);
}

void AnalyticsManager::SendAnalyticProviderUserId(const std::string& userId, const std::string& providerKey) {
  const std::shared_ptr<auth::IdentityProviderBase> identity = identityGetter_ ? identityGetter_() : nullptr;
  if (!identity) return;
  // The identity provider takes the key first and the user id second, the reverse of this method's
  // own order.
  static_cast<void>(IgnoreAnswer(identity->SendAnalyticProviderUserId(providerKey, userId)));
}

void AnalyticsManager::OnGameCoreInitialize(const GameCoreInitializeEvent&) {
  while (!sendUserIdCache_.empty()) {
    // The entry is moved out and popped before it is sent, so the loop always advances and no id
    // is sent twice from the queue. The queue is first in, first out, so ids go out in the order
    // they were reported.
    const AnalyticProviderInitializeEvent next = std::move(sendUserIdCache_.front());
    sendUserIdCache_.pop_front();
    SendAnalyticProviderUserId(next.UserId, next.AnalyticProviderNameKey);
  }
  SetAnalyticsUid();
}

void AnalyticsManager::SetAnalyticsUid() {
  const std::shared_ptr<auth::IdentityProviderBase> identity = identityGetter_ ? identityGetter_() : nullptr;
  if (!identity) return;
  // The coroutine gets its own shared pointer to the provider, which keeps it alive until the uid
  // arrives, even if the manager is destroyed meanwhile.
  static_cast<void>(SetUidWhenKnown(identity->GetUID(), pluginsProvider_));
}

}  // namespace cairn
