// The partial download of a bundle file: what each answer does to the partial file, its move to
// the cache name once whole, and the answers that must append nothing.

#include "client/resources/partial_download_handler.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/async/main_loop.h"
#include "engine/web/web_request.h"
#include "platform/fs/read_file.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/temp_folder.h"

namespace cairn {
namespace {

namespace fs = std::filesystem;

// Byte i is 'a' + (i * 7) % 26, so the bytes run a, h, o, v, c and the pattern repeats after 26. A
// piece written at the wrong place shows up in a comparison unless it is off by a multiple of 26,
// and the resume points used here (1000, 3000, 3500) are not such multiples.
std::string FileOf(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>('a' + (i * 7) % 26);
  return bytes;
}

std::string Read(const fs::path& path) { return ReadRegularFile(path, 1 << 20).Content.value_or("<none>"); }

class PartialDownloadHandlerTest : public engine::test::EngineTest {
 public:
  const std::string bundle = FileOf(5000);
  // The 5000 must match the length of bundle and the total that Answer206 writes, and the 7 must
  // match the "_7" of final. Members are initialised in the order they are declared, so base has
  // to stand before partial and final.
  const BundleInfo info{"items", 7, 0, 5000, {}};
  const fs::path base = engine.dataFolder / "GameData/Ab/items";
  const fs::path partial = base.string() + "~";
  const fs::path final = base.string() + "_7";
  engine::ScriptedWebTransport& web = *engine.web;

  // Opening the stream truncates, so a partial file left by an earlier case is replaced, not
  // extended. The temporary stream closes at the end of its statement, so the bytes are written
  // out before a handler is made.
  void WritePartial(std::size_t bytes) {
    fs::create_directories(base.parent_path());
    std::ofstream(partial, std::ios::binary) << bundle.substr(0, bytes);
  }
  // A handler reports the partial file's length before any request is sent, so a test calls
  // WritePartial first. A second handler stands for a later attempt, which has just the file on
  // disk to go by.
  std::shared_ptr<PartialDownloadHandler> Handler() {
    return std::make_shared<PartialDownloadHandler>(base, info, world.Log());
  }
  // One request through the handler, answered by script; the outcome taken in.
  std::unique_ptr<engine::WebRequest> Exchange(const std::shared_ptr<PartialDownloadHandler>& handler,
                                               const std::function<void()>& answer) {
    auto request = std::make_unique<engine::WebRequest>(app.Web(), mainLoop, "https://cdn.example/ab/Android/items.7.bundle");
    request->downloadHandler = handler;
    request->SendWebRequest();
    // The script answers the request that is now open, so it has to run after SendWebRequest and
    // before the Step that takes the outcome in.
    answer();
    Step();
    return request;
  }
  // The end of a range is inclusive: 500 bytes from 3000 give "bytes 3000-3499/5000". The body
  // must not be empty, because the subtraction of 1 would then put the end before the start, or
  // wrap round when first is 0.
  void Answer206(std::size_t first, const std::string& body) {
    // A refused head ends the exchange there.
    if (!web.RespondHead(206, static_cast<std::int64_t>(body.size()),
                         {{"Content-Range", "bytes " + std::to_string(first) + "-" +
                                                std::to_string(first + body.size() - 1) + "/5000"}}))
      return;
    web.RespondChunk(body);
    web.End(206);
  }
};

TEST_F(PartialDownloadHandlerTest, AWholeFileFromByteZeroIsMovedToItsCacheNameReplacingAnOldOne) {
  fs::create_directories(base.parent_path());
  // The cache name is taken beforehand, so the final comparison with bundle also proves that the
  // move overwrites.
  std::ofstream(final) << "an older download of this version";
  const auto handler = Handler();
  EXPECT_EQ(handler->CurrentDownloadedBytes(), 0);
  EXPECT_EQ(handler->TotalFileLength(), 5000);
  const auto request = Exchange(handler, [&] { web.Respond(200, bundle); });
  EXPECT_EQ(request->Result(), engine::WebRequestResult::Success);
  EXPECT_TRUE(handler->FullLoaded());
  EXPECT_TRUE(handler->Error().empty());
  EXPECT_FALSE(fs::exists(partial));
  EXPECT_EQ(Read(final), bundle);
}

TEST_F(PartialDownloadHandlerTest, APartialFileResumesFromItsLengthAndAShortOneWaitsForTheNextRequest) {
  WritePartial(3000);
  const auto first = Handler();
  EXPECT_EQ(first->CurrentDownloadedBytes(), 3000);
  // 3000 + 500 makes 3500 of 5000 bytes: not whole, but no error either, so the partial file stays
  // and the second handler below starts from 3500.
  Exchange(first, [&] { Answer206(3000, bundle.substr(3000, 500)); });
  EXPECT_FALSE(first->FullLoaded());
  EXPECT_TRUE(first->Error().empty()) << "a short file is kept for the next request";
  EXPECT_EQ(Read(partial), bundle.substr(0, 3500));

  const auto second = Handler();
  EXPECT_EQ(second->CurrentDownloadedBytes(), 3500);
  Exchange(second, [&] { Answer206(3500, bundle.substr(3500)); });
  EXPECT_TRUE(second->FullLoaded());
  EXPECT_EQ(Read(final), bundle);
}

TEST_F(PartialDownloadHandlerTest, AFileThatEndsEmptyOrTooLongIsDeletedSoTheNextAttemptStartsAtZero) {
  const auto empty = Handler();
  // Nothing received for a bundle of 5000 bytes is an error, unlike the short file of the test
  // above, which is kept.
  Exchange(empty, [&] { web.Respond(200, ""); });
  EXPECT_EQ(empty->Error(), "File is empty or too large");
  EXPECT_FALSE(fs::exists(partial));

  WritePartial(1000);
  const auto tooLong = Handler();
  // 1000 bytes on disk, 4000 from the bundle and 14 trailing ones make 5014, over the 5000
  // expected. The excess is not cut off: the whole partial file goes, and nothing reaches the
  // cache name.
  Exchange(tooLong, [&] { Answer206(1000, bundle.substr(1000) + "trailing bytes"); });
  EXPECT_EQ(tooLong->Error(), "File is empty or too large");
  EXPECT_FALSE(tooLong->FullLoaded());
  EXPECT_FALSE(fs::exists(partial));
  EXPECT_FALSE(fs::exists(final));
}

// An empty bundle has nothing to receive: completed with nothing, it is whole.
TEST_F(PartialDownloadHandlerTest, AnEmptyBundleIsWholeWithNothingReceived) {
  const auto handler = std::make_shared<PartialDownloadHandler>(base, BundleInfo{"items", 7, 0, 0, {}}, world.Log());
  EXPECT_EQ(handler->CurrentDownloadedBytes(), 0);
  // No request is made; completion is called directly. The expected size is 0 here, so the same
  // zero bytes that fail a 5000-byte bundle count as whole, and an empty file appears under the
  // cache name.
  handler->CompleteContent();
  EXPECT_TRUE(handler->FullLoaded());
  EXPECT_EQ(handler->Error(), "");
  EXPECT_FALSE(fs::exists(partial));
  EXPECT_EQ(Read(final), "");
}

// Only an answer that continues the file is written into it: an error page or a range from
// elsewhere appended into the middle of a bundle would spoil every later resume.
TEST_F(PartialDownloadHandlerTest, OnlyAnAnswerThatContinuesThePartialFileIsAppended) {
  struct Case {
    std::string Label;
    // The fixture is passed in, so the table's lambdas can reach web, bundle and Answer206 without
    // capturing anything.
    std::function<void(PartialDownloadHandlerTest&)> Answer;
    bool Taken;
  };
  const std::vector<Case> cases = {
      {"an error page", [](auto& t) { t.web.Respond(503, "<html>Service Unavailable</html>"); }, false},
      {"a not-found page", [](auto& t) { t.web.Respond(404, "not found"); }, false},
      {"a 206 of another range", [](auto& t) { t.Answer206(0, t.bundle); }, false},
      {"a 206 that says no range", [](auto& t) { EXPECT_FALSE(t.web.RespondHead(206, 4000)); }, false},
      {"a 206 from the partial file's length", [](auto& t) { t.Answer206(1000, t.bundle.substr(1000)); }, true},
      {"the whole file as 200", [](auto& t) { t.web.Respond(200, t.bundle); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Label);
    // Without this, the file moved by one taken case could satisfy the comparison of the next.
    // WritePartial likewise puts the partial file back to 1000 bytes for each case.
    fs::remove(final);
    WritePartial(1000);
    const auto handler = Handler();
    const auto request = Exchange(handler, [&] { c.Answer(*this); });
    if (c.Taken) {
      EXPECT_TRUE(handler->FullLoaded());
      EXPECT_EQ(Read(final), bundle) << "a whole file restarts the partial one from byte 0";
    } else {
      // The 503 and 404 pages end with the same result as the two bad ranges: the refusal is
      // reported as a failure to process the data.
      EXPECT_EQ(request->Result(), engine::WebRequestResult::DataProcessingError) << request->Error();
      EXPECT_FALSE(handler->FullLoaded());
      EXPECT_FALSE(handler->Error().empty()) << "a failed attempt";
      EXPECT_EQ(handler->CurrentDownloadedBytes(), 1000);
      EXPECT_EQ(Read(partial), bundle.substr(0, 1000)) << "nothing appended";
    }
  }
}

TEST_F(PartialDownloadHandlerTest, APartialFileLongerThanTheBundleIsStartedAfresh) {
  // Left by another version of the bundle, which was larger.
  fs::create_directories(base.parent_path());
  // These 6000 bytes begin with exactly the 5000 of bundle, because a byte depends on its index
  // alone. The last comparison therefore fails if the old tail of 1000 bytes survives.
  std::ofstream(partial, std::ios::binary) << FileOf(6000);
  const auto handler = Handler();
  EXPECT_EQ(handler->CurrentDownloadedBytes(), 0);
  // A range from byte 0 is accepted here because the count went back to 0; the same answer is
  // refused above when 1000 bytes are already there.
  Exchange(handler, [&] { Answer206(0, bundle); });
  EXPECT_TRUE(handler->FullLoaded());
  EXPECT_EQ(Read(final), bundle);
}

// Mended: a signed start read as a range that begins before the file ("bytes -5-10/100" as -5).
TEST(ContentRangeTest, TheFirstByteOfARange) {
  EXPECT_EQ(ContentRangeStart("bytes 1000-4999/5000"), 1000);
  EXPECT_EQ(ContentRangeStart("bytes 0-0/*"), 0);
  // A bad header gives nullopt and not 0, since 0 is a valid start. The list covers a missing
  // range or start, another unit, no dash, a letter, signed starts and a doubled space.
  for (const char* bad : {"", "bytes */5000", "bytes -5/10", "items 1-2/3", "bytes 12", "bytes x-2/3",
                          "bytes -5-10/100", "bytes +5-10/100", "bytes  5-10/100"})
    EXPECT_EQ(ContentRangeStart(bad), std::nullopt) << bad;
}

// Mended: the error, and the log line that quotes it, held the server's Content-Range whole
// (100 KB with its control bytes kept).
TEST_F(PartialDownloadHandlerTest, AHostileRangeIsQuotedShortAndEscapedInTheError) {
  WritePartial(1000);
  const auto handler = Handler();
  // The start, 5, is not 1000, so the head is refused. The quote keeps 120 characters, "bytes 5-"
  // (8) and 112 nines, then "..."; the control bytes stand beyond that cut, and the full length of
  // 100015 is given as a number.
  const std::string hostile = "bytes 5-" + std::string(100000, '9') + "\x01\n/5000";
  Exchange(handler, [&] { EXPECT_FALSE(web.RespondHead(206, 10, {{"Content-Range", hostile}})); });
  const std::string& error = handler->Error();
  EXPECT_EQ(error, "The answer 206 covers \"bytes 5-" + std::string(112, '9') + "...\" (" +
                       std::to_string(hostile.size()) + " bytes), not what follows byte 1000");
}

}  // namespace
}  // namespace cairn
