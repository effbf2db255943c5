// Range checks of --start and --segment (see view_range.h).
#include "cli/jobs/view_range.h"

#include <algorithm>
#include <cctype>

#include "cli/texts/cli_range_texts.h"
#include "viewers/start_address.h"

namespace korvel::cli::inline jobs {

namespace {

// Segments named in a message; a longer list ends in "...".
constexpr int32_t SHOWN_SEGMENTS = 8;

// Goes from the top four bits down, so leading zeros stay and the width is fixed: 0x600 gives
// "$0600".
std::string hex4(uint16_t value) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string out = "$";
    for (int shift = 12; shift >= 0; shift -= 4) out += HEX[(value >> shift) & 0x0F];
    return out;
}

// Empty text fails, which is what refuses a bare "$" or a value of blanks only. The cast matters
// because the ctype functions are undefined for negative char values.
bool allOf(std::string_view text, int (*accept)(int)) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [&](char c) {
        return accept(static_cast<unsigned char>(c)) != 0;
    });
}

// Always throws, so the checks below simply run on when their value is good and need no result to
// pass back.
[[noreturn]] void outside(CliSession& session, const std::string& option, const std::string& value,
                          CliRangeMsg msg, const std::string& range) {
    throw CLI::ValidationError(
        option, value + " " + std::string(session.tx(CLI_RANGE_ROWS, msg)) + " (" + range + ")");
}

// With nine segments the first eight are written and ", ..." follows; with exactly eight nothing
// is added.
std::string segmentList(const disk::AtariDisk& d, int32_t count) {
    std::string list;
    for (int32_t k = 0; k < std::min(count, SHOWN_SEGMENTS); ++k) {
        const disk::SEGEINTR& s = d.SEGMENTE[static_cast<std::size_t>(k)];
        list += (k == 0 ? "" : ", ") + hex4(s.START) + "-" + hex4(s.ENDE);
    }
    return count > SHOWN_SEGMENTS ? list + ", ..." : list;
}

// A load file: "$hhhh" or "hhhh" (1 to 4 hex digits), 0 or inside a segment.
void checkAddress(CliSession& session, const disk::AtariDisk& d, const std::string& start) {
    // At most one "$" is dropped; a second one stays in `digits` and fails the hex test below.
    const std::string_view digits =
        std::string_view(start).substr(!start.empty() && start[0] == '$' ? 1 : 0);
    const int32_t count = viewers::segmentCount(d);
    const uint16_t AD = viewers::parseStartAddress(start);
    // Address 0 counts as inside without a look at the segments, because it asks for the default
    // start.
    bool inside = AD == 0;
    for (int32_t k = 0; k < count && !inside; ++k) {
        const disk::SEGEINTR& s = d.SEGMENTE[static_cast<std::size_t>(k)];
        // Both ends belong to the segment: for $0600-$06FF, 0600 and 06FF pass and 0700 does not.
        inside = s.START <= AD && AD <= s.ENDE;
    }
    // The typed text is tested as well as the parsed number, so a five-digit value is refused
    // whatever address came out of it.
    if (digits.size() > 4 || !allOf(digits, &isxdigit) || !inside)
        outside(session, "--start", start, RANGE_NO_SEGMENT, segmentList(d, count));
}

// Any other file: a decimal byte number 0..I_MAX (blanks around it allowed).
void checkByteNumber(CliSession& session, int32_t lastByte, const std::string& start) {
    std::string_view number = start;
    while (!number.empty() && number.front() == ' ') number.remove_prefix(1);
    while (!number.empty() && number.back() == ' ') number.remove_suffix(1);
    // Nine digits are at most 999999999, which fits a 32-bit number, so std::stol below cannot
    // throw for range; it runs only once this test has passed.
    const bool digits = allOf(number, &isdigit) && number.size() <= 9;
    // A negative last byte is raised to 0, so start 0 is still accepted then and the message reads
    // "0-0".
    if (!digits || std::stol(std::string(number)) > std::max(lastByte, 0))
        outside(session, "--start", start, RANGE_NO_BYTE,
                "0-" + std::to_string(std::max(lastByte, 0)));
}

}  // namespace

// The start is checked first, so when both values are wrong the error names --start.
void checkViewRange(CliSession& session, viewers::GenContext& ctx, const std::string& start,
                    std::optional<int32_t> segment) {
    disk::AtariDisk& d = ctx.disk;
    // As the start-address input decides: a binary-class file with segments is a load file.
    const bool loadFile = d.LESESEGM(ctx.ub.I_MAX) && ctx.BINFILE && viewers::segmentCount(d) > 0;
    if (loadFile)
        checkAddress(session, d, start);
    else
        checkByteNumber(session, ctx.ub.I_MAX, start);
    if (!segment) return;
    // Any other file gets a count of 0, which makes every segment number fail below, and the
    // message then says so in words instead of "1-0".
    const int32_t count = loadFile ? std::min(d.SEG_MAX, disk::SEGMENTE_ROWS) : 0;
    if (*segment < 1 || *segment > count)
        outside(session, "--segment", std::to_string(*segment), RANGE_NO_SEGMENT_NR,
                count == 0 ? std::string(session.tx(CLI_RANGE_ROWS, RANGE_NOT_LOAD_FILE))
                           : "1-" + std::to_string(count));
}

}  // namespace korvel::cli::inline jobs
