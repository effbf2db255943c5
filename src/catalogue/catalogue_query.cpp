#include "catalogue/catalogue_query.h"

#include <algorithm>
#include <array>
#include <map>
#include <sstream>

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

Duplicates findDuplicates(const Database& db, DbStatus& status) {
    Duplicates d;
    Statement images(db,
                     "SELECT sha1, path FROM images WHERE sha1 IN (SELECT sha1 FROM images "
                     "WHERE sha1 <> '' GROUP BY sha1 HAVING count(*) > 1) ORDER BY sha1, path");
    std::string last;
    while (images.step()) {
        if (d.images.empty() || images.text(0) != last) d.images.emplace_back();
        last = images.text(0);
        d.images.back().push_back(images.text(1));
    }
    if (images.rc() != SQLITE_DONE) status = db.statusOf(images.rc());
    Statement files(db,
                    "SELECT f.sha1, f.size, i.path, f.path FROM files f "
                    "JOIN images i ON i.id = f.image_id WHERE f.size > 0 AND f.sha1 IN "
                    "(SELECT sha1 FROM files WHERE size > 0 GROUP BY sha1 "
                    "HAVING count(DISTINCT image_id) > 1) ORDER BY f.sha1, i.path, f.path");
    while (files.step()) {
        if (d.files.empty() || d.files.back().sha1 != files.text(0))
            d.files.push_back({files.text(0), files.integer(1), {}});
        d.files.back().places.emplace_back(files.text(2), files.text(3));
    }
    if (files.rc() != SQLITE_DONE && status.ok()) status = db.statusOf(files.rc());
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
