// The save file: replaced before the command returns, made durable by the flusher soon after as
// the flushed generation beside it.

#include "core/executors/save_file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/fs/durable_file.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/temp_folder.h"

namespace cairn {
namespace {

using namespace std::chrono_literals;

// A path that cannot be opened gives an empty string, because the stream iterator then equals the
// end iterator at once. Comparing the result with non-empty text therefore also proves that the
// file exists. Binary mode keeps the bytes as they are on disk.
std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Keeps the Error channel alone, in log order, so that lines on other channels cannot upset the
// counts the tests assert.
std::vector<std::string> Errors(const CapturingEngineLog& log) {
  std::vector<std::string> lines;
  for (const auto& line : log.Lines()) {
    if (line.Channel == EngineLogChannel::Error) lines.push_back(line.Text);
  }
  return lines;
}

class SaveFileTest : public ::testing::Test {
 protected:
  // Declaration order matters: path_ is built from folder_, and flushed_ from path_. A SaveFile is
  // a local of the test body, so it is destroyed, with whatever it flushes at its end, before the
  // fixture removes the folder.
  test::TempFolder folder_{"save-file"};
  std::filesystem::path path_ = folder_.Path() / "save.bin";
  std::filesystem::path flushed_ = FlushedSavePath(path_);
  std::shared_ptr<CapturingEngineLog> log_ = std::make_shared<CapturingEngineLog>();
};

TEST_F(SaveFileTest, TheSaveIsInPlaceAtOnceAndTheLastOfABurstIsFlushedBesideIt) {
  EXPECT_EQ(flushed_.filename(), "save.bin.flushed");
  // A delay far longer than the test: only Flush makes the flusher act.
  SaveFile file(path_, log_, SaveDurability{.FlushDelay = 1h});
  // Reading back inside the loop shows that each save is in place when Write returns. All five
  // writes fall within the one-hour delay, so the single Flush below has generation 5 to make
  // durable and the first four are skipped.
  for (int generation = 1; generation <= 5; ++generation) {
    file.Write("generation " + std::to_string(generation));
    EXPECT_EQ(ReadAll(path_), "generation " + std::to_string(generation));
  }
  EXPECT_FALSE(std::filesystem::exists(flushed_)) << "nothing flushed while the delay runs";
  EXPECT_TRUE(file.Flush());
  EXPECT_EQ(ReadAll(flushed_), "generation 5");
  // A spare is tolerated, not required: the loop asserts nothing when the folder holds just the
  // save and its flushed generation.
  for (const auto& entry : std::filesystem::directory_iterator(folder_.Path())) {
    if (entry.path() == path_ || entry.path() == flushed_) continue;
    EXPECT_TRUE(IsDurableWriteTemporary(entry.path(), path_) && entry.file_size() == 0)
        << "by the flush the old saves are gone but for one emptied spare: " << entry.path();
  }
  EXPECT_TRUE(file.Flush()) << "nothing new to flush";
  EXPECT_TRUE(Errors(*log_).empty());
}

TEST_F(SaveFileTest, TheFlusherActsByItselfAfterTheDelayAndAtTheEnd) {
  {
    SaveFile file(path_, log_, SaveDurability{.FlushDelay = 0ms});
    file.Write("soon");
    // The flusher's own pace; Flush only waits for it here, since the delay is over at once.
    EXPECT_TRUE(file.Flush());
    EXPECT_EQ(ReadAll(flushed_), "soon");
  }
  {
    // The flushed file still says "soon" from the block above. With an hour's delay and no call to
    // Flush, the new text can reach it through the destructor alone, which is why the check stands
    // after the closing brace.
    SaveFile file(path_, log_, SaveDurability{.FlushDelay = 1h});
    file.Write("at the end");
    file.Write("at the very end");
  }
  EXPECT_EQ(ReadAll(flushed_), "at the very end") << "the end flushes what is pending";
  // A default-constructed directory_iterator is the end iterator, so the distance is the number of
  // entries. Unlike the check after a plain Flush, this one leaves no room for an emptied spare.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.Path()), {}), 2)
      << "the end leaves the save and its flushed generation alone";
}

// A text handed over whole is the flusher's: what comes back is a buffer to fill next, the text a
// later write superseded before the flusher took it, or the one the flusher is done with.
TEST_F(SaveFileTest, TextsHandedOverComeBackAsBuffersForTheNext) {
  SaveFile file(path_, log_, SaveDurability{.FlushDelay = 1h});
  const std::string first(1000, 'a');
  const std::string second(2000, 'b');
  // The argument is a fresh copy, so that first keeps its size for the comparison below. Nothing
  // was pending before this write, so no capacity is expected of the result.
  EXPECT_TRUE(file.WriteOwned(std::string(first)).empty());
  // The flusher is still waiting, so the first text is pending when the second arrives. The second
  // supersedes it, and its buffer comes back cleared but with room for at least 1000 characters.
  std::string back = file.WriteOwned(std::string(second));
  EXPECT_TRUE(back.empty());
  EXPECT_GE(back.capacity(), first.size()) << "the superseded text's buffer";
  EXPECT_EQ(ReadAll(path_), second);
  EXPECT_TRUE(file.Flush());
  EXPECT_EQ(ReadAll(flushed_), second);
  // The returned buffer is refilled and handed straight back. The bound checked next is 2000, the
  // length of the text just flushed, not the 1000 of the buffer passed in here.
  back = file.WriteOwned(std::move(back.assign("third")));
  EXPECT_TRUE(back.empty());
  EXPECT_GE(back.capacity(), second.size()) << "the flushed text's buffer";
  // "third" is still pending here, so Write supersedes a text that came through WriteOwned, and
  // the flush yields "fourth".
  file.Write(std::string_view("fourth"));
  EXPECT_TRUE(file.Flush());
  EXPECT_EQ(ReadAll(path_), "fourth");
  EXPECT_EQ(ReadAll(flushed_), "fourth");
  {
    const test::FileSizeLimit limit(8);
    std::string refused = "longer than the limit allows";
    // std::move is just a cast, so refused can still be read afterwards: WriteOwned must not take
    // the text until the write has succeeded. The 28 characters exceed the limit of 8 bytes.
    EXPECT_THROW(file.WriteOwned(std::move(refused)), DurableWriteError);
    EXPECT_EQ(refused, "longer than the limit allows") << "a text that was not written stays the caller's";
  }
  EXPECT_EQ(ReadAll(path_), "fourth");
}

TEST_F(SaveFileTest, AFailedFlushIsLoggedOnceAndTheSaveStaysInPlace) {
  std::filesystem::create_directory(flushed_);  // nothing can be renamed over a folder
  SaveFile file(path_, log_, SaveDurability{.FlushDelay = 1h});
  file.Write("one");
  EXPECT_FALSE(file.Flush());
  // The second failure is what puts the logging to the test: two flushes fail, yet the count below
  // must be one.
  file.Write("two");
  EXPECT_FALSE(file.Flush());
  EXPECT_EQ(ReadAll(path_), "two");
  const std::vector<std::string> errors = Errors(*log_);
  // An ASSERT, because errors[0] is read next and would be out of range on an empty vector.
  ASSERT_EQ(errors.size(), 1u) << "one line until a flush succeeds again";
  EXPECT_NE(errors[0].find("may not survive a power cut"), std::string::npos) << errors[0];

  // remove deletes a directory just when it is empty. With the obstacle gone, the same SaveFile
  // recovers on its next write and flush, without being reopened.
  std::filesystem::remove(flushed_);
  file.Write("three");
  EXPECT_TRUE(file.Flush());
  EXPECT_EQ(ReadAll(flushed_), "three");
}

TEST_F(SaveFileTest, AFailedWriteKeepsThePreviousSaveAndSaysSo) {
  SaveFile file(path_, log_, SaveDurability{.FlushDelay = 1h});
  file.Write("kept");
  {
    const test::FileSizeLimit limit(8);  // as a full disk would
    EXPECT_THROW(file.Write("new content, longer than the limit"), DurableWriteError);
  }
  EXPECT_EQ(ReadAll(path_), "kept");
  const std::vector<std::string> errors = Errors(*log_);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("the previous save is kept"), std::string::npos) << errors[0];
  // "kept" has been pending since before the failed write, as the delay is an hour. The failure
  // must neither replace it nor cancel it, so this flush still has it to make durable.
  EXPECT_TRUE(file.Flush());
  EXPECT_EQ(ReadAll(flushed_), "kept") << "a write that failed is not handed to the flusher";
}

}  // namespace
}  // namespace cairn
