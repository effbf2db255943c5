#pragma once
// The blank disk of korvel-cli new and build: the --format names, the options that choose one,
// and the formatted disk in memory.
#include <CLI/CLI.hpp>
#include <cstdint>
#include <optional>
#include <string>

#include "cli/cli_session.h"
#include "disk/dos2/disk_edit.h"

namespace korvel::cli::inline jobs {

// Larger than any file a disk of 65535 sectors of 253 data bytes can hold.
inline constexpr std::size_t MAX_PC_FILE_BYTES = std::size_t{65535} * 253 + 1;

// The layout of a --format name ("mydos" takes --sectors and --sector-size); nullopt when that
// DOS has no such disk.
std::optional<disk::DosLayout> formatLayout(const std::string& format, int32_t sectors,
                                            int32_t sectorSize);
// Adds --format (required unless `required` is false), --sectors and --sector-size to `cmd`.
void addFormatOptions(CLI::App& cmd, std::string& format, int32_t& sectors, int32_t& sectorSize,
                      bool required = true);
// A formatted disk for `image` (an XFD for an .xfd name, where one can hold it), the boot
// sectors from `bootFile` when given; nullopt after reporting a bad format, XFD size, boot
// file, or an image file that exists without `force`.
std::optional<disk::DiskEditor> blankDisk(CliSession& session, const std::string& image,
                                          const std::string& format, int32_t sectors,
                                          int32_t sectorSize, bool force,
                                          const std::string& bootFile);

}  // namespace korvel::cli::inline jobs
