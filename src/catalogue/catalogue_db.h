#pragma once
// The catalogue's SQLite database: opened read-only by everything that searches it, for
// writing only by an index run, which holds it in one immediate transaction (one writer at a
// time; a run that is interrupted leaves the database as it was). A file that is no catalogue
// (another program's database, even an empty one, any other file) is refused, never changed;
// so are, as for disk images, a symbolic link, a read-only file (also for root) and anything
// but a regular file. A run killed while writing leaves SQLite's journal beside the database;
// the next open that may write rolls it back, also one that only searches.
#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace korvel::catalogue {

// The name of the database file an index run puts into the first folder it walks.
inline constexpr std::string_view DEFAULT_DB_NAME = "korvel-index.sqlite";

// Why the database cannot be used. The numbers are rows of lang::CATALOGUE_MSG_ROWS.
enum class DbError : int {
    None = 0,
    Missing = 1,     // no database file there
    NotAnIndex = 2,  // a file that is no catalogue of this program
    Damaged = 3,     // a catalogue SQLite finds damaged
    Busy = 4,        // another index run is writing it
    CannotOpen = 5,  // the file or its folder cannot be read or written
    Newer = 6,       // written by a later version of the program
    // Rows 7-10 are catalogue::DatError's and the cancelled run's.
    Link = 11,         // --db names a symbolic link, never written through
    ReadOnly = 12,     // no write permission, or no write bit at all (also for root)
    NotAFile = 13,     // a folder, device, pipe or socket
    WriteFailed = 14,  // a write failed (full disk, file size limit): the old catalogue stays
    Interrupted = 15,  // a write was cut short, and only a writable open can roll it back
};

struct DbStatus {
    DbError error = DbError::None;
    std::string detail;  // SQLite's own words, for the message after the cause
    bool ok() const { return error == DbError::None; }
};

class Statement;

class Database {
public:
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // The catalogue at `path`, read-only; nullptr with `status` set when it is missing, no
    // catalogue, damaged or of a later version.
    static std::unique_ptr<Database> openReadOnly(const std::string& path, DbStatus& status);
    // The catalogue at `path` for an index run, made when the file is missing or empty, with
    // the write transaction begun; nullptr with `status` set (also when another run holds it).
    static std::unique_ptr<Database> openForWriting(const std::string& path, DbStatus& status);

    // Ends the write transaction: commit or roll back. False (with `status`) when the commit
    // failed, which leaves the old catalogue.
    bool commit(DbStatus& status);
    void rollback();

    // Runs SQL without results; false with `status` on an error.
    bool exec(const char* sql, DbStatus& status);
    // The statement of `sql`, prepared the first time and kept for the next call with the same
    // text (reset, bindings cleared): an index run stores thousands of rows through the same
    // few statements, and preparing each anew cost a fifth of the run. Valid while the
    // database is open; a caller that stops before the last row resets it.
    Statement& prepared(const char* sql) const;
    sqlite3* handle() const { return db_; }
    // The status for SQLite's result code `rc` (SQLITE_CORRUPT -> Damaged, ...).
    DbStatus statusOf(int rc) const;

private:
    Database(sqlite3* db, std::string path) : db_(db), path_(std::move(path)) {}
    sqlite3* db_ = nullptr;
    std::string path_;
    bool inTransaction_ = false;
    mutable std::unordered_map<std::string, std::unique_ptr<Statement>> prepared_;
    bool writing_ = false;  // opened by an index run: failed I/O is a failed write
    // Reads application_id and user_version: None for a catalogue, Missing for a file still
    // empty or a catalogue whose first write was cut short (no schema), the cause otherwise.
    DbStatus identify() const;
};

// A prepared statement; the bind and column indices are SQLite's (bind from 1, column from 0).
class Statement {
public:
    Statement(const Database& db, const char* sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return stmt_ != nullptr; }
    Statement& bind(int index, std::string_view text);
    Statement& bind(int index, int64_t value);
    Statement& bind(int index, std::optional<int32_t> value);
    // True while a row is there; at the end or on an error false (see rc()).
    bool step();
    // SQLITE_DONE after the last row, SQLITE_ROW, or the error code.
    int rc() const { return rc_; }
    void reset();
    std::string text(int column) const;
    int64_t integer(int column) const;
    bool isNull(int column) const;

private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_ = SQLITE_OK;
};

}  // namespace korvel::catalogue
