// Saving files. What a program writes is kept in memory until Close, which
// puts it in place whole or not at all:
// - normally through a temporary file "<name>.saving-XXXXXX" beside the file,
//   locked while it is written, synced and then renamed over it, after which
//   the folder is synced too, so the file is always either the old one or the
//   complete new one; the new file keeps the old one's owner, group and
//   permissions (never set-user-ID, set-group-ID or sticky);
// - into the file itself where a new file cannot be the same file to its
//   users: in a folder where no new file can be made, for an owner or group
//   the saver cannot give a new file, for a file with other hard links, and
//   for a file that cannot be renamed over (a mount point). That is not
//   atomic: under an exclusive lock on the file its old bytes are read, room
//   beyond its end is claimed without growing it, the new bytes are written,
//   the file cut to length and synced; on any failure the old bytes are put
//   back. A save killed half-way leaves text, partly new and partly old,
//   never bytes that were in neither, and two saves at once leave one whole
//   text or the other.
// Where the file system has no locks (a network file system whose lock
// service is down), saves go on without them.
// A symbolic link is written through: the file it names is replaced (and a
// link that names no file yet gets it), except a link that another user put
// in a shared sticky folder such as /tmp, which is refused whatever the
// system's own setting for such links. A file that cannot be opened for
// writing, or that has no write permission for anyone, is never replaced,
// not even by the administrator. Every failure is reported on standard error
// with the file's name and the reason. Making a missing file (CreateFile)
// follows the same rules for links.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <vector>

#include "framework/Stream.h"
#include "framework/Text.h"

namespace fw {

namespace {

bool lastSaveFailed = false;
SaveStepHook stepHook = nullptr;

void Step(const char* name) {
    if (stepHook) stepHook(name);
}

const char kSavingMark[] = ".saving-";
constexpr int kLinkLimit = 40;  // as the system's own limit on links in a path
// An in-place save holds the old bytes in memory to put them back.
constexpr off_t kInPlaceLimit = off_t{64} << 20;

std::string FolderOf(const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? "." : folder;
}

std::string NameOf(const std::string& path) { return std::filesystem::path(path).filename().string(); }

// The rule the system applies to links in shared folders when asked to
// (fs.protected_symlinks): in a folder everyone may write to and only the
// owner of an entry may remove it (/tmp), a link is followed only when it is
// the user's own or the folder owner's. Anyone could have planted it there.
bool MayFollow(const struct stat& link, const std::string& folder) {
    struct stat dir;
    if (::stat(folder.c_str(), &dir) != 0) return false;
    const bool shared = (dir.st_mode & S_ISVTX) && (dir.st_mode & S_IWOTH);
    return !shared || link.st_uid == ::geteuid() || link.st_uid == dir.st_uid;
}

// The file a path names after following every symbolic link in it; a link
// that names nothing yet gives the path of the file to create. False, with
// the reason, on a loop or a link that may not be followed. What cannot be
// looked at is left for opening the file to report.
bool FollowLinks(const std::string& path, std::string& target, std::string& refusal) {
    std::vector<std::string> rest;  // the components still to walk, the next one last
    auto push = [&rest](const std::string& part) {
        const std::vector<std::string> parts = StringSplit(part, "/");
        rest.insert(rest.end(), parts.rbegin(), parts.rend());
    };
    std::string walked = path.starts_with('/') ? "" : ".";
    push(path);
    int links = 0;
    while (!rest.empty()) {
        const std::string part = rest.back();
        rest.pop_back();
        if (part.empty() || part == ".") continue;
        const std::string next = walked + "/" + part;
        struct stat st;
        if (::lstat(next.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            walked = next;
            continue;
        }
        if (++links > kLinkLimit) {
            refusal = std::strerror(ELOOP);
            return false;
        }
        if (!MayFollow(st, walked.empty() ? "/" : walked)) {
            refusal = "it leads through a symbolic link that another user made in a shared folder";
            return false;
        }
        char buffer[PATH_MAX];
        const ssize_t n = ::readlink(next.c_str(), buffer, sizeof buffer - 1);
        if (n < 0) {
            refusal = std::strerror(errno);
            return false;
        }
        const std::string link(buffer, static_cast<size_t>(n));
        if (link.starts_with('/')) walked = "";
        push(link);
    }
    target = walked.empty() ? "/" : walked;
    return true;
}

// The mode a new file gets from open(..., 0666): mkstemp alone would make it
// private to the user.
mode_t ModeForNewFile() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

bool IsSavingName(const std::string& entry, const std::string& name) {
    const std::string prefix = name + kSavingMark;
    if (entry.size() != prefix.size() + 6 || entry.compare(0, prefix.size(), prefix) != 0) return false;
    for (size_t i = prefix.size(); i < entry.size(); ++i) {
        const char c = entry[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    }
    return true;
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Whether a failed lock only says that the file system keeps no locks (a
// network file system whose lock service is down, or one without them).
bool NoLocksHere(int error) { return error == ENOLCK || error == EOPNOTSUPP || error == EINVAL; }

// Waits for an exclusive lock on the file. True also where the file system
// keeps no locks: the save then goes on as it did before saves locked.
bool LockExclusive(int fd) {
    while (::flock(fd, LOCK_EX) != 0) {
        if (errno == EINTR) continue;
        return NoLocksHere(errno);
    }
    return true;
}

// A temporary file for the target, locked for as long as it is open, so that
// the cleanup of another save leaves it alone. -1 with errno on failure, and
// then no file of it is left.
int CreateTempFile(const std::string& target, std::string& tempPath) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = target + kSavingMark + "XXXXXX";
        const int fd = ::mkostemp(tempPath.data(), O_CLOEXEC);
        if (fd < 0) return -1;
        if (!LockExclusive(fd)) {
            const int error = errno;
            ::unlink(tempPath.c_str());
            ::close(fd);
            errno = error;
            return -1;
        }
        // Between its making and its lock another save's cleanup may have
        // taken it for a leftover: then make another.
        struct stat st;
        if (::fstat(fd, &st) == 0 && st.st_nlink > 0) return fd;
        ::close(fd);
    }
    errno = EEXIST;
    return -1;
}

// Temporary files of an earlier save of the same file that was killed before
// its rename: ours by their name, made by the saver or given to the saved
// file's owner (as the administrator's saves of a player's file are), and no
// longer locked by a save that still runs. Where the file system keeps no
// locks, a running save cannot be told from a killed one: nothing is removed.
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

// Syncs the folder, so that a rename in it survives a power cut. A file
// system that cannot sync folders (EINVAL), and a folder that may be written
// but not read, are no failure.
bool SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno == EACCES;
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL;
    const int error = errno;
    ::close(fd);
    errno = error;
    return ok;
}

// Writes the bytes at offset; done counts how many of them reached the file.
bool WriteAll(int fd, const unsigned char* data, int64_t size, int64_t offset, int64_t* done = nullptr) {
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

// Whether the file is open for reading too: a save in place must read the
// old bytes, to put them back when it fails.
bool ReadableAndWritable(int fd) { return fd >= 0 && (::fcntl(fd, F_GETFL) & O_ACCMODE) == O_RDWR; }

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

class TSaveStream : public TStream {
public:
    // With tempPath and tempFd, the save goes through the temporary file;
    // fileFd is the existing file's (-1 for none), opened for reading and
    // writing where it can be written in place. Without a temporary file the
    // save goes in place.
    TSaveStream(std::string path, std::string target, std::string tempPath, int tempFd, int fileFd, uid_t owner)
        : path_(std::move(path)), target_(std::move(target)), tempPath_(std::move(tempPath)), tempFd_(tempFd),
          fileFd_(fileFd), owner_(owner), unwindingAtOpen_(std::uncaught_exceptions()) {}
    // A stream released without Close is closed, and so put in place, unless
    // an error is unwinding through its writer: then the writing stopped
    // half-way and the old file stays.
    ~TSaveStream() override {
        if (std::uncaught_exceptions() > unwindingAtOpen_) Discard();
        TSaveStream::Close();
    }

    int64_t Read(void*, int64_t) override { return 0; }
    int64_t Write(const void* buffer, int64_t count) override { return closed_ ? 0 : bytes_.Write(buffer, count); }
    int64_t Pos() const override { return bytes_.Pos(); }
    int64_t Size() const override { return bytes_.Size(); }
    bool Seek(int64_t position) override { return bytes_.Seek(position); }

    bool Close() override {
        if (closed_) return result_;
        closed_ = true;
        const bool ok = tempPath_.empty() ? WriteInPlace() : WriteAndRename();
        CloseFd(fileFd_);
        if (ok) {
            lastSaveFailed = false;
            RemoveLeftovers(target_, owner_);
        } else {
            std::string reason = std::strerror(error_);
            if (restoreError_)
                reason += ", and the old text could not be put back: " + std::string(std::strerror(restoreError_));
            ReportSaveFailure(path_, reason);
            writeFailed_ = true;
        }
        result_ = ok;
        return ok;
    }

private:
    const unsigned char* Data() const { return bytes_.Data(); }

    // Keeps the first error; false for the caller to return.
    bool Fail() {
        if (!error_) error_ = errno ? errno : EIO;
        return false;
    }

    bool CloseFd(int& fd) {
        if (fd < 0) return true;
        const bool ok = ::close(fd) == 0 || Fail();
        fd = -1;
        return ok;
    }

    // The rename comes before the close: the lock on the temporary file
    // holds until it has its final name.
    bool WriteAndRename() {
        bool ok = (WriteAll(tempFd_, Data(), Size(), 0) && ::fsync(tempFd_) == 0) || Fail();
        if (ok && ::rename(tempPath_.c_str(), target_.c_str()) != 0) {
            // A mount point cannot be renamed over, but can be written.
            if (errno == EBUSY && ReadableAndWritable(fileFd_)) {
                ::unlink(tempPath_.c_str());
                CloseFd(tempFd_);
                return WriteInPlace();
            }
            ok = Fail();
        }
        if (!ok) ::unlink(tempPath_.c_str());
        ok = CloseFd(tempFd_) && ok;
        return ok && (SyncFolder(FolderOf(target_)) || Fail());
    }

    bool WriteInPlace() {
        // Held from reading the old bytes to the end of the write (or the
        // restore); released when the file is closed.
        if (!LockExclusive(fileFd_)) return Fail();
        std::vector<unsigned char> old;
        if (!ReadUpTo(fileFd_, old, kInPlaceLimit)) return Fail();
        Step("read");
        const auto oldSize = static_cast<off_t>(old.size());
        // As a file put in place by rename, the file keeps no set-user-ID,
        // set-group-ID or sticky bit. Only its owner (or the administrator)
        // may change its mode; another user's write has the system clear
        // what it must.
        struct stat st;
        if (::fstat(fileFd_, &st) == 0 && (st.st_mode & 07000) != 0 &&
            ::fchmod(fileFd_, st.st_mode & 0777) != 0 && errno != EPERM)
            return Fail();
        // Claim the room beyond the end without moving the end: on a full
        // disk the file stays as it was, and a save killed before its write
        // leaves no padding behind. Where the file system cannot claim room,
        // the write itself finds out.
        if (Size() > oldSize && ::fallocate(fileFd_, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(Size())) != 0 &&
            errno != EOPNOTSUPP && errno != ENOSYS && errno != EINVAL) {
            Fail();
            [[maybe_unused]] const int released = ::ftruncate(fileFd_, oldSize);
            return false;
        }
        Step("claimed");
        int64_t written = 0;
        bool ok = WriteAll(fileFd_, Data(), Size(), 0, &written) || Fail();
        Step("written");
        const bool cut = ok && (::ftruncate(fileFd_, static_cast<off_t>(Size())) == 0 || Fail());
        Step("cut");
        ok = cut && (::fsync(fileFd_) == 0 || Fail());
        if (!ok) {
            // What this save read, where it changed it: the bytes its write
            // reached, and once the file was cut, the tail cut off as well.
            const int64_t changed = cut ? oldSize : std::min<int64_t>(written, oldSize);
            if (!WriteAll(fileFd_, old.data(), changed, 0) || ::ftruncate(fileFd_, oldSize) != 0 ||
                ::fsync(fileFd_) != 0)
                restoreError_ = errno ? errno : EIO;
        }
        return ok;
    }

    void Discard() {
        if (closed_) return;
        closed_ = true;
        if (!tempPath_.empty()) ::unlink(tempPath_.c_str());
        if (tempFd_ >= 0) ::close(tempFd_);
        if (fileFd_ >= 0) ::close(fileFd_);
        tempFd_ = fileFd_ = -1;
        writeFailed_ = true;
    }

    std::string path_;    // as the program named it, for the report
    std::string target_;  // the file replaced, links followed
    std::string tempPath_;
    int tempFd_;
    int fileFd_;
    uid_t owner_;  // of the saved file: its leftovers may be removed
    int unwindingAtOpen_;
    TRamStream bytes_{std::vector<unsigned char>()};
    bool closed_ = false;
    bool result_ = false;
    int error_ = 0;
    int restoreError_ = 0;  // why a failed save in place could not put the old bytes back
};

// Opens the existing file: read-write, which an in-place save needs; a file
// that may be written but not read can still be replaced.
int OpenExisting(const std::string& target) {
    const int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    const int fd = ::open(target.c_str(), O_RDWR | flags);
    if (fd >= 0 || errno != EACCES) return fd;
    return ::open(target.c_str(), O_WRONLY | flags);
}

// Gives the temporary file the old file's owner, group and permission bits.
// False when the saver may not give it that owner or group.
bool TakeOver(int tempFd, const struct stat& old) {
    if ((old.st_uid != ::geteuid() || old.st_gid != ::getegid()) && ::fchown(tempFd, old.st_uid, old.st_gid) != 0)
        return false;
    return ::fchmod(tempFd, old.st_mode & 0777) == 0;
}

}  // namespace

TStreamPtr WriteFile(const std::string& path) {
    // A write beyond the process's file size limit then fails with its
    // error instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    auto fail = [&](const std::string& reason) -> TStreamPtr {
        ReportSaveFailure(path, reason);
        return nullptr;
    };
    if (path.empty()) return fail(std::strerror(ENOENT));
    std::string target, refusal;
    if (!FollowLinks(path, target, refusal)) return fail(refusal);

    struct stat old;
    const bool exists = ::lstat(target.c_str(), &old) == 0;
    if (!exists) {
        std::string temp;
        const int tempFd = CreateTempFile(target, temp);
        if (tempFd < 0) return fail(std::strerror(errno));
        ::fchmod(tempFd, ModeForNewFile());
        return std::make_shared<TSaveStream>(path, target, std::move(temp), tempFd, -1, ::geteuid());
    }
    if (!S_ISREG(old.st_mode)) return fail("it is not a regular file");
    // A file made read-only for everyone stays as it is, whoever saves.
    if ((old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return fail(std::strerror(EACCES));
    // A file that cannot be opened for writing is not written, not even by
    // putting a new file in its place.
    const int fileFd = OpenExisting(target);
    if (fileFd < 0) return fail(std::strerror(errno));
    auto failClosing = [&](int error) {
        ::close(fileFd);
        return fail(std::strerror(error));
    };

    // A new file in its place would not be the same file to everyone who
    // reaches it by another name.
    bool inPlace = old.st_nlink > 1;
    int error = 0;
    if (!inPlace) {
        std::string temp;
        const int tempFd = CreateTempFile(target, temp);
        if (tempFd >= 0 && TakeOver(tempFd, old))
            return std::make_shared<TSaveStream>(path, target, std::move(temp), tempFd, fileFd, old.st_uid);
        error = errno;
        if (tempFd >= 0) {
            // An owner or group the saver cannot give a new file: the file
            // itself keeps them.
            ::unlink(temp.c_str());
            ::close(tempFd);
            inPlace = true;
        }
    }
    // No new file can be made in the folder, or it would not be the same
    // file: in place, which needs the old bytes, so the file must be readable.
    if (inPlace || error == EACCES || error == EPERM) {
        if (!ReadableAndWritable(fileFd)) return failClosing(EACCES);
        if (old.st_size > kInPlaceLimit) return failClosing(EFBIG);
        return std::make_shared<TSaveStream>(path, target, std::string(), -1, fileFd, old.st_uid);
    }
    return failClosing(error);
}

MadeFile CreateFile(const std::string& path, std::string& failure) {
    std::string target;
    if (path.empty()) {
        failure = std::strerror(ENOENT);
        return MadeFile::Failed;
    }
    if (!FollowLinks(path, target, failure)) return MadeFile::Failed;
    // Exclusive, and never through a link that appeared since: a file that
    // is there now is read, never emptied.
    const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (errno == EEXIST) return MadeFile::AlreadyThere;
        failure = std::strerror(errno);
        return MadeFile::Failed;
    }
    ::close(fd);
    return MadeFile::Made;
}

void ReportSaveFailure(const std::string& path, const std::string& reason) {
    lastSaveFailed = true;
    // A name may hold control characters (a command-line argument) or bytes
    // that are no text: shown as \x1b and \xff, never sent raw to the terminal.
    const std::string shown = EscapeUnprintable(path, true);
    std::fflush(stdout);
    std::fprintf(stderr, "Could not save '%s': %s\n", shown.c_str(), reason.c_str());
    std::fflush(stderr);
}

bool LastSaveFailed() { return lastSaveFailed; }

void SetSaveStepHook(SaveStepHook hook) { stepHook = hook; }

}  // namespace fw
