// Saving files. What a program writes is kept in memory until Close, which
// puts it in place whole or not at all:
// - normally through a temporary file "<name>.saving-XXXXXX" beside the file,
//   synced and then renamed over it, so the file is always either the old one
//   or the complete new one;
// - in a folder where no new file can be made, but whose file may be written,
//   into the file itself: its room is claimed first, so that a full disk
//   leaves it as it was, then it is written, cut to length and synced.
// A symbolic link is written through: the file it names is replaced (and a
// link that names no file yet gets it). A file that cannot be opened for
// writing (made read-only) is never replaced. Every failure is reported on
// standard error with the file's name and the reason.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>

#include "framework/Stream.h"

namespace fw {

namespace {

bool& LastSaveFailedFlag() {
    static bool failed = false;
    return failed;
}

const char kSavingMark[] = ".saving-";
constexpr int kLinkLimit = 40;  // as the system's own limit on links in a path

std::string FolderOf(const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? "." : folder;
}

std::string NameOf(const std::string& path) { return std::filesystem::path(path).filename().string(); }

// The file a path names after following its symbolic links; a link that names
// nothing yet gives the path of the file to create. False on a loop.
bool FollowLinks(const std::string& path, std::string& target) {
    std::string current = path;
    for (int hop = 0; hop < kLinkLimit; ++hop) {
        struct stat st;
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            target = current;
            return true;
        }
        char buffer[PATH_MAX];
        const ssize_t n = ::readlink(current.c_str(), buffer, sizeof buffer - 1);
        if (n < 0) return false;
        const std::string link(buffer, static_cast<size_t>(n));
        current = link.starts_with('/') ? link : FolderOf(current) + "/" + link;
    }
    errno = ELOOP;
    return false;
}

// The mode a new file gets from open(..., 0666): mkstemp alone would make it
// private to the user. A replaced file keeps its mode.
mode_t ModeForNewFile(const struct stat* old) {
    if (old) return old->st_mode & 07777;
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

// Temporary files of an earlier save of the same file that was killed before
// its rename: ours by their name and owner.
void RemoveLeftovers(const std::string& target) {
    const std::string folder = FolderOf(target), name = NameOf(target);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    while (const dirent* entry = ::readdir(dir)) {
        if (!IsSavingName(entry->d_name, name)) continue;
        const std::string path = folder + "/" + entry->d_name;
        struct stat st;
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid())
            ::unlink(path.c_str());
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

class TSaveStream : public TStream {
public:
    // fd is the temporary file's, or with tempPath empty the file's own,
    // which is then written in place.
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
            LastSaveFailedFlag() = false;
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

    bool WriteAndRename() {
        bool ok = (WriteAll(fd_, Data(), Size(), 0) && ::fsync(fd_) == 0) || Fail();
        ok = CloseFd() && ok;
        ok = ok && (::rename(tempPath_.c_str(), target_.c_str()) == 0 || Fail());
        if (!ok) ::unlink(tempPath_.c_str());
        return ok;
    }

    bool WriteInPlace() {
        struct stat st;
        bool ok = ::fstat(fd_, &st) == 0 || Fail();
        // Claim the room first: on a full disk the file then stays as it was.
        if (ok && Size() > st.st_size) {
            const int claim = ::posix_fallocate(fd_, 0, static_cast<off_t>(Size()));
            if (claim != 0 && claim != EOPNOTSUPP && claim != EINVAL) {
                error_ = claim;
                ok = false;
                // The claim may have grown the file: its old length back (no
                // old byte was touched).
                [[maybe_unused]] const int shortened = ::ftruncate(fd_, st.st_size);
            }
        }
        ok = ok && ((WriteAll(fd_, Data(), Size(), 0) && ::ftruncate(fd_, static_cast<off_t>(Size())) == 0 &&
                     ::fsync(fd_) == 0) ||
                    Fail());
        return CloseFd() && ok;
    }

    void Discard() {
        if (closed_) return;
        closed_ = true;
        ::close(fd_);
        fd_ = -1;
        if (!tempPath_.empty()) ::unlink(tempPath_.c_str());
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

}  // namespace

TStreamPtr WriteFile(const std::string& path) {
    if (path.empty()) return nullptr;
    auto fail = [&](int error) -> TStreamPtr {
        ReportSaveFailure(path, std::strerror(error));
        return nullptr;
    };
    std::string target;
    if (!FollowLinks(path, target)) return fail(errno);

    struct stat old;
    const bool exists = ::lstat(target.c_str(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode)) {
        ReportSaveFailure(path, "it is not a regular file");
        return nullptr;
    }
    // A file that cannot be opened for writing is not written, not even by
    // putting a new file in its place.
    int fileFd = -1;
    if (exists) {
        fileFd = ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fileFd < 0) return fail(errno);
    }

    std::string temp = target + kSavingMark + "XXXXXX";
    const int tempFd = ::mkstemp(temp.data());
    if (tempFd >= 0) {
        if (fileFd >= 0) ::close(fileFd);
        ::fchmod(tempFd, ModeForNewFile(exists ? &old : nullptr));
        return std::make_shared<TSaveStream>(path, target, std::move(temp), tempFd);
    }
    const int error = errno;
    // No new file can be made in the folder, but the file itself may be written.
    if (fileFd >= 0 && (error == EACCES || error == EPERM))
        return std::make_shared<TSaveStream>(path, target, std::string(), fileFd);
    if (fileFd >= 0) ::close(fileFd);
    return fail(error);
}

void ReportSaveFailure(const std::string& path, const std::string& reason) {
    LastSaveFailedFlag() = true;
    std::fflush(stdout);
    std::fprintf(stderr, "Could not save '%s': %s\n", path.c_str(), reason.c_str());
    std::fflush(stderr);
}

bool LastSaveFailed() { return LastSaveFailedFlag(); }

}  // namespace fw
