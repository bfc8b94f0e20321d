#include "engine/engine_log.h"

#include <cstdio>
#include <string>

namespace cairn {

void StderrEngineLog::Write(EngineLogChannel /*channel*/, std::string_view line) {
  // The level name already leads the line, so the channel adds nothing to the text.
  std::string text(line);
  text.push_back('\n');
  std::lock_guard lock(mutex_);
  std::fwrite(text.data(), 1, text.size(), stderr);
}

std::shared_ptr<StderrEngineLog> StderrEngineLog::Shared() {
  static const auto instance = std::make_shared<StderrEngineLog>();
  return instance;
}

void CapturingEngineLog::Write(EngineLogChannel channel, std::string_view line) {
  std::lock_guard lock(mutex_);
  lines_.push_back(Line{channel, std::string(line)});
}

std::vector<CapturingEngineLog::Line> CapturingEngineLog::Lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

void CapturingEngineLog::Clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

}  // namespace cairn
