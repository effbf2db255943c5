#pragma once
// Where korvel-cli puts its results: stdout, or a file that is replaced in one step so a failed
// write never destroys what was there before.
#include <string>
#include <string_view>

#include "cli/cli_session.h"
#include "viewers/line_sink.h"

namespace korvel::cli::inline output {

// Writes the bytes to stdout; false after reporting an I/O error (full disk, closed pipe).
bool writeStdout(CliSession& session, std::string_view bytes);
// Writes the bytes to `path`, or to stdout when `path` is "" or "-" or names stdout's file
// (/dev/stdout, a link to it). A pipe or character device there is written into; a folder,
// block device or socket is refused. False after reporting the I/O error; an existing file is
// then left as it was.
bool writeOutput(CliSession& session, const std::string& path, std::string_view bytes);

// Collects a generator's lines, each ended by "\n", for one write at the end.
struct TextCollector : viewers::LineSink {
    std::string text;
    bool append(std::string_view line) override {
        text.append(line);
        text += '\n';
        return true;
    }
};

}  // namespace korvel::cli::inline output
