// The parts of saving a file that FileWrite.cpp puts together (its opening
// comment tells how a save works): the rules for names, links and shared
// folders (FileNames.cpp), locks and temporary files (FileLocks.cpp), and
// the write into the file itself (FileInPlace.cpp).
#pragma once
#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace fw::saving {

// Reasons of our own beside the system's errno values, for Reason().
constexpr int kLockedElsewhere = -1;  // another program held its lock too long
constexpr int kKeptReplacing = -2;    // replaced again and again while being saved
// "it is locked by another program", or the system's text for an errno value.
std::string Reason(int error);

// For tests (SetSaveStepHook): a save in place reached the named step.
void Step(const char* name);

// --- Names, links and shared folders (FileNames.cpp)

std::string FolderOf(const std::string& path);
std::string NameOf(const std::string& path);
bool SameFile(const struct stat& a, const struct stat& b);
// A folder everyone may write to where only an entry's owner may remove it
// (sticky, as /tmp): anyone may have put a link there.
bool IsSharedFolder(const std::string& folder);
// The file a save of the path writes: every symbolic link followed, except
// one that another user made in a shared folder; a link that names nothing
// yet gives the path of the file to create. A name that ends as a folder's
// ("maps/", "maps/.") must lead to a folder. False with the reason.
bool FollowLinks(const std::string& path, std::string& target, std::string& refusal);
// Whether the path still leads to the open file, by the same rules.
bool NameLeadsTo(const std::string& path, const std::string& target, int fd);

// --- Locks and temporary files (FileLocks.cpp)

// How long a lock that another program holds is waited for.
constexpr int kLockWaitSeconds = 10;
enum class Lock {
    Held,     // taken
    NoLocks,  // the file system keeps none: go on without
    Busy,     // another program held it for kLockWaitSeconds
    Failed,   // errno says why
};
// Takes a lock (LOCK_SH or LOCK_EX) on the open file, waiting at most
// waitSeconds for another program's lock to go.
Lock TakeLock(int fd, int operation, int waitSeconds = kLockWaitSeconds);
// A temporary file "<target>.saving-XXXXXX", locked for as long as it is
// open. -1 with errno on failure (kLockedElsewhere for a lock held too
// long), and then no file of it is left and tempPath is empty.
int CreateTempFile(const std::string& target, std::string& tempPath);
// Removes the temporary files that killed saves of the target left: made by
// the saver or given to the file's owner, and no longer locked.
void RemoveLeftovers(const std::string& target, uid_t fileOwner);

// --- The write into the file itself (FileInPlace.cpp)

constexpr int64_t kInPlaceLimit = int64_t{64} << 20;  // the old bytes are held in memory
// Whether the file is open for reading and writing, as a save in place needs.
bool ReadableAndWritable(int fd);
// Writes the bytes at offset; done counts how many of them reached the file.
bool WriteAll(int fd, const unsigned char* data, int64_t size, int64_t offset, int64_t* done = nullptr);
struct InPlaceFailure {
    int error = 0;         // why the save failed, 0 when it did not
    int restoreError = 0;  // why the old bytes could not be put back
};
// Writes the bytes over the file, which the caller holds locked: reads the
// old bytes, drops special mode bits, claims room, writes, cuts and syncs,
// and puts back what it changed when any of that fails.
InPlaceFailure WriteLockedFile(int fd, const unsigned char* data, int64_t size);

}  // namespace fw::saving
