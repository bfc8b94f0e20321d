// The developer samples: the test accounts file (a missing, empty or damaged file loads as an
// empty record with a log line that shows none of its content; a saved record loads back) and
// the sample state machine switching on the space key.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "tests/support/engine/engine_harness.h"
#include "tools/analysis/fake_accounts.h"
#include "tools/analysis/test_state_controller.h"

namespace cairn {
namespace {

class DeveloperSamplesTest : public engine::test::EngineTest {
 protected:
  std::filesystem::path Folder() { return std::filesystem::path(app.PersistentDataPath()) / "accounts"; }
  // An ofstream does not create folders, so the parent must exist first; otherwise the text would
  // be lost without an error.
  void Write(const std::string& text) {
    std::filesystem::create_directories((Folder() / FakeAccountsFromFile::kPath).parent_path());
    std::ofstream(Folder() / FakeAccountsFromFile::kPath) << text;
  }
  // Drains the log: the lines come back and are cleared, so each check sees only what was logged
  // since the last drain. Calling it twice for one step would leave the second call empty.
  std::vector<std::string> Lines() {
    std::vector<std::string> lines;
    for (const auto& line : engine.log->Lines()) lines.push_back(line.Text);
    engine.log->Clear();
    return lines;
  }
};

TEST_F(DeveloperSamplesTest, ABadOrMissingAccountsFileLoadsEmptyAndASavedOneLoadsBack) {
  FakeAccountsFromFile accounts(world.Log(), Folder());
  // Drops whatever setting up the world logged, because the check after the load compares the
  // complete list of lines.
  engine.log->Clear();
  EXPECT_EQ(accounts.Load(), FakeAccountsData{});
  EXPECT_EQ(Lines(), std::vector<std::string>{"File " + accounts.Path().string() + " was not found"});
  // Valid JSON without the members, text that is no JSON, and an account with a key but no value
  // all end the same way. Comparing the whole log, not searching it, is what proves that
  // "secret_password" never reaches it.
  const struct {
    const char* text;
  } bad[] = {{"{}"}, {"not json secret_password"}, {R"({"Accounts": [{"Key": "a"}]})"}};
  for (const auto& c : bad) {
    Write(c.text);
    EXPECT_EQ(accounts.Load(), FakeAccountsData{}) << c.text;
    EXPECT_EQ(Lines(), std::vector<std::string>{"Can't parse accountsData from file, creating new"}) << c.text;
  }
  const FakeAccountsData data{"tester_2", {{"tester_1", "pw1"}, {"tester_2", "pw2"}}};
  accounts.Save(data);
  EXPECT_EQ(accounts.Load(), data);
  // Loading back alone would also pass if the format changed on both sides, so the file's exact
  // text is pinned too: member order, no spaces, accounts as Key and Value pairs.
  std::ifstream in(accounts.Path());
  const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(saved, R"({"SelectedAccount":"tester_2","Accounts":[{"Key":"tester_1","Value":"pw1"},{"Key":"tester_2","Value":"pw2"}]})");
}

TEST_F(DeveloperSamplesTest, HoldingSpaceSwitchesToTheBehaviourInThatFrameAndReleasingItBack) {
  TestStateController& sample = world.CreateObject("Sample").AddComponent<TestStateController>();
  Step();
  ASSERT_NE(sample.Machine(), nullptr);
  EXPECT_EQ(sample.Machine()->GetCurrentState()->StateID(), TestStates::Idle);
  // Discards the lines of the start and the first frame, so that the later comparison holds the
  // switch alone.
  Lines();
  // The script's frames count from this call: the first Step below sees the press of frame 1, the
  // second has the key still held, and the third sees the release of frame 3.
  engine::Input::Of(world).Play(engine::InputScript().Key(1, engine::KeyCode::Space, true).Key(3, engine::KeyCode::Space, false));
  Step();
  EXPECT_EQ(sample.Machine()->GetCurrentState()->StateID(), TestStates::SomeBehaviour);
  // The idle state's own line comes last, after both lines of the switch, and the new state logs
  // nothing but its start in this frame.
  EXPECT_EQ(Lines(), (std::vector<std::string>{"idle ended", "beh started", " idle executed"}));
  Step();
  EXPECT_EQ(sample.Machine()->GetCurrentState()->StateID(), TestStates::SomeBehaviour) << "held";
  Step();
  EXPECT_EQ(sample.Machine()->GetCurrentState()->StateID(), TestStates::Idle) << "released";
}

}  // namespace
}  // namespace cairn
