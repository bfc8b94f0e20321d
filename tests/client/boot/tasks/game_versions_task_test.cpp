// The game-versions step: the fixed table of the shipped mode and the version check on it, the
// document's reading (order, members, faults), the record's relay flag, and the network task
// asking the content network for the document until it comes.

#include "client/boot/tasks/game_versions_task.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/boot/initialize_game_task.h"
#include "core/events/lifetime.h"
#include "engine/web/web_request.h"
#include "net/contract/network_manager.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

using engine::test::EngineTest;

// What the version check announced.
struct VersionNotes {
  // Events in order of arrival, each flattened to one text, so a single comparison with a vector
  // checks the kind, the error and the newest version, and also that nothing further was
  // announced.
  std::vector<std::string> heard;
  void OnServed(const OnLoadGameVersionEvent& e) { heard.push_back("served, newest " + e.LastAvailableGameVersion.value_or("none")); }
  // The choice has two branches: an error other than ServerWorks is written as WrongGameVersion. A
  // missing newest version reads "none".
  void OnRefused(const contract::GameIncompatibleWithServerEvent& e) {
    heard.push_back(std::string(e.Error == contract::GameIncompatibleReason::ServerWorks ? "ServerWorks (3)" : "WrongGameVersion") +
                    ", newest " + e.LastAvailableGameVersion.value_or("none"));
  }
  const Lifetime& GetLifetime() const { return lifetime; }
  // Declared after the notes, so it is destroyed before them, while the vector the handlers write
  // to still exists.
  Lifetime lifetime;
};

class GameVersionsTest : public EngineTest {
 protected:
  std::shared_ptr<InGameEventManager> events = std::make_shared<InGameEventManager>(world.MainThread(), engine.log);
  // Built in place because the address has to be in the document before the Config is made from
  // it. It ends in a slash, and the network test expects the file name directly after that slash.
  std::shared_ptr<Config> config = [this] {
    ConfigDocument document;
    document.CdnUrl = "https://cdn.test/production/";
    return std::make_shared<Config>(document, ConfigSettings{}, app);
  }();
  VersionNotes notes;

  void SetUp() override {
    // Both handlers write to the same object, so served and refused events end up in one common
    // order.
    events->SubscribeTo(BindEventHandler<&VersionNotes::OnServed>(&notes));
    events->SubscribeTo(BindEventHandler<&VersionNotes::OnRefused>(&notes));
  }

  // Starts the task and drives frames until it completes. A task that fails or does not finish
  // gives an empty table instead of touching Result(), so callers have to assert the size before
  // they index.
  GameVersionsTable RunToEnd(GameTask<GameVersionsTable>& task) {
    const async::Task<GameVersionsTable> running = task.Run();
    EXPECT_TRUE(RunUntil([&] { return running.IsCompleted(); }, 10));
    return running.IsCompletedSuccessfully() ? running.Result() : GameVersionsTable{};
  }
};

TEST_F(GameVersionsTest, TheFixedTableServesTheRunningVersionWithDefinitions5AndManifestNA2) {
  LoadGameVersionsLocal task(world, config);
  EXPECT_EQ(task.GetStatusMessage(), "Loading versions data...");
  const GameVersionsTable table = RunToEnd(task);
  // An ASSERT, because table[0] is read on the next line and an empty table would be indexed out
  // of range.
  ASSERT_EQ(table.size(), 1u);
  EXPECT_EQ(table[0].first, config->GameVersion());
  // The task itself yields just a table. The record is read from the config after the check has
  // accepted the running version, and the pointer taken below has to be set by then.
  ASSERT_TRUE(CheckGameVersion(table, *config, *events));
  const std::shared_ptr<GameVersionInfo>& info = config->GameVersionInfo();
  ASSERT_TRUE(info);
  EXPECT_EQ(info->DefinitionsVersion, 5);
  EXPECT_EQ(info->BundleManifest, "NA2");
  EXPECT_EQ(info->GameServerIp, "");
  EXPECT_FALSE(info->ServerWorks);
  EXPECT_FALSE(info->CanUpdate);
  EXPECT_FALSE(info->IdentityUrl);
  EXPECT_FALSE(info->AuthServerUrl);
  EXPECT_FALSE(info->UseUdpWrapper());
  // The table has a single entry, so the newest version is the running one.
  EXPECT_EQ(notes.heard, std::vector<std::string>{"served, newest " + config->GameVersion()});
}

TEST_F(GameVersionsTest, TheDocumentKeepsItsOrderAndItsRecordsTheirMembers) {
  const GameVersionsTable table = ParseGameVersions(R"({
    "0.56.3.3231": {"definitionsVersion": 12, "BundleManifest": "NA7", "ServerWorks": false, "CanUpdate": true,
                    "GameServerIp": "10.0.0.2:7777", "IdentityUrl": "https://id.test", "AuthServerUrl": "https://auth.test",
                    "SomethingNew": [1, 2]},
    "0.40.0.1": {},
    "0.57.0.4000": {"BundleManifest": null, "DefinitionsVersion": 13},
    "0.40.0.1": {"DefinitionsVersion": 3}
  })");
  // Three entries from four keys: the repeated version is merged into its first place, index 1,
  // which leaves 0.57.0.4000 at index 2.
  ASSERT_EQ(table.size(), 3u);
  EXPECT_EQ(table[0].first, "0.56.3.3231");
  EXPECT_EQ(table[1].first, "0.40.0.1") << "a version named twice keeps its first place";
  EXPECT_EQ(table[1].second->DefinitionsVersion, 3) << "with its last record";
  EXPECT_EQ(table[2].first, "0.57.0.4000");
  const GameVersionInfo& running = *table[0].second;
  EXPECT_EQ(running.DefinitionsVersion, 12);
  EXPECT_EQ(running.BundleManifest, "NA7");
  EXPECT_TRUE(running.CanUpdate);
  EXPECT_EQ(running.GameServerIp, "10.0.0.2:7777");
  EXPECT_EQ(running.IdentityUrl, "https://id.test");
  EXPECT_EQ(running.AuthServerUrl, "https://auth.test");
  // A null member is read as no value and is not a fault, unlike a member of the wrong type, which
  // the next test expects to be refused.
  EXPECT_FALSE(table[2].second->BundleManifest);
  // An object without members is a valid table with no entries, while an empty array is refused.
  EXPECT_TRUE(ParseGameVersions("{}").empty());
}

TEST_F(GameVersionsTest, DocumentsThatAreNoVersionsTableAreRefusedNamingTheFault) {
  struct Case {
    const char* text;
    // How the fault's text has to begin; what follows it is not compared, since for broken JSON
    // more detail comes after the colon.
    const char* message;
  };
  for (const Case c : {
           Case{"<html>Not Found</html>", "game-versions document: it is not JSON: "},
           Case{"[]", "game-versions document: it is no JSON object"},
           Case{R"({"1.0": 5})", "game-versions document: version \"1.0\": is no JSON object"},
           Case{R"({"1.0": {"DefinitionsVersion": "5"}})", "game-versions document: version \"1.0\": DefinitionsVersion must be an integer"},
           Case{R"({"1.0": {"DefinitionsVersion": 2147483648}})",
                "game-versions document: version \"1.0\": DefinitionsVersion is out of the range of a 32-bit integer"},
           Case{R"({"1.0": {"ServerWorks": "yes"}})", "game-versions document: version \"1.0\": ServerWorks must be true or false"},
           Case{R"({"1.0": {"GameServerIp": 7}})", "game-versions document: version \"1.0\": GameServerIp must be a text"},
       }) {
    SCOPED_TRACE(c.text);
    try {
      ParseGameVersions(c.text);
      // Reached when the parser accepts the text. An exception of another type is not caught here
      // and fails the test through the framework.
      ADD_FAILURE() << "read";
    } catch (const GameVersionsError& e) {
      // rfind with position 0 can match at the very start and nowhere else, so a result of 0 means
      // the text begins with the message.
      EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
    }
  }
}

TEST_F(GameVersionsTest, TheVersionCheckReadsTheDocumentsRecordOfTheRunningVersion) {
  const std::string running = config->GameVersion();
  struct Case {
    // Put together from the running version at run time, so the cases hold whatever version the
    // config reports.
    std::string document;
    bool served;
    std::string heard;
  };
  for (const Case& c : std::vector<Case>{
           {R"({")" + running + R"(": {"DefinitionsVersion": 9}, "0.60.0.1": {}})", true, "served, newest 0.60.0.1"},
           {R"({")" + running + R"(": {"ServerWorks": true, "CanUpdate": true}})", false, "ServerWorks (3), newest none"},
           {R"({"0.50.0.1": {}, "0.59.0.2": {}})", false, "WrongGameVersion, newest 0.59.0.2"},
       }) {
    SCOPED_TRACE(c.document);
    // The notes belong to the fixture and last through the whole loop, so the previous case's text
    // has to go before this check runs.
    notes.heard.clear();
    EXPECT_EQ(CheckGameVersion(ParseGameVersions(c.document), *config, *events), c.served);
    EXPECT_EQ(notes.heard, std::vector<std::string>{c.heard});
  }
}

TEST_F(GameVersionsTest, TheRelayIsForAnAddressNamingTcpInCapitals) {
  struct Case {
    std::optional<std::string> address;
    bool relay;
  };
  for (const Case& c : {Case{std::nullopt, false}, Case{"", false}, Case{"10.0.0.1:7777", false},
                        Case{"10.0.0.1:tcp/7000", false}, Case{"10.0.0.1:TCP/7000", true}}) {
    GameVersionInfo info;
    info.GameServerIp = c.address;
    EXPECT_EQ(info.UseUdpWrapper(), c.relay) << c.address.value_or("(none)");
  }
}

TEST_F(GameVersionsTest, TheNetworkTaskAsksForTheDocumentUntilItComes) {
  LoadGameVersionsFromNetTask task(world, events, config);
  EXPECT_EQ(task.GetStatusMessage(), "Loading versions data...");
  const async::Task<GameVersionsTable> running = task.Run();
  ASSERT_TRUE(RunUntil([&] { return engine.web->PendingCount() == 1; }, 10));
  const std::string asked = engine.web->Sent().back().Url;
  // What follows "?r=" depends on the clock, so the fixed beginning alone is compared.
  EXPECT_EQ(asked.rfind("https://cdn.test/production/GameVersions.json?r=", 0), 0u) << asked;
  // A 200 answer with valid JSON of the wrong shape: the transfer succeeds and the reading fails,
  // which shows that the retry covers the parser's faults too.
  engine.web->Respond(200, "[]");
  // Just longer than the one second between attempts, so exactly one further request is due.
  RunFor(1.1f);
  ASSERT_EQ(engine.web->Sent().size(), 2u) << "a document that is no table is asked for again";
  // The retry repeats the whole address, with the same "?r=" value as the first attempt.
  EXPECT_EQ(engine.web->Sent().back().Url, asked);
  EXPECT_EQ(TakeErrors().size(), 1u);
  engine.web->Respond(200, R"({"0.56.3.3231": {"DefinitionsVersion": 6}})");
  ASSERT_TRUE(RunUntil([&] { return running.IsCompleted(); }, 10));
  ASSERT_EQ(task.Status(), TaskStatus::Done);
  ASSERT_EQ(task.TaskResult().size(), 1u);
  EXPECT_EQ(task.TaskResult()[0].second->DefinitionsVersion, 6);
}

}  // namespace
}  // namespace cairn
