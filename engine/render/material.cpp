/*
 * Gives shader property names small integer ids, and stores and reads typed values under those
 * ids. The name table is shared by the whole process and guarded by a lock, while ShaderGlobals is
 * held per world. Each getter tries its own type first, then a related type where there is one,
 * and ends with a fixed default, so reading an unset property does not fail.
 */
#include "engine/render/material.h"

#include <mutex>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "engine/scene/world.h"

namespace cairn::engine {
namespace {

// A name's id is its index in Names, so the two containers must grow together under Lock and
// entries must not be removed or reordered.
struct PropertyNames {
  std::mutex Lock;
  std::unordered_map<std::string, int> Ids;
  std::vector<std::string> Names;
};

PropertyNames& Names() {
  // Built on first use, so ids can be requested even while other static objects are being
  // initialised.
  static PropertyNames names;
  return names;
}

}  // namespace

int ShaderPropertyId(std::string_view name) {
  PropertyNames& n = Names();
  const std::lock_guard lock(n.Lock);
  // The current size is offered as the new id: the first name gets 0, the second 1. For a known
  // name the offer is ignored. Ids follow the order of first requests, so they should not be
  // stored between runs.
  const auto [at, added] = n.Ids.try_emplace(std::string(name), static_cast<int>(n.Names.size()));
  if (added) n.Names.emplace_back(name);
  return at->second;
}

std::string ShaderPropertyName(int id) {
  PropertyNames& n = Names();
  const std::lock_guard lock(n.Lock);
  // Returns a copy because another thread may add a name once the lock is released, and the
  // growing vector could move its strings.
  return id >= 0 && static_cast<std::size_t>(id) < n.Names.size() ? n.Names[static_cast<std::size_t>(id)] : std::string();
}

RenderTexture::RenderTexture(std::string name, int width, int height, int depthBits, RenderTextureFormat format)
    : Asset(std::move(name)), width_(width), height_(height), depth_(depthBits), format_(format) {
  if (width <= 0 || height <= 0) throw std::invalid_argument("a render texture needs a size above 0");
}

std::shared_ptr<Texture2D> CaptureTexture(const RenderTexture& source, std::string name) {
  return std::make_shared<Texture2D>(std::move(name), source.Width(), source.Height());
}

// Matches the exact stored type only; conversions are left to the getters.
template <typename T>
const T* ShaderValues::Find(int id) const {
  const auto at = values_.find(id);
  return at == values_.end() ? nullptr : std::get_if<T>(&at->second);
}

float ShaderValues::GetFloat(int id) const {
  if (const float* f = Find<float>(id)) return *f;
  if (const int* i = Find<int>(id)) return static_cast<float>(*i);
  return 0.0f;
}

int ShaderValues::GetInt(int id) const {
  if (const int* i = Find<int>(id)) return *i;
  // The cast cuts toward zero: 2.9 gives 2 and -2.9 gives -2.
  if (const float* f = Find<float>(id)) return static_cast<int>(*f);
  return 0;
}

Color ShaderValues::GetColor(int id) const {
  if (const Color* c = Find<Color>(id)) return *c;
  if (const Vector4* v = Find<Vector4>(id)) return {v->x, v->y, v->z, v->w};
  return Color::Black().WithAlpha(0.0f);
}

Vector4 ShaderValues::GetVector(int id) const {
  if (const Vector4* v = Find<Vector4>(id)) return *v;
  if (const Color* c = Find<Color>(id)) return c->ToVector4();
  return {};
}

Matrix4x4 ShaderValues::GetMatrix(int id) const {
  if (const Matrix4x4* m = Find<Matrix4x4>(id)) return *m;
  return Matrix4x4::Identity();
}

std::shared_ptr<const Asset> ShaderValues::GetTexture(int id) const {
  if (const auto* t = Find<std::shared_ptr<const Asset>>(id)) return *t;
  return nullptr;
}

Material::Material(std::string name, std::string shader) : Asset(std::move(name)), shader_(std::move(shader)) {}

Material::Material(const Material& original, std::string name) : Material(original) { SetName(std::move(name)); }

// Only disabled passes are stored, so a pass nobody has mentioned counts as enabled, and repeating
// a call changes nothing.
void Material::SetShaderPassEnabled(std::string_view pass, bool enabled) {
  if (enabled) {
    passesOff_.erase(std::string(pass));
  } else {
    passesOff_.insert(std::string(pass));
  }
}

bool Material::GetShaderPassEnabled(std::string_view pass) const { return passesOff_.count(std::string(pass)) == 0; }

ShaderGlobals& ShaderGlobals::Of(World& world) { return world.Statics().Get<ShaderGlobals>(); }

}  // namespace cairn::engine
