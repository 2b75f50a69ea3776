/*
 * Serves typed settings from an in-memory map and mirrors each change into one SQLite table.
 * Opening the store validates the file, loads every usable row into the map and prepares the write
 * statements. From then on reads touch only the map, while writes change the map first and then
 * the database. A damaged file is moved aside and a fresh one tried once; other failures leave the
 * connection null, which is the mark of a store that lives in memory only. Failures are logged,
 * not returned, so a caller learns the outcome from IsPersistent and IsReadOnly.
 */
#include "platform/store/ProfileStore.h"

#include <sqlite3.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <map>
#include <system_error>
#include <utility>
#include <variant>

#include <fmt/format.h>

#include "platform/core/Log.h"

namespace engine {
namespace {

// Marks the file as this game's profile ("VORN"), so a database of another program is never taken
// for an empty profile.
constexpr int32_t kApplicationId = 0x564F524E;
constexpr int kSchemaVersion = 1;
// Longest time a statement waits for another connection's lock before it fails with SQLITE_BUSY;
// the calling thread is blocked meanwhile.
constexpr int kBusyTimeoutMs = 2000;

// One transaction covers the table and both header numbers, so a crash midway leaves an empty
// database, which Validate fills again, and never a table without its application id.
constexpr const char* kCreateSchema =
    "BEGIN;"
    "CREATE TABLE prefs("
    "  key TEXT PRIMARY KEY NOT NULL,"
    "  kind INTEGER NOT NULL CHECK (kind IN (0, 1, 2)),"
    "  value"  // no declared type: SQLite keeps each value exactly as bound
    ") WITHOUT ROWID;"
    "PRAGMA application_id = 1448038990;"
    "PRAGMA user_version = 1;"
    "COMMIT;";
static_assert(kApplicationId == 1448038990);
static_assert(kSchemaVersion == 1);

// The numbers are stored in the file and are also the index of the matching alternative in Value,
// since Write stores value.index(). Reordering either one would change the meaning of rows already
// saved.
enum class Kind : int { Int = 0, Float = 1, Text = 2 };
using Value = std::variant<int32_t, float, std::string>;

struct StatementDeleter {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// Steers Open: Damaged leads to MoveAside and a second attempt, while Unusable leaves the file
// where it is and falls back to memory.
enum class OpenResult {
  Ok,
  Damaged,   // the file is there but is not a sound profile: move it aside
  Unusable,  // the file cannot be opened or created at all
};

// Appends to the full name instead of replacing the extension: "p.db" with "-wal" becomes
// "p.db-wal", the name SQLite gives its log.
std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix) {
  std::filesystem::path result = file;
  result += std::string(suffix);
  return result;
}

// Looks at the link itself, not its target, so a dangling symbolic link still counts as a name in
// use.
bool Exists(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

// Binds a text without ever passing a null pointer (which SQLite would store as NULL).
int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes, so the view may end before the statement runs.
  // The explicit size means the view needs no terminating zero.
  return sqlite3_bind_text64(statement, index, text.empty() ? "" : text.data(),
                             static_cast<sqlite3_uint64>(text.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  const int size = sqlite3_column_bytes(statement, column);
  return text ? std::string(text, static_cast<size_t>(size)) : std::string();
}

}  // namespace

// The map is the only source for reads. After Open, a non-null db means that all three statements
// are prepared; a null db means that changes stay in the map.
struct ProfileStore::Impl {
  std::filesystem::path file;
  sqlite3* db = nullptr;
  Statement upsert;
  Statement erase;
  Statement eraseAll;
  // std::less<> lets find take a string_view without building a std::string for each lookup.
  std::map<std::string, Value, std::less<>> values;
  // Set only once OpenReadOnly has loaded the values; db is null by then, so Write and the delete
  // methods skip the disk.
  bool readOnly = false;

  explicit Impl(std::filesystem::path path) : file(std::move(path)) {}
  ~Impl() { Close(); }

  // Finalizes the statements before the connection, because sqlite3_close_v2 keeps a connection
  // alive while statements remain. Can be called repeatedly, and leaves the map untouched.
  void Close() {
    upsert.reset();
    erase.reset();
    eraseAll.reset();
    if (db) {
      sqlite3_close_v2(db);
      db = nullptr;
    }
  }

  // The message belongs to the latest call on the connection, so read it before making another
  // one. A failed open leaves db null only when SQLite could not allocate the connection.
  std::string LastError() const { return db ? sqlite3_errmsg(db) : "out of memory"; }

  // Extended codes carry the primary code in their low byte: SQLITE_CORRUPT_INDEX is 779, and 779
  // & 0xFF is 11, SQLITE_CORRUPT. Busy, full-disk or I/O errors do not prove damage, so they must
  // not cause the file to be moved.
  static OpenResult Classify(int code) {
    const int primary = code & 0xFF;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ? OpenResult::Damaged : OpenResult::Unusable;
  }

  // On failure the returned statement is empty and code holds the error, so callers must test code
  // before stepping.
  Statement Prepare(const char* sql, int& code) {
    sqlite3_stmt* statement = nullptr;
    code = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    return Statement(statement);
  }

  // Runs a statement that yields one row with one column; the column is returned as text.
  int QueryOne(const char* sql, std::string& result) {
    int code = SQLITE_OK;
    Statement statement = Prepare(sql, code);
    if (code != SQLITE_OK) {
      return code;
    }
    code = sqlite3_step(statement.get());
    if (code == SQLITE_ROW) {
      result = ColumnText(statement.get(), 0);
      return SQLITE_OK;
    }
    // A query without rows is a success that leaves result as the caller passed it.
    return code == SQLITE_DONE ? SQLITE_OK : code;
  }

  // Checks that the open file is a sound profile (or an empty database) and loads it.
  OpenResult Validate(std::string& reason, bool mayCreate = true) {
    // Soundness is tested before identity, since the answers to the later queries mean little in a
    // broken file. A sound database answers with the single row "ok"; otherwise the first problem
    // reported becomes the reason.
    std::string text;
    int code = QueryOne("PRAGMA integrity_check", text);
    if (code != SQLITE_OK) {
      reason = LastError();
      return Classify(code);
    }
    if (text != "ok") {
      reason = "integrity check failed: " + text;
      return OpenResult::Damaged;
    }
    std::string applicationId;
    std::string tableCount;
    std::string columns;
    // The chain stops at the first failing query, so code and LastError still describe that one.
    // The escaped underscore matches literally and leaves SQLite's internal tables out of the
    // count. If prefs does not exist, group_concat yields NULL, which is read as an empty string
    // and fails the column test below.
    if ((code = QueryOne("PRAGMA application_id", applicationId)) != SQLITE_OK ||
        (code = QueryOne("SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' "
                         "ESCAPE '\\'",
                         tableCount)) != SQLITE_OK ||
        (code = QueryOne("SELECT group_concat(name, ',') FROM (SELECT name FROM pragma_table_info('prefs') ORDER BY cid)",
                         columns)) != SQLITE_OK) {
      reason = LastError();
      return Classify(code);
    }
    const bool empty = tableCount == "0";
    // Both conditions are needed: id 0 with no tables is a new file, but id 0 with a table is
    // someone else's database and must fall through to the id test.
    if (applicationId == "0" && empty) {
      // OpenReadOnly passes false, because Create would have to write to a file that may not be
      // changed.
      if (!mayCreate) {
        reason = "it is an empty database";
        return OpenResult::Unusable;
      }
      return Create(reason);
    }
    if (applicationId != std::to_string(kApplicationId)) {
      reason = "it is not a profile database (it holds data of another program)";
      return OpenResult::Damaged;
    }
    if (columns != "key,kind,value") {
      reason = "its table of keys is missing or has the wrong columns";
      return OpenResult::Damaged;
    }
    return OpenResult::Ok;
  }

  OpenResult Create(std::string& reason) {
    const int code = sqlite3_exec(db, kCreateSchema, nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) {
      reason = "a new profile could not be written: " + LastError();
      // sqlite3_exec stops at the first error and may leave the BEGIN open. The reason is taken
      // before this call, which would replace the connection's message.
      sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
      return OpenResult::Unusable;
    }
    return OpenResult::Ok;
  }

  // Fills the map from the table, accepting a row only when its kind and its SQLite storage type
  // agree. A mismatched row is logged and skipped without failing the load, so one bad key does
  // not cost the others.
  OpenResult Load(std::string& reason) {
    int code = SQLITE_OK;
    Statement select = Prepare("SELECT key, kind, value FROM prefs", code);
    if (code != SQLITE_OK) {
      reason = LastError();
      return Classify(code);
    }
    values.clear();
    while ((code = sqlite3_step(select.get())) == SQLITE_ROW) {
      sqlite3_stmt* row = select.get();
      std::string key = ColumnText(row, 0);
      const int64_t kind = sqlite3_column_int64(row, 1);
      const int type = sqlite3_column_type(row, 2);
      if (kind == static_cast<int>(Kind::Int) && type == SQLITE_INTEGER) {
        const int64_t value = sqlite3_column_int64(row, 2);
        // SQLite integers have 64 bits. A stored 3000000000 exceeds 2147483647, so it falls
        // through to the warning instead of being cut to a wrong int32_t.
        if (value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max()) {
          values.insert_or_assign(std::move(key), static_cast<int32_t>(value));
          continue;
        }
      } else if (kind == static_cast<int>(Kind::Float) && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
        // Write widens a float to double, which is exact, so narrowing here restores the same
        // value. An integer is accepted as well: 3 loads as 3.0f.
        values.insert_or_assign(std::move(key), static_cast<float>(sqlite3_column_double(row, 2)));
        continue;
      } else if (kind == static_cast<int>(Kind::Float) && type == SQLITE_NULL) {
        // SQLite stores NaN as NULL.
        values.insert_or_assign(std::move(key), std::numeric_limits<float>::quiet_NaN());
        continue;
      } else if (kind == static_cast<int>(Kind::Text) && type == SQLITE_TEXT) {
        values.insert_or_assign(std::move(key), ColumnText(row, 2));
        continue;
      }
      Log::Warning(fmt::format("Profile key \"{}\" in {} holds a value that does not match its kind; it reads as absent.",
                               key, file.string()));
    }
    // Any end other than SQLITE_DONE means the rows were cut short; the partial map is dropped so
    // that it cannot pass for a whole profile.
    if (code != SQLITE_DONE) {
      reason = LastError();
      values.clear();
      return Classify(code);
    }
    return OpenResult::Ok;
  }

  // Opens, validates, loads and prepares, in that order, and closes the connection again unless
  // every step succeeds. Open relies on this: after any failure db is null and the store works
  // from memory.
  OpenResult TryOpen(std::string& reason) {
    Close();
    // SQLite opens lazily, so a file that is no database usually passes here and is found out by
    // the first query in Validate.
    int code = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code != SQLITE_OK) {
      reason = LastError();
      // sqlite3_open_v2 can hand back a connection even when it fails, and that connection still
      // has to be closed.
      Close();
      return OpenResult::Unusable;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // Until the file has proved sound, closing must not checkpoint or delete its log: a damaged
    // profile is moved aside exactly as it was found.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // Runs before the switch to WAL because that switch writes to the file, and a file that may
    // have to be moved aside must not be altered first.
    OpenResult result = Validate(reason);
    if (result == OpenResult::Ok) {
      std::string mode;
      code = QueryOne("PRAGMA journal_mode = WAL", mode);
      if (code != SQLITE_OK) {
        reason = LastError();
        result = Classify(code);
      } else if (mode != "wal") {
        Log::Warning(fmt::format("The profile database {} could not be switched to write-ahead logging (mode {}).",
                                 file.string(), mode));
      }
    }
    if (result == OpenResult::Ok) {
      // In WAL mode NORMAL already keeps every commit across a crash of the process; Save() syncs
      // to the disk.
      sqlite3_exec(db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
      result = Load(reason);
    }
    if (result == OpenResult::Ok) {
      // Kept for the life of the connection and reused by Write, DeleteKey and DeleteAll. On
      // conflict the kind is replaced along with the value, so a key can change its type.
      upsert = Prepare(
          "INSERT INTO prefs(key, kind, value) VALUES (?1, ?2, ?3) "
          "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
          code);
      if (code == SQLITE_OK) erase = Prepare("DELETE FROM prefs WHERE key = ?1", code);
      if (code == SQLITE_OK) eraseAll = Prepare("DELETE FROM prefs", code);
      if (code != SQLITE_OK) {
        reason = LastError();
        result = Classify(code);
      }
    }
    if (result != OpenResult::Ok) {
      Close();
      return result;
    }
    // The file has proved sound, so closing may again fold the log into it.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    if (sqlite3_db_readonly(db, "main") == 1) {
      Log::Warning(fmt::format("The profile database {} is read-only; changes last for this run only.", file.string()));
    }
    return OpenResult::Ok;
  }

  // Renames the damaged file (with its WAL and shared-memory files) to the first free
  // "<file>.corrupt-N"; an earlier moved-aside profile is never overwritten.
  bool MoveAside(std::filesystem::path& aside, std::string& reason) {
    // All three names must be free because the companions are renamed too: if only
    // ".corrupt-1-wal" exists, N becomes 2.
    for (int n = 1;; ++n) {
      aside = WithSuffix(file, ".corrupt-" + std::to_string(n));
      if (!Exists(aside) && !Exists(WithSuffix(aside, "-wal")) && !Exists(WithSuffix(aside, "-shm"))) {
        break;
      }
    }
    std::error_code error;
    // The database goes first: if this rename fails, nothing has moved yet.
    std::filesystem::rename(file, aside, error);
    if (error) {
      reason = error.message();
      return false;
    }
    // The suffix follows the new name, giving "p.db.corrupt-1-wal", so SQLite still pairs the log
    // with the moved database.
    for (std::string_view suffix : {"-wal", "-shm", "-journal"}) {
      const std::filesystem::path companion = WithSuffix(file, suffix);
      if (Exists(companion)) {
        std::filesystem::rename(companion, WithSuffix(aside, suffix), error);
        if (error) {
          // A stale log beside a fresh database would be replayed into it: do not start fresh.
          reason = fmt::format("{} could not be moved: {}", companion.string(), error.message());
          return false;
        }
      }
    }
    return true;
  }

  /// A profile that exists but may not be changed: its file or its folder is not writable.
  bool IsReadOnlyPlace() const {
    // A bare file name has no parent path, and an empty path would make the calls below fail, so
    // the current directory stands in. The directory matters as much as the file, because SQLite
    // creates its log beside the database.
    const std::filesystem::path directory = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    struct statvfs volume {};
    const bool readOnlyVolume = ::statvfs(directory.c_str(), &volume) == 0 && (volume.f_flag & ST_RDONLY) != 0;
    return readOnlyVolume || ::access(file.c_str(), W_OK) != 0 || ::access(directory.c_str(), W_OK) != 0;
  }

  // Reads a profile that may not be changed without touching anything on disk: the database is
  // opened immutable (no lock, no log, no shared-memory file), its values are read and it is closed,
  // so this run plays with them and keeps its changes in memory.
  void OpenReadOnly() {
    Close();
    const std::string uri = "file:" + UriPath(file) + "?immutable=1";
    int code = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    std::string reason;
    OpenResult result = OpenResult::Unusable;
    if (code == SQLITE_OK) {
      sqlite3_extended_result_codes(db, 1);
      result = Validate(reason, /*mayCreate=*/false);
      if (result == OpenResult::Ok) {
        result = Load(reason);
      }
    } else {
      reason = LastError();
    }
    // Closes on success too: the values are already in the map, and a null db is what keeps later
    // writes in memory.
    Close();
    if (result != OpenResult::Ok) {
      values.clear();
      Log::Error(fmt::format("The profile database {} is read-only and could not be read ({}); the profile is kept "
                             "in memory for this run only and the file is left as it is.",
                             file.string(), reason));
      return;
    }
    readOnly = true;
    Log::Warning(fmt::format("The profile {} is read-only: it is loaded, but changes made in this run will not be kept.",
                             file.string()));
  }

  /// The file path written for an SQLite URI ('%', '?' and '#' escaped).
  static std::string UriPath(const std::filesystem::path& path) {
    // Left bare, '?' would start the URI's parameters, '#' its fragment and '%' an escape. For
    // example "/saves/50%.db" becomes "/saves/50%25.db". The path is made absolute so that it
    // follows "file:" with a leading slash.
    std::string escaped;
    for (const char c : std::filesystem::absolute(path).string()) {
      if (c == '%' || c == '?' || c == '#') {
        escaped += fmt::format("%{:02X}", static_cast<unsigned char>(c));
      } else {
        escaped += c;
      }
    }
    return escaped;
  }

  // Ends in one of three states: a writable connection, values loaded read-only, or memory only.
  // Each failure on the way is logged and ends in the last one.
  void Open(bool askedReadOnly) {
    if (file.empty()) {
      return;  // memory-only on request
    }
    // Existence is tested first because access() also fails for a file that is not there, which
    // would make every first run look read-only. For a file that does not exist, askedReadOnly has
    // no effect.
    if (Exists(file) && (askedReadOnly || IsReadOnlyPlace())) {
      OpenReadOnly();
      return;
    }
    const std::string kMemoryOnly = "the profile is kept in memory for this run only.";
    const std::filesystem::path directory = file.parent_path();
    if (!directory.empty()) {
      std::error_code error;
      std::filesystem::create_directories(directory, error);
      if (error) {
        Log::Error(fmt::format("Could not create the profile directory {} ({}); {}", directory.string(),
                               error.message(), kMemoryOnly));
        return;
      }
    }
    std::string reason;
    const OpenResult result = TryOpen(reason);
    if (result == OpenResult::Ok) {
      return;
    }
    if (result == OpenResult::Unusable) {
      Log::Error(fmt::format("Could not open the profile database {} ({}); {}", file.string(), reason, kMemoryOnly));
      return;
    }
    std::filesystem::path aside;
    std::string moveReason;
    if (!MoveAside(aside, moveReason)) {
      Log::Error(fmt::format("The profile database {} could not be read ({}) and could not be moved aside ({}); {}",
                             file.string(), reason, moveReason, kMemoryOnly));
      return;
    }
    std::string freshReason;
    // The old file has been moved, so this attempt creates an empty database and its schema. It is
    // not repeated, so a place that keeps failing cannot fill up with moved files.
    if (TryOpen(freshReason) != OpenResult::Ok) {
      Log::Error(fmt::format(
          "The profile database {} could not be read ({}); it was moved to {}, but a fresh profile could not be "
          "created ({}); {}",
          file.string(), reason, aside.string(), freshReason, kMemoryOnly));
      return;
    }
    Log::Error(fmt::format("The profile database {} could not be read ({}); it was moved to {} and a fresh profile "
                           "was started.",
                           file.string(), reason, aside.string()));
  }

  void Write(std::string_view key, Value value) {
    // The map takes a copy before the disk is tried, so the new value holds for this run even if
    // the save fails, and value is still there for the binding below.
    values.insert_or_assign(std::string(key), value);
    if (!db) {
      return;
    }
    sqlite3_stmt* statement = upsert.get();
    BindText(statement, 1, key);
    // The variant's index is the Kind number; the asserts below Impl keep the two in step.
    sqlite3_bind_int(statement, 2, static_cast<int>(value.index()));
    if (const auto* number = std::get_if<int32_t>(&value)) {
      sqlite3_bind_int(statement, 3, *number);
    } else if (const auto* real = std::get_if<float>(&value)) {
      if (std::isnan(*real)) {
        // Load turns a NULL of kind Float back into NaN, so the value survives the round trip.
        sqlite3_bind_null(statement, 3);
      } else {
        sqlite3_bind_double(statement, 3, static_cast<double>(*real));
      }
    } else {
      BindText(statement, 3, std::get<std::string>(value));
    }
    Run(statement, [&] { return fmt::format("Could not save profile key \"{}\"", key); });
  }

  // Steps a bound statement that returns no rows; outside an explicit transaction, each one
  // commits by itself. The message comes from a callable, so it is formatted only on failure.
  template <typename Describe>
  void Run(sqlite3_stmt* statement, Describe describe) {
    const int code = sqlite3_step(statement);
    if (code != SQLITE_DONE) {
      Log::Error(fmt::format("{} to {}: {}; the change is kept for this run only.", describe(), file.string(),
                             LastError()));
    }
    // Without the reset the statement could not be bound again for the next key. It comes after
    // the error has been logged, while LastError still describes the step.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
  }
};

// Write stores the variant index and Load compares it with Kind, so these asserts break the build
// if the two orders drift apart.
static_assert(std::is_same_v<std::variant_alternative_t<static_cast<size_t>(Kind::Int), Value>, int32_t>);
static_assert(std::is_same_v<std::variant_alternative_t<static_cast<size_t>(Kind::Float), Value>, float>);
static_assert(std::is_same_v<std::variant_alternative_t<static_cast<size_t>(Kind::Text), Value>, std::string>);

// Problems with the database are logged and do not reach the caller as an error; the store is
// usable afterwards either way.
ProfileStore::ProfileStore(std::filesystem::path file, bool readOnly)
    : impl_(std::make_unique<Impl>(std::move(file))) {
  impl_->Open(readOnly);
}

// Defined here because destroying the unique_ptr needs the complete Impl; its destructor closes
// the connection.
ProfileStore::~ProfileStore() = default;

// The first usable variable wins, and an empty one counts as unset. With only HOME=/home/u the
// result is /home/u/.local/share/vorn. The directory is not created here but when the store opens.
std::filesystem::path ProfileStore::DefaultDirectory() {
  const char* override = std::getenv("VORN_PROFILE_DIR");
  if (override && *override) {
    return override;
  }
  // A relative XDG_DATA_HOME is invalid by the XDG rules and is ignored.
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  if (dataHome && *dataHome && std::filesystem::path(dataHome).is_absolute()) {
    return std::filesystem::path(dataHome) / "vorn";
  }
  const char* home = std::getenv("HOME");
  if (home && *home) {
    return std::filesystem::path(home) / ".local" / "share" / "vorn";
  }
  // No home at all (a bare service account): keep the profile beside the working directory.
  return std::filesystem::path("vorn-profile");
}

namespace {
std::unique_ptr<ProfileStore>& DefaultSlot() {
  static std::unique_ptr<ProfileStore> store;
  return store;
}
}  // namespace

// Opens the store on the first call, so the environment is read then. A call after CloseDefault
// builds a new store and reads the file again.
ProfileStore& ProfileStore::Default() {
  std::unique_ptr<ProfileStore>& store = DefaultSlot();
  if (!store) {
    store = std::make_unique<ProfileStore>(DefaultDirectory() / kFileName);
  }
  return *store;
}

// References obtained earlier from Default() dangle after this call. Does nothing when no default
// store is open.
void ProfileStore::CloseDefault() { DefaultSlot().reset(); }

// True for a key of any kind, so a getter of another type can still return its default for a key
// that exists.
bool ProfileStore::HasKey(std::string_view key) const { return impl_->values.find(key) != impl_->values.end(); }

// The kind must match exactly, with no conversion: a key saved as the float 2.0 yields
// defaultValue here.
int32_t ProfileStore::GetInt(std::string_view key, int32_t defaultValue) const {
  const auto found = impl_->values.find(key);
  if (found == impl_->values.end()) return defaultValue;
  const auto* value = std::get_if<int32_t>(&found->second);
  return value ? *value : defaultValue;
}

float ProfileStore::GetFloat(std::string_view key, float defaultValue) const {
  const auto found = impl_->values.find(key);
  if (found == impl_->values.end()) return defaultValue;
  const auto* value = std::get_if<float>(&found->second);
  return value ? *value : defaultValue;
}

std::string ProfileStore::GetString(std::string_view key, std::string_view defaultValue) const {
  const auto found = impl_->values.find(key);
  if (found == impl_->values.end()) return std::string(defaultValue);
  const auto* value = std::get_if<std::string>(&found->second);
  return value ? *value : std::string(defaultValue);
}

void ProfileStore::SetInt(std::string_view key, int32_t value) { impl_->Write(key, value); }

void ProfileStore::SetFloat(std::string_view key, float value) { impl_->Write(key, value); }

void ProfileStore::SetString(std::string_view key, std::string_view value) {
  // The explicit std::string is needed because Value does not convert from a string_view.
  impl_->Write(key, std::string(value));
}

void ProfileStore::DeleteKey(std::string_view key) {
  const auto found = impl_->values.find(key);
  if (found == impl_->values.end()) {
    return;
  }
  impl_->values.erase(found);
  if (impl_->db) {
    BindText(impl_->erase.get(), 1, key);
    impl_->Run(impl_->erase.get(), [&] { return fmt::format("Could not delete profile key \"{}\"", key); });
  }
}

// Empties the table itself, so rows that Load skipped for a mismatched kind go as well.
void ProfileStore::DeleteAll() {
  impl_->values.clear();
  if (impl_->db) {
    impl_->Run(impl_->eraseAll.get(), [] { return std::string("Could not delete the profile keys"); });
  }
}

void ProfileStore::Save() {
  if (!impl_->db) {
    return;
  }
  // A checkpoint syncs the log, copies it into the database file and syncs that, whatever the
  // per-commit sync level is.
  const int code = sqlite3_wal_checkpoint_v2(impl_->db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  // The checkpoint can also fail because another connection is still using the log after the busy
  // timeout. Changes already committed stay in the log then, so only the sync is reported as
  // failed.
  if (code != SQLITE_OK) {
    Log::Error(fmt::format("Could not sync the profile database {}: {}", impl_->file.string(), impl_->LastError()));
  }
}

// A store without a connection has no file to check and reports true. Otherwise the whole database
// is read, so the cost grows with its size.
bool ProfileStore::CheckIntegrity() {
  if (!impl_->db) {
    return true;
  }
  std::string result;
  return impl_->QueryOne("PRAGMA integrity_check", result) == SQLITE_OK && result == "ok";
}

// Returns a reference, so the empty answer needs an object that outlives the call. The path is
// empty for a profile loaded read-only too, since its connection is already closed.
const std::filesystem::path& ProfileStore::File() const {
  static const std::filesystem::path kNone;
  return impl_->db ? impl_->file : kNone;
}

// False for a profile loaded read-only: its values came from disk, but changes do not go back.
bool ProfileStore::IsPersistent() const { return impl_->db != nullptr; }

bool ProfileStore::IsReadOnly() const { return impl_->readOnly; }

}  // namespace engine
