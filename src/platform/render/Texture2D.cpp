/*
 * Builds pictures from image bytes or a plain fill and shares the loaded ones through one map
 * keyed by resource path. Load looks in the map first, then reads the file and hands its bytes to
 * Decode. Only a decoded picture is stored, so a path that failed is tried again on the next call.
 */
#include "platform/render/Texture2D.h"

#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "platform/core/Log.h"
#include "platform/data/Resources.h"

namespace engine {
namespace {

// The transparent std::less<> lets Load search by string_view without building a string first.
std::map<std::string, std::shared_ptr<Texture2D>, std::less<>>& Cache() {
  static std::map<std::string, std::shared_ptr<Texture2D>, std::less<>> cache;
  return cache;
}

}  // namespace

Texture2D::Texture2D(int width, int height, Color32 fill) { Resize(width, height, fill); }

std::shared_ptr<Texture2D> Texture2D::Load(std::string_view resourcePath) {
  auto& cache = Cache();
  if (auto found = cache.find(resourcePath); found != cache.end()) {
    return found->second;
  }
  std::string bytes;
  if (!Resources::ReadFile(resourcePath, bytes)) {
    Log::Error("There is no picture \"" + std::string(resourcePath) + "\" in the resources.");
    return nullptr;
  }
  std::shared_ptr<Texture2D> texture = Decode(bytes, resourcePath);
  if (texture) {
    texture->SetName(std::string(resourcePath));
    cache.emplace(std::string(resourcePath), texture);
  }
  return texture;
}

std::shared_ptr<Texture2D> Texture2D::Decode(const std::string& bytes, std::string_view what) {
  int width = 0, height = 0, channels = 0;
  // The final 4 asks for RGBA whatever the file holds, so the loop below can step four bytes a
  // pixel: pixel 5 is bytes 20 to 23.
  stbi_uc* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                        static_cast<int>(bytes.size()), &width, &height, &channels, 4);
  if (!data) {
    Log::Error("\"" + std::string(what) + "\" is not a picture the game can read: " + stbi_failure_reason() + ".");
    return nullptr;
  }
  auto texture = std::make_shared<Texture2D>(width, height);
  for (int i = 0; i < width * height; ++i) {
    texture->pixels_[static_cast<size_t>(i)] = Color32(data[i * 4], data[i * 4 + 1], data[i * 4 + 2], data[i * 4 + 3]);
  }
  stbi_image_free(data);
  texture->Touch();
  return texture;
}

void Texture2D::UnloadUnused() {
  // A use count of 1 is the map's own reference.
  std::erase_if(Cache(), [](const auto& entry) { return entry.second.use_count() == 1; });
}

Color32 Texture2D::GetPixel(int x, int y) const {
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  // Rows lie one after another: at width 4, x 1 and y 2 give index 9.
  return pixels_[static_cast<size_t>(y * width_ + x)];
}

void Texture2D::SetPixel(int x, int y, Color32 color) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) {
    return;
  }
  pixels_[static_cast<size_t>(y * width_ + x)] = color;
  Touch();
}

void Texture2D::Resize(int width, int height, Color32 fill) {
  width = std::max(1, width);
  height = std::max(1, height);
  // Nothing of the old picture survives; every pixel takes the fill.
  pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), fill);
  SetSize(width, height);
}

}  // namespace engine
