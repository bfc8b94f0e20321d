/*
 * Makes a test's folder under the system's temporary directory, deletes it again, and reads whole
 * files back.
 */
#include "tests/support/temp_folder.h"

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

namespace cairn::test {

TempFolder::TempFolder(std::string_view tag) {
  static std::atomic<unsigned> counter{0};
  path_ = std::filesystem::temp_directory_path() /
          ("cairn-" + std::string(tag) + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  // Process ids recur, so an earlier run that ended without its destructor may have left files
  // under this same name.
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
  // Failures go into ec and are dropped, since an exception leaving a destructor would end the
  // process.
  std::error_code ec;
  // A test may have taken the write right away to provoke a failure.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
  std::filesystem::remove_all(path_, ec);
}

std::string FileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace cairn::test
