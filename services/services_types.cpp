/*
 * Makes the services layer's types known to the type registry and builds, in code, the lists of
 * services and controllers the game starts with. Names are looked up in that registry, so the
 * assembly has to be installed before an entry or a controller list is built, and the builders
 * here see to that themselves. Addresses flow from ServiceAddresses into the probe's settings and
 * the clock's behaviour, and from there into entries. The order in which entries are pushed is the
 * order of initialisation, so moving a line changes the start-up. The platform overload builds the
 * desktop list first and appends the phone services to it.
 */
#include "services/services_types.h"

#include "framework/services/service_controllers.h"
#include "framework/services/service_settings.h"
#include "framework/types/type_registry.h"
#include "services/checks/check_version_service.h"
#include "services/checks/internet_service.h"
#include "services/gamestats/game_stats_service.h"
#include "services/play/achievement_service.h"
#include "services/play/authentication_service.h"
#include "services/play/cloud_service.h"
#include "services/play/google_play_games_cloud.h"
#include "services/play/google_play_games_service.h"
#include "services/play/time_service.h"
#include "services/notifications/notification_service.h"
#include "services/play/application_review.h"
#include "services/play/leaderboards_service.h"
#include "engine/app/application.h"
#include "services/advertisements/advertisement_service.h"
#include "services/advertisements/bundled_placements.h"
#include "services/advertisements/mediation/disable_b2b_low_devices.h"
#include "services/advertisements/mediation/mediation_behaviour.h"
#include "services/advertisements/permission_service.h"
#include "services/analytics/analytics_service.h"
#include "services/firebase/firebase_remote_config_service.h"
#include "services/firebase/firebase_service.h"

namespace cairn {
namespace {

// The game's achievement names and the platform's ids for them (the ids a console would give).
std::vector<AchieveConfig> BundledAchievementTable() {
  std::vector<AchieveConfig> table;
  for (const char* name :
       {"achievementForwardToTheHeightsI", "achievementForwardToTheHeightsII", "achievementForwardToTheHeightsIII",
        "achievementIAmYourLordI", "achievementIAmYourLordII", "achievementIAmYourLordIII",
        "achievementBasicResourcesI", "achievementBasicResourcesII", "achievementBasicResourcesIII",
        "achievementHuntingTime", "achievementMeleeWarrior", "achievementRangeWarrior", "achievementAlchemy",
        "achievementMoreSpace", "achievementHomeFactory", "achievementMyHomeIsMyCastle", "achievementStrongWalls"}) {
    // The id is the fixed prefix followed by the name, so "achievementAlchemy" gets
    // "CgkIcairn_achievementAlchemy". Renaming an achievement above therefore changes its id too.
    table.push_back({name, "CgkIcairn_" + std::string(name)});
  }
  return table;
}

// The store pages the review opens, per platform and app.
std::shared_ptr<ApplicationReviewSettings> BundledReviewSettings() {
  auto settings = std::make_shared<ApplicationReviewSettings>();
  settings->links.push_back({engine::RuntimePlatform::Android, "com.cairn.survival",
                             "https://play.google.com/store/apps/details?id=com.cairn.survival"});
  return settings;
}

// Passed to the registry by InstallServicesTypes. Being listed here only makes a type known; a
// service takes part in the start-up through an entry in the lists below. A new service or
// settings type belongs here as well, so that its name can be found.
void DeclareServicesTypes(types::AssemblyBuilder& assembly) {
  assembly.Add<InternetService>()
      .Add<InternetSettings>()
      .Add<CheckVersionService>()
      .Add<CheckVersionServiceSettings>()
      .Add<TimeService>()
      .Add<GooglePlayGamesService>()
      .Add<AuthenticationService>()
      .Add<CloudService>()
      .Add<AchievementService>()
      .Add<GoogleAchievementsService>()
      .Add<GameStatsService>()
      .Add<FirebaseService>()
      .Add<FirebaseRemoteConfigService>()
      .Add<FirebaseRemoteConfigSettings>()
      .Add<AnalyticsService>()
      .Add<FirebaseAnalyticsSettings>()
      .Add<AppsFlyerSettings>()
      .Add<ads::AdvertisementManager>()
      .Add<ads::AdsSettings>()
      .Add<ads::AdsDelaySettings>()
      .Add<ads::PermissionService>()
      .Add<ads::DisableB2BLowDevices>()
      .Add<ApplicationReview>()
      .Add<ApplicationReviewSettings>()
      .Add<LeaderboardsService>()
      .Add<EngineServicesService>()
      .Add<NotificationService>()
      .Add<NotificationServiceSettings>();
}

}  // namespace

// The type is taken from the object itself, not from the interface pointer, so the entry carries
// the concrete service's name. The service is dereferenced for this and must not be null. The name
// is read before the pointer is moved into the entry; a type the registry does not know gives an
// empty name instead of stopping the build.
ServiceSettings ServiceEntry(std::shared_ptr<IService<>> service, std::vector<std::shared_ptr<IServiceSettings<>>> settings) {
  InstallServicesTypes();
  const types::Type type = types::ApplicationTypes().RuntimeTypeOf(*service);
  return ServiceSettings(true, type != nullptr ? type->AssemblyQualifiedName() : std::string(), std::move(settings),
                         std::move(service));
}

void InstallServicesTypes() {
  types::ApplicationTypes().Install(types::AssemblySlot::Services, "Cairn.Services", &DeclareServicesTypes);
}

std::shared_ptr<ServiceSettingsCollection> BundledServiceSettings(const ServiceAddresses& addresses,
                                                                  std::shared_ptr<EngineLog> log) {
  InstallServicesTypes();
  auto probe = std::make_shared<InternetSettings>();
  // Probe() and Time() fall back on each other: with only TimeEndpoint set, the probe and the
  // clock below both ask that address; with neither set, both get an empty one.
  probe->SyncServer = addresses.Probe();
  probe->SyncAttempts = addresses.ProbeAttempts;
  auto versionSettings = std::make_shared<CheckVersionServiceSettings>();
  // Without an address the version check makes no request, yet its entry stays in the list and
  // keeps its place in the order.
  versionSettings->_checkUrl.clear();
  // Built without an internet service, so the behaviour uses the one of the manager it is attached
  // to, not a second instance with settings of its own.
  auto clock = std::make_shared<StandardTimeServiceBehaviour>();
  clock->_syncServer = addresses.Time();
  std::vector<ServiceSettings> entries;
  entries.push_back(ServiceEntry(std::make_shared<InternetService>(), {probe}));
  entries.push_back(ServiceEntry(std::make_shared<CheckVersionService>(), {versionSettings}));
  // The time service has no settings object: its address travels inside the behaviour, so it must
  // be set on the clock itself.
  entries.push_back(ServiceEntry(std::make_shared<TimeService>(clock)));
  entries.push_back(ServiceEntry(std::make_shared<GooglePlayGamesService>()));
  entries.push_back(ServiceEntry(std::make_shared<AuthenticationService>(std::make_shared<GooglePlayGamesAuthentication>())));
  entries.push_back(ServiceEntry(std::make_shared<CloudService>(std::make_shared<GooglePlayGamesCloud>())));
  entries.push_back(ServiceEntry(
      std::make_shared<AchievementService>(std::make_shared<GoogleBehaviour>(BundledAchievementTable()), true)));
  entries.push_back(ServiceEntry(std::make_shared<GameStatsService>(
      std::make_shared<GameStatsConfig>(BundledGameStatsConfig()), std::make_shared<GooglePlayGamesGameStats>())));
  entries.push_back(ServiceEntry(std::make_shared<ApplicationReview>(), {BundledReviewSettings()}));
  entries.push_back(ServiceEntry(std::make_shared<NotificationService>(std::make_shared<DummyNotificationService>()),
                                 {std::make_shared<NotificationServiceSettings>()}));
  return std::make_shared<ServiceSettingsCollection>(std::move(entries), std::move(log));
}

std::shared_ptr<ServiceSettingsCollection> BundledServiceSettings(engine::RuntimePlatform platform,
                                                                  const ServiceAddresses& addresses,
                                                                  std::shared_ptr<EngineLog> log) {
  // The log is copied here, not moved, because the phone list at the end hands it to a second
  // collection.
  std::shared_ptr<ServiceSettingsCollection> desktop = BundledServiceSettings(addresses, log);
  if (!engine::IsMobilePlatform(platform)) return desktop;
  // The phone list starts from the desktop's entries and goes into a collection of its own, so the
  // shared services come first and a change to the desktop list reaches the phones too.
  std::vector<ServiceSettings> entries = desktop->ServiceSettingsList();
  entries.push_back(ServiceEntry(std::make_shared<FirebaseService>()));
  auto analytics = std::make_shared<FirebaseAnalyticsSettings>();
  analytics->EnableAdRevenue = true;
  entries.push_back(ServiceEntry(std::make_shared<AnalyticsService>(), {analytics}));
  auto remote = std::make_shared<FirebaseRemoteConfigSettings>();
  remote->InitializationTimeout = FirebaseRemoteConfigSettings::kDefaultTimeoutMs;
  remote->DefaultValuesSettings = std::make_shared<FirebaseRemoteConfigValuesSettings>();
  // Defaults are held as text whatever they describe: the offers are an empty list written "[]",
  // the minimum version "0.0.0".
  remote->DefaultValuesSettings->DefaultValues = {{"external_offers", "[]"}, {"minversionandroid", "0.0.0"}};
  entries.push_back(ServiceEntry(std::make_shared<FirebaseRemoteConfigService>(), {remote}));
  // The adverts go through the mediation SDK, with the build's key and units.
  std::vector<std::shared_ptr<IServiceSettings<>>> adverts = ads::BundledAdvertisementSettings();
  // The cast is unchecked: BundledAdvertisementSettings must return at least one element and its
  // first must be the AdsSettings. Putting another settings object in front would make this read
  // the wrong type.
  const auto& placements = *std::static_pointer_cast<ads::AdsSettings>(adverts.front())->AdsPlacementCollection();
  // The behaviour reads placements while the same call moves adverts, and the order of the two
  // arguments is not fixed. Moving the vector hands over its pointers and leaves the settings
  // objects where they are, so the reference holds in either order.
  entries.push_back(ServiceEntry(std::make_shared<ads::AdvertisementManager>(ads::BundledMediationBehaviour(placements)),
                                 std::move(adverts)));
  return std::make_shared<ServiceSettingsCollection>(std::move(entries), std::move(log));
}

std::shared_ptr<ServicesControllersSettings> BundledServicesControllersSettings(engine::RuntimePlatform platform) {
  // The type lookup below needs the assembly, and this function may be called before a settings
  // collection has been built.
  InstallServicesTypes();
  std::vector<std::string> controllers;
  if (engine::IsMobilePlatform(platform)) {
    // Controllers are passed on by name, not as objects. A type the registry cannot find is left
    // out, so no empty name gets into the list; the desktop's list is empty, but its settings
    // object is still returned.
    if (const types::Type type = types::TypeOf<ads::DisableB2BLowDevices>()) controllers.push_back(type->AssemblyQualifiedName());
  }
  return std::make_shared<ServicesControllersSettings>(std::move(controllers));
}

}  // namespace cairn
