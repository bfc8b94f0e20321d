// Reads arbitrary text as "Environment.txt" of the data folder. Any input either names an
// environment exactly (white space around its name aside), or is Production with a problem that
// is one short line; anything else is a finding.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "client/boot/config.h"
#include "fuzz/fuzz_message.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using cairn::Config;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const Config::EnvironmentChoice choice = Config::ChooseEnvironment(text);
  if (choice.Problem.empty()) {
    const std::string_view name = Config::EnvironmentName(choice.Env);
    const std::size_t at = text.find(name);
    if (at == std::string_view::npos) std::abort();
    for (const std::string_view around : {text.substr(0, at), text.substr(at + name.size())}) {
      if (around.find_first_not_of(" \t\r\n\f\v") != std::string_view::npos) std::abort();
    }
  } else {
    if (choice.Env != Config::Environment::Production) std::abort();
    cairn::fuzzing::CheckMessage(choice.Problem);
  }
  return 0;
}
