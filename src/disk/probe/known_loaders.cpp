// The table of boot loaders that carry a program. One row per loader: its kind name (as the
// JSON output gives it) and its recogniser. Rows are tried in order.
#include "disk/probe/known_loaders.h"

#include <array>

namespace korvel::disk::inline probe {

namespace {

constexpr std::array<KnownLoader, 1> KNOWN_LOADERS = {{
    {"kboot", recogniseKBoot},
}};

}  // namespace

std::optional<LoaderFinding> findLoader(const BootView& view) {
    if (!view.header.present) return std::nullopt;
    for (const KnownLoader& loader : KNOWN_LOADERS)
        if (auto found = loader.recognise(view)) {
            found->kind = loader.kind;
            return found;
        }
    return std::nullopt;
}

}  // namespace korvel::disk::inline probe
