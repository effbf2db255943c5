// The JSON harness: byte strings, as paths and Atari names arrive from outside, through the
// writer of korvel-cli's --json forms; the text must parse strictly and give back every string.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cli/output/json_output.h"
#include "support/fuzz_entries.h"
#include "support/fuzz_session.h"

namespace korvel::fuzz {

namespace {

// The input cut at its NUL bytes, which no path or name holds; at least one (maybe empty) part.
std::vector<std::string> parts(std::span<const uint8_t> bytes) {
    std::vector<std::string> out(1);
    for (uint8_t b : bytes) {
        if (b == 0)
            out.emplace_back();
        else
            out.back() += static_cast<char>(b);
    }
    return out;
}

void requireRoundTrip(const nlohmann::ordered_json& parsed, const std::string& original) {
    if (!parsed.is_string()) fail("a string came back as another JSON type");
    const std::string& text = parsed.get_ref<const std::string&>();
    requireUtf8(text, "an escaped string");
    if (common::unescapeBytes(text) != original) fail("a byte string did not survive its JSON");
}

}  // namespace

void writeJson(std::span<const uint8_t> bytes) {
    const std::vector<std::string> strings = parts(bytes);
    // Shaped as a batch result: the image, its error, and one entry per string.
    nlohmann::ordered_json all = nlohmann::ordered_json::array();
    nlohmann::ordered_json image;
    image["image"] = strings.front();
    image["error"] = strings.back();
    image["entries"] = nlohmann::ordered_json::array();
    for (const std::string& s : strings) {
        nlohmann::ordered_json entry;
        entry["path"] = s;
        entry["bytes"] = s.size();
        image["entries"].push_back(entry);
    }
    all.push_back(image);

    const std::string text = cli::jsonText(all);
    requireUtf8(text, "the JSON text");
    const auto parsed = nlohmann::ordered_json::parse(text, nullptr, false);
    if (parsed.is_discarded()) fail("the JSON text does not parse");
    const nlohmann::ordered_json& back = parsed.at(0);
    requireRoundTrip(back.at("image"), strings.front());
    requireRoundTrip(back.at("error"), strings.back());
    for (std::size_t i = 0; i < strings.size(); ++i)
        requireRoundTrip(back.at("entries").at(i).at("path"), strings[i]);
}

}  // namespace korvel::fuzz
