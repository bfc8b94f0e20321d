#include "engine/scene/component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace cairn::engine {
namespace detail {

std::string SimpleTypeName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                   std::free);
  const std::string full = status == 0 && demangled ? demangled.get() : type.name();
  // Drop the namespaces and enclosing classes: everything up to the last "::" outside template
  // brackets.
  int depth = 0;
  size_t start = 0;
  for (size_t i = 0; i < full.size(); ++i) {
    const char c = full[i];
    if (c == '<') ++depth;
    if (c == '>') --depth;
    if (depth == 0 && c == ':' && i + 1 < full.size() && full[i + 1] == ':') start = i + 2;
  }
  return full.substr(start);
}

}  // namespace detail

Transform& Component::GetTransform() const { return owner_->GetTransform(); }
World& Component::GetWorld() const { return owner_->GetWorld(); }
const std::string& Component::Name() const { return owner_->Name(); }
bool Component::CompareTag(std::string_view tag) const { return owner_->CompareTag(tag); }

void Behaviour::SetEnabled(bool enabled) { GetWorld().SetBehaviourEnabled(*this, enabled); }

}  // namespace cairn::engine
