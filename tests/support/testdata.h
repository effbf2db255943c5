#pragma once
// Where the real disk images and Atari files of other authors live (read in place).
#include <filesystem>
#include <string>

namespace korvel::test {

inline std::filesystem::path testdataDir() {
    return KORVEL_TESTDATA_DIR;
}
inline bool haveTestdata() {
    return std::filesystem::is_directory(testdataDir() / "images");
}

}  // namespace korvel::test

// Skips the current test when the shared test data folder is absent.
#define KORVEL_REQUIRE_TESTDATA()                                                 \
    do {                                                                          \
        if (!korvel::test::haveTestdata()) GTEST_SKIP() << "no shared test data"; \
    } while (0)
