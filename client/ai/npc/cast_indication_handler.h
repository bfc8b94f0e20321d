#pragma once
// The ground markings of one NPC's telegraphed attacks, pooled per marking template name. A new
// marking is a copy of the template made under the NPC's root at local (0, 0.1, 0), switched
// off; a returned one goes back under the root, keeping where it is in the world, with its own
// rotation again, switched off. At most 10 idle markings are kept per name; those beyond are
// destroyed.
//
//   CastIndicationHandler cast(npc.GetTransform());
//   ICastIndicator* marking = cast.GetOrCreateIndicator("[vfx]_castEffect_Red");
//   ...
//   cast.ReturnIndicator(*marking);
//
// A template that cannot be loaded, or one without a marking component, gives no marking; the
// first failure of a name is logged as a content error. A marking not out of this handler
// (returned already, or never taken here) is ignored on return. Main thread only.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/engine_object.h"
#include "engine/scene/object_pool.h"

namespace cairn {

class ICastIndicator;
namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class CastIndicationHandler {
 public:
  static constexpr std::size_t kMaxIdlePerName = 10;

  explicit CastIndicationHandler(engine::Transform& root);
  ~CastIndicationHandler();
  CastIndicationHandler(const CastIndicationHandler&) = delete;
  CastIndicationHandler& operator=(const CastIndicationHandler&) = delete;

  // An idle marking of that template, else a new one; none when none can be made.
  ICastIndicator* GetOrCreateIndicator(const std::string& name);
  void ReturnIndicator(ICastIndicator& indicator);

  // Idle markings of that name (0 for a name never asked for).
  std::size_t IdleCount(std::string_view name) const;
  // Reads null once the handler is gone: for what hands markings back later.
  std::weak_ptr<CastIndicationHandler*> Handle() const { return _self; }

 private:
  using Pool = engine::ObjectPool<engine::Ref<ICastIndicator>>;

  Pool& PoolOf(const std::string& name);
  engine::Ref<ICastIndicator> CreatePooledItem(const std::string& name);
  void OnReturnedToPool(engine::Ref<ICastIndicator>& indicator);
  static void OnDestroyPoolObject(engine::Ref<ICastIndicator>& indicator);
  const engine::GameObject* FindIndicator(const std::string& name);

  std::shared_ptr<CastIndicationHandler*> _self;
  engine::Ref<engine::Transform> _root;
  std::map<std::string, std::unique_ptr<Pool>, std::less<>> _indicators;
  // Null for a name whose template could not be loaded.
  std::map<std::string, const engine::GameObject*, std::less<>> _prefabsCache;
  // The markings out, with the name each was taken for.
  std::map<const ICastIndicator*, std::pair<engine::Ref<ICastIndicator>, std::string>> _out;
};

}  // namespace cairn
