// Which file a save writes: symbolic links followed by the rule the system
// applies to links in shared folders when asked to (fs.protected_symlinks),
// whatever that setting says, and names that end as a folder's.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <vector>

#include "framework/Text.h"
#include "framework/core/FileSave.h"

namespace fw::saving {

namespace {

constexpr int kLinkLimit = 40;  // as the system's own limit on links in a path

bool Shared(const struct stat& folder) { return (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH); }

// In a shared folder a link is followed only when it is the user's own or
// the folder owner's: anyone could have planted it there.
bool MayFollow(const struct stat& link, const std::string& folder) {
    struct stat dir;
    if (::stat(folder.c_str(), &dir) != 0) return false;
    return !Shared(dir) || link.st_uid == ::geteuid() || link.st_uid == dir.st_uid;
}

// The errno the system gives for creating a file by a name that ends as a
// folder's and leads to nothing: "out.mmp/" is a folder that cannot be made
// by saving (EISDIR), "out.mmp/." one that is not there (ENOENT). 0 for a
// name that ends as a file's.
int FolderEnding(const std::string& name) {
    if (name.ends_with('/')) return EISDIR;
    if (name == "." || name.ends_with("/.")) return ENOENT;
    return 0;
}

}  // namespace

std::string FolderOf(const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? "." : folder;
}

std::string NameOf(const std::string& path) { return std::filesystem::path(path).filename().string(); }

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

bool IsSharedFolder(const std::string& folder) {
    struct stat dir;
    return ::stat(folder.c_str(), &dir) == 0 && Shared(dir);
}

bool FollowLinks(const std::string& path, std::string& target, std::string& refusal) {
    std::vector<std::string> rest;  // the components still to walk, the next one last
    // Set while the last component must be a folder: the name, or the link
    // that stands for its last component, ends in "/" or "/.".
    int folderEnding = 0;
    auto push = [&](const std::string& part) {
        if (rest.empty()) folderEnding = FolderEnding(part) ? FolderEnding(part) : folderEnding;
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
    if (folderEnding) {
        // A folder is left for the caller to find no regular file; anything
        // else is refused as the system refuses it.
        struct stat st;
        int error = 0;
        if (::lstat(target.c_str(), &st) != 0) {
            error = errno == ENOENT ? folderEnding : errno;
        } else if (!S_ISDIR(st.st_mode)) {
            error = ENOTDIR;
        }
        if (error) {
            refusal = std::strerror(error);
            return false;
        }
    }
    return true;
}

bool NameLeadsTo(const std::string& path, const std::string& target, int fd) {
    std::string now, refusal;
    struct stat named, held;
    return FollowLinks(path, now, refusal) && now == target && ::lstat(now.c_str(), &named) == 0 &&
           ::fstat(fd, &held) == 0 && SameFile(named, held);
}

}  // namespace fw::saving
