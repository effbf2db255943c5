/*
 * Stands in for the core's dialog boxes on a terminal. A message is put into words, cleaned of
 * carriage returns, remembered in lastMessage and written out with its context; questions and
 * inputs are answered at once from preset members, so a command must set those before it calls the
 * core.
 */
#include "cli/stderr_dialogs.h"

#include <algorithm>
#include <cctype>

#include "common/io_error.h"

namespace korvel::cli {

std::string terminalText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r') {
            out += text[i];
        } else if (i + 1 >= text.size() || text[i + 1] != '\n') {
            // A CR before an LF is dropped and the LF copied on the next round: "a\r\nb\rc"
            // becomes "a\nb\nc".
            out += '\n';
        }
    }
    return out;
}

namespace {

// The core's I/O error box gives an error it has no text for as a bare "I/O-Error #N"; on the
// terminal the cause follows in words.
std::string withWords(std::string_view text) {
    constexpr std::string_view BARE = "I/O-Error #";
    // The min keeps substr from throwing on a text shorter than the prefix.
    const std::string_view digits = text.substr(std::min(text.size(), BARE.size()));
    // At most four digits, so std::stoi cannot overflow; anything longer passes through unchanged.
    const bool bare = text.starts_with(BARE) && !digits.empty() && digits.size() <= 4 &&
                      std::all_of(digits.begin(), digits.end(), [](char c) {
                          return std::isdigit(static_cast<unsigned char>(c));
                      });
    return bare ? common::ioErrorWords(std::stoi(std::string(digits))) : std::string(text);
}

}  // namespace

platform::Answer StderrDialogs::message(std::string_view shown, platform::Icon icon,
                                        platform::Buttons buttons) {
    if (icon == platform::Icon::Error) ++errorsShown;
    const std::string text = withWords(shown);
    // Kept without the context, which goes only into the written line.
    lastMessage = terminalText(text);
    std::replace(lastMessage.begin(), lastMessage.end(), '\n', ' ');
    const std::string line = (context.empty() ? "" : context + ": ") + terminalText(text) + "\n";
    std::fwrite(line.data(), 1, line.size(), out);
    std::fflush(out);
    return buttons == platform::Buttons::YesNo ? answer : platform::Answer::Ok;
}

std::optional<std::string> StderrDialogs::input(std::string_view, std::string_view,
                                                std::string_view) {
    return inputAnswer;
}

}  // namespace korvel::cli
