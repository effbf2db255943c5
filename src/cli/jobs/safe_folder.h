#pragma once
// A folder held open by descriptor, in which files and subfolders are created relative to that
// descriptor only: names are single components (no "/", never "." or ".."), no symbolic link
// is followed, and a file appears only complete, through a temporary file renamed into place.
// So nothing is ever written outside the folder, whatever the names say.
//
// Temporary files are named ".korvel-extract-PID-N". A run that was killed mid-write leaves
// one behind; the next run that opens the folder removes those of processes no longer running.
// FAT and exFAT (USB sticks, SD cards) can neither move a file without replacing nor link it:
// there the name is looked up right before the move instead.
#include <cstdint>
#include <ctime>
#include <span>
#include <string>

namespace korvel::cli::inline jobs {

class SafeFolder {
public:
    SafeFolder() = default;
    SafeFolder(const SafeFolder&) = delete;
    SafeFolder& operator=(const SafeFolder&) = delete;
    SafeFolder(SafeFolder&& other) noexcept;
    SafeFolder& operator=(SafeFolder&& other) noexcept;
    ~SafeFolder();

    // Opens the folder at `path` (the user's own path, followed as given), creating it and
    // missing parents first; the error of creating one is returned, not a later ENOENT. 0 or an
    // errno value. Leftover temporaries in it are removed (see above).
    int open(const std::string& path);
    // Opens the subfolder `name`, creating it when missing; a symbolic link or a file of that
    // name is refused (ELOOP, ENOTDIR). 0 or an errno value; `child` open on success, with its
    // leftover temporaries removed.
    int openChild(const std::string& name, SafeFolder& child) const;
    // Writes `bytes` as file `name`: EEXIST when something of that name exists and `replace` is
    // false; with `replace` an existing file or link is replaced, never written through (a
    // folder stays: EISDIR). 0 or an errno value; on failure no partial file is left.
    int writeFile(const std::string& name, std::span<const uint8_t> bytes, bool replace) const;

    // True when the folder's file system takes "abc.txt" and "ABC.TXT" for one name (FAT,
    // exFAT, case-folding folders), found out once by a probe file.
    bool ignoresCase() const;

    // Sets the modification time of the entry `name` (never through a link); 0 or an errno value.
    int setModified(const std::string& name, std::time_t when) const;

    bool isOpen() const { return fd_ >= 0; }

private:
    int fd_ = -1;
    mutable int ignoresCase_ = -1;  // -1 not probed yet, else 0 or 1

    void adopt(int fd);
};

// True for a name that names exactly one entry of a folder: not empty, not "." or "..",
// without "/" or NUL.
bool isSingleComponent(const std::string& name);

}  // namespace korvel::cli::inline jobs
