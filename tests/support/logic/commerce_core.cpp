#include "tests/logic/commerce/commerce_core.h"

namespace cairn::commerce_test {

const std::vector<std::pair<std::string, std::vector<std::pair<std::string, int>>>>& Drops() {
  static const std::vector<std::pair<std::string, std::vector<std::pair<std::string, int>>>> drops = {
      {"two", {{"stone", 4}, {"rope", 2}}},
      {"none", {}},
      {"random", {{"stone", -1}, {"fiber", -1}}},
      {"twice", {{"stone", 1}, {"stone", 2}}},
      {"a byte", {{"sand", 255}}},
      {"over a byte", {{"sand", 256}}},
      {"negative", {{"sand", -2}}},
      {"hundred coins", {{"coins", 100}}},
  };
  return drops;
}

std::string DropCollections() {
  using items_test::Quoted;
  std::string roots, tiers, blocks;
  auto add = [](std::string& to, const std::string& row) { to += (to.empty() ? "" : ",") + row; };
  for (const auto& [drop, items] : Drops()) {
    std::string slots;
    for (size_t i = 0; i < items.size(); ++i) {
      const std::string id = drop + " " + std::to_string(i);
      slots += std::string(i == 0 ? "" : ",") + "\\\"" + id + "\\\"";
      add(tiers, "{\"tierId\":" + Quoted(id) + ",\"blockId\":" + Quoted(id) + ",\"weight\":1}");
      const auto& [item, count] = items[i];
      for (int units = count == -1 ? 1 : count; units <= (count == -1 ? 5 : count); ++units) {
        add(blocks, "{\"blockId\":" + Quoted(id) + ",\"id\":" + Quoted(item) + ",\"count\":" + std::to_string(units) +
                        ",\"weight\":1,\"durabilityMinMult\":1,\"durabilityMaxMult\":1,\"controlledDropsCount\":0,"
                        "\"lootBoxStarRarityCount\":0}");
      }
    }
    add(roots, "{\"dropId\":" + Quoted(drop) + ",\"slots\":\"[" + slots + "]\",\"weight\":1,\"isControlled\":false}");
  }
  return "{\"TypeName\":\"CommonModules.RootDiceDef\",\"Data\":[" + roots +
         "]},{\"TypeName\":\"CommonModules.TierDiceDef\",\"Data\":[" + tiers +
         "]},{\"TypeName\":\"CommonModules.BlockDiceDef\",\"Data\":[" + blocks + "]}";
}

const CodeLibrary& Library() {
  static const CodeLibrary library = [] {
    CodeLibrary lib = items_test::MakeLibrary();
    GameModules modules(lib);
    modules.Add<FakeTradeOwner>().AddServiceInstaller<StandInLogInstaller>();
    return lib;
  }();
  return library;
}

std::string Document() {
  std::string doc = items_test::Document();
  doc.pop_back();  // the closing bracket of the collection list
  return doc + "," + DropCollections() + "]";
}

DefinitionCatalogue MakeCatalogue() {
  DefinitionCatalogue catalogue = items_test::MakeCatalogue();  // the commerce kinds among them
  RegisterProgressionDefinitionTypes(catalogue);
  return catalogue;
}

std::shared_ptr<Definitions> SharedDefs() {
  static const std::shared_ptr<Definitions> defs = [] {
    static const DefinitionCatalogue catalogue = MakeCatalogue();
    return std::make_shared<Definitions>(Definitions::FromDocument(Document(), catalogue, 1));
  }();
  return defs;
}


CommerceEvents::CommerceEvents(EventManager& events) {
  events.SubscribeTo(BindEventHandler<&CommerceEvents::OnMoney>(this));
  events.SubscribeTo(BindEventHandler<&CommerceEvents::OnSpendFalse>(this));
  events.SubscribeTo(BindEventHandler<&CommerceEvents::OnTradeChange>(this));
  events.SubscribeTo(BindEventHandler<&CommerceEvents::OnTradeComplete>(this));
  events.SubscribeTo(BindEventHandler<&CommerceEvents::OnFake>(this));
  events.SubscribeTo(BindEventHandler<&CommerceEvents::OnDrop>(this));
}

CommerceCore::CommerceCore(std::optional<ModuleStateList> save)
    : c(Library(), SharedDefs(), std::move(save)), Events(c.Events()) {}

}  // namespace cairn::commerce_test
