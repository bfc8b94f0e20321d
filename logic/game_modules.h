#pragma once
// How a feature adds its logic modules to the game's code library: one call per module, from
// the feature's registration function, which the game's central list (logic/game_library.cpp)
// calls in a fixed order:
//
//   void RegisterItemsModules(GameModules modules) {
//     modules.Add<StoragesModule>()
//         .Add<StoragesSortingModule>()
//         .Add<PlayerInventoryModule>();
//   }
//
// Add<M>() is the whole registration of module M: the module with its commands, and for a
// stateful module its state type, the state's builder (the one M names with CairnStateBuilder,
// else a new default-constructed state) and both forms of the state: the binary one of clones,
// the session log and the wire, and the JSON one of the save. Nothing else needs to be called,
// so no module can reach a save without its format.

#include "core/modules/module_declaration.h"
#include "serialization/json/json_state_format.h"

namespace cairn {

class GameModules {
 public:
  // Every game library holds the cores' own command history in its saves, so its JSON form comes
  // with the first registration.
  explicit GameModules(CodeLibrary& library) : library_(&library) { json::InstallCoreJsonStateFormats(); }

  template <class M>
  GameModules& Add() {
    library_->AddModule<M>();
    if constexpr (module_detail::HasStateType<M>) json::InstallJsonStateFormat<typename M::StateType>();
    return *this;
  }

  template <class I>
  GameModules& AddServiceInstaller() {
    library_->AddServiceInstaller<I>();
    return *this;
  }

 private:
  CodeLibrary* library_;
};

}  // namespace cairn
