// Writes the seed corpora of the fuzz harnesses: small disk images made by the test builder
// (every layout the readers know, and the damage a real disk shows) and Atari files of every
// kind the views read. Run it again after changing it; the seeds are kept in the repository.
// Usage: korvel_fuzz_seeds FOLDER     (writes FOLDER/<harness>/<seed>)
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "demo_content.h"
#include "support/archive_files.h"
#include "support/disk_image_builder.h"
#include "support/packed_images.h"
#include "support/protected_images.h"
#include "support/sparta_image_builder.h"

namespace fs = std::filesystem;
using korvel::samples::Bytes;
using korvel::test::AtrOptions;
using korvel::test::DiskImageBuilder;
using korvel::test::FileOptions;
using korvel::test::SpartaEntry;
using korvel::test::SpartaImageBuilder;

namespace {

// Disks of 400 sectors hold the VTOC (360) and the root directory (361-368) while staying small.
constexpr int32_t SMALL_DISK = 400;

Bytes text(const std::string& s) {
    return korvel::samples::atasciiText(s);
}

Bytes cut(Bytes bytes, std::size_t n) {
    bytes.resize(std::min(n, bytes.size()));
    return bytes;
}

Bytes counting(std::size_t n) {
    Bytes out(n);
    for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<uint8_t>(i * 7);
    return out;
}

// A DOS 2 disk with one file of every kind, a comment line and a deleted entry.
Bytes dos2Disk() {
    DiskImageBuilder b(SMALL_DISK, 128);
    b.addFile("README", "TXT", text("A text file.\nWith two lines.\n"));
    b.addFile("PACKED", "DOC", korvel::samples::packedText(text("packed packed packed text\n")));
    b.addFile("HELLO", "BAS", korvel::samples::basicProgram());
    b.addFile("DEMO", "COM", korvel::samples::binaryLoadFile());
    b.addFile("DATA", "DAT", counting(300));
    b.setEntry(361, 5, 0x42, 0, 0, "--COMMENT--");
    b.setEntry(361, 6, 0x80, 1, 20, "GONE    TXT");
    return b.atrBytes();
}

// MyDOS subdirectories three levels deep, with MyDOS files in them.
Bytes mydosDisk() {
    DiskImageBuilder b(SMALL_DISK, 128);
    b.addFile("ROOT", "TXT", text("root\n"));
    const int32_t games = b.addDirectory("GAMES");
    const int32_t arcade = b.addDirectory("ARCADE", games);
    const int32_t old = b.addDirectory("OLD", arcade);
    b.addFile("RUNNER", "COM", korvel::samples::binaryLoadFile(),
              FileOptions().inDir(arcade).mydos());
    b.addFile("NOTE", "TXT", text("deep\n"), FileOptions().inDir(old).mydos());
    b.addFile("LIST", "DOC", text("games\n"), FileOptions().inDir(games));
    return b.atrBytes();
}

// Double density: 256-byte sectors, sectors 1-3 stored short, entries in both sector halves.
Bytes doubleDensityDisk() {
    DiskImageBuilder b(370, 256);
    b.fillWholeDirectorySectors(true);
    for (int i = 0; i < 10; ++i) b.addFile("FILE" + std::to_string(i), "TXT", text("dd\n"));
    b.addFile("DEMO", "COM", korvel::samples::binaryLoadFile());
    return b.atrBytes();
}

// The damage a disk from outside may show: a looping chain, a subdirectory pointing at the
// root, entries starting past the disk, a byte count above the sector's data area.
Bytes damagedDisk() {
    DiskImageBuilder b(SMALL_DISK, 128);
    const uint16_t loop = b.addFile("LOOP", "TXT", text(std::string(300, 'L')));
    b.setLink(loop + 2, loop, 125, 0);
    const uint16_t big = b.addFile("COUNT", "DAT", counting(100));
    b.poke(big, 127, {200});
    b.setEntry(361, 2, 0x10, 8, 361, "SELF");
    b.setEntry(361, 3, 0x42, 5, 9999, "FAR     DAT");
    b.setEntry(361, 4, 0x10, 8, 399, "EDGE");
    b.setFreeCount(65535);
    return b.atrBytes();
}

// SpartaDOS, double density: subdirectories, a file of several sector maps, a deleted entry.
Bytes spartaDisk() {
    SpartaImageBuilder b(720, 256, "SEEDS");
    b.addFile("README", "TXT", text("A text file.\n"));
    b.addDeleted("GONE", "TXT", text("deleted\n"));
    const int32_t games = b.addDirectory("GAMES");
    b.addFile("DEMO", "COM", korvel::samples::binaryLoadFile(), games);
    const int32_t old = b.addDirectory("OLD", games);
    b.addFile("LONG", "DAT", counting(std::size_t(b.perMap()) * 256 + 300), old);
    return b.atrBytes();
}

// SpartaDOS damage: a looping map chain, a length beyond the maps, a data sector and a bitmap
// outside the disk, a directory holding itself.
Bytes spartaDamagedDisk() {
    SpartaImageBuilder b(400, 128);
    const SpartaEntry ring = b.addFile("RING", "DAT", counting(std::size_t(b.perMap()) * 128 + 9));
    const int32_t first = b.maps(ring)[0];
    b.poke(b.maps(ring)[1], 0,
           {static_cast<uint8_t>(first & 0xFF), static_cast<uint8_t>(first >> 8)});
    b.setLength(ring, 5 * b.perMap() * 128);
    b.setLength(b.addFile("LONG", "DAT", counting(100)), 70000);
    const SpartaEntry far = b.addFile("FAR", "DAT", counting(100));
    b.poke(b.maps(far)[0], 4, {0x0F, 0x27});
    const int32_t dir = b.addDirectory("DIR");
    b.addRawEntry(dir, 0x28, b.directoryMap(dir), 46, "SELF");
    b.poke(1, 16, {0x30, 0x75});
    return b.atrBytes();
}

// A few sectors and no directory, and a header counting its paragraphs twice.
Bytes tinyDisk() {
    DiskImageBuilder b(8, 128);
    return b.atrBytes();
}

Bytes doubledHeaderDisk() {
    DiskImageBuilder b(SMALL_DISK, 128);
    b.addFile("TWICE", "TXT", text("header counts twice\n"));
    return b.atrBytes(AtrOptions().withParagraphs(2 * SMALL_DISK * 128 / 16));
}

Bytes xfdDisk() {
    DiskImageBuilder b(720, 128);
    b.addFile("XFD", "TXT", text("raw sectors\n"));
    return b.xfdBytes();
}

// A load file whose one segment at $02E0 sets run and init vector, followed by a cut one.
Bytes vectorLoadFile() {
    Bytes f = {0xFF, 0xFF, 0xE0, 0x02, 0xE3, 0x02, 0x00, 0x20, 0x10, 0x20,
               0xFF, 0xFF, 0x00, 0x20, 0x0F, 0x20, 0xA9, 0x00, 0x8D, 0xC6};
    return f;
}

Bytes configFile(const std::string& s) {
    return {s.begin(), s.end()};
}

void write(const fs::path& folder, const std::string& harness, const std::string& name,
           const Bytes& bytes) {
    const fs::path dir = folder / harness;
    fs::create_directories(dir);
    korvel::test::writeBytes(dir, name, bytes);
}

void imageSeeds(const fs::path& folder) {
    const std::vector<std::pair<std::string, Bytes>> images = {
        {"dos2.atr", dos2Disk()},
        {"mydos.atr", mydosDisk()},
        {"double.atr", doubleDensityDisk()},
        {"damaged.atr", damagedDisk()},
        {"tiny.atr", tinyDisk()},
        {"doubled_header.atr", doubledHeaderDisk()},
        {"single.xfd", xfdDisk()},
        {"sparta.atr", spartaDisk()},
        {"sparta_damaged.atr", spartaDamagedDisk()}};
    for (const auto& [name, bytes] : images) {
        write(folder, "image_listing", name, bytes);
        write(folder, "image_files", name, bytes);
    }
}

void fileSeeds(const fs::path& folder) {
    namespace s = korvel::samples;
    write(folder, "load_file", "demo.com", s::binaryLoadFile());
    write(folder, "load_file", "vectors.com", vectorLoadFile());
    write(folder, "load_file", "plain.dat", counting(40));
    write(folder, "basic", "hello.bas", s::basicProgram());
    write(folder, "basic", "cut.bas", cut(s::basicProgram(), 40));
    write(folder, "pictures", "gr8.pic", s::graphics8Picture());
    write(folder, "pictures", "gr15.mic", s::graphics15Picture());
    write(folder, "pictures", "gtia.pic", s::gtiaPicture());
    write(folder, "pictures", "koala.pic", s::koalaPicture());
    write(folder, "pictures", "koala_cut.pic", cut(s::koalaPicture(), 60));
    write(folder, "pictures", "mono.fnt", s::monoFont());
    write(folder, "pictures", "colour.fnt", s::colourFont());
    write(folder, "config", "default.cfg",
          configFile("DOC,TXT\r\nACT,BAT,C__,PAS,SRC,LST\r\nBIN,COM,EXE,OBJ,OVL,SYS\r\nMIC,PIC\r\n"
                     "CHR,FNT,ICN,ICO,SET,CRS\r\nBAS\r\n/home/user/atari/\r\nde\r\n"));
    write(folder, "config", "mixed.cfg",
          configFile("TXT,DOC,\xC3\x84RG\nSRC\rCOM\r\n\r\nFNT\nBAS,BAK,BAT,BIN,BMP,CMD,COM,DAT,DOC,"
                     "EXE,FNT,LST\nrelative/folder\nenglish\nextra line\n"));
    write(folder, "config", "short.cfg", configFile("TXT"));
}

// The bytes of a string literal, NULs included, without the final one.
template <std::size_t N>
Bytes literal(const char (&s)[N]) {
    return Bytes(s, s + N - 1);
}

// Paths and names cut at NUL: plain ASCII, UTF-8, and the bytes JSON cannot hold as they are.
void jsonSeeds(const fs::path& folder) {
    write(folder, "json", "plain.bin", literal("games/DISK.ATR\0GAMES>PAC.COM"));
    write(folder, "json", "utf8.bin", literal("Spiele/M\xC3\xBCll.atr"));
    write(folder, "json", "latin1.bin", literal("caf\xE9.atr\0a\\xe9\0\x9B"));
}

}  // namespace

// Three boot sectors to $0700, the program length at bytes 9-11 and a load file from sector 4
// on; `claimed` may point past the image's end.
Bytes kbootDisk(uint32_t claimed) {
    DiskImageBuilder b(24, 128);
    b.poke(1, 0,
           {0x00, 0x03, 0x00, 0x07, 0x0D, 0x07, 0x4C, 0x0D, 0x07, static_cast<uint8_t>(claimed),
            static_cast<uint8_t>(claimed >> 8), static_cast<uint8_t>(claimed >> 16)});
    const Bytes program = korvel::samples::binaryLoadFile();
    for (std::size_t i = 0; i < program.size() && 3 * 128 + i < 24 * 128; ++i)
        b.sector(static_cast<int32_t>(4 + i / 128))[i % 128] = program[i];
    return b.atrBytes();
}

// A boot header asking for 255 sectors of a 3-sector image.
Bytes greedyBootDisk() {
    DiskImageBuilder b(3, 128);
    b.poke(1, 0, {0x00, 0xFF, 0x00, 0x30, 0x06, 0x30});
    return b.atrBytes();
}

// Padded to a length that names the file .dcm for the harness (a multiple of 3); the archive's
// reader ignores what follows its last pass.
Bytes dcmSeed(const DiskImageBuilder& b, int passes) {
    Bytes records;
    for (int32_t n = 1; n <= b.sectorCount(); ++n) {
        const auto& s = const_cast<DiskImageBuilder&>(b).sector(n);
        records.insert(records.end(), s.begin(), s.end());
    }
    Bytes dcm = korvel::test::dcmBytes(b.sectorSize(), b.sectorCount(), records, passes);
    dcm.resize((dcm.size() + 2) / 3 * 3, 0);
    return dcm;
}

// An ATX image of `atr` with a sector of each kind of protection on its free area.
Bytes protectedAtx(const Bytes& atr) {
    int32_t size = 0, count = 0;
    const Bytes records = korvel::test::atrRecords(atr, size, count);
    korvel::test::DiskProtection protection;
    protection.missing = {700};
    protection.duplicate[701] = Bytes(128, 0x5A);
    protection.crcError = {702};
    protection.weak = {703};
    return korvel::test::atxBytes(size, count, records, protection);
}

void containerSeeds(const fs::path& folder) {
    const Bytes plain = dos2Disk();
    DiskImageBuilder sd(720, 128);
    sd.addFile("README", "TXT", text("in a DiskComm archive\n"));
    DiskImageBuilder dd(720, 256);
    dd.addFile("DATA", "DAT", counting(900));
    const std::vector<std::pair<std::string, Bytes>> seeds = {
        {"dos2.atr.gz", korvel::test::gzipBytes(plain)},
        {"dos2.atr.bz2", korvel::test::bzip2Bytes(plain)},
        {"dos2.atr.xz", korvel::test::xzBytes(plain)},
        {"sparta.atr.gz", korvel::test::gzipBytes(spartaDisk())},
        {"sd.dcm", dcmSeed(sd, 1)},
        {"dd-two-passes.dcm", dcmSeed(dd, 2)},
        // A sector coded as runs that starts with a fill (0: no literal bytes), padded.
        {"fill-first.dcm", {0xFA, 0x81, 0x01, 0x00, 0x43, 0x00, 0x80, 0xAA, 0x02, 0x00, 0x45, 0x00}},
        {"kboot.atr", kbootDisk(static_cast<uint32_t>(korvel::samples::binaryLoadFile().size()))},
        {"kboot-past-end.atr", kbootDisk(0xFFFFFF)},
        {"greedy-boot.atr", greedyBootDisk()},
        {"short.atr", cut(plain, 16 + 100 * 128 + 7)},
        {"protected.atx", protectedAtx(plain)},
    };
    for (const auto& [name, bytes] : seeds) write(folder, "image_containers", name, bytes);
}

// Archives of images: each kind, a nested one, ATX and PRO inside, a name that climbs out.
void archiveSeeds(const fs::path& folder) {
    using korvel::test::ArchiveKind;
    const Bytes plain = dos2Disk();
    int32_t size = 0, count = 0;
    const Bytes records = korvel::test::atrRecords(plain, size, count);
    korvel::test::DiskProtection protection;
    protection.duplicate[701] = Bytes(128, 0x5A);
    protection.crcError = {702};
    const Bytes atx = protectedAtx(plain);
    const Bytes pro = korvel::test::proBytes(count, records, protection);
    const std::vector<korvel::test::ArchiveFile> files = {
        {"disks/DOS2.ATR", plain}, {"GAME.ATX", atx}, {"GAME.PRO", pro}};
    const std::vector<std::pair<std::string, Bytes>> seeds = {
        {"set.zip", korvel::test::archiveBytes(ArchiveKind::Zip, files)},
        {"set.7z", korvel::test::archiveBytes(ArchiveKind::SevenZip, files)},
        {"set.tar.gz", korvel::test::archiveBytes(ArchiveKind::TarGz, files)},
        {"one.tar.xz", korvel::test::archiveBytes(
                           ArchiveKind::TarXz, {{"DOS2.ATR.GZ", korvel::test::gzipBytes(plain)}})},
        {"nested.zip",
         korvel::test::archiveBytes(
             ArchiveKind::Zip,
             {{"in.zip", korvel::test::archiveBytes(ArchiveKind::Zip, {{"DOS2.ATR", plain}})}})},
        {"climb.tar", korvel::test::archiveBytes(ArchiveKind::Tar, {{"../../DOS2.ATR", plain}})},
    };
    for (const auto& [name, bytes] : seeds) write(folder, "image_archives", name, bytes);
}

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: korvel_fuzz_seeds FOLDER\n");
        return 2;
    }
    const fs::path folder = fs::absolute(argv[1]);
    imageSeeds(folder);
    fileSeeds(folder);
    jsonSeeds(folder);
    containerSeeds(folder);
    archiveSeeds(folder);
    return 0;
}
