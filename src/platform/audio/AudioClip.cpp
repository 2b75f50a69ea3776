/*
 * Loads sound files into shared clips, cached by path, and decodes them for the mixer when a
 * device can be opened. Construction estimates the length from the WAV header first, then replaces
 * it with the decoded length if decoding succeeds. Each clip also registers itself in a live set,
 * so closing the device can free the decoded sound of clips that have already left the cache.
 */
#include "platform/audio/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstring>
#include <map>
#include <set>

#include "platform/audio/AudioDevice.h"
#include "platform/core/Log.h"
#include "platform/data/Resources.h"

namespace engine {
namespace {

std::map<std::string, std::shared_ptr<AudioClip>, std::less<>>& Cache() {
  static std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> cache;
  return cache;
}

uint32_t ReadLe32(const std::string& b, size_t at) {
  uint32_t v = 0;
  std::memcpy(&v, b.data() + at, 4);
  return SDL_SwapLE32(v);
}

// Length of a PCM WAV file from its header, for runs without any device.
float WavSeconds(const std::string& bytes) {
  if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) {
    return 0.0f;
  }
  uint32_t byteRate = 0;
  // Walks the chunks after the 12-byte RIFF header. The byte rate sits 8 bytes into the "fmt "
  // body, hence at + 16, and must be found before "data": 176400 data bytes at 88200 bytes per
  // second give 2 s.
  for (size_t at = 12; at + 8 <= bytes.size();) {
    const std::string id = bytes.substr(at, 4);
    const uint32_t size = ReadLe32(bytes, at + 4);
    if (id == "fmt " && at + 20 <= bytes.size()) {
      byteRate = ReadLe32(bytes, at + 16);
    } else if (id == "data" && byteRate > 0) {
      return static_cast<float>(size) / static_cast<float>(byteRate);
    }
    // Chunk bodies are padded to an even size: a 5-byte body advances 8 + 5 + 1 = 14 bytes.
    at += 8 + size + (size & 1u);
  }
  return 0.0f;
}

// Never destroyed: clips held in static caches are released at exit after any function-local
// static made later would already be gone.
std::set<AudioClip*>& LiveClips() {
  static auto* live = new std::set<AudioClip*>();
  return *live;
}

}  // namespace

AudioClip::AudioClip(std::string path, std::string bytes) : path_(std::move(path)), bytes_(std::move(bytes)) {
  LiveClips().insert(this);
  lengthSeconds_ = WavSeconds(bytes_);
  if (!AudioDevice::Open()) {
    return;
  }
  SDL_RWops* stream = SDL_RWFromConstMem(bytes_.data(), static_cast<int>(bytes_.size()));
  // The 1 makes the mixer close the stream, also when decoding fails. The clip then still exists,
  // without a chunk but with its header length.
  Mix_Chunk* decoded = stream ? Mix_LoadWAV_RW(stream, 1) : nullptr;
  if (!decoded) {
    Log::Error("Sound \"" + path_ + "\" could not be decoded: " + Mix_GetError());
    return;
  }
  chunk_ = decoded;
  // Decoded to the device's format: 16-bit samples, `channels` per frame.
  const int bytesPerSecond = AudioDevice::frequency() * AudioDevice::channels() * 2;
  if (bytesPerSecond > 0) {
    lengthSeconds_ = static_cast<float>(decoded->alen) / static_cast<float>(bytesPerSecond);
  }
}

AudioClip::~AudioClip() {
  LiveClips().erase(this);
  // Closing the device has already freed the chunk and cleared the pointer, so a chunk is freed
  // here only while the device is open.
  if (chunk_ && AudioDevice::isOpen()) {
    Mix_FreeChunk(static_cast<Mix_Chunk*>(chunk_));
  }
}

void AudioClip::ReleaseDecoded() {
  for (AudioClip* clip : LiveClips()) {
    if (clip->chunk_) {
      Mix_FreeChunk(static_cast<Mix_Chunk*>(clip->chunk_));
      clip->chunk_ = nullptr;
    }
  }
}

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view path) {
  auto& cache = Cache();
  if (auto it = cache.find(path); it != cache.end()) {
    return it->second;
  }
  std::string bytes;
  if (!Resources::ReadFile(path, bytes)) {
    static std::set<std::string, std::less<>> reported;
    // Misses are not cached, so each call tries the file again; the set only keeps the error from
    // repeating.
    if (reported.insert(std::string(path)).second) {
      Log::Error("Sound \"" + std::string(path) + "\" was not found under the resources.");
    }
    return nullptr;
  }
  std::shared_ptr<AudioClip> clip(new AudioClip(std::string(path), std::move(bytes)));
  cache.emplace(std::string(path), clip);
  return clip;
}

void AudioClip::UnloadAll() { Cache().clear(); }

}  // namespace engine
