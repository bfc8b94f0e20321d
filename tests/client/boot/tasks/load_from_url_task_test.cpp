// A document from the content network over the scripted web transport: the address with its
// ".gz" and "?r=" forms, what an attempt takes (a 2xx answer only), failed attempts logged and
// retried a second later at the same address, the task without repeat, and the game core's
// destruction ending the task.

#include "client/boot/tasks/load_from_url_task.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/async/canceled.h"
#include "engine/web/web_request.h"
#include "platform/compression/gzip.h"
#include "platform/text/quoted.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

using engine::ScriptedWebTransport;
using engine::WebResponse;
using engine::test::EngineTest;
using Loader = LoadSerializedAsStringObjFromUrlTask<int>;

// The address without suffixes. Make() hands it to each loader, and the expected addresses are
// built from it.
constexpr const char* kDocument = "https://cdn.test/doc.json";
// The test world's wall clock starts at 2025-06-15 09:30 UTC.
constexpr const char* kTicksAtStart = "638855766000000000";

// {"v": n} -> n.
int ReadV(const std::string& text) { return nlohmann::json::parse(text).at("v").get<int>(); }

// Compares whole lines and not parts of them, so a document logged uncut or unescaped does not
// count as a match.
bool Logged(const std::vector<CapturingEngineLog::Line>& lines, const std::string& text) {
  for (const auto& line : lines)
    if (line.Text == text) return true;
  return false;
}

class UrlDocumentTest : public EngineTest {
 protected:
  InGameEventManager events{world.MainThread(), engine.log};
  // A reference to the transport the harness owns, so the tests script the same one the loaders
  // send through.
  ScriptedWebTransport& web = *engine.web;

  // ReadV is the loader's reader. It throws on a text that is not JSON, and one of the failure
  // cases relies on that.
  std::unique_ptr<Loader> Make(bool repeat, bool zipped) {
    return std::make_unique<Loader>(world, events, kDocument, repeat, zipped, &ReadV);
  }
  // Frames until the count-th request waits for its answer.
  void UntilAsked(size_t count) {
    // The count runs over all requests since the test began, so a loop has to pass the number sent
    // before plus one. Exactly one pending request means the next answer goes to the request just
    // made. A failed ASSERT leaves this helper and not the calling test.
    ASSERT_TRUE(RunUntil([&] { return web.Sent().size() == count && web.PendingCount() == 1; }, 10));
  }
  void UntilDone(const async::Task<int>& running) {
    ASSERT_TRUE(RunUntil([&] { return running.IsCompleted(); }, 10));
  }
};

TEST_F(UrlDocumentTest, TheAddressTakesTheGzipSuffixThenTheTickCountOfItsMaking) {
  // Both loaders are made before a frame has run, so they carry the same tick count. A tick is 100
  // nanoseconds counted from the start of year 1, which makes the start time 638855766000000000.
  const auto plain = Make(true, false);
  const auto zipped = Make(true, true);
  EXPECT_EQ(plain->Url(), std::string(kDocument) + "?r=" + kTicksAtStart);
  EXPECT_EQ(zipped->Url(), std::string(kDocument) + ".gz?r=" + kTicksAtStart);
  for (Loader* loader : {plain.get(), zipped.get()}) {
    const async::Task<int> running = loader->Run();
    UntilAsked(loader == plain.get() ? 1 : 2);
    // The second loader runs after frames have passed, yet it asks for the address fixed when it
    // was made.
    EXPECT_EQ(web.Sent().back().Url, loader->Url());
    EXPECT_EQ(web.Sent().back().Method, "GET");
    // The loader that asks for ".gz" unpacks the body itself, so its answer has to be compressed
    // here.
    web.Respond(200, loader == zipped.get() ? gzip::Compress(R"({"v": 1})") : R"({"v": 1})");
    UntilDone(running);
  }
  // The clock has moved on during the two runs, so a loader made now gets another tick count.
  EXPECT_NE(Make(true, false)->Url(), plain->Url()) << "a later task passes caches";
}

TEST_F(UrlDocumentTest, TheTextOfA2xxAnswerIsKeptAsReceivedAndRead) {
  struct Case {
    bool zipped;
    int code;
    const char* text;
  };
  // Mended: a plain document was logged whole, however long, its control bytes kept.
  const std::string hostile = "{\n\t\"v\": 10,\r\n \"pad\": \"" + std::string(100000, 'x') + "\"}\n";
  // The cases add a trailing newline, two-byte UTF-8 characters sent through gzip, a 2xx code
  // other than 200, and a body of over 100000 characters with line breaks and tabs. The last one
  // points into hostile, which outlives the loop.
  for (const Case c : {Case{false, 200, "{\"v\": 7}\n"}, Case{true, 200, "{\"v\": 8, \"name\": \"\xC3\xA9t\xC3\xA9\"}"},
                       Case{false, 203, R"({"v": 9})"}, Case{false, 200, hostile.c_str()}}) {
    SCOPED_TRACE(c.text);
    // Emptied so that a matching line can come from this case alone.
    engine.log->Clear();
    const size_t before = web.Sent().size();
    const auto loader = Make(false, c.zipped);
    const async::Task<int> running = loader->Run();
    UntilAsked(before + 1);
    web.Respond(c.code, c.zipped ? gzip::Compress(c.text) : std::string(c.text));
    UntilDone(running);
    ASSERT_TRUE(running.IsCompletedSuccessfully());
    EXPECT_EQ(running.Result(), ReadV(c.text));
    // The raw text is the unpacked one, byte for byte, including the trailing newline.
    EXPECT_EQ(loader->RawData(), c.text);
    // Checks both directions: the line has to be there for a plain document and missing for a
    // zipped one.
    EXPECT_EQ(Logged(engine.log->Lines(), loader->Url() + " answered " + Quoted(c.text)), !c.zipped)
        << "a plain document is logged, cut and escaped";
  }
}

TEST_F(UrlDocumentTest, AFailedAttemptIsLoggedAndTriedAgainASecondLaterAtTheSameAddress) {
  struct Case {
    const char* name;
    bool zipped;
    // A function and not a code with a body, because some cases send the head, a part of the body
    // and the end separately.
    std::function<void(ScriptedWebTransport&)> answer;
    std::string logged;  // after "<address> "
  };
  const std::vector<Case> cases = {
      {"an HTML error page", false, [](auto& w) { w.Respond(404, "<html><body>Not here</body></html>"); },
       "ContentDocumentError: the content network answered 404 Not Found"},
      // Mended: an error answer whose body parses was taken for the document.
      {"an error answer that parses", false, [](auto& w) { w.Respond(500, R"({"v": 1})"); },
       "ContentDocumentError: the content network answered 500 Internal Server Error"},
      {"a redirect", false, [](auto& w) { w.Respond(302, R"({"v": 1})"); },
       "ContentDocumentError: the content network answered 302"},
      {"no answer", false, [](auto& w) { w.Respond(WebResponse{0, {}, "Cannot connect to destination host", false}); },
       "ContentDocumentError: the content network gave no answer: Cannot connect to destination host"},
      // Mended: a transfer that broke off after its 2xx head was logged as that answer alone.
      {"a transfer that breaks off after a 2xx head", false,
       [](auto& w) {
         // The head announces 40 bytes, 4 of them arrive, and then the transfer ends with an
         // error. Both calls return true, so up to that point the loader is still taking the
         // answer.
         EXPECT_TRUE(w.RespondHead(200, 40));
         EXPECT_TRUE(w.RespondChunk(R"({"v")"));
         w.End(200, "Connection reset by peer");
       },
       "ContentDocumentError: the transfer broke off after the content network answered 200: Connection reset by peer"},
      {"a body past the bound", false,
       [](auto& w) {
         // One byte over the bound, 67108865 against 67108864, which is 64 times 1024 times 1024.
         // The announced length is enough: the head is refused before any of the body is sent.
         EXPECT_FALSE(w.RespondHead(200, static_cast<std::int64_t>(url_task_detail::kMaxDocumentBytes) + 1));
       },
       "ContentDocumentError: the document is larger than 67108864 bytes"},
      {"data that is not gzip", true, [](auto& w) { w.Respond(200, R"({"v": 1})"); }, "GzipError: "},
      {"a text that is no document", false, [](auto& w) { w.Respond(200, "<html></html>"); }, "parse_error: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t before = web.Sent().size();
    const auto loader = Make(true, c.zipped);
    const async::Task<int> running = loader->Run();
    UntilAsked(before + 1);
    c.answer(web);
    // 0.9 seconds stays inside the one-second wait. The 0.2 seconds further down bring the total
    // to 1.1, so the retry falls between the two checks.
    RunFor(0.9f);
    EXPECT_EQ(web.Sent().size(), before + 1) << "no new attempt within the second";
    // Taken before the retry is due, which shows that the failure is logged when it happens and
    // not along with the next attempt.
    const std::vector<std::string> errors = TakeErrors();
    ASSERT_EQ(errors.size(), 1u);
    // Compared from the start only, since the gzip and JSON errors go on with details of their
    // own.
    EXPECT_EQ(errors[0].rfind(loader->Url() + " " + c.logged, 0), 0u) << errors[0];
    RunFor(0.2f);
    ASSERT_EQ(web.Sent().size(), before + 2);
    EXPECT_EQ(web.Sent().back().Url, loader->Url());
    web.Respond(200, c.zipped ? gzip::Compress(R"({"v": 2})") : R"({"v": 2})");
    UntilDone(running);
    ASSERT_TRUE(running.IsCompletedSuccessfully());
    EXPECT_EQ(running.Result(), 2);
    // The text of the attempt that succeeded; nothing of the failed answer is left in it.
    EXPECT_EQ(loader->RawData(), R"({"v": 2})");
  }
}

TEST_F(UrlDocumentTest, WithoutRepeatTheFirstFailureFailsTheTaskASecondLater) {
  const auto loader = Make(false, false);
  const async::Task<int> running = loader->Run();
  UntilAsked(1);
  web.Respond(503, "busy");
  // The pause applies without repeat too: the task is still running after 0.9 seconds and has
  // failed at 1.1.
  RunFor(0.9f);
  EXPECT_FALSE(running.IsCompleted());
  RunFor(0.2f);
  ASSERT_TRUE(running.IsCompleted());
  EXPECT_EQ(loader->Status(), TaskStatus::Failed);
  // Result() throws the attempt's own error again, so a caller can tell the cause by its type.
  EXPECT_THROW(static_cast<void>(running.Result()), ContentDocumentError);
  EXPECT_EQ(web.Sent().size(), 1u);
  EXPECT_FALSE(loader->RawData());
  EXPECT_EQ(TakeErrors().size(), 2u) << "the attempt and the task's failure";
}

TEST_F(UrlDocumentTest, DestroyingTheGameCoreEndsTheTaskWithoutAnotherRequest) {
  struct Case {
    const char* when;
    bool destroyFirst;  // pushed before the answer comes
    int code;           // the answer
    bool completes;
  };
  // A retry task would go on asking, so destruction has to end it. It does so during the wait and
  // after a failure that follows it, but a good answer that comes after the event is still read
  // and completes the task.
  for (const Case c : {Case{"during the wait", false, 404, false}, Case{"before a failure", true, 404, false},
                       Case{"before a success", true, 200, true}}) {
    SCOPED_TRACE(c.when);
    const size_t before = web.Sent().size();
    const auto loader = Make(true, false);
    const async::Task<int> running = loader->Run();
    UntilAsked(before + 1);
    if (c.destroyFirst) events.PushEvent(GameCoreDestroyEvent{});
    web.Respond(c.code, R"({"v": 3})");
    // One frame hands the failed answer to the loader, so the event pushed next finds it in its
    // wait.
    Step();
    if (!c.destroyFirst) events.PushEvent(GameCoreDestroyEvent{});
    UntilDone(running);
    EXPECT_EQ(running.IsCompletedSuccessfully(), c.completes);
    // The task ends as canceled and not with the 404 error, so callers can tell a shutdown from a
    // failed download.
    if (!c.completes) {
      EXPECT_TRUE(async::IsCancellation(running.Exception()));
    }
    // Three times the retry wait, so a retry that was still scheduled would show up in the count.
    RunFor(3.0f);
    EXPECT_EQ(web.Sent().size(), before + 1);
    TakeErrors();
  }
}

}  // namespace
}  // namespace cairn
