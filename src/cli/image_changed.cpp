#include "cli/image_changed.h"

#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>

namespace korvel::cli {

namespace {

// The handler may only use async-signal-safe calls, so the line waits in a fixed buffer.
char gLine[4096];
std::size_t gLength = 0;

void onBusError(int) {
    ssize_t ignored = ::write(STDERR_FILENO, gLine, gLength);
    (void)ignored;
    ::_exit(1);
}

void append(std::string_view text) {
    const std::size_t n = std::min(text.size(), sizeof gLine - 1 - gLength);
    std::memcpy(gLine + gLength, text.data(), n);
    gLength += n;
}

}  // namespace

void watchImage(std::string_view message, std::string_view path) {
    gLength = 0;
    append(message);
    append(": ");
    append(path);
    gLine[gLength++] = '\n';
    struct sigaction action {};
    action.sa_handler = onBusError;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGBUS, &action, nullptr);
}

}  // namespace korvel::cli
