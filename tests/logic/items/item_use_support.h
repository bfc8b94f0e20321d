#pragma once
// A core for the use of items: the items tests' records with consumables of chosen cooldowns,
// loot boxes, a redirect item and a factory mailed again when missing; fakes for the building
// module (boxes on the home base, placed factories), the pets module and a consumables modifier;
// and the events of item use recorded by name.

#include <memory>
#include <string>
#include <vector>

#include "core/defs/definition_catalogue.h"
#include "core/events/event_handler.h"
#include "core/events/logic_events.h"
#include "drop_test_defs.h"
#include "items_core.h"
#include "logic/commerce/premium_status.h"
#include "logic/building/building_counts.h"
#include "logic/game_modules.h"
#include "logic/items/items_cooldown_module.h"
#include "logic/items/items_using_module.h"
#include "logic/items/loot_box_module.h"
#include "logic/items/missing_items_check_module.h"
#include "logic/items/pet_items.h"
#include "logic/items/resources_spend_module.h"
#include "tests/logic/items/items_test_defs.h"
#include "tests/support/logic/crafting_records.h"

namespace cairn::items_test {

// What the fakes answer and what they were asked.
struct UseWorld {
  List<int32_t> Boxes;  // storage ids of the boxes on the home base
  std::vector<std::string> Built;
  AbsPctModificator Cooldown;
  bool PetAllowed = true;
  std::vector<std::string> PetsCreated;
  bool PremiumActive = false;
};

// Registered by an installer, after the game's premium module, so it answers in its place.
class FakePremium final : public IPremiumStatus {
 public:
  using CairnInterfaces = di::Interfaces<IPremiumStatus>;
  using CairnInject = di::Inject<UseWorld&>;
  explicit FakePremium(UseWorld& w) : w_(&w) {}
  bool IsActive() const override { return w_->PremiumActive; }

 private:
  UseWorld* w_;
};

// The same for the pets module: "egg" is the one pet item.
class FakePets final : public IPetItems {
 public:
  using CairnInterfaces = di::Interfaces<IPetItems>;
  using CairnInject = di::Inject<UseWorld&>;
  explicit FakePets(UseWorld& w) : w_(&w) {}
  bool IsPetTemplate(const GameItemDef& item) const override { return item.Id == "egg"; }
  bool CanHaveNewPet(const GameItemDef&) const override { return true; }
  bool CreatePetFromItem(const GameItemDef& item) override {
    if (!w_->PetAllowed) return false;
    w_->PetsCreated.push_back(item.Id);
    return true;
  }

 private:
  UseWorld* w_;
};

// Registered through the installer, after the game's own answers of the building module.
class FakeBuildingCounts final : public IBuildingCounts {
 public:
  using CairnInterfaces = di::Interfaces<IBuildingCounts>;
  using CairnInject = di::Inject<UseWorld&>;
  explicit FakeBuildingCounts(UseWorld& w) : w_(&w) {}

  List<int32_t> GetAllBoxContainersOnCurrentLocation() const override { return w_->Boxes; }
  List<int32_t> GetAllBoxContainersOnHomeLocation() const override { return w_->Boxes; }
  int32_t GetOwnLimit(const std::string&) const override { return 3; }
  int32_t GetBuiltCount(const std::string& id, bool, bool includeGrades) const override {
    int32_t n = 0;
    for (const std::string& built : w_->Built)
      if (built == id || (includeGrades && built.substr(0, 4) == id.substr(0, 4))) ++n;
    return n;
  }
  List<std::string> GetFactoryGrades(const std::string& type) const override {
    return type == "Tent" ? List<std::string>{"tent_1", "tent_2"} : List<std::string>{};
  }

 private:
  UseWorld* w_;
};

class UseWorldInstaller final : public IServiceInstaller {
 public:
  void InstallServices(di::ServiceCollection& services) override {
    services.AddSingleton<UseWorld>();
    di::AddSingletonWithInterfaces<FakePremium>(services);
    di::AddSingletonWithInterfaces<FakePets>(services);
    di::AddSingletonWithInterfaces<FakeBuildingCounts>(services);
  }
};

class FakeUseWorld final : public ISharedModule, public IConsumablesModifier {
 public:
  CAIRN_MODULE(FakeUseWorld, "Tests.Items.FakeUseWorld");
  using CairnInterfaces = di::Interfaces<IConsumablesModifier>;
  using CairnInject = di::Inject<UseWorld&>;
  explicit FakeUseWorld(UseWorld& w) : w_(&w) {}

  AbsPctModificator CooldownModifier() const override { return w_->Cooldown; }
  const List<ByTagsModifier>& BuffsDurationModifiers() const override { return none_; }
  const List<ByTagsModifier>& HealthValueModifiers() const override { return none_; }

 private:
  UseWorld* w_;
  List<ByTagsModifier> none_;
};

inline std::string ConsumableWith(const std::string& id, int stackSize, const std::string& cooldown,
                                  const std::string& onUseDrop) {
  std::string record = ConsumableRecord(id, stackSize);
  auto replace = [&](const std::string& from, const std::string& to) { record.replace(record.find(from), from.size(), to); };
  replace("\"cooldownTime\":1.5", "\"cooldownTime\":" + cooldown);
  replace("\"onUseDrop\":{}", "\"onUseDrop\":" + onUseDrop);
  return record;
}

inline std::string LootBoxRecord(const std::string& id, const std::string& drop, long long lifetime) {
  return "{\"id\":" + Quoted(id) + ",\"rarity\":1,\"stackSize\":5,\"dropId\":" + Quoted(drop) +
         ",\"lifetime\":" + std::to_string(lifetime) + ",\"overrideIconName\":" + Quoted("") + "}";
}

inline std::string MissingFactory(const std::string& id, const std::string& upgrade, bool send, int maxSends) {
  testsupport::FactorySpec spec(id);
  spec.FactoryType = "Tent";
  spec.UpgradeItem = upgrade;
  std::string record = testsupport::FactoryRecord(spec);
  const std::string from = "\"sendToMailIfMissing\":false,\"lifeTimeInMail\":-1,\"maxSendToMailCount\":0";
  record.replace(record.find(from), from.size(),
                 std::string("\"sendToMailIfMissing\":") + (send ? "true" : "false") +
                     ",\"lifeTimeInMail\":-1,\"maxSendToMailCount\":" + std::to_string(maxSends));
  return record;
}

// Consumables: coconut (cooldown 10 s, leaves a shell), potion (9.2 s, a stack of 10), berry
// (30 s); loot boxes: rope_box (3 ropes, mail lifetime 3600 s) and sword_box (2 swords); a
// redirect item ticket; egg (a pet template to the fake pets); tent_1 (mailed again when
// missing, at most twice) with its grade tent_2 (not mailed again itself).
inline std::shared_ptr<Definitions> UseDefs() {
  static const std::shared_ptr<Definitions> defs = [] {
    DropRows rows = TestDropRows();
    rows.Roots.push_back(RootRow("rope_drop", {"ropes"}, "1", false));
    rows.Roots.push_back(RootRow("sword_drop", {"two_swords"}, "1", false));
    rows.Tiers.push_back(TierRow("two_swords", "two_swords", "1"));
    rows.Blocks.push_back(BlockRow("two_swords", "sword", 2, "1"));
    std::string doc = DropDocument(rows);
    doc.pop_back();
    doc += "," + Collection("Consumables", {ConsumableWith("coconut", 5, "10", "{\"shell\":1}"),
                                            ConsumableWith("potion", 10, "9.2", "{}"),
                                            ConsumableWith("berry", 10, "30", "{}")}) +
           "," + Collection("LootBoxDef", {LootBoxRecord("rope_box", "rope_drop", 3600), LootBoxRecord("sword_box", "sword_drop", -1)}) +
           "," + Collection("RedirectItem", {"{\"id\":" + Quoted("ticket") + ",\"rarity\":0,\"rarityId\":" + Quoted("common") +
                                             ",\"windowToOpen\":" + Quoted("Shop") + ",\"windowShowParam\":" + Quoted("coins") + "}"}) +
           ",{\"TypeName\":\"SharedLogic.Defs.Items.GameItemDef\",\"Data\":[" + PlainItem("egg", 3) + "]}" +
           "," + Collection("FactoryDef", {MissingFactory("tent_1", "tent_2", true, 2), MissingFactory("tent_2", "", false, 2)}) + "]";
    static const DefinitionCatalogue catalogue = MakeCatalogue();
    return std::make_shared<Definitions>(Definitions::FromDocument(doc, catalogue, 1));
  }();
  return defs;
}

inline const CodeLibrary& UseLibrary() {
  static const CodeLibrary library = [] {
    CodeLibrary lib = MakeLibrary();
    GameModules(lib).Add<FakeUseWorld>().AddServiceInstaller<UseWorldInstaller>();
    return lib;
  }();
  return library;
}

// The events of item use and of the quick slots, in order.
class UseEvents {
 public:
  explicit UseEvents(EventManager& events) {
    events.SubscribeTo(BindEventHandler<&UseEvents::OnItemUse>(this));
    events.SubscribeTo(BindEventHandler<&UseEvents::OnRedirect>(this));
    events.SubscribeTo(BindEventHandler<&UseEvents::OnConsumable>(this));
    events.SubscribeTo(BindEventHandler<&UseEvents::OnRefused>(this));
    events.SubscribeTo(BindEventHandler<&UseEvents::OnGetItem>(this));
    events.SubscribeTo(BindEventHandler<&UseEvents::OnFastSlot>(this));
    events.SubscribeTo(BindEventHandler<&UseEvents::OnEquipment>(this));
    events.SubscribeTo(BindEventHandler<&UseEvents::OnMissing>(this));
  }
  const Lifetime& GetLifetime() const { return lifetime_; }
  std::vector<std::string> Names;

 private:
  void OnItemUse(const ItemUseEvent& e) { Names.push_back("ItemUse " + e.ItemID); }
  void OnRedirect(const RedirectItemUseEvent& e) { Names.push_back("Redirect " + e.Id); }
  void OnConsumable(const ConsumableUseEvent& e) { Names.push_back("ConsumableUse " + e.ConsumableId); }
  void OnRefused(const TryUseConsumableWhenFullSatiety&) { Names.push_back("Refused"); }
  void OnGetItem(const OnGetItemEvent& e) {
    Names.push_back("OnGetItem " + e.ItemId + " " + std::to_string(e.Count) + " " + std::to_string(e.StorageId));
  }
  void OnFastSlot(const FastUsageSlotChangeEvent&) { Names.push_back("FastSlot"); }
  void OnEquipment(const EquipmentChangeEvent&) { Names.push_back("EquipmentChange"); }
  void OnMissing(const GetMissingItem& e) { Names.push_back("Missing " + e.Id); }
  Lifetime lifetime_;
};

struct UseCore {
  ItemsCore c{UseLibrary(), UseDefs()};
  UseEvents heard{c.Events()};

  UseWorld& World() const { return *c.Get<UseWorld>(); }
  ItemsUsingModule& Using() const { return *c.Get<ItemsUsingModule>(); }
  ItemsCooldownModule& Cooldowns() const { return *c.Get<ItemsCooldownModule>(); }
  ResourcesSpendModule& Resources() const { return *c.Get<ResourcesSpendModule>(); }
  MailStorageModule& Mail() const { return *c.Get<MailStorageModule>(); }
  const GameItemDef& Def(const std::string& id) const { return *UseDefs()->Get<GameItemDef>(GameItemHashName(id)); }

  template <class TRet = TVoid, class... A>
  CommandResult<TRet> Run(std::string_view module, std::string_view method, const A&... args) {
    c.Timer->Now = ManualTimer().Now;  // back from After: a command may not lie ahead of the clock
    auto result = c.Run<TRet>(module, method, args...);
    EXPECT_EQ(result.ResultCode, CommandResultCode::Success) << module << "." << method;
    return result;
  }
  // Into storage, as received (collected count 0); the slot it landed in.
  void Add(int32_t storage, const std::string& id, int32_t count) {
    Run<int32_t>("CommonModules.StoragesModule", "Add", storage, id, count, 0, 1.0f);
  }
  int32_t Count(const std::string& id, int32_t storage = 0) const { return c.Storages().Count(storage, id); }
  bool Logged(const std::string& line) const { return std::find(c.Log->begin(), c.Log->end(), line) != c.Log->end(); }
  // The logic time outside a command, seconds after the last command.
  void After(double seconds) { c.Timer->Now = c.time + static_cast<int64_t>(seconds * 1000); }
};

}  // namespace cairn::items_test
