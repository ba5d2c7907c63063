// A test suite over the frames that a check program presents. The program
// runs once for the suite, in a folder of its own, in the scripted mode with
// the suite's script, which captures the frames; every test then finds them
// loaded. Needs an X display (./test runs everything under Xvfb).
//
//   class MyCheck : public snakes_test::CaptureTest<MyCheck> {
//   public:
//       static snakes_test::CaptureRun Capture() { return {PROGRAM, "at 0 capture a.png\nlimit 1\n", {"a.png"}}; }
//   };
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "framework/Pixmap.h"
#include "tests/e2e/RunProgram.h"

namespace snakes_test {

struct CaptureRun {
    std::string program;              // the check program's path
    std::string script;               // its GAME_SCRIPT
    std::vector<std::string> frames;  // the pictures the script saves, in its folder
};

template <typename Suite>
class CaptureTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!std::getenv("DISPLAY")) return;
        const CaptureRun capture = Suite::Capture();
        dir_ = std::make_unique<e2e::TempDir>();
        e2e::RunOptions run;
        run.executable = capture.program;
        run.workingDirectory = dir_->Path();
        run.environment["GAME_SCRIPT"] = dir_->Write("script.txt", capture.script);
        run.environment["SDL_AUDIODRIVER"] = "dummy";
        result_ = std::make_unique<e2e::RunResult>(e2e::Run(run));
        for (const std::string& frame : capture.frames) shots_.push_back(fw::LoadPixmap(*dir_ / frame));
    }
    static void TearDownTestSuite() {
        shots_.clear();
        result_.reset();
        dir_.reset();
    }
    void SetUp() override {
        if (!dir_) GTEST_SKIP() << "no X display";
        ASSERT_EQ(result_->exitStatus, 0) << result_->Describe();
        for (const fw::TPixmapPtr& shot : shots_) {
            ASSERT_TRUE(shot);
            ASSERT_EQ(shot->width, 1024);
            ASSERT_EQ(shot->height, 768);
        }
    }

    // The frames in the order the run names them.
    static const fw::TPixmap& Shot(std::size_t i) { return *shots_[i]; }
    static const e2e::RunResult& Result() { return *result_; }

private:
    static inline std::unique_ptr<e2e::TempDir> dir_;
    static inline std::unique_ptr<e2e::RunResult> result_;
    static inline std::vector<fw::TPixmapPtr> shots_;
};

}  // namespace snakes_test
