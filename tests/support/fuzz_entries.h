#pragma once
// The bodies of the fuzz harnesses under fuzz/, one per reader of outside bytes. The harnesses
// and the regression test of their findings call the same functions, so a saved input meets
// exactly the code that failed on it. Each returns normally on any input; a crash, a sanitizer
// report or an abort through fuzz::fail() is a finding.
#include <cstdint>
#include <span>
#include <string_view>

namespace korvel::fuzz {

// Each does bounded work per input: where there are several views or answers, the input picks
// one (see pick() in fuzz_session.h), and generators stop after MAX_FUZZ_LINES lines.
//
// Image bytes: format check and working copy, every directory level listed and sorted with its
// list lines and footer paths (up to MAX_LISTINGS levels), the free-sector count, the directory
// report in one of two orders and the disk check of korvel-cli check.
void listImage(std::span<const uint8_t> bytes);
// Image bytes: one of the first listed files shown as text and read as the copy and get
// commands read it; the raw tree of korvel-cli extract with the host name of every entry and
// every file read as extract reads them.
void readImageFiles(std::span<const uint8_t> bytes);
// File bytes: segment list, hex dump or disassembly of the file as binary load file and as
// plain file, with one of several start-address answers, the segment control and the restart
// button.
void viewLoadFile(std::span<const uint8_t> bytes);
// File bytes: the Atari BASIC listing.
void listBasic(std::span<const uint8_t> bytes);
// File bytes: one of the four picture decoders or of the two character-set views.
void drawPictures(std::span<const uint8_t> bytes);
// Configuration file bytes: read, taken over as start-up does, written and read back unchanged.
void readConfig(std::span<const uint8_t> bytes);
// Byte strings cut at NUL, as paths and names: korvel-cli's JSON writer, parsed back unchanged.
void writeJson(std::span<const uint8_t> bytes);
// Image bytes: the disk writer's operations (put, replace, mkdir, rename, lock, rm, rmdir,
// repair) in turn; a healthy disk must stay healthy, a damaged one must not get worse.
void editImage(std::span<const uint8_t> bytes);
// Container bytes: a gzip, bzip2 or xz stream or a DiskComm archive unpacked within the limit,
// the image read for what it holds, the disk identified (file system, boot header, loader) and
// the tree of its reader walked, a few files read.
void readContainer(std::span<const uint8_t> bytes);
// Archive bytes (zip, 7z, tar, ...): listed, the archive's only image and a few of its entries
// read as images within the caps (one nested archive entered), each unpacked or decoded (ATX,
// PRO) and read for what it holds.
void readArchive(std::span<const uint8_t> bytes);

using Entry = void (*)(std::span<const uint8_t>);

struct NamedEntry {
    std::string_view harness;  // fuzz/fuzz_<harness>.cpp, fuzz/corpus/<harness>/
    Entry run;
};

// Every harness with its entry point.
inline constexpr NamedEntry ENTRIES[] = {
    {"image_listing", listImage},
    {"image_files", readImageFiles},
    {"load_file", viewLoadFile},
    {"basic", listBasic},
    {"pictures", drawPictures},
    {"config", readConfig},
    {"json", writeJson},
    {"image_edit", editImage},
    {"image_containers", readContainer},
    {"image_archives", readArchive},
};

}  // namespace korvel::fuzz
