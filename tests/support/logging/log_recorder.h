#pragma once
// A logger factory for tests that keeps every entry it is given.

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "core/logging/logger.h"

namespace cairn::test {

// A logger factory that keeps every entry as "{Level} {text}"; any thread.
class LogRecorder {
 public:
  LogRecorder();
  ILoggerFactory& Factory() const { return *factory_; }
  std::shared_ptr<ILoggerFactory> SharedFactory() const { return factory_; }
  std::vector<std::string> Entries() const;
  // Entries that contain text.
  std::vector<std::string> Matching(std::string_view text) const;
  bool Contains(std::string_view text) const { return !Matching(text).empty(); }
  void Clear();

 private:
  struct Shared {
    mutable std::mutex Mutex;
    std::vector<std::string> Entries;
  };
  std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
  std::shared_ptr<ILoggerFactory> factory_;
};

}  // namespace cairn::test
