#pragma once
// Materials and shader values, recorded: there is no graphics device, so a material is the set
// of named values, keywords and pass switches that a shader would read, and the world's shader
// globals are the same for every shader at once. Tests read back what scene code set.
//
// Property names become ids once (ShaderPropertyId, the same id for a name everywhere in the
// process); every operation takes the name or the id.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/vector.h"
#include "engine/resources/asset.h"

namespace cairn::engine {

class World;

// The id of a shader property name; stable for the process, safe from any thread.
int ShaderPropertyId(std::string_view name);
// The name of an id; empty for an id no name has.
std::string ShaderPropertyName(int id);

// A picture that a camera renders into, by size, depth buffer bits and format.
enum class RenderTextureFormat { ARGB32, Depth, RHalf, ARGBHalf };

class RenderTexture final : public Asset {
 public:
  // Throws std::invalid_argument for a size that is not above 0.
  RenderTexture(std::string name, int width, int height, int depthBits = 0,
                RenderTextureFormat format = RenderTextureFormat::ARGB32);
  int Width() const { return width_; }
  int Height() const { return height_; }
  int DepthBits() const { return depth_; }
  RenderTextureFormat Format() const { return format_; }
  // Made on the device: true after Create or a first render, false after Release.
  bool IsCreated() const { return created_; }
  void Create() { created_ = true; }
  void Release() { created_ = false; }
  // How many times a camera has rendered into it since it was last created.
  int RenderCount() const { return renders_; }
  void MarkRendered() {
    created_ = true;
    ++renders_;
  }
  // What the last render left in it, row by row from the top (empty before the first).
  const std::vector<Color32>& Pixels() const { return pixels_; }
  std::vector<Color32>& MutablePixels() {
    pixels_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
    return pixels_;
  }

 private:
  int width_, height_, depth_;
  RenderTextureFormat format_;
  std::vector<Color32> pixels_;
  bool created_ = false;
  int renders_ = 0;
};

// A copy of what a render texture shows, as a picture (of the same size), named as given.
std::shared_ptr<Texture2D> CaptureTexture(const RenderTexture& source, std::string name);

using ShaderValue = std::variant<float, int, Color, Vector4, Matrix4x4, std::shared_ptr<const Asset>>;

// Named values and keywords: what a material and the shader globals share.
class ShaderValues {
 public:
  void SetFloat(int id, float v) { values_[id] = v; }
  void SetInt(int id, int v) { values_[id] = v; }
  void SetColor(int id, Color v) { values_[id] = v; }
  void SetVector(int id, Vector4 v) { values_[id] = v; }
  void SetMatrix(int id, const Matrix4x4& v) { values_[id] = v; }
  void SetTexture(int id, std::shared_ptr<const Asset> texture) { values_[id] = std::move(texture); }
  // 0, black, zero or none when the value was never set or was set as another kind (an int
  // reads as a float and a float as an int, as shaders take them).
  float GetFloat(int id) const;
  int GetInt(int id) const;
  Color GetColor(int id) const;
  Vector4 GetVector(int id) const;
  Matrix4x4 GetMatrix(int id) const;
  std::shared_ptr<const Asset> GetTexture(int id) const;
  bool Has(int id) const { return values_.count(id) != 0; }

  void SetFloat(std::string_view name, float v) { SetFloat(ShaderPropertyId(name), v); }
  void SetInt(std::string_view name, int v) { SetInt(ShaderPropertyId(name), v); }
  void SetColor(std::string_view name, Color v) { SetColor(ShaderPropertyId(name), v); }
  void SetVector(std::string_view name, Vector4 v) { SetVector(ShaderPropertyId(name), v); }
  void SetMatrix(std::string_view name, const Matrix4x4& v) { SetMatrix(ShaderPropertyId(name), v); }
  void SetTexture(std::string_view name, std::shared_ptr<const Asset> t) { SetTexture(ShaderPropertyId(name), std::move(t)); }
  float GetFloat(std::string_view name) const { return GetFloat(ShaderPropertyId(name)); }
  int GetInt(std::string_view name) const { return GetInt(ShaderPropertyId(name)); }
  Color GetColor(std::string_view name) const { return GetColor(ShaderPropertyId(name)); }
  Vector4 GetVector(std::string_view name) const { return GetVector(ShaderPropertyId(name)); }
  Matrix4x4 GetMatrix(std::string_view name) const { return GetMatrix(ShaderPropertyId(name)); }
  std::shared_ptr<const Asset> GetTexture(std::string_view name) const { return GetTexture(ShaderPropertyId(name)); }
  bool Has(std::string_view name) const { return Has(ShaderPropertyId(name)); }

  void EnableKeyword(std::string_view keyword) { keywords_.insert(std::string(keyword)); }
  void DisableKeyword(std::string_view keyword) { keywords_.erase(std::string(keyword)); }
  bool IsKeywordEnabled(std::string_view keyword) const { return keywords_.count(std::string(keyword)) != 0; }
  const std::set<std::string, std::less<>>& Keywords() const { return keywords_; }

 private:
  template <typename T>
  const T* Find(int id) const;
  std::map<int, ShaderValue> values_;
  std::set<std::string, std::less<>> keywords_;
};

class Material final : public Asset, public ShaderValues {
 public:
  explicit Material(std::string name, std::string shader = "Standard");
  // A copy under a new name: values, keywords and pass switches.
  Material(const Material& original, std::string name);

  const std::string& ShaderName() const { return shader_; }
  void SetShaderName(std::string shader) { shader_ = std::move(shader); }

  // Passes are on unless switched off by their light-mode name ("Always", "ShadowCaster"...).
  void SetShaderPassEnabled(std::string_view pass, bool enabled);
  bool GetShaderPassEnabled(std::string_view pass) const;

  // The main colour ("_Color") and the main texture ("_MainTex") with its offset and scale.
  Color MainColor() const { return Has("_Color") ? GetColor("_Color") : Color::White(); }
  void SetMainColor(Color c) { SetColor("_Color", c); }
  Vector2 MainTextureOffset() const { return offset_; }
  void SetMainTextureOffset(Vector2 offset) { offset_ = offset; }
  Vector2 MainTextureScale() const { return scale_; }
  void SetMainTextureScale(Vector2 scale) { scale_ = scale; }
  int RenderQueue() const { return renderQueue_; }
  void SetRenderQueue(int queue) { renderQueue_ = queue; }

 private:
  std::string shader_;
  std::set<std::string, std::less<>> passesOff_;
  Vector2 offset_;
  Vector2 scale_ = Vector2::One();
  int renderQueue_ = 2000;
};

// The world's global shader values and keywords, and its shader level of detail.
class ShaderGlobals : public ShaderValues {
 public:
  static ShaderGlobals& Of(World& world);
  int GlobalMaximumLOD() const { return maximumLod_; }
  void SetGlobalMaximumLOD(int lod) { maximumLod_ = lod; }

 private:
  int maximumLod_ = 2147483647;
};

}  // namespace cairn::engine
