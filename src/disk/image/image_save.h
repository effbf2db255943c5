#pragma once
// The one way a change reaches a disk image file, for korvel-cli and the desktop program alike.
//
// ImageUpdate::open checks that the image may be changed (a regular file, no symbolic link, write
// permission, at least one write bit even for root), takes an exclusive lock on it (waiting a
// bounded time for another holder, see platform/image_file.h), removes temporaries that killed
// changes left, and reads it. ImageUpdate::save then writes the new bytes to a temporary file in
// the image's folder with the image's owner, group and mode, and renames it over the image, but
// only when the image is still the file that was read (same inode, size and times): a change
// made meanwhile by a program that takes no lock is never written over. The lock is held from
// reading to the rename. On any failure or refusal the old image is intact and no temporary is
// left.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "disk/image/disk_image.h"
#include "platform/image_file.h"

namespace korvel::disk::inline image {

enum class SaveStatus {
    Ok,
    Failed,             // an I/O error: ioCode, on `path`
    NotAFile,           // a folder, device or pipe
    Link,               // the image is a symbolic link (`other`: the file it leads to)
    ReadOnly,           // no write permission, or no write bit at all
    Busy,               // another program holds the image's lock
    Changed,            // the image changed between reading and writing
    OutputExists,       // the output (or new image) exists and may not be replaced
    OutputIsImage,      // -o names the image itself (also through a link)
    OwnerNotKept,       // the new file cannot get the image's owner and group
    FolderNotWritable,  // no new file can be made in the folder (`path`)
    GroupNotKept,       // the caller's own image in a group they are not in (`other`: the group)
    ModesNotKept,       // the file system cannot set owners or modes (FAT) to the image's
    NotFlushed,         // written, but the folder could not be flushed: ioCode
};

struct SaveResult {
    SaveStatus status = SaveStatus::Ok;
    int32_t ioCode = 0;  // Failed: common::ioCodeFromErrno of the failing step
    std::string path;    // the file concerned
    std::string other;   // Link: where the link leads
    uint64_t links = 1;  // names (hard links) the replaced image had; the others keep the old one

    bool ok() const { return status == SaveStatus::Ok; }
    // The new file is in place, though perhaps not safe on the disk yet (NotFlushed).
    bool written() const { return ok() || status == SaveStatus::NotFlushed; }
};

struct SaveOptions {
    std::string output;   // write here instead; the image stays as it is
    bool force = false;   // an existing output may be replaced
    bool backup = false;  // keep the image as it was in IMAGE.bak (written the same way)
};

// A file's bytes as pieces that follow one another: a large image is written from where its
// sectors lie (see imageParts in disk_image.h) rather than copied behind its header first.
using BytePieces = std::span<const ImagePiece>;

// How long a change waits for another program's lock on the image.
inline constexpr int DEFAULT_LOCK_WAIT_MS = 10000;

class ImageUpdate {
public:
    // Locks and reads the image at `path`; `inPlace` false when the result goes elsewhere (-o),
    // so that only reading is required. nullopt with `result` saying why.
    static std::optional<ImageUpdate> open(const std::string& path, bool inPlace,
                                           SaveResult& result,
                                           int lockWaitMs = DEFAULT_LOCK_WAIT_MS);

    const std::string& path() const { return path_; }
    const std::vector<uint8_t>& bytes() const { return bytes_; }
    const platform::FileStamp& stamp() const { return stamp_; }

    // Writes `bytes` over the image, or to options.output (see above).
    SaveResult save(std::span<const uint8_t> bytes, const SaveOptions& options = {}) const;
    // The same with the new bytes as pieces that follow one another (see BytePieces).
    SaveResult save(BytePieces pieces, const SaveOptions& options = {}) const;

private:
    std::string path_;
    bool inPlace_ = true;
    platform::FileLock lock_;
    platform::FileStamp stamp_;
    std::vector<uint8_t> bytes_;

    SaveResult saveInPlace(BytePieces pieces, bool backup) const;
    SaveResult saveElsewhere(BytePieces pieces, const SaveOptions& options) const;
};

// A new image at `path` (korvel-cli new and build, the window's new image): an existing file is
// refused unless `replace`; a link there is replaced itself, never written through; a device,
// pipe, socket or folder is never replaced. Temporaries that a killed write of the same name
// left are removed first.
SaveResult saveNewImage(const std::string& path, std::span<const uint8_t> bytes, bool replace);
// Why saveNewImage would refuse `path` before writing anything: OutputExists (unless
// `replace`), NotAFile for anything but a regular file or a link to one, --force or not.
SaveResult newImageRefusal(const std::string& path, bool replace);
SaveResult saveNewImage(const std::string& path, BytePieces pieces, bool replace);

}  // namespace korvel::disk::inline image
