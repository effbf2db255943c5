// The SQLite functions the catalogue calls, opened when a catalogue is first opened (see
// common/lazy_library.h).
#include <sqlite3.h>

#include "catalogue/system_libraries.h"

namespace korvel::catalogue {

// Each call returns the same object, so all the wrappers below share one library handle. constinit
// makes the compiler insist on constant initialisation: the object is ready before any constructor
// of a global runs, whatever the order of the source files. The name carries the ABI number that
// the runtime library is installed under.
common::LazyLibrary& sqliteLibrary() {
    static constinit common::LazyLibrary library{"libsqlite3.so.0"};
    return library;
}

}  // namespace korvel::catalogue

using korvel::catalogue::sqliteLibrary;
// Both params and args come in parentheses, which keep their commas from splitting the macro's
// arguments; the callback type in sqlite3_exec has such commas too.
#define SQLITE_CALL(result, name, params, args) \
    KORVEL_LAZY_CALL(sqliteLibrary(), result, name, params, args)

// The parameter names are free, but args must repeat them in the order of params, and the types
// must follow sqlite3.h. Here db is the sqlite3** that receives the connection.
SQLITE_CALL(int, sqlite3_open_v2, (const char* f, sqlite3** db, int flags, const char* vfs),
            (f, db, flags, vfs))
SQLITE_CALL(int, sqlite3_close, (sqlite3 * db), (db))
SQLITE_CALL(int, sqlite3_busy_timeout, (sqlite3 * db, int ms), (db, ms))
SQLITE_CALL(int, sqlite3_extended_result_codes, (sqlite3 * db, int on), (db, on))
SQLITE_CALL(const char*, sqlite3_errmsg, (sqlite3 * db), (db))
SQLITE_CALL(const char*, sqlite3_errstr, (int rc), (rc))
SQLITE_CALL(int, sqlite3_exec,
            (sqlite3 * db, const char* sql, int (*cb)(void*, int, char**, char**), void* arg,
             char** err),
            (db, sql, cb, arg, err))
SQLITE_CALL(sqlite3_int64, sqlite3_last_insert_rowid, (sqlite3 * db), (db))
SQLITE_CALL(int, sqlite3_prepare_v2,
            (sqlite3 * db, const char* sql, int n, sqlite3_stmt** stmt, const char** tail),
            (db, sql, n, stmt, tail))
SQLITE_CALL(int, sqlite3_finalize, (sqlite3_stmt * s), (s))
SQLITE_CALL(int, sqlite3_step, (sqlite3_stmt * s), (s))
SQLITE_CALL(int, sqlite3_reset, (sqlite3_stmt * s), (s))
SQLITE_CALL(int, sqlite3_clear_bindings, (sqlite3_stmt * s), (s))
SQLITE_CALL(int, sqlite3_bind_int64, (sqlite3_stmt * s, int i, sqlite3_int64 v), (s, i, v))
SQLITE_CALL(int, sqlite3_bind_null, (sqlite3_stmt * s, int i), (s, i))
SQLITE_CALL(int, sqlite3_bind_text,
            (sqlite3_stmt * s, int i, const char* text, int n, void (*dtor)(void*)),
            (s, i, text, n, dtor))
SQLITE_CALL(int, sqlite3_column_type, (sqlite3_stmt * s, int i), (s, i))
SQLITE_CALL(const unsigned char*, sqlite3_column_text, (sqlite3_stmt * s, int i), (s, i))
SQLITE_CALL(sqlite3_int64, sqlite3_column_int64, (sqlite3_stmt * s, int i), (s, i))
SQLITE_CALL(int, sqlite3_column_bytes, (sqlite3_stmt * s, int i), (s, i))
