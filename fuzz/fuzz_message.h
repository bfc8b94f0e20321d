#pragma once
// The check the readers of outside text share: a message that quotes what they read (an error,
// a log line) is one short line, whatever the text held. Every quote is cut and escaped, so no
// control byte survives and no message grows with its input; anything else aborts.

#include <cstddef>
#include <cstdlib>
#include <string_view>

namespace cairn::fuzzing {

// Far above what a few quotes of their 120 bytes and the words around them take.
inline constexpr std::size_t kMaxMessageBytes = 2048;

inline void CheckMessage(std::string_view message) {
  if (message.size() > kMaxMessageBytes) std::abort();
  for (const char c : message) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) std::abort();
  }
}

}  // namespace cairn::fuzzing
