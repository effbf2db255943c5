#include "cli/output/cli_output.h"

#include <cerrno>
#include <cstdio>

#include "common/io_error.h"
#include "platform/io_error_box.h"
#include "platform/safe_file.h"

namespace korvel::cli::inline output {

bool writeStdout(CliSession& session, std::string_view bytes) {
    errno = 0;
    // An empty file has no data pointer, and fwrite must not be handed a null one.
    const std::size_t written =
        bytes.empty() ? 0 : std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    if (written == bytes.size() && std::fflush(stdout) == 0) return true;
    platform::IO_FEHLER(session.dialogs, common::ioCodeFromErrno(errno != 0 ? errno : EIO));
    return false;
}

bool writeOutput(CliSession& session, const std::string& path, std::string_view bytes) {
    if (path.empty() || path == "-") return writeStdout(session, bytes);
    int32_t code = 0;
    switch (platform::outputTargetOf(path)) {
        case platform::OutputTarget::Stdout:
            return writeStdout(session, bytes);
        case platform::OutputTarget::Stream:
            // A pipe or device is written into, as a shell's redirection would: replaced by a
            // file, /dev/null would be gone.
            code = platform::writeIntoStream(path, bytes);
            break;
        case platform::OutputTarget::NotAFile:  // refused there, in words
        case platform::OutputTarget::File:
            code = platform::writeFileReplacing(path, bytes);
            break;
    }
    if (code == 0) return true;
    session.reportError(common::ioErrorWords(code), path);
    return false;
}

}  // namespace korvel::cli::inline output
