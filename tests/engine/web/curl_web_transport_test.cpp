// The game's web transport on libcurl against the content network's double, polled by the
// frame loop as the game polls it. The frames run on the fake clock; between frames the test
// waits a millisecond of real time for the local server, within a bounded real time.

#include "engine/web/curl_web_transport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "engine/async/main_loop.h"
#include "platform/compression/gzip.h"
#include "platform/crypto/sha256.h"
#include "support/net/content_network_double.h"
#include "tests/engine/web/recording_download.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn::engine {
namespace {

using namespace std::chrono_literals;
using cairn::test::ContentNetworkDouble;

// Quick limits, so a silent server is given up within a second of real time.
http::ExchangeLimits TestLimits() {
  http::ExchangeLimits limits;
  limits.ConnectTimeout = 5s;
  // The two low-speed limits work as a pair: a transfer that stays under 1 byte a second for 1
  // second is ended. That is how the scripts that delay an answer by 15 seconds come to a timeout
  // long before the answer would.
  limits.LowSpeedBytesPerSecond = 1;
  limits.LowSpeedTime = 1s;
  return limits;
}

// Fills size bytes from a xorshift generator with a fixed seed, so a size gives the same bytes in
// each run and a lost, repeated or misplaced chunk shows in a comparison. The seed must not be
// zero, because xorshift maps zero to zero and the file would be all zero bytes.
std::string FileOf(std::size_t size) {
  std::string bytes(size, '\0');
  std::uint32_t x = 2463534242u;
  for (char& c : bytes) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    c = static_cast<char>(x);
  }
  return bytes;
}

class CurlWebTransportTest : public ::testing::Test {
 protected:
  // The order of these members matters: engine's settings callback reads transport through this,
  // so transport has to be built first. Destruction runs the other way, so the engine goes before
  // the server its requests talk to.
  ContentNetworkDouble cdn;
  std::shared_ptr<CurlWebTransport> transport = std::make_shared<CurlWebTransport>(TestLimits());
  test::EngineHarness engine{[this](ApplicationSettings& settings) { settings.Web = transport; }};

  // Builds a GET without sending it, so a test can still add headers. The caller has to keep the
  // returned request until it is done, since dropping it stops the exchange; the handler is shared
  // and can be read afterwards.
  std::unique_ptr<WebRequest> Get(const std::string& url, std::shared_ptr<DownloadHandler> handler) {
    auto request = std::make_unique<WebRequest>(engine.world.App().Web(), engine.mainLoop, url);
    request->downloadHandler = std::move(handler);
    return request;
  }

  // Frames until done holds, at most limit of real time; returns whether it held.
  bool StepUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 60s) {
    return engine.driver.RunUntilServed(done, limit);
  }
  // Waits only for the end, good or bad, so callers check Result() themselves. False means that
  // the default 60 seconds of real time ran out.
  bool Finish(WebRequest& request) { return StepUntil([&] { return request.IsDone(); }); }
};

TEST_F(CurlWebTransportTest, DownloadsAGzipDocumentAndAFiveMegabyteFileWhileFramesRun) {
  const std::string document = R"({"0.56.3":{"DefinitionsVersion":5,"BundleManifest":"NA2"}})";
  // 5 << 20 is 5242880, the length the file's response event must report below.
  const std::string bundle = FileOf(5u << 20);
  cdn.AddFile("GameVersions.json", document);
  cdn.AddFile("Android/ab.7.bundle", bundle);

  auto text = std::make_shared<DownloadHandlerBuffer>();
  // The file was added as plain JSON but is asked for with .gz: the double answers with the gzip
  // form, and the transport hands those bytes on still compressed, so the test unpacks them
  // itself. The double finds its record of the request by the path without the query.
  const auto documentRequest = Get(cdn.UrlOf("GameVersions.json.gz?r=638712345678901234"), text);
  auto file = std::make_shared<test::RecordingDownload>();
  const auto fileRequest = Get(cdn.UrlOf("Android/ab.7.bundle"), file);
  documentRequest->SendWebRequest();
  fileRequest->SendWebRequest();
  // Both exchanges are under way before the count is read, so passing the check below takes at
  // least two more frames.
  const std::int64_t firstFrame = engine.world.Time().FrameCount();

  ASSERT_TRUE(StepUntil([&] { return documentRequest->IsDone() && fileRequest->IsDone(); }));
  EXPECT_GT(engine.world.Time().FrameCount(), firstFrame + 1) << "the frames went on while the bytes came";
  EXPECT_EQ(documentRequest->Result(), WebRequestResult::Success);
  EXPECT_EQ(gzip::Decompress(text->Text(), 1 << 20), document);
  const auto asked = cdn.RequestsTo("GameVersions.json.gz");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].QueryValue("r"), "638712345678901234");

  EXPECT_EQ(fileRequest->Result(), WebRequestResult::Success);
  EXPECT_EQ(file->events.front(), "response 200 5242880") << "the length is known before the first byte";
  EXPECT_GT(file->chunks, 1) << "the body comes as it arrives";
  EXPECT_TRUE(file->Completed());
  // Comparing digests keeps a failure's message short, where comparing the strings would print
  // megabytes.
  EXPECT_EQ(crypto::Sha256(file->body), crypto::Sha256(bundle));
  EXPECT_EQ(transport->RunningCount(), 0u);
}

TEST_F(CurlWebTransportTest, ARangeResumesWhatADroppedConnectionCut) {
  const std::string bundle = FileOf(200'000);
  cdn.AddFile("Android/ab.7.bundle", bundle);
  // The server breaks off after 70000 of the 200000 bytes. What arrived stays with the handler,
  // and its length is the offset where the next request starts.
  cdn.SetScript("Android/ab.7.bundle", ContentNetworkDouble::Script::Cut(70'000));
  auto first = std::make_shared<test::RecordingDownload>();
  const auto cut = Get(cdn.UrlOf("Android/ab.7.bundle"), first);
  cut->SendWebRequest();
  ASSERT_TRUE(Finish(*cut));
  EXPECT_EQ(cut->Result(), WebRequestResult::ConnectionError) << cut->Error();
  EXPECT_EQ(first->body, bundle.substr(0, 70'000));
  EXPECT_FALSE(first->Completed());

  // The rest, asked as the download routine asks it: to one past the last byte, which the
  // server clips.
  cdn.SetScript("Android/ab.7.bundle", {});
  auto rest = std::make_shared<test::RecordingDownload>();
  // With this set, the recorder returns false from the head for any status but 206, so a full 200
  // answer cannot be appended to the part already held.
  rest->acceptStatus = 206;
  const auto resumed = Get(cdn.UrlOf("Android/ab.7.bundle"), rest);
  // Both ends of a byte range are inclusive and count from zero. The last byte is 199999, so the
  // clipped answer holds 199999 - 70000 + 1 = 130000 bytes.
  resumed->SetRequestHeader("Range", "bytes=70000-200000");
  resumed->SendWebRequest();
  ASSERT_TRUE(Finish(*resumed));
  EXPECT_EQ(resumed->Result(), WebRequestResult::Success) << resumed->Error();
  EXPECT_EQ(rest->events.front(), "response 206 130000");
  EXPECT_EQ(rest->headers["content-range"], "bytes 70000-199999/200000") << "the final response's headers reach the handler";
  EXPECT_EQ(first->body + rest->body, bundle);
  EXPECT_EQ(cdn.RequestsTo("Android/ab.7.bundle").back().Header("range"), "bytes=70000-200000");

  // A server that ignores the range sends the whole file again: the handler refuses it at the
  // head, and the transfer stops.
  cdn.SetScript("Android/ab.7.bundle", ContentNetworkDouble::Script::RangeIgnored());
  auto refused = std::make_shared<test::RecordingDownload>();
  refused->acceptStatus = 206;
  const auto whole = Get(cdn.UrlOf("Android/ab.7.bundle"), refused);
  whole->SetRequestHeader("Range", "bytes=70000-200000");
  whole->SendWebRequest();
  ASSERT_TRUE(Finish(*whole));
  EXPECT_EQ(whole->Result(), WebRequestResult::DataProcessingError);
  // The head is the only event: no data reached the handler after its refusal, and the result is a
  // processing error although the connection itself worked.
  EXPECT_EQ(refused->events, std::vector<std::string>{"response 200 200000"});
}

TEST_F(CurlWebTransportTest, FailedExchangesEndWithTheirReason) {
  using Script = ContentNetworkDouble::Script;
  cdn.AddFile("Config.json", "{}");
  // Two empty strings have a meaning of their own here: an empty failWith leaves the handler
  // working, and an empty error leaves the message unchecked.
  struct Case {
    const char* name;
    std::string url;
    ContentNetworkDouble::Script script;
    std::string failWith;
    WebRequestResult result;
    std::string error;
  };
  const std::vector<Case> cases = {
      {"a server gone silent", cdn.UrlOf("Config.json"), Script::Delayed(15s), "", WebRequestResult::ConnectionError,
       "Request timeout"},
      {"the connection dropped after the head", cdn.UrlOf("Config.json"), Script::Dropped(), "",
       WebRequestResult::ConnectionError, ""},
      {"a missing file", cdn.UrlOf("Missing.json"), {}, "", WebRequestResult::ProtocolError, "HTTP/1.1 404 Not Found"},
      {"a scripted server failure", cdn.UrlOf("Config.json"), Script::Answer(503, "busy"), "",
       WebRequestResult::ProtocolError, "HTTP/1.1 503 Service Unavailable"},
      {"a handler that fails, as on a full disk", cdn.UrlOf("Config.json"), {}, "No space left on device",
       WebRequestResult::DataProcessingError, "The download handler failed: No space left on device"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set anew for each case, so that a script does not carry over; the cases with {} go back to
    // the plain answer.
    cdn.SetScript("Config.json", c.script);
    auto handler = std::make_shared<test::RecordingDownload>();
    // failWith is an optional, so assigning even an empty string would make the handler throw.
    // Hence it is set only when the case names a failure.
    if (!c.failWith.empty()) handler->failWith = c.failWith;
    const auto request = Get(c.url, handler);
    request->SendWebRequest();
    ASSERT_TRUE(Finish(*request));
    EXPECT_EQ(request->Result(), c.result);
    if (!c.error.empty()) {
      EXPECT_EQ(request->Error(), c.error);
    }
    // An error status still brings a whole body, so the handler hears its end. A timeout, a
    // dropped connection or a throwing handler leaves the body unfinished, and CompleteContent
    // must not be called.
    EXPECT_EQ(handler->Completed(), c.result == WebRequestResult::ProtocolError);
  }
}

TEST_F(CurlWebTransportTest, PlainHttpBeyondTheLoopbackHostIsNeverSent) {
  auto handler = std::make_shared<DownloadHandlerBuffer>();
  const auto request = Get("http://cdn.example.com/GameVersions.json", handler);
  request->SendWebRequest();
  // The refusal comes inside the send: no transfer is started, not even for a moment. The request
  // still learns of it only in the next frame, hence the single step before IsDone().
  EXPECT_EQ(transport->RunningCount(), 0u);
  engine.driver.Step();
  ASSERT_TRUE(request->IsDone());
  EXPECT_EQ(request->Result(), WebRequestResult::ConnectionError);
  EXPECT_EQ(request->Error(), CurlWebTransport::kRefusedAddress);
  EXPECT_TRUE(cdn.Requests().empty());
}

TEST_F(CurlWebTransportTest, APostCarriesItsBodyAndHeaders) {
  cdn.AddFile("upload", "stored");
  auto handler = std::make_shared<DownloadHandlerBuffer>();
  // Built directly, because Get has no parameter for the method. The body goes in as raw bytes,
  // and the content type is set by hand.
  WebRequest request(engine.world.App().Web(), engine.mainLoop, cdn.UrlOf("upload"), "POST");
  request.downloadHandler = handler;
  request.uploadHandler = std::make_shared<UploadHandlerRaw>(std::vector<std::uint8_t>{'s', 'a', 'v', 'e'});
  request.SetRequestHeader("Content-Type", "application/octet-stream");
  request.SendWebRequest();
  ASSERT_TRUE(Finish(request));
  EXPECT_EQ(handler->Text(), "stored");
  const auto sent = cdn.RequestsTo("upload");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].Method, "POST");
  EXPECT_EQ(sent[0].Body, "save");
  EXPECT_EQ(sent[0].Header("content-type"), "application/octet-stream");
}

TEST_F(CurlWebTransportTest, ClosingTheTransportEndsWhatStillRuns) {
  cdn.AddFile("Config.json", "{}");
  cdn.SetScript("Config.json", ContentNetworkDouble::Script::Delayed(15s));
  // This transport is not the one in the engine's settings, so the frame loop does not poll it and
  // the test has to.
  auto own = std::make_unique<CurlWebTransport>(TestLimits());
  auto handler = std::make_shared<DownloadHandlerBuffer>();
  WebRequest request(*own, engine.mainLoop, cdn.UrlOf("Config.json"));
  request.downloadHandler = handler;
  request.SendWebRequest();
  // Polls until the server has logged the request, so that Close() meets an exchange truly in
  // flight. The delayed script keeps it unanswered, and the error text then tells closing from a
  // timeout.
  ASSERT_TRUE(StepUntil([&] {
    own->Poll();
    return !cdn.RequestsTo("Config.json").empty();
  }));
  own->Close();
  engine.driver.Step();
  ASSERT_TRUE(request.IsDone());
  EXPECT_EQ(request.Result(), WebRequestResult::ConnectionError);
  EXPECT_EQ(request.Error(), "The web transport was closed.");
  EXPECT_EQ(own->RunningCount(), 0u);
  // Closed, it sends nothing more: a later exchange ends the same way, and going does no harm.
  WebRequest late(*own, engine.mainLoop, cdn.UrlOf("Config.json"));
  late.downloadHandler = std::make_shared<DownloadHandlerBuffer>();
  late.SendWebRequest();
  own->Poll();
  engine.driver.Step();
  ASSERT_TRUE(late.IsDone());
  EXPECT_EQ(late.Error(), "The web transport was closed.");
  // Still the one request from before the close: the late one never reached the server.
  EXPECT_EQ(cdn.RequestsTo("Config.json").size(), 1u);
  // Destroys the transport while both finished requests still exist; leaving the scope would have
  // destroyed them first.
  own.reset();
}

}  // namespace
}  // namespace cairn::engine
