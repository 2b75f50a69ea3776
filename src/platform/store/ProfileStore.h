#pragma once
// The saved profile: a flat key-value store of 32-bit integers, 32-bit floats and texts, kept in a
// SQLite database. Every write is committed before the call returns, so a crash of the process loses
// no write; Save() additionally syncs everything to the disk. Reads come from an in-memory copy that
// is loaded from the database when the store opens. Used from the main thread only.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class ProfileStore {
 public:
  /// Opens (or creates) the database file. A damaged file is moved aside and a fresh profile
  /// started; when no file can be used at all the store keeps its values in memory for this run.
  /// An empty path gives a memory-only store on purpose (nothing is logged or kept).
  ///
  /// A profile whose file or folder is not writable (or `readOnly`) is read without touching
  /// anything on disk: its values are loaded, changes last for this run only, and one warning
  /// says so.
  explicit ProfileStore(std::filesystem::path file, bool readOnly = false);
  ~ProfileStore();
  ProfileStore(const ProfileStore&) = delete;
  ProfileStore& operator=(const ProfileStore&) = delete;

  /// $VORN_PROFILE_DIR when set and not empty, else $XDG_DATA_HOME/vorn, else $HOME/.local/share/vorn.
  static std::filesystem::path DefaultDirectory();
  /// Name of the database file inside the profile directory.
  static constexpr std::string_view kFileName = "profile.db";

  /// The game's store at DefaultDirectory()/profile.db, opened on first use.
  static ProfileStore& Default();
  /// Closes the default store; the next Default() opens it again (from the directory current then).
  static void CloseDefault();

  bool HasKey(std::string_view key) const;

  /// A key that is absent or holds another kind reads as the default.
  int32_t GetInt(std::string_view key) const { return GetInt(key, 0); }
  int32_t GetInt(std::string_view key, int32_t defaultValue) const;
  float GetFloat(std::string_view key) const { return GetFloat(key, 0.0f); }
  float GetFloat(std::string_view key, float defaultValue) const;
  std::string GetString(std::string_view key) const { return GetString(key, {}); }
  std::string GetString(std::string_view key, std::string_view defaultValue) const;

  /// Creates or overwrites the key; it then holds only this kind.
  void SetInt(std::string_view key, int32_t value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);

  void DeleteKey(std::string_view key);
  void DeleteAll();

  /// Forces every committed write into the main database file and syncs it to the disk.
  void Save();

  /// Runs the database's full integrity check; true when it passes (a memory-only store passes).
  bool CheckIntegrity();

  /// The database file; empty for a store that lives in memory only.
  const std::filesystem::path& File() const;
  /// False when the store could not use its file and keeps values for this run only.
  bool IsPersistent() const;
  /// True when the profile was loaded from a file that may not be changed.
  bool IsReadOnly() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
