/*
 * Registers one shared builder under the red and blue crab paths, then declares the clip methods
 * their bodies need.
 */
#include "tests/support/client/plain_crabs.h"

#include "engine/app/application.h"
#include "engine/resources/resources.h"
#include "engine/scene/world.h"

namespace cairn {

void InstallCrabTemplates(engine::World& world) {
  engine::Resources& resources = world.App().Resources();
  for (const char* path : {kCrabRedTemplatePath, kCrabBlueTemplatePath}) resources.AddTemplate(path, BuildCrabTemplate);
  DeclareEnemyBodyClipMethods(world);
}

}  // namespace cairn
