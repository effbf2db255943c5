#include "cli/stderr_dialogs.h"

#include <algorithm>

namespace korvel::cli {

std::string terminalText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r') {
            out += text[i];
        } else if (i + 1 >= text.size() || text[i + 1] != '\n') {
            out += '\n';
        }
    }
    return out;
}

platform::Answer StderrDialogs::message(std::string_view text, platform::Icon icon,
                                        platform::Buttons buttons) {
    if (icon == platform::Icon::Error) ++errorsShown;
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
