#pragma once
// The engine's log: three channels (plain, warning, error) that each take whole lines. What a
// channel does with a line is the sink's business; the logic only chooses the channel.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace cairn {

// Exception: an error that is a caught exception (crash reporting hears these).
enum class EngineLogChannel : std::uint8_t { Plain, Warning, Error, Exception };

class EngineLog {
 public:
  virtual ~EngineLog() = default;

  // Writes one line (without its line break) to a channel. May be called from any thread.
  virtual void Write(EngineLogChannel channel, std::string_view line) = 0;

  void Log(std::string_view line) { Write(EngineLogChannel::Plain, line); }
  void LogWarning(std::string_view line) { Write(EngineLogChannel::Warning, line); }
  void LogError(std::string_view line) { Write(EngineLogChannel::Error, line); }
  void LogException(std::string_view line) { Write(EngineLogChannel::Exception, line); }
};

// The default sink: every channel goes to stderr, one whole line per write.
class StderrEngineLog final : public EngineLog {
 public:
  void Write(EngineLogChannel channel, std::string_view line) override;

  // One process-wide instance, so lines from several loggers never interleave.
  static std::shared_ptr<StderrEngineLog> Shared();

 private:
  std::mutex mutex_;
};

// Keeps every line with its channel, for tests and diagnostics.
class CapturingEngineLog final : public EngineLog {
 public:
  struct Line {
    EngineLogChannel Channel;
    std::string Text;
    bool operator==(const Line&) const = default;
  };

  void Write(EngineLogChannel channel, std::string_view line) override;

  std::vector<Line> Lines() const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<Line> lines_;
};

}  // namespace cairn
