#pragma once
// Host file names for Atari names, reversible and safe to create in a folder.
//
// An Atari name is 8 name bytes and 3 extension bytes, space-padded. The host name is the name
// part without its padding, then "." and the extension part when there is one ("AUTORUN.SYS",
// "README"). Within the parts, a byte becomes "%XX" (two upper-case hex digits) when it is
// outside printable ASCII (below 0x20 or from 0x7F on) or would change what the host name
// means: "/" (a folder separator), "." (only the separator between the parts stays a dot, so
// no name can start with "." or be ".."), "%" (the escape itself) and "~" (kept for the "~2",
// "~3" that tell apart duplicate names in one folder). A name part of spaces only is written
// "%20", so the name never starts with the separator or is empty.
//
// The portable form, for folders on FAT or exFAT, also escapes what those refuse: the
// characters " * : < > ? \ | and the first letter of a device name (CON, PRN, AUX, NUL, COM1-9,
// LPT1-9, in any case, with or without extension): "CON.TXT" becomes "%43ON.TXT".
#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>

namespace korvel::disk::inline host {

using AtariName = std::array<uint8_t, 11>;

// The host name of an Atari name (see above); never empty, never "." or "..", no "/".
std::string hostName(std::span<const uint8_t, 11> atari, bool portable = false);
// The Atari name (space-padded) of a host name made by hostName, a "~N" suffix ignored;
// nullopt for any other name (a bad escape, a part too long, a stray "." or "~").
std::optional<AtariName> atariName(std::string_view host);
// Whether DOS 2 / MyDOS can address a file of this name: a letter A-Z first, then letters and
// digits, the rest of each part spaces (so "GAMES>TN.COM", "*.COM" or "A B" are not). DOS
// itself rejects every other name in its commands, so a file stored under one could not be
// opened, deleted or renamed again.
bool isDosName(std::span<const uint8_t, 11> atari);
// A PC file or folder name as a FAT or exFAT folder can hold it: the characters those refuse
// and control bytes become "%XX", as does the first letter of a device name and a trailing dot
// or space (FAT drops them). Other names come back as they are.
std::string fatSafeName(std::string_view name);
// `host` with "~n" before its extension: "GAME~2.COM", "README~3".
std::string withDuplicateSuffix(std::string_view host, int n);

// The names given out in one folder, so that each entry gets its own; with `ignoreCase` (a
// folder whose file system does not tell case apart) "abc.txt" takes "ABC.TXT" too.
class HostNameSet {
public:
    explicit HostNameSet(bool ignoreCase = false) : ignoreCase_(ignoreCase) {}
    // Takes `name` as it is (a name that must stay the same, such as a mirrored folder).
    void reserve(const std::string& name) { used_.insert(key(name)); }
    // `name`, or the first of name~2, name~3, ... not given out yet; the result is taken.
    std::string unique(const std::string& name);

private:
    bool ignoreCase_;
    std::set<std::string> used_;

    std::string key(const std::string& name) const;
};

}  // namespace korvel::disk::inline host
