// Reading archives of disk images through libarchive, every read bounded.
#include "disk/containers/image_archive.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <memory>

#include "common/strings.h"
#include "disk/containers/archive_library.h"
#include "disk/containers/packed_image.h"

namespace korvel::disk::inline containers {

namespace {

// The read size for files and entry data, and also the slack archiveBudget adds above one image's
// worth.
constexpr std::size_t BLOCK = 64 * 1024;

// Only the name is put in upper case, so the extensions must be passed in upper case.
bool endsWithAny(std::string_view name, std::initializer_list<std::string_view> extensions) {
    const std::string upper = common::upperAscii(std::string(name));
    return std::any_of(extensions.begin(), extensions.end(),
                       [&](std::string_view e) { return upper.ends_with(e); });
}

// The name as compared: a leading "./" is the same entry.
std::string_view comparable(std::string_view name) {
    while (name.starts_with("./")) name.remove_prefix(2);
    // Only leading ones go: "././A.ATR" gives "A.ATR", while "a/./b" stays as it is. Case still
    // counts.
    return name;
}

// One open archive, freed at the end of its scope.
class Reader {
public:
    // read_new may give null; open() then fails, and next(), through() and data() may be called
    // only after open() succeeded. `lib` is kept by reference and must outlive the reader.
    explicit Reader(const ArchiveLibrary& lib) : lib_(lib), a_(lib.read_new()) {
        if (!a_) return;
        lib.support_filter_gzip(a_);
        lib.support_filter_bzip2(a_);
        lib.support_filter_xz(a_);
        lib.support_format_zip(a_);
        lib.support_format_7zip(a_);
        lib.support_format_tar(a_);
        lib.support_format_rar(a_);
        lib.support_format_rar5(a_);
    }
    ~Reader() {
        if (a_) lib_.read_free(a_);
    }
    // A copy would free the same handle a second time.
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    // An empty path selects the bytes in memory. libarchive reads them in place, so they must stay
    // alive and unchanged as long as the reader.
    bool open(const ArchiveSource& s) {
        if (!a_) return false;
        const int r = s.path.empty() ? lib_.open_memory(a_, s.bytes.data(), s.bytes.size())
                                     : lib_.open_filename(a_, s.path.c_str(), BLOCK);
        return r == ARCHIVE_OK;
    }
    // The next regular file's entry; nullptr at the end (`ok` false on an error).
    archive_entry* next(bool& ok) {
        archive_entry* e = nullptr;
        for (;;) {
            const int r = lib_.next_header(a_, &e);
            if (r == ARCHIVE_EOF) return nullptr;
            // libarchive's failures lie below ARCHIVE_WARN, so an entry that came with a mere
            // warning is still used.
            if (r < ARCHIVE_WARN) {
                ok = false;
                return nullptr;
            }
            // Folders, links and the like are passed over here, so callers neither see nor count
            // them.
            if (lib_.entry_filetype(e) == AE_IFREG) return e;
        }
    }
    // The uncompressed bytes gone through so far (entries skipped included).
    int64_t through() const { return lib_.filter_bytes(a_, 0); }
    std::string error() const {
        const char* text = a_ ? lib_.error_string(a_) : nullptr;
        return text ? text : "";
    }
    // The current entry's data, at most `limit` bytes; false when there is more.
    bool data(std::size_t limit, std::vector<uint8_t>& out, bool& ok) {
        // Two results come back: false means over the limit, while a read error returns true with
        // `ok` false. Callers therefore have to check both.
        std::array<uint8_t, BLOCK> block{};
        for (;;) {
            const la_ssize_t n = lib_.read_data(a_, block.data(), block.size());
            if (n < 0) {
                ok = false;
                return true;
            }
            if (n == 0) return true;
            // Checked before the block is added, so `out` never grows past the limit. With a limit
            // of 100000 and 65536 bytes held, a block of 34464 still fits and one of 34465 does
            // not.
            if (out.size() + static_cast<std::size_t>(n) > limit) return false;
            out.insert(out.end(), block.begin(), block.begin() + n);
        }
    }

private:
    const ArchiveLibrary& lib_;
    archive* a_;
};

// What an archive of `size` bytes may unpack in all: its ratio, but one image's worth at least.
std::size_t archiveBudget(std::size_t size) {
    // Dividing the cap instead of multiplying the size first keeps the product from overflowing.
    // 268435456 / 1000 is 268435, so by ratio a 200000-byte archive gets 200000000 bytes and a
    // 300000-byte one the cap.
    const std::size_t byRatio = size > MAX_ARCHIVE_UNPACKED / MAX_ARCHIVE_RATIO
                                    ? MAX_ARCHIVE_UNPACKED
                                    : size * MAX_ARCHIVE_RATIO;
    // std::clamp needs its lower bound to be no greater than the upper, so MAX_UNPACKED + BLOCK
    // must not exceed MAX_ARCHIVE_UNPACKED.
    return std::clamp(byRatio, MAX_UNPACKED + BLOCK, MAX_ARCHIVE_UNPACKED);
}

std::optional<std::size_t> sourceSize(const ArchiveSource& s, std::string& detail) {
    if (s.path.empty()) return s.bytes.size();
    struct stat st {};
    if (::stat(s.path.c_str(), &st) != 0) {
        detail = std::strerror(errno);
        return std::nullopt;
    }
    return static_cast<std::size_t>(st.st_size);
}

// The returned optional holds a value in every case, which is why callers may dereference it at
// once. It is an optional so that cannotRead can pass it on, where nullopt means "go ahead".
template <typename Result>
std::optional<Result> failure(ArchiveFault fault, std::string detail = {}) {
    Result r;
    r.fault = fault;
    r.detail = std::move(detail);
    return r;
}

// The library and the archive's size, or why not.
template <typename Result>
std::optional<Result> cannotRead(const ArchiveSource& s, std::size_t& size) {
    // The size is asked for first, so a missing file is reported as such even where libarchive is
    // missing too. After nullopt `size` is set and archiveLibrary() may be dereferenced.
    std::string detail;
    const std::optional<std::size_t> known = sourceSize(s, detail);
    if (!known) return failure<Result>(ArchiveFault::Unreadable, detail);
    size = *known;
    if (!archiveLibrary()) return failure<Result>(ArchiveFault::NoLibrary);
    return std::nullopt;
}

}  // namespace

// A packed single image such as "GAME.ATR.GZ" does not count as an archive: of the gzip names only
// ".TAR.GZ" and ".TGZ" do.
bool isArchiveName(std::string_view name) {
    return endsWithAny(name, {".ZIP", ".7Z", ".RAR", ".TAR", ".TAR.GZ", ".TGZ", ".TAR.BZ2", ".TBZ2",
                              ".TBZ", ".TAR.XZ", ".TXZ"});
}

bool isDiskImageName(std::string_view name) {
    if (endsWithAny(name, {".DCM", ".ATX", ".PRO", ".ATR", ".XFD"})) return true;
    return endsWithAny(name, {".ATR.GZ", ".ATR.BZ2", ".ATR.XZ", ".XFD.GZ", ".XFD.BZ2", ".XFD.XZ"});
}

ArchiveListing listArchive(const ArchiveSource& source) {
    std::size_t size = 0;
    if (auto fail = cannotRead<ArchiveListing>(source, size)) return *fail;
    const std::size_t budget = archiveBudget(size);
    Reader reader(*archiveLibrary());
    ArchiveListing out;
    if (!reader.open(source))
        return *failure<ArchiveListing>(ArchiveFault::Damaged, reader.error());
    bool ok = true;
    while (archive_entry* e = reader.next(ok)) {
        // Tested before adding, so exactly MAX_ARCHIVE_ENTRIES entries pass and the next one
        // fails. A fault returns a fresh listing without the entries gathered so far.
        if (out.entries.size() == MAX_ARCHIVE_ENTRIES)
            return *failure<ArchiveListing>(ArchiveFault::TooManyEntries);
        // A stream archive (tar.gz) is unpacked to reach its next entry.
        if (reader.through() > static_cast<int64_t>(budget))
            return *failure<ArchiveListing>(ArchiveFault::TooLarge);
        const ArchiveLibrary& lib = *archiveLibrary();
        const char* name = lib.entry_pathname(e);
        // An entry without a name is kept under "", and one without a stated size gets -1.
        out.entries.push_back({name ? name : "", lib.entry_size_is_set(e) ? lib.entry_size(e) : -1,
                               lib.entry_is_encrypted(e) != 0});
    }
    // next() gives nullptr both at the end and on an error; only `ok` tells them apart.
    if (!ok) return *failure<ArchiveListing>(ArchiveFault::Damaged, reader.error());
    return out;
}

ArchiveMember readArchiveEntry(const ArchiveSource& source, std::string_view name,
                               std::size_t limit) {
    std::size_t size = 0;
    if (auto fail = cannotRead<ArchiveMember>(source, size)) return *fail;
    const std::size_t budget = archiveBudget(size);
    Reader reader(*archiveLibrary());
    if (!reader.open(source)) return *failure<ArchiveMember>(ArchiveFault::Damaged, reader.error());
    const ArchiveLibrary& lib = *archiveLibrary();
    bool ok = true;
    std::size_t entries = 0;
    while (archive_entry* e = reader.next(ok)) {
        if (++entries > MAX_ARCHIVE_ENTRIES)
            return *failure<ArchiveMember>(ArchiveFault::TooManyEntries);
        if (reader.through() > static_cast<int64_t>(budget))
            return *failure<ArchiveMember>(ArchiveFault::TooLarge);
        const char* entryName = lib.entry_pathname(e);
        // The first entry that matches is taken and the archive is read no further, so a later
        // entry of the same name is not reached.
        if (!entryName || comparable(entryName) != comparable(name)) continue;
        if (lib.entry_is_encrypted(e)) return *failure<ArchiveMember>(ArchiveFault::Encrypted);
        ArchiveMember out;
        out.name = entryName;
        // The budget also holds here: a small archive cannot use a larger `limit` to unpack beyond
        // its ratio.
        if (!reader.data(std::min(limit, budget), out.bytes, ok))
            return *failure<ArchiveMember>(ArchiveFault::TooLarge);
        if (!ok) return *failure<ArchiveMember>(ArchiveFault::Damaged, reader.error());
        return out;
    }
    // Damage met before the entry turned up is reported as damage, since the entry might lie
    // behind it.
    if (!ok) return *failure<ArchiveMember>(ArchiveFault::Damaged, reader.error());
    return *failure<ArchiveMember>(ArchiveFault::NotFound);
}

std::optional<ArchivePath> splitArchivePath(const std::string& path) {
    // The search starts at 1 so that the slash of an absolute path is no part of its own.
    // "/c/games.zip/disks/GAME.ATR" is tried as "/c", then as "/c/games.zip", which leaves
    // "disks/GAME.ATR". The last round tries the whole path.
    for (std::size_t at = path.find('/', 1);; at = path.find('/', at + 1)) {
        const std::string head = at == std::string::npos ? path : path.substr(0, at);
        struct stat st {};
        if (isArchiveName(head) && ::stat(head.c_str(), &st) == 0 && S_ISREG(st.st_mode))
            return ArchivePath{head, at == std::string::npos ? "" : path.substr(at + 1)};
        if (at == std::string::npos) return std::nullopt;
    }
}

// For "a!b/games.zip!GAME.ATR" the first "!" follows "a", which is no archive name, so the split
// falls at the second.
std::optional<ArchivePath> splitIndexPath(const std::string& path) {
    for (std::size_t at = path.find('!'); at != std::string::npos; at = path.find('!', at + 1))
        if (isArchiveName(std::string_view(path).substr(0, at)))
            return ArchivePath{path.substr(0, at), path.substr(at + 1)};
    return std::nullopt;
}

namespace {

// The only image among `entries`, or why there is none.
ArchiveMember onlyImage(const ArchiveListing& listing) {
    ArchiveMember out;
    out.fault = listing.fault;
    out.detail = listing.detail;
    if (listing.fault != ArchiveFault::None) return out;
    std::vector<std::string> images;
    for (const ArchiveEntry& e : listing.entries)
        if (isDiskImageName(e.name)) images.push_back(e.name);
    // For both faults `detail` carries the number of images, not words from libarchive. Images
    // within inner archives are not counted.
    if (images.size() != 1) {
        out.fault = images.empty() ? ArchiveFault::NoImage : ArchiveFault::SeveralImages;
        out.detail = std::to_string(images.size());
        return out;
    }
    out.name = images.front();
    return out;
}

// The image `inner` names inside `source` (itself inside an archive when `nested`).
ArchiveMember imageIn(const ArchiveSource& source, const std::string& inner, bool nested) {
    if (inner.empty()) {
        ArchiveMember only = onlyImage(listArchive(source));
        if (only.fault != ArchiveFault::None) return only;
        return readArchiveEntry(source, only.name, MAX_UNPACKED);
    }
    ArchiveMember direct = readArchiveEntry(source, inner, MAX_UNPACKED);
    // An inner archive may be larger than one image, so it gets a second try with the larger
    // limit, but only at the outer level, where it may be opened.
    if (direct.fault == ArchiveFault::TooLarge && isArchiveName(inner) && !nested)
        direct = readArchiveEntry(source, inner, MAX_ARCHIVE_UNPACKED);
    // Any outcome but NotFound is final, so an encrypted or damaged entry keeps its own fault and
    // is not searched for by its leading parts.
    if (direct.fault != ArchiveFault::NotFound) {
        // An archive named as the image: its only image, one level down.
        if (direct.fault == ArchiveFault::None && isArchiveName(inner)) {
            if (nested) return *failure<ArchiveMember>(ArchiveFault::TooDeep);
            // The new source only views these bytes, so they need an owner that lives until the
            // inner call returns.
            const std::vector<uint8_t> bytes = std::move(direct.bytes);
            return imageIn({"", bytes}, "", true);
        }
        return direct;
    }
    // "outer.zip/inner.zip/GAME.ATR": the longest leading part that is an archive entry.
    for (std::size_t at = inner.rfind('/'); at != std::string::npos && at > 0;
         at = inner.rfind('/', at - 1)) {
        const std::string head = inner.substr(0, at);
        if (!isArchiveName(head)) continue;
        if (nested) return *failure<ArchiveMember>(ArchiveFault::TooDeep);
        ArchiveMember outer = readArchiveEntry(source, head, MAX_ARCHIVE_UNPACKED);
        if (outer.fault == ArchiveFault::NotFound) continue;
        if (outer.fault != ArchiveFault::None) return outer;
        const std::vector<uint8_t> bytes = std::move(outer.bytes);
        return imageIn({"", bytes}, inner.substr(at + 1), true);
    }
    return direct;
}

}  // namespace

ArchiveMember readImageInArchive(const ArchivePath& path) {
    return imageIn({path.archive, {}}, path.inner, false);
}

ArchiveMember readImageIn(const ArchiveSource& source, const std::string& inner) {
    return imageIn(source, inner, false);
}

ArchiveListing listArchiveImages(const std::string& archivePath) {
    // With a fault the listing has no entries, so the loop below does nothing and only the fault
    // is handed on.
    ArchiveListing all = listArchive({archivePath, {}});
    ArchiveListing out;
    out.fault = all.fault;
    out.detail = all.detail;
    for (const ArchiveEntry& e : all.entries) {
        if (isDiskImageName(e.name)) {
            // Encrypted images are listed with their flag, whereas encrypted inner archives are
            // skipped, as their contents cannot be read.
            out.entries.push_back(e);
        } else if (isArchiveName(e.name) && !e.encrypted) {
            const ArchiveMember inner =
                readArchiveEntry({archivePath, {}}, e.name, MAX_ARCHIVE_UNPACKED);
            if (inner.fault != ArchiveFault::None) continue;
            // The joined name has the form imageIn takes apart again, so a listed image can be
            // read by it. Archives inside this inner one are left out.
            for (const ArchiveEntry& i : listArchive({"", inner.bytes}).entries)
                if (isDiskImageName(i.name))
                    out.entries.push_back({e.name + "/" + i.name, i.size, i.encrypted});
        }
    }
    return out;
}

}  // namespace korvel::disk::inline containers
