// Reads the pets module's state and a pet from arbitrary bytes. Any input either fails with a
// SerializationError or gives a record whose bytes read back to the same bytes; anything else
// is a finding. A state that reads also has its storages shrunk and grown as a grade would, with
// every pet of a storage still in it afterwards or handed back.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "core/formats/formats.h"
#include "fuzz/fuzz_round_trip.h"
#include "logic/pets/pets_state.h"

namespace {

void Shrink(cairn::Nullable<cairn::PetsStorage>& storage, int32_t size) {
  if (!storage || !storage->Elements || storage->Elements->size() > 4096) return;
  const int32_t before = storage->GetFilledCount();
  const cairn::List<int32_t> displaced = storage->Resize(size);
  if (storage->GetFilledCount() + static_cast<int32_t>(displaced.size()) != before) std::abort();
  if (storage->Elements->size() != static_cast<size_t>(std::max(size, 0))) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace cairn;
  using fuzzing::RoundTrips;
  std::span<const std::byte> input(reinterpret_cast<const std::byte*>(data), size);
  PetState pet;
  RoundTrips(input, pet);
  PetsModuleState state;
  if (RoundTrips(input, state) && state.PetsStorages) {
    const int32_t to = size == 0 ? 0 : static_cast<int32_t>(data[0] % 8) - 1;
    Shrink(state.PetsStorages->MainStorage, to);
    Shrink(state.PetsStorages->GuardStorage, to + 1);
    Shrink(state.PetsStorages->RestStorage, to / 2);
    Shrink(state.PetsStorages->CompanionStorage, 0);
  }
  return 0;
}
