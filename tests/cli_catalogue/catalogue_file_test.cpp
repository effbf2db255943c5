// The catalogue's own file, written as carefully as an image: never through a link, never a
// read-only or foreign file, and a run stopped by a file size limit or killed mid-write leaves
// a catalogue that the searches still read.
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>

#include "catalogue_fixture.h"
#include "support/file_text.h"

namespace korvel::test {
namespace {

namespace fs = std::filesystem;

bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Runs `sql` on a new SQLite database at `path`, as another program would make one.
void makeDatabase(const fs::path& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

TEST_F(CatalogueTest, IndexWritesNoLinkNoReadOnlyAndNoForeignCatalogue) {
    buildCollection();
    const fs::path notes = folder.path() / "notes.txt";
    const fs::path link = folder.path() / "link.sqlite";
    const fs::path nowhere = folder.path() / "nowhere.sqlite";
    const fs::path foreign = folder.path() / "foreign.sqlite";
    const fs::path blank = folder.path() / "blank.sqlite";
    const fs::path readOnly = folder.path() / "ro.sqlite";
    const fs::path fifo = folder.path() / "fifo.sqlite";
    std::ofstream(notes) << "my notes";
    fs::create_symlink(notes, link);
    fs::create_symlink(folder.path() / "made.sqlite", nowhere);
    makeDatabase(foreign, "PRAGMA application_id = 42");
    makeDatabase(blank, "PRAGMA user_version = 3");
    ASSERT_EQ(runCli({"index", coll.string(), "--db", readOnly.string()}).status, 0);
    fs::permissions(readOnly,
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    diskB(true).writeAtr(coll, "NEW.ATR");
    struct Case {
        fs::path db;
        const char* says;
    };
    for (const Case& c :
         {Case{link, "The collection index is a symbolic link and is left unchanged"},
          Case{nowhere, "The collection index is a symbolic link and is left unchanged"},
          Case{foreign, "The file is no KORVEL collection index and is left unchanged"},
          Case{blank, "The file is no KORVEL collection index and is left unchanged"},
          Case{readOnly, "The collection index is read-only and is left unchanged"},
          Case{fifo, "The collection index is not a regular file and is left unchanged"}}) {
        SCOPED_TRACE(c.db.filename().string());
        const std::string before = fs::is_fifo(c.db) ? "" : slurp(c.db);
        const CliRun r = runCli({"index", coll.string(), "--db", c.db.string()});
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(has(r.err, c.says)) << r.err;
        EXPECT_TRUE(has(r.err, ": " + c.db.string())) << r.err;
        if (!fs::is_fifo(c.db)) {
            EXPECT_EQ(slurp(c.db), before);
        }
    }
    EXPECT_EQ(slurp(notes), "my notes");
    EXPECT_FALSE(fs::exists(folder.path() / "made.sqlite"));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_TRUE(fs::is_fifo(fifo));
    // Searching through a link reads the catalogue it leads to.
    fs::create_symlink(readOnly, folder.path() / "ro-link.sqlite");
    const CliRun found =
        runCli({"find", "--db", (folder.path() / "ro-link.sqlite").string(), "--text", "camel"});
    EXPECT_EQ(found.status, 0) << found.err;
    EXPECT_TRUE(has(found.out, "NOTES.TXT")) << found.out;
}

// A file size limit (ulimit -f) stops the write: said in words, the old catalogue kept.
TEST_F(CatalogueTest, AFileSizeLimitKeepsTheOldCatalogue) {
    buildCollection();
    ASSERT_EQ(runCli({"index", coll.string()}).status, 0);
    for (int i = 0; i < 20; ++i) diskB(true).writeAtr(coll, "NEW" + std::to_string(i) + ".ATR");
    const std::string before = slurp(db);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = fs::file_size(db);
    setrlimit(RLIMIT_FSIZE, &small);
    const CliRun r = runCli({"index", coll.string()});
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(has(r.err, "The collection index could not be written and stays as it was: " + db +
                               " (File too large"))
        << r.err;
    EXPECT_EQ(slurp(db), before);
    const CliRun added = runCli({"find", "--db", db, "--text", "treasure"});
    EXPECT_EQ(added.status, 1);  // nothing found
    EXPECT_EQ(added.out + added.err, "");
    const CliRun kept = runCli({"find", "--db", db, "--text", "camel"});
    EXPECT_EQ(kept.status, 0) << kept.err;
    EXPECT_TRUE(has(kept.out, "NOTES.TXT")) << kept.out;
    EXPECT_FALSE(fs::exists(db + "-journal"));
}

// A writer killed in the middle of its transaction, after changed pages reached the file: the
// journal it leaves holds what they were.
void killWriterMidway(const std::string& db) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        sqlite3* handle = nullptr;
        sqlite3_open(db.c_str(), &handle);
        sqlite3_exec(handle,
                     "PRAGMA cache_size = 1; BEGIN; DELETE FROM file_text; DELETE FROM files; "
                     "CREATE TABLE junk(x); INSERT INTO junk WITH RECURSIVE c(i) AS (SELECT 1 "
                     "UNION ALL SELECT i + 1 FROM c WHERE i < 2000) SELECT randomblob(500) FROM c",
                     nullptr, nullptr, nullptr);
        _exit(0);  // no commit, no rollback
    }
    int status = 0;
    waitpid(pid, &status, 0);
}

TEST_F(CatalogueTest, SearchesReadACatalogueWhoseLastWriteWasCutShort) {
    buildCollection();
    ASSERT_EQ(runCli({"index", coll.string()}).status, 0);
    killWriterMidway(db);
    ASSERT_TRUE(fs::exists(db + "-journal"));
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"find", "--db", db, "--text", "camel"}, {"dupes", "--db", db}}) {
        const CliRun r = runCli(args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(has(r.out, "C.XFD") || has(r.out, "A_COPY.ATR")) << r.out;
    }
    EXPECT_FALSE(fs::exists(db + "-journal"));

    // Without write permission nobody may roll it back: said so, nothing changed.
    killWriterMidway(db);
    const std::string cut = slurp(db);
    fs::permissions(db, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const CliRun r = runCli({"find", "--db", db, "--text", "camel"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(has(r.err, "The last index run was cut short")) << r.err;
    EXPECT_EQ(slurp(db), cut);
    EXPECT_TRUE(fs::exists(db + "-journal"));
}

}  // namespace
}  // namespace korvel::test
