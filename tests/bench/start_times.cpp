// Time from program start to the first presented frame, for each game beside
// the bare window program (run under a display, not a test):
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/tests/bench/start_times [runs]
// Each program runs in the scripted mode with "limit 0", so it ends right
// after presenting frame 0, with the first_swap library preloaded, which
// notes when the first buffer swap returned; the time runs from just before
// the process is started to that moment. Runs alternate between the
// programs; the median and the fastest run of each are given (on a busy
// machine the fastest shows the programs' own cost best).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/e2e/RunProgram.h"

namespace {

struct Subject {
    const char* name;
    std::string path;
    std::vector<double> millis;
};

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double Fastest(const std::vector<double>& v) { return v.empty() ? 0 : *std::min_element(v.begin(), v.end()); }

// The moment noted by first_swap, in seconds of the monotonic clock; -1
// when the output has none.
double FirstSwap(const std::string& err) {
    const size_t at = err.find("first-swap ");
    return at == std::string::npos ? -1 : std::atof(err.c_str() + at + 11);
}

double MonotonicSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    e2e::TempDir dir;
    const std::string script = dir.Write("first-frame.txt", "limit 0\n");
    std::vector<Subject> subjects = {{"bare window", BARE_WINDOW, {}},
                                     {"Talvessa", TALVESSA_PROGRAM, {}},
                                     {"snakes", SNAKES_PROGRAM, {}}};
    for (int i = 0; i < runs + 1; ++i) {
        for (Subject& s : subjects) {
            e2e::RunOptions run;
            run.executable = s.path;
            run.environment["GAME_SCRIPT"] = script;
            run.environment["LD_PRELOAD"] = FIRST_SWAP_LIBRARY;
            const double start = MonotonicSeconds();
            const e2e::RunResult r = e2e::Run(run);
            const double swapped = FirstSwap(r.err);
            // Status 3: the script's limit ended it after frame 0.
            if (r.exitStatus != 3 || swapped < start) {
                std::fprintf(stderr, "%s: %s\n", s.name, r.Describe().c_str());
                return 1;
            }
            if (i > 0) s.millis.push_back((swapped - start) * 1000);  // the first round warms the caches
        }
    }
    const double bareMedian = Median(subjects[0].millis), bareFastest = Fastest(subjects[0].millis);
    std::printf("%-12s %10s %8s %11s %8s\n", "program", "median ms", "ratio", "fastest ms", "ratio");
    for (const Subject& s : subjects)
        std::printf("%-12s %10.1f %7.2fx %11.1f %7.2fx\n", s.name, Median(s.millis), Median(s.millis) / bareMedian,
                    Fastest(s.millis), Fastest(s.millis) / bareFastest);
    return 0;
}
