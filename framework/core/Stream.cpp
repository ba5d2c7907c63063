/*
 * Provides byte streams over memory and regular files, plus whole-file loading, file queries and
 * directory listing. TStream's typed helpers are built on the virtual Read and Write: a short read
 * throws StreamReadError, while a short write only sets writeFailed_. Names starting with
 * "incbin::" resolve through EmbeddedFileData to TRamStreams over embedded bytes; any other name
 * is opened only if it is a regular file. LoadBytesLocked reads under a shared lock and waits in
 * vain at most once per file, remembered by device and inode.
 */
#include "framework/Stream.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>
#include <utility>

#include "framework/Embedded.h"
#include "framework/Fatal.h"
#include "framework/core/FileSave.h"

namespace fw {

// ---------------------------------------------------------------------------
// TStream helpers

void TStream::ReadBytes(void* buffer, int64_t count) {
    // A zero or negative count reads nothing and never throws.
    if (count <= 0) return;
    // All or nothing from the caller's view: a partial read still throws, and the bytes it got are
    // already consumed from the stream.
    if (Read(buffer, count) != count) throw StreamReadError();
}

int32_t TStream::ReadInt() {
    unsigned char b[4];
    ReadBytes(b, 4);
    // Little-endian order: bytes 01 00 00 00 give 1, and FF FF FF FF give -1 after the cast.
    const uint32_t v = static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
                       (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
    return static_cast<int32_t>(v);
}

uint8_t TStream::ReadByte() {
    uint8_t b = 0;
    ReadBytes(&b, 1);
    return b;
}

std::string TStream::ReadLine() {
    std::string line;
    unsigned char c = 0;
    // The line ends at a newline, a zero byte or the end of the stream, and a carriage return
    // anywhere is dropped, so "ab\r\n" gives "ab". The end of the stream and an empty line both
    // return an empty string.
    while (Read(&c, 1) == 1) {
        if (c == '\n' || c == 0) break;
        if (c != '\r') line += static_cast<char>(c);
    }
    return line;
}

void TStream::WriteBytes(const void* buffer, int64_t count) {
    if (count <= 0) return;
    // Nothing is thrown here; the failure is only recorded in writeFailed_.
    if (Write(buffer, count) != count) writeFailed_ = true;
}

void TStream::WriteInt(int32_t value) {
    const uint32_t v = static_cast<uint32_t>(value);
    // Written in the same little-endian order that ReadInt expects.
    const unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
    WriteBytes(b, 4);
}

void TStream::WriteByte(uint8_t value) { WriteBytes(&value, 1); }

void TStream::WriteLine(const std::string& text) {
    std::string bytes = text;
    // Always ends with CRLF; ReadLine also accepts a bare LF.
    bytes += "\r\n";
    WriteBytes(bytes.data(), static_cast<int64_t>(bytes.size()));
}

// ---------------------------------------------------------------------------
// TRamStream

TRamStream::TRamStream(const unsigned char* data, int64_t size, bool readOnly)
    : data_(data), writable_(!readOnly), size_(data && size > 0 ? size : 0) {
    // Null data or a non-positive size gives an empty stream. A writable stream copies the bytes,
    // so the caller's buffer is never changed.
    if (writable_) {
        // A writable stream works on a copy of its own, which may grow.
        owned_.assign(data, data + size_);
        // Read goes through data_, so it has to point at the copy.
        data_ = owned_.data();
    }
}

// Takes over the vector, whose bytes become the stream's contents, and the stream is writable.
TRamStream::TRamStream(std::vector<unsigned char> owned)
    : owned_(std::move(owned)), data_(owned_.data()), writable_(true), size_(static_cast<int64_t>(owned_.size())) {}

int64_t TRamStream::Read(void* buffer, int64_t count) {
    if (count <= 0 || pos_ >= size_) return 0;
    // Copies at most what remains: asking for 10 bytes at pos 6 of 12 returns 6 and leaves pos at
    // 12.
    const int64_t n = count < size_ - pos_ ? count : size_ - pos_;
    std::memcpy(buffer, data_ + pos_, static_cast<size_t>(n));
    pos_ += n;
    return n;
}

int64_t TRamStream::Write(const void* buffer, int64_t count) {
    // Borrowed bytes are read-only.
    if (count <= 0 || !writable_) return 0;
    // Writing past the end grows the buffer; below the end, bytes are overwritten in place.
    if (pos_ + count > static_cast<int64_t>(owned_.size())) owned_.resize(static_cast<size_t>(pos_ + count));
    std::memcpy(owned_.data() + pos_, buffer, static_cast<size_t>(count));
    // The resize may have moved the storage, so data_ is refreshed after every write.
    data_ = owned_.data();
    pos_ += count;
    if (pos_ > size_) size_ = pos_;
    return count;
}

bool TRamStream::Seek(int64_t position) {
    // Seeking to exactly size_ is allowed; reads from there return 0 and writes append.
    if (position < 0 || position > size_) return false;
    pos_ = position;
    return true;
}

// ---------------------------------------------------------------------------
// Files

namespace {

// sizeof counts the terminating zero, hence the "- 1" wherever the length of this prefix is used.
const char kIncbinPrefix[] = "incbin::";

class TFileReadStream : public TStream {
public:
    TFileReadStream(std::FILE* file, int64_t size) : file_(file), size_(size) {}
    ~TFileReadStream() override { TFileReadStream::Close(); }

    int64_t Read(void* buffer, int64_t count) override {
        if (!file_ || count <= 0) return 0;
        const size_t n = std::fread(buffer, 1, static_cast<size_t>(count), file_);
        pos_ += static_cast<int64_t>(n);
        return static_cast<int64_t>(n);
    }
    int64_t Write(const void*, int64_t) override { return 0; }
    int64_t Pos() const override { return pos_; }
    int64_t Size() const override { return size_; }
    bool Seek(int64_t position) override {
        if (!file_ || position < 0 || position > size_) return false;
        if (fseeko(file_, static_cast<off_t>(position), SEEK_SET) != 0) return false;
        pos_ = position;
        return true;
    }
    // A second call does nothing, and the result is true whatever fclose returns.
    bool Close() override {
        if (file_) std::fclose(file_);
        file_ = nullptr;
        return true;
    }

private:
    std::FILE* file_;
    int64_t size_;
    int64_t pos_ = 0;
};

bool StatPath(const std::string& path, struct stat& st) { return ::stat(path.c_str(), &st) == 0; }

}  // namespace

TStreamPtr ReadFile(const std::string& url) {
    if (url.compare(0, sizeof kIncbinPrefix - 1, kIncbinPrefix) == 0) {
        const unsigned char* data = nullptr;
        std::size_t length = 0;
        if (!EmbeddedFileData(url.substr(sizeof kIncbinPrefix - 1), data, length)) return nullptr;
        return std::make_shared<TRamStream>(data, static_cast<int64_t>(length));
    }
    // Without O_NONBLOCK, opening a named pipe would wait for a writer.
    const int fd = ::open(url.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st;
    // Directories, devices and pipes are refused, so only regular files get a stream.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // On success the FILE owns fd, so fd is closed by hand only on the failure paths.
    std::FILE* file = ::fdopen(fd, "rb");
    if (!file) {
        ::close(fd);
        return nullptr;
    }
    return std::make_shared<TFileReadStream>(file, static_cast<int64_t>(st.st_size));
}

bool CloseFile(const TStreamPtr& stream) { return stream ? stream->Close() : false; }

namespace {

// Files whose lock another program held for a whole wait: read at once from
// then on, so that a run that reads one file several times waits for it once.
std::mutex waitsGuard;
std::set<std::pair<dev_t, ino_t>> waitedInVain;

// Returns zero seconds for a file already noted, otherwise the full wait. The key is device and
// inode, so other paths to the same file share one entry.
int ReadLockWait(const struct stat& file) {
    const std::lock_guard<std::mutex> hold(waitsGuard);
    return waitedInVain.count({file.st_dev, file.st_ino}) ? 0 : saving::kLockWaitSeconds;
}

void NoteWaitInVain(const struct stat& file) {
    const std::lock_guard<std::mutex> hold(waitsGuard);
    waitedInVain.insert({file.st_dev, file.st_ino});
}

// Reads a regular file whole, by its size when read; with shared, under a
// shared lock taken where it can be (see LoadBytesLocked).
bool LoadFileBytes(const std::string& path, std::vector<unsigned char>& out, int64_t limit, bool shared) {
    out.clear();
    errno = 0;  // stays 0 when no call of the system failed
    // Without O_NONBLOCK, opening a named pipe would wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (ok && shared) {
        // Busy, failed or not kept by the file system: read all the same.
        if (saving::TakeLock(fd, LOCK_SH, ReadLockWait(st)) == saving::Lock::Busy) NoteWaitInVain(st);
        errno = 0;
        ok = ::fstat(fd, &st) == 0;  // the size a save in place left
    }
    // Checked after locking, so the limit applies to the size that is actually read.
    if (ok && st.st_size > limit) {
        errno = EFBIG;
        ok = false;
    }
    if (ok) {
        out.resize(static_cast<size_t>(st.st_size));
        for (size_t done = 0; ok && done < out.size();) {
            // pread at explicit offsets, retried on EINTR. For example, a 10-byte file might be
            // read as 6 bytes and then 4.
            const ssize_t n = ::pread(fd, out.data() + done, out.size() - done, static_cast<off_t>(done));
            if (n < 0 && errno == EINTR) continue;
            if (n == 0) errno = 0;  // shorter than its size: not read whole
            ok = n > 0;
            if (ok) done += static_cast<size_t>(n);
        }
    }
    // close may change errno, so the read's error is saved and restored for LoadBytesFailure.
    const int error = errno;
    ::close(fd);  // the bytes are read: closing cannot lose them
    errno = error;
    // On any failure out is left empty, never partly filled.
    if (!ok) out.clear();
    return ok;
}

}  // namespace

bool LoadBytes(const std::string& url, std::vector<unsigned char>& out, int64_t limit) {
    // Plain paths are read directly and without a lock; only incbin names go through a stream.
    if (url.compare(0, sizeof kIncbinPrefix - 1, kIncbinPrefix) != 0) return LoadFileBytes(url, out, limit, false);
    out.clear();
    errno = 0;
    TStreamPtr stream = ReadFile(url);
    if (!stream) return false;
    const int64_t size = stream->Size();
    if (size > limit) {
        errno = EFBIG;
        return false;
    }
    out.resize(static_cast<size_t>(size));
    // The embedded data is read in one call, and a size of 0 succeeds with out left empty.
    const bool ok = size == 0 || stream->Read(out.data(), size) == size;
    stream->Close();
    if (!ok) out.clear();
    return ok;
}

bool LoadBytesLocked(const std::string& path, std::vector<unsigned char>& out, int64_t limit) {
    return LoadFileBytes(path, out, limit, true);
}

std::string LoadBytesFailure(int error, int64_t limit) {
    // limit >> 20 rounds down to whole MiB, so a limit of 3 MiB plus one byte shows as 3.
    if (error == EFBIG) return "it is larger than " + std::to_string(limit >> 20) + " MiB";
    // An error of 0 means no system call failed, so the file was shorter than its size.
    return error ? std::strerror(error) : "it could not be read whole";
}

int FileType(const std::string& path) {
    struct stat st;
    if (!StatPath(path, st)) return FILETYPE_NONE;
    if (S_ISDIR(st.st_mode)) return FILETYPE_DIR;
    // Anything else, such as a device or a socket, counts as no file.
    if (S_ISREG(st.st_mode)) return FILETYPE_FILE;
    return FILETYPE_NONE;
}

int64_t FileSize(const std::string& path) {
    struct stat st;
    if (!StatPath(path, st)) return -1;
    // Gives -1 when the path cannot be stat'ed and 0 for anything that is not a regular file, so a
    // directory and an empty file both give 0.
    return S_ISREG(st.st_mode) ? static_cast<int64_t>(st.st_size) : 0;
}

bool DeleteFile(const std::string& path) { return ::unlink(path.c_str()) == 0; }

// ---------------------------------------------------------------------------
// Directory listing

class TDirectory {
public:
    explicit TDirectory(DIR* dir) : dir_(dir) {}
    ~TDirectory() { Close(); }
    TDirectory(const TDirectory&) = delete;
    TDirectory& operator=(const TDirectory&) = delete;

    std::string Next() {
        if (!dir_) return std::string();
        const dirent* entry = ::readdir(dir_);
        // Entries come in readdir order, "." and ".." included. An empty string marks the end or a
        // closed listing.
        return entry ? std::string(entry->d_name) : std::string();
    }
    void Close() {
        if (dir_) ::closedir(dir_);
        // Set to null so that a second Close, or the destructor, does nothing.
        dir_ = nullptr;
    }

private:
    DIR* dir_;
};

TDirectoryPtr ReadDir(const std::string& path) {
    DIR* dir = ::opendir(path.c_str());
    if (!dir) return nullptr;
    return std::make_shared<TDirectory>(dir);
}

// A null directory gives an empty string, the same as the end of a listing.
std::string NextFile(const TDirectoryPtr& dir) { return dir ? dir->Next() : std::string(); }

void CloseDir(const TDirectoryPtr& dir) {
    if (dir) dir->Close();
}

}  // namespace fw
