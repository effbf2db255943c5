#pragma once
// korvel-cli's words about what an image is live in the core, beside the desktop program's.
#include "lang/identity_texts.h"

namespace korvel::cli::inline texts {

using lang::IDENTITY_ROWS;
using lang::IdentityText;
using enum lang::IdentityText;

}  // namespace korvel::cli::inline texts
