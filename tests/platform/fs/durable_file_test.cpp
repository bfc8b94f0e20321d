/*
 * Checks that a replaced file holds either its whole old or its whole new content, whether the
 * write succeeds, fails at some step, races with other threads or is killed. The fixture's tests
 * work in a temporary folder: they write through the durable-file functions, read the target back
 * and count the folder's entries, so a forgotten temporary shows up as one entry too many. The
 * kill test forks a child and inspects what it leaves behind. The last two tests need no disk, as
 * they only build errors and compare names.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/fs/durable_file.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/temp_folder.h"

namespace cairn {
namespace {

std::string ReadAll(const std::filesystem::path& path) {
  // Binary mode keeps every byte as stored. A file that cannot be opened reads as "", so an empty
  // result alone does not prove that the file exists.
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class DurableFile : public ::testing::Test {
 protected:
  // Counts the direct entries of the folder, subfolders included, without going into them.
  size_t FileCount() const {
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(dir_), {}));
  }
  test::TempFolder folder_{"durable"};
  // Initialised from folder_, so it must stay declared after it: members are initialised in the
  // order of their declaration.
  const std::filesystem::path& dir_ = folder_.Path();
};

TEST_F(DurableFile, CreatesAndReplacesWholeFilesLeavingNoTemporary) {
  const auto path = dir_ / "save.bin";
  WriteFileAtomically(path, std::string_view("first, longer content"));
  EXPECT_EQ(ReadAll(path), "first, longer content");
  WriteFileAtomically(path, std::string_view("second"));
  EXPECT_EQ(ReadAll(path), "second");
  WriteFileAtomically(path, std::string_view());
  EXPECT_EQ(ReadAll(path), "");
  const std::vector<std::byte> bytes{std::byte{0}, std::byte{0xFF}};
  WriteFileAtomically(path, std::span<const std::byte>(bytes));
  // The explicit length keeps the zero byte; built from the literal alone, the string would end at
  // that zero and be empty.
  EXPECT_EQ(ReadAll(path), std::string("\0\xFF", 2));
  EXPECT_EQ(FileCount(), 1u);
}

// A disk that fills midway: the temporary takes some bytes, then the write is refused.
TEST_F(DurableFile, FailureLeavesTheOldFileAndReportsTheStep) {
  const auto path = dir_ / "save.bin";
  WriteFileAtomically(path, std::string_view("good"));
  try {
    // The text below has 34 bytes against a limit of 8, so the write cannot finish. The limit
    // object is local to the try block and is destroyed by unwinding before the handler runs.
    const test::FileSizeLimit limit(8);
    WriteFileAtomically(path, std::string_view("new content, longer than the limit"));
    ADD_FAILURE() << "write succeeded";
  } catch (const DurableWriteError& e) {
    EXPECT_EQ(e.Step(), "write");
    EXPECT_EQ(e.ErrorNumber(), EFBIG);
    EXPECT_FALSE(e.Replaced());
    EXPECT_NE(std::string(e.what()).find("save.bin"), std::string::npos);
  }
  EXPECT_EQ(ReadAll(path), "good");
  EXPECT_EQ(FileCount(), 1u) << "the temporary is removed";
}

TEST_F(DurableFile, RenameFailureRemovesTheTemporary) {
  // A folder in the way of the target: the bytes are written, the rename is refused.
  const auto path = dir_ / "taken";
  // The inner folder makes the target a folder that is not empty, which a rename cannot replace
  // with a file.
  std::filesystem::create_directories(path / "inside");
  try {
    WriteFileAtomically(path, std::string_view("x"));
    ADD_FAILURE() << "write succeeded";
  } catch (const DurableWriteError& e) {
    EXPECT_EQ(e.Step(), "rename");
  }
  // The one entry is "taken" itself; "inside" lies a level deeper and is not counted.
  EXPECT_EQ(FileCount(), 1u);
  EXPECT_THROW(WriteFileAtomically(dir_ / "no_such_folder" / "save.bin", std::string_view("x")), DurableWriteError);
}

TEST_F(DurableFile, ConcurrentWritersNeverMixTheirBytes) {
  const auto path = dir_ / "save.bin";
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      // Each thread has its own letter and length: thread 2 writes 10002 times 'c'. Bytes of two
      // writers in one file would therefore show as two letters.
      const std::string content(10000 + t, static_cast<char>('a' + t));
      for (int i = 0; i < 25; ++i) WriteFileAtomically(path, content);
    });
  }
  for (auto& thread : threads) thread.join();
  const std::string result = ReadAll(path);
  // Without this check an empty file would pass the next comparison, as a string of zero
  // characters equals it. The shortest content written is 10000 bytes.
  ASSERT_GE(result.size(), 10000u);
  EXPECT_EQ(result, std::string(result.size(), result[0]));
  EXPECT_EQ(FileCount(), 1u);
}

TEST_F(DurableFile, ReplacingKeepingTheOldLeavesItUnderATemporaryName) {
  const auto path = dir_ / "save.bin";
  EXPECT_FALSE(ReplaceFileKeepingOld(path, "first, longer content")) << "no old file to keep";
  EXPECT_EQ(ReadAll(path), "first, longer content");
  const std::optional<std::filesystem::path> old = ReplaceFileKeepingOld(path, "second");
  ASSERT_TRUE(old);
  EXPECT_EQ(ReadAll(path), "second");
  EXPECT_EQ(ReadAll(*old), "first, longer content");
  EXPECT_TRUE(IsDurableWriteTemporary(*old, path)) << "a start-up clears what a kill left";
  EXPECT_EQ(FileCount(), 2u);

  // Emptied, the old file is written again as the next temporary.
  ASSERT_TRUE(EmptyFile(*old));
  EXPECT_EQ(std::filesystem::file_size(*old), 0u);
  // The target and the spare trade places: "second" ends up under the spare's name, so the path
  // returned is the one passed in.
  EXPECT_EQ(ReplaceFileKeepingOld(path, "third", &*old), old);
  EXPECT_EQ(ReadAll(path), "third");
  EXPECT_EQ(ReadAll(*old), "second");
  // A spare that holds anything is not written over: it goes, and a new temporary is made.
  const std::optional<std::filesystem::path> fresh = ReplaceFileKeepingOld(path, "fourth", &*old);
  ASSERT_TRUE(fresh);
  EXPECT_NE(fresh, old);
  EXPECT_FALSE(std::filesystem::exists(*old));
  EXPECT_EQ(ReadAll(*fresh), "third");
  EXPECT_EQ(ReadAll(path), "fourth");
  EXPECT_FALSE(EmptyFile(dir_)) << "only a regular file is emptied";
}

// A writer killed at any moment leaves either the old or the new content, never a torn file:
// the flushed write and the plain replacements alike.
TEST_F(DurableFile, KilledWriterNeverLeavesATornFile) {
  using Writer = void (*)(const std::filesystem::path&, std::string_view);
  // All three share one function pointer type. The lambda can convert to it only because it
  // captures nothing, which is why the path it keeps between calls is a static.
  const Writer writers[] = {
      &WriteFileAtomically, &ReplaceFile, [](const std::filesystem::path& path, std::string_view bytes) {
        // Lives in the child: the parent never calls this writer, so each fork starts with no
        // spare.
        static std::optional<std::filesystem::path> spare;
        std::optional<std::filesystem::path> old = ReplaceFileKeepingOld(path, bytes, spare ? &*spare : nullptr);
        // Forgotten after every call, and kept again below only if the old file could be emptied,
        // since a spare must be empty to be reused.
        spare.reset();
        if (old && EmptyFile(*old)) spare = old;
      }};
  const char* const names[] = {"flushed write", "plain replacement", "replacement keeping the old"};
  const auto path = dir_ / "save.bin";
  // The two contents differ in letter and in length, so a shortened or mixed file equals neither.
  const std::string a(200000, 'a');
  const std::string b(150000, 'b');
  WriteFileAtomically(path, a);
  for (int round = 0; round < 9; ++round) {
    // Nine rounds give each writer three turns with different delays: the first one is killed
    // after about 5, 26 and 47 milliseconds.
    const Writer write = writers[round % 3];
    SCOPED_TRACE(names[round % 3]);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The loop has no end condition; the kill ends it. It begins with b because the file already
      // holds a, so the first write changes the content.
      for (int i = 0;; ++i) write(path, i % 2 == 0 ? b : a);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5 + round * 7));
    ::kill(child, SIGKILL);
    // Waiting for the child makes sure it is gone before the folder is read; otherwise a write
    // could still be under way during the checks.
    int status = 0;
    ::waitpid(child, &status, 0);
    const std::string content = ReadAll(path);
    ASSERT_TRUE(content == a || content == b) << "torn file of " << content.size() << " bytes";
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
      // A kill may leave temporaries, but only under names that the clean-up recognises. They are
      // deleted here so that the next round starts with the target alone.
      if (entry.path() != path) {
        EXPECT_TRUE(IsDurableWriteTemporary(entry.path(), path)) << entry.path();
        std::filesystem::remove(entry.path());
      }
    }
  }
}

// Mended: temporaries of a killed writer stayed for good, one more with every kill.
TEST_F(DurableFile, LeftoverTemporariesOfOneTargetAreRemovedAndNothingElse) {
  for (const char* name : {"save.bin", "save.bin.tmp.12.3.4", "save.bin.tmp.99.1.0", "save.bin.corrupt-1",
                           "other.bin.tmp.1.2.3", "save.bin.tmpfoo"}) {
    // Each file holds its own name as content, so reading the target at the end shows that it was
    // not touched.
    std::ofstream(dir_ / name) << name;
  }
  std::vector<std::filesystem::path> removed = RemoveDurableWriteTemporaries(dir_ / "save.bin");
  // A folder is listed in no particular order, so the paths are sorted before they are compared.
  std::sort(removed.begin(), removed.end());
  EXPECT_EQ(removed, (std::vector<std::filesystem::path>{dir_ / "save.bin.tmp.12.3.4", dir_ / "save.bin.tmp.99.1.0"}));
  EXPECT_EQ(FileCount(), 4u);
  EXPECT_EQ(ReadAll(dir_ / "save.bin"), "save.bin");
}

TEST_F(DurableFile, MovingToAFreeNameNeverReplacesAFile) {
  std::ofstream(dir_ / "log") << "first";
  std::string error;
  EXPECT_EQ(MoveToFreeName(dir_ / "log", dir_ / "log.failed", error), dir_ / "log.failed");
  std::ofstream(dir_ / "log") << "second";
  EXPECT_EQ(MoveToFreeName(dir_ / "log", dir_ / "log.failed", error), dir_ / "log.failed-2");
  EXPECT_EQ(ReadAll(dir_ / "log.failed"), "first");
  EXPECT_EQ(ReadAll(dir_ / "log.failed-2"), "second");
  // Both earlier moves took "log" away, so there is nothing left to move, and the reason comes
  // back through error.
  EXPECT_FALSE(MoveToFreeName(dir_ / "log", dir_ / "log.failed", error));
  EXPECT_NE(error.find("cannot be moved aside"), std::string::npos) << error;
}

// Mended: only the folder flush failing after the rename was reported as a failed save.
TEST(DurableWriteErrors, AFailedFolderFlushSaysTheNewContentIsInPlace) {
  // The step's name tells the two cases apart: the folder is flushed after the rename, so the new
  // content is already in place, while a failed rename leaves the target as it was.
  const DurableWriteError flush("/d/save.bin", "flush folder", EIO);
  EXPECT_TRUE(flush.Replaced());
  EXPECT_TRUE(std::string(flush.what()).starts_with("saved /d/save.bin, but flushing its folder failed")) << flush.what();
  const DurableWriteError rename("/d/save.bin", "rename", EACCES);
  EXPECT_FALSE(rename.Replaced());
  EXPECT_TRUE(std::string(rename.what()).starts_with("could not save /d/save.bin: rename failed")) << rename.what();
}

TEST(DurableFileNames, TemporaryNamesAreRecognised) {
  EXPECT_TRUE(IsDurableWriteTemporary("/d/save.bin.tmp.12.3.4", "/d/save.bin"));
  EXPECT_FALSE(IsDurableWriteTemporary("/d/save.bin", "/d/save.bin"));
  // The file name fits, but the folder is another one: both must match the target.
  EXPECT_FALSE(IsDurableWriteTemporary("/e/save.bin.tmp.12.3.4", "/d/save.bin"));
  EXPECT_FALSE(IsDurableWriteTemporary("/d/other.tmp.1", "/d/save.bin"));
}

}  // namespace
}  // namespace cairn
