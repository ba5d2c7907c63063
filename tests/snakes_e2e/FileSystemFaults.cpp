// Preloaded into the real program (LD_PRELOAD) to give it a file system it
// cannot otherwise meet in a test, each part asked for by a variable:
//   FS_FAULTS_FLOCK_ERRNO=n         every flock fails with errno n (a file
//                                   system without locks)
//   FS_FAULTS_FOLDER_FSYNC_ERRNO=n  every fsync of a folder fails with errno n
//   FS_FAULTS_LOG=path              what the program did, in its order, a line
//                                   each: "rename <from> <to>" for a rename
//                                   that succeeded, "fsync <folder>" for an
//                                   fsync of a folder and "flock <file>" for a
//                                   flock refused; absolute paths, not made
//                                   lexically normal
// Built without the sanitizers: it is loaded before their runtime.
#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

int ErrnoFrom(const char* variable) {
    const char* value = std::getenv(variable);
    return value ? std::atoi(value) : 0;
}

template <typename Function>
Function Next(const char* name) {
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

// The path as seen from the working folder.
void Absolute(const char* path, char* out, size_t size) {
    char cwd[PATH_MAX] = "";
    if (path[0] == '/' || !::getcwd(cwd, sizeof cwd)) cwd[0] = '\0';
    std::snprintf(out, size, "%s%s%s", cwd, cwd[0] ? "/" : "", path);
}

// The path of an open file, as the system shows it.
void PathOf(int fd, char* out, size_t size) {
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = ::readlink(link, out, size - 1);
    out[n < 0 ? 0 : n] = '\0';
}

// One write a line, so that lines of several threads never mix.
void Log(const char* what, const char* first, const char* second) {
    const char* file = std::getenv("FS_FAULTS_LOG");
    if (!file) return;
    const int error = errno;
    char line[5 * PATH_MAX];
    const int n = std::snprintf(line, sizeof line, "%s %s%s%s\n", what, first, second ? " " : "", second ? second : "");
    const int fd = ::open(file, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd >= 0 && n > 0) {
        [[maybe_unused]] const ssize_t written = ::write(fd, line, static_cast<size_t>(n));
    }
    if (fd >= 0) ::close(fd);
    errno = error;
}

}  // namespace

extern "C" int flock(int fd, int operation) {
    if (const int error = ErrnoFrom("FS_FAULTS_FLOCK_ERRNO")) {
        char file[PATH_MAX];
        PathOf(fd, file, sizeof file);
        Log("flock", file, nullptr);
        errno = error;
        return -1;
    }
    static const auto next = Next<int (*)(int, int)>("flock");
    return next(fd, operation);
}

extern "C" int fsync(int fd) {
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        char folder[PATH_MAX];
        PathOf(fd, folder, sizeof folder);
        Log("fsync", folder, nullptr);
        if (const int error = ErrnoFrom("FS_FAULTS_FOLDER_FSYNC_ERRNO")) {
            errno = error;
            return -1;
        }
    }
    static const auto next = Next<int (*)(int)>("fsync");
    return next(fd);
}

extern "C" int rename(const char* from, const char* to) {
    static const auto next = Next<int (*)(const char*, const char*)>("rename");
    const int result = next(from, to);
    if (result == 0) {
        char absoluteFrom[2 * PATH_MAX], absoluteTo[2 * PATH_MAX];
        Absolute(from, absoluteFrom, sizeof absoluteFrom);
        Absolute(to, absoluteTo, sizeof absoluteTo);
        Log("rename", absoluteFrom, absoluteTo);
    }
    return result;
}
