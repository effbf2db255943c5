/*
 * Turns a DAT file into a flat list of known dumps. The file is read in chunks up to the size
 * limit, parsed as one XML document, and each rom under a game or machine becomes an entry
 * carrying that game's name. Failures come back as an error code in the result, not as exceptions
 * from the parser.
 */
#include "catalogue/dat_file.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <pugixml.hpp>

namespace korvel::catalogue {

namespace {

// Lowers A to F only and checks nothing, so digests compare equal to the lower-case ones
// digests.cpp makes. Other characters pass unchanged.
std::string lowerHex(const char* text) {
    std::string s(text);
    for (char& c : s)
        if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// The whole text must be a number: "92176" gives 92176, while "", "92176 ", "-1" and a value
// beyond 64 bits give no size.
std::optional<int64_t> sizeOf(const char* text) {
    int64_t value = 0;
    const char* end = text + std::strlen(text);
    const auto r = std::from_chars(text, end, value);
    if (r.ec != std::errc() || r.ptr != end || value < 0) return std::nullopt;
    return value;
}

void addRoms(const pugi::xml_node& game, std::vector<KnownDump>& out) {
    const std::string name = game.attribute("name").as_string();
    for (const pugi::xml_node& rom : game.children("rom")) {
        KnownDump k;
        k.name = name;
        k.rom = rom.attribute("name").as_string();
        k.size = sizeOf(rom.attribute("size").as_string());
        k.crc32 = lowerHex(rom.attribute("crc").as_string());
        k.md5 = lowerHex(rom.attribute("md5").as_string());
        k.sha1 = lowerHex(rom.attribute("sha1").as_string());
        // An entry without a single digest could not be matched to an image by its bytes, so it is
        // left out. A missing attribute reads as "", not null.
        if (!k.crc32.empty() || !k.md5.empty() || !k.sha1.empty()) out.push_back(std::move(k));
    }
}

}  // namespace

DatResult parseDat(std::string_view xml) {
    DatResult r;
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed =
        doc.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_auto);
    const pugi::xml_node root = doc.child("datafile");
    // pugixml can leave a partial tree after a syntax error, so finding the root is not enough.
    if (!parsed || !root) {
        r.error = DatError::NotDat;
        r.detail = parsed ? "no <datafile> element" : parsed.description();
        return r;
    }
    for (const pugi::xml_node& node : root.children()) {
        const std::string_view tag = node.name();
        if (tag == "game" || tag == "machine") addRoms(node, r.dumps);
    }
    return r;
}

DatResult readDatFile(const std::string& path) {
    DatResult r;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        r.error = DatError::Unreadable;
        r.detail = std::strerror(errno);
        return r;
    }
    std::string xml;
    char chunk[65536];
    // The last read usually comes up short and fails, yet its bytes count; gcount keeps them, and
    // the following read gives 0 and ends the loop.
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        xml.append(chunk, static_cast<std::size_t>(in.gcount()));
        // Checked per chunk, so memory exceeds the limit by at most one chunk; a file of exactly
        // the limit is accepted.
        if (static_cast<int64_t>(xml.size()) > DAT_SIZE_LIMIT) {
            r.error = DatError::TooLarge;
            return r;
        }
    }
    if (in.bad()) {
        r.error = DatError::Unreadable;
        r.detail = std::strerror(errno);
        return r;
    }
    return parseDat(xml);
}

}  // namespace korvel::catalogue
