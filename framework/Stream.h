// Streams and the file system. Integers are little-endian and signed;
// reading past the end raises StreamReadError ("Error reading from stream").
#pragma once
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace fw {

class TStream {
public:
    virtual ~TStream() = default;
    // Raw transfer; return the number of bytes moved (short at the end).
    virtual int64_t Read(void* buffer, int64_t count) = 0;
    virtual int64_t Write(const void* buffer, int64_t count) = 0;
    virtual int64_t Pos() const = 0;
    virtual int64_t Size() const = 0;
    virtual bool Seek(int64_t position) = 0;
    // Finishes the stream (a file being written is put in place here).
    // Returns false when something could not be written. Safe to call twice.
    virtual bool Close() { return true; }

    bool Eof() const { return Pos() >= Size(); }
    // Reads exactly count bytes or raises StreamReadError.
    void ReadBytes(void* buffer, int64_t count);
    int32_t ReadInt();
    uint8_t ReadByte();
    // Bytes up to LF, a NUL byte or the end; every CR is dropped.
    std::string ReadLine();
    void WriteBytes(const void* buffer, int64_t count);
    void WriteInt(int32_t value);
    void WriteByte(uint8_t value);
    // The bytes of the text (one per character), then CR LF.
    void WriteLine(const std::string& text);
    // True once any write failed.
    bool WriteFailed() const { return writeFailed_; }

protected:
    bool writeFailed_ = false;
};
using TStreamPtr = std::shared_ptr<TStream>;

// A stream over bytes in memory (the "incbin::" files and tests).
class TRamStream : public TStream {
public:
    TRamStream(const unsigned char* data, int64_t size, bool readOnly = true);
    explicit TRamStream(std::vector<unsigned char> owned);
    // A copy would read the other stream's bytes.
    TRamStream(const TRamStream&) = delete;
    TRamStream& operator=(const TRamStream&) = delete;
    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void* buffer, int64_t count) override;
    int64_t Pos() const override { return pos_; }
    int64_t Size() const override { return size_; }
    bool Seek(int64_t position) override;
    const unsigned char* Data() const { return data_; }

private:
    std::vector<unsigned char> owned_;
    const unsigned char* data_;
    bool writable_;  // only a stream on bytes of its own
    int64_t size_;
    int64_t pos_ = 0;
};

// Opens a regular file, or "incbin::" + name for a file embedded in the
// program. Null when it cannot be opened; anything but a regular file (a
// folder, a named pipe, a device) counts as a file that cannot be read, so
// opening never waits.
TStreamPtr ReadFile(const std::string& url);
// Saves a file: the bytes written are kept until Close, which writes them to
// a temporary file renamed over the file, so that a failed save leaves the
// old file whole and the new one keeps the old one's owner, permissions and
// access list. Where a new file could not be the same file to its users (a
// folder that takes no new file, an owner, group or access list the saver
// cannot give it, other hard links, a mount point), Close writes into the
// file itself under a lock, putting the old bytes back when that fails
// (framework/core/FileWrite.cpp). A symbolic link is written through, to
// the file it names, unless another user made it in a shared sticky folder;
// a name ending in "/" names a folder; a file that cannot be opened for
// writing, or has no write permission for anyone, is left as it is. Null
// when the file cannot be saved; the failure has then been reported
// (ReportSaveFailure), as has a failed Close.
TStreamPtr WriteFile(const std::string& path);
// The file that WriteFile(path) would write, by the same rules for links and
// folder names; false with the reason where it would refuse the name.
bool SaveTarget(const std::string& path, std::string& target, std::string& refusal);
// Closes a stream (see TStream::Close).
bool CloseFile(const TStreamPtr& stream);
inline bool CloseStream(const TStreamPtr& stream) { return CloseFile(stream); }

// Says on standard error that a file could not be saved, with the reason
// ("Could not save 'Config.ini': No space left on device"), and marks the
// last save as failed.
void ReportSaveFailure(const std::string& path, const std::string& reason);
// True when the program's last save failed; the program then ends with
// status 1.
bool LastSaveFailed();
// For tests: called with the name of each step of an in-place save ("read",
// "claimed", "written", "cut"), so that a test can end the process there as
// a kill would. Null (the default) for none.
using SaveStepHook = void (*)(const char* step);
void SetSaveStepHook(SaveStepHook hook);

// Free-function forms used by the game code.
inline int32_t ReadInt(const TStreamPtr& s) { return s->ReadInt(); }
inline uint8_t ReadByte(const TStreamPtr& s) { return s->ReadByte(); }
inline std::string ReadLine(const TStreamPtr& s) { return s->ReadLine(); }
inline bool Eof(const TStreamPtr& s) { return s->Eof(); }
inline void WriteInt(const TStreamPtr& s, int32_t v) { s->WriteInt(v); }
inline void WriteByte(const TStreamPtr& s, uint8_t v) { s->WriteByte(v); }
inline void WriteLine(const TStreamPtr& s, const std::string& text) { s->WriteLine(text); }

// Reads the whole file into bytes; false when it cannot be opened or read
// completely, and (errno EFBIG) when it holds more than limit bytes. errno
// is 0 after a failure the system gave no reason for (not a regular file, a
// short read).
bool LoadBytes(const std::string& url, std::vector<unsigned char>& out,
               int64_t limit = std::numeric_limits<int64_t>::max());
// Why LoadBytes failed, from its errno and the limit it was given (a whole
// number of MiB): "it is larger than 4 MiB", the system's reason, or "it
// could not be read whole".
std::string LoadBytesFailure(int error, int64_t limit);
// As LoadBytes for a file (no embedded one), holding a shared lock on it
// while it reads, so that a save in place (which holds the file's exclusive
// lock) is seen before or after, never half-way. A lock that another program
// holds is waited for at most ten seconds; the file is then read unlocked.
bool LoadBytesLocked(const std::string& path, std::vector<unsigned char>& out,
                     int64_t limit = std::numeric_limits<int64_t>::max());

constexpr int FILETYPE_NONE = 0;
constexpr int FILETYPE_FILE = 1;
constexpr int FILETYPE_DIR = 2;
// 0 no such entry, 1 a regular file, 2 a directory.
int FileType(const std::string& path);
// Size in bytes, -1 when the file does not exist.
int64_t FileSize(const std::string& path);
// Makes an empty file where there is none, by the rules of WriteFile for
// links. Never empties a file: one that is there already, or appeared
// meanwhile, is AlreadyThere. Failed gives the reason in failure.
enum class MadeFile { Made, AlreadyThere, Failed };
MadeFile CreateFile(const std::string& path, std::string& failure);
bool DeleteFile(const std::string& path);

// Directory listing: ReadDir opens, NextFile gives one entry name at a time
// ("." and ".." included, in the system's order) and "" at the end.
class TDirectory;
using TDirectoryPtr = std::shared_ptr<TDirectory>;
TDirectoryPtr ReadDir(const std::string& path);  // null when not a directory
std::string NextFile(const TDirectoryPtr& dir);
void CloseDir(const TDirectoryPtr& dir);

}  // namespace fw
