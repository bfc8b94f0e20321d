// The minimum-version check: the comparison of dotted versions, the document's reading, and the
// service's decision for each kind of answer.

#include "services/checks/check_version_service.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/web/web_request.h"
#include "platform/errors/error_text.h"
#include "services/checks/internet_service.h"
#include "services/checks/version_document.h"
#include "tests/support/services/services_fixture.h"

namespace cairn {
namespace {

// Parts are compared as numbers: 1.2.10 is above 1.2.9, though as text it would sort below it.
// When the counts differ an update is needed whichever side looks newer, so 1.3 against 1.2.9 and
// 1.2.9 against 1.3 both give true.
TEST(VersionComparisonTest, PartsCompareAsNumbersAndDifferentPartCountsNeedAnUpdate) {
  struct Case {
    const char* app;
    const char* min;
    bool needed;
  };
  for (const Case& c : std::vector<Case>{{"1.2.10", "1.2.9", false},
                                         {"1.2.3", "1.2.3", false},
                                         {"1.2.3", "1.10.0", true},
                                         {"2.0.0", "1.9.9", false},
                                         {"1.3", "1.2.9", true},
                                         {"1.2.9", "1.3", true},
                                         {"7", "8", true}}) {
    EXPECT_EQ(IsUpdateNeeded(c.app, c.min), c.needed) << c.app << " against " << c.min;
  }
  // A part that is no number, an empty part, and one of eleven digits, too large for a 32-bit
  // integer, throw instead of being read as some version.
  for (const char* min : {"1.x.3", "1..3", "1.2.99999999999"})
    EXPECT_THROW(IsUpdateNeeded("1.2.3", min), VersionDocumentError) << min;
}

TEST(VersionDocumentTest, ItReadsItemsByKeyAndRefusesWhatIsNotTheForm) {
  const auto items = SaverLoaderObjectBase::FromJson(
      R"({"items":[{"key":"minversionandroid","value":"1.3.0"},{"key":"other","value":"x"}]})");
  EXPECT_EQ(items, (std::map<std::string, std::string>{{"minversionandroid", "1.3.0"}, {"other", "x"}}));
  // Writing the items and reading them back must give the same map.
  EXPECT_EQ(SaverLoaderObjectBase::FromJson(SaverLoaderObjectBase::ToJson(items)), items);
  // In order: no text, text that is not JSON, a root that is not an object, items that are not an
  // array, an item without its value, a value that is not a string, and a key given twice. A
  // repeated key is refused rather than letting one of the values win.
  for (const char* bad : {"", "not json", "[]", R"({"items":{}})", R"({"items":[{"key":"a"}]})",
                          R"({"items":[{"key":"a","value":1}]})",
                          R"({"items":[{"key":"a","value":"1"},{"key":"a","value":"2"}]})"})
    EXPECT_THROW(SaverLoaderObjectBase::FromJson(bad), VersionDocumentError) << bad;
}

// The app is fixed at version 1.2.10, the number every minimum in these tests is measured against.
class CheckVersionServiceTest : public test::ServicesTest {
 protected:
  CheckVersionServiceTest()
      : ServicesTest([](engine::ApplicationSettings& app) { app.Info.Version = "1.2.10"; }) {}

  // Registers the internet service and the version service with its settings, then loads them. The
  // check itself does not start until the test calls Initialize.
  std::shared_ptr<CheckVersionService> Make(std::string url) {
    Add(std::make_shared<InternetService>());
    auto settings = std::make_shared<CheckVersionServiceSettings>();
    settings->_checkUrl = std::move(url);
    auto version = Add(std::make_shared<CheckVersionService>(), {settings});
    Load();
    return version;
  }
};

// A readable answer decides between Success and Failed. An answer without the key, or one that
// cannot be read, lets the app through, while an empty body or a failed request gives false and
// leaves the state at Null, undecided. The minimum 1.3 has two parts against the app's three, so
// it fails and is logged as wrong naming as well.
TEST_F(CheckVersionServiceTest, EachAnswerDecidesAsItShould) {
  struct Case {
    const char* name;
    engine::WebResponse response;
    bool result;
    ServiceState state;
    bool logsError;
  };
  // Builds a document with a single item, the minimum for Android.
  const auto document = [](const char* min) {
    return std::string(R"({"items":[{"key":"minversionandroid","value":")") + min + R"("}]})";
  };
  const std::vector<Case> cases = {
      {"older than the minimum", {200, document("1.2.11"), {}, false}, false, ServiceState::Failed, false},
      {"the minimum itself", {200, document("1.2.10"), {}, false}, true, ServiceState::Success, false},
      {"a newer numbering", {200, document("1.3"), {}, false}, false, ServiceState::Failed, true},
      {"no such key", {200, R"({"items":[]})", {}, false}, true, ServiceState::Success, false},
      {"unreadable", {200, "<html>", {}, false}, true, ServiceState::Success, true},
      {"empty body", {200, "", {}, false}, false, ServiceState::Null, false},
      {"failed request", {0, "", "Cannot connect to destination host", false}, false, ServiceState::Null, false},
  };
  for (const Case& c : cases) {
    // Make adds both services again for each case, so those of the case before are removed first.
    entries.clear();
    auto version = Make("https://version.test/min?n=");
    const async::Task<bool> check = version->Initialize();
    EXPECT_FALSE(check.IsCompleted()) << c.name << ": the check never ends within the call";
    // The request goes out some frames after Initialize returns. It must be pending before its
    // address is read and the answer is given.
    engine.driver.RunUntil([&] { return web.PendingCount() > 0; }, 10);
    const std::string url = web.Sent().back().Url;
    // A position of 0 from rfind means the address starts with the configured text. The longer
    // size below shows that something was appended after it.
    EXPECT_EQ(url.rfind("https://version.test/min?n=", 0), 0u) << url;
    EXPECT_GT(url.size(), std::string("https://version.test/min?n=").size()) << url;
    web.Respond(c.response);
    EXPECT_EQ(Finish(check), c.result) << c.name;
    EXPECT_EQ(version->State(), c.state) << c.name;
    // Taken for every case, expected or not, so that an error of one is not counted against the
    // next.
    const std::vector<std::string> errors = engine.TakeErrors();
    EXPECT_EQ(!errors.empty(), c.logsError) << c.name;
    if (std::string(c.name) == "a newer numbering") {
      // Stops the test before the first error is read from an empty list.
      ASSERT_FALSE(errors.empty());
      EXPECT_NE(errors[0].find("[VersionControl] Wrong Version Naming. "), std::string::npos) << errors[0];
    }
  }
}

TEST_F(CheckVersionServiceTest, WithoutAnAddressOrOnceDecidedItAnswersWithoutARequest) {
  auto version = Make("");
  EXPECT_TRUE(Finish(version->Initialize()));
  EXPECT_EQ(version->State(), ServiceState::Success);
  // The second call finds the state already at Success and answers from it. The empty list of sent
  // requests covers both calls.
  EXPECT_TRUE(Finish(version->Initialize()));
  EXPECT_TRUE(web.Sent().empty());
}

TEST_F(CheckVersionServiceTest, ATooOldAppAnswersFalseFromItsStateAndTheRecordsDefaultAddressNeverSucceeds) {
  auto version = Make("https://version.test/min?n=");
  const auto first = version->Initialize();
  engine.driver.RunUntil([&] { return web.PendingCount() > 0; }, 10);
  web.Respond(200, R"({"items":[{"key":"minversionandroid","value":"9.0.0"}]})");
  EXPECT_FALSE(Finish(first));
  // 9.0.0 is above 1.2.10, so the first answer set the state to Failed. This call repeats the
  // refusal from that state, and the count of sent requests stays at 1.
  EXPECT_FALSE(Finish(version->Initialize()));
  EXPECT_EQ(web.Sent().size(), 1u);
  // Settings left untouched hold the bare scheme with no host.
  EXPECT_EQ(CheckVersionServiceSettings()._checkUrl, "https://");
}

// The two results are independent: the absent settings are reported in the list of problems, yet
// the entry still counts as sufficient.
TEST(CheckVersionSettingsTest, AnEntryWithoutItsSettingsIsAProblemButSuffices) {
  CheckVersionService service;
  std::vector<std::exception_ptr> problems;
  const ServiceSettings entry(true, "Services.Checks.CheckVersionService, Cairn.Services");
  EXPECT_TRUE(service.IsEnoughSettings(&entry, &problems));
  ASSERT_EQ(problems.size(), 1u);
  // Problems are collected as exception pointers, so the message is read through ErrorText without
  // a catch here.
  EXPECT_EQ(ErrorText(problems[0]), "Can't find CheckVersionServiceSettings");
}

}  // namespace
}  // namespace cairn
