#pragma once
// Assets: the loadable things that are not scene objects. There is no art in this game's
// engine, so pictures are placeholders that carry a name and a size; text documents carry their
// text; settings records are the game's own classes deriving from Asset.
//
// Assets are shared: whoever loads one holds it by std::shared_ptr, and it lives while anyone
// does. The resources keep what they loaded until a release of unused assets finds no one else
// holding it (resources.h).

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/shapes.h"
#include "engine/math/vector.h"

namespace cairn::engine {

class Asset {
 public:
  virtual ~Asset() = default;
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  // An asset destroyed with the bundle it came from (AssetBundle::Unload(true)): its holders
  // still own it, but it is no longer the game's and should be let go.
  bool IsDestroyed() const { return destroyed_; }
  void MarkDestroyed() { destroyed_ = true; }

 protected:
  Asset() = default;
  explicit Asset(std::string name) : name_(std::move(name)) {}
  Asset(const Asset&) = default;
  Asset& operator=(const Asset&) = default;

 private:
  std::string name_;
  bool destroyed_ = false;
};

// How a texture's pixels are kept. There is no device here: a compressed format names what the
// game asks for and keeps its pixels as RGB.
enum class TextureFormat { RGBA32, RGB24, ETC_RGB4 };

// A picture: its name, its size in pixels and, once set or read from a PNG, its pixels (row by row
// from the top). A placeholder has none.
class Texture2D final : public Asset {
 public:
  Texture2D(std::string name, int width, int height, TextureFormat format = TextureFormat::RGBA32)
      : Asset(std::move(name)), width_(width), height_(height), format_(format) {}
  int Width() const { return width_; }
  int Height() const { return height_; }
  TextureFormat Format() const { return format_; }
  bool HasAlpha() const { return format_ == TextureFormat::RGBA32; }

  bool HasPixels() const { return !pixels_.empty(); }
  const std::vector<Color32>& Pixels() const { return pixels_; }
  // Throws std::invalid_argument unless there is one pixel for each of the texture's; a format
  // without alpha keeps every pixel opaque.
  void SetPixels(std::vector<Color32> pixels);
  // The pixel at column x of row y from the top; a placeholder's are clear.
  Color32 GetPixel(int x, int y) const;
  // The pixels as a PNG (RGB for a format without alpha); throws std::logic_error for a
  // placeholder, which has none.
  std::string EncodeToPng() const;
  // Takes the PNG's size and pixels; throws PngError for bytes that are no PNG it reads, leaving
  // the texture as it was.
  void LoadImage(std::string_view png);

 private:
  int width_;
  int height_;
  TextureFormat format_;
  std::vector<Color32> pixels_;
};

// A picture to draw: a rectangle of a texture (in pixels) with its pivot (as fractions of the
// rectangle). A sheet holds several sprites over one texture.
class Sprite final : public Asset {
 public:
  Sprite(std::string name, std::shared_ptr<const Texture2D> texture, Rect rect, Vector2 pivot = {0.5f, 0.5f})
      : Asset(std::move(name)), texture_(std::move(texture)), rect_(rect), pivot_(pivot) {}
  // A sprite over the whole texture, pivot at the centre, named like it.
  static std::shared_ptr<Sprite> OfWhole(std::shared_ptr<const Texture2D> texture);

  const std::shared_ptr<const Texture2D>& Texture() const { return texture_; }
  Rect GetRect() const { return rect_; }
  Vector2 Pivot() const { return pivot_; }

 private:
  std::shared_ptr<const Texture2D> texture_;
  Rect rect_;
  Vector2 pivot_;
};

// The assets of a placeholder picture: its texture and one sprite over all of it.
std::vector<std::shared_ptr<Asset>> MakePicture(const std::string& name, int width, int height);
// The assets of a sprite sheet: its texture (the sprites side by side in one row), then each
// sprite, in order.
std::vector<std::shared_ptr<Asset>> MakeSpriteSheet(const std::string& name, const std::vector<std::string>& spriteNames,
                                                    int spriteWidth, int spriteHeight);

// A text document among the resources: the bytes of its file, read as UTF-8 text by those who
// want text.
class TextAsset final : public Asset {
 public:
  TextAsset(std::string name, std::string text) : Asset(std::move(name)), text_(std::move(text)) {}
  const std::string& Text() const { return text_; }
  std::span<const std::byte> Bytes() const { return std::as_bytes(std::span(text_.data(), text_.size())); }

 private:
  std::string text_;
};

}  // namespace cairn::engine
