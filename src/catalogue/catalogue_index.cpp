#include "catalogue/catalogue_index.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <set>

#include "catalogue/catalogue_store.h"
#include "catalogue/image_scan.h"
#include "common/io_error.h"
#include "disk/containers/image_archive.h"
#include "platform/image_file.h"

namespace korvel::catalogue {

namespace fs = std::filesystem;

namespace {

// The folder as an absolute path without "." or ".." parts and without a trailing "/", so the
// same image is stored under the same path whatever folder the run was started from.
std::string absoluteFolder(const std::string& folder) {
    std::error_code ec;
    std::string s = fs::absolute(folder, ec).lexically_normal().string();
    if (ec) s = folder;
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

// An image inside an archive has the archive's stamp: an unchanged archive is not read again.
std::optional<FileStamp> stampOf(const std::string& path) {
    const auto inArchive = disk::splitIndexPath(path);
    const std::string& file = inArchive ? inArchive->archive : path;
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return std::nullopt;
    return FileStamp{st.st_size, st.st_mtim.tv_sec * 1'000'000'000LL + st.st_mtim.tv_nsec,
                     static_cast<int64_t>(st.st_ino)};
}

// The first `size` bytes of the file (fewer when it is shorter now or cannot be read; none
// past IMAGE_READ_LIMIT), read into `buffer`, which the run keeps for every image: a new buffer
// per image cost more in page faults and returned memory than the digests of its bytes.
std::span<const uint8_t> wholeFile(const std::string& path, int64_t size,
                                   std::vector<uint8_t>& buffer) {
    if (const auto inArchive = disk::splitIndexPath(path)) {
        buffer = disk::readImageInArchive(*inArchive).bytes;
        return {buffer.data(), buffer.size()};
    }
    if (size > IMAGE_READ_LIMIT || size <= 0) return {};
    const auto want = static_cast<std::size_t>(size);
    if (buffer.size() < want) buffer.resize(want);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    std::size_t got = 0;
    while (got < want) {
        const ssize_t n = ::read(fd, buffer.data() + got, want - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    return {buffer.data(), got};
}

bool below(const std::string& path, const std::vector<std::string>& roots) {
    return std::any_of(roots.begin(), roots.end(), [&](const std::string& root) {
        return path.size() > root.size() && path.compare(0, root.size(), root) == 0 &&
               (root == "/" || path[root.size()] == '/');
    });
}

bool storeKnown(const Database& db, const std::string& dat, const std::vector<KnownDump>& dumps,
                DbStatus& status) {
    Statement clear(db, "DELETE FROM known WHERE dat = ?1");
    clear.bind(1, dat);
    clear.step();
    if (clear.rc() != SQLITE_DONE) {
        status = db.statusOf(clear.rc());
        return false;
    }
    Statement row(db,
                  "INSERT INTO known(dat, name, rom, size, crc32, md5, sha1) "
                  "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    for (const KnownDump& k : dumps) {
        row.reset();
        row.bind(1, dat).bind(2, k.name).bind(3, k.rom).bind(5, k.crc32).bind(6, k.md5);
        row.bind(7, k.sha1);
        if (k.size) row.bind(4, *k.size);
        row.step();
        if (row.rc() != SQLITE_DONE) {
            status = db.statusOf(row.rc());
            return false;
        }
    }
    return true;
}

bool storeFolders(const Database& db, const std::vector<std::string>& roots, DbStatus& status) {
    Statement row(db, "INSERT OR IGNORE INTO folders(path) VALUES(?1)");
    for (const std::string& root : roots) {
        row.reset();
        row.bind(1, root);
        row.step();
        if (row.rc() != SQLITE_DONE) {
            status = db.statusOf(row.rc());
            return false;
        }
    }
    return true;
}

struct Walked {
    std::vector<std::string> roots;   // folders walked in full
    std::vector<std::string> images;  // every image found, each once
};

Walked walkFolders(const IndexRequest& request, IndexOutcome& out) {
    Walked w;
    for (const std::string& folder : request.folders) {
        std::error_code ec;
        const std::string root = absoluteFolder(folder);
        std::vector<std::string> found = walkImageFiles(root, request.isImage, ec);
        if (ec)
            out.folderProblems.push_back({folder, ec});
        else
            w.roots.push_back(root);
        w.images.insert(w.images.end(), found.begin(), found.end());
    }
    std::sort(w.images.begin(), w.images.end());
    w.images.erase(std::unique(w.images.begin(), w.images.end()), w.images.end());
    return w;
}

// Reads the new and changed images into the catalogue; false when cancelled or failed.
bool indexImages(const Database& db, const Walked& w, const IndexProgressFn& progress,
                 IndexOutcome& out) {
    std::map<std::string, StoredImage> stored = storedImages(db, out.status);
    if (!out.status.ok()) return false;
    std::vector<uint8_t> buffer;
    for (std::size_t i = 0; i < w.images.size(); ++i) {
        const std::string& path = w.images[i];
        if (progress && !progress({i, w.images.size(), path})) {
            out.cancelled = true;
            return false;
        }
        const std::optional<FileStamp> stamp = stampOf(path);
        if (!stamp) continue;  // gone since the walk: dropped below
        const auto it = stored.find(path);
        if (it != stored.end() && it->second.stamp == *stamp) {
            ++out.unchanged;
            stored.erase(it);
            continue;
        }
        const ImageRecord record = scanImage(path, *stamp, wholeFile(path, stamp->size, buffer));
        if (!storeImage(db, record, out.status)) return false;
        ++out.read;
        if (it != stored.end()) stored.erase(it);
    }
    // What is left was not seen (or vanished meanwhile): dropped where its folder was walked.
    for (const auto& [path, image] : stored) {
        if (!below(path, w.roots)) continue;
        if (!dropImage(db, image.id, out.status)) return false;
        ++out.dropped;
    }
    return true;
}

}  // namespace

std::string databasePathFor(const IndexRequest& request) {
    if (!request.database.empty()) return request.database;
    const std::string first = request.folders.empty() ? "." : request.folders.front();
    return (fs::path(first) / DEFAULT_DB_NAME).string();
}

std::vector<std::string> indexedFolders(const Database& db, DbStatus& status) {
    std::vector<std::string> folders;
    Statement s(db, "SELECT path FROM folders ORDER BY path");
    while (s.step()) folders.push_back(s.text(0));
    if (s.rc() != SQLITE_DONE) status = db.statusOf(s.rc());
    return folders;
}

std::string catalogueAbove(const std::string& folder) {
    fs::path dir = fs::path(absoluteFolder(folder));
    for (;;) {
        std::error_code ec;
        const fs::path candidate = dir / DEFAULT_DB_NAME;
        if (fs::is_regular_file(candidate, ec)) return candidate.string();
        if (!dir.has_relative_path()) return "";
        dir = dir.parent_path();
    }
}

UpdatePlan updatePlanFor(const std::string& folder) {
    UpdatePlan plan;
    plan.request.database = catalogueAbove(folder);
    if (plan.request.database.empty()) {
        plan.isNew = true;
        plan.request.folders = {absoluteFolder(folder)};
        plan.request.database = databasePathFor(plan.request);
        return plan;
    }
    DbStatus status;
    if (const auto db = Database::openReadOnly(plan.request.database, status))
        plan.request.folders = indexedFolders(*db, status);
    if (plan.request.folders.empty())
        plan.request.folders = {fs::path(plan.request.database).parent_path().string()};
    return plan;
}

namespace {

// Writes what was walked into the catalogue in one transaction; out.status says why not.
void writeCatalogue(const Walked& walked,
                    const std::vector<std::pair<std::string, DatResult>>& dats,
                    const IndexProgressFn& progress, IndexOutcome& out) {
    const std::unique_ptr<Database> db = Database::openForWriting(out.database, out.status);
    if (!db) return;
    if (!indexImages(*db, walked, progress, out)) {
        db->rollback();
        out.read = out.dropped = 0;
        return;
    }
    if (!storeFolders(*db, walked.roots, out.status)) return;
    for (const auto& [path, dat] : dats) {
        if (!storeKnown(*db, path, dat.dumps, out.status)) return;
        out.known += dat.dumps.size();
    }
    if (progress) progress({walked.images.size(), walked.images.size(), ""});
    db->commit(out.status);
}

}  // namespace

IndexOutcome runIndex(const IndexRequest& request, const IndexProgressFn& progress) {
    IndexOutcome out;
    out.database = databasePathFor(request);
    std::vector<std::pair<std::string, DatResult>> dats;
    for (const std::string& dat : request.datFiles) {
        DatResult parsed = readDatFile(dat);
        if (parsed.error != DatError::None)
            out.datProblems.push_back({dat, parsed.error, parsed.detail});
        else
            dats.emplace_back(absoluteFolder(dat), std::move(parsed));
    }
    const Walked walked = walkFolders(request, out);
    // A file size limit fails the write (the old catalogue stays) instead of killing the run;
    // SQLite reports it as a mere I/O error.
    const platform::NoFileSizeSignal noSignal;
    writeCatalogue(walked, dats, progress, out);
    if (noSignal.limitReached() && !out.status.ok())
        out.status = {DbError::WriteFailed, common::ioErrorWords(common::ioCodeFromErrno(EFBIG))};
    return out;
}

}  // namespace korvel::catalogue