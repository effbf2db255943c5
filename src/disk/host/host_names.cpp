// The Atari-name to host-name mapping and its inverse (rules in host_names.h).
#include "disk/host/host_names.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "common/strings.h"

namespace korvel::disk::inline host {

namespace {

// The 11 bytes of an Atari name split into these two parts; encoding, decoding and the DOS name
// test all rely on the same split.
constexpr std::size_t NAME_LEN = 8;
constexpr std::size_t EXT_LEN = 3;
constexpr std::string_view HEX = "0123456789ABCDEF";
constexpr std::string_view ESCAPED = "/.%~";  // printable, yet with a meaning in a host name
constexpr std::string_view NOT_ON_FAT = "\"*:<>?\\|";  // printable, yet refused by FAT and exFAT
// Names FAT file systems keep for devices, whatever extension follows.
constexpr std::array<std::string_view, 4> DEVICES = {"CON", "PRN", "AUX", "NUL"};
// These are device names only with one digit from 1 to 9 behind them, so "COM1" matches but "COM0"
// and "COM10" do not.
constexpr std::array<std::string_view, 2> NUMBERED_DEVICES = {"COM", "LPT"};

// Used in both directions: encodePart escapes these bytes and decodePart refuses them unescaped,
// so the two must share one rule.
bool needsEscape(uint8_t b) {
    return b < 0x20 || b >= 0x7F || ESCAPED.find(static_cast<char>(b)) != std::string_view::npos;
}

bool isDeviceName(std::string_view name) {
    const std::string upper = common::upperAscii(name);
    const std::string_view u(upper);
    if (u.size() == 3) return std::find(DEVICES.begin(), DEVICES.end(), u) != DEVICES.end();
    return u.size() == 4 && u[3] >= '1' && u[3] <= '9' &&
           std::find(NUMBERED_DEVICES.begin(), NUMBERED_DEVICES.end(), u.substr(0, 3)) !=
               NUMBERED_DEVICES.end();
}

// The high half comes first: 0x2F becomes "%2F".
void appendEscaped(std::string& out, uint8_t b) {
    out += '%';
    out += HEX[b >> 4];
    out += HEX[b & 0x0F];
}

// One part without its trailing padding, escaped; `portable` also escapes what FAT refuses.
std::string encodePart(std::span<const uint8_t> part, bool portable) {
    std::size_t len = part.size();
    while (len > 0 && part[len - 1] == ' ') --len;
    // Tested on the bytes without padding, because "CON" followed by five spaces would not match
    // by length.
    const bool device = portable && isDeviceName({reinterpret_cast<const char*>(part.data()), len});
    std::string out;
    for (std::size_t i = 0; i < len; ++i) {
        const uint8_t b = part[i];
        const bool fat =
            portable && NOT_ON_FAT.find(static_cast<char>(b)) != std::string_view::npos;
        // Escaping the first byte alone is enough to break a device name, and the remaining
        // letters stay readable.
        if (needsEscape(b) || fat || (device && i == 0))
            appendEscaped(out, b);
        else
            out += static_cast<char>(b);
    }
    return out;
}

// Value 0 to 15 of a hex digit in either case, or -1. The cast to unsigned char is needed because
// toupper is undefined for negative values.
int hexValue(char c) {
    const auto at = HEX.find(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

// Decodes one escaped part into `out` (space-padded to `width`); false when malformed.
bool decodePart(std::string_view text, uint8_t* out, std::size_t width) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Checked before each decoded byte, so a text that fills the part exactly passes and one
        // more byte fails. An escape counts as one byte: eight of them, 24 characters, still fit a
        // name.
        if (n == width) return false;
        const char c = text[i];
        if (c == '%') {
            // Both digits must be there: in "A%4" the "%" is at 1 and 1 + 2 reaches the size 3, so
            // it is refused.
            if (i + 2 >= text.size()) return false;
            const int hi = hexValue(text[i + 1]);
            const int lo = hexValue(text[i + 2]);
            if (hi < 0 || lo < 0) return false;
            out[n++] = static_cast<uint8_t>(hi * 16 + lo);
            i += 2;
        } else if (needsEscape(static_cast<uint8_t>(c))) {
            return false;
        } else {
            out[n++] = static_cast<uint8_t>(c);
        }
    }
    // Puts back the padding that encodePart removed. This also restores the all-space name: "%20"
    // decodes to one space and seven more follow.
    std::fill(out + n, out + width, ' ');
    return true;
}

// The host name without a "~digits" suffix at the end of its name part; "" when a "~" is not
// followed by digits (hostName never writes a plain "~").
std::string withoutSuffix(std::string_view host) {
    // The first "~" decides. "GAME~2.COM" gives "GAME.COM", while "A~2~3" has "2~3" as its digits
    // and is refused.
    const std::size_t tilde = host.find('~');
    if (tilde == std::string_view::npos) return std::string(host);
    const std::size_t dot = host.find('.', tilde);
    const std::size_t end = dot == std::string_view::npos ? host.size() : dot;
    const std::string_view digits = host.substr(tilde + 1, end - tilde - 1);
    const bool numeric = !digits.empty() && std::all_of(digits.begin(), digits.end(), [](char c) {
        return c >= '0' && c <= '9';
    });
    if (!numeric) return {};
    return std::string(host.substr(0, tilde)) + std::string(host.substr(end));
}

}  // namespace

bool isDosName(std::span<const uint8_t, 11> atari) {
    const auto letter = [](uint8_t c) { return c >= 'A' && c <= 'Z'; };
    const auto digit = [](uint8_t c) { return c >= '0' && c <= '9'; };
    const auto part = [&](std::span<const uint8_t> p, bool needsLetter) {
        // Counts the leading letters and digits; after them only spaces may follow, so a gap as in
        // "A B" fails.
        std::size_t len = 0;
        while (len < p.size() && (letter(p[len]) || digit(p[len]))) ++len;
        for (std::size_t i = len; i < p.size(); ++i)
            if (p[i] != ' ') return false;
        // Only the name part must start with a letter. An extension may be empty or start with a
        // digit.
        return !needsLetter || (len > 0 && letter(p[0]));
    };
    return part(atari.first(NAME_LEN), true) && part(atari.last(EXT_LEN), false);
}

std::string fatSafeName(std::string_view name) {
    // Everything before the first dot; without a dot find gives npos and substr takes the whole
    // name.
    const std::string_view stem = name.substr(0, name.find('.'));
    const bool device = isDeviceName(stem);
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto b = static_cast<uint8_t>(name[i]);
        // Only the very last character is tested for a dot or space, so "A.." becomes "A.%2E". One
        // escape is enough, as the name then ends in a hex digit.
        const bool last = i + 1 == name.size();
        if (b < 0x20 || NOT_ON_FAT.find(name[i]) != std::string_view::npos || (device && i == 0) ||
            (last && (b == '.' || b == ' ')))
            appendEscaped(out, b);
        else
            out += name[i];
    }
    return out;
}

std::string hostName(std::span<const uint8_t, 11> atari, bool portable) {
    std::string name = encodePart(atari.first(NAME_LEN), portable);
    const std::string ext = encodePart(atari.last(EXT_LEN), portable);
    // A blank name part would leave an empty name or one starting with the dot; the escaped space
    // avoids both and can be decoded again.
    if (name.empty()) name = "%20";
    return ext.empty() ? name : name + "." + ext;
}

std::optional<AtariName> atariName(std::string_view host) {
    // The suffix goes before decoding, because decodePart refuses a plain "~".
    const std::string plain = withoutSuffix(host);
    if (plain.empty()) return std::nullopt;
    const std::size_t dot = plain.find('.');
    const std::string_view all(plain);
    const std::string_view name = all.substr(0, dot);
    const std::string_view ext =
        dot == std::string_view::npos ? std::string_view() : all.substr(dot + 1);
    AtariName out{};
    // hostName writes at most one plain dot, so a second one, or nothing before the first, means
    // the name came from elsewhere.
    if (name.empty() || ext.find('.') != std::string_view::npos) return std::nullopt;
    if (!decodePart(name, out.data(), NAME_LEN)) return std::nullopt;
    if (!decodePart(ext, out.data() + NAME_LEN, EXT_LEN)) return std::nullopt;
    return out;
}

// Inserted at the first dot, where withoutSuffix looks for the end of the digits; the two must
// agree for the suffix to be removable.
std::string withDuplicateSuffix(std::string_view host, int n) {
    const std::size_t dot = host.find('.');
    const std::string suffix = "~" + std::to_string(n);
    if (dot == std::string_view::npos) return std::string(host) + suffix;
    return std::string(host.substr(0, dot)) + suffix + std::string(host.substr(dot));
}

// The form in which names are compared. It is what used_ stores, while callers get the name in its
// own case.
std::string HostNameSet::key(const std::string& name) const {
    return ignoreCase_ ? common::upperAscii(name) : name;
}

std::string HostNameSet::unique(const std::string& name) {
    std::string candidate = name;
    // Each try starts from the original name, so a third "A.COM" becomes "A~3.COM" and not
    // "A~2~3.COM", which atariName would refuse. Candidates already taken by reserve are skipped
    // as well.
    for (int n = 2; used_.count(key(candidate)) != 0; ++n) candidate = withDuplicateSuffix(name, n);
    used_.insert(key(candidate));
    return candidate;
}

}  // namespace korvel::disk::inline host
