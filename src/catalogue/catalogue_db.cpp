#include "catalogue/catalogue_db.h"

#include <sys/stat.h>

#include "catalogue/catalogue_schema.h"
#include "catalogue/system_libraries.h"
#include "disk/containers/system_libraries.h"
#include "platform/image_file.h"

namespace korvel::catalogue {

namespace {

// How long a run waits for another writer (or a reader finishing) before it gives up.
constexpr int BUSY_WAIT_MS = 3000;

DbStatus openStatus(int rc, sqlite3* db) {
    DbStatus s;
    s.error = rc == SQLITE_BUSY || rc == SQLITE_LOCKED ? DbError::Busy : DbError::CannotOpen;
    s.detail = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return s;
}

// The libraries an index run or a search calls, opened now so that a system without one gets
// the catalogue's message with the loader's words instead of an end in the middle of a run.
bool librariesReady(DbStatus& status) {
    for (common::LazyLibrary* library :
         {&sqliteLibrary(), &nettleLibrary(), &disk::zlibLibrary()}) {
        if (!library->ready()) {
            status = {DbError::CannotOpen, library->why()};
            return false;
        }
    }
    return true;
}

sqlite3* openHandle(const std::string& path, int flags, DbStatus& status) {
    if (!librariesReady(status)) return nullptr;
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        status = openStatus(rc, db);
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, BUSY_WAIT_MS);
    sqlite3_extended_result_codes(db, 0);
    return db;
}

// Why the catalogue file at `path` may not be written by an index run: a link, anything but a
// regular file, no write permission or no write bit. None when it is missing (made anew).
DbError unwritable(const std::string& path) {
    const auto st = platform::stampOf(path);
    if (!st) return DbError::None;
    if (st->isLink()) return DbError::Link;
    if (!st->isRegular()) return DbError::NotAFile;
    if (!platform::mayWrite(path, *st)) return DbError::ReadOnly;
    return DbError::None;
}

// A file this run made (or an earlier one, killed before its first commit): no bytes yet.
bool isEmptyFile(const std::string& path) {
    const auto st = platform::stampOf(path);
    return st && st->size == 0;
}

}  // namespace

Database::~Database() {
    prepared_.clear();  // finalized before the database closes
    if (inTransaction_) rollback();
    sqlite3_close(db_);
}

DbStatus Database::statusOf(int rc) const {
    DbStatus s;
    switch (rc) {
        case SQLITE_OK:
        case SQLITE_DONE:
        case SQLITE_ROW:
            return s;
        case SQLITE_NOTADB:
            s.error = DbError::NotAnIndex;
            break;
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT:
        case SQLITE_SCHEMA:
        case SQLITE_ERROR:  // a table or column missing: the file is no whole catalogue
            s.error = DbError::Damaged;
            break;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            s.error = DbError::Busy;
            break;
        case SQLITE_READONLY:  // a journal to roll back, and no permission to
            s.error = writing_ ? DbError::ReadOnly : DbError::Interrupted;
            break;
        case SQLITE_IOERR:
        case SQLITE_FULL:
            s.error = writing_ ? DbError::WriteFailed : DbError::CannotOpen;
            break;
        default:
            s.error = DbError::CannotOpen;
    }
    s.detail = sqlite3_errmsg(db_);
    return s;
}

bool Database::exec(const char* sql, DbStatus& status) {
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) return true;
    status = statusOf(rc);
    return false;
}

DbStatus Database::identify() const {
    Statement id(*this, "PRAGMA application_id");
    if (!id.step()) return statusOf(id.rc());
    const int64_t app = id.integer(0);
    Statement version(*this, "PRAGMA user_version");
    if (!version.step()) return statusOf(version.rc());
    Statement tables(*this, "SELECT count(*) FROM sqlite_master");
    if (!tables.step()) return statusOf(tables.rc());
    DbStatus s;
    if (app == APPLICATION_ID && tables.integer(0) == 0)
        s.error = DbError::Missing;  // ours, its first write cut short
    else if (app != APPLICATION_ID)
        s.error = app == 0 && tables.integer(0) == 0 && isEmptyFile(path_) ? DbError::Missing
                                                                           : DbError::NotAnIndex;
    else if (version.integer(0) > SCHEMA_VERSION)
        s.error = DbError::Newer;
    return s;
}

std::unique_ptr<Database> Database::openReadOnly(const std::string& path, DbStatus& status) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        status = {DbError::Missing, ""};
        return nullptr;
    }
    sqlite3* handle = openHandle(path, SQLITE_OPEN_READONLY, status);
    if (handle == nullptr) return nullptr;
    std::unique_ptr<Database> db(new Database(handle, path));
    status = db->identify();
    // A run killed while writing left its journal: a read-only open cannot roll it back. One
    // that may write (not through a link) does, and then reads no more than the other would.
    if (status.error == DbError::Interrupted && unwritable(path) == DbError::None) {
        handle = openHandle(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, status);
        if (handle == nullptr) return nullptr;
        db.reset(new Database(handle, path));
        status = db->identify();
        if (status.ok()) db->exec("PRAGMA query_only = 1", status);
    }
    if (!status.ok()) return nullptr;
    return db;
}

std::unique_ptr<Database> Database::openForWriting(const std::string& path, DbStatus& status) {
    if (const DbError refused = unwritable(path); refused != DbError::None) {
        status = {refused, ""};
        return nullptr;
    }
    sqlite3* handle =
        openHandle(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, status);
    if (handle == nullptr) return nullptr;
    std::unique_ptr<Database> db(new Database(handle, path));
    db->writing_ = true;
    // A run keeps its changes in memory up to 48 MiB (some 25,000 images), so that searches go
    // on beside it; past that it writes them to the file as it goes (still inside the one
    // transaction, which the journal undoes on failure): a run's memory stays bounded whatever
    // the collection's size, and searches report the catalogue busy until such a large run ends.
    if (!db->exec("PRAGMA cache_size = -49152", status)) return nullptr;
    if (!db->exec("BEGIN IMMEDIATE", status)) return nullptr;
    db->inTransaction_ = true;
    status = db->identify();
    if (status.error == DbError::Missing) {
        status = {};
        if (!db->exec(CATALOGUE_SCHEMA, status)) return nullptr;
    }
    if (!status.ok()) return nullptr;
    return db;
}

bool Database::commit(DbStatus& status) {
    if (!inTransaction_) return true;
    if (!exec("COMMIT", status)) {
        rollback();
        return false;
    }
    inTransaction_ = false;
    return true;
}

void Database::rollback() {
    if (!inTransaction_) return;
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    inTransaction_ = false;
}

Statement& Database::prepared(const char* sql) const {
    std::unique_ptr<Statement>& kept = prepared_[sql];
    if (kept && kept->ok())
        kept->reset();
    else
        kept = std::make_unique<Statement>(*this, sql);
    return *kept;
}

Statement::Statement(const Database& db, const char* sql) {
    rc_ = sqlite3_prepare_v2(db.handle(), sql, -1, &stmt_, nullptr);
    if (rc_ != SQLITE_OK) {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
    }
}

Statement::~Statement() {
    sqlite3_finalize(stmt_);
}

Statement& Statement::bind(int index, std::string_view text) {
    if (stmt_)
        sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT);
    return *this;
}

Statement& Statement::bind(int index, int64_t value) {
    if (stmt_) sqlite3_bind_int64(stmt_, index, value);
    return *this;
}

Statement& Statement::bind(int index, std::optional<int32_t> value) {
    if (stmt_) {
        if (value)
            sqlite3_bind_int64(stmt_, index, *value);
        else
            sqlite3_bind_null(stmt_, index);
    }
    return *this;
}

bool Statement::step() {
    if (!stmt_) return false;
    rc_ = sqlite3_step(stmt_);
    return rc_ == SQLITE_ROW;
}

void Statement::reset() {
    if (!stmt_) return;
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

std::string Statement::text(int column) const {
    const auto* p = sqlite3_column_text(stmt_, column);
    const int n = sqlite3_column_bytes(stmt_, column);
    return p == nullptr ? std::string() : std::string(reinterpret_cast<const char*>(p), n);
}

int64_t Statement::integer(int column) const {
    return sqlite3_column_int64(stmt_, column);
}

bool Statement::isNull(int column) const {
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

}  // namespace korvel::catalogue
