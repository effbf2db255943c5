// Every input a fuzz harness once failed on (tests/data/fuzz/<harness>/, named after the
// fault; the writer's also in ../shared/testdata/fuzz/) and every seed of its corpus (fuzz/corpus/<harness>/) runs through the harness's own
// entry code again. A failure shows as a crash, an abort with "korvel fuzz:" on stderr, or a
// sanitizer report in the sanitizer build.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/fuzz_entries.h"

namespace korvel::test {
namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The files of `dir` in name order; none when it does not exist.
std::vector<fs::path> filesIn(const fs::path& dir) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (e.is_regular_file()) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

class FuzzRegression : public ::testing::TestWithParam<fuzz::NamedEntry> {};

TEST_P(FuzzRegression, SavedFindingsAndSeedsRunThrough) {
    const fuzz::NamedEntry& entry = GetParam();
    const std::string harness(entry.harness);
    const fs::path source = KORVEL_SOURCE_DIR;
    const std::vector<fs::path> seeds = filesIn(source / "fuzz" / "corpus" / harness);
    EXPECT_FALSE(seeds.empty()) << "no seed corpus for " << harness;
    std::vector<fs::path> inputs = filesIn(source / "tests" / "data" / "fuzz" / harness);
    // The writer's findings kept with the shared test data (mutated real images, so not
    // copied here), when that folder is present.
    if (harness == "image_edit") {
        const auto shared = filesIn(fs::path(KORVEL_TESTDATA_DIR) / "fuzz");
        inputs.insert(inputs.end(), shared.begin(), shared.end());
    }
    inputs.insert(inputs.end(), seeds.begin(), seeds.end());
    for (const fs::path& path : inputs) {
        SCOPED_TRACE(path.string());
        entry.run(readBytes(path));
    }
}

INSTANTIATE_TEST_SUITE_P(Harnesses, FuzzRegression, ::testing::ValuesIn(fuzz::ENTRIES),
                         [](const auto& info) { return std::string(info.param.harness); });

}  // namespace
}  // namespace korvel::test
