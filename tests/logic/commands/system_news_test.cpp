// The news and the wipe check through the facade on both cores: showable news newest first,
// the first day without news, reading one or all, the wipe news for a compensated player only
// (recognised from the mail of a save that has no wipe check yet), and the read flags following
// a definitions update.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "double_game.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/system_news_module_cmd.h"
#include "logic/items/mail_storage_module.h"
#include "logic/progression/quests_core.h"  // the quest tests' core, in tests/
#include "logic/progression/system_news_module.h"
#include "tests/core/formats/format_test_util.h"

namespace cairn::items_test {
namespace {

using quests_test::Collection;
using quests_test::Text;

// Builds small sets of news and saves, loads them into cores and checks which news a player sees,
// in which order and with which read flags. News and NewsDefs make the definitions, and
// SaveWithoutWipeCheck makes a save whose mail decides whether the player counts as wiped. The
// first test works through the facade on two cores, while the other two load saves into single
// cores. There the version given to NewsDefs matters, since a changed version makes a loaded save
// adapt its news.
std::string News(const std::string& id, const std::string& date, bool forWiped = false) {
  return "{\"id\":" + Text(id) + ",\"date\":" + Text(date) + ",\"isNewsForWiped\":" + (forWiped ? "true" : "false") +
         "}";
}

// The order matters, because the unsorted list and ties between dates follow it. For the tie,
// 10:00 at +01:00 is 09:00 UTC.
const std::vector<std::string> kNews = {
    News("old", "2024-01-01T09:00:00Z"),
    News("wipe", "2024-02-01", true),
    News("new", "2024-03-01T10:00:00+01:00"),
    News("same", "2024-03-01T09:00:00Z"),  // the same moment as new, later in the document
};

// The news collection goes in before the closing bracket of the document, which is taken off and
// put back. The default version 1 is also the one that SaveWithoutWipeCheck uses.
std::shared_ptr<Definitions> NewsDefs(const std::vector<std::string>& news, int32_t version = 1) {
  std::string doc = quests_test::Document();
  doc.pop_back();
  doc += "," + Collection("CommonModules.SystemNews", news) + "]";
  return std::make_shared<Definitions>(Definitions::FromDocument(doc, quests_test::Catalogue(), version));
}

// Keeps the order of the list, so the tests compare the sorting as well as the selection.
std::vector<std::string> Ids(const List<const SystemNews*>& news) {
  std::vector<std::string> ids;
  for (const SystemNews* n : news) ids.push_back(n->Id);
  return ids;
}

// One entry of the serialized flags: the bytes of the id, then c3 for read or c2 for unread.
std::string Flag(const std::string& id, bool read) {
  return formats_test::HexOf(WithIdItemHashName(id)) + (read ? " c3" : " c2");
}

const SystemNewsState& NewsState(SharedLogicCore& core) {
  return static_cast<const SystemNewsState&>(core.Get<SystemNewsModule>()->ModuleState());
}

// A save of a game with these mailed items and no wipe-check state, as one from before the check.
ModuleStateList SaveWithoutWipeCheck(const std::vector<std::string>& mailed) {
  ItemsCore c(quests_test::Library(), NewsDefs(kNews));
  // The state is serialized and read back, which gives separate objects that can be edited without
  // touching the core.
  auto save = c.Serializer->Deserialize<ModuleStateList>(c.Core->SerializedState());
  // The state is found by its type and dropped, so that loading the save has to work out the check
  // anew.
  std::erase_if(save, [](const ModuleStatePtr& s) { return dynamic_cast<WipeCheckModuleState*>(s.get()) != nullptr; });
  for (const ModuleStatePtr& s : save)
    if (auto* mail = dynamic_cast<MailStorageObject*>(s.get()))
      for (const std::string& id : mailed) {
        // Each id gets a mail of its own with a single item, so two ids make two mails.
        MailObject m;
        m.Items.push_back(MailItem{GameItemHashName(id), 1});
        mail->MailObjects->push_back(std::move(m));
      }
  return save;
}

TEST(SystemNews, APlayerNotWipedSeesTheOtherNewsNewestFirstAfterTheFirstDay) {
  DoubleItemsGame game(NewsDefs(kNews), quests_test::Library());
  Commands& commands = game.commands;
  auto& news = MemberOf<SystemNewsModuleCmd>(commands);
  EXPECT_EQ(Ids(news->GetActiveNews()), (std::vector<std::string>{"old", "new", "same"}));
  EXPECT_EQ(Ids(news->GetActiveSortedNews()), (std::vector<std::string>{"new", "same", "old"}))
      << "equal dates keep the document's order";
  EXPECT_FALSE(news->CanShow("wipe"));
  EXPECT_TRUE(news->CanShow("old"));

  const int64_t start = game.c.Core->Get<CommandsHistoryModule>()->Data().SharedLogicStartTime.Value;
  // The limit counts from the start of the shared logic and is exclusive: at start plus the limit
  // nothing is shown, and one more unit of the timer is enough.
  game.c.Timer->Now = start + SystemNewsModule::kInGameTimeBeforeNews;
  EXPECT_FALSE(news->HasAnyNewsToShow()) << "a day exactly is not enough";
  game.c.Timer->Now += 1;
  EXPECT_TRUE(news->HasAnyNewsToShow());

  for (const char* id : {"old", "new", "same"}) news.Read(id);
  EXPECT_TRUE(news->IsRead("same"));
  EXPECT_FALSE(news->IsRead("wipe"));
  EXPECT_FALSE(news->HasAnyNewsToShow()) << "the unread wipe news is not for this player";
  // An unknown id is an error and does not count as unread.
  EXPECT_THROW(news->IsRead("none"), KeyNotFoundError);
  // The second core's bytes show that the three reads ran there too. The flags stand in the
  // document's order, with wipe still unread.
  EXPECT_EQ(formats_test::HexOf(NewsState(game.exec.SecondCore())),
            "92 84 " + Flag("old", true) + " " + Flag("wipe", false) + " " + Flag("new", true) + " " +
                Flag("same", true) + " c2");

  // Reading all also marks the news that this player is not shown.
  news.ReadAll();
  EXPECT_TRUE(news->IsRead("wipe"));
  EXPECT_FALSE(game.c.Core->Get<WipeCheckModule>()->IsWiped());
  EXPECT_EQ(formats_test::HexOf(
                static_cast<const WipeCheckModuleState&>(game.exec.SecondCore().Get<WipeCheckModule>()->ModuleState())), "91 c2");
  EXPECT_TRUE(game.failures.empty()) << game.failures.front();
  EXPECT_TRUE(game.CoresAgree());
}

TEST(SystemNews, ASaveWithoutTheCheckIsWipedOnlyWhenItsMailHoldsACompensationBox) {
  // Groups 1 to 3 count as compensation and group 4 does not. In the first case the box lies in
  // the second added mail, so looking at the first one alone would not find it.
  const struct {
    std::vector<std::string> Mailed;
    bool Wiped;
  } cases[] = {
      {{"stone", "Lootbox_compensation_wipe_group_2"}, true},
      {{"Lootbox_compensation_wipe_group_1"}, true},
      {{"Lootbox_compensation_wipe_group_3"}, true},
      {{"stone", "Lootbox_compensation_wipe_group_4"}, false},
      {{}, false},
  };
  for (const auto& c : cases) {
    // The check has no state in this save, so its answer has to come from the mail while the core
    // loads.
    ItemsCore loaded(quests_test::Library(), NewsDefs(kNews), SaveWithoutWipeCheck(c.Mailed));
    EXPECT_EQ(loaded.Get<WipeCheckModule>()->IsWiped(), c.Wiped) << c.Mailed.size();
  }
}

TEST(SystemNews, AWipedPlayerGetsTheWipeNewsFirstUntilADefinitionsChangeAfterReadingIt) {
  // Made with version 1 and all four of the original news, so loading it below under version 2 is
  // a definitions change.
  const auto save = SaveWithoutWipeCheck({"Lootbox_compensation_wipe_group_2"});
  // The update drops "old" and adds "fresh"; the version differs, so the news adapt.
  const std::vector<std::string> updated = {kNews[1], kNews[2], kNews[3], News("fresh", "2024-04-01")};
  ItemsCore c(quests_test::Library(), NewsDefs(updated, 2), save);
  const SystemNewsModule& news = *c.Get<SystemNewsModule>();
  EXPECT_TRUE(NewsState(*c.Core).NeedShowWipeNews);
  // Wipe leads although its date, 1 February, is the oldest of the four. The rest go by date, with
  // fresh from 1 April ahead of the two from 1 March.
  EXPECT_EQ(Ids(news.GetActiveSortedNews()), (std::vector<std::string>{"wipe", "fresh", "new", "same"}));
  const auto& states = NewsState(*c.Core).States;
  EXPECT_FALSE(states.ContainsKey(WithIdItemHashName("old"))) << "its flag goes with it";
  // News added by the update starts unread.
  EXPECT_FALSE(news.IsRead("fresh"));

  c.Run("CommonModules.SystemNewsModule", "Read", std::string("wipe"));
  EXPECT_TRUE(news.IsRead("wipe"));
  EXPECT_TRUE(NewsState(*c.Core).NeedShowWipeNews) << "cleared only by the next definitions change";
  const auto next = c.Serializer->Deserialize<ModuleStateList>(c.Core->SerializedState());
  // Only the version changes here, not the news, so the cleared flag comes from the change of
  // definitions after the wipe news was read.
  ItemsCore later(quests_test::Library(), NewsDefs(updated, 3), next);
  EXPECT_FALSE(NewsState(*later.Core).NeedShowWipeNews);
  EXPECT_TRUE(later.Get<WipeCheckModule>()->IsWiped()) << "kept from the save";
  // Without the flag, wipe falls back to its place by date, behind the news of March.
  EXPECT_EQ(Ids(later.Get<SystemNewsModule>()->GetActiveSortedNews()),
            (std::vector<std::string>{"fresh", "new", "same", "wipe"}));
}

}  // namespace
}  // namespace cairn::items_test
