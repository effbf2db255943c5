#include "disk/image/image_save.h"

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string_view>

#include "common/io_error.h"

namespace korvel::disk::inline image {

namespace {

// The largest image an ATR header can describe, and a little more to notice a larger file.
constexpr std::size_t MAX_IMAGE_BYTES = (std::size_t{1} << 24) * 16 + 17;

std::string_view chars(std::span<const uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

std::vector<platform::FilePiece> chars(BytePieces pieces) {
    std::vector<platform::FilePiece> out;
    for (const ImagePiece& piece : pieces) out.push_back({chars(piece.bytes), piece.zeros});
    return out;
}

// One piece: all of `bytes`.
std::array<ImagePiece, 1> whole(std::span<const uint8_t> bytes) {
    return {ImagePiece{bytes, 0}};
}

SaveResult failed(const std::string& path, int err) {
    return {SaveStatus::Failed, common::ioCodeFromErrno(err), path, {}, 1};
}

SaveResult refused(SaveStatus status, const std::string& path) {
    return {status, 0, path, {}, 1};
}

std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string linkTarget(const std::string& path) {
    char buf[PATH_MAX];
    return realpath(path.c_str(), buf) ? std::string(buf) : std::string();
}

// Why the new file could not get the owner, group and mode of `like`, the file it replaces.
SaveResult ownerNotKept(const platform::ReplaceResult& r, const std::string& path,
                        const std::optional<platform::FileStamp>& like) {
    if (!like) return failed(path, r.err);  // a new file: no mode to keep, a plain failure
    // Root may give any file away, and anyone may set the mode of their own new file: what
    // fails then is the file system (FAT keeps no Unix owners and modes).
    const bool fileSystem = r.step == platform::ReplaceStep::Mode || r.err == ENOSYS ||
                            r.err == EOPNOTSUPP || geteuid() == 0;
    if (fileSystem) return refused(SaveStatus::ModesNotKept, path);
    if (like->uid != geteuid()) return refused(SaveStatus::OwnerNotKept, path);
    // The caller's own image, in a group they are not in: it could only come back in their
    // own group, which may let other people in or lock them out.
    SaveResult g = refused(SaveStatus::GroupNotKept, path);
    const group* named = getgrgid(like->gid);
    g.other = named != nullptr ? named->gr_name : std::to_string(like->gid);
    return g;
}

// `image`: the file whose owner the new one takes (the image itself also for its backup).
SaveResult fromReplace(const platform::ReplaceResult& r, const std::string& path,
                       const std::optional<platform::FileStamp>& like = std::nullopt,
                       const std::string& image = "") {
    switch (r.step) {
        case platform::ReplaceStep::Done:
            return {};
        case platform::ReplaceStep::Owner:
        case platform::ReplaceStep::Mode:
            return ownerNotKept(r, image.empty() ? path : image, like);
        case platform::ReplaceStep::Aborted:
            return refused(SaveStatus::Changed, path);
        case platform::ReplaceStep::NotAFile:
            return refused(SaveStatus::NotAFile, path);
        case platform::ReplaceStep::FolderSync: {
            SaveResult f = failed(folderOf(path), r.err);
            f.status = SaveStatus::NotFlushed;
            return f;
        }
        case platform::ReplaceStep::Temporary:
            if (r.err == EACCES || r.err == EPERM || r.err == EROFS)
                return refused(SaveStatus::FolderNotWritable, folderOf(path));
            return failed(path, r.err);
        default:
            return failed(path, r.err);
    }
}

// What keeps a file from being opened for a change: missing, no regular file, a link.
std::optional<SaveResult> unusable(const std::string& path,
                                   const std::optional<platform::FileStamp>& st, int err) {
    if (!st) return failed(path, err);
    if (st->isLink()) {
        SaveResult r = refused(SaveStatus::Link, path);
        r.other = linkTarget(path);
        return r;
    }
    if (!st->isRegular()) return refused(SaveStatus::NotAFile, path);
    return std::nullopt;
}

}  // namespace

std::optional<ImageUpdate> ImageUpdate::open(const std::string& path, bool inPlace,
                                             SaveResult& result, int lockWaitMs) {
    result = {};
    // Written elsewhere, the image is only read: a link to it is as good as the file.
    const std::string file = !inPlace && !linkTarget(path).empty() ? linkTarget(path) : path;
    const auto st = platform::stampOf(file);
    if (auto bad = unusable(file, st, errno)) {
        bad->path = path;
        result = *bad;
        return std::nullopt;
    }
    if (inPlace && !platform::mayWrite(path, *st)) {
        result = refused(SaveStatus::ReadOnly, path);
        return std::nullopt;
    }
    int err = 0;
    auto lock = platform::FileLock::acquire(file, lockWaitMs, err);
    if (!lock) {
        result = err == EWOULDBLOCK ? refused(SaveStatus::Busy, path) : failed(path, err);
        return std::nullopt;
    }
    ImageUpdate u;
    u.path_ = path;
    u.inPlace_ = inPlace;
    u.lock_ = std::move(*lock);
    if (inPlace) platform::removeStaleTemporaries(path);
    // Taken before reading: a write during the read shows as a change at saving.
    const auto read = platform::stampOf(u.lock_.fd());
    if (!read) {
        result = failed(path, errno);
        return std::nullopt;
    }
    u.stamp_ = *read;
    if (const int e = platform::readWhole(u.lock_.fd(), MAX_IMAGE_BYTES, u.bytes_)) {
        result = failed(path, e);
        return std::nullopt;
    }
    return u;
}

SaveResult ImageUpdate::save(std::span<const uint8_t> bytes, const SaveOptions& options) const {
    return save(whole(bytes), options);
}

SaveResult ImageUpdate::save(BytePieces pieces, const SaveOptions& options) const {
    if (!options.output.empty()) return saveElsewhere(pieces, options);
    return saveInPlace(pieces, options.backup);
}

SaveResult ImageUpdate::saveInPlace(BytePieces pieces, bool backup) const {
    const auto unchanged = [this] {
        const auto now = platform::stampOf(path_);
        return now && now->unchanged(stamp_);
    };
    if (!unchanged()) return refused(SaveStatus::Changed, path_);
    SaveResult bakResult;
    if (backup) {
        platform::ReplaceOptions o;
        o.like = stamp_;
        o.namedAfter = path_;
        o.tag = "bak";
        const std::string bak = path_ + ".bak";
        bakResult = fromReplace(platform::replaceFile(bak, chars(bytes_), o), bak, stamp_, path_);
        if (!bakResult.written()) return bakResult;
    }
    platform::ReplaceOptions o;
    o.like = stamp_;
    o.beforeRename = unchanged;
    SaveResult r =
        fromReplace(platform::replaceFileWith(path_, chars(pieces), o), path_, stamp_, path_);
    r.links = stamp_.links;
    if (r.ok() && !bakResult.ok()) r = bakResult;  // the backup's folder was not flushed
    return r;
}

SaveResult ImageUpdate::saveElsewhere(BytePieces pieces, const SaveOptions& options) const {
    const std::string& out = options.output;
    if (const auto target = platform::stampOf(out, true); target && target->sameFile(stamp_))
        return refused(SaveStatus::OutputIsImage, out);
    return saveNewImage(out, pieces, options.force);
}

SaveResult saveNewImage(const std::string& path, std::span<const uint8_t> bytes, bool replace) {
    return saveNewImage(path, whole(bytes), replace);
}

SaveResult newImageRefusal(const std::string& path, bool replace) {
    const auto there = platform::stampOf(path);
    // A device, pipe, socket or folder (or a link to one) is never replaced, --force or not.
    const auto leadsTo = there && there->isLink() ? platform::stampOf(path, true) : there;
    if (leadsTo && !leadsTo->isRegular()) return refused(SaveStatus::NotAFile, path);
    if (there && !replace) return refused(SaveStatus::OutputExists, path);
    return {};
}

SaveResult saveNewImage(const std::string& path, BytePieces pieces, bool replace) {
    if (SaveResult refusal = newImageRefusal(path, replace); !refusal.ok()) return refusal;
    const auto there = platform::stampOf(path);
    // Temporaries of a write of this name that was killed (the image may not exist yet).
    platform::removeStaleTemporaries(path);
    // A file replaced on purpose is still locked against a change running on it.
    std::optional<platform::FileLock> lock;
    if (there && there->isRegular()) {
        int err = 0;
        lock = platform::FileLock::acquire(path, DEFAULT_LOCK_WAIT_MS, err);
        if (!lock && err == EWOULDBLOCK) return refused(SaveStatus::Busy, path);
    }
    return fromReplace(platform::replaceFileWith(path, chars(pieces), {}), path);
}

}  // namespace korvel::disk::inline image
