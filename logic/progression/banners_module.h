#pragma once
// Which offer banners the screens may show. Every banner definition has an availability flag in
// the saved state, which other modules switch inside their commands (premium shows one of its
// two banners, a one-time reward hides its own once claimed), and a minimum player level. The
// list of banners available now is derived and kept in memory only: it stays empty after the
// core starts until the first refresh (a level-up, a flag set, a definitions change).

#include <cstdint>
#include <memory>
#include <string>

#include "core/defs/definition.h"
#include "core/defs/definitions.h"
#include "core/defs/hashed_id.h"
#include "core/defs/item_defs.h"
#include "core/di/inject.h"
#include "core/events/event_manager.h"
#include "core/events/lifetime.h"
#include "core/logic/definitions_change_handler.h"
#include "core/modules/module_declaration.h"
#include "core/modules/module_state.h"
#include "core/modules/shared_module.h"
#include "core/modules/state_builder.h"
#include "core/records/record.h"
#include "core/records/value_types.h"

namespace cairn {

class ExperienceModule;
struct LevelUpEvent;

class BannerDef final : public WithIdItemDef {
 public:
  std::string BannerImage;
  std::string PrefabName;
  bool ShowOnGm = false;  // also on the global map, not only on islands
  int32_t CharacterMinLvl = 0;
  List<std::string> LocationIdsToShow;  // where the client opens the strip by default
  float ShowTime = 0;                   // seconds in view
  int32_t Weight = 0;                   // higher first
  std::string WindowToOpen;
  Nullable<std::string> WindowShowParam;

  std::string GetTitleTextKey() const { return Id + "_key"; }

  CAIRN_DEFINITION(BannerDef, "CommonModules.BannerDef", (id, Id), (bannerImage, BannerImage),
                   (prefabName, PrefabName), (showOnGm, ShowOnGm), (locationIdsToShow, LocationIdsToShow),
                   (showTime, ShowTime), (weight, Weight), (windowToOpen, WindowToOpen),
                   (windowShowParam, WindowShowParam), (characterMinLvl, CharacterMinLvl))
};

// The recipe the inventory screen offers when the player, still without a bag, taps the bag place.
class BagOffersSettings final : public ISingleDefinition {
 public:
  std::string BagRecipe;
  CAIRN_DEFINITION(BagOffersSettings, "CommonModules.BagOffersSettings", (bagRecipe, BagRecipe))
};

using BannerFlag = KeyValuePair<WithIdItemHashName, bool>;

struct BannersModuleState final : ModuleState<BannersModuleState> {
  List<BannerFlag> BannersState;  // per banner definition: its id hash and availability flag
  CAIRN_RECORD(BannersModuleState, "CommonModules.BannersModuleState", Class, (0, BannersState));
};

class BannersModuleStateBuilder final : public DefinitionsStateBuilder<BannersModuleState> {
 public:
  using DefinitionsStateBuilder::DefinitionsStateBuilder;

 protected:
  std::shared_ptr<BannersModuleState> GetDefaultState() override;
};

class BannersModule final : public SerializableModuleBase<BannersModuleState>, public IDefinitionsChangeHandler {
 public:
  CAIRN_MODULE(BannersModule, "CommonModules.BannersModule");
  using CairnStateBuilder = BannersModuleStateBuilder;
  using CairnInterfaces = di::Interfaces<IDefinitionsChangeHandler>;
  using CairnInject =
      di::Inject<std::shared_ptr<BannersModuleState>, const IDefinitions&, ExperienceModule&, EventManager&>;

  BannersModule(std::shared_ptr<BannersModuleState> state, const IDefinitions& definitions,
                ExperienceModule& experience, EventManager& events);

  // Direct read: a new list on every call, in the order of the saved flags.
  List<const BannerDef*> GetAvailableBanners() const;

  // For other modules, inside their commands: an id without an entry changes nothing. The flag is
  // written and both events are pushed even when it already had the value.
  void SetBannerAvailability(const std::string& id, bool isAvailable);
  void RefreshAvailableBanners();

  // IDefinitionsChangeHandler: an entry (flag true) for every new banner, none for a gone one.
  void HandleDefsChange() override;

  const Lifetime& GetLifetime() const { return lifetime_; }

 private:
  void CheckBannersRequirements(const LevelUpEvent&) { RefreshAvailableBanners(); }
  const BannerDef* Find(WithIdItemHashName id) const;

  const IDefinitions* definitions_;
  ExperienceModule* experience_;
  EventManager* events_;
  List<int32_t> _availableBanners;  // id hashes, in the order of BannersState
  Lifetime lifetime_;               // last: it ends before the other members go
};

CAIRN_EXTERN_STATE_TYPE_ENTRY(BannersModuleState);

}  // namespace cairn
