/*
 * Replaces, lists and deletes the database rows of an image: its row in images, one row per file
 * in files, and that file's text in file_text under the same rowid. Storing first drops what the
 * path already had, then inserts the image and hangs its files on the new id. Steps stop at the
 * first failure without undoing earlier ones, so the caller's transaction has to be rolled back.
 */
#include "catalogue/catalogue_store.h"

namespace korvel::catalogue {

namespace {

// Runs a statement that yields no rows; status is written only on failure, so an earlier error in
// it survives a success.
bool done(const Database& db, Statement& s, DbStatus& status) {
    s.step();
    if (s.rc() == SQLITE_DONE) return true;
    status = db.statusOf(s.rc());
    return false;
}

bool storeFile(const Database& db, int64_t imageId, const FileRecord& f, DbStatus& status) {
    Statement& row = db.prepared(
        "INSERT INTO files(image_id, path, name, size, kind, sha1, crc32, "
        "load_address, run_address) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
    row.bind(1, imageId).bind(2, f.path).bind(3, f.name).bind(4, f.size).bind(5, f.kind);
    row.bind(6, f.sha1).bind(7, f.crc32).bind(8, f.loadAddress).bind(9, f.runAddress);
    if (!done(db, row, status)) return false;
    Statement& text = db.prepared("INSERT INTO file_text(rowid, name, body) VALUES(?1, ?2, ?3)");
    // The rowid must be read before the text insert runs, as that insert sets a new one. dropImage
    // relies on the two ids being equal.
    text.bind(1, static_cast<int64_t>(sqlite3_last_insert_rowid(db.handle())));
    text.bind(2, f.name).bind(3, f.text);
    return done(db, text, status);
}

}  // namespace

std::map<std::string, StoredImage> storedImages(const Database& db, DbStatus& status) {
    std::map<std::string, StoredImage> out;
    Statement s(db, "SELECT id, path, size, mtime_ns, inode FROM images");
    while (s.step()) out[s.text(1)] = {s.integer(0), {s.integer(2), s.integer(3), s.integer(4)}};
    // The loop also ends on an error, so the map may then hold just part of the images.
    if (s.rc() != SQLITE_DONE) status = db.statusOf(s.rc());
    return out;
}

// The order matters: the texts are found through the rows in files, so those go second, and the
// image goes last because files refers to it.
bool dropImage(const Database& db, int64_t id, DbStatus& status) {
    Statement text(
        db, "DELETE FROM file_text WHERE rowid IN (SELECT id FROM files WHERE image_id = ?1)");
    Statement files(db, "DELETE FROM files WHERE image_id = ?1");
    Statement image(db, "DELETE FROM images WHERE id = ?1");
    text.bind(1, id);
    files.bind(1, id);
    image.bind(1, id);
    return done(db, text, status) && done(db, files, status) && done(db, image, status);
}

bool storeImage(const Database& db, const ImageRecord& r, DbStatus& status) {
    Statement& old = db.prepared("SELECT id FROM images WHERE path = ?1");
    old.bind(1, r.path);
    const bool known = old.step();
    const int64_t oldId = known ? old.integer(0) : 0;
    // The id is copied out before the reset, which ends the read on images before dropImage
    // deletes from that table.
    old.reset();
    if (known && !dropImage(db, oldId, status)) return false;
    Statement& row = db.prepared(
        "INSERT INTO images(path, size, mtime_ns, inode, crc32, md5, sha1, format, "
        "file_system, health, free_sectors) "
        "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)");
    row.bind(1, r.path).bind(2, r.stamp.size).bind(3, r.stamp.mtimeNs).bind(4, r.stamp.inode);
    row.bind(5, r.digests.crc32).bind(6, r.digests.md5).bind(7, r.digests.sha1);
    row.bind(8, r.format).bind(9, r.fileSystem).bind(10, r.health);
    row.bind(11, static_cast<int64_t>(r.freeSectors));
    if (!done(db, row, status)) return false;
    // Taken before the loop, because storeFile's inserts change the last rowid.
    const int64_t id = sqlite3_last_insert_rowid(db.handle());
    for (const FileRecord& f : r.files)
        if (!storeFile(db, id, f, status)) return false;
    return true;
}

}  // namespace korvel::catalogue
