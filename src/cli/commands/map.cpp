// korvel-cli map: who holds each sector of a DOS 2 / MyDOS disk, one character a sector (or a
// picture with -o, or every sector's holder with --json), from the check's own holder table.
#include <array>
#include <memory>

#include "cli/cli_session.h"
#include "cli/output/cli_output.h"
#include "cli/output/json_output.h"
#include "disk/doctor/sector_map.h"
#include "graphics/image_files.h"
#include "graphics/sector_map_picture.h"
#include "lang/doctor_texts.h"

namespace korvel::cli::inline commands {

namespace {

// Shows the use and holder of each sector in one of three forms: text, picture or JSON. runMap
// opens the image, has mapSectors build the table once and passes that same table to the chosen
// form. Sector numbers start at 1 and index the use and holder tables directly, so the loops run
// from 1 up to and including map.sectors. A holder is an index into map.files, and that index also
// picks the file's letter or colour, which is how the legend matches the map.
struct MapOptions {
    std::string image;
    std::string output;
    bool json = false;
};

// One character a use, in SectorUse order; a file's sectors show the file's own letter.
constexpr std::array<char, disk::SECTOR_USES> USE_MARKS = {'#', '=', '+', '*', '.',
                                                           '~', '?', '!', '-', '_'};
// There are 62 marks, taken in turn: file 0 is "a", file 26 "A", file 61 "9", and file 62 starts
// again at "a".
constexpr std::string_view FILE_MARKS =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

char markOf(const disk::SectorMap& map, int32_t s) {
    const auto i = static_cast<std::size_t>(s);
    // A File sector with a negative holder belongs to no entry of map.files, so it falls through
    // to the general mark of its use; indexing with it would run outside the table.
    if (map.use[i] == disk::SectorUse::File && map.holder[i] >= 0)
        return FILE_MARKS[static_cast<std::size_t>(map.holder[i]) % FILE_MARKS.size()];
    return USE_MARKS[static_cast<std::size_t>(map.use[i])];
}

std::string useWord(const CliSession& session, int use) {
    // This relies on the texts from DR_USE_BOOT onwards standing in the same order as SectorUse; a
    // use added or moved in one list needs the same change in the other.
    return lang::doctorText(session.sprache,
                            static_cast<lang::DoctorText>(lang::DR_USE_BOOT + use));
}

std::string hexColour(graphics::Rgb rgb) {
    // Eight characters hold "#", six digits and the closing zero. The mask keeps the number to six
    // digits: 0x12FF8000 gives #FF8000, where the full value would need eight digits and be cut
    // short.
    std::array<char, 8> text{};
    std::snprintf(text.data(), text.size(), "#%06X", rgb & 0xFFFFFFu);
    return text.data();
}

// The legend: each use that occurs with its count (and colour, for a picture), then the files.
std::string legend(const CliSession& session, const disk::SectorMap& map, bool colours) {
    std::string out;
    const std::vector<int32_t> counts = map.counts();
    std::vector<int32_t> fileSectors(map.files.size(), 0);
    for (int32_t s = 1; s <= map.sectors; ++s)
        if (map.use[static_cast<std::size_t>(s)] == disk::SectorUse::File &&
            map.holder[static_cast<std::size_t>(s)] >= 0)
            ++fileSectors[static_cast<std::size_t>(map.holder[static_cast<std::size_t>(s)])];
    for (int u = 0; u < disk::SECTOR_USES; ++u) {
        // Uses without sectors are left out, and so is File, since files get a line each below.
        if (counts[static_cast<std::size_t>(u)] == 0 ||
            u == static_cast<int>(disk::SectorUse::File))
            continue;
        const std::string mark =
            colours ? hexColour(graphics::sectorUseColour(static_cast<disk::SectorUse>(u)))
                    : std::string(1, USE_MARKS[static_cast<std::size_t>(u)]);
        out += mark + "  " + useWord(session, u) + " (" +
               std::to_string(counts[static_cast<std::size_t>(u)]) + ")\n";
    }
    // Each file is listed, even one with a count of 0. The letter must be worked out as in markOf,
    // or the legend would name the wrong file.
    for (std::size_t f = 0; f < map.files.size(); ++f) {
        const std::string mark = colours ? hexColour(graphics::fileColour(static_cast<int32_t>(f)))
                                         : std::string(1, FILE_MARKS[f % FILE_MARKS.size()]);
        out += mark + "  " + map.files[f] + " (" + std::to_string(fileSectors[f]) + ")\n";
    }
    return out;
}

std::string textMap(const disk::SectorMap& map) {
    // The last sector number is the longest, so its digits set the column width: with 720 sectors,
    // row 1 is padded to three places and the marks line up.
    const std::size_t width = std::to_string(map.sectors).size();
    std::string out;
    out.reserve(static_cast<std::size_t>(map.sectors) * 2);
    // The row length must be positive, or the loop would not move on.
    for (int32_t first = 1; first <= map.sectors; first += map.rowLength) {
        const std::string number = std::to_string(first);
        out.append(width - number.size(), ' ');
        out += number;
        out += ' ';
        // The second condition ends the last row early: with 720 sectors in rows of 50, the row
        // starting at 701 holds 20 marks.
        for (int32_t s = first; s < first + map.rowLength && s <= map.sectors; ++s)
            out += markOf(map, s);
        out += '\n';
    }
    return out;
}

nlohmann::ordered_json jsonMap(const std::string& image, const disk::SectorMap& map) {
    nlohmann::ordered_json j;
    j["image"] = image;
    j["sectors"] = map.sectors;
    j["row_length"] = map.rowLength;
    j["file_system"] = map.fileSystem;
    nlohmann::ordered_json counts;
    const std::vector<int32_t> n = map.counts();
    // Unlike the legend, the JSON lists uses with a count of 0 too, so a reader finds the same
    // keys for each disk.
    for (int u = 0; u < disk::SECTOR_USES; ++u)
        counts[std::string(disk::sectorUseKey(static_cast<disk::SectorUse>(u)))] =
            n[static_cast<std::size_t>(u)];
    j["counts"] = counts;
    j["files"] = map.files;
    nlohmann::ordered_json held = nlohmann::ordered_json::array();
    for (int32_t s = 1; s <= map.sectors; ++s) {
        const auto i = static_cast<std::size_t>(s);
        nlohmann::ordered_json one;
        one["sector"] = s;
        one["use"] = disk::sectorUseKey(map.use[i]);
        one["holder"] = map.holderName(s);
        held.push_back(std::move(one));
    }
    j["map"] = std::move(held);
    return j;
}

std::string checkPictureName(const std::string& output) {
    // For a CLI11 validator an empty string means the value is accepted, and anything else is the
    // error message.
    return graphics::imageFileTypeOf(output) == graphics::ImageFileType::Unknown
               ? "the file name must end in .png, .bmp or .jpg"
               : std::string();
}

int runMap(CliSession& session, const MapOptions& o) {
    if (!session.openImage(o.image)) return EXIT_ERROR;
    const disk::SectorMap map = disk::mapSectors(session.disk());
    // JSON is tested first, so with --json and -o together no picture is drawn.
    if (o.json) return writeStdout(session, jsonText(jsonMap(o.image, map))) ? EXIT_OK : EXIT_ERROR;
    if (!o.output.empty()) {
        const graphics::PixelSurface picture =
            graphics::drawSectorMap(map, graphics::sectorCellSize(map));
        // The file type is known by now, because checkPictureName turned away other endings while
        // the arguments were parsed.
        const std::vector<uint8_t> bytes =
            graphics::encodeImage(graphics::pixelsOf(picture), graphics::imageFileTypeOf(o.output));
        const std::string_view file(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        // The picture goes out before its legend, so a failed write prints no legend for a picture
        // that is not there.
        if (!writeOutput(session, o.output, file)) return EXIT_ERROR;
        return writeStdout(session, legend(session, map, true)) ? EXIT_OK : EXIT_ERROR;
    }
    return writeStdout(session, textMap(map) + "\n" + legend(session, map, false)) ? EXIT_OK
                                                                                   : EXIT_ERROR;
}

}  // namespace

void registerMapCommand(CLI::App& app, CliSession& session) {
    auto o = std::make_shared<MapOptions>();
    CLI::App* cmd = session.addCommand(
        app, "map", "Show who holds each sector of a DOS 2 / MyDOS disk, as text or a picture",
        [&session, o] { return runMap(session, *o); });
    if (!cmd) return;
    cmd->add_option("IMAGE", o->image, "ATR or XFD disk image")->required();
    cmd->add_option("-o,--output", o->output, "Draw the map into this picture (.png, .bmp, .jpg)")
        ->check(CLI::Validator(checkPictureName, "FILE", "picture file"));
    cmd->add_flag("--json", o->json, "List every sector's holder as JSON");
}

}  // namespace korvel::cli::inline commands
