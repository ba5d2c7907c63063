// Locks of saves and readers, and the temporary files of saves. Any user who
// may read a file may lock it, so no lock of another program is waited for
// longer than kLockWaitSeconds: a save then fails, a reader reads unlocked.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>

#include "framework/core/FileSave.h"

namespace fw::saving {

namespace {

const char kSavingMark[] = ".saving-";

// Whether a failed lock only says that the file system keeps no locks (a
// network file system whose lock service is down, or one without them).
bool NoLocksHere(int error) { return error == ENOLCK || error == EOPNOTSUPP || error == EINVAL; }

bool IsSavingName(const std::string& entry, const std::string& name) {
    const std::string prefix = name + kSavingMark;
    if (entry.size() != prefix.size() + 6 || entry.compare(0, prefix.size(), prefix) != 0) return false;
    for (size_t i = prefix.size(); i < entry.size(); ++i) {
        const char c = entry[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    }
    return true;
}

}  // namespace

Lock TakeLock(int fd, int operation, int waitSeconds) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(waitSeconds);
    // Asked again and again rather than waited for: a waiting flock could
    // not be given up after the limit.
    std::chrono::milliseconds pause(1);
    while (::flock(fd, operation | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) return NoLocksHere(errno) ? Lock::NoLocks : Lock::Failed;
        if (Clock::now() >= deadline) return Lock::Busy;
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds(50));
    }
    return Lock::Held;
}

int CreateTempFile(const std::string& target, std::string& tempPath) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = target + kSavingMark + "XXXXXX";
        const int fd = ::mkostemp(tempPath.data(), O_CLOEXEC);
        if (fd < 0) break;
        const Lock lock = TakeLock(fd, LOCK_EX);
        if (lock == Lock::Busy || lock == Lock::Failed) {
            const int error = lock == Lock::Busy ? kLockedElsewhere : errno;
            ::unlink(tempPath.c_str());
            ::close(fd);
            errno = error;
            break;
        }
        // Between its making and its lock another save's cleanup may have
        // taken it for a leftover: then make another.
        struct stat st;
        if (::fstat(fd, &st) == 0 && st.st_nlink > 0) return fd;
        ::close(fd);
        errno = EEXIST;
    }
    tempPath.clear();
    return -1;
}

// Ours by their name, and no longer locked by a save that still runs. Where
// the file system keeps no locks, a running save cannot be told from a
// killed one: nothing is removed.
void RemoveLeftovers(const std::string& target, uid_t fileOwner) {
    const std::string folder = FolderOf(target), name = NameOf(target);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    while (const dirent* entry = ::readdir(dir)) {
        if (!IsSavingName(entry->d_name, name)) continue;
        const std::string path = folder + "/" + entry->d_name;
        // Any access mode will do for the lock; the file has the saved file's mode.
        const int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
        int fd = ::open(path.c_str(), O_RDONLY | flags);
        if (fd < 0 && errno == EACCES) fd = ::open(path.c_str(), O_WRONLY | flags);
        if (fd < 0) continue;
        struct stat held, named;
        if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) &&
            (held.st_uid == ::geteuid() || held.st_uid == fileOwner) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::lstat(path.c_str(), &named) == 0 && SameFile(held, named))
            ::unlink(path.c_str());
        ::close(fd);
    }
    ::closedir(dir);
}

}  // namespace fw::saving
