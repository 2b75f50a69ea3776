/*
 * Stores mesh data behind a fixed header and reads it back in checked steps. Reading tests magic,
 * version, size, checksum and last the mesh header itself, each test relying on those before it.
 * The caller's data is replaced once they have all passed; a failure leaves its reason in the
 * error text. The mesh check also stands alone, for data that did not come from a file.
 */
#include "platform/navigation/NavMeshFile.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>

#include <array>
#include <cstring>
#include <fstream>
#include <iterator>

namespace engine {
namespace {

constexpr std::array<char, 4> kMagic{'V', 'N', 'A', 'V'};
constexpr std::uint32_t kFormatVersion = 1;

// Copied to and from the file as raw memory. Four members of four bytes leave no padding, so the
// mesh data starts at byte 16; changing a member changes the format and needs a new
// kFormatVersion.
struct FileHeader {
  std::array<char, 4> magic;
  std::uint32_t version;
  std::uint32_t size;
  std::uint32_t checksum;
};

/// FNV-1a over the mesh data: catches damaged files before the mesh library reads them.
std::uint32_t Checksum(const std::vector<std::uint8_t>& data) {
  std::uint32_t hash = 2166136261u;
  for (std::uint8_t byte : data) {
    hash = (hash ^ byte) * 16777619u;
  }
  return hash;
}

}  // namespace

bool IsValidNavMeshData(const std::vector<std::uint8_t>& data, std::string& error) {
  if (data.size() < sizeof(dtMeshHeader)) {
    error = "the mesh data is too short";
    return false;
  }
  dtMeshHeader header;
  std::memcpy(&header, data.data(), sizeof(header));
  if (header.magic != DT_NAVMESH_MAGIC || header.version != DT_NAVMESH_VERSION) {
    error = "the mesh data is of another format or version";
    return false;
  }
  // Must come before the size sum: a negative count multiplied by a sizeof would turn into a huge
  // unsigned number.
  if (header.polyCount < 0 || header.vertCount < 0 || header.maxLinkCount < 0 || header.detailMeshCount < 0 ||
      header.detailVertCount < 0 || header.detailTriCount < 0 || header.bvNodeCount < 0 || header.offMeshConCount < 0) {
    error = "the mesh data has negative counts";
    return false;
  }
  // The same layout the mesh library reads the tile with.
  const long long expected =
      dtAlign4(sizeof(dtMeshHeader)) + dtAlign4(sizeof(float) * 3 * header.vertCount) +
      dtAlign4(sizeof(dtPoly) * header.polyCount) + dtAlign4(sizeof(dtLink) * header.maxLinkCount) +
      dtAlign4(sizeof(dtPolyDetail) * header.detailMeshCount) + dtAlign4(sizeof(float) * 3 * header.detailVertCount) +
      dtAlign4(4 * header.detailTriCount) + dtAlign4(sizeof(dtBVNode) * header.bvNodeCount) +
      dtAlign4(sizeof(dtOffMeshConnection) * header.offMeshConCount);
  // Equality, so surplus bytes are refused as well as missing ones.
  if (expected != static_cast<long long>(data.size())) {
    error = "the mesh data size does not match its header";
    return false;
  }
  return true;
}

bool WriteNavMeshFile(const std::filesystem::path& file, const std::vector<std::uint8_t>& data, std::string& error) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) {
    error = "the file cannot be opened for writing";
    return false;
  }
  const FileHeader header{kMagic, kFormatVersion, static_cast<std::uint32_t>(data.size()), Checksum(data)};
  out.write(reinterpret_cast<const char*>(&header), sizeof(header));
  out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
  // Closing flushes the buffer, so the test below also catches a write that fails this late, such
  // as on a full disk.
  out.close();
  if (!out) {
    error = "the file could not be written completely";
    return false;
  }
  return true;
}

bool ReadNavMeshFile(const std::filesystem::path& file, std::vector<std::uint8_t>& data, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "the file cannot be opened";
    return false;
  }
  FileHeader header;
  if (!in.read(reinterpret_cast<char*>(&header), sizeof(header))) {
    error = "the file is too short";
    return false;
  }
  if (header.magic != kMagic) {
    error = "the file is not a navigation mesh file";
    return false;
  }
  if (header.version != kFormatVersion) {
    error = "the file has format version " + std::to_string(header.version) + ", expected " +
            std::to_string(kFormatVersion);
    return false;
  }
  // Takes everything after the header, so a file with bytes appended fails the size test too.
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() != header.size) {
    error = "the file holds " + std::to_string(bytes.size()) + " bytes of mesh data, its header says " +
            std::to_string(header.size);
    return false;
  }
  if (Checksum(bytes) != header.checksum) {
    error = "the file is damaged (checksum mismatch)";
    return false;
  }
  if (!IsValidNavMeshData(bytes, error)) {
    return false;
  }
  data = std::move(bytes);
  return true;
}

}  // namespace engine
