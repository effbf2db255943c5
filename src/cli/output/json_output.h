#pragma once
// The JSON text of korvel-cli's --json forms. Paths and Atari names are bytes, JSON is Unicode:
// every string is written through common::escapeBytes, so any byte string arrives intact (and
// the text is always valid), instead of the JSON library refusing it mid-run.
#include <nlohmann/json.hpp>
#include <string>

#include "common/byte_escape.h"

namespace korvel::cli::inline output {

// Every string value in `j` (at any depth) escaped in place; the keys are the program's own.
inline void escapeStrings(nlohmann::ordered_json& j) {
    if (j.is_string()) {
        j = common::escapeBytes(j.get_ref<const std::string&>());
    } else if (j.is_structured()) {
        for (auto& value : j) escapeStrings(value);
    }
}

// `j` as indented JSON text with a final newline, its strings escaped (see above).
inline std::string jsonText(nlohmann::ordered_json j) {
    escapeStrings(j);
    // Replacing stays as a guard for keys; after escaping no string needs it.
    return j.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + '\n';
}

}  // namespace korvel::cli::inline output
