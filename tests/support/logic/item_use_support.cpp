/*
 * Sets up the world the item-use tests run in: a definitions document with usable items, a module
 * library with fakes for premium, pets, building counts and consumable modifiers, a recorder of
 * events, and shortcuts into a running core. The fakes keep no settings of their own but read and
 * write one shared UseWorld, so a test that changes a field through UseCore::World affects the
 * next call the game makes. Definitions and library are built once, on first use, and shared
 * afterwards; what a test varies belongs in UseWorld.
 */
#include "tests/logic/items/item_use_support.h"

#include <algorithm>

#include "core/defs/definition_catalogue.h"
#include "core/di/service_collection_extensions.h"
#include "core/events/event_handler.h"
#include "core/events/logic_events.h"
#include "logic/building/building_counts.h"
#include "logic/commerce/premium_status.h"
#include "logic/items/item_ability_sources.h"
#include "logic/items/items_cooldown_module.h"
#include "logic/items/items_using_module.h"
#include "logic/items/mail_storage_module.h"
#include "logic/items/missing_items_check_module.h"
#include "logic/items/pet_items.h"
#include "logic/items/resources_spend_module.h"
#include "logic/items/storage_events.h"
#include "logic/survival/heard_events.h"
#include "tests/logic/items/drop_test_defs.h"
#include "tests/logic/items/items_test_defs.h"
#include "tests/support/logic/crafting_records.h"

namespace cairn::items_test {
namespace {

// Registered by an installer, after the game's premium module, so it answers in its place.
class FakePremium final : public IPremiumStatus {
 public:
  using CairnInterfaces = di::Interfaces<IPremiumStatus>;
  using CairnInject = di::Inject<UseWorld&>;
  explicit FakePremium(UseWorld& w) : w_(&w) {}
  // Read afresh on each call, so a test can switch premium on or off midway without building a new
  // core.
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
  // The id must stay the same as the "egg" item added in UseDefs.
  bool IsPetTemplate(const GameItemDef& item) const override { return item.Id == "egg"; }
  // Room for a pet is never the obstacle here; a refusal can only come from CreatePetFromItem
  // through PetAllowed.
  bool CanHaveNewPet(const GameItemDef&) const override { return true; }
  bool CreatePetFromItem(const GameItemDef& item) override {
    // A refusal returns before the push, so PetsCreated lists only the pets that were really
    // granted.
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

  // Both location queries return the same list, so a test using this fake cannot tell which of the
  // two was asked.
  List<int32_t> GetAllBoxContainersOnCurrentLocation() const override { return w_->Boxes; }
  List<int32_t> GetAllBoxContainersOnHomeLocation() const override { return w_->Boxes; }
  int32_t GetOwnLimit(const std::string&) const override { return 3; }
  // With includeGrades, ids count as one family when their first four characters agree. With Built
  // holding tent_1 and tent_2, asking for tent_1 gives 2 with grades and 1 without. New test ids
  // sharing a four-letter start would be counted together. The unnamed flag has no effect.
  int32_t GetBuiltCount(const std::string& id, bool, bool includeGrades) const override {
    int32_t n = 0;
    for (const std::string& built : w_->Built)
      if (built == id || (includeGrades && built.substr(0, 4) == id.substr(0, 4))) ++n;
    return n;
  }
  // The type name and both ids repeat what MissingFactory and UseDefs put in the document, so a
  // grade added there has to be added here too.
  List<std::string> GetFactoryGrades(const std::string& type) const override {
    return type == "Tent" ? List<std::string>{"tent_1", "tent_2"} : List<std::string>{};
  }

 private:
  UseWorld* w_;
};

class UseWorldInstaller final : public IServiceInstaller {
 public:
  void InstallServices(di::ServiceCollection& services) override {
    // One UseWorld serves the fakes and the test alike: each fake is injected with it and keeps
    // its address, and UseCore::World fetches the same object.
    services.AddSingleton<UseWorld>();
    di::AddSingletonWithInterfaces<FakePremium>(services);
    di::AddSingletonWithInterfaces<FakePets>(services);
    di::AddSingletonWithInterfaces<FakeBuildingCounts>(services);
  }
};

// Unlike the other fakes this one is a module, added to the library by UseLibrary rather than by
// the installer.
class FakeUseWorld final : public ISharedModule, public IConsumablesModifier {
 public:
  CAIRN_MODULE(FakeUseWorld, "Tests.Items.FakeUseWorld");
  using CairnInterfaces = di::Interfaces<IConsumablesModifier>;
  using CairnInject = di::Inject<UseWorld&>;
  explicit FakeUseWorld(UseWorld& w) : w_(&w) {}

  AbsPctModificator CooldownModifier() const override { return w_->Cooldown; }
  // The interface returns a reference, so the empty list has to be a member that lives as long as
  // the module; a local would dangle.
  const List<ByTagsModifier>& BuffsDurationModifiers() const override { return none_; }
  const List<ByTagsModifier>& HealthValueModifiers() const override { return none_; }

 private:
  UseWorld* w_;
  List<ByTagsModifier> none_;
};

// Builds an ordinary factory record and then swaps the mail settings inside its text. An empty
// upgrade is passed on as it is, as for tent_2, the last grade.
std::string MissingFactory(const std::string& id, const std::string& upgrade, bool send, int maxSends) {
  testsupport::FactorySpec spec(id);
  spec.FactoryType = "Tent";
  spec.UpgradeItem = upgrade;
  std::string record = testsupport::FactoryRecord(spec);
  const std::string from = "\"sendToMailIfMissing\":false,\"lifeTimeInMail\":-1,\"maxSendToMailCount\":0";
  // The fragment must match the output of FactoryRecord to the character. If find fails it returns
  // npos, and replace then throws std::out_of_range, so a changed record format shows up at once
  // instead of leaving the old settings in place.
  record.replace(record.find(from), from.size(),
                 std::string("\"sendToMailIfMissing\":") + (send ? "true" : "false") +
                     ",\"lifeTimeInMail\":-1,\"maxSendToMailCount\":" + std::to_string(maxSends));
  return record;
}

}  // namespace

// Both cooldown and onUseDrop go in as raw JSON, so "9.2" becomes a number and "{\"shell\":1}" an
// object; neither gets quotes.
std::string ConsumableWith(const std::string& id, int stackSize, const std::string& cooldown,
                           const std::string& onUseDrop) {
  std::string record = ConsumableRecord(id, stackSize);
  // Replaces the first match only, and throws std::out_of_range when the default text is gone from
  // ConsumableRecord.
  auto replace = [&](const std::string& from, const std::string& to) { record.replace(record.find(from), from.size(), to); };
  replace("\"cooldownTime\":1.5", "\"cooldownTime\":" + cooldown);
  replace("\"onUseDrop\":{}", "\"onUseDrop\":" + onUseDrop);
  return record;
}

std::string LootBoxRecord(const std::string& id, const std::string& drop, long long lifetime) {
  return "{\"id\":" + Quoted(id) + ",\"rarity\":1,\"stackSize\":5,\"dropId\":" + Quoted(drop) +
         ",\"lifetime\":" + std::to_string(lifetime) + ",\"overrideIconName\":" + Quoted("") + "}";
}

std::shared_ptr<Definitions> UseDefs() {
  // The lambda runs once, on the first call; later calls hand out the same definitions, so tests
  // must treat them as read-only.
  static const std::shared_ptr<Definitions> defs = [] {
    DropRows rows = TestDropRows();
    // The "ropes" tier is not added below, so it has to come with TestDropRows. The sword chain is
    // complete here: sword_drop names tier two_swords, which names block two_swords, which holds 2
    // of sword.
    rows.Roots.push_back(RootRow("rope_drop", {"ropes"}, "1", false));
    rows.Roots.push_back(RootRow("sword_drop", {"two_swords"}, "1", false));
    rows.Tiers.push_back(TierRow("two_swords", "two_swords", "1"));
    rows.Blocks.push_back(BlockRow("two_swords", "sword", 2, "1"));
    std::string doc = DropDocument(rows);
    // Takes off the closing bracket of the array so that more collections can follow; the last
    // literal of the expression below puts it back. This needs the bracket to be the very last
    // character.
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

// Starts from the fresh copy MakeLibrary returns, so these fakes never reach the library that
// ItemsLibrary shares. The game's modules are already in it, which puts the fakes after them.
const CodeLibrary& UseLibrary() {
  static const CodeLibrary library = [] {
    CodeLibrary lib = MakeLibrary();
    // A stateless module: no state format to install.
    lib.AddModule<FakeUseWorld>().AddServiceInstaller<UseWorldInstaller>();
    return lib;
  }();
  return library;
}

// The handlers are bound to this object's address, so it must stay in place while events can still
// be sent. An event without a line here leaves no trace in Names.
UseEvents::UseEvents(EventManager& events) {
  events.SubscribeTo(BindEventHandler<&UseEvents::OnItemUse>(this));
  events.SubscribeTo(BindEventHandler<&UseEvents::OnRedirect>(this));
  events.SubscribeTo(BindEventHandler<&UseEvents::OnConsumable>(this));
  events.SubscribeTo(BindEventHandler<&UseEvents::OnRefused>(this));
  events.SubscribeTo(BindEventHandler<&UseEvents::OnGetItem>(this));
  events.SubscribeTo(BindEventHandler<&UseEvents::OnFastSlot>(this));
  events.SubscribeTo(BindEventHandler<&UseEvents::OnEquipment>(this));
  events.SubscribeTo(BindEventHandler<&UseEvents::OnMissing>(this));
}

void UseEvents::OnItemUse(const ItemUseEvent& e) { Names.push_back("ItemUse " + e.ItemID); }
void UseEvents::OnRedirect(const RedirectItemUseEvent& e) { Names.push_back("Redirect " + e.Id); }
void UseEvents::OnConsumable(const ConsumableUseEvent& e) { Names.push_back("ConsumableUse " + e.ConsumableId); }
void UseEvents::OnRefused(const TryUseConsumableWhenFullSatiety&) { Names.push_back("Refused"); }
// The text is item, count, storage: 2 shells into storage 7 read "OnGetItem shell 2 7".
// EventRecorder writes the same form.
void UseEvents::OnGetItem(const OnGetItemEvent& e) {
    Names.push_back("OnGetItem " + e.ItemId + " " + std::to_string(e.Count) + " " + std::to_string(e.StorageId));
  }
void UseEvents::OnFastSlot(const FastUsageSlotChangeEvent&) { Names.push_back("FastSlot"); }
void UseEvents::OnEquipment(const EquipmentChangeEvent&) { Names.push_back("EquipmentChange"); }
void UseEvents::OnMissing(const GetMissingItem& e) { Names.push_back("Missing " + e.Id); }

UseWorld& UseCore::World() const { return *c.Get<UseWorld>(); }
ItemsUsingModule& UseCore::Using() const { return *c.Get<ItemsUsingModule>(); }
ItemsCooldownModule& UseCore::Cooldowns() const { return *c.Get<ItemsCooldownModule>(); }
ResourcesSpendModule& UseCore::Resources() const { return *c.Get<ResourcesSpendModule>(); }
MailStorageModule& UseCore::Mail() const { return *c.Get<MailStorageModule>(); }
// The reference outlives the temporary pointer because UseDefs keeps its own static one. The id
// must exist in that document, as the result is dereferenced unchecked.
const GameItemDef& UseCore::Def(const std::string& id) const {
  return *UseDefs()->Get<GameItemDef>(GameItemHashName(id));
}

// Calls the storage module by its registered name through Run, not directly; the returned number
// is dropped, so a test that cares should check Count.
void UseCore::Add(int32_t storage, const std::string& id, int32_t count) {
  Run<int32_t>("CommonModules.StoragesModule", "Add", storage, id, count, 0, 1.0f);
}

// Takes the id first and the storage second, the reverse of both Add and the storage module's own
// Count.
int32_t UseCore::Count(const std::string& id, int32_t storage) const { return c.Storages().Count(storage, id); }

// Matches a whole log line exactly; part of a line is not found.
bool UseCore::Logged(const std::string& line) const {
  return std::find(c.Log->begin(), c.Log->end(), line) != c.Log->end();
}

}  // namespace cairn::items_test
