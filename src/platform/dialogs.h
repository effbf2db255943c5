#pragma once
// The message and input boxes the core needs. The desktop program answers with real Qt boxes,
// korvel-cli from its options (messages go to stderr), tests from a scripted queue.
#include <optional>
#include <string>
#include <string_view>

namespace korvel::platform {

enum class Icon { Error, Warning, Information };
enum class Buttons { Ok, YesNo };
enum class Answer { Ok, Yes, No };

struct Dialogs {
    virtual ~Dialogs() = default;
    // Shows a modal box; texts are UTF-8 and may hold "\r\n" line breaks.
    virtual Answer message(std::string_view text, Icon icon, Buttons buttons) = 0;
    // Asks for one line of text; nullopt when the user cancelled.
    virtual std::optional<std::string> input(std::string_view caption, std::string_view prompt,
                                             std::string_view proposed) = 0;
};

// Answers every question with the given defaults and forgets every message; for code paths
// that must run without a user (benchmarks, batch work).
struct SilentDialogs : Dialogs {
    Answer message(std::string_view, Icon, Buttons b) override {
        return b == Buttons::YesNo ? Answer::No : Answer::Ok;
    }
    std::optional<std::string> input(std::string_view, std::string_view,
                                     std::string_view) override {
        return std::nullopt;
    }
};

}  // namespace korvel::platform
