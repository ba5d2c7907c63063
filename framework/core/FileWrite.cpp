// Saving files. What a program writes is kept in memory until Close, which
// puts it in place whole or not at all:
// - normally through a temporary file "<name>.saving-XXXXXX" beside the file,
//   locked while it is written, synced and then renamed over it, after which
//   the folder is synced too, so the file is always either the old one or the
//   complete new one; the new file keeps the old one's owner, group,
//   permissions (never set-user-ID, set-group-ID or sticky), access list and
//   the other extended attributes the saver may set;
// - into the file itself where a new file cannot be the same file to its
//   users: in a folder where no new file can be made, for an owner, group or
//   access list the saver cannot give a new file, for a file with other hard
//   links, and for a file that cannot be renamed over (a mount point). That
//   is not atomic: under an exclusive lock on the file, and once the file is
//   known to be still the one its name leads to, its old bytes are read, room
//   beyond its end is claimed without growing it, the new bytes are written,
//   the file cut to length and synced; on any failure the old bytes are put
//   back (FileInPlace.cpp). A save killed half-way leaves text, partly new
//   and partly old, never bytes that were in neither, and two saves at once
//   leave one whole text or the other. Readers of settings files hold a
//   shared lock while they read (LoadBytesLocked), so they see a whole text.
// A lock that another program holds is waited for at most ten seconds; the
// save then fails. Where the file system has no locks (a network file system
// whose lock service is down), saves go on without them (FileLocks.cpp).
// A symbolic link is written through: the file it names is replaced (and a
// link that names no file yet gets it), except a link that another user put
// in a shared sticky folder such as /tmp, which is refused whatever the
// system's own setting for such links; in such a folder a name with other
// hard links is never written in place either, since anyone may have made
// it. A name that ends in "/" or "/." names a folder (FileNames.cpp). A file
// that cannot be opened for writing, or that has no write permission for
// anyone, is never replaced, not even by the administrator. Every failure is
// reported on standard error with the file's name and the reason. Making a
// missing file (CreateFile) follows the same rules for links.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <vector>

#include "framework/Stream.h"
#include "framework/Text.h"
#include "framework/core/FileSave.h"

namespace fw {

namespace saving {

namespace {

bool lastSaveFailed = false;
SaveStepHook stepHook = nullptr;

}  // namespace

void Step(const char* name) {
    if (stepHook) stepHook(name);
}

std::string Reason(int error) {
    if (error == kLockedElsewhere) return "it is locked by another program";
    if (error == kKeptReplacing) return "it was replaced by other files again and again while being saved";
    return std::strerror(error);
}

}  // namespace saving

using namespace saving;

namespace {

// A file replaced under a save in place is saved again into the file there
// now, this many times at most.
constexpr int kSaveAttempts = 5;
const char kAccessList[] = "system.posix_acl_access";
const char kSharedHardLink[] =
    "it has other hard links in a shared folder, and a new file cannot keep its owner and group";

// Says a line on standard error and marks the last save as failed. A name
// may hold control characters (a command-line argument) or bytes that are
// no text: shown as \x1b and \xff, never sent raw to the terminal.
void SayFailed(const char* format, const std::string& path, const std::string& reason) {
    lastSaveFailed = true;
    const std::string shown = EscapeUnprintable(path, true);
    std::fflush(stdout);
    std::fprintf(stderr, format, shown.c_str(), reason.c_str());
    std::fflush(stderr);
}

// The mode a new file gets from open(..., 0666): mkstemp alone would make it
// private to the user.
mode_t ModeForNewFile() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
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

// The names of a file's extended attributes; none where the file system
// keeps none or they cannot be listed.
std::vector<std::string> AttributeNames(int fd) {
    std::vector<char> list;
    for (;;) {
        const ssize_t size = ::flistxattr(fd, nullptr, 0);
        if (size <= 0) return {};
        list.resize(static_cast<size_t>(size));
        const ssize_t got = ::flistxattr(fd, list.data(), list.size());
        if (got >= 0) {
            list.resize(static_cast<size_t>(got));
            break;
        }
        if (errno != ERANGE) return {};  // ERANGE: the list grew meanwhile
    }
    std::vector<std::string> names;
    for (size_t at = 0; at < list.size(); at += names.back().size() + 1) names.emplace_back(list.data() + at);
    return names;
}

bool ReadAttribute(int fd, const std::string& name, std::vector<char>& value) {
    for (;;) {
        const ssize_t size = ::fgetxattr(fd, name.c_str(), nullptr, 0);
        if (size < 0) return false;
        value.resize(static_cast<size_t>(size));
        const ssize_t got = ::fgetxattr(fd, name.c_str(), value.data(), value.size());
        if (got >= 0) {
            value.resize(static_cast<size_t>(got));
            return true;
        }
        if (errno != ERANGE) return false;
    }
}

// Gives the new file the old one's access list, which decides who may read
// and write it (its group bits are then the list's mask, not the group's
// permission), and the other extended attributes that the saver may set.
// False when the access list cannot be given. A list the new file took from
// its folder's default goes, as the old file had none.
bool CopyAttributes(int from, int to) {
    bool listed = false;
    std::vector<char> value;
    for (const std::string& name : AttributeNames(from)) {
        const bool accessList = name == kAccessList;
        listed = listed || accessList;
        const bool copied =
            ReadAttribute(from, name, value) && ::fsetxattr(to, name.c_str(), value.data(), value.size(), 0) == 0;
        if (accessList && !copied) return false;
    }
    if (!listed) ::fremovexattr(to, kAccessList);
    return true;
}

// Gives the temporary file the old file's owner, group, permission bits and
// attributes. False when the saver may not give it all of them.
bool TakeOver(int tempFd, int oldFd, const struct stat& old) {
    if ((old.st_uid != ::geteuid() || old.st_gid != ::getegid()) && ::fchown(tempFd, old.st_uid, old.st_gid) != 0)
        return false;
    return ::fchmod(tempFd, old.st_mode & 0777) == 0 && CopyAttributes(oldFd, tempFd);
}

// Opens the existing file: read-write, which an in-place save needs; a file
// that may be written but not read can still be replaced.
int OpenExisting(const std::string& target) {
    const int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    const int fd = ::open(target.c_str(), O_RDWR | flags);
    if (fd >= 0 || errno != EACCES) return fd;
    return ::open(target.c_str(), O_WRONLY | flags);
}

// How a file is saved: through a temporary file renamed over it, or (no
// temporary file) in place.
struct SavePlan {
    std::string target;  // the file replaced, links followed
    std::string tempPath;
    int tempFd = -1;
    int fileFd = -1;  // the existing file's, -1 for none
    uid_t owner = 0;  // of the saved file: its leftovers may be removed
    // False for a name with other hard links in a shared folder: anyone may
    // have made it, so it is never written in place.
    bool mayGoInPlace = true;

    // Removes the temporary file: the save goes in place, or not at all.
    void DropTemp() {
        if (tempFd >= 0) {
            ::unlink(tempPath.c_str());
            ::close(tempFd);
        }
        tempFd = -1;
        tempPath.clear();
    }
    void Release() {
        DropTemp();
        if (fileFd >= 0) ::close(fileFd);
        fileFd = -1;
    }
};

// Decides how the path is saved and opens what that needs. False, with the
// reason, when it cannot be saved.
bool PlanSave(const std::string& path, SavePlan& plan, std::string& refusal) {
    plan = SavePlan();
    auto refuse = [&](const std::string& reason) {
        plan.Release();
        refusal = reason;
        return false;
    };
    if (path.empty()) return refuse(std::strerror(ENOENT));
    if (!FollowLinks(path, plan.target, refusal)) return false;

    struct stat old;
    if (::lstat(plan.target.c_str(), &old) != 0) {
        plan.tempFd = CreateTempFile(plan.target, plan.tempPath);
        if (plan.tempFd < 0) return refuse(Reason(errno));
        ::fchmod(plan.tempFd, ModeForNewFile());
        plan.owner = ::geteuid();
        return true;
    }
    if (!S_ISREG(old.st_mode)) return refuse("it is not a regular file");
    // A file made read-only for everyone stays as it is, whoever saves.
    if ((old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return refuse(std::strerror(EACCES));
    // A file that cannot be opened for writing is not written, not even by
    // putting a new file in its place.
    plan.fileFd = OpenExisting(plan.target);
    if (plan.fileFd < 0) return refuse(std::strerror(errno));
    plan.owner = old.st_uid;

    // A new file in its place would not be the same file to everyone who
    // reaches it by another name; but where anyone could have made that
    // name, it gets a new file or nothing.
    plan.mayGoInPlace = old.st_nlink == 1 || !IsSharedFolder(FolderOf(plan.target));
    bool inPlace = old.st_nlink > 1 && plan.mayGoInPlace;
    int error = 0;
    if (!inPlace) {
        plan.tempFd = CreateTempFile(plan.target, plan.tempPath);
        if (plan.tempFd >= 0 && TakeOver(plan.tempFd, plan.fileFd, old)) return true;
        error = errno;
        if (plan.tempFd >= 0) {
            // An owner, group or access list the saver cannot give a new
            // file: the file itself keeps them.
            plan.DropTemp();
            if (!plan.mayGoInPlace) return refuse(kSharedHardLink);
            inPlace = true;
        }
    }
    // No new file can be made in the folder, or it would not be the same
    // file: in place, which needs the old bytes, so the file must be readable.
    if (plan.mayGoInPlace && (inPlace || error == EACCES || error == EPERM)) {
        if (!ReadableAndWritable(plan.fileFd)) return refuse(std::strerror(EACCES));
        if (old.st_size > kInPlaceLimit) return refuse(std::strerror(EFBIG));
        return true;
    }
    return refuse(Reason(error));
}

class TSaveStream : public TStream {
public:
    TSaveStream(std::string path, SavePlan plan)
        : path_(std::move(path)), plan_(std::move(plan)), unwindingAtOpen_(std::uncaught_exceptions()) {}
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
        Outcome outcome = Outcome::Failed;
        for (int attempt = 1; attempt <= kSaveAttempts; ++attempt) {
            outcome = plan_.tempPath.empty() ? WriteInPlace() : WriteAndRename();
            plan_.Release();
            if (outcome != Outcome::Replaced) break;
            // Replaced by another program since it was opened (a text editor
            // saving by rename): saved into the file there now, by the same
            // rules.
            if (!PlanSave(path_, plan_, refusal_)) {
                outcome = Outcome::Failed;
                break;
            }
        }
        if (outcome == Outcome::Replaced) {
            outcome = Outcome::Failed;
            error_ = kKeptReplacing;
        }
        if (outcome == Outcome::Saved) {
            lastSaveFailed = false;
            RemoveLeftovers(plan_.target, plan_.owner);
        } else if (outcome == Outcome::SavedUnsynced) {
            SayFailed(
                "Saved '%s', but its folder could not be synced: %s. The new text is in place and may be lost in a "
                "power cut.\n",
                path_, Reason(error_));
        } else {
            std::string reason = refusal_.empty() ? Reason(error_) : refusal_;
            if (restoreError_) reason += ", and the old text could not be put back: " + Reason(restoreError_);
            ReportSaveFailure(path_, reason);
        }
        writeFailed_ = outcome != Outcome::Saved;
        result_ = outcome == Outcome::Saved;
        return result_;
    }

private:
    enum class Outcome {
        Saved,
        SavedUnsynced,  // in place, but its folder could not be synced
        Replaced,       // the file was no longer the one its name leads to
        Failed,
    };

    const unsigned char* Data() const { return bytes_.Data(); }

    // Keeps the first error.
    Outcome Fail() {
        if (!error_) error_ = errno ? errno : EIO;
        return Outcome::Failed;
    }

    // The rename comes before the close: the lock on the temporary file
    // holds until it has its final name.
    Outcome WriteAndRename() {
        if (!WriteAll(plan_.tempFd, Data(), Size(), 0) || ::fsync(plan_.tempFd) != 0) return Fail();
        if (::rename(plan_.tempPath.c_str(), plan_.target.c_str()) != 0) {
            // A mount point cannot be renamed over, but can be written.
            if (errno != EBUSY || !plan_.mayGoInPlace || !ReadableAndWritable(plan_.fileFd)) return Fail();
            plan_.DropTemp();
            return WriteInPlace();
        }
        plan_.tempPath.clear();  // it is the file now
        const int tempFd = plan_.tempFd;
        plan_.tempFd = -1;
        if (::close(tempFd) != 0) return Fail();
        if (!SyncFolder(FolderOf(plan_.target))) {
            Fail();
            return Outcome::SavedUnsynced;
        }
        return Outcome::Saved;
    }

    Outcome WriteInPlace() {
        // Held from reading the old bytes to the end of the write (or the
        // restore); released when the file is closed.
        switch (TakeLock(plan_.fileFd, LOCK_EX)) {
            case Lock::Held:
            case Lock::NoLocks:
                break;
            case Lock::Busy:
                error_ = kLockedElsewhere;
                return Outcome::Failed;
            case Lock::Failed:
                return Fail();
        }
        if (!NameLeadsTo(path_, plan_.target, plan_.fileFd)) return Outcome::Replaced;
        const InPlaceFailure failure = WriteLockedFile(plan_.fileFd, Data(), Size());
        error_ = failure.error;
        restoreError_ = failure.restoreError;
        const int fileFd = plan_.fileFd;
        plan_.fileFd = -1;
        if (::close(fileFd) != 0 && !error_) return Fail();
        return error_ ? Outcome::Failed : Outcome::Saved;
    }

    void Discard() {
        if (closed_) return;
        closed_ = true;
        plan_.Release();
        writeFailed_ = true;
    }

    std::string path_;  // as the program named it, for the report
    SavePlan plan_;
    int unwindingAtOpen_;
    TRamStream bytes_{std::vector<unsigned char>()};
    bool closed_ = false;
    bool result_ = false;
    int error_ = 0;
    int restoreError_ = 0;   // why a failed save in place could not put the old bytes back
    std::string refusal_;    // why the file there after a replacement could not be saved
};

}  // namespace

TStreamPtr WriteFile(const std::string& path) {
    // A write beyond the process's file size limit then fails with its
    // error instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    SavePlan plan;
    std::string refusal;
    if (!PlanSave(path, plan, refusal)) {
        ReportSaveFailure(path, refusal);
        return nullptr;
    }
    return std::make_shared<TSaveStream>(path, std::move(plan));
}

bool SaveTarget(const std::string& path, std::string& target, std::string& refusal) {
    if (path.empty()) {
        refusal = std::strerror(ENOENT);
        return false;
    }
    return FollowLinks(path, target, refusal);
}

MadeFile CreateFile(const std::string& path, std::string& failure) {
    std::string target;
    if (!SaveTarget(path, target, failure)) return MadeFile::Failed;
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
    SayFailed("Could not save '%s': %s\n", path, reason);
}

bool LastSaveFailed() { return lastSaveFailed; }

void SetSaveStepHook(SaveStepHook hook) { stepHook = hook; }

}  // namespace fw
