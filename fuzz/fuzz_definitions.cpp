// Loads a definitions document from arbitrary text with the game's whole catalogue, as the
// game's start does. Any text either fails with a DefinitionsError or gives a store on which a
// game core can be built and every drop of the store rolls: the load refuses whatever a roll
// would fail on. Anything else (a failed roll, a crash, a roll that never ends, a sanitizer
// report) is a finding. The text is also read as one real number: where the short path takes
// it, it must give the full parser's double.

#include <bit>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <system_error>

#include "core/commands/command_data.h"
#include "core/defs/definition_catalogue.h"
#include "core/defs/definitions.h"
#include "core/defs/definitions_reader.h"
#include "core/formats/shared_logic_serializer.h"
#include "core/hash_helper.h"
#include "core/logging/logger.h"
#include "core/logic/shared_logic_core.h"
#include "core/logic/shared_logic_settings.h"
#include "core/modules/shared_logic_hash_maps.h"
#include "core/time/system_timer.h"
#include "logic/game_library.h"
#include "logic/items/drop_defs.h"

namespace {

class NoAnalytics final : public cairn::IAnalyticsEventHandler {
 public:
  void TrackEvent(const std::string&, const std::vector<std::pair<std::string, std::string>>&,
                  std::chrono::system_clock::time_point) override {}
};

class FixedTimer final : public cairn::SystemTimer {
 public:
  cairn::SharedLogicTimeStamp GetTimeStamp() override { return 2'000'000'000; }  // after every command
};

const cairn::DefinitionCatalogue& Catalogue() {
  static const cairn::DefinitionCatalogue catalogue = [] {
    cairn::DefinitionCatalogue c;
    cairn::RegisterGameDefinitionTypes(c);
    return c;
  }();
  return catalogue;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  (void)cairn::GameCodeLibrary();
  (void)Catalogue();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace cairn;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // A real the short path takes reads to the full parser's very double.
  if (double fast = 0; defs_reader::ReadShortDecimal(text, fast)) {
    double full = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), full);
    if (error != std::errc() || end != text.data() + text.size() ||
        std::bit_cast<uint64_t>(fast) != std::bit_cast<uint64_t>(full))
      std::abort();
  }
  std::shared_ptr<Definitions> defs;
  try {
    defs = std::make_shared<Definitions>(Definitions::FromDocument(text, Catalogue(), 1));
    CheckGameDefinitions(*defs);
  } catch (const DefinitionsError&) {
    return 0;
  }
  std::set<std::string> drops;
  for (const RootDiceDef* root : AllOrNone<RootDiceDef>(*defs)) drops.insert(root->DropId);
  if (drops.empty()) return 0;

  static const auto hashMaps = std::make_shared<SharedLogicHashMaps>(GameCodeLibrary());
  static const auto serializer = std::make_shared<SharedLogicSerializer>(*hashMaps);
  std::unique_ptr<SharedLogicCore> core;
  try {
    core = std::make_unique<SharedLogicCore>(std::make_shared<SharedLogicSettings>(
        serializer, std::make_shared<NullLoggerFactory>(), defs, hashMaps, std::make_shared<NoAnalytics>(), std::nullopt,
        std::make_shared<FixedTimer>()));
  } catch (const std::exception&) {
    return 0;  // what other modules' builders refuse is not this target's concern
  }
  const int32_t getDrop = HashHelper::ComputeMethodHash("CommonModules.DropModule", "GetDrop");
  int8_t number = 0;
  int64_t time = 1'000'000'000;
  for (int round = 0; round < 2; ++round) {  // the second round reaches a controlled drop's running cycle
    for (const std::string& drop : drops) {
      const CommandData command = CommandData::Create(SharedLogicTimeStamp{time += 1000}, ++number, getDrop,
                                                      CommandParams::value_type{serializer->Serialize<std::string>(drop)});
      const auto result = core->ProcessCommand<CommandResult<DropResult>, DropResult>(command);
      if (result.ResultCode != CommandResultCode::Success) {
        std::fprintf(stderr, "rolling %s: %s\n", drop.c_str(), std::string(CommandResultCodeName(result.ResultCode)).c_str());
        std::abort();
      }
      if (number == 120) return 0;  // before the sequence number wraps
    }
  }
  return 0;
}
