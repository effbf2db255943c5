/*
 * Finds the names of an image's known dump by its digests and size, with the cheap checks first:
 * without a catalogue that opens and holds at least one known row, the image file is never opened.
 */
#include "catalogue/known_image.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "catalogue/catalogue_index.h"
#include "catalogue/catalogue_query.h"
#include "catalogue/digests.h"
#include "catalogue/image_scan.h"

namespace korvel::catalogue {

std::string knownNameOfImage(const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    const std::string dbPath = catalogueAbove(folder.empty() ? "." : folder);
    if (dbPath.empty()) return "";
    DbStatus status;
    const std::unique_ptr<Database> db = Database::openReadOnly(dbPath, status);
    if (!db) return "";
    Statement any(*db, "SELECT 1 FROM known LIMIT 1");
    if (!any.step()) return "";  // no DAT entries: the image need not be read
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes;
    char chunk[65536];
    // The last read usually comes up short and fails the stream, so gcount() must still let its
    // bytes in: 92176 bytes arrive as 65536 and then 26640.
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        bytes.insert(bytes.end(), chunk, chunk + in.gcount());
        if (static_cast<int64_t>(bytes.size()) > IMAGE_READ_LIMIT) return "";
    }
    return knownNameOf(*db, digestsOf(bytes), static_cast<int64_t>(bytes.size()), status);
}

}  // namespace korvel::catalogue
