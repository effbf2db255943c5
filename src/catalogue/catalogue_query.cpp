#include "catalogue/catalogue_query.h"

#include <algorithm>
#include <array>
#include <map>
#include <sstream>
#include <unordered_map>

namespace korvel::catalogue {

namespace {

// --kind names and the stored content kinds they stand for.
struct KindName {
    std::string_view name;
    std::string_view kinds;  // an SQL list of kind keys
};
constexpr std::array<KindName, 5> KIND_NAMES = {{
    {"basic", "'atari_basic', 'turbo_basic'"},
    {"load", "'binary_load'"},
    {"text", "'text'"},
    {"picture", "'picture'"},
    {"font", "'charset'"},
}};

// Images that are known dumps: the same SHA-1, else (the DAT giving no SHA-1) the same MD5, else
// the same CRC32 and size.
constexpr const char* KNOWN_IMAGES =
    "(SELECT i2.id FROM images i2 JOIN known k ON k.sha1 <> '' AND k.sha1 = i2.sha1 "
    "UNION SELECT i2.id FROM images i2 JOIN known k ON k.sha1 = '' AND k.md5 <> '' "
    "AND k.md5 = i2.md5 "
    "UNION SELECT i2.id FROM images i2 JOIN known k ON k.sha1 = '' AND k.md5 = '' "
    "AND k.crc32 <> '' AND k.crc32 = i2.crc32 AND (k.size IS NULL OR k.size = i2.size))";

std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// "0x1234ABCD", "$1234abcd", "1234abcd" -> "1234abcd"; short values padded with zeros.
std::string normalCrc(std::string s) {
    s = lower(std::move(s));
    if (s.starts_with("0x"))
        s.erase(0, 2);
    else if (s.starts_with('$'))
        s.erase(0, 1);
    if (s.size() < 8) s.insert(0, 8 - s.size(), '0');
    return s;
}

// The words as an FTS5 query: each a quoted string, all required.
std::string ftsQuery(const std::string& words) {
    std::istringstream in(words);
    std::string word, query;
    while (in >> word) {
        std::string quoted = "\"";
        for (char c : word) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
        query += (query.empty() ? "" : " ") + quoted + "\"";
    }
    return query;
}

// The name pattern in Atari form: "/" as ">", upper case; true when it names a path.
std::pair<std::string, bool> namePattern(const std::string& glob) {
    std::string p = glob;
    std::replace(p.begin(), p.end(), '/', '>');
    for (char& c : p)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return {p, p.find('>') != std::string::npos};
}

std::string knownClause(KnownFilter known, const char* image) {
    if (known == KnownFilter::Any) return "";
    return std::string(" AND ") + image + (known == KnownFilter::Known ? " IN " : " NOT IN ") +
           KNOWN_IMAGES;
}

struct Sql {
    std::string text;
    std::vector<std::string> values;  // bound as ?1, ?2, ...
    void add(const std::string& clause, const std::string& value) {
        values.push_back(value);
        text += clause + "?" + std::to_string(values.size());
    }
};

Sql fileSql(const FindQuery& q) {
    Sql sql{
        "SELECT i.path, f.path, f.size FROM files f JOIN images i ON i.id = f.image_id "
        "WHERE 1",
        {}};
    if (!q.nameGlob.empty()) {
        const auto [pattern, isPath] = namePattern(q.nameGlob);
        sql.add(isPath ? " AND upper(f.path) GLOB " : " AND upper(f.name) GLOB ", pattern);
    }
    if (!q.words.empty()) {
        sql.add(" AND f.id IN (SELECT rowid FROM file_text WHERE file_text MATCH ",
                ftsQuery(q.words));
        sql.text += ")";
    }
    if (!q.sha1.empty()) sql.add(" AND f.sha1 = ", lower(q.sha1));
    if (!q.crc32.empty()) sql.add(" AND f.crc32 = ", normalCrc(q.crc32));
    for (const KindName& k : KIND_NAMES)
        if (q.kind == k.name) sql.text += " AND f.kind IN (" + std::string(k.kinds) + ")";
    sql.text += knownClause(q.known, "i.id");
    return sql;
}

// Appends the whole-image matches of the digests (and the known filter).
void addImageSelect(Sql& sql, const FindQuery& q) {
    sql.text += "SELECT i.path, '', i.size FROM images i WHERE 1";
    if (!q.sha1.empty()) sql.add(" AND i.sha1 = ", lower(q.sha1));
    if (!q.crc32.empty()) sql.add(" AND i.crc32 = ", normalCrc(q.crc32));
    sql.text += knownClause(q.known, "i.id");
}

}  // namespace

bool isFindKind(const std::string& kind) {
    return std::any_of(KIND_NAMES.begin(), KIND_NAMES.end(),
                       [&](const KindName& k) { return k.name == kind; });
}

std::vector<FindHit> findInCatalogue(const Database& db, const FindQuery& q, DbStatus& status) {
    const bool fileOnly = !q.nameGlob.empty() || !q.words.empty() || !q.kind.empty();
    const bool digest = !q.sha1.empty() || !q.crc32.empty();
    Sql sql;
    if (fileOnly || digest) sql = fileSql(q);
    if (!fileOnly) {
        if (!sql.text.empty()) sql.text += " UNION ALL ";
        addImageSelect(sql, q);
    }
    sql.text += " ORDER BY 1, 2";
    Statement s(db, sql.text.c_str());
    for (std::size_t i = 0; i < sql.values.size(); ++i)
        s.bind(static_cast<int>(i) + 1, sql.values[i]);
    std::vector<FindHit> hits;
    while (s.step()) hits.push_back({s.text(0), s.text(1), s.integer(2)});
    if (s.rc() != SQLITE_DONE) status = db.statusOf(s.rc());
    return hits;
}

namespace {

// The duplicate search reads each table once in its own order and groups the rows here: walking
// an index in SHA-1 order reads a table page per row, which grows faster than the collection
// once the catalogue outgrows SQLite's cache.

// Images with the same SHA-1, each group in path order, the groups in SHA-1 order.
std::vector<std::vector<std::string>> identicalImages(const Database& db, DbStatus& status) {
    std::unordered_map<std::string, std::vector<std::string>> bySha1;
    Statement s(db, "SELECT sha1, path FROM images WHERE sha1 <> ''");
    while (s.step()) bySha1[s.text(0)].push_back(s.text(1));
    if (s.rc() != SQLITE_DONE) status = db.statusOf(s.rc());
    std::vector<std::pair<std::string, std::vector<std::string>>> groups;
    for (auto& [sha1, paths] : bySha1)
        if (paths.size() > 1) groups.emplace_back(sha1, std::move(paths));
    std::sort(groups.begin(), groups.end());
    std::vector<std::vector<std::string>> out;
    for (auto& [sha1, paths] : groups) {
        std::sort(paths.begin(), paths.end());
        out.push_back(std::move(paths));
    }
    return out;
}

struct FileRow {
    int64_t imageId = 0;
    int64_t size = 0;
    std::string path;
};

// Non-empty files with the same SHA-1 on more than one image, each group in the order of image
// path and file path, the groups in SHA-1 order.
std::vector<FileGroup> filesOnSeveralImages(const Database& db, DbStatus& status) {
    std::unordered_map<std::string, std::vector<FileRow>> bySha1;
    Statement s(db, "SELECT sha1, image_id, size, path FROM files WHERE size > 0");
    while (s.step()) bySha1[s.text(0)].push_back({s.integer(1), s.integer(2), s.text(3)});
    if (s.rc() != SQLITE_DONE && status.ok()) status = db.statusOf(s.rc());
    std::vector<std::pair<std::string, std::vector<FileRow>>> groups;
    std::unordered_map<int64_t, std::string> imagePaths;
    for (auto& [sha1, rows] : bySha1) {
        const int64_t first = rows.front().imageId;
        if (std::none_of(rows.begin(), rows.end(),
                         [&](const FileRow& r) { return r.imageId != first; }))
            continue;
        for (const FileRow& r : rows) imagePaths.emplace(r.imageId, std::string());
        groups.emplace_back(sha1, std::move(rows));
    }
    bySha1.clear();
    Statement images(db, "SELECT id, path FROM images");
    while (images.step())
        if (const auto it = imagePaths.find(images.integer(0)); it != imagePaths.end())
            it->second = images.text(1);
    if (images.rc() != SQLITE_DONE && status.ok()) status = db.statusOf(images.rc());
    std::sort(groups.begin(), groups.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<FileGroup> out;
    for (auto& [sha1, rows] : groups) {
        std::vector<std::pair<std::pair<std::string, std::string>, int64_t>> places;
        for (FileRow& r : rows) {
            const std::string& image = imagePaths[r.imageId];
            if (!image.empty()) places.push_back({{image, std::move(r.path)}, r.size});
        }
        if (places.empty()) continue;  // only files of a vanished image row
        std::sort(places.begin(), places.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        FileGroup g{sha1, places.front().second, {}};
        for (auto& [place, size] : places) g.places.push_back(std::move(place));
        out.push_back(std::move(g));
    }
    return out;
}

}  // namespace

Duplicates findDuplicates(const Database& db, DbStatus& status) {
    Duplicates d;
    d.images = identicalImages(db, status);
    d.files = filesOnSeveralImages(db, status);
    std::stable_sort(d.images.begin(), d.images.end(),
                     [](const auto& a, const auto& b) { return a.size() > b.size(); });
    std::stable_sort(d.files.begin(), d.files.end(), [](const FileGroup& a, const FileGroup& b) {
        if (a.places.size() != b.places.size()) return a.places.size() > b.places.size();
        return a.size > b.size;
    });
    return d;
}

std::string knownNameOf(const Database& db, const Digests& digests, int64_t size,
                        DbStatus& status) {
    Statement s(db,
                "SELECT DISTINCT name FROM known WHERE (sha1 <> '' AND sha1 = ?1) "
                "OR (sha1 = '' AND md5 <> '' AND md5 = ?2) "
                "OR (sha1 = '' AND md5 = '' AND crc32 = ?3 AND (size IS NULL OR size = ?4)) "
                "ORDER BY name");
    s.bind(1, digests.sha1).bind(2, digests.md5).bind(3, digests.crc32).bind(4, size);
    std::string names;
    while (s.step()) names += (names.empty() ? "" : "; ") + s.text(0);
    if (s.rc() != SQLITE_DONE) status = db.statusOf(s.rc());
    return names;
}

}  // namespace korvel::catalogue
