// The framework's event manager: which handlers a push reaches and in what order, duplicate and
// static handlers, failing handlers, weakly held targets of all three kinds, changes made during
// a push, and CopyTo.

#include "framework/architecture/event_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/engine/engine_harness.h"

namespace cairn::architecture::event_manager {
namespace {

class ITestEvent : public IEventData {
 public:
  CAIRN_INTERFACE(ITestEvent, "Tests.Architecture.ITestEvent", types::Interfaces<IEventData>);
};
class TestEvent : public ITestEvent {
 public:
  CAIRN_TYPE(TestEvent, "Tests.Architecture.TestEvent", types::Interfaces<ITestEvent>);
  int Number = 0;
};
class DerivedEvent final : public TestEvent {
 public:
  CAIRN_TYPE(DerivedEvent, "Tests.Architecture.DerivedEvent", types::Base<TestEvent>);
};
class OtherEvent final : public IEventData {
 public:
  CAIRN_TYPE(OtherEvent, "Tests.Architecture.OtherEvent", types::Interfaces<IEventData>);
};
class Undeclared final : public IEventData {};

using Journal = std::vector<std::string>;

// A plain subscriber watched through its Lifetime.
class Listener : public LifetimeOwner {
 public:
  CAIRN_TYPE(Listener, "Tests.Architecture.Listener");
  Listener(std::string name, Journal& journal) : name_(std::move(name)), journal_(journal) {}
  void OnTest(const TestEvent& e) { journal_.push_back(name_ + ":test" + std::to_string(e.Number)); }
  void OnInterface(const ITestEvent&) { journal_.push_back(name_ + ":interface"); }
  void OnAny(const IEventData&) { journal_.push_back(name_ + ":any"); }
  void Fail(const TestEvent&) {
    journal_.push_back(name_ + ":fail");
    throw std::runtime_error("the listener broke");
  }
  std::function<void()> During;
  void Run(const TestEvent&) {
    journal_.push_back(name_ + ":run");
    if (During) During();
  }

 private:
  std::string name_;
  Journal& journal_;
};

// A scene component as a subscriber.
class ListeningComponent final : public engine::Behaviour {
 public:
  void OnTest(const TestEvent&) { ++Heard; }
  int Heard = 0;
};

void OnStatic(const TestEvent&) {}
void OnAnyStatic(const IEventData&) {}

void DeclareEventTypes(types::AssemblyBuilder& assembly) {
  assembly.Add<ITestEvent>().Add<TestEvent>().Add<DerivedEvent>().Add<OtherEvent>().Add<Listener>();
}

class EventManagerTest : public engine::test::EngineTest {
 protected:
  static void SetUpTestSuite() {
    types::ApplicationTypes().Install(types::AssemblySlot::Tests, "Cairn.Tests.Events", &DeclareEventTypes);
  }

  template <auto Method, class T>
  static auto On(T& target) {
    using Event = typename events_detail::HandlerMethod<decltype(Method)>::Event;
    return Action<Event>::template Bind<Method>(target);
  }

  EventManager events{world};
  Journal journal;
  Listener a{"a", journal};
  Listener b{"b", journal};
  Listener c{"c", journal};
};

TEST_F(EventManagerTest, APushReachesEveryAssignableKeyInTheOrderKeysWereFirstSubscribed) {
  events.SubscribeTo(On<&Listener::OnInterface>(a));
  events.SubscribeTo(On<&Listener::OnTest>(b));
  events.SubscribeTo(On<&Listener::OnAny>(c));
  events.SubscribeTo(On<&Listener::OnTest>(a));      // a second key's list grows
  events.SubscribeTo(On<&Listener::OnInterface>(c));  // and the first's

  TestEvent event;
  event.Number = 7;
  events.PushEvent(event);
  EXPECT_EQ(journal, (Journal{"a:interface", "c:interface", "b:test7", "a:test7", "c:any"}));

  // A derived class reaches its base's handlers; an unrelated event only those of IEventData.
  journal.clear();
  events.PushEvent<DerivedEvent>();
  EXPECT_EQ(journal, (Journal{"a:interface", "c:interface", "b:test0", "a:test0", "c:any"}));
  journal.clear();
  events.PushEvent<OtherEvent>();
  EXPECT_EQ(journal, Journal{"c:any"});

  // A push no key is assignable from does nothing.
  EventManager empty(world);
  empty.SubscribeTo(On<&Listener::OnTest>(a));
  journal.clear();
  empty.PushEvent(OtherEvent());
  EXPECT_TRUE(journal.empty());
}

TEST_F(EventManagerTest, DuplicateAndStaticHandlersAreRefusedWithoutChangingAnything) {
  events.SubscribeTo(On<&Listener::OnTest>(a));
  try {
    events.SubscribeTo(On<&Listener::OnTest>(a));
    FAIL() << "a second equal subscription was accepted";
  } catch (const std::logic_error& e) {
    EXPECT_EQ(std::string(e.what()), "Target is already subscribed to this event: Tests.Architecture.Listener");
  }
  EXPECT_EQ(events.SubscribedCount<TestEvent>(), 1);
  // The same object with another method, or the same handler under another key, is another
  // subscription; so is another object with the same method.
  events.SubscribeTo(On<&Listener::Run>(a));
  events.SubscribeTo(On<&Listener::OnTest>(b));
  EXPECT_EQ(events.SubscribedCount<TestEvent>(), 3);

  const Action<IEventData> any = Action<IEventData>::Bind<&Listener::OnAny>(a);
  const types::Type key = types::TypeOf<OtherEvent>();
  events.SubscribeTo(key, any);
  EXPECT_THROW(
      {
        try {
          events.SubscribeTo(key, any);
        } catch (const std::logic_error& e) {
          EXPECT_STREQ(e.what(), "Already subscribed to this event");
          throw;
        }
      },
      std::logic_error);

  const auto staticHandler = Action<TestEvent>::Static<&OnStatic>();
  for (const auto& attempt : std::vector<std::function<void()>>{
           [&] { events.SubscribeTo(staticHandler); },
           [&] { events.SubscribeTo(key, Action<IEventData>::Static<&OnAnyStatic>()); },
           [&] { events.UnSubscribeTo(staticHandler); }}) {
    try {
      attempt();
      FAIL() << "a handler without an object was taken";
    } catch (const NotImplementedError& e) {
      EXPECT_EQ(std::string(e.what()), kHandlerWithoutTargetMessage);
    }
  }
  EXPECT_EQ(events.SubscribedCount<TestEvent>(), 3);
}

TEST_F(EventManagerTest, AFailingHandlerIsLoggedAndEndsThatPushOnly) {
  events.SubscribeTo(On<&Listener::OnTest>(a));
  events.SubscribeTo(On<&Listener::Fail>(b));
  events.SubscribeTo(On<&Listener::OnTest>(c));

  EXPECT_NO_THROW(events.PushEvent(TestEvent()));
  EXPECT_EQ(journal, (Journal{"a:test0", "b:fail"}));
  EXPECT_EQ(TakeErrors(), std::vector<std::string>{"std::runtime_error: the listener broke"});

  // The next push starts afresh, and fails at the same place.
  journal.clear();
  events.PushEvent(TestEvent());
  EXPECT_EQ(journal, (Journal{"a:test0", "b:fail"}));
  TakeErrors();
}

TEST_F(EventManagerTest, TargetsAreHeldWeaklyAndGoneOnesAreClearedByThePushThatMeetsThem) {
  auto shared = std::make_shared<Listener>("shared", journal);
  auto plain = std::make_unique<Listener>("plain", journal);
  auto& component = world.CreateObject("Listening").AddComponent<ListeningComponent>();
  events.SubscribeTo(Action<TestEvent>::Bind<&Listener::OnTest>(shared));
  events.SubscribeTo(On<&Listener::OnTest>(*plain));
  events.SubscribeTo(On<&ListeningComponent::OnTest>(component));
  events.SubscribeTo(On<&Listener::OnTest>(a));
  EXPECT_EQ(events.SubscribedCount<TestEvent>(), 4);

  shared.reset();
  plain.reset();
  world.DestroyImmediate(component.GetGameObject());
  EXPECT_EQ(events.SubscribedCount<TestEvent>(), 1);
  events.PushEvent(TestEvent());
  EXPECT_EQ(journal, Journal{"a:test0"});

  // Unsubscribing what is not subscribed, or from a class never subscribed, changes nothing.
  events.UnSubscribeTo(On<&Listener::OnTest>(b));
  events.UnSubscribeTo(On<&Listener::OnAny>(a));
  EXPECT_EQ(events.SubscribedCount<OtherEvent>(), 0);
  EXPECT_FALSE(events.IsSubscribed(On<&Listener::OnAny>(a)));

  events.SubscribeTo(On<&Listener::OnTest>(b));
  events.UnSubscribeTo(On<&Listener::OnTest>(a));
  EXPECT_EQ(events.SubscribedCount<TestEvent>(), 1);
  EXPECT_FALSE(events.IsSubscribed(On<&Listener::OnTest>(a)));
  EXPECT_TRUE(events.IsSubscribed(On<&Listener::OnTest>(b)));
  // Ended, it may subscribe again, behind the others.
  events.SubscribeTo(On<&Listener::OnTest>(a));
  journal.clear();
  events.PushEvent(TestEvent());
  EXPECT_EQ(journal, (Journal{"b:test0", "a:test0"}));
}

TEST_F(EventManagerTest, ChangesMadeDuringAPushFollowTheCollectedList) {
  events.SubscribeTo(On<&Listener::Run>(a));
  events.SubscribeTo(On<&Listener::OnTest>(b));
  events.SubscribeTo(On<&Listener::OnAny>(b));
  bool nested = false;
  a.During = [&] {
    // Ended during the push, b still hears it later in the walk; c subscribed now does not.
    events.UnSubscribeTo(On<&Listener::OnTest>(b));
    events.SubscribeTo(On<&Listener::OnTest>(c));
    if (!nested) {
      nested = true;
      events.PushEvent(OtherEvent());  // a push of its own: only b's IEventData handler
    }
  };
  events.PushEvent(TestEvent());
  EXPECT_EQ(journal, (Journal{"a:run", "b:any", "b:test0", "b:any"}));

  a.During = nullptr;
  journal.clear();
  events.PushEvent(TestEvent());
  EXPECT_EQ(journal, (Journal{"a:run", "c:test0", "b:any"}));
}

TEST_F(EventManagerTest, CopyToAppendsToListsTheReceiverHasAndSharesTheOthers) {
  EventManager other(world);
  other.SubscribeTo(On<&Listener::OnTest>(b));
  events.SubscribeTo(On<&Listener::OnTest>(a));
  events.SubscribeTo(On<&Listener::OnAny>(c));
  events.CopyTo(other);

  other.PushEvent(TestEvent());
  EXPECT_EQ(journal, (Journal{"b:test0", "a:test0", "c:any"}));
  // The IEventData list is one list now: a subscription through either manager is in both.
  events.SubscribeTo(On<&Listener::OnAny>(a));
  EXPECT_EQ(other.SubscribedCount<IEventData>(), 2);
  // The TestEvent lists stay apart.
  events.SubscribeTo(On<&Listener::OnTest>(c));
  EXPECT_EQ(events.SubscribedCount<TestEvent>(), 2);
  EXPECT_EQ(other.SubscribedCount<TestEvent>(), 2);
}

TEST_F(EventManagerTest, EventClassesMustBeDeclared) {
  EXPECT_THROW(events.PushEvent(Undeclared()), std::logic_error);
}

}  // namespace
}  // namespace cairn::architecture::event_manager
