/*
 * Turns one typed text into one to three catalogue queries, chosen by its form, runs them in turn
 * and merges the hits into one sorted list. The queries are alternatives, so a hit of one is
 * enough. The first query that fails ends the search with an empty list, its error left in status.
 */
#include "catalogue/quick_search.h"

#include <algorithm>
#include <tuple>

namespace korvel::catalogue {

namespace {

bool allHex(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    });
}

std::string trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

}  // namespace

std::vector<FindHit> quickSearch(const Database& db, const std::string& typed, DbStatus& status) {
    const std::string text = trimmed(typed);
    if (text.empty()) return {};
    std::vector<FindQuery> queries;
    const auto add = [&queries](std::string FindQuery::*field, std::string value) {
        queries.emplace_back().*field = std::move(value);
    };
    if (text.size() == 40 && allHex(text)) {
        add(&FindQuery::sha1, text);
    } else if (text.find_first_of("*?[") != std::string::npos) {
        add(&FindQuery::nameGlob, text);
    } else {
        // An 8-digit text such as "12345678" may also be a name, so it makes three queries: the
        // CRC32, the glob "*12345678*" and the words.
        if (text.size() == 8 && allHex(text)) add(&FindQuery::crc32, text);
        if (text.find(' ') == std::string::npos) add(&FindQuery::nameGlob, "*" + text + "*");
        add(&FindQuery::words, text);
    }
    std::vector<FindHit> hits;
    for (const FindQuery& q : queries) {
        std::vector<FindHit> found = findInCatalogue(db, q, status);
        if (!status.ok()) return {};
        hits.insert(hits.end(), found.begin(), found.end());
    }
    const auto key = [](const FindHit& h) { return std::tie(h.image, h.path); };
    // unique() drops only neighbours, so the sort must use the same key: a file found by name and
    // by words is then kept once.
    std::sort(hits.begin(), hits.end(),
              [&](const auto& a, const auto& b) { return key(a) < key(b); });
    hits.erase(std::unique(hits.begin(), hits.end(),
                           [&](const auto& a, const auto& b) { return key(a) == key(b); }),
               hits.end());
    return hits;
}

}  // namespace korvel::catalogue
