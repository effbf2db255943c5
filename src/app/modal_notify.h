#pragma once
// Boxes and dialogs that tell the main window when they have closed. A modal box that closes
// makes the main window active again, and its activation refresh runs at once, before the
// handler that opened the box takes its next step. A box also tells it before it opens, so
// the window shows what the handler changed so far behind the box.
#include <functional>
#include <utility>

#include "platform/desktop.h"
#include "platform/dialogs.h"

namespace korvel::app {

struct NotifyingDialogs : platform::Dialogs {
    NotifyingDialogs(platform::Dialogs& inner, std::function<void()> opening,
                     std::function<void()> closed)
        : inner(inner), opening(std::move(opening)), closed(std::move(closed)) {}
    platform::Dialogs& inner;
    std::function<void()> opening;  // runs before every box
    std::function<void()> closed;   // runs after every box

    platform::Answer message(std::string_view text, platform::Icon icon,
                             platform::Buttons buttons) override {
        if (opening) opening();
        const auto answer = inner.message(text, icon, buttons);
        if (closed) closed();
        return answer;
    }
    std::optional<std::string> input(std::string_view caption, std::string_view prompt,
                                     std::string_view proposed) override {
        if (opening) opening();
        auto answer = inner.input(caption, prompt, proposed);
        if (closed) closed();
        return answer;
    }
};

struct NotifyingDesktop : platform::Desktop {
    NotifyingDesktop(platform::Desktop& inner, std::function<void()> closed)
        : inner(inner), closed(std::move(closed)) {}
    platform::Desktop& inner;
    std::function<void()> closed;  // runs after each of the two modal dialogs

    std::optional<std::string> chooseFolder(std::string_view start) override {
        auto folder = inner.chooseFolder(start);
        if (closed) closed();
        return folder;
    }
    std::optional<std::string> saveFileName(std::string_view folder,
                                            std::string_view name) override {
        auto path = inner.saveFileName(folder, name);
        if (closed) closed();
        return path;
    }
    bool openDocument(const std::string& path) override { return inner.openDocument(path); }
};

}  // namespace korvel::app
