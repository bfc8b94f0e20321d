/*
 * Lends out cast markings by template name and takes them back for reuse. Each name has its own
 * pool, made on first use, which instantiates the template under the root when nothing is idle. A
 * marking on loan is listed together with its name, so that returning it needs just the marking.
 * Markings are held by references that read as null once the object is destroyed, and each step
 * checks for that.
 */
#include "client/ai/npc/cast_indication_handler.h"

#include <utility>

#include "client/character/components/cast_indicators.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace cairn {

namespace {
// Slightly raised on the root's local y axis.
constexpr engine::Vector3 kMarkingLocalPosition{0.0f, 0.1f, 0.0f};
}  // namespace

CastIndicationHandler::CastIndicationHandler(engine::Transform& root)
    : _self(std::make_shared<CastIndicationHandler*>(this)), _root(&root) {}

CastIndicationHandler::~CastIndicationHandler() = default;

CastIndicationHandler::Pool& CastIndicationHandler::PoolOf(const std::string& name) {
  auto found = _indicators.find(name);
  if (found == _indicators.end()) {
    Pool::Callbacks callbacks{
        .Create = [this, name] { return CreatePooledItem(name); },
        .OnTake = {},
        .OnReturn = [this](engine::Ref<ICastIndicator>& indicator) { OnReturnedToPool(indicator); },
        .OnDestroy = &CastIndicationHandler::OnDestroyPoolObject,
    };
    found = _indicators.emplace(name, std::make_unique<Pool>(std::move(callbacks), 1, kMaxIdlePerName)).first;
  }
  return *found->second;
}

ICastIndicator* CastIndicationHandler::GetOrCreateIndicator(const std::string& name) {
  Pool& pool = PoolOf(name);
  // An idle marking may have gone with a scene change; it is dropped and the next one tried.
  while (true) {
    // Read before taking: with nothing idle, Take has to create a marking, so a null result then
    // means creation failed and another try would loop forever. With two idle markings that are
    // gone, the first two rounds drop them and the third creates one.
    const bool fresh = pool.CountIdle() == 0;
    engine::Ref<ICastIndicator> taken = pool.Take();
    if (ICastIndicator* indicator = taken.Get()) {
      // Keyed by address, with the name kept to find the right pool on return.
      _out[indicator] = {taken, name};
      return indicator;
    }
    if (fresh) return nullptr;
  }
}

void CastIndicationHandler::ReturnIndicator(ICastIndicator& indicator) {
  const auto out = _out.find(&indicator);
  // A marking not on loan, or returned a second time, is ignored.
  if (out == _out.end()) return;
  std::pair<engine::Ref<ICastIndicator>, std::string> entry = std::move(out->second);
  _out.erase(out);
  PoolOf(entry.second).Return(std::move(entry.first));
}

// Unlike PoolOf this makes no pool for an unknown name. The count may include idle markings whose
// objects are gone.
std::size_t CastIndicationHandler::IdleCount(std::string_view name) const {
  const auto found = _indicators.find(name);
  return found == _indicators.end() ? 0 : found->second->CountIdle();
}

engine::Ref<ICastIndicator> CastIndicationHandler::CreatePooledItem(const std::string& name) {
  engine::Transform* root = _root.Get();
  const engine::GameObject* prefab = FindIndicator(name);
  if (root == nullptr || prefab == nullptr) return nullptr;
  engine::GameObject& copy = root->GetWorld().Instantiate(*prefab, root);
  auto* indicator = copy.GetComponent<ICastIndicator>();
  if (indicator == nullptr) return nullptr;
  indicator->Init();
  indicator->Transform().SetLocalPosition(kMarkingLocalPosition);
  // Handed out hidden, the same as one that comes back from the pool; showing it is up to the
  // borrower.
  indicator->SetActiveState(false);
  return indicator;
}

const engine::GameObject* CastIndicationHandler::FindIndicator(const std::string& name) {
  const auto cached = _prefabsCache.find(name);
  if (cached != _prefabsCache.end()) return cached->second;
  engine::Transform* root = _root.Get();
  // Not cached, since a missing root says nothing about the template.
  if (root == nullptr) return nullptr;
  engine::World& world = root->GetWorld();
  engine::GameObject* prefab = world.App().Resources().Load<engine::GameObject>(name);
  if (prefab == nullptr) {
    world.Log().LogError("CastIndicationHandler: no marking template \"" + name + "\": its areas show nothing");
  } else if (prefab->GetComponent<ICastIndicator>() == nullptr) {
    world.Log().LogError("CastIndicationHandler: the template \"" + name + "\" is no marking: its areas show nothing");
    prefab = nullptr;
  }
  // Failures are stored as null as well, so a bad name is loaded and logged once, not at each
  // cast.
  _prefabsCache.emplace(name, prefab);
  return prefab;
}

void CastIndicationHandler::OnReturnedToPool(engine::Ref<ICastIndicator>& indicator) {
  ICastIndicator* marking = indicator.Get();
  engine::Transform* root = _root.Get();
  if (marking == nullptr || root == nullptr) return;
  engine::Transform& transform = marking->Transform();
  // The borrower may have moved the marking under another parent, so it goes back under the root
  // with its default rotation, hidden.
  transform.SetParent(root, true);
  transform.SetLocalRotation(marking->DefaultRotation());
  marking->SetActiveState(false);
}

void CastIndicationHandler::OnDestroyPoolObject(engine::Ref<ICastIndicator>& indicator) {
  // The object may already have gone with its scene, and then there is nothing left to destroy.
  if (ICastIndicator* marking = indicator.Get()) marking->Destroy();
}

}  // namespace cairn
