/*
 * Registers collections once their class is known to the type registry, and stands a cube in for a
 * missing object template.
 */
#include "framework/architecture/assets_collections.h"

#include "core/hashing/comparer_not_found_error.h"
#include "engine/render/primitives.h"

namespace cairn::architecture {

types::Type ResourcesManager::Declared(types::Type type, const std::type_info& cppType) {
  if (type == nullptr) {
    throw std::logic_error("The collection class " + TypeDisplayName(cppType) +
                           " is not declared to the type registry; declare it and list it in its assembly.");
  }
  return type;
}

void ResourcesManager::Add(Entry entry, const std::string& text) {
  LogInfo(world_, "Add Collection " + text);
  IAssetsCollection<>& collection = *entry.Collection;
  // Listed before the event is raised: the listener that GetCollection adds searches this list for
  // the new collection's entry.
  assetsCollectionList_.push_back(std::move(entry));
  onCollectionAdded_.Raise(collection);
}

engine::GameObject* PrefabsCollection::Find(std::string_view objectName) {
  // The base logs the miss first. The cube is not listed, so asking twice for a missing
  // "Workbench" makes two cubes.
  if (engine::GameObject* found = BaseAssetsCollection::Find(objectName)) return found;
  engine::GameObject& cube = engine::CreatePrimitive(GetWorld(), engine::PrimitiveType::Cube);
  cube.SetName("~" + std::string(objectName));
  return &cube;
}

}  // namespace cairn::architecture
