// The notification service's value types and its forwarding to a back end.

#include "services/notifications/notification_service.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "tests/support/services/services_fixture.h"

namespace cairn {
namespace {

// Tests the notification value types first, then the service that stands in front of a back end.
// The value tests pin down conversions and two kinds of equality. The service tests put a
// RecordingBackEnd behind NotificationService, call the service and compare the noted calls, then
// look at a service with no back end and one whose back end throws. A dummy implementation that
// sends nothing closes the file.
NotificationVibrate Vibrate(std::vector<int> durations) {
  return NotificationVibrate{std::make_shared<const std::vector<int>>(std::move(durations))};
}

TEST(NotificationChannelTest, AChannelOfANameConvertsToGeneralParams) {
  const NotificationChannelParams params = NotificationChannelConfig("General");
  EXPECT_EQ(params.Name, "General");
  EXPECT_EQ(params.Description, "For general notifications");
  EXPECT_EQ(params.Importance, Importance::High);
  EXPECT_EQ(params.LockScreenVisibility, LockScreenVisibility::Public);
  EXPECT_TRUE(params.CanShowBadge);
  EXPECT_FALSE(params.CanByPassDontDisturb);
  // A light is off by default and still carries a colour, opaque white, so the colour does not
  // tell whether it is on.
  EXPECT_FALSE(static_cast<bool>(params.Light));
  EXPECT_EQ(params.Light.Color, (NotificationColor{1, 1, 1, 1}));
  EXPECT_FALSE(static_cast<bool>(params.Sound));
  EXPECT_EQ(static_cast<std::string>(params.Sound), "");
  EXPECT_EQ(params.Vibrate.ToString(), "0,100,100,100");
  // Each conversion makes its own pattern.
  const NotificationChannelParams again = NotificationChannelConfig("General");
  // The == operator compares the numbers, Equals the shared pattern object. Two conversions give
  // equal numbers in separate objects, hence true and then false.
  EXPECT_TRUE(params.Vibrate == again.Vibrate);
  EXPECT_FALSE(params.Vibrate.Equals(again.Vibrate));
}

TEST(NotificationValuesTest, VibrationsCompareAsPrefixesAndSoundsNeedText) {
  // Patterns are compared as far as the shorter one goes: {0, 100} equals {0, 100, 100, 100} but
  // not {0, 200}. A missing pattern equals an empty one but not {5}, so being shorter is not
  // enough there.
  struct Case { NotificationVibrate a, b; bool equal; };
  const Case cases[] = {
      {Vibrate({0, 100}), Vibrate({0, 100, 100, 100}), true}, {Vibrate({0, 100}), Vibrate({0, 200}), false},
      {NotificationVibrate{}, Vibrate({}), true},              {NotificationVibrate{}, Vibrate({5}), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.a == c.b, c.equal) << c.a.ToString() << " / " << c.b.ToString();
    EXPECT_EQ(c.a != c.b, !c.equal);
  }
  const NotificationVibrate same = Vibrate({1});
  EXPECT_TRUE(same.Equals(NotificationVibrate{same.Vibrations}));
  // Copies that share one pattern object are Equal, and so must have the same hash.
  EXPECT_EQ(same.GetHashCode(), NotificationVibrate{same.Vibrations}.GetHashCode());
  EXPECT_EQ(static_cast<int>(Vibrate({})), 0);

  struct Sound { std::optional<std::string> text; bool has; };
  // Null, empty and blank text all mean no sound; blanks are not taken for a name.
  for (const Sound& s : {Sound{std::nullopt, false}, Sound{"", false}, Sound{" \t", false}, Sound{"ding", true}}) {
    EXPECT_EQ(NotificationSound(s.text).HasSound(), s.has) << s.text.value_or("(none)");
  }
  const NotificationLight light{true, 500, 250, {}};
  EXPECT_EQ(static_cast<int>(light), 1);
}

class RecordingBackEnd final : public AbstractNotificationService {
 public:
  async::Task<void> Initialize() override {
    // Thrown by the call itself, before a task exists, so the service must guard the call and not
    // only the wait.
    if (breaks) throw std::runtime_error("no channel manager");
    return async::CompletedTask();
  }
  bool HasChannel(const std::string& id) override { return id == "general"; }
  int Send(int, const std::string&, const NotificationParams&) override { return 0; }
  // The overload with an id returns 0 and this one 7, so the result shows which of them the
  // service reached.
  int Send(const std::string&, const NotificationParams&) override { return 7; }
  int Resend(int id, const std::string&, const NotificationParams&) override { return id; }
  void Create(const std::string& id, const NotificationChannelParams&) override { calls.push_back("Create " + id); }
  void RemoveChannel(const std::string& id) override { calls.push_back("RemoveChannel " + id); }
  void Remove(int id) override { calls.push_back("Remove " + std::to_string(id)); }
  void RemoveDisplayedOnly(int id) override { calls.push_back("RemoveDisplayedOnly " + std::to_string(id)); }
  void CancelAll() override { calls.push_back("CancelAll"); }
  bool breaks = false;
  std::vector<std::string> calls;
};

class NotificationServiceTest : public test::ServicesTest {};

TEST_F(NotificationServiceTest, ForwardsToItsBackEndAndFailsWithout) {
  auto backEnd = std::make_shared<RecordingBackEnd>();
  const auto service = Add(std::make_shared<NotificationService>(backEnd), {std::make_shared<NotificationServiceSettings>()});
  const auto without = Add(std::make_shared<NotificationService>());
  Load();
  std::vector<ServiceState> states;
  // Added before Initialize, so that the step into Initialization is heard as well as the result.
  service->AddOnChangeState(Handler<ServiceState>::Of([&](ServiceState s) { states.push_back(s); }));
  EXPECT_TRUE(Finish(service->Initialize()));
  EXPECT_EQ(states, (std::vector<ServiceState>{ServiceState::Initialization, ServiceState::Success}));
  EXPECT_TRUE(service->HasChannel("general"));
  EXPECT_EQ(service->Send("general", {}), 7);
  EXPECT_EQ(service->Resend(4, "general", {}), 4);
  service->Create("general", NotificationChannelConfig("General"));
  // The one call whose name differs between service and back end, where it is RemoveDisplayedOnly.
  service->RemoveDisplayed(3);
  service->Remove(3);
  service->RemoveChannel("general");
  service->CancelAll();
  EXPECT_EQ(backEnd->calls, (std::vector<std::string>{"Create general", "RemoveDisplayedOnly 3", "Remove 3",
                                                      "RemoveChannel general", "CancelAll"}));

  // Without a back end, Send answers -1 even before Initialize, and Initialize then ends in Failed
  // without throwing.
  EXPECT_EQ(without->Send("general", {}), -1);
  EXPECT_FALSE(Finish(without->Initialize()));
  EXPECT_EQ(without->State(), ServiceState::Failed);
  EXPECT_FALSE(without->IsNecessary());
}

TEST_F(NotificationServiceTest, ABackEndThatFailsToStartLeavesTheServiceFailed) {
  auto backEnd = std::make_shared<RecordingBackEnd>();
  backEnd->breaks = true;
  const auto service = Add(std::make_shared<NotificationService>(backEnd));
  Load();
  EXPECT_FALSE(Finish(service->Initialize()));
  EXPECT_EQ(service->State(), ServiceState::Failed);
  // The exception does not leave Initialize: it becomes a false result and one logged error that
  // keeps its text.
  const auto errors = engine.TakeErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("no channel manager"), std::string::npos);
}

TEST(DummyNotificationServiceTest, SendsNothing) {
  DummyNotificationService dummy;
  EXPECT_FALSE(dummy.HasChannel("general"));
  EXPECT_EQ(dummy.Send("general", {}), -1);
  EXPECT_EQ(dummy.Resend(1, "general", {}), -1);
  // The overload that takes an id of the caller's choosing throws, where the other calls answer
  // false or -1.
  EXPECT_THROW(dummy.Send(1, "general", {}), std::logic_error);
}

}  // namespace
}  // namespace cairn
