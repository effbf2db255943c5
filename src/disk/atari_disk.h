#pragma once
// The open Atari disk image: its geometry, the working copy of its sectors, the directory table
// with the path stack, the shared file buffer and the segment table.
//
// Formats: ATR (16-byte header: 0x96 0x02, size in 16-byte paragraphs at 2-3 and 6, sector size
// at 4-5) and XFD (raw sectors, geometry from the file size alone). Double-density ATR images
// usually store sectors 1-3 with 128 bytes each; the working copy always keeps 256-byte records
// then, boot sectors in the first half, so sector N sits at (N-1)*SEK_LN.
//
// The working copy is held in memory and mirrored to TEMPPFAD + "/atari.tmp", so a write is
// seen by every later read and the file on disk always matches. A caller that never writes a
// sector (korvel-cli) may keep it in memory only: KEEPINMEMORY; the image file is then mapped
// rather than copied (see working_copy.h).
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "disk/image/working_copy.h"
#include "lang/sprache.h"
#include "platform/dialogs.h"

namespace korvel::disk {

inline constexpr int32_t PUFF_MAX = 32768;  // file readers store at most this many bytes
inline constexpr int32_t ALISTE_ROWS = 128;
inline constexpr int32_t STAPEL_LEVELS = 16;
inline constexpr int32_t SEGMENTE_ROWS = 128;
inline constexpr int32_t ROOT_DIR_SECTOR = 361;  // DOS 2 root directory: sectors 361-368
inline constexpr int32_t ROOT_DIR_SIZE = 8;
inline constexpr int32_t VTOC_SECTOR = 360;
inline constexpr uint8_t DIRECTORY_FLAG = 0x10;  // flag byte of a MyDOS subdirectory entry

// One listed directory entry.
struct AFILES {
    uint8_t NR = 0;     // position in directory order among the listed entries
    uint16_t SIZE = 0;  // sectors
    uint16_t SECT = 0;  // first sector
    uint8_t ATTR = 0;   // flag byte
    std::string NAME;   // 12 characters: name 1-8, separator 9, extension 10-12
    std::string NAM() const { return NAME.substr(0, 8); }
    std::string EXT() const { return NAME.size() > 9 ? NAME.substr(9, 3) : std::string(); }
};

// One level of the path from the root to the listed directory.
struct SUBDIR {
    std::string NAME;
    int32_t SIZE = 0;
    int32_t SECT = 0;
    int32_t J = 0;
    int32_t J_AKT = 0;
};

// One segment of a binary load file.
struct SEGEINTR {
    uint16_t START = 0;
    uint16_t ENDE = 0;
    uint16_t BYTENR = 0;
};

// Comma-separated three-letter extension lists of the file classes (persisted by the
// configuration file).
struct ExtensionLists {
    std::string EXT_BIN = "BIN,COM,EXE,OBJ,OVL,SYS";
    std::string EXT_TXT = "DOC,TXT";
    std::string EXT_QUE = "ACT,BAT,C__,PAS,SRC,LST";
    std::string EXT_PIC = "MIC,PIC";
    std::string EXT_FNT = "CHR,FNT,ICN,ICO,SET,CRS";
    std::string EXT_BAS = "BAS";
};

// How the sectors of the image file were laid out, so a saved image can use the same layout.
enum class ImageLayout {
    Plain,            // every sector SEK_LN bytes
    ShortBootSectors  // double density, sectors 1-3 stored with 128 bytes each
};

struct AtariDisk {
    AtariDisk(platform::Dialogs& dialogs, const lang::Sprache& sprache)
        : dialogs(&dialogs), sprache(&sprache) {}

    platform::Dialogs* dialogs;
    const lang::Sprache* sprache;

    // --- image state ---
    int32_t SEK_LN = 128;
    int32_t SEK_MAX = 0;
    bool DD = false;
    uint8_t MSK = 3;
    int32_t FGROESSE = 0;
    bool SPARTA = false;
    int32_t IOSTA = 0;
    ImageLayout LAYOUT = ImageLayout::Plain;
    std::string STAMMPFAD;  // start folder, no trailing "/"
    std::string TEMPPFAD;   // folder of the working copy
    std::string PCPFAD;     // the PC folder images are opened from (no trailing "/")

    std::array<uint8_t, PUFF_MAX + 1> APUFFER{};

    // --- directory ---
    std::array<AFILES, ALISTE_ROWS> ALISTE{};
    std::array<SUBDIR, STAPEL_LEVELS> STAPEL{};
    int32_t STX = 0;
    uint8_t SRT = 0;  // 0 directory order, 1 name, 2 extension

    // --- files ---
    std::array<SEGEINTR, SEGMENTE_ROWS> SEGMENTE{};
    int32_t SEG_MAX = 0;
    uint8_t EOLC = 155;
    ExtensionLists EXT;

    // --- image container and sector access ---
    // STAMMPFAD and TEMPPFAD := the process's current folder.
    void TMPPFAD();
    // STAMMPFAD and TEMPPFAD := folder (for tests and other start folders).
    void TMPPFAD(const std::string& folder);
    // The working copy stays in memory: no atari.tmp is written, none is needed, and
    // WRITEATSEKTOR changes the memory alone. For read-only callers, where the file would only
    // cost time and a folder to clean up, and for a start folder that cannot be written. With
    // `mapFile` the image file is mapped, not copied (a file cut short while mapped faults on
    // the next read: only for callers that catch that).
    void KEEPINMEMORY(bool mapFile = true) {
        mirrored = false;
        mapped = mapFile;
    }
    // Takes sector records already in memory as the working copy (kept in memory only, as with
    // KEEPINMEMORY): `records` holds `count` records of `sectorLength` bytes, sector N at
    // (N-1)*sectorLength. Sets the geometry and SPARTA as LESEPCFILE would.
    void useSectors(int32_t sectorLength, int32_t count, std::vector<uint8_t> records);
    // As useSectors, the records read in place (they must outlive the disk and are never
    // written: for read-only callers such as the check of an image being changed).
    void viewSectors(int32_t sectorLength, int32_t count, std::span<const uint8_t> records);
    // Checks PCPFAD/NAME and sets the geometry; false (with ERRMSG 1/2 shown) when unusable,
    // false without a message when the file cannot be opened (IOSTA holds the code).
    bool SEKFORMAT(const std::string& NAME);
    // Builds the working copy from PCPFAD/NAME and sets SPARTA; IOSTA > 0 on failure (reported).
    void LESEPCFILE(const std::string& NAME);
    // Sector S_NR into APUFFER[0..SEK_LN-1]; returns 128 or 256, or -1 for a sector outside
    // 1..SEK_MAX or past the end of the working copy (APUFFER then unchanged).
    int32_t READATSEKTOR(int32_t S_NR);
    // APUFFER[0..SEK_LN-1] over sector S_NR; false for a sector outside the working copy.
    bool WRITEATSEKTOR(int32_t S_NR);
    // Writes APUFFER[0..LN] to the PC file ZK (LN < 0: empty file); errors through IO_FEHLER.
    void SAVEFILE(const std::string& ZK, int32_t LN);
    // Deletes the working copy; failures are ignored.
    void LOESCHETEMP();
    // True once an image was loaded into the working copy.
    bool hasImage() const { return !working.empty(); }
    // Path of the image file the working copy was built from ("" when none or it failed).
    const std::string& loadedImage() const { return loadedImage_; }
    // True once WRITEATSEKTOR changed a byte of the working copy since it was built: the copy
    // then holds sector changes the image file does not have.
    bool workingCopyChanged() const { return workingCopyChanged_; }
    // Path of the working copy file.
    std::string workingCopyPath() const;
    // The working copy's bytes (sector N at (N-1)*SEK_LN).
    std::span<const uint8_t> workingCopy() const { return working.bytes(); }
    // Bytes of one sector record (recordLength() long) of the working copy, read in place;
    // empty for a sector outside 1..SEK_MAX or past the end of the copy.
    std::span<const uint8_t> sector(int32_t S_NR) const;
    // Size of a sector record in the working copy: 256 when DD, 512 for 512-byte sectors when
    // bigSectors is set, otherwise 128 (also for the odd sector sizes an ATR header may claim).
    int32_t recordLength() const { return bigSectors && SEK_LN == 512 ? 512 : DD ? 256 : 128; }
    // Reads 512-byte sectors whole (SpartaDOS disks of that size); set before opening.
    bool bigSectors = false;

    // --- directory ---
    // Empties ALISTE (NR := 0, NAME := "" in every row).
    void APUFFERCLEAR();
    // Lists the directory of level STX into ALISTE; last row index, -1 when nothing listed.
    // Never reads sectors outside 1..SEK_MAX and never fills more than 128 rows.
    int32_t ATLISTE();
    // Sorts rows 0..MAX of ALISTE by SRT.
    void ATSORT(int32_t MAX);
    // Free sectors recorded in the VTOC (sector 360, bytes 3-4); 0 when unreadable.
    int32_t ATFREI();
    // Sets STX := 0 and level 0 to the root directory (sector 361, 8 sectors).
    void rootLevel();
    // Pushes the subdirectory `entry` (ATTR 0x10) as level STX + 1 (NAME, SIZE, SECT; J and
    // J_AKT 0); false, with nothing changed, for another entry or when level 15 is reached.
    bool enterSubdirectory(const AFILES& entry);
    // STX := STX - 1, never below 0.
    void leaveSubdirectory();
    // True when the last ATLISTE met more entries than ALISTE's 128 rows (the rest unlisted).
    bool listTruncated = false;

    // --- file reading ---
    // Reads the chain from S_NR into APUFFER; last index stored (-1 when nothing could be read).
    int32_t LESEFILE(int32_t S_NR);
    // Reads a text file (unpacking packed texts), converts it with KONVERT; last index.
    int32_t LESETEXT(int32_t S_NR);
    // ATASCII to PC text bytes in place, APUFFER[0..MAX_IX].
    void KONVERT(int32_t MAX_IX);
    // Splits the binary load file in APUFFER[0..IX_MAX] into SEGMENTE; false when no FF FF header
    // (also when IX_MAX < 1: the file is too short to hold one).
    bool LESESEGM(int32_t IX_MAX);
    // Class text (H_STA row) of an extension in the current language.
    std::string FILETYP(std::string_view ZK) const;
    // Every data byte of the chain from S_NR, without the 32 KiB limit; the walk stops after
    // SEK_MAX sectors. `complete` is false when the chain broke off or looped.
    std::vector<uint8_t> readWholeFile(int32_t S_NR, bool* complete = nullptr) const;
    // Files of a disk whose file system is not DOS 2 (korvel-cli sets it for SpartaDOS): when
    // set, LESEFILE, LESETEXT and readWholeFile take every byte of the file that starts at
    // S_NR from here instead of a DOS 2 chain; `complete` is false for a file read only in part.
    std::function<std::vector<uint8_t>(int32_t S_NR, bool& complete)> fileBytes;
    // Mask for the first link byte of the file starting at S_NR: 255 when MSK is 255 or when
    // the listed directory holds it as a MyDOS file (flag bit 0x04: plain sector numbers in
    // the links), otherwise MSK.
    uint8_t linkMask(int32_t S_NR) const;

private:
    WorkingCopy working;      // the working copy's bytes
    bool mirrored = true;     // working is mirrored to workingCopyPath()
    bool mapped = false;      // working maps the image file where it can
    int32_t listedMax_ = -1;  // last valid ALISTE row of the last listing
    std::string loadedImage_;
    bool workingCopyChanged_ = false;
    bool writeWorkingCopyFile();
    bool atrGeometry(const uint8_t* header, int64_t fileSize);
    bool xfdGeometry(int64_t fileSize);
    void formatError(int row);
    void setGeometry(int32_t sectorLength, int32_t count);
};

}  // namespace korvel::disk
