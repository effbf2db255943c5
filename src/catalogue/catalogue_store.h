#pragma once
// Writing and dropping image records in an open catalogue (inside the index run's transaction).
#include <cstdint>
#include <map>
#include <string>

#include "catalogue/catalogue_db.h"
#include "catalogue/image_record.h"

namespace korvel::catalogue {

// What the catalogue holds of an image so far: its row and the stamp it was read with.
struct StoredImage {
    int64_t id = 0;
    FileStamp stamp;
};

// Every stored image by path.
std::map<std::string, StoredImage> storedImages(const Database& db, DbStatus& status);

// Replaces the rows of `record.path` (image, files, texts) by `record`; false with `status`.
bool storeImage(const Database& db, const ImageRecord& record, DbStatus& status);

// Removes the image row `id` with its files and texts; false with `status`.
bool dropImage(const Database& db, int64_t id, DbStatus& status);

}  // namespace korvel::catalogue
