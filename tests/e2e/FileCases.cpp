#include "tests/e2e/FileCases.h"

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace e2e {

bool RunningAsRoot() { return ::geteuid() == 0; }

namespace {

// A copy of the file in the folder, open to every user; the path itself when
// it cannot be copied.
std::string SharedCopy(const std::string& path, const std::string& folder) {
    const std::filesystem::path copy = std::filesystem::path(folder) / std::filesystem::path(path).filename();
    std::error_code error;
    std::filesystem::copy_file(path, copy, std::filesystem::copy_options::overwrite_existing, error);
    if (error) return path;
    ::chmod(copy.c_str(), 0755);
    return copy.string();
}

}  // namespace

RunOptions AsOrdinaryUser(RunOptions run, const std::string& sharedFolder) {
    if (!RunningAsRoot()) return run;
    // No X server of its own: that user could not reach the test's, and one
    // started for it outlived its run when several such runs met. A scripted
    // run without a display draws on SDL's offscreen driver.
    run.unset.insert(run.unset.end(), {"DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "SDL_VIDEODRIVER"});
    run.environment.erase("SDL_VIDEODRIVER");
    if (const char* preload = std::getenv("LD_PRELOAD"); preload && *preload && !run.environment.count("LD_PRELOAD"))
        run.environment["LD_PRELOAD"] = SharedCopy(preload, sharedFolder);
    const char* lsan = std::getenv("LSAN_OPTIONS");
    std::string options = run.environment.count("LSAN_OPTIONS") ? run.environment["LSAN_OPTIONS"] : lsan ? lsan : "";
    const std::string key = "suppressions=";
    if (const size_t at = options.find(key); at != std::string::npos) {
        const size_t from = at + key.size(), to = std::min(options.find(':', from), options.size());
        options.replace(from, to - from, SharedCopy(options.substr(from, to - from), sharedFolder));
        run.environment["LSAN_OPTIONS"] = options;
    }
    std::vector<std::string> arguments = {"-u", "nobody", "--"};
    arguments.push_back(run.executable);
    arguments.insert(arguments.end(), run.arguments.begin(), run.arguments.end());
    run.executable = "/usr/sbin/runuser";
    run.arguments = arguments;
    return run;
}

bool Share(const std::string& path, bool writable) { return ::chmod(path.c_str(), writable ? 0777 : 0755) == 0; }

bool GiveToOrdinaryUser(const std::string& path) {
    return !RunningAsRoot() || GiveTo(path, kOrdinaryUser, kOrdinaryGroup);
}

bool GiveTo(const std::string& path, unsigned user, unsigned group) { return ::chown(path.c_str(), user, group) == 0; }

MountedFolder::MountedFolder(const std::string& folder, const std::string& type, const std::string& options)
    : folder_(folder) {
    if (!RunningAsRoot()) return;
    mounted_ = ::mount(type.c_str(), folder.c_str(), type.c_str(), 0, options.c_str()) == 0;
}

BindMount::BindMount(const std::string& source, const std::string& onto) : MountedFolder(onto) {
    if (!RunningAsRoot()) return;
    mounted_ = ::mount(source.c_str(), onto.c_str(), nullptr, MS_BIND, nullptr) == 0;
}

MountedFolder::~MountedFolder() {
    if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
}

FullDisk::FullDisk(const std::string& folder, int kibibytes)
    : MountedFolder(folder, "tmpfs", "size=" + std::to_string(kibibytes) + "k") {}

namespace {

const char kFillName[] = "fill";

}  // namespace

void FullDisk::Fill() const {
    std::ofstream fill(folder_ + "/" + kFillName, std::ios::binary);
    const std::string block(1024, '\0');
    // Stops at the first block that does not fit; then byte by byte.
    while (fill.write(block.data(), static_cast<std::streamsize>(block.size())) && fill.flush()) {
    }
    fill.clear();
    while (fill.put('\0') && fill.flush()) {
    }
}

size_t EntriesBesideFilling(const std::string& folder) {
    size_t entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) entries += entry.path().filename() != kFillName;
    return entries;
}

}  // namespace e2e
