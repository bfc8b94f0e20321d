/*
 * At session start, walks the factory definitions and mails one unit of each marked factory that
 * none of three checks finds: built count, home storages, mail. The module state holds a count per
 * factory, kept between sessions to limit re-sends, and a list rebuilt by each check, which
 * GetLastGetItems resolves back to definitions.
 */
#include "logic/items/missing_items_check_module.h"

#include "core/logging/logger.h"
#include "logic/building/building_defs.h"

namespace cairn {

List<std::string> MissingItemsCheckModule::GradesOf(const std::string& factoryType) const {
  if (const IBuildingCounts* building = building_.Value())
    return building->GetFactoryGrades(factoryType);
  // With no building module to ask, the grades are the ids of the factory definitions sharing this
  // type.
  List<std::string> grades;
  for (const FactoryDef* factory : AllOrNone<FactoryDef>(*definitions_))
    if (factory->FactoryType == factoryType) grades.push_back(factory->Id);
  return grades;
}

void MissingItemsCheckModule::HandleSessionStart() {
  if (history_->Data().LastCommandTimeStamp.Value == 0) return;
  // An unseen notice from the session before is dropped here too, even if nothing is sent this
  // time.
  State().LastGetItems.clear();
  State().HasNotSeenChanges = false;
  const IBuildingCounts* building = building_.Value();
  for (const FactoryDef* factory : AllOrNone<FactoryDef>(*definitions_)) {
    if (!factory->SendToMailIfMissing) continue;
    const std::string& id = factory->Id;
    // Without a building module this check is skipped, and storages and mail alone decide.
    if (building != nullptr && building->GetBuiltCount(id, false, true) >= 1) continue;
    const List<std::string> grades = GradesOf(factory->FactoryType);
    if (resources_->AnyExistsInPlayerStoragesOnHome(grades)) continue;
    List<GameItemHashName> hashes;
    for (const std::string& grade : grades) hashes.push_back(GameItemHashName(grade));
    // Keeps a mail the player has not taken yet from being sent again at each start.
    if (mail_->ContainsAnyItem(hashes)) continue;
    LogDebug(logger_.Get(), "item " + id + " is missing");
    const GameItemHashName key(id);
    const int32_t* found = State().ItemGetCount.Find(key);
    const int32_t sent = found == nullptr ? 0 : *found;
    // -1 means no limit; with a limit of 2, counts 0 and 1 still send and 2 only logs.
    if (factory->MaxSendToMailCount == -1 || sent < factory->MaxSendToMailCount) {
      LogDebug(logger_.Get(), "add missing item " + id);
      mail_->AddItemWithProperties({id, 1}, "MissingItem", false, ItemPropertyList{}, factory->LifeTimeInMail, false,
                                   false);
      // Later re-sends are listed in LastGetItems but do not raise the flag.
      if (sent == 0) State().HasNotSeenChanges = true;
      State().ItemGetCount.Set(key, sent + 1);
      State().LastGetItems.push_back(key);
      events_->PushEvent(GetMissingItem{id});
    } else {
      LogDebug(logger_.Get(), "can not add " + id + " missing item cause limit " + std::to_string(sent) + "/" +
                                  std::to_string(factory->MaxSendToMailCount));
    }
  }
}

List<const GameItemDef*> MissingItemsCheckModule::GetLastGetItems() const {
  List<const GameItemDef*> items;
  for (const GameItemHashName& id : State().LastGetItems) items.push_back(definitions_->Get<GameItemDef>(id.Value));
  return items;
}

CAIRN_STATE_TYPE_ENTRY(MissingItemsCheckModuleState);

}  // namespace cairn
