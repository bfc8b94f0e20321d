// The web request's streaming contract, through the scripted transport: the download handler
// hears the head, the chunks and the end of the body as they come and may refuse; the outcome
// is taken in on the main thread; a request dropped mid-exchange stops it.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/async/main_loop.h"
#include "engine/web/web_request.h"
#include "tests/engine/web/recording_download.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn::engine {
namespace {

class WebRequestTest : public test::EngineTest {
 protected:
  // The engine's own scripted transport, which app.Web() hands to the requests, so a test answers
  // here what Send asked.
  ScriptedWebTransport& web = *engine.web;
  std::shared_ptr<test::RecordingDownload> download = std::make_shared<test::RecordingDownload>();

  // Sends at once with whatever download holds at that moment, so a test sets the recorder's
  // refusals, or puts in a fresh recorder, before calling this.
  std::unique_ptr<WebRequest> Send(std::string url = "https://cdn.example.test/ab.bundle") {
    auto request = std::make_unique<WebRequest>(app.Web(), mainLoop, std::move(url));
    request->downloadHandler = download;
    request->SendWebRequest([this] { ++completions; });
    return request;
  }

  int completions = 0;
};

TEST_F(WebRequestTest, TheHandlerHearsTheHeadEachChunkAndTheEndInOrder) {
  const auto request = Send();
  // Each scripted step returns whether the exchange should go on. The recorder accepts any status
  // while acceptStatus is unset. The header is then read back in lower case, as lookup ignores
  // case.
  EXPECT_TRUE(web.RespondHead(206, 5, {{"Content-Range", "bytes 0-4/5"}}));
  EXPECT_EQ(download->headers["content-range"], "bytes 0-4/5");
  EXPECT_TRUE(web.RespondChunk("Cai"));
  EXPECT_TRUE(web.RespondChunk("rn"));
  web.End(206);
  // The end of the body is not among the events yet: CompleteContent waits for the main thread's
  // step, while the head and chunks are heard immediately.
  EXPECT_EQ(download->events, (std::vector<std::string>{"response 206 5", "data 3", "data 2"}));
  EXPECT_FALSE(request->IsDone()) << "the outcome is taken in on the main thread";
  Step();
  EXPECT_TRUE(request->IsDone());
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(download->events.back(), "complete");
  EXPECT_EQ(download->body, "Cairn");
  EXPECT_EQ(request->Result(), WebRequestResult::Success);
  EXPECT_EQ(request->ResponseCode(), 206);
}

TEST_F(WebRequestTest, HowAnExchangeEndsDecidesTheResultAndWhetherTheBodyIsComplete) {
  struct Case {
    const char* name;
    std::function<void(ScriptedWebTransport&)> script;
    WebRequestResult result;
    std::string error;
    bool complete;
  };
  const std::vector<Case> cases = {
      {"an error status, whose body is the server's explanation", [](auto& t) { t.Respond(404, "no such bundle"); },
       WebRequestResult::ProtocolError, "HTTP/1.1 404 Not Found", true},
      {"broken off mid-body: what came stays with the handler",
       [](auto& t) {
         // The head promises 10 bytes and only 4 come. The error text given to End makes this a
         // connection error in spite of status 200.
         t.RespondHead(200, 10);
         t.RespondChunk("half");
         t.End(200, "Transferred a partial file");
       },
       WebRequestResult::ConnectionError, "Transferred a partial file", false},
      {"no connection at all", [](auto& t) { t.Respond(WebResponse{0, "", "Cannot connect to destination host", false}); },
       WebRequestResult::ConnectionError, "Cannot connect to destination host", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh recorder for each case, put in before Send, so a "complete" from an earlier case
    // cannot satisfy this one.
    download = std::make_shared<test::RecordingDownload>();
    const auto request = Send();
    c.script(web);
    Step();
    ASSERT_TRUE(request->IsDone());
    EXPECT_EQ(request->Result(), c.result);
    EXPECT_EQ(request->Error(), c.error);
    // back() on an empty vector is undefined, so a case in which the handler heard nothing has to
    // be ruled out first.
    EXPECT_EQ(!download->events.empty() && download->events.back() == "complete", c.complete);
  }
}

TEST_F(WebRequestTest, AHandlerRefusesABodyAtItsHeadOrAtAChunk) {
  download->acceptStatus = 206;  // a resumable download wants the rest of its file, not all of it
  auto request = Send();
  EXPECT_FALSE(web.RespondHead(200, 5000));
  EXPECT_EQ(web.PendingCount(), 0u) << "the refusal ends the exchange";
  Step();
  EXPECT_EQ(request->Result(), WebRequestResult::DataProcessingError);
  EXPECT_EQ(request->Error(), "Data processing error");
  EXPECT_EQ(download->events, std::vector<std::string>{"response 200 5000"});

  download = std::make_shared<test::RecordingDownload>();
  // The limit is tested before a chunk is stored: 0 + 4 is not over 4, so "1234" is kept; 4 + 4
  // is, so "5678" is refused whole and the body stays at four bytes.
  download->refuseAfterBytes = 4;
  request = Send();
  EXPECT_TRUE(web.RespondHead(200, 8));
  EXPECT_TRUE(web.RespondChunk("1234"));
  EXPECT_FALSE(web.RespondChunk("5678"));
  Step();
  EXPECT_EQ(request->Result(), WebRequestResult::DataProcessingError);
  EXPECT_EQ(download->body, "1234");
}

TEST_F(WebRequestTest, ARequestDroppedMidExchangeStopsItAndHearsNoMore) {
  auto request = Send();
  EXPECT_TRUE(web.RespondHead(200, 8));
  // Dropping the request is the cancellation. The recorder lives on through the fixture's pointer,
  // which lets the test see that neither the late chunk nor the completion callback gets through.
  request.reset();
  EXPECT_FALSE(web.RespondChunk("late")) << "the transport is told to stop";
  Step();
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(download->events, std::vector<std::string>{"response 200 8"});
}

TEST_F(WebRequestTest, HeadersThatWouldSmuggleAnotherHeaderAreRefused) {
  WebRequest request(app.Web(), mainLoop, "https://cdn.example.test/x");
  request.SetRequestHeader("Range", "bytes=1000-5000");
  EXPECT_EQ(request.GetRequestHeader("range"), "bytes=1000-5000");
  // One pair for each rule: an empty name, a line break in the value, a line break in the name and
  // a colon in the name. The first two characters of a CRLF would otherwise begin a new header
  // line.
  for (const auto& [name, value] : std::vector<std::pair<std::string, std::string>>{
           {"", "x"}, {"Range", "bytes=0-\r\nCookie: stolen"}, {"X\nY", "1"}, {"Host:", "evil"}}) {
    EXPECT_THROW(request.SetRequestHeader(name, value), std::invalid_argument) << name;
  }
}

// A transport that only counts its polls, and can fail one.
class PolledTransport final : public WebTransport {
 public:
  void Send(WebRequestMessage, std::shared_ptr<WebExchange>) override {}
  void Poll() override {
    // Counted before the throw, so a failing poll counts too.
    ++polls;
    if (fail) throw std::runtime_error("the network went away");
  }
  int polls = 0;
  bool fail = false;
};

TEST(FrameLoopWebPolling, TheTransportIsPolledOncePerFrameBeforeTheMainThreadPosts) {
  auto transport = std::make_shared<PolledTransport>();
  test::EngineHarness engine([&](ApplicationSettings& settings) { settings.Web = transport; });
  // Starts at -1, so a post that never ran differs from one that ran before any poll, which would
  // leave 0.
  int polledBeforePost = -1;
  engine.mainLoop.Post([&] { polledBeforePost = transport->polls; });
  engine.driver.Step();
  EXPECT_EQ(polledBeforePost, 1) << "what the poll finished is taken in by the same frame's posts";
  engine.driver.StepFrames(2);
  // One poll from the first step and two from the next two frames.
  EXPECT_EQ(transport->polls, 3);

  transport->fail = true;
  bool postRan = false;
  engine.mainLoop.Post([&] { postRan = true; });
  engine.driver.Step();
  EXPECT_TRUE(postRan) << "a failing poll leaves the frame going";
  // Exactly one error is expected: the exception is caught and reported once, with its message,
  // and does not leave Step().
  EXPECT_EQ(engine.TakeErrors(), std::vector<std::string>{"Exception in the web transport's poll: the network went away"});
}

}  // namespace
}  // namespace cairn::engine
