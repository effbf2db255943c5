#pragma once
// What korvel-cli's changing commands share: the options -o, --json, --backup and --dos, opening
// an image for changing, and the end of every change: the new image checked in memory, then
// written safely (see disk/image/image_save.h), and the report of what was done.
#include <CLI/CLI.hpp>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "cli/cli_session.h"
#include "cli/texts/write_texts.h"
#include "disk/dos2/disk_check.h"
#include "disk/dos2/disk_edit.h"
#include "disk/image/image_save.h"

namespace korvel::cli::inline jobs {

struct ChangeOptions {
    std::string image;
    std::string output;  // -o: write the result here, the image untouched
    std::string dos;     // --dos: dos2, dos25 or mydos ("" detect)
    bool json = false;
    bool backup = false;
    bool force = false;  // an existing -o file (or new image) may be replaced
};

// Adds -o, --json, --backup, (with `withDos`) --dos and (with `withForce`) --force to `cmd`.
void addChangeOptions(CLI::App& cmd, ChangeOptions& o, bool withDos = true, bool withForce = true);

// What a command did, for the text and the JSON report.
struct ChangeLog {
    std::string text;
    nlohmann::ordered_json actions = nlohmann::ordered_json::array();
    // One line "PATH: what" and one JSON action.
    void add(CliSession& session, std::string_view action, WriteMsg msg, const disk::EditDone& d);
};

// An editing error on stderr, in the session's language, with `hint` (what an option of the
// command can do about it) in brackets; returns EXIT_ERROR.
int failEdit(CliSession& session, const disk::EditError& error, WriteMsg hint = WriteMsg{});
// A message of WRITE_MSG_ROWS with %1, %2 filled in.
std::string writeText(const CliSession& session, WriteMsg msg, int64_t a = 0, int64_t b = 0);

// An image opened for changing: locked until written (see disk/image/image_save.h), with its bytes
// and health as read.
struct OpenedImage {
    disk::ImageUpdate update;
    disk::CheckReport before;
    disk::DiskEditor editor;
};
// Locks, reads and opens o.image; nullopt after reporting why not.
std::optional<OpenedImage> openForChange(CliSession& session, const ChangeOptions& o);

// Checks the changed image against `before` (nullptr: a new image, which must be healthy),
// writes it to o.output or o.image (`update` nullptr: a new image at o.image), and prints the
// log. Returns the exit status.
int finishChange(CliSession& session, const ChangeOptions& o, const disk::DiskEditor& editor,
                 const disk::ImageUpdate* update, const disk::CheckReport* before,
                 const ChangeLog& log);

// A refused or failed save on stderr, naming the file and why; returns EXIT_ERROR.
int failSave(CliSession& session, const disk::SaveResult& result);
// An I/O error on stderr in the form "PATH: cause".
void reportIoError(CliSession& session, const std::string& path, int32_t code);

}  // namespace korvel::cli::inline jobs
