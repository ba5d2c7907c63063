// Runs a program as a child process for end-to-end tests: extra environment
// variables (GAME_SCRIPT and the like), a working directory, standard output
// and standard error captured separately, the exit status, and a timeout.
//
//   e2e::RunOptions run;
//   run.executable = FW_DEMO_PATH;
//   run.environment["GAME_SCRIPT"] = "script.txt";
//   run.workingDirectory = dir.Path();
//   e2e::RunResult r = e2e::Run(run);
//   EXPECT_EQ(r.exitStatus, 0) << r.Describe();
#pragma once
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace e2e {

struct RunOptions {
    std::string executable;
    std::vector<std::string> arguments;  // after the program's name
    // Set on top of the test's own environment; a name listed in `unset`
    // is removed from it.
    std::map<std::string, std::string> environment;
    std::vector<std::string> unset;
    // Where the child starts; empty: the test's own working directory.
    std::string workingDirectory;
    // Given to the child's standard input, which is then closed.
    std::string input;
    // A child still running after this long is killed (with the processes
    // it started) and the result says timedOut.
    double timeoutSeconds = 60;
    // The child's limit on the size of a file it writes (RLIMIT_FSIZE), in
    // bytes; negative: the test's own.
    long long fileSizeLimit = -1;
};

struct RunResult {
    bool started = false;   // false: fork or exec failed (see error)
    bool timedOut = false;
    int exitStatus = -1;    // the exit code when the child exited
    int signal = 0;         // the signal that ended it, 0 when it exited
    std::string out;        // standard output
    std::string err;        // standard error
    std::string error;      // why the child could not be run
    double seconds = 0;     // wall time from start to end

    // One line for failure messages: status, signal or timeout, and the output.
    std::string Describe() const;
};

RunResult Run(const RunOptions& options);

// The whole file, byte for byte; empty when it cannot be read.
std::string FileContents(const std::string& path);

// Standard output split into lines (without their line ends).
std::vector<std::string> Lines(const std::string& text);
// How many lines of the text are the line, or start with the beginning.
long LinesEqual(const std::string& text, const std::string& line);
long LinesStarting(const std::string& text, const std::string& beginning);

// The names of a folder's entries.
std::set<std::string> EntryNames(const std::string& folder);

// A fresh empty folder under the system's temporary folder, removed with
// everything in it when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& Path() const { return path_; }
    // The path of a name inside the folder.
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }
    // Writes a text file inside the folder and returns its path.
    std::string Write(const std::string& name, const std::string& text) const;

private:
    std::string path_;
};

// A named pipe for SDL's disk audio driver (SDL_DISKAUDIOFILE) that reads
// everything the device writes as 32-bit float samples and keeps only their
// count and their peak, however long the program runs and however fast the
// driver writes (SDL_DISKAUDIODELAY=0 writes silence as fast as it can from
// the moment the device opens, so a slow start-up writes many seconds of it
// before the first sound, and a file of it could reach gigabytes).
class AudioPipe {
public:
    struct Heard {
        size_t samples = 0;  // every channel's samples counted apart
        float peak = 0;      // the largest magnitude of any sample
    };
    explicit AudioPipe(const std::string& path);
    ~AudioPipe();
    AudioPipe(const AudioPipe&) = delete;
    AudioPipe& operator=(const AudioPipe&) = delete;
    // Waits for every writer to close (call it after the program ended).
    Heard Finish();

private:
    int readFd_ = -1;
    int holdFd_ = -1;  // our own writer, so the reader sees no end before the program's
    Heard heard_;
    std::thread reader_;
};

}  // namespace e2e
