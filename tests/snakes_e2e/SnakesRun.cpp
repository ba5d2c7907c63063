/*
 * Helpers for the end-to-end tests that run the real snakes program. A Program copies the built
 * executable and a Config.ini into its own temporary folder. Run then writes the script into that
 * folder and starts the program from there with GAME_SCRIPT naming the script, and Config and
 * LoadFrame read back what the run left. Faults adds the fault library to the variables a caller
 * passes to Run.
 */
#include "SnakesRun.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace snakes_e2e {

namespace {

// Reads the file's bytes as they are. A file that cannot be opened leaves the stream failed, so
// the iterator range is empty and the result is an empty string.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

void ExpectSaidOnceEach(const e2e::RunResult& r, const std::vector<std::string>& lines,
                        const std::vector<std::string>& beginnings) {
    // Each expected line must appear exactly once. The count below then requires that no other
    // line starts with any of the beginnings.
    for (const std::string& line : lines) EXPECT_EQ(e2e::LinesEqual(r.err, line), 1) << line << r.Describe();
    long starting = 0;
    for (const std::string& beginning : beginnings) starting += e2e::LinesStarting(r.err, beginning);
    EXPECT_EQ(starting, static_cast<long>(lines.size())) << r.Describe();
}

std::string ShippedConfig() { return ReadFile(SNAKES_CONFIG_INI); }

std::string WithValue(std::string config, const std::string& key, const std::string& value) {
    // The leading newline makes the key match only at the start of a line. A key on the file's
    // very first line, having no newline before it, is not found.
    const std::string head = "\n" + key + " = ";
    const size_t at = config.find(head);
    EXPECT_NE(at, std::string::npos) << key;
    if (at == std::string::npos) return config;
    const size_t from = at + head.size();
    // The value runs up to the next carriage return, so CRLF endings stay: "Soundlevel = 80\r\n"
    // becomes "Soundlevel = 81\r\n". With no '\r' after it, the rest of the text is replaced.
    config.replace(from, config.find('\r', from) - from, value);
    return config;
}

std::map<std::string, std::string> Faults(std::map<std::string, std::string> variables) {
    const char* preloaded = std::getenv("LD_PRELOAD");
    // A preload already set, such as a sanitizer's, stays first, and the fault library follows
    // after a colon.
    variables["LD_PRELOAD"] = preloaded && *preloaded ? std::string(preloaded) + ":" + FS_FAULTS_LIBRARY
                                                      : std::string(FS_FAULTS_LIBRARY);
    return variables;
}

Program::Program(const std::string& config) {
    const std::string folder = dir_ / "snakes";
    fs::create_directory(folder);
    program_ = folder + "/snakes";
    // The executable sits at snakes/snakes, beside Config.ini. The program runs from the temporary
    // folder itself, one level up.
    fs::copy_file(SNAKES_PROGRAM, program_);
    std::ofstream(folder + "/Config.ini", std::ios::binary) << config;
}

e2e::RunOptions Program::Options() const {
    e2e::RunOptions run;
    run.executable = program_;
    run.workingDirectory = dir_.Path();
    run.timeoutSeconds = 240;
    return run;
}

e2e::RunResult Program::Run(const std::string& script, const std::map<std::string, std::string>& environment) const {
    e2e::RunOptions run = Options();
    run.environment = environment;
    // Set after the caller's variables are copied, so it overrides any GAME_SCRIPT they hold.
    run.environment["GAME_SCRIPT"] = dir_.Write("script.txt", script);
    return e2e::Run(run);
}

std::string Program::Config() const { return ReadFile(dir_ / "snakes/Config.ini"); }

bool Program::Exists(const std::string& name) const { return fs::exists(dir_ / name); }

Rgb Pixel(const fw::TPixmap& frame, int x, int y) {
    const uint32_t argb = frame.ReadPixel(x, y);
    // The 0xAARRGGBB value is split into bytes, e.g. 0xFF20C040 gives r 32, g 192, b 64; alpha is
    // dropped.
    return {static_cast<int>(argb >> 16 & 255), static_cast<int>(argb >> 8 & 255), static_cast<int>(argb & 255)};
}

fw::TPixmapPtr LoadFrame(const std::string& path) {
    fw::TPixmapPtr frame = fw::LoadPixmap(path);
    EXPECT_TRUE(frame) << path;
    if (frame) {
        EXPECT_EQ(frame->width, 1024) << path;
    }
    return frame;
}

}  // namespace snakes_e2e
