// Reads arbitrary bytes as an NPC state config document, as an enemy's template is read. Any
// input is either refused with NpcTemplateError or read into a config whose composed records
// are all present and get their processors; anything else (another exception, a crash) is a
// finding.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "client/ai/npc/data_processor.h"
#include "client/ai/npc/npc_template_registry.h"
#include "client/ai/npc/npc_template_types.h"
#include "client/ai/npc/state_config_capabilities.h"

namespace {

const cairn::NpcTemplateRegistry& Registry() {
  static const cairn::NpcTemplateRegistry registry = [] {
    cairn::NpcTemplateRegistry r;
    cairn::RegisterNpcTemplateTypes(r);
    return r;
  }();
  return registry;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace cairn;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::shared_ptr<IStateConfig> config;
  try {
    config = Registry().ReadDocument<IStateConfig>("fuzz", text);
  } catch (const NpcTemplateError&) {
    return 0;
  }
  if (!config) std::abort();
  if (const auto* composed = dynamic_cast<const IComplexDataStateConfig*>(config.get())) {
    const auto records = composed->AllData();
    for (const auto& record : records) {
      if (!record) std::abort();
    }
    ConfigProcessorsProvider provider;
    provider.Init(*composed);
    if (provider.Count() > records.size()) std::abort();
    provider.ResetAll();
  }
  return 0;
}
