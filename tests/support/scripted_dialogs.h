#pragma once
// A Dialogs fake for tests: records every box and answers from queues; `whileAsking` and
// `whileShown` run while a box is open, to see what the program shows behind it.
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/dialogs.h"

namespace korvel::test {

struct ShownMessage {
    std::string text;
    platform::Icon icon;
    platform::Buttons buttons;
};

struct ShownInput {
    std::string caption, prompt, proposed;
};

struct ScriptedDialogs : platform::Dialogs {
    std::vector<ShownMessage> messages;
    std::vector<ShownInput> inputs;
    std::deque<platform::Answer> answers;                 // for Yes/No questions; default No
    std::deque<std::optional<std::string>> inputAnswers;  // default: cancelled
    std::function<void()> whileAsking;                    // runs while an input box is open
    std::function<void(const ShownMessage&)> whileShown;  // runs while a message box is open

    platform::Answer message(std::string_view text, platform::Icon icon,
                             platform::Buttons buttons) override {
        messages.push_back({std::string(text), icon, buttons});
        if (whileShown) whileShown(messages.back());
        if (buttons == platform::Buttons::Ok) return platform::Answer::Ok;
        if (answers.empty()) return platform::Answer::No;
        auto a = answers.front();
        answers.pop_front();
        return a;
    }

    std::optional<std::string> input(std::string_view caption, std::string_view prompt,
                                     std::string_view proposed) override {
        inputs.push_back({std::string(caption), std::string(prompt), std::string(proposed)});
        if (whileAsking) whileAsking();
        if (inputAnswers.empty()) return std::nullopt;
        auto a = inputAnswers.front();
        inputAnswers.pop_front();
        return a;
    }
};

}  // namespace korvel::test
