// The configuration harness: a korvel.cfg from outside read and taken over as start-up does,
// the file classes looked up in its extension lists, then written and read back unchanged.
#include <memory>

#include "app/config_file.h"
#include "common/strings.h"
#include "support/fuzz_entries.h"
#include "support/fuzz_session.h"

namespace korvel::fuzz {

namespace {

// Extensions whose class the main window looks up for its file-type label.
constexpr std::string_view PROBES[] = {"TXT", "BAS", "COM", "PIC", "FNT", "ACT", "", "A", "X,Y"};

bool sameSettings(const app::Konfiguration& a, const app::Konfiguration& b) {
    const disk::ExtensionLists& x = a.EXT;
    const disk::ExtensionLists& y = b.EXT;
    return x.EXT_BIN == y.EXT_BIN && x.EXT_TXT == y.EXT_TXT && x.EXT_QUE == y.EXT_QUE &&
           x.EXT_PIC == y.EXT_PIC && x.EXT_FNT == y.EXT_FNT && x.EXT_BAS == y.EXT_BAS &&
           a.WORK_DIR == b.WORK_DIR && a.SPRACHE == b.SPRACHE;
}

}  // namespace

void readConfig(std::span<const uint8_t> bytes) {
    auto s = std::make_unique<FuzzSession>();
    const std::string path = writeScratchFile("korvel.cfg", bytes);
    app::Konfiguration cfg;
    if (app::LADECFG(path, cfg) != 0) fail("a readable configuration file was refused");

    // What start-up does with it.
    s->disk.TMPPFAD(scratchFolder());
    s->disk.EXT = cfg.EXT;
    const std::string workDir = app::normalizedWorkDir(cfg.WORK_DIR, s->disk.STAMMPFAD);
    if (!workDir.empty() && workDir.back() != '/') fail("WORK_DIR without a trailing /");
    s->sprache.SPRACHE = cfg.SPRACHE;
    s->sprache.SPRACHEWAEHLEN();
    for (std::string_view ext : PROBES) requireUtf8(s->disk.FILETYP(ext), "file class");

    // Quitting writes the settings back; the next start must read the same ones.
    const std::string again = scratchFolder() + "/korvel2.cfg";
    if (app::SCHREIBECFG(again, cfg) != 0) fail("the configuration could not be written");
    app::Konfiguration reread;
    if (app::LADECFG(again, reread) != 0 || !sameSettings(cfg, reread))
        fail("the configuration changed on its way through the file");
}

}  // namespace korvel::fuzz
