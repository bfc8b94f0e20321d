#pragma once
// Asset collections and the resources manager. A collection is a typed list of engine objects or
// assets (object templates, sprites, view roots, balance and settings records) looked up by name
// or by type; the resources manager is the framework's registry of them.
//
//   auto* prefabs = resources.GetCollection<PrefabsCollection>();   // registered, else built in
//   engine::GameObject* tree = prefabs->GetObject("Workbench");      // a "~Workbench" cube if absent
//   resources.GetCollection<SettingsCollection>([&](auto settings) { ... });  // now and later ones
//
// Collections that live in a scene register themselves when the engine creates them; one that is
// not registered (or whose scene went) is loaded from the app's built-in resources under its
// class's simple name, and that copy is not registered. Collection classes are declared to the
// type registry, which tells a registered collection's class even after its scene went.
//
// Elements are held as the engine holds them: engine objects weakly (engine::Ref, so a destroyed
// one reads as missing), assets shared. Lookups by name match the element's name exactly
// (case-sensitive, no trimming), first in list order; missing elements are passed over. Lookups by
// type give the first element that is of the class or derives from it.
//
// Main thread only.

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/engine_log.h"
#include "engine/resources/asset.h"
#include "engine/resources/resources.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "framework/architecture/architecture_manager.h"
#include "framework/architecture/framework_log.h"
#include "framework/architecture/object_text.h"
#include "framework/services/handler_list.h"
#include "framework/types/type_registry.h"

namespace cairn::architecture {

namespace detail {
template <class T>
constexpr bool IsEngineObject = std::is_base_of_v<engine::EngineObject, T>;
// How a collection holds an element: engine objects weakly, assets shared.
template <class T>
using AssetSlot = std::conditional_t<IsEngineObject<T>, engine::Ref<T>, std::shared_ptr<T>>;

template <class T>
engine::Loaded<T> Get(const AssetSlot<T>& slot) {
  if constexpr (IsEngineObject<T>) {
    return slot.Get();
  } else {
    return slot;
  }
}
template <class TObject, class T>
engine::Loaded<TObject> As(const engine::Loaded<T>& element) {
  if constexpr (IsEngineObject<T>) {
    return dynamic_cast<TObject*>(element);
  } else {
    return std::dynamic_pointer_cast<TObject>(element);
  }
}
template <class TObject, class T>
engine::Loaded<TObject> FirstOf(const std::vector<AssetSlot<T>>& slots) {
  for (const AssetSlot<T>& slot : slots) {
    if (auto found = As<TObject, T>(Get<T>(slot))) return found;
  }
  return nullptr;
}
template <class T>
engine::Loaded<T> FirstNamed(const std::vector<AssetSlot<T>>& slots, std::string_view name) {
  for (const AssetSlot<T>& slot : slots) {
    if (auto element = Get<T>(slot); element && element->Name() == name) return element;
  }
  return nullptr;
}
}  // namespace detail

// The mark of every collection (IAssetsCollection<>), and a collection of T.
template <class T = void>
class IAssetsCollection;

template <>
class IAssetsCollection<void> {
 public:
  CAIRN_INTERFACE(IAssetsCollection, "Architecture.Resources.IAssetsCollection");
  virtual ~IAssetsCollection() = default;
};

template <class T>
class IAssetsCollection : public IAssetsCollection<> {
 public:
  using Element = engine::Loaded<T>;
  // The element named assetName; none when absent.
  virtual Element GetObject(std::string_view assetName) = 0;
  // The first element that is a TObject; none when absent.
  template <class TObject>
  engine::Loaded<TObject> GetObject() {
    return detail::FirstOf<TObject, T>(Slots());
  }

 protected:
  virtual const std::vector<detail::AssetSlot<T>>& Slots() const = 0;
};

// A collection that keeps its elements in a list set by the code that builds it (the engine's
// editor, in the game this was written for).
template <class T>
class ListedAssetsCollection : public IAssetsCollection<T> {
 public:
  using typename IAssetsCollection<T>::Element;
  using Slot = detail::AssetSlot<T>;
  using IAssetsCollection<T>::GetObject;

  const std::vector<Slot>& AssetsList() const noexcept { return assetsList_; }
  void SetAssetsList(std::vector<Slot> assets) { assetsList_ = std::move(assets); }

 protected:
  ListedAssetsCollection() = default;
  explicit ListedAssetsCollection(std::vector<Slot> assets) : assetsList_(std::move(assets)) {}
  const std::vector<Slot>& Slots() const override { return assetsList_; }

 private:
  std::vector<Slot> assetsList_;
};

class ResourcesManager {
 public:
  explicit ResourcesManager(engine::World& world) : world_(world) {}
  ResourcesManager(const ResourcesManager&) = delete;
  ResourcesManager& operator=(const ResourcesManager&) = delete;

  // The first registered collection that is a T (a component or an asset class declared to the
  // type registry); when there is none, or it has been destroyed, one loaded from the built-in
  // resources at the class's simple name (not registered); none when neither exists.
  // With createAction: calls it with that collection when there is one, and with every T added
  // later, and returns none. The listener stays for the manager's life: each such call adds one.
  template <class T>
  engine::Loaded<T> GetCollection(std::function<void(engine::Loaded<T>)> createAction = {}) {
    static_assert(std::is_base_of_v<IAssetsCollection<>, T>, "GetCollection takes collection classes");
    const types::Type type = Declared(types::TypeOf<T>(), typeid(T));
    engine::Loaded<T> found = nullptr;
    for (const Entry& entry : assetsCollectionList_) {
      if (!type->IsAssignableFrom(entry.Type)) continue;
      if (entry.IsAlive()) found = Typed<T>(entry);
      break;
    }
    // The resources' collection is optional: asked only where one is registered, so its absence
    // is no missing resource to warn of.
    if (engine::Resources& resources = world_.App().Resources(); !found && resources.Contains(type->Name())) {
      found = resources.Load<T>(type->Name());
    }
    if (!createAction) return found;
    if (found) createAction(found);
    OnCollectionAdded().Add(HandlerList<IAssetsCollection<>&>::HandlerType::Of([this, createAction](IAssetsCollection<>& added) {
      if (dynamic_cast<T*>(&added) == nullptr) return;
      for (auto it = assetsCollectionList_.rbegin(); it != assetsCollectionList_.rend(); ++it) {
        if (it->Collection == &added) return createAction(Typed<T>(*it));
      }
    }));
    return nullptr;
  }

  // Registers a collection: logs "Add Collection " and its text form, lists it (again when it is
  // listed already) and raises OnCollectionAdded. A scene collection is held weakly, an asset
  // collection shared. Its class must be declared to the type registry.
  template <class C>
    requires(std::is_base_of_v<engine::Component, C> && std::is_base_of_v<IAssetsCollection<>, C>)
  void AddCollection(C& collection) {
    Add({&collection, Declared(types::ApplicationTypes().RuntimeTypeOf(collection), typeid(collection)),
         engine::Ref<engine::EngineObject>(&collection), nullptr},
        ObjectText(collection));
  }
  template <class C>
    requires std::is_base_of_v<IAssetsCollection<>, C>
  void AddCollection(const std::shared_ptr<C>& collection) {
    if (!collection) throw std::invalid_argument("A collection to register is missing.");
    Add({collection.get(), Declared(types::ApplicationTypes().RuntimeTypeOf(*collection), typeid(*collection)), {},
         collection},
        ObjectText(*collection));
  }

  HandlerList<IAssetsCollection<>&>& OnCollectionAdded() { return onCollectionAdded_; }

 private:
  struct Entry {
    IAssetsCollection<>* Collection = nullptr;
    types::Type Type = nullptr;
    engine::Ref<engine::EngineObject> Component;  // a scene collection
    std::shared_ptr<IAssetsCollection<>> Asset;   // an asset collection
    bool IsAlive() const { return Asset != nullptr || static_cast<bool>(Component); }
  };

  template <class T>
  static engine::Loaded<T> Typed(const Entry& entry) {
    if constexpr (detail::IsEngineObject<T>) {
      return dynamic_cast<T*>(entry.Collection);
    } else {
      return std::dynamic_pointer_cast<T>(entry.Asset);
    }
  }
  static types::Type Declared(types::Type type, const std::type_info& cppType);
  void Add(Entry entry, const std::string& text);

  engine::World& world_;
  std::vector<Entry> assetsCollectionList_;  // in registration order
  HandlerList<IAssetsCollection<>&> onCollectionAdded_;
};

// A collection on a scene object.
template <class T>
class BaseAssetsCollection : public engine::Behaviour, public ListedAssetsCollection<T> {
 public:
  using typename ListedAssetsCollection<T>::Element;
  using typename ListedAssetsCollection<T>::Slot;
  using ListedAssetsCollection<T>::GetObject;
  using ListedAssetsCollection<T>::AssetsList;

  Element GetObject(std::string_view assetName) final { return Find(assetName); }

 protected:
  BaseAssetsCollection() = default;
  BaseAssetsCollection(const BaseAssetsCollection&) = default;

  // Registers the collection with the architecture manager's resources manager.
  void Awake() override;

  // The element named objectName: an empty name is an error, a missing element in the list is
  // an error ("Null Object") and is passed over, a name not found a warning ("Null prefab: ").
  virtual Element Find(std::string_view objectName);
};

// A collection of the engine's components; its hooks run before the models'.
template <class T>
class ComponentAssetsCollection : public BaseAssetsCollection<T> {
 public:
  static constexpr int ExecutionOrder = ExecutionOrderConstants::ComponentAssetsCollection;

 protected:
  ComponentAssetsCollection() = default;
  ComponentAssetsCollection(const ComponentAssetsCollection&) = default;
};

// Object templates by name. A template that is not there is stood in for by a new cube in the
// current scene named "~" and the name, so the missing piece shows where it was wanted.
class PrefabsCollection : public ComponentAssetsCollection<engine::GameObject> {
 public:
  CAIRN_TYPE(PrefabsCollection, "Architecture.Resources.PrefabsCollection", types::Interfaces<IAssetsCollection<>>);
  using ComponentAssetsCollection::GetObject;

  PrefabsCollection() = default;
  PrefabsCollection(const PrefabsCollection&) = default;

  // The template named name alone, without the stand-in cube; none when absent.
  engine::GameObject* GetObjectInternal(std::string_view name) { return BaseAssetsCollection::Find(name); }
  // The TCast component of the template (or of the stand-in cube), added when it has none.
  template <class TCast>
  TCast* GetObject(std::string_view name) {
    return Cast<TCast>(*Find(name));
  }

 protected:
  engine::GameObject* Find(std::string_view objectName) override;

  template <class TCast>
  static TCast* Cast(engine::GameObject& object) {
    if (TCast* component = object.GetComponent<TCast>()) return component;
    return &object.AddComponent<TCast>();
  }
};

class SpriteComponentCollection : public ComponentAssetsCollection<engine::Sprite> {
 public:
  CAIRN_TYPE(SpriteComponentCollection, "Architecture.Resources.SpriteComponentCollection",
             types::Interfaces<IAssetsCollection<>>);
  SpriteComponentCollection() = default;
  SpriteComponentCollection(const SpriteComponentCollection&) = default;

  std::shared_ptr<engine::Sprite> ToSprite(std::string_view name) { return GetObject(name); }
};

// Elements loaded from the built-in resources below a folder, on every request.
template <class T>
class ResourcesAssetsCollection : public IAssetsCollection<T> {
 public:
  using typename IAssetsCollection<T>::Element;
  using IAssetsCollection<T>::GetObject;

  ResourcesAssetsCollection(engine::World& world, std::string folder) : world_(world), folder_(std::move(folder)) {}

  Element GetObject(std::string_view assetName) override { return Find(assetName); }

 protected:
  // Loads folder/objectName each time, and lists what it loaded (again when it is listed).
  virtual Element Find(std::string_view objectName);
  const std::vector<detail::AssetSlot<T>>& Slots() const override { return assetsList_; }

 private:
  engine::World& world_;
  std::string folder_;
  std::vector<detail::AssetSlot<T>> assetsList_;
};

// A settings asset that lists records; its lines go to the log it was given (stderr without one).
template <class T>
class ScriptableAssetsCollection : public engine::Asset, public ListedAssetsCollection<T> {
 public:
  using typename ListedAssetsCollection<T>::Element;
  using typename ListedAssetsCollection<T>::Slot;
  using ListedAssetsCollection<T>::GetObject;
  using ListedAssetsCollection<T>::AssetsList;

  // Not read by the framework.
  std::string Directory;

  void SetLog(std::shared_ptr<EngineLog> log) { log_ = log ? std::move(log) : StderrEngineLog::Shared(); }

  Element GetObject(std::string_view assetName) override { return Find(assetName); }

 protected:
  explicit ScriptableAssetsCollection(std::vector<Slot> assets = {}, std::shared_ptr<EngineLog> log = nullptr)
      : ListedAssetsCollection<T>(std::move(assets)) {
    SetLog(std::move(log));
  }

  // An empty name is an error naming the collection's class; a name not found gives none quietly.
  virtual Element Find(std::string_view objectName) {
    if (objectName.empty()) {
      log_->LogError("[" + ClassText(typeid(*this)) + "]::Find::Null Or Empty objectName");
      return nullptr;
    }
    return detail::FirstNamed<T>(AssetsList(), objectName);
  }

 private:
  std::shared_ptr<EngineLog> log_;
};

// ---- templates ----

template <class T>
void BaseAssetsCollection<T>::Awake() {
  AbstractArchitectureManager* architecture = AbstractArchitectureManager::Instance(GetWorld());
  if (architecture == nullptr) {
    throw std::logic_error("An asset collection was created before the architecture manager.");
  }
  if (const auto& resources = architecture->GetResourcesManager()) resources->AddCollection(*this);
}

template <class T>
auto BaseAssetsCollection<T>::Find(std::string_view objectName) -> Element {
  engine::World& world = GetWorld();
  if (objectName.empty()) {
    LogError(world, "[MonoAssetsCollection]::GetPrefab::No Prefab " + std::string(objectName));
    return nullptr;
  }
  for (const Slot& slot : AssetsList()) {
    if (!detail::Get<T>(slot)) {
      LogError(world, "Null Object");
      break;
    }
  }
  if (Element found = detail::FirstNamed<T>(AssetsList(), objectName)) return found;
  LogWarning(world, "Null prefab: " + std::string(objectName));
  return nullptr;
}

template <class T>
auto ResourcesAssetsCollection<T>::Find(std::string_view objectName) -> Element {
  if (objectName.empty()) {
    LogError(world_, "[PrefabsManager]::GetPrefab::No Prefab " + std::string(objectName));
    return nullptr;
  }
  const std::string path = folder_.empty() ? std::string(objectName) : folder_ + "/" + std::string(objectName);
  Element loaded = world_.App().Resources().template Load<T>(path);
  if (!loaded) {
    LogWarning(world_, "[PrefabsManager]::Null prefab: " + std::string(objectName));
    return nullptr;
  }
  assetsList_.push_back(detail::AssetSlot<T>(loaded));
  return loaded;
}

}  // namespace cairn::architecture
