// The services' small platform helpers: web requests as tasks, the project's folders, path
// templates over static members, and development-only scene objects.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/async/main_loop.h"
#include "engine/scene/world.h"
#include "engine/web/web_request.h"
#include "framework/services/development_component.h"
#include "framework/services/engine_path_extension.h"
#include "framework/services/smart_path.h"
#include "framework/services/texture2d_extensions.h"
#include "framework/services/web_request_extensions.h"
#include "framework/types/type_registry.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

using engine::test::EngineHarness;

// A request sent through a scripted transport whose outcome arrives on the harness's main loop.
struct WebFixture {
  // Declared first because the request's initializer uses both this harness's main loop and the
  // transport. Members are built in the order of declaration and destroyed in reverse, so the
  // request goes before the things it refers to.
  EngineHarness engine;
  engine::ScriptedWebTransport transport;
  engine::WebRequest request{transport, engine.mainLoop, "https://example.test/api", "POST"};

  // Runs one frame so the outcome posted to the main loop is taken in.
  void Deliver() { engine.driver.Step(); }
};

// Result() rethrows what a faulted task carries, and its text is returned here. A task that did
// not fail gives the placeholder text instead, so a comparison with an expected message fails in a
// readable way.
std::string FailureMessage(const async::Task<std::string>& task) {
  try {
    static_cast<void>(task.Result());
  } catch (const std::exception& e) {
    return e.what();
  }
  return "(no failure)";
}

TEST(WebRequestAsTask, CompletesWithTheBodyOnTheMainThreadAndDisposesOfOnlyItsOwnHandler) {
  WebFixture f;
  // AsTask sends the request within the call, so the transport has one pending request before any
  // frame has run.
  const async::Task<std::string> task = WebRequestExtensions::AsTask(f.request);
  ASSERT_EQ(f.transport.PendingCount(), 1u) << "sent when asked";
  // Keeps a share of the handler that AsTask attached, so its disposal can still be checked once
  // the task is done.
  auto own = f.request.downloadHandler;
  ASSERT_NE(own, nullptr);
  f.transport.Respond(200, "{\"ok\":true}");
  // Respond only posts the outcome to the main loop. The task stays open until Deliver runs the
  // frame that takes it in.
  EXPECT_FALSE(task.IsCompleted()) << "the outcome is taken in on the main thread";
  f.Deliver();
  ASSERT_TRUE(task.IsCompletedSuccessfully());
  EXPECT_EQ(task.Result(), "{\"ok\":true}");
  EXPECT_TRUE(own->IsDisposed());

  // A handler the caller attached stays undisposed.
  engine::WebRequest second(f.transport, f.engine.mainLoop, "https://example.test/b");
  auto callers = std::make_shared<engine::DownloadHandlerBuffer>();
  second.downloadHandler = callers;
  const async::Task<std::string> secondTask = WebRequestExtensions::AsTask(second);
  // A response without a body still completes the task, with empty text rather than a failure.
  f.transport.Respond(204, "");
  f.Deliver();
  EXPECT_EQ(secondTask.Result(), "");
  EXPECT_FALSE(callers->IsDisposed());
}

TEST(WebRequestAsTask, FailedRequestsCarryTheDescriptionTheBodyAndTheCode) {
  // `message` is the description, a line break and then the body. `code` is the HTTP status, or 0
  // when no response came at all.
  struct Case {
    const char* name;
    engine::WebResponse response;
    std::string message;
    std::int64_t code;
  };
  // For the 404 row the status line "HTTP/1.1 404 Not Found" is followed by the body "no such
  // user". The connection failure has an error text and no body, so its message ends with the bare
  // line break.
  const std::vector<Case> cases = {
      {"HTTP error status", {404, "no such user", {}, false}, "HTTP/1.1 404 Not Found\nno such user", 404},
      {"server failure", {503, "busy", {}, false}, "HTTP/1.1 503 Service Unavailable\nbusy", 503},
      {"no connection", {0, "", "Cannot connect to destination host", false}, "Cannot connect to destination host\n", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh fixture for each row, since a request can be sent only once.
    WebFixture f;
    const async::Task<std::string> task = WebRequestExtensions::AsTask(f.request);
    f.transport.Respond(c.response);
    f.Deliver();
    ASSERT_TRUE(task.IsFaulted());
    try {
      static_cast<void>(task.Result());
      // Reached only if Result() returns normally. An exception of another type is not caught
      // below and fails the test too, so the exact type matters as much as the message.
      FAIL() << "no failure";
    } catch (const WebRequestException& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
      EXPECT_EQ(e.Code(), c.code);
    }
    EXPECT_TRUE(f.request.downloadHandler->IsDisposed()) << "disposed of on failure too";
  }
}

TEST(WebRequestAsTask, JsonContentBecomesTheBodyAndTheContentTypeIsAlwaysSet) {
  struct Case {
    const char* name;
    // Empty content and no content are different cases: an empty string sends a body of zero
    // bytes, while nullopt sends no body at all. Both still get the content type header.
    std::optional<std::string> content;
    std::optional<std::vector<std::uint8_t>> body;
  };
  const std::vector<Case> cases = {
      {"content", std::string("{\"a\":1}"), std::vector<std::uint8_t>{'{', '"', 'a', '"', ':', '1', '}'}},
      {"empty content", std::string(), std::vector<std::uint8_t>{}},
      {"no content", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WebFixture f;
    const async::Task<std::string> task = WebRequestExtensions::AsTask(f.request, c.content);
    ASSERT_EQ(f.transport.Sent().size(), 1u);
    const engine::WebRequestMessage& sent = f.transport.Sent()[0];
    EXPECT_EQ(sent.Body, c.body);
    EXPECT_EQ(sent.Method, "POST") << "the request's own method";
    ASSERT_TRUE(sent.Headers.contains("content-type")) << "header names ignore letter case";
    EXPECT_EQ(sent.Headers.at("Content-Type"), "application/json");
    // Taken before the response arrives, so the handler can be asked about its disposal after the
    // task has finished with it.
    auto upload = f.request.uploadHandler;
    f.transport.Respond(200, "done");
    f.Deliver();
    EXPECT_EQ(task.Result(), "done");
    // The handler is looked into only for the rows that gave content, because those are the ones
    // for which AsTask has to make one.
    if (c.content) {
      EXPECT_TRUE(upload->IsDisposed());
    }
  }
}

TEST(WebRequestAsTask, AnUploadHandlerAlreadyThereFailsTheTaskAndNothingIsSent) {
  WebFixture f;
  // The caller's own upload handler clashes with the JSON content passed below. AsTask refuses
  // instead of replacing it, and leaves it undisposed for the caller.
  auto callers = std::make_shared<engine::UploadHandlerRaw>(std::vector<std::uint8_t>{1, 2});
  f.request.uploadHandler = callers;
  const async::Task<std::string> task = WebRequestExtensions::AsTask(f.request, std::string("{}"));
  // No frame has run at this point: the task comes back already faulted, without waiting for the
  // main loop.
  ASSERT_TRUE(task.IsFaulted()) << "carried by the task, not thrown";
  EXPECT_EQ(FailureMessage(task), "uploadHandler can't has value");
  EXPECT_TRUE(f.transport.Sent().empty());
  EXPECT_FALSE(callers->IsDisposed());

  // A request can go out only once: the second send fails its task the same way.
  engine::WebRequest once(f.transport, f.engine.mainLoop, "https://example.test/once");
  const async::Task<std::string> first = WebRequestExtensions::AsTask(once);
  // The refused second send must not disturb the first. One message is in the transport, and its
  // response still completes `first` with "x".
  const async::Task<std::string> again = WebRequestExtensions::AsTask(once);
  EXPECT_TRUE(again.IsFaulted());
  EXPECT_EQ(f.transport.Sent().size(), 1u);
  f.transport.Respond(200, "x");
  f.Deliver();
  EXPECT_EQ(first.Result(), "x");
}

TEST(WebRequestAsTask, AnOutcomeArrivingAfterTheRequestIsGoneIsDropped) {
  WebFixture f;
  // Declared outside the block, since the callback captures it by reference and must be able to
  // set it even after the request is gone.
  bool completed = false;
  {
    // The block ends the request's life while its response is still outstanding. The transport
    // then answers a request that no longer exists, and the callback must not run.
    engine::WebRequest shortLived(f.transport, f.engine.mainLoop, "https://example.test/gone");
    shortLived.downloadHandler = std::make_shared<engine::DownloadHandlerBuffer>();
    shortLived.SendWebRequest([&] { completed = true; });
  }
  f.transport.Respond(200, "late");
  f.Deliver();
  EXPECT_FALSE(completed);
}

TEST(EnginePathExtension, FoldersLieInTheDataFolderOrBesideTheEditorsAssets) {
  // `library` and `data` are the folders expected for the given platform and data path.
  struct Case {
    engine::RuntimePlatform platform;
    const char* dataPath;
    const char* library;
    const char* data;
  };
  // On Android the folder name is appended to the data path as it is. In the editor the last seven
  // characters go first: "/p/Assets" loses "/Assets" and leaves "/p", which gives "/p/Library".
  const std::vector<Case> cases = {
      {engine::RuntimePlatform::Android, "/x/y", "/x/y/Library", "/x/y/Data"},
      {engine::RuntimePlatform::LinuxEditor, "/p/Assets", "/p/Library", "/p/Data"},
      // Seven characters as the engine counts them: one beyond the basic plane counts two.
      {engine::RuntimePlatform::LinuxEditor, "/p\xF0\x9F\x98\x80" "abcde", "/p/Library", "/p/Data"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dataPath);
    // The platform and path are set through the harness's settings callback, so they are in place
    // when its application is asked for the folders.
    EngineHarness h([&](engine::ApplicationSettings& s) {
      s.Info.Platform = c.platform;
      s.Info.DataPath = c.dataPath;
    });
    EXPECT_EQ(EnginePathExtension::LibraryPath(h.world.App()), c.library);
    EXPECT_EQ(EnginePathExtension::ProjectDataPath(h.world.App()), c.data);
  }
  EngineHarness tooShort([](engine::ApplicationSettings& s) {
    s.Info.Platform = engine::RuntimePlatform::OSXEditor;
    // Two characters, fewer than the seven that an editor path must lose, so the call throws
    // instead of returning a shortened path.
    s.Info.DataPath = "/a";
  });
  EXPECT_THROW(EnginePathExtension::LibraryPath(tooShort.world.App()), std::out_of_range);
}

// A class whose static members path templates name.
struct SmartPaths {
  CAIRN_TYPE(SmartPaths, "Smart.Paths");
  CAIRN_DESCRIBE(type) {
    // The members cover the ways a lookup can end. "WriteOnly" is declared twice, as a property
    // without a getter and as a method, so that the method has to answer; "Null" has a getter that
    // gives no value.
    type.StaticProperty("C", [] { return std::optional<std::string>("root"); })
        .StaticProperty("WriteOnly", {})
        .StaticProperty("Null", [] { return std::optional<std::string>(); })
        .StaticMethod("WriteOnly", [] { return std::optional<std::string>("from method"); })
        .StaticMethod("Count", [] { return std::optional<std::string>("3"); });
  }
};
// One that a later assembly brings.
struct LateType {
  // The registered name is what templates refer to, so "{Absent.Type.C}" means this struct once it
  // is installed and a missing type until then.
  CAIRN_TYPE(LateType, "Absent.Type");
  CAIRN_DESCRIBE(type) { type.StaticProperty("C", [] { return std::optional<std::string>("late"); }); }
};

// Kept apart from DeclareLateTypes so that the two classes can be installed at different times.
// LateType must stay unknown until a test has seen its lookup fail.
void DeclareSmartPathTypes(types::AssemblyBuilder& assembly) { assembly.Add<SmartPaths>(); }
void DeclareLateTypes(types::AssemblyBuilder& assembly) { assembly.Add<LateType>(); }

// Classes made known once for the whole test program (resolutions are remembered by key).
class SmartPathTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    types::ApplicationTypes().Install(types::AssemblySlot::Tests, "Cairn.Tests.SmartPath", &DeclareSmartPathTypes);
  }
  // The log is set on the class, not on an instance, so it is shared by the whole program. Each
  // test runs on a new fixture object with its own log, and TearDown takes that log off again.
  void SetUp() override { SmartPath::SetLog(log); }
  void TearDown() override { SmartPath::SetLog(nullptr); }

  // Gives the text of the error lines in the order they were logged and leaves out the other
  // channels.
  std::vector<std::string> Errors() const {
    std::vector<std::string> lines;
    for (const auto& line : log->Lines()) {
      if (line.Channel == EngineLogChannel::Error) lines.push_back(line.Text);
    }
    return lines;
  }

  std::shared_ptr<CapturingEngineLog> log = std::make_shared<CapturingEngineLog>();
};

TEST_F(SmartPathTest, PlaceholdersResolveToTheirMembersOrStayAsTheyAre) {
  struct Case {
    const char* path;
    const char* resolved;
  };
  // A key is split at its last dot: "Smart.Paths.C" is member C of type "Smart.Paths". The
  // placeholder, braces included, is replaced by the member's value, so "{Smart.Paths.C}/logs"
  // becomes "root/logs". Whatever has no value stays as written.
  const std::vector<Case> cases = {
      {"{Smart.Paths.C}/logs", "root/logs"},
      {"cache/folder/{Smart.Paths.C}", "cache/folder/root"},
      {"{Smart.Paths.D}", "{Smart.Paths.D}"},             // no such member
      {"{Smart.Paths.Null}/x", "{Smart.Paths.Null}/x"},   // the member answers none
      {"{Smart.Paths.WriteOnly}", "from method"},         // a property without a getter gives way
      {"{Smart.Paths.Count}", "3"},
      {"plain/path", "plain/path"},
      {"{}", "{}"},
      {"", ""},
      // One placeholder a line: each line resolves on its own, whatever the lengths before it.
      {"{Smart.Paths.C}-a-long-tail\nx/{Smart.Paths.Count}", "root-a-long-tail\nx/3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(SmartPath::GetSmartPath(c.path), c.resolved);
  }
  // A missing member or a member without a value is silent. An error is logged when the type
  // itself is unknown, as the next test shows.
  EXPECT_TRUE(Errors().empty());
}

TEST_F(SmartPathTest, AMissingTypeIsLoggedAtEveryResolution) {
  // The same path is resolved twice on purpose: it has to give two log lines, so a failed lookup
  // is made afresh and reported again.
  EXPECT_EQ(SmartPath::GetSmartPath("{Absent.Type.C}/x"), "{Absent.Type.C}/x");
  EXPECT_EQ(SmartPath::GetSmartPath("{Absent.Type.C}/x"), "{Absent.Type.C}/x");
  // Two placeholders on a line are one key, whose type is "Smart.Paths.C}/{Smart.Paths".
  EXPECT_EQ(SmartPath::GetSmartPath("{Smart.Paths.C}/{Smart.Paths.D}"), "{Smart.Paths.C}/{Smart.Paths.D}");
  EXPECT_EQ(Errors(), (std::vector<std::string>{"Missing type Absent.Type", "Missing type Absent.Type",
                                                "Missing type Smart.Paths.C}/{Smart.Paths"}));
  // A class installed later is found: the failed lookup was not remembered.
  types::ApplicationTypes().Install(types::AssemblySlot::Tests, "Cairn.Tests.SmartPathLate", &DeclareLateTypes);
  // The same template that failed twice above now gives "late", so the order matters: the failing
  // lookups have to come before the installation.
  EXPECT_EQ(SmartPath::GetSmartPath("{Absent.Type.C}/x"), "late/x");
}

TEST_F(SmartPathTest, InnerPathsAreParentFoldersAndBadTemplatesFail) {
  // The second argument is the parent path. It resolves to "root", this path's own "logs" is
  // joined to it, and Get adds the file name last, giving "root/logs/x.txt".
  const SmartPath logs("logs", SmartPath("{Smart.Paths.C}"));
  EXPECT_EQ(logs.Get("x.txt"), "root/logs/x.txt");
  EXPECT_EQ(logs.ToString(), "root/logs");
  EXPECT_EQ(SmartPath("").Get(), "");
  // A path built from an empty string is valid and gives an empty string, but one built without
  // any path can't be resolved and throws.
  EXPECT_THROW(SmartPath().Get(), std::invalid_argument);
  // Without a dot there is nothing to split into type and member. This throws, unlike an unknown
  // type or member, which leaves the text in place.
  EXPECT_THROW(SmartPath::GetSmartPath("{NoDot}"), std::out_of_range);
}

TEST(Texture2DExtensions, ASpriteCoversTheWholeTextureAroundItsCentre) {
  // Width and height differ so that swapping them would show. The expected pivot of 0.5 is a
  // fraction of the size, not a number of pixels.
  const auto texture = std::make_shared<engine::Texture2D>("photo", 256, 128);
  const auto sprite = Texture2DExtensions::ToSprite(texture);
  EXPECT_EQ(sprite->Texture(), texture);
  EXPECT_EQ(sprite->GetRect().x, 0.0f);
  EXPECT_EQ(sprite->GetRect().y, 0.0f);
  EXPECT_EQ(sprite->GetRect().width, 256.0f);
  EXPECT_EQ(sprite->GetRect().height, 128.0f);
  EXPECT_EQ(sprite->Pivot().x, 0.5f);
  EXPECT_EQ(sprite->Pivot().y, 0.5f);
  EXPECT_THROW(Texture2DExtensions::ToSprite(nullptr), std::invalid_argument);
}

TEST(DevelopmentComponent, RemovesItsObjectAsSoonAsItIsCreated) {
  EngineHarness h;
  engine::GameObject& debug = h.world.CreateObject("DebugCamera");
  engine::GameObject& child = h.world.CreateObject("Lens");
  // The child is attached before the component is added, so the test also shows that the removal
  // takes the objects below with it.
  child.GetTransform().SetParent(&debug.GetTransform());
  // These references turn false once their object is destroyed. After the step below the plain C++
  // references `debug` and `child` must not be used, so the checks go through these.
  engine::Ref<engine::GameObject> debugRef(&debug);
  engine::Ref<engine::GameObject> childRef(&child);
  debug.AddComponent<DevelopmentComponent>();
  h.driver.Step();
  EXPECT_FALSE(debugRef) << "the whole object goes";
  EXPECT_FALSE(childRef);
}

}  // namespace
}  // namespace cairn
