/*
 * Registers a factory for the character settings; what it builds carries the default values from
 * the header.
 */
#include "client/character/input/character_object.h"

#include <memory>
#include <string>

#include "engine/resources/resources.h"

namespace cairn {

void RegisterCharacterObject(engine::Resources& resources) {
  resources.AddAsset(std::string(CharacterObject::kResourcePath), [] { return std::make_shared<CharacterObject>(); });
}

}  // namespace cairn
