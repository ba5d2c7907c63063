// A save into the file itself, where a new file could not stand in for it.
// It is not atomic, so it keeps the old bytes in memory to put them back, and
// orders its steps so that a save killed half-way leaves text, partly new and
// partly old, never bytes that were in neither.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "framework/core/FileSave.h"

namespace fw::saving {

namespace {

// Reads the file from its start to its end, whatever size it had when it
// was opened; false with EFBIG beyond limit bytes.
bool ReadUpTo(int fd, std::vector<unsigned char>& bytes, size_t limit) {
    bytes.clear();
    unsigned char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, static_cast<off_t>(bytes.size()));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        if (bytes.size() + static_cast<size_t>(n) > limit) {
            errno = EFBIG;
            return false;
        }
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
}

int ErrnoOrEio() { return errno ? errno : EIO; }

}  // namespace

bool ReadableAndWritable(int fd) { return fd >= 0 && (::fcntl(fd, F_GETFL) & O_ACCMODE) == O_RDWR; }

bool WriteAll(int fd, const unsigned char* data, int64_t size, int64_t offset, int64_t* done) {
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, data, static_cast<size_t>(size), static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        data += n;
        size -= n;
        offset += n;
        if (done) *done += n;
    }
    return true;
}

InPlaceFailure WriteLockedFile(int fd, const unsigned char* data, int64_t size) {
    InPlaceFailure failure;
    // Read under the lock: what another save left complete, never its half.
    std::vector<unsigned char> old;
    if (!ReadUpTo(fd, old, kInPlaceLimit)) {
        failure.error = ErrnoOrEio();
        return failure;
    }
    Step("read");
    const auto oldSize = static_cast<off_t>(old.size());
    // As a file put in place by rename, the file keeps no set-user-ID,
    // set-group-ID or sticky bit. Only its owner (or the administrator)
    // may change its mode; another user's write has the system clear
    // what it must.
    struct stat st;
    if (::fstat(fd, &st) == 0 && (st.st_mode & 07000) != 0 && ::fchmod(fd, st.st_mode & 0777) != 0 &&
        errno != EPERM) {
        failure.error = ErrnoOrEio();
        return failure;
    }
    // Claim the room beyond the end without moving the end: on a full disk
    // the file stays as it was, and a save killed before its write leaves no
    // padding behind. Where the file system cannot claim room, the write
    // itself finds out.
    if (size > oldSize && ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size)) != 0 &&
        errno != EOPNOTSUPP && errno != ENOSYS && errno != EINVAL) {
        failure.error = ErrnoOrEio();
        [[maybe_unused]] const int released = ::ftruncate(fd, oldSize);
        return failure;
    }
    Step("claimed");
    int64_t written = 0;
    const bool wrote = WriteAll(fd, data, size, 0, &written);
    if (!wrote) failure.error = ErrnoOrEio();
    Step("written");
    const bool cut = wrote && ::ftruncate(fd, static_cast<off_t>(size)) == 0;
    if (wrote && !cut) failure.error = ErrnoOrEio();
    Step("cut");
    if (cut && ::fsync(fd) != 0) failure.error = ErrnoOrEio();
    if (failure.error) {
        // What this save read, where it changed it: the bytes its write
        // reached, and once the file was cut, the tail cut off as well.
        const int64_t changed = cut ? oldSize : std::min<int64_t>(written, oldSize);
        errno = 0;
        if (!WriteAll(fd, old.data(), changed, 0) || ::ftruncate(fd, oldSize) != 0 || ::fsync(fd) != 0)
            failure.restoreError = ErrnoOrEio();
    }
    return failure;
}

}  // namespace fw::saving
