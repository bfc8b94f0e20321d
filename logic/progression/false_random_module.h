#pragma once
// Success rolls that feel fairer than plain chance: each named random remembers its failures
// and successes in a row; every failure raises its chance by the base chance, every success
// lowers it by a tenth.
//
// The rolls live in memory only: they are no saved state, take no part in the state hash and
// are gone when the core is rebuilt. The facade offers the roll as a direct call, outside the
// command path; since the command processor reseeds the logic random generator at every
// command, a roll between commands changes nothing that a later command computes.

#include <cstdint>
#include <string>

#include "core/di/inject.h"
#include "core/modules/module_declaration.h"
#include "core/modules/shared_module.h"
#include "core/random/shared_logic_random.h"
#include "core/records/record.h"
#include "core/records/value_types.h"

namespace cairn {

// One named random.
struct TemporaryRandomObject {
  std::string RandomId;
  float StartRandomValue = 0;  // the base chance, fixed by the first roll of the name
  int32_t RandomCounter = 0;   // failures since the last success
  int32_t SuccessResultInARow = 0;
};

// A small serialisable random record; nothing holds it.
struct RandomObject {
  float StartRandomValue = 0;
  int32_t RandomCounter = 0;
  CAIRN_RECORD(RandomObject, "CommonModules.RandomObject", Class, (0, StartRandomValue), (1, RandomCounter));
};

class FalseRandomModule final : public ISharedModule {
 public:
  CAIRN_MODULE(FalseRandomModule, "CommonModules.Modules.FalseRandomModule");
  using CairnInject = di::Inject<SharedLogicRandom&>;

  explicit FalseRandomModule(SharedLogicRandom& random) : _random(&random) {}

  // One roll of the named random (names compare exactly, case included). The first roll of a
  // name fixes its base chance; later calls ignore startValue. Draws one number.
  bool GetRandomTemporary(const std::string& randomId, float startValue);

  // The named randoms in the order they were first rolled.
  const List<TemporaryRandomObject>& TemporaryRandomObjects() const { return _temporaryRandomObjects; }

 private:
  SharedLogicRandom* _random;
  List<TemporaryRandomObject> _temporaryRandomObjects;
};

}  // namespace cairn
