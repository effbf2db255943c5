#pragma once
// The core's message and input boxes on a terminal: messages go to stderr, questions and inputs
// get the answers the running command preset (korvel-cli never waits for a keyboard).
#include <cstdio>
#include <optional>
#include <string>

#include "platform/dialogs.h"

namespace korvel::cli {

struct StderrDialogs : platform::Dialogs {
    explicit StderrDialogs(std::FILE* out = stderr) : out(out) {}

    std::FILE* out;
    platform::Answer answer = platform::Answer::No;  // for Yes/No questions
    std::optional<std::string> inputAnswer;          // nullopt: the input counts as cancelled
    int errorsShown = 0;                             // boxes with the error symbol so far
    std::string context;      // put before each message, e.g. the image of a batch ("" none)
    std::string lastMessage;  // text of the last message shown (lines joined by spaces)

    // Prints "context: " and the text (CR LF turned into LF) on its own line; returns Ok or the
    // preset answer.
    platform::Answer message(std::string_view text, platform::Icon icon,
                             platform::Buttons buttons) override;
    // Returns the preset input without showing anything.
    std::optional<std::string> input(std::string_view caption, std::string_view prompt,
                                     std::string_view proposed) override;
};

// Text with every CR LF (and lone CR) turned into LF.
std::string terminalText(std::string_view text);

}  // namespace korvel::cli
