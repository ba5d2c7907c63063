// What the file cases of the end-to-end tests need beyond a plain run: a
// player who is no administrator (a read-only file stops only such a one),
// files of other users and groups, a full disk and other mounts.
#pragma once
#include <cstddef>
#include <string>

#include "tests/e2e/RunProgram.h"

namespace e2e {

bool RunningAsRoot();

// The ordinary user of AsOrdinaryUser and its group.
constexpr unsigned kOrdinaryUser = 65534;
constexpr unsigned kOrdinaryGroup = 65534;
// Another user, neither root nor the ordinary one (daemon), and a group the
// ordinary user is not in (adm), by their numbers on Debian.
constexpr unsigned kAnotherUser = 1;
constexpr unsigned kAnotherGroup = 4;

// The run as an ordinary user: as root, through "runuser -u nobody" and
// without a display (a scripted game then runs on SDL's offscreen driver);
// otherwise as it is. The folders the program uses must be open to that user
// (Share). What the sanitizer pass preloads and its leak suppressions are
// copied into sharedFolder, which that user can read, wherever the build lies.
RunOptions AsOrdinaryUser(RunOptions run, const std::string& sharedFolder);

// Lets the ordinary user of AsOrdinaryUser into a folder or file (mode 0755,
// or 0777 with writable); as root, GiveToOrdinaryUser makes that user the
// owner. Both return false on failure.
bool Share(const std::string& path, bool writable = false);
bool GiveToOrdinaryUser(const std::string& path);
// Gives a file or folder an owner and group (root only); false on failure.
bool GiveTo(const std::string& path, unsigned user, unsigned group);

// A file system of the given type mounted on a folder (root only; Mounted()
// tells), unmounted with what it holds when the object goes. A "ramfs" is
// one that cannot claim room ahead of a write (no fallocate).
class MountedFolder {
public:
    MountedFolder(const std::string& folder, const std::string& type, const std::string& options = "");
    ~MountedFolder();
    MountedFolder(const MountedFolder&) = delete;
    MountedFolder& operator=(const MountedFolder&) = delete;
    bool Mounted() const { return mounted_; }

protected:
    explicit MountedFolder(const std::string& folder) : folder_(folder) {}
    std::string folder_;
    bool mounted_ = false;
};

// A file (or folder) mounted over another one by a bind mount (root only;
// Mounted() tells): the second path then shows the first's file, and cannot
// be renamed over or removed until the object goes.
class BindMount : public MountedFolder {
public:
    BindMount(const std::string& source, const std::string& onto);
};

// A small tmpfs mounted on a folder. Fill() then takes what room is left,
// with a file named "fill".
class FullDisk : public MountedFolder {
public:
    FullDisk(const std::string& folder, int kibibytes);
    void Fill() const;
};

// The number of entries in a folder, a full disk's "fill" not counted.
size_t EntriesBesideFilling(const std::string& folder);

}  // namespace e2e
