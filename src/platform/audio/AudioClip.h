#pragma once
// A sound loaded from data/resources (WAV or OGG, "Sounds/Engine.wav"). Clips are cached by path
// until the program ends; a missing or unreadable file logs an error once and gives nullptr.

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class AudioClip {
 public:
  /// The clip at a resource path, or nullptr (logged).
  static std::shared_ptr<AudioClip> Load(std::string_view path);
  /// Drops the cache; clips still held elsewhere stay valid.
  static void UnloadAll();
  /// Frees every clip's decoded sound (before the device closes); clips then play silently.
  static void ReleaseDecoded();

  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  const std::string& path() const { return path_; }
  /// Seconds; 0 when unknown (no device and not a WAV file).
  float length() const { return lengthSeconds_; }
  /// The decoded sound for the mixer (Mix_Chunk), or nullptr without a device.
  void* chunk() const { return chunk_; }

 private:
  AudioClip(std::string path, std::string bytes);

  std::string path_;
  std::string bytes_;
  void* chunk_ = nullptr;
  float lengthSeconds_ = 0.0f;
};

}  // namespace engine
