// A redraw of the abilities catalogue's grid of active abilities once its tiles are grown: the
// list only grows and its tiles are reused, so the redraw allocates nothing. Two fed lions on
// guard act, so that the tiles measured are filled ones, not the empty row of a game without pets.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "bench/allocation_counter.h"
#include "bench/engine_bench_world.h"
#include "client/ui/pets/pet_abilities_views.h"
#include "client/ui/pets/pets_install.h"
#include "client/ui/ui_windows_manager.h"
#include "engine/ui/canvas.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/building_module_cmd.h"
#include "logic/commands/members/pets_module_cmd.h"
#include "logic/commands/members/player_inventory_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "logic/items/player_inventory_module.h"
#include "logic/pets/pets_abilities.h"
#include "logic/pets/pets_module.h"
#include "tests/support/client/local_game.h"

namespace cairn::ui {
namespace {

void BM_ActiveAbilitiesRedraw(benchmark::State& state) {
  engine::bench::FramedWorld w;
  testsupport::LocalGame game(w.world);
  engine::ui::CreateCanvas(w.world);
  InstallPetsScreens(w.world);
  Commands& cmd = game.Facade();
  MemberOf<StoragesModuleCmd>(cmd).Add(0, "pet_enclosure_lvl_1", 1, 0, 1.0f);
  MemberOf<BuildingModuleCmd>(cmd).SpendAndApplyOnFoundationBuild("location_home_opened_region", "pet_enclosure_lvl_1", 0, 10, 8);
  auto& pets = MemberOf<PetsModuleCmd>(cmd);
  for (const auto& [item, slot] : {std::pair<const char*, int32_t>{"food_meat_fried", 0}, {"food_water", 1}}) {
    MemberOf<StoragesModuleCmd>(cmd).Add(0, item, 5, 0, 1.0f);
    pets.SetItemForProvision(slot, 0, MemberOf<PlayerInventoryModuleCmd>(cmd).Get().GetIndexOf(item));
  }
  for (int i = 0; i < 2; ++i) pets.CreatePet(GameItemHashName("lion_adult"));
  pets.FeedPets();
  pets.WaterPets();
  // Seen before they go on guard: a tile of an unseen ability plays its reveal at each draw,
  // which is no redraw's cost.
  for (int i = 0; i < 4; ++i) {
    const PetState* unseen = pets->GetAbilitiesInfoProvider().GetPetWithUnseenAbilities();
    if (unseen == nullptr) break;
    pets.MarkPetAbilitiesAsSeen(unseen->PetId);
  }
  for (int i = 0; i < 2; ++i) pets.TryTransferPetElement(0, i, 1);
  if (pets->GetAbilitiesInfoProvider().GetActivePetsAbilities().empty()) {
    state.SkipWithError("no pet acts: the tiles would be empty");
    return;
  }
  PetsAbilitiesPopUp& popUp = UiWindowsManager::Instance(w.world).GetOrCreate<PetsAbilitiesPopUp>();
  popUp.Show();
  for (int i = 0; i < 10; ++i) w.Step();
  ActiveAbilitiesView& active = *popUp._activeAbilitiesView;
  active.Redraw();  // grown
  if (active.ActiveAbilities().empty()) {
    state.SkipWithError("the acting abilities are not drawn");
    return;
  }
  const std::size_t allocationsBefore = cairn::bench::AllocationsOnThisThread();
  for (auto _ : state) active.Redraw();
  const double perRedraw = static_cast<double>(cairn::bench::AllocationsOnThisThread() - allocationsBefore) /
                           static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
  state.counters["redraw_allocations"] = perRedraw;
  if (perRedraw > 0.0) state.SkipWithError("a redraw of grown ability tiles allocated");
}
BENCHMARK(BM_ActiveAbilitiesRedraw);

}  // namespace
}  // namespace cairn::ui
