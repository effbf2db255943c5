#pragma once
// Plain POSIX file access of the disk layer: the image is only ever read, the working copy is
// replaced as a whole or rewritten one sector at a time. Every call opens and closes its file;
// results are 0 or an errno value.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace korvel::disk::inline host::fileio {

// Opens the regular file at `path` for reading: its descriptor and size. A folder gives EISDIR,
// a device, pipe or socket common::IO_NOT_A_FILE (which ioCodeFromErrno keeps), and no
// descriptor.
int openRegular(const std::string& path, int& fd, int64_t& size);
// Size of the regular file at `path` and its first 16 bytes (zero where the file is shorter).
// A folder, device, pipe or socket is refused as by openRegular without being read.
int probe(const std::string& path, int64_t& size, std::array<uint8_t, 16>& header);
// At most `maxBytes` bytes of the regular file at `path`, from its start.
int readAll(const std::string& path, std::size_t maxBytes, std::vector<uint8_t>& out);
// The bytes of the regular file at `path` from `skip` on, at most `maxBytes`, placed in `out`
// after `lead` zero bytes; `out` ends with the last byte read.
int readFrom(const std::string& path, std::size_t skip, std::size_t maxBytes, std::size_t lead,
             std::vector<uint8_t>& out);
// Replaces the file at `path` by `bytes`: written to a new file in the same folder, then
// renamed over the name, so a link or file placed there beforehand is replaced, never written
// through.
int replace(const std::string& path, std::span<const uint8_t> bytes);
// Overwrites `bytes` at `offset` of the existing file `path`; a symbolic link is refused.
int writeAt(const std::string& path, int64_t offset, std::span<const uint8_t> bytes);

}  // namespace korvel::disk::inline host::fileio
