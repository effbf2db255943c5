#pragma once
// A Desktop fake for tests: answers the folder and save dialogs from queues (default:
// cancelled) and records every request and every opened document (which opens unless
// `documentsOpen` is false, as on a desktop without a viewer).
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/desktop.h"

namespace korvel::test {

struct ScriptedDesktop : platform::Desktop {
    std::deque<std::optional<std::string>> folderAnswers;
    std::deque<std::optional<std::string>> saveAnswers;
    std::vector<std::string> folderStarts;                          // start folder of each request
    std::vector<std::pair<std::string, std::string>> saveRequests;  // folder, proposed name
    std::vector<std::string> opened;
    bool documentsOpen = true;
    std::function<void()> duringFolderDialog;  // runs while the folder dialog is "open"

    std::optional<std::string> chooseFolder(std::string_view start) override {
        folderStarts.emplace_back(start);
        if (duringFolderDialog) duringFolderDialog();
        return next(folderAnswers);
    }
    std::optional<std::string> saveFileName(std::string_view folder,
                                            std::string_view name) override {
        saveRequests.emplace_back(std::string(folder), std::string(name));
        return next(saveAnswers);
    }
    bool openDocument(const std::string& path) override {
        opened.push_back(path);
        return documentsOpen;
    }

private:
    static std::optional<std::string> next(std::deque<std::optional<std::string>>& queue) {
        if (queue.empty()) return std::nullopt;
        auto answer = queue.front();
        queue.pop_front();
        return answer;
    }
};

}  // namespace korvel::test
