/*
 * Cross-checks the shop records at load and throws DefinitionsError at the first broken one,
 * naming the record and usually the member. It first gathers the drop ids and the cumulative
 * steps, because the pass over shop entries looks both up. Premium entries, premium kinds and
 * special offers follow, their references resolved through the definitions themselves.
 */
#include "logic/commerce/shop_defs.h"

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "core/defs/definitions.h"
#include "logic/items/drop_defs.h"
#include "platform/text/quoted.h"

namespace cairn {

void CheckShopDefinitions(const IDefinitions& definitions) {
  std::unordered_set<std::string> drops;
  // Roots sharing a drop id collapse into one, since only the existence of the id matters later.
  for (const RootDiceDef* root : AllOrNone<RootDiceDef>(definitions)) drops.insert(root->DropId);
  std::unordered_map<std::string, size_t> steps;
  for (const CumulativeBoxSlot* slot : AllOrNone<CumulativeBoxSlot>(definitions)) {
    // Must precede the count test: an empty map leaves Count at its default 0, which that test
    // would accept.
    if (!slot->HasItem()) {
      throw DefinitionsError("definitions document: CumulativeBoxSlot of " + Quoted(slot->ShopResourceId) +
                             ", member 'itemId': the map holds no item");
    }
    // Zero is accepted; only a count below it is refused.
    if (slot->Count < 0) {
      throw DefinitionsError("definitions document: CumulativeBoxSlot of " + Quoted(slot->ShopResourceId) +
                             ", member 'itemId': " + slot->ItemId + " has the negative count " +
                             std::to_string(slot->Count));
    }
    ++steps[slot->ShopResourceId];
  }
  // Enabled is not consulted, so a disabled entry has to be valid too.
  for (const ShopResource* entry : AllOrNone<ShopResource>(definitions)) {
    const std::string where = "definitions document: ShopResource " + Quoted(entry->Id);
    // A cumulative entry needs at least one step instead of drops; its drop list is not looked at.
    if (entry->IsCumulative) {
      if (!steps.contains(entry->Id)) throw DefinitionsError(where + ": a cumulative entry without a CumulativeBoxSlot");
      continue;
    }
    // An empty drop list passes, as there is no name to resolve.
    for (const std::string& drop : entry->DropId) {
      if (!drops.contains(drop)) throw DefinitionsError(where + ", member 'dropId': " + Quoted(drop) + " names no drop");
    }
  }
  for (const PremiumShopResource* entry : AllOrNone<PremiumShopResource>(definitions)) {
    const PremiumTypeItem* kind = nullptr;
    // The pointer's type selects the lookup, so an id belonging to another kind of record is
    // refused as well. The found record itself is not used.
    if (!definitions.TryGetValue(entry->PremiumId, kind)) {
      throw DefinitionsError("definitions document: PremiumShopResource " + Quoted(entry->Id) +
                             ", member 'premiumId': " + Quoted(entry->PremiumId) + " is no PremiumTypeItem");
    }
  }
  for (const PremiumTypeItem* kind : AllOrNone<PremiumTypeItem>(definitions)) {
    // Looked up by the general item interface, so the id may name an item that is not an
    // experience boost.
    const IWithIdItemDefinition* boost = nullptr;
    if (!definitions.TryGetValue(kind->ExpBoostId, boost)) {
      throw DefinitionsError("definitions document: PremiumTypeItem " + Quoted(kind->Id) + ", member 'expBoostId': " +
                             Quoted(kind->ExpBoostId) + " names no record");
    }
  }
  // Having none is allowed; only a second record is refused.
  if (AllOrNone<PremiumConstants>(definitions).size() > 1)
    throw DefinitionsError("definitions document: more than one PremiumConstants");
  // Maps a shop entry to the offer that sells it, so that an entry belongs to at most one offer.
  std::unordered_map<std::string, std::string> offerOfEntry;
  for (const SpecialOfferConfig* offer : AllOrNone<SpecialOfferConfig>(definitions)) {
    const std::string where = "definitions document: SpecialOfferConfig " + Quoted(offer->Id);
    const ShopResource* entry = nullptr;
    if (!definitions.TryGetValue(offer->ShopResourceId, entry)) {
      throw DefinitionsError(where + ", member 'shopResourceId': " + Quoted(offer->ShopResourceId) +
                             " is no ShopResource");
    }
    const SpecialOfferTriggersConfig* trigger = nullptr;
    if (!definitions.TryGetValue(offer->TriggerId, trigger)) {
      throw DefinitionsError(where + ", member 'triggerId': " + Quoted(offer->TriggerId) +
                             " is no SpecialOfferTriggersConfig");
    }
    // emplace keeps the earlier pair: if offers A and B both name entry X, B gets added == false
    // and it->second is A, which the message reports.
    const auto [it, added] = offerOfEntry.emplace(offer->ShopResourceId, offer->Id);
    if (!added) {
      throw DefinitionsError(where + ", member 'shopResourceId': " + Quoted(offer->ShopResourceId) +
                             " is sold by the offer " + Quoted(it->second) + " already");
    }
  }
}

}  // namespace cairn
