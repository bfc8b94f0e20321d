// A world static whose type has the same name as one in statics_test.cpp, each in its own file's
// anonymous namespace: the two are different types and must not share an entry.

#include "engine/scene/world.h"
#include "engine/scene/world_statics.h"

namespace cairn::engine::test {
namespace {

struct FileSlot {
  int Value = 2;
};

}  // namespace

int& OtherFilesSlot(World& world) { return world.Statics().Get<FileSlot>().Value; }

}  // namespace cairn::engine::test
