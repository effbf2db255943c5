// Host names for Atari names: what each kind of byte becomes, the way back, duplicates.
#include "disk/host/host_names.h"

#include <gtest/gtest.h>

#include <random>

namespace korvel::test {
namespace {

using disk::AtariName;
using namespace std::string_view_literals;

AtariName raw(std::string_view eleven) {
    AtariName n{};
    for (std::size_t i = 0; i < 11; ++i) n[i] = static_cast<uint8_t>(eleven[i]);
    return n;
}

struct Mapping {
    std::string_view atari;  // 11 bytes as stored
    std::string_view host;
};

const Mapping kMappings[] = {
    {"AUTORUN SYS", "AUTORUN.SYS"},
    {"README     ", "README"},
    {" AB     X  ", " AB.X"},    // spaces inside a part stay
    {"        COM", "%20.COM"},  // no name part: it must not start with the dot
    {"           ", "%20"},
    {"A.B     C  ", "A%2EB.C"},  // only the separator is a dot
    {"..         ", "%2E%2E"},
    {"../     ETC", "%2E%2E%2F.ETC"},
    {".HIDDEN    ", "%2EHIDDEN"},
    {"A%B~1      ", "A%25B%7E1"},                          // the escape and the duplicate mark
    {"\xC1\x00\x9B\x7F    \x1B  "sv, "%C1%00%9B%7F.%1B"},  // inverse video, NUL, EOL, control
};

TEST(HostNames, EachKindOfByte) {
    for (const Mapping& m : kMappings) {
        const AtariName n = raw(m.atari);
        EXPECT_EQ(disk::hostName(n), m.host);
        EXPECT_EQ(disk::atariName(m.host), n) << m.host;
    }
}

// The portable form for FAT and exFAT folders: what those refuse is escaped too.
TEST(HostNames, PortableFormEscapesWhatFatRefuses) {
    const Mapping cases[] = {
        {"AUTORUN SYS", "AUTORUN.SYS"},  {"A?B*C   <|>", "A%3FB%2AC.%3C%7C%3E"},
        {"\"X:\\       ", "%22X%3A%5C"}, {"CON     TXT", "%43ON.TXT"},
        {"nul        ", "%6Eul"},        {"COM1    COM", "%43OM1.COM"},
        {"LPT9       ", "%4CPT9"},       {"CONSOLE    ", "CONSOLE"},
        {"COM0       ", "COM0"},         {"AUX2       ", "AUX2"},
    };
    for (const Mapping& m : cases) {
        const AtariName n = raw(m.atari);
        EXPECT_EQ(disk::hostName(n, true), m.host);
        EXPECT_EQ(disk::atariName(m.host), n) << m.host;
    }
}

// PC names of mirrored and image folders on FAT: what it refuses or would drop is escaped.
TEST(HostNames, FatSafePcNames) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"Games 1986", "Games 1986"},
        {"a:b", "a%3Ab"},
        {"x?y*", "x%3Fy%2A"},
        {"con", "%63on"},
        {"Aux.atr", "%41ux.atr"},
        {"dots.", "dots%2E"},
        {"trail ", "trail%20"},
        {"tab\tin", "tab%09in"},
        {"Über", "Über"},
    };
    for (const auto& [pc, fat] : cases) EXPECT_EQ(disk::fatSafeName(pc), fat) << pc;
}

TEST(HostNames, EveryNameRoundTripsAlsoWithADuplicateSuffix) {
    // Bytes that matter most, and now and then any byte at all.
    const std::string_view special = " ./%~AZ09\x00\x7F\x80\xFF\x9B"sv;
    std::mt19937 rng(1);
    for (int i = 0; i < 20000; ++i) {
        AtariName n{};
        for (uint8_t& b : n)
            b = rng() % 3 == 0 ? static_cast<uint8_t>(rng())
                               : static_cast<uint8_t>(special[rng() % special.size()]);
        const std::string host = disk::hostName(n);
        ASSERT_FALSE(host.empty());
        ASSERT_NE(host[0], '.');
        ASSERT_EQ(host.find('/'), std::string::npos);
        ASSERT_EQ(host.find('\0'), std::string::npos);
        ASSERT_EQ(disk::atariName(host), n) << host;
        ASSERT_EQ(disk::atariName(disk::withDuplicateSuffix(host, 12)), n) << host;
    }
}

TEST(HostNames, ForeignNamesHaveNoAtariName) {
    for (std::string_view host :
         {"", "A.B.C", "%2", "%ZZ", "A~", "A~X.COM", "NINECHARS", "A.LONG", ".HIDDEN", "A/B", "~2"})
        EXPECT_EQ(disk::atariName(host), std::nullopt) << host;
}

TEST(HostNames, DuplicatesInOneFolderGetNumbers) {
    disk::HostNameSet names;
    names.reserve("GAMES");
    EXPECT_EQ(names.unique("GAME.COM"), "GAME.COM");
    EXPECT_EQ(names.unique("GAME.COM"), "GAME~2.COM");
    EXPECT_EQ(names.unique("GAME.COM"), "GAME~3.COM");
    EXPECT_EQ(names.unique("GAMES"), "GAMES~2");
    EXPECT_EQ(names.unique("README"), "README");
    EXPECT_EQ(names.unique("readme"), "readme");

    disk::HostNameSet noCase(true);  // a FAT folder
    noCase.reserve("Games");
    EXPECT_EQ(noCase.unique("ABC.TXT"), "ABC.TXT");
    EXPECT_EQ(noCase.unique("abc.txt"), "abc~2.txt");
    EXPECT_EQ(noCase.unique("GAMES"), "GAMES~2");
}

}  // namespace
}  // namespace korvel::test
