// Preloaded into the real program (LD_PRELOAD) to give it a file system it
// cannot otherwise meet in a test, each part asked for by a variable:
//   FS_FAULTS_FLOCK_ERRNO=n         every flock fails with errno n (a file
//                                   system without locks)
//   FS_FAULTS_FOLDER_FSYNC_ERRNO=n  every fsync of a folder fails with errno n
//   FS_FAULTS_SLOW_FTRUNCATE_MS=n   every ftruncate sleeps n milliseconds
//                                   before it cuts the file (after its log
//                                   line), so that another program can be
//                                   started while a save is half-way
//   FS_FAULTS_CLOSE_ERRNO=n with    a close of a descriptor of a file whose
//   FS_FAULTS_CLOSE_NAME=name       path ends in "/name" closes it, then
//                                   fails with errno n
//   FS_FAULTS_FSETXATTR_ERRNO=n     every fsetxattr fails with errno n (a
//                                   saver that may not give a file its
//                                   access list or attributes)
//   FS_FAULTS_LOG=path              what the program did, in its order, a line
//                                   each: "rename <from> <to>" for a rename
//                                   that succeeded, "fsync <folder>" for an
//                                   fsync of a folder, "flock <file>" for a
//                                   flock refused, "flock-exclusive <file>"
//                                   for every exclusive flock (blocking or
//                                   not) before it is asked of the system, and
//                                   "ftruncate <file>" for every ftruncate
//                                   before it sleeps or cuts; absolute paths,
//                                   not made lexically normal
// Built without the sanitizers: it is loaded before their runtime.
#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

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
    if (operation & LOCK_EX) {
        char file[PATH_MAX];
        PathOf(fd, file, sizeof file);
        Log("flock-exclusive", file, nullptr);
    }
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

namespace {

// Logs the ftruncate and waits as long as asked before it.
void BeforeFtruncate(int fd) {
    char file[PATH_MAX];
    PathOf(fd, file, sizeof file);
    Log("ftruncate", file, nullptr);
    if (const int ms = ErrnoFrom("FS_FAULTS_SLOW_FTRUNCATE_MS"); ms > 0) {
        const int error = errno;
        timespec wait{ms / 1000, static_cast<long>(ms % 1000) * 1000000L};
        while (::nanosleep(&wait, &wait) != 0 && errno == EINTR) {
        }
        errno = error;
    }
}

}  // namespace

extern "C" int ftruncate(int fd, off_t length) {
    BeforeFtruncate(fd);
    static const auto next = Next<int (*)(int, off_t)>("ftruncate");
    return next(fd, length);
}

extern "C" int ftruncate64(int fd, off64_t length) {
    BeforeFtruncate(fd);
    static const auto next = Next<int (*)(int, off64_t)>("ftruncate64");
    return next(fd, length);
}

extern "C" int close(int fd) {
    static const auto next = Next<int (*)(int)>("close");
    const int error = ErrnoFrom("FS_FAULTS_CLOSE_ERRNO");
    const char* name = std::getenv("FS_FAULTS_CLOSE_NAME");
    if (!error || !name || !*name) return next(fd);
    char file[PATH_MAX];
    PathOf(fd, file, sizeof file);
    const size_t length = std::strlen(file), nameLength = std::strlen(name);
    const bool named = length > nameLength && file[length - nameLength - 1] == '/' &&
                       std::strcmp(file + length - nameLength, name) == 0;
    const int result = next(fd);
    if (!named || result != 0) return result;
    errno = error;
    return -1;
}

extern "C" int fsetxattr(int fd, const char* name, const void* value, size_t size, int flags) {
    if (const int error = ErrnoFrom("FS_FAULTS_FSETXATTR_ERRNO")) {
        errno = error;
        return -1;
    }
    static const auto next = Next<int (*)(int, const char*, const void*, size_t, int)>("fsetxattr");
    return next(fd, name, value, size, flags);
}
