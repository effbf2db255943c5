#include "viewers/text_save.h"

#include <cerrno>
#include <cstring>

#include "common/strings.h"
#include "platform/safe_file.h"
#include "viewers/text_search.h"

namespace korvel::viewers {

namespace {

// The writer reports the program's own I/O numbers; these four stand for errno values.
int errnoOf(int32_t code) {
    switch (code) {
        case 5:
            return EACCES;
        case 101:
            return ENOSPC;
        case 150:
            return EROFS;
        case 152:
            return ENXIO;
        default:
            return code;
    }
}

}  // namespace

std::string proposedTextName(std::string_view atariName) {
    // Cutting a fixed three characters would garble names with a shorter extension, so the
    // part after the dot is what gets replaced.
    const std::string name = common::ENTFLEER(atariName);
    if (name.empty()) return "txt";
    const auto dot = name.rfind('.');
    return (dot == std::string::npos ? name + "." : name.substr(0, dot + 1)) + "txt";
}

std::string textFileBytes(std::string_view lfText) {
    if (lfText.empty()) return {};
    return joinWithCrLf(lfText) + "\r\n";
}

std::string saveTextFile(const std::string& path, std::string_view lfText) {
    const int32_t code = platform::writeFileReplacing(path, textFileBytes(lfText));
    if (code == 0) return {};
    return path + ": " + std::strerror(errnoOf(code));
}

}  // namespace korvel::viewers
