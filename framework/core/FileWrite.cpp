// Saving files. What a program writes is kept in memory until Close, which
// puts it in place whole or not at all:
// - normally through a temporary file "<name>.saving-XXXXXX" beside the file,
//   locked while it is written, synced and then renamed over it, so the file
//   is always either the old one or the complete new one; the new file keeps
//   the old one's owner, group and permissions (never set-user-ID,
//   set-group-ID or sticky);
// - in a folder where no new file can be made, but whose file may be written,
//   into the file itself, which is not atomic: the old bytes are read first,
//   room beyond its end is claimed without growing it, then the new bytes are
//   written, the file cut to length and synced. On any failure the old bytes
//   are put back. A save killed half-way leaves text, partly new and partly
//   old, never bytes that were in neither.
// A symbolic link is written through: the file it names is replaced (and a
// link that names no file yet gets it), except a link that another user put
// in a shared sticky folder such as /tmp, which is refused whatever the
// system's own setting for such links. A file that cannot be opened for
// writing, or that has no write permission for anyone, is never replaced,
// not even by the administrator. Every failure is reported on standard error
// with the file's name and the reason.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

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

// A temporary file for the target, locked for as long as it is open, so that
// the cleanup of another save leaves it alone. -1 with errno on failure.
int CreateTempFile(const std::string& target, std::string& tempPath) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = target + kSavingMark + "XXXXXX";
        const int fd = ::mkostemp(tempPath.data(), O_CLOEXEC);
        if (fd < 0) return -1;
        struct stat st;
        // Between its making and its lock another save's cleanup may have
        // taken it for a leftover: then make another.
        if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &st) == 0 && st.st_nlink > 0) return fd;
        ::close(fd);
    }
    errno = EEXIST;
    return -1;
}

// Temporary files of an earlier save of the same file that was killed before
// its rename: ours by their name and owner, and no longer locked by a save
// that still runs.
void RemoveLeftovers(const std::string& target) {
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
        if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_uid == ::geteuid() &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(path.c_str(), &named) == 0 && SameFile(held, named))
            ::unlink(path.c_str());
        ::close(fd);
    }
    ::closedir(dir);
}

bool WriteAll(int fd, const unsigned char* data, int64_t size, int64_t offset) {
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
    }
    return true;
}

bool ReadAll(int fd, std::vector<unsigned char>& bytes, off_t size) {
    bytes.resize(static_cast<size_t>(size));
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;  // shorter than it said
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

class TSaveStream : public TStream {
public:
    // fd is the temporary file's, or with tempPath empty the file's own
    // (opened for reading and writing), which is then written in place.
    TSaveStream(std::string path, std::string target, std::string tempPath, int fd)
        : path_(std::move(path)), target_(std::move(target)), tempPath_(std::move(tempPath)), fd_(fd),
          unwindingAtOpen_(std::uncaught_exceptions()) {}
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
        if (ok) {
            lastSaveFailed = false;
            RemoveLeftovers(target_);
        } else {
            ReportSaveFailure(path_, std::strerror(error_));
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

    bool CloseFd() {
        const bool ok = ::close(fd_) == 0 || Fail();
        fd_ = -1;
        return ok;
    }

    // The rename comes before the close: the lock on the temporary file
    // holds until it has its final name.
    bool WriteAndRename() {
        bool ok = (WriteAll(fd_, Data(), Size(), 0) && ::fsync(fd_) == 0) || Fail();
        ok = ok && (::rename(tempPath_.c_str(), target_.c_str()) == 0 || Fail());
        if (!ok) ::unlink(tempPath_.c_str());
        return CloseFd() && ok;
    }

    bool WriteInPlace() {
        struct stat st;
        std::vector<unsigned char> old;
        if (::fstat(fd_, &st) != 0 || !ReadAll(fd_, old, st.st_size)) {
            Fail();
            CloseFd();
            return false;
        }
        Step("read");
        // Claim the room beyond the end without moving the end: on a full
        // disk the file stays as it was, and a save killed before its write
        // leaves no padding behind. Where the file system cannot claim room,
        // the write itself finds out.
        if (Size() > st.st_size &&
            ::fallocate(fd_, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(Size())) != 0 && errno != EOPNOTSUPP &&
            errno != ENOSYS && errno != EINVAL) {
            Fail();
            [[maybe_unused]] const int released = ::ftruncate(fd_, st.st_size);
            CloseFd();
            return false;
        }
        Step("claimed");
        bool ok = WriteAll(fd_, Data(), Size(), 0) || Fail();
        Step("written");
        ok = ok && (::ftruncate(fd_, static_cast<off_t>(Size())) == 0 || Fail());
        Step("cut");
        ok = ok && (::fsync(fd_) == 0 || Fail());
        if (!ok) {
            // What was there before, as far as the file system still lets us.
            [[maybe_unused]] const bool restored = WriteAll(fd_, old.data(), static_cast<int64_t>(old.size()), 0) &&
                                                   ::ftruncate(fd_, st.st_size) == 0 && ::fsync(fd_) == 0;
        }
        return CloseFd() && ok;
    }

    void Discard() {
        if (closed_) return;
        closed_ = true;
        if (!tempPath_.empty()) ::unlink(tempPath_.c_str());
        ::close(fd_);
        fd_ = -1;
        writeFailed_ = true;
    }

    std::string path_;    // as the program named it, for the report
    std::string target_;  // the file replaced, links followed
    std::string tempPath_;
    int fd_;
    int unwindingAtOpen_;
    TRamStream bytes_{std::vector<unsigned char>()};
    bool closed_ = false;
    bool result_ = false;
    int error_ = 0;
};

// Opens the existing file: read-write, which an in-place save needs; a file
// that may be written but not read can still be replaced.
int OpenExisting(const std::string& target) {
    const int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    const int fd = ::open(target.c_str(), O_RDWR | flags);
    if (fd >= 0 || errno != EACCES) return fd;
    return ::open(target.c_str(), O_WRONLY | flags);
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
    if (exists && !S_ISREG(old.st_mode)) return fail("it is not a regular file");
    // A file made read-only for everyone stays as it is, whoever saves.
    if (exists && (old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return fail(std::strerror(EACCES));
    // A file that cannot be opened for writing is not written, not even by
    // putting a new file in its place.
    int fileFd = -1;
    if (exists) {
        fileFd = OpenExisting(target);
        if (fileFd < 0) return fail(std::strerror(errno));
    }

    std::string temp;
    const int tempFd = CreateTempFile(target, temp);
    if (tempFd >= 0) {
        if (fileFd >= 0) ::close(fileFd);
        if (exists) {
            // Another user's file saved by the administrator stays theirs.
            if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
                [[maybe_unused]] const int kept = ::fchown(tempFd, old.st_uid, old.st_gid);
            }
            ::fchmod(tempFd, old.st_mode & 0777);
        } else {
            ::fchmod(tempFd, ModeForNewFile());
        }
        return std::make_shared<TSaveStream>(path, target, std::move(temp), tempFd);
    }
    const int error = errno;
    // No new file can be made in the folder, but the file itself may be
    // written: in place, which needs its old bytes, so it must be readable.
    if (fileFd >= 0 && (error == EACCES || error == EPERM)) {
        if ((::fcntl(fileFd, F_GETFL) & O_ACCMODE) != O_RDWR || old.st_size > kInPlaceLimit) {
            ::close(fileFd);
            return fail(std::strerror(old.st_size > kInPlaceLimit ? EFBIG : EACCES));
        }
        return std::make_shared<TSaveStream>(path, target, std::string(), fileFd);
    }
    if (fileFd >= 0) ::close(fileFd);
    return fail(std::strerror(error));
}

void ReportSaveFailure(const std::string& path, const std::string& reason) {
    lastSaveFailed = true;
    // A name may hold control characters (a command-line argument): shown as
    // \x1b, never sent raw to the terminal.
    const std::string shown = EscapeUnprintable(path, false);
    std::fflush(stdout);
    std::fprintf(stderr, "Could not save '%s': %s\n", shown.c_str(), reason.c_str());
    std::fflush(stderr);
}

bool LastSaveFailed() { return lastSaveFailed; }

void SetSaveStepHook(SaveStepHook hook) { stepHook = hook; }

}  // namespace fw
