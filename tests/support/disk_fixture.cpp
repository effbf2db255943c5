/*
 * Writes a built image into the PC folder and takes the disk object through check, copy and root
 * level, stopping at the first failure.
 */
#include "support/disk_fixture.h"

#include "common/strings.h"

namespace korvel::test {

DiskFixture::DiskFixture() {
    disk.TMPPFAD(start.str());
    disk.PCPFAD = images.str();
}

bool DiskFixture::open(const DiskImageBuilder& builder, const std::string& name,
                       const AtrOptions& options) {
    // Upper-casing lets "test.xfd" match too; `options` has no effect on an XFD.
    bool xfd = common::upperAscii(name).ends_with(".XFD");
    if (xfd)
        builder.writeXfd(images.path(), name);
    else
        builder.writeAtr(images.path(), name, options);
    return openExisting(name);
}

bool DiskFixture::openExisting(const std::string& name) {
    disk.APUFFERCLEAR();
    if (!disk.SEKFORMAT(name)) return false;
    disk.LESEPCFILE(name);
    if (disk.IOSTA > 0) return false;
    disk.rootLevel();
    return true;
}

}  // namespace korvel::test
