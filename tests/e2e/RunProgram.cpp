/*
 * Runs a program as a child process, feeds it input and collects its output, and adds small
 * helpers for tests: text lines, folder listings, a temporary folder and a named pipe that drains
 * audio samples. Run builds the child's argument and environment arrays before fork, so the child
 * only redirects pipes, changes directory, sets its file size limit and execs. If exec fails, the
 * child sends errno back through a close-on-exec status pipe. The parent then polls both output
 * pipes and writes input without blocking until both outputs close or the deadline passes. On
 * timeout it kills the child's whole process group, and in every case it reaps the child last.
 * AudioPipe keeps a thread reading the FIFO until every writer has closed, and Finish joins that
 * thread before returning the count and peak.
 */
#include "tests/e2e/RunProgram.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace e2e {

namespace {

using Clock = std::chrono::steady_clock;

// Reads environ into a sorted map so each name appears once. Entries without '=' are dropped.
// Removals run before overrides, so a name both in unset and in environment ends up set: unset
// {"A"} with environment {"A": "1"} gives "A=1".
std::vector<std::string> ChildEnvironment(const RunOptions& options) {
    std::map<std::string, std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string entry(*e);
        const size_t eq = entry.find('=');
        if (eq != std::string::npos) env[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    for (const auto& name : options.unset) env.erase(name);
    for (const auto& [name, value] : options.environment) env[name] = value;
    std::vector<std::string> out;
    for (const auto& [name, value] : env) out.push_back(name + "=" + value);
    return out;
}

// The pointers point into the strings, so they stay valid only while that vector is unchanged and
// alive; the trailing nullptr ends the array as execvpe requires.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (auto& s : strings) out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

// Both ends are close-on-exec, so a successful exec closes every end the child did not dup2 onto 0
// to 2, including the status writer; the parent's read of the status pipe then returns 0 bytes.
struct Pipe {
    int fd[2] = {-1, -1};
    bool Open() { return pipe2(fd, O_CLOEXEC) == 0; }
    void Close(int end) {
        if (fd[end] >= 0) close(fd[end]);
        fd[end] = -1;
    }
    ~Pipe() {
        Close(0);
        Close(1);
    }
};

// In the forked child: tells the parent why the program could not start.
[[noreturn]] void FailChild(const Pipe& status) {
    // errno is saved first because the failing call's errno is the one to report.
    const int e = errno;
    (void)!write(status.fd[1], &e, sizeof e);
    // _exit skips atexit handlers and stream flushes of the state copied from the parent; 127 is
    // the status the parent reaps.
    _exit(127);
}

// Runs in the forked child: only async-signal-safe calls until exec.
[[noreturn]] void StartChild(const RunOptions& options, Pipe& in, Pipe& out, Pipe& err, Pipe& status,
                             char** argv, char** envp) {
    // Its own process group lets KillChild reach anything the program starts.
    setpgid(0, 0);
    // The dup2 copies do not carry close-on-exec, so standard input, output and error survive exec
    // while the original pipe ends close.
    if (dup2(in.fd[0], 0) < 0 || dup2(out.fd[1], 1) < 0 || dup2(err.fd[1], 2) < 0) FailChild(status);
    if (!options.workingDirectory.empty() && chdir(options.workingDirectory.c_str()) != 0) FailChild(status);
    // A negative limit leaves the inherited one in place.
    if (options.fileSizeLimit >= 0) {
        const rlim_t limit = static_cast<rlim_t>(options.fileSizeLimit);
        const struct rlimit fsize = {limit, limit};
        if (setrlimit(RLIMIT_FSIZE, &fsize) != 0) FailChild(status);
    }
    // Returns only on failure, which falls through to FailChild.
    execvpe(argv[0], argv, envp);
    FailChild(status);
}

// The group kill reaches grandchildren; the direct kill covers a child killed before its setpgid
// ran, when no such group exists yet.
void KillChild(pid_t pid) {
    kill(-pid, SIGKILL);  // the child leads its own process group
    kill(pid, SIGKILL);
}

// Clamped at 0 because poll treats a negative timeout as waiting without end; a deadline 3.7 ms
// ahead gives 3.
int RemainingMillis(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left < 0 ? 0 : static_cast<int>(left);
}

}  // namespace

// Not starting outranks a timeout, and a timeout outranks a signal, since a timed-out child also
// ends by SIGKILL.
std::string RunResult::Describe() const {
    std::ostringstream s;
    if (!started) s << "not started: " << error;
    else if (timedOut) s << "timed out";
    else if (signal) s << "killed by signal " << signal;
    else s << "exit status " << exitStatus;
    s << "\n--- stdout ---\n" << out << "--- stderr ---\n" << err;
    return s.str();
}

RunResult Run(const RunOptions& options) {
    RunResult result;
    const auto begin = Clock::now();
    // Fractional seconds survive the conversion: 0.5 gives a deadline 500 ms after begin.
    const auto deadline = begin + std::chrono::duration_cast<Clock::duration>(
                                      std::chrono::duration<double>(options.timeoutSeconds));
    // A child that ends before reading all its input must not kill the test.
    signal(SIGPIPE, SIG_IGN);

    Pipe in, out, err, status;
    // On failure, ends already opened are closed by the Pipe destructors, and started stays false.
    if (!in.Open() || !out.Open() || !err.Open() || !status.Open()) {
        result.error = std::strerror(errno);
        return result;
    }
    std::vector<std::string> args{options.executable};
    args.insert(args.end(), options.arguments.begin(), options.arguments.end());
    std::vector<std::string> env = ChildEnvironment(options);
    // Built before fork so the child needs no allocation.
    std::vector<char*> argv = Pointers(args);
    std::vector<char*> envp = Pointers(env);

    const pid_t pid = fork();
    if (pid < 0) {
        result.error = std::strerror(errno);
        return result;
    }
    if (pid == 0) StartChild(options, in, out, err, status, argv.data(), envp.data());

    // The parent must drop the child's ends: while it holds a write end, the matching read never
    // sees end of file, and the status read would block forever.
    in.Close(0);
    out.Close(1);
    err.Close(1);
    status.Close(1);
    int execErrno = 0;
    // Blocks until exec closes the status writer (0 bytes) or FailChild writes its errno; in the
    // second case the exited child is reaped here.
    if (read(status.fd[0], &execErrno, sizeof execErrno) == static_cast<ssize_t>(sizeof execErrno)) {
        waitpid(pid, nullptr, 0);
        result.error = options.executable + ": " + std::strerror(execErrno);
        return result;
    }
    result.started = true;

    size_t written = 0;
    // Empty input is closed at once so the child sees end of file; otherwise the end is made
    // non-blocking so a full pipe never stalls the loop.
    if (options.input.empty()) in.Close(1);
    else fcntl(in.fd[1], F_SETFL, O_NONBLOCK);

    auto readDeadline = deadline;
    // Runs until both output pipes reach end of file.
    while (out.fd[0] >= 0 || err.fd[0] >= 0) {
        pollfd fds[3];
        int n = 0;
        for (int fd : {out.fd[0], err.fd[0]})
            if (fd >= 0) fds[n++] = {fd, POLLIN, 0};
        if (in.fd[1] >= 0) fds[n++] = {in.fd[1], POLLOUT, 0};
        const int ready = poll(fds, n, RemainingMillis(readDeadline));
        if (ready < 0 && errno == EINTR) continue;
        // A zero count means readDeadline passed, and any poll error other than EINTR is treated
        // the same. The first time, the group is killed and reading goes on for one more second;
        // the second time, reading stops.
        if (ready <= 0) {
            if (!result.timedOut) {
                result.timedOut = true;
                KillChild(pid);
                // Read what the child left behind, for a moment.
                readDeadline = Clock::now() + std::chrono::seconds(1);
                continue;
            }
            break;  // something outside the group still holds the pipes
        }
        for (int i = 0; i < n; ++i) {
            if (!fds[i].revents) continue;
            // Partial writes advance written; an error such as EPIPE, or the last byte sent,
            // closes the end so the child sees end of file.
            if (fds[i].fd == in.fd[1]) {
                const ssize_t k = write(in.fd[1], options.input.data() + written, options.input.size() - written);
                if (k > 0) written += static_cast<size_t>(k);
                if (k < 0 || written == options.input.size()) in.Close(1);
                continue;
            }
            char buffer[65536];
            const ssize_t k = read(fds[i].fd, buffer, sizeof buffer);
            const bool isOut = fds[i].fd == out.fd[0];
            if (k > 0) {
                (isOut ? result.out : result.err).append(buffer, static_cast<size_t>(k));
            } else if (k == 0 || errno != EINTR) {
                isOut ? out.Close(0) : err.Close(0);
            }
        }
    }
    // Closes input that was still pending when the loop ended.
    in.Close(1);

    int wstatus = 0;
    for (;;) {
        // After a kill the wait blocks; otherwise it polls every 2 ms, because a child can close
        // its outputs and keep running, and the deadline still applies.
        const pid_t done = waitpid(pid, &wstatus, result.timedOut ? 0 : WNOHANG);
        if (done == pid) break;
        if (done < 0 && errno != EINTR) break;
        if (done == 0 && RemainingMillis(deadline) == 0) {
            result.timedOut = true;
            KillChild(pid);
        } else if (done == 0) {
            usleep(2000);
        }
    }
    // exitStatus stays -1 and signal stays 0 unless the matching case holds.
    if (WIFEXITED(wstatus)) result.exitStatus = WEXITSTATUS(wstatus);
    if (WIFSIGNALED(wstatus)) result.signal = WTERMSIG(wstatus);
    result.seconds = std::chrono::duration<double>(Clock::now() - begin).count();
    return result;
}

// A missing or unreadable file leaves the stream failed, so the string comes out empty.
std::string FileContents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// getline drops the '\n' and the code drops a trailing '\r': "a\r\nb\n" gives {"a", "b"}, with no
// empty line after the last line end.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

long LinesEqual(const std::string& text, const std::string& line) {
    const std::vector<std::string> lines = Lines(text);
    return std::count(lines.begin(), lines.end(), line);
}

long LinesStarting(const std::string& text, const std::string& beginning) {
    const std::vector<std::string> lines = Lines(text);
    return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(beginning); });
}

// directory_iterator leaves out "." and "..", and throws filesystem_error when the folder cannot
// be opened.
std::set<std::string> EntryNames(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

TempDir::TempDir() {
    // mkdtemp replaces the XXXXXX in the buffer in place, so the string holds the created path
    // afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "e2e-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

// The error_code overload keeps the destructor from throwing.
TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

// An existing file is truncated; a failed write is not reported.
std::string TempDir::Write(const std::string& name, const std::string& text) const {
    const std::string path = *this / name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

AudioPipe::AudioPipe(const std::string& path) {
    if (mkfifo(path.c_str(), 0600) != 0) throw std::runtime_error("mkfifo " + path + ": " + std::strerror(errno));
    // Opening the reading end without waiting, then our own writer, lets the
    // program open its writer at any time without blocking.
    readFd_ = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    holdFd_ = readFd_ < 0 ? -1 : open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (readFd_ < 0 || holdFd_ < 0) throw std::runtime_error("open " + path + ": " + std::strerror(errno));
    // Blocking reads again, so the thread sleeps in read instead of spinning.
    fcntl(readFd_, F_SETFL, fcntl(readFd_, F_GETFL) & ~O_NONBLOCK);
    reader_ = std::thread([this] {
        // The extra float's room holds the up to three bytes carried over from the previous read.
        char buffer[65536 + sizeof(float)];
        size_t carried = 0;  // bytes of a sample split between two reads
        for (;;) {
            const ssize_t n = read(readFd_, buffer + carried, sizeof buffer - carried);
            if (n == 0) return;  // every writer closed
            if (n < 0) {
                if (errno == EINTR) continue;
                return;
            }
            // Example: 2 carried bytes plus 9 read make 11, so whole is 2 samples and 3 bytes move
            // to the front for the next read.
            const size_t bytes = carried + static_cast<size_t>(n);
            const size_t whole = bytes / sizeof(float);
            for (size_t i = 0; i < whole; ++i) {
                float sample;
                std::memcpy(&sample, buffer + i * sizeof(float), sizeof sample);
                heard_.peak = std::max(heard_.peak, std::fabs(sample));
            }
            heard_.samples += whole;
            carried = bytes - whole * sizeof(float);
            std::memmove(buffer, buffer + whole * sizeof(float), carried);
        }
    });
}

// Closing our writer leaves only the program's; once those close, read returns 0 and the thread
// ends. A second call finds nothing to close or join and returns the same counts.
AudioPipe::Heard AudioPipe::Finish() {
    if (holdFd_ >= 0) close(holdFd_);
    holdFd_ = -1;
    if (reader_.joinable()) reader_.join();
    return heard_;
}

// The descriptor is closed only after the thread has joined, so the thread never reads a closed or
// reused descriptor.
AudioPipe::~AudioPipe() {
    Finish();
    if (readFd_ >= 0) close(readFd_);
}

}  // namespace e2e
