#include "tests/logic/locations/locations_fakes.h"

#include <cstdint>
#include <string>

#include "core/di/service_collection_extensions.h"
#include "core/modules/module_declaration.h"
#include "logic/game_library.h"
#include "logic/locations/island_object_state_controllers.h"
#include "logic/survival/experience_access.h"

namespace cairn::locations_test {
namespace {

// Registered after the game's own experience access, so it records the gains in its place.
class FakeExperience final : public IExperienceGain {
 public:
  using CairnInterfaces = di::Interfaces<IExperienceGain>;
  using CairnInject = di::Inject<WorldLog&>;
  explicit FakeExperience(WorldLog& log) : log_(&log) {}
  void AddExp(int32_t counter, XPReason reason) override {
    log_->Calls.push_back("exp " + std::to_string(counter) + " " + std::to_string(static_cast<int32_t>(reason)));
  }

 private:
  WorldLog* log_;
};

// Registered after the game's unique trades, so it answers the trade objects in their place.
class FakeUniqueTrades final : public IUniqueTrades {
 public:
  using CairnInterfaces = di::Interfaces<IUniqueTrades>;
  using CairnInject = di::Inject<WorldLog&>;
  explicit FakeUniqueTrades(WorldLog& log) : log_(&log) {}
  int32_t GetOrRegisterTrade(WithIdItemHashName) override {
    log_->Calls.push_back("trade");
    return 9;
  }

 private:
  WorldLog* log_;
};

// Registered by the installer, after the game's pets module, so it answers in its place.
class FakeWorld final : public IPetTemplates, public ISpawnPetChanceModifier {
 public:
  using CairnInterfaces = di::Interfaces<IPetTemplates, ISpawnPetChanceModifier>;
  using CairnInject = di::Inject<WorldLog&>;
  explicit FakeWorld(WorldLog& log) : log_(&log) {}

  bool HasTemplate(const std::string& id) const override { return id == "kitten"; }
  std::string LocationPrefabName(const std::string&) const override { return "kitten_model"; }
  AbsPctModificator SpawnModifier() const override { return log_->PetBonus; }

 private:
  WorldLog* log_;
};

class WorldLogInstaller final : public IServiceInstaller {
 public:
  void InstallServices(di::ServiceCollection& services) override {
    services.AddSingleton<WorldLog>();
    di::AddSingletonWithInterfaces<FakeExperience>(services);
    di::AddSingletonWithInterfaces<FakeUniqueTrades>(services);
    di::AddSingletonWithInterfaces<FakeWorld>(services);
  }
};

}  // namespace

const CodeLibrary& Library() {
  static const CodeLibrary library = [] {
    CodeLibrary lib("Cairn.Locations.Tests");
    RegisterGameModules(lib);
    lib.AddServiceInstaller<WorldLogInstaller>();
    return lib;
  }();
  return library;
}


}  // namespace cairn::locations_test
