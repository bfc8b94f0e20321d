/*
 * Keeps one read flag per news item in saved state, keyed by the hash of its id, and works out
 * which items the player may see. Reading only sets flags; visibility is decided separately by
 * CanShow, which holds wipe news back unless the wipe check says the player was wiped.
 * HandleDefsChange brings the flags in line with the definitions and settles whether wipe news
 * lead the sorted list.
 */
#include "logic/progression/system_news_module.h"

#include <algorithm>

#include "core/logic/commands_history_module.h"
#include "logic/items/mail_storage_module.h"
#include "logic/progression/quest_defs.h"

namespace cairn {

std::shared_ptr<WipeCheckModuleState> WipeCheckModuleStateBuilder::GetDefaultState() {
  auto state = std::make_shared<WipeCheckModuleState>();
  state->IsWiped = mail_->ContainsAnyItem({GameItemHashName("Lootbox_compensation_wipe_group_1"),
                                           GameItemHashName("Lootbox_compensation_wipe_group_2"),
                                           GameItemHashName("Lootbox_compensation_wipe_group_3")});
  return state;
}

std::shared_ptr<SystemNewsState> SystemNewsStateBuilder::GetDefaultState() {
  auto state = std::make_shared<SystemNewsState>();
  for (const SystemNews* news : AllDefinitionsOf<SystemNews>(GetDefinitions()))
    state->States[WithIdItemHashName(news->Id)] = false;
  return state;
}

SystemNewsModule::SystemNewsModule(std::shared_ptr<SystemNewsState> state, const IDefinitions& definitions,
                                   SharedLogicTime& time, CommandsHistoryModule& history, WipeCheckModule& wipeCheck)
    : SerializableModuleBase(std::move(state)),
      definitions_(&definitions),
      time_(&time),
      history_(&history),
      wipeCheck_(&wipeCheck) {
  // Keyed by the raw hash, so a string id and a saved key find the same item; the pointers belong
  // to the definitions.
  for (const SystemNews* news : AllDefinitionsOf<SystemNews>(definitions)) _news[WithIdItemHashName(news->Id).Value] = news;
}

void SystemNewsModule::Read(const std::string& newsID) { ReadByHash(WithIdItemHashName(newsID).Value); }

// Assigning through [] also creates an entry, so an id without one is recorded as read, not
// refused.
void SystemNewsModule::ReadByHash(int32_t newsHash) { State().States[WithIdItemHashName(newsHash)] = true; }

void SystemNewsModule::ReadAll() {
  for (const SystemNews* news : AllDefinitionsOf<SystemNews>(*definitions_)) ReadByHash(WithIdItemHashName(news->Id).Value);
}

bool SystemNewsModule::CanShow(const SystemNews& news) const { return !news.IsNewsForWiped || wipeCheck_->IsWiped(); }

// An unknown id gives false here, while IsRead throws for an id without an entry.
bool SystemNewsModule::CanShow(const std::string& newsID) const {
  const auto it = _news.find(WithIdItemHashName(newsID).Value);
  return it != _news.end() && CanShow(*it->second);
}

List<const SystemNews*> SystemNewsModule::GetActiveNews() const {
  List<const SystemNews*> out;
  for (const SystemNews* news : AllDefinitionsOf<SystemNews>(*definitions_))
    if (CanShow(*news)) out.push_back(news);
  return out;
}

List<const SystemNews*> SystemNewsModule::GetActiveSortedNews() const {
  List<const SystemNews*> out = GetActiveNews();
  const bool wipeFirst = State().NeedShowWipeNews;
  std::stable_sort(out.begin(), out.end(), [wipeFirst](const SystemNews* a, const SystemNews* b) {
    // With the flag set, a wipe item of 1 May goes before an ordinary one of 3 May; two items of
    // the same kind still compare by date.
    if (wipeFirst && a->IsNewsForWiped != b->IsNewsForWiped) return a->IsNewsForWiped;
    return a->Date > b->Date;
  });
  return out;
}

bool SystemNewsModule::IsInGameTimeEnough() const {
  // The comparison is strict: with a start of 1,000, the time 86,401,000 is still too early and
  // 86,401,001 is enough.
  return history_->Data().SharedLogicStartTime.Value + kInGameTimeBeforeNews < time_->GetTimeStamp().Value;
}

bool SystemNewsModule::HasAnyNewsToShow() const {
  if (!IsInGameTimeEnough()) return false;
  for (const SystemNews* news : AllDefinitionsOf<SystemNews>(*definitions_)) {
    // An item with no entry counts as unread.
    bool read = false;
    State().States.TryGetValue(WithIdItemHashName(news->Id), read);
    if (!read && CanShow(*news)) return true;
  }
  return false;
}

bool SystemNewsModule::IsRead(const std::string& newsID) const {
  return State().States.At(WithIdItemHashName(newsID));
}

void SystemNewsModule::HandleDefsChange() {
  auto& states = State().States;
  // Keys are gathered first so that the map is not changed while it is being walked.
  std::vector<WithIdItemHashName> gone;
  for (const auto& entry : states)
    if (!_news.contains(entry.Key.Value)) gone.push_back(entry.Key);
  for (const WithIdItemHashName& id : gone) states.Remove(id);
  const auto all = AllDefinitionsOf<SystemNews>(*definitions_);
  for (const SystemNews* news : all)
    if (!states.ContainsKey(WithIdItemHashName(news->Id))) states[WithIdItemHashName(news->Id)] = false;
  if (!wipeCheck_->IsWiped()) return;
  // Only the first wipe item in definitions order decides. Its entry exists by now, because the
  // loop above added any that were absent, so At finds it.
  const auto wipeNews = std::find_if(all.begin(), all.end(), [](const SystemNews* n) { return n->IsNewsForWiped; });
  if (wipeNews != all.end()) State().NeedShowWipeNews = !states.At(WithIdItemHashName((*wipeNews)->Id));
}

CAIRN_STATE_TYPE_ENTRY(WipeCheckModuleState);
CAIRN_STATE_TYPE_ENTRY(SystemNewsState);

}  // namespace cairn
