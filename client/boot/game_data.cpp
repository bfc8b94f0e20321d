#include "client/boot/game_data.h"

#include <typeindex>

#include "logic/commands/command_facade.h"

namespace cairn::game_data_detail {

void AddCommandWrappers(di::ServiceCollection& services, const std::shared_ptr<CommandFacadeBase>& facade) {
  if (!facade) throw std::invalid_argument("absent singleton instance for the command facade's members");
  for (const CommandFacadeBase::WrapperInfo& wrapper : facade->Wrappers()) {
    // The member lives inside the facade: the registration shares the facade's ownership.
    services.Add({di::ServiceKey(*wrapper.Type), di::TypeDisplayName(*wrapper.Type), di::ServiceLifetime::Singleton,
                  std::shared_ptr<void>(facade, wrapper.Object), nullptr, {}});
  }
}

}  // namespace cairn::game_data_detail
