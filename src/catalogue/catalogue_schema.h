#pragma once
// The tables of the catalogue. The database file carries APPLICATION_ID (SQLite's
// application_id) so that another program's database is told apart, and SCHEMA_VERSION as its
// user_version.
#include <cstdint>

namespace korvel::catalogue {

inline constexpr int32_t APPLICATION_ID = 0x4B525643;  // "KRVC"
inline constexpr int32_t SCHEMA_VERSION = 1;

// The statements that make an empty database a catalogue (run inside the write transaction).
extern const char* const CATALOGUE_SCHEMA;

}  // namespace korvel::catalogue
