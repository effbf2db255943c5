#pragma once
// Replacing a PC file without ever leaving it half written: the bytes go to a temporary file in
// the target's folder, which is then renamed over the target in one step.
#include <cstdint>
#include <string>
#include <string_view>

namespace korvel::platform {

// Writes `bytes` to `path` through a temporary sibling file and a rename. An existing target
// keeps its permission bits; a new one gets 0666 minus the umask. A symbolic link as target is
// followed, so the file it names is replaced, not the link. Only a regular file is ever
// replaced: a folder, device, pipe or socket there is refused (EISDIR, common::IO_NOT_A_FILE).
// On any failure the target is untouched and the temporary file removed. Returns 0, or the I/O
// error number (common::ioCodeFromErrno) of the failing step.
int32_t writeFileReplacing(const std::string& path, std::string_view bytes);

// What an output file named by the user is, for commands that write a file's bytes (get, the
// views): a file to replace (or make), this process's standard output (`-o /dev/stdout`, a link
// to it), a pipe or character device to write into (`-o /dev/null`, a FIFO), or something no
// output goes to (a folder, block device, socket).
enum class OutputTarget { File, Stdout, Stream, NotAFile };
OutputTarget outputTargetOf(const std::string& path);

// Writes `bytes` into the pipe or character device at `path` (a link to one is followed);
// never makes, truncates or replaces a file. Returns 0 or the I/O error number.
int32_t writeIntoStream(const std::string& path, std::string_view bytes);

// The folder of `path` ("." for a bare name, "/" for a file in the root) and its last name.
std::string folderOf(const std::string& path);
std::string nameOf(const std::string& path);

// Writes all of `bytes` to `fd`, going on after interrupted writes; false on an error (errno
// says which).
bool writeAll(int fd, std::string_view bytes);

}  // namespace korvel::platform
