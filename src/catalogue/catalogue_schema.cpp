#include "catalogue/catalogue_schema.h"

namespace korvel::catalogue {

// images: one row per image file (columns as ImageRecord); files: one row per Atari file
// (FileRecord), their text in file_text under the same rowid; known: the entries of DAT files
// of known dumps, replaced as a whole when their DAT file is read again; folders: the folders
// index runs walked, which a search from the main window brings up to date first.
const char* const CATALOGUE_SCHEMA = R"sql(
PRAGMA application_id = 1263687235;
PRAGMA user_version = 1;
CREATE TABLE images(
    id INTEGER PRIMARY KEY,
    path TEXT NOT NULL UNIQUE,
    size INTEGER NOT NULL,
    mtime_ns INTEGER NOT NULL,
    inode INTEGER NOT NULL,
    crc32 TEXT NOT NULL,
    md5 TEXT NOT NULL,
    sha1 TEXT NOT NULL,
    format TEXT NOT NULL,
    file_system TEXT NOT NULL,
    health TEXT NOT NULL,
    free_sectors INTEGER NOT NULL);
CREATE INDEX images_sha1 ON images(sha1);
CREATE INDEX images_crc32 ON images(crc32);
CREATE INDEX images_md5 ON images(md5);
CREATE TABLE files(
    id INTEGER PRIMARY KEY,
    image_id INTEGER NOT NULL REFERENCES images(id),
    path TEXT NOT NULL,
    name TEXT NOT NULL,
    size INTEGER NOT NULL,
    kind TEXT NOT NULL,
    sha1 TEXT NOT NULL,
    crc32 TEXT NOT NULL,
    load_address INTEGER,
    run_address INTEGER);
CREATE INDEX files_image ON files(image_id);
CREATE INDEX files_sha1 ON files(sha1);
CREATE INDEX files_crc32 ON files(crc32);
CREATE VIRTUAL TABLE file_text USING fts5(name, body);
CREATE TABLE folders(path TEXT PRIMARY KEY);
CREATE TABLE known(
    id INTEGER PRIMARY KEY,
    dat TEXT NOT NULL,
    name TEXT NOT NULL,
    rom TEXT NOT NULL,
    size INTEGER,
    crc32 TEXT NOT NULL,
    md5 TEXT NOT NULL,
    sha1 TEXT NOT NULL);
CREATE INDEX known_sha1 ON known(sha1);
CREATE INDEX known_md5 ON known(md5);
CREATE INDEX known_crc32 ON known(crc32);
)sql";

}  // namespace korvel::catalogue
