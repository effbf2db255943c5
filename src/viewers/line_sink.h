#pragma once
// Where the text generators put their lines. append() returns false when the text area can
// take no more; the generator then reports PUFFERVOLL once and stops.
#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace korvel::viewers {

struct LineSink {
    virtual ~LineSink() = default;
    // Adds one UTF-8 line (without line end); false when full (the line is not added).
    virtual bool append(std::string_view line) = 0;
};

// Text area capacity of the text window: far more than any 32 KiB file gives in any mode.
inline constexpr std::size_t TEXT_AREA_MAX_LINES = 1'000'000;

// Collects lines in memory, refusing them after maxLines.
struct VectorSink : LineSink {
    explicit VectorSink(std::size_t maxLines = TEXT_AREA_MAX_LINES) : maxLines(maxLines) {}
    std::vector<std::string> lines;
    std::size_t maxLines;
    bool append(std::string_view line) override {
        if (lines.size() >= maxLines) return false;
        lines.emplace_back(line);
        return true;
    }
};

}  // namespace korvel::viewers
