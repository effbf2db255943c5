#pragma once
// korvel-cli's words about what an image is live in the core, beside the desktop program's.
#include "disk/containers/image_archive.h"
#include "lang/identity_texts.h"

namespace korvel::cli::inline texts {

using lang::IDENTITY_ROWS;
using lang::IdentityText;
using enum lang::IdentityText;

// The row that says why an archive or an image in it could not be read.
IdentityText archiveMessage(disk::ArchiveFault fault);

}  // namespace korvel::cli::inline texts
