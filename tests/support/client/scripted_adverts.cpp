/*
 * Brings the advertisement service up over a behaviour the test controls and collects its
 * placements. Start builds an architecture manager from a template, steps frames until its
 * services are initialized, subscribes to loaded changes, then makes the client's manager and asks
 * it for a rewarded placement. The subscription fills placements, the list that SetAllLoaded
 * reports on, so Start has to succeed first.
 */
#include "tests/support/client/scripted_adverts.h"

#include "client/ads/advertisement_manager.h"
#include "client/boot/architecture_manager.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "framework/architecture/balance.h"
#include "framework/services/service_controllers.h"
#include "services/advertisements/advertisement_service.h"
#include "services/advertisements/bundled_placements.h"
#include "services/services_types.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn::testsupport {

bool ScriptedAdverts::Start(engine::World& world, engine::test::LoopDriver& driver) {
  InstallServicesTypes();
  auto collection = std::make_shared<ServiceSettingsCollection>(
      std::vector<ServiceSettings>{ServiceEntry(std::make_shared<ads::AdvertisementManager>(behaviour),
                                                ads::BundledAdvertisementSettings())},
      world.LogPtr());
  engine::GameObject& original = world.CreateTemplate("Architecture");
  auto& architecture = original.AddComponent<ArchitectureManager>();
  architecture.servicesSettings = std::make_shared<ServiceBuildSettings>(collection);
  architecture.balanceCollection = std::make_shared<architecture::BalanceCollection>();
  architecture.servicesControllersSettings =
      std::make_shared<ServicesSettingsControllers>(std::make_shared<ServicesControllersSettings>());
  // The settings are put on the template before this, so the live copy starts with them in place.
  ArchitectureManager& live = *world.Instantiate(original).GetComponent<ArchitectureManager>();
  if (!driver.RunUntil([&] { return live.Services() != nullptr && live.Services()->IsInitialzied(); }, 30)) return false;
  auto service = live.Services()->GetService<ads::AdvertisementManager>();
  // Subscribed before the client's manager exists, so changes raised by its first preload are
  // caught. Nothing filters repeats: a placement that changes twice is listed twice. The handler
  // holds this, so the object must outlive the service's use of it.
  service->AddOnLoadedChange(ads::LoadedChange::Of([this](const std::shared_ptr<ads::AdPlacement>& p, bool) {
    placements.push_back(p);
  }));
  driver.StepFrames(1);
  client::AdvertisementManager::Instance(world);
  driver.StepFrames(1);  // its start makes the back end
  // Preload every placement once, so that each can be reported loaded.
  client::AdvertisementManager::Instance(world).IsDefaultRewardedPlacementReady();
  driver.StepFrames(2);
  return true;
}

void ScriptedAdverts::SetAllLoaded(bool loaded) {
  // Walks a copy, since a loaded change raised on the way appends to placements and could
  // invalidate the iterators.
  for (const auto& p : std::vector<std::shared_ptr<ads::AdPlacement>>(placements)) behaviour->SetLoaded(p, loaded);
}

}  // namespace cairn::testsupport
