/*
 * Extracts the text of a file by running the viewers' readers on bytes already in memory. Text
 * files go through the disk object's own text reader, with its byte source swapped for the call;
 * BASIC programs are copied into APUFFER and listed into a line sink. Both paths overwrite
 * APUFFER, so its former contents are lost.
 */
#include "catalogue/file_text.h"

#include <algorithm>

#include "common/charsets.h"
#include "selection/handover.h"
#include "viewers/basic_listing.h"
#include "viewers/generator_context.h"

namespace korvel::catalogue {

namespace {

constexpr uint8_t PC_LINE_END = 0x0D;  // KONVERT turns the end-of-line code into CR

std::string plainText(disk::AtariDisk& d, std::span<const uint8_t> bytes,
                      const viewers::KindFacts& facts) {
    // The reader below hands out this copy by reference, so it must outlive the LESETEXT call.
    const std::vector<uint8_t> held(bytes.begin(), bytes.end());
    auto previousReader = std::move(d.fileBytes);
    d.fileBytes = [&held](int32_t, bool& complete) {
        complete = true;
        return held;
    };
    const uint8_t previousEol = d.EOLC;
    // A CR LF text ends its lines in LF for the reader; the CR before it is dropped as a
    // control character.
    d.EOLC = facts.crlf ? 0x0A : facts.eol;
    const int32_t last = d.LESETEXT(0);
    // Both settings go back before the function returns: the disk is used for further files, and
    // the temporary reader refers to a local.
    d.EOLC = previousEol;
    d.fileBytes = std::move(previousReader);

    std::string out;
    const auto* text = reinterpret_cast<const char*>(d.APUFFER.data());
    // LESETEXT's result is taken as the index of the last character, so a negative one means no
    // text.
    const std::size_t count = last < 0 ? 0 : static_cast<std::size_t>(last) + 1;
    std::size_t start = 0;
    // Runs one step past the end to flush the last line: "AB", CR, "C" gives "AB\nC", with no line
    // end added after the C.
    for (std::size_t i = 0; i <= count; ++i) {
        if (i < count && d.APUFFER[i] != PC_LINE_END) continue;
        common::appendCp437(out, std::string_view(text + start, i - start));
        if (i < count) out += '\n';
        start = i + 1;
    }
    return out;
}

std::string basicText(disk::AtariDisk& d, std::span<const uint8_t> bytes) {
    // A longer program is cut to the buffer's size, and the dialect is judged from the same cut
    // bytes.
    const std::size_t n = std::min<std::size_t>(bytes.size(), disk::PUFF_MAX);
    std::copy_n(bytes.begin(), n, d.APUFFER.begin());
    selection::Uebergabe handover;
    // The index of the last byte, not a count: 128 bytes give 127, an empty file -1.
    handover.I_MAX = static_cast<int32_t>(n) - 1;
    viewers::GenContext ctx(d, handover);
    viewers::VectorSink sink;
    viewers::basicListBuffer(ctx, sink, viewers::detectBasicDialect(bytes.first(n)));
    std::string out;
    for (const std::string& line : sink.lines) out.append(line).append("\n");
    return out;
}

}  // namespace

std::string searchableText(disk::AtariDisk& disk, std::span<const uint8_t> bytes,
                           const viewers::KindFacts& facts) {
    switch (facts.kind) {
        case viewers::FileKind::Text:
            return plainText(disk, bytes, facts);
        case viewers::FileKind::AtariBasic:
        case viewers::FileKind::TurboBasic:
            return basicText(disk, bytes);
        default:
            return {};
    }
}

}  // namespace korvel::catalogue
