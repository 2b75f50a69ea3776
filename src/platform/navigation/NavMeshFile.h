#pragma once
// The prebuilt navigation mesh stored beside a scene ("<scene>.navmesh"):
// a small header (magic "VNAV", format version, data size, checksum) followed
// by the mesh data NavMeshBuilder produced. Written on this machine's byte
// order, like the build that wrote it.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

/// False (with the reason in `error`) when the file cannot be written.
bool WriteNavMeshFile(const std::filesystem::path& file, const std::vector<std::uint8_t>& data, std::string& error);
/// False (with the reason in `error`) when the file is missing, truncated or damaged.
bool ReadNavMeshFile(const std::filesystem::path& file, std::vector<std::uint8_t>& data, std::string& error);
/// True when `data` is whole mesh data of the navigation library's current format.
bool IsValidNavMeshData(const std::vector<std::uint8_t>& data, std::string& error);

}  // namespace engine
