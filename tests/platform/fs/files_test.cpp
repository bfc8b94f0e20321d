// Whole-file reads of outside files, and the lock of a data folder.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/fs/folder_lock.h"
#include "platform/fs/read_file.h"
#include "tests/support/temp_folder.h"

namespace cairn {
namespace {

namespace fs = std::filesystem;

TEST(ReadRegularFile, ReadsRegularFilesWithinTheLimitAndRefusesEverythingElse) {
  const test::TempFolder folder("read-file");
  const fs::path& dir = folder.Path();
  std::ofstream(dir / "small") << "12345";
  // Nothing ever writes to this FIFO, so a reader that opened it in the ordinary blocking way
  // would hang here instead of refusing it.
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  fs::create_symlink(dir / "small", dir / "link");

  // The limit is inclusive: five bytes pass a limit of 5, and the same file is refused below with
  // a limit of 4.
  EXPECT_EQ(ReadRegularFile(dir / "small", 5).Content, std::optional<std::string>("12345"));
  EXPECT_EQ(ReadRegularFile(dir / "link", 5).Content, std::optional<std::string>("12345")) << "a link is followed";
  EXPECT_TRUE(ReadRegularFile(dir / "none", 5).Missing);
  struct Refused {
    fs::path Path;
    std::string Problem;
  };
  for (const Refused& r : {Refused{dir / "small", "it is larger than 4 bytes"},
                           Refused{dir / "fifo", "it is a FIFO, not a regular file"},
                           Refused{dir, "it is a folder, not a file"},
                           Refused{"/dev/zero", "it is a character device, not a regular file"}}) {
    const FileRead read = ReadRegularFile(r.Path, 4);
    EXPECT_FALSE(read.Content) << r.Path;
    // A refused path exists, so it must not be reported as missing.
    EXPECT_FALSE(read.Missing);
    EXPECT_TRUE(read.Problem.starts_with(r.Problem)) << read.Problem;
  }
}

TEST(FolderLock, OneHolderAtATime) {
  const test::TempFolder folder("lock");
  std::string error;
  std::optional<FolderLock> first = FolderLock::TryLock(folder.Path(), error);
  ASSERT_TRUE(first) << error;
  // The second attempt comes from the same process and is still refused, so no child process is
  // needed to test the lock.
  EXPECT_FALSE(FolderLock::TryLock(folder.Path(), error));
  EXPECT_EQ(error, "it is locked by another process");
  FolderLock moved = std::move(*first);
  // Destroys the moved-from lock, which must not release the folder that its successor now holds.
  first.reset();
  EXPECT_FALSE(FolderLock::TryLock(folder.Path(), error)) << "the moved lock still holds";
  { FolderLock gone = std::move(moved); }
  // The lock went with the scope above. The one taken here is a temporary and is released at the
  // end of this statement.
  EXPECT_TRUE(FolderLock::TryLock(folder.Path(), error)) << error;
  EXPECT_FALSE(FolderLock::TryLock(folder.Path() / "missing", error));
  EXPECT_TRUE(error.starts_with("it cannot be opened: ")) << error;
}

}  // namespace
}  // namespace cairn
