#pragma once
// A fresh, empty folder for one test, removed with everything in it when the object goes.
// The name joins a tag, the process id and a per-process counter, so tests running in
// parallel (several test binaries, or ctest -j) never share a folder.

#include <filesystem>
#include <string>
#include <string_view>

namespace cairn::test {

class TempFolder {
 public:
  explicit TempFolder(std::string_view tag);
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// The whole content of a file a test's run wrote ("" when it cannot be read).
std::string FileText(const std::filesystem::path& path);

}  // namespace cairn::test
