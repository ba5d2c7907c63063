// Every regression file and every seed of the fuzz corpora fed to its fuzz
// target, each in a child process and a scratch folder of its own: it must
// end normally or through the orderly fatal path, never by a crash, a
// sanitizer report, an escaping exception or a failed check.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Harness.h"
#include "framework/Fatal.h"

namespace fs = std::filesystem;

namespace {

// The status a child ends with when the loader took the fatal path.
constexpr int kFatalStatus = 86;

std::vector<fs::path> FilesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    if (!fs::is_directory(folder)) return files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// The wait status of a child that fed the file to the target.
int RunInChild(const fuzz::Target& target, const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string scratch = (fs::temp_directory_path() / "regression_XXXXXX").string();
    if (!mkdtemp(scratch.data())) return -1;
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        fs::current_path(scratch);
        fw::AtFatalExit([] { std::exit(kFatalStatus); });
        target.run(bytes.data(), bytes.size());
        std::exit(0);
    }
    int status = -1;
    if (pid > 0) waitpid(pid, &status, 0);
    fs::remove_all(scratch);
    return status;
}

std::string Describe(int status) {
    if (WIFSIGNALED(status)) return "killed by signal " + std::to_string(WTERMSIG(status));
    if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
    return "wait status " + std::to_string(status);
}

class Regressions : public ::testing::TestWithParam<const char*> {};

TEST_P(Regressions, EveryFileEndsNormallyOrThroughTheFatalPath) {
    const fuzz::Target* target = fuzz::FindTarget(GetParam());
    ASSERT_NE(target, nullptr);
    const std::vector<fs::path> seeds = FilesIn(fs::path(FUZZ_CORPUS_DIR) / GetParam());
    EXPECT_FALSE(seeds.empty()) << "no seeds built for " << GetParam();
    std::vector<fs::path> files = FilesIn(fs::path(REGRESSIONS_DIR) / GetParam());
    files.insert(files.end(), seeds.begin(), seeds.end());
    for (const fs::path& file : files) {
        const int status = RunInChild(*target, file);
        const bool orderly = WIFEXITED(status) && (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == kFatalStatus);
        EXPECT_TRUE(orderly) << file << ": " << Describe(status);
    }
}

INSTANTIATE_TEST_SUITE_P(Fuzz, Regressions, ::testing::Values("map", "ini", "config", "png", "ogg", "script"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
