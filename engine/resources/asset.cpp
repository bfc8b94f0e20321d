/*
 * Moves pixels between textures and PNG bytes, and builds placeholder textures with the sprites
 * that lie over them. Pixels enter a texture through SetPixels, which LoadImage also ends in, so
 * the count check and the opaque-alpha rule hold on both routes. MakePicture and MakeSpriteSheet
 * return the texture first and then its sprites, which share ownership of it.
 */
#include "engine/resources/asset.h"

#include <stdexcept>

#include "engine/resources/png_image.h"

namespace cairn::engine {

void Texture2D::SetPixels(std::vector<Color32> pixels) {
  // A 4 x 2 texture takes exactly 8 pixels. The throw comes before pixels_ is touched, so a
  // refused call keeps the old ones.
  if (pixels.size() != static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_))
    throw std::invalid_argument("the texture " + Name() + " takes " + std::to_string(width_) + " x " +
                                std::to_string(height_) + " pixels, not " + std::to_string(pixels.size()));
  if (!HasAlpha())
    for (Color32& p : pixels) p.a = 255;
  pixels_ = std::move(pixels);
}

Color32 Texture2D::GetPixel(int x, int y) const {
  if (pixels_.empty() || x < 0 || y < 0 || x >= width_ || y >= height_) return {};
  // Rows lie one after another: in a texture 4 wide, x = 1 and y = 2 read index 2 * 4 + 1 = 9.
  return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
}

std::string Texture2D::EncodeToPng() const {
  if (pixels_.empty()) throw std::logic_error("the texture " + Name() + " has no pixels to encode");
  PngImage image;
  image.Width = width_;
  image.Height = height_;
  image.Channels = HasAlpha() ? 4 : 3;
  image.Pixels.reserve(pixels_.size() * static_cast<std::size_t>(image.Channels));
  for (const Color32& p : pixels_) {
    image.Pixels.insert(image.Pixels.end(), {p.r, p.g, p.b});
    if (image.Channels == 4) image.Pixels.push_back(p.a);
  }
  return EncodePng(image);
}

void Texture2D::LoadImage(std::string_view png) {
  const PngImage image = DecodePng(png);
  std::vector<Color32> pixels(static_cast<std::size_t>(image.Width) * static_cast<std::size_t>(image.Height));
  const std::size_t n = static_cast<std::size_t>(image.Channels);
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    // Pixel i starts at byte i * n, so with 3 channels pixel 2 starts at byte 6. One or two
    // channels mean gray, which is spread over red, green and blue.
    const std::uint8_t* p = image.Pixels.data() + i * n;
    switch (image.Channels) {
      case 1: pixels[i] = {p[0], p[0], p[0], 255}; break;
      case 2: pixels[i] = {p[0], p[0], p[0], p[1]}; break;
      case 3: pixels[i] = {p[0], p[1], p[2], 255}; break;
      default: pixels[i] = {p[0], p[1], p[2], p[3]}; break;
    }
  }
  // The size must change before SetPixels runs, since that checks the count against width_ and
  // height_. The format stays as it was, so one without alpha drops the PNG's alpha.
  width_ = image.Width;
  height_ = image.Height;
  SetPixels(std::move(pixels));
}

std::shared_ptr<Sprite> Sprite::OfWhole(std::shared_ptr<const Texture2D> texture) {
  // The texture must not be null. The rectangle keeps the size the texture has now; a later
  // LoadImage of another size does not adjust it.
  const Rect whole(0.0f, 0.0f, static_cast<float>(texture->Width()), static_cast<float>(texture->Height()));
  std::string name = texture->Name();
  return std::make_shared<Sprite>(std::move(name), std::move(texture), whole);
}

std::vector<std::shared_ptr<Asset>> MakePicture(const std::string& name, int width, int height) {
  auto texture = std::make_shared<Texture2D>(name, width, height);
  std::shared_ptr<Asset> sprite = Sprite::OfWhole(texture);
  return {std::move(texture), std::move(sprite)};
}

std::vector<std::shared_ptr<Asset>> MakeSpriteSheet(const std::string& name, const std::vector<std::string>& spriteNames,
                                                    int spriteWidth, int spriteHeight) {
  const int count = static_cast<int>(spriteNames.size());
  // Three sprites of 32 x 16 give a texture 96 wide and 16 high, with the last sprite starting at
  // x = 64.
  auto texture = std::make_shared<Texture2D>(name, spriteWidth * count, spriteHeight);
  std::vector<std::shared_ptr<Asset>> assets{texture};
  for (int i = 0; i < count; ++i) {
    const Rect rect(static_cast<float>(i * spriteWidth), 0.0f, static_cast<float>(spriteWidth),
                    static_cast<float>(spriteHeight));
    assets.push_back(std::make_shared<Sprite>(spriteNames[static_cast<std::size_t>(i)], texture, rect));
  }
  return assets;
}

}  // namespace cairn::engine
