/*
 * Gives logic-core tests one object, CoreKit, that holds what a core needs around it. A test makes
 * the kit, gets a core from NewCore or builds one from Settings, and makes its commands with
 * CommandId and Cmd. It can then move Timer and read Log through the kit, because the settings are
 * given the same shared objects.
 */
#pragma once
// Building logic cores over a fake library for the tests: settings with a manual clock, a
// logger factory that keeps every entry, the test serializer, and command records by name.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/commands/command_data.h"
#include "core/hash_helper.h"
#include "core/logic/shared_logic_core.h"
#include "core/logic/shared_logic_settings.h"
#include "core/modules/shared_logic_hash_maps.h"
#include "core/time/system_timer.h"
#include "tests/support/logic_core/capturing_logger.h"
#include "tests/support/logic_core/fake_modules.h"

namespace cairn::testsupport {

class ManualTimer final : public SystemTimer {
 public:
  SharedLogicTimeStamp GetTimeStamp() override { return Now; }
  // Time stands still until a test assigns a new value here.
  int64_t Now = 1'000'000;
};

class NullAnalytics final : public IAnalyticsEventHandler {
 public:
  void TrackEvent(const std::string&, const std::vector<std::pair<std::string, std::string>>&,
                  std::chrono::system_clock::time_point) override {}
};

struct CoreKit {
  explicit CoreKit(const CodeLibrary& library = FakeLibrary());

  std::shared_ptr<SharedLogicSettings> Settings(std::optional<ModuleStateList> save = std::nullopt,
                                                std::shared_ptr<Definitions> defs = nullptr) const;
  // Passes no definitions; a test that needs them builds its core from Settings.
  std::unique_ptr<SharedLogicCore> NewCore(std::optional<ModuleStateList> save = std::nullopt) const {
    return std::make_unique<SharedLogicCore>(Settings(std::move(save)));
  }

  std::shared_ptr<SharedLogicHashMaps> HashMaps;
  std::shared_ptr<TestSerializer> Serializer = std::make_shared<TestSerializer>();
  std::shared_ptr<std::vector<std::string>> Log = std::make_shared<std::vector<std::string>>();
  // Stays below Log: the constructor builds it from Log, and members are initialised in
  // declaration order.
  std::shared_ptr<ILoggerFactory> Loggers;
  std::shared_ptr<ManualTimer> Timer = std::make_shared<ManualTimer>();
  std::shared_ptr<IAnalyticsEventHandler> Analytics = std::make_shared<NullAnalytics>();
};

inline int32_t CommandId(std::string_view module, std::string_view method) {
  return HashHelper::ComputeMethodHash(module, method);
}

// number comes before time here, the reverse of CommandData::Create. Each argument is serialized
// as its own deduced type, so text has to be passed as a std::string: a literal would deduce a
// char array.
template <class... A>
CommandData Cmd(int8_t number, int64_t time, int32_t id, const A&... args) {
  if constexpr (sizeof...(A) == 0) {
    return CommandData::Create(time, number, id);
  } else {
    const TestSerializer s;
    return CommandData::Create(time, number, id, CommandParams::value_type{s.Serialize<A>(args)...});
  }
}

// The modules hash folded by hand from the states in the order given.
int32_t FoldHashes(const std::vector<int32_t>& hashes);

}  // namespace cairn::testsupport
