#pragma once
// A disk state with scripted dialogs for generator tests, and helpers that put a file straight
// into APUFFER.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "disk/atari_disk.h"
#include "lang/sprache.h"
#include "selection/handover.h"
#include "support/scripted_dialogs.h"
#include "viewers/generator_context.h"
#include "viewers/line_sink.h"

namespace korvel::test {

using Bytes = std::vector<uint8_t>;

// A binary load file: FF FF, then for each segment its start, end and data.
inline Bytes loadFile(const std::vector<std::pair<uint16_t, Bytes>>& segments) {
    Bytes out{0xFF, 0xFF};
    for (const auto& [start, data] : segments) {
        const auto end = static_cast<uint16_t>(start + data.size() - 1);
        out.insert(out.end(), {static_cast<uint8_t>(start & 0xFF), static_cast<uint8_t>(start >> 8),
                               static_cast<uint8_t>(end & 0xFF), static_cast<uint8_t>(end >> 8)});
        out.insert(out.end(), data.begin(), data.end());
    }
    return out;
}

// `n` bytes counting up from `first`.
inline Bytes counting(std::size_t n, uint8_t first = 0) {
    Bytes out(n);
    for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<uint8_t>(first + i);
    return out;
}

class GeneratorTest : public ::testing::Test {
protected:
    ScriptedDialogs dialogs;
    lang::Sprache sprache;
    disk::AtariDisk disk{dialogs, sprache};
    selection::Uebergabe ub;
    viewers::GenContext ctx{disk, ub};
    viewers::VectorSink sink;

    // The file as read into APUFFER, I_MAX set.
    void load(const Bytes& bytes) {
        std::fill(disk.APUFFER.begin(), disk.APUFFER.end(), uint8_t{0xEE});
        std::copy(bytes.begin(), bytes.end(), disk.APUFFER.begin());
        ub.I_MAX = static_cast<int32_t>(bytes.size()) - 1;
    }
    // The next answers of the input box (nullopt = cancel).
    void answer(std::initializer_list<std::optional<std::string>> texts) {
        for (const auto& t : texts) dialogs.inputAnswers.push_back(t);
    }
};

}  // namespace korvel::test
