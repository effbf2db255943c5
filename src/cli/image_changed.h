#pragma once
// korvel-cli maps the image it reads instead of copying it (see disk/image/working_copy.h). Should
// another program cut the file short meanwhile, the next read past its new end raises SIGBUS;
// instead of dying of a bus error, korvel-cli then says which image changed and ends with
// status 1.
#include <string_view>

namespace korvel::cli {

// From now on SIGBUS prints "`message`: `path`" on stderr and ends the program with status 1.
// Called again for every image opened.
void watchImage(std::string_view message, std::string_view path);

}  // namespace korvel::cli
