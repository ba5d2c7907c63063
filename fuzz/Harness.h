// The fuzz targets: one per loader. Each feeds an input to its loader the way
// the program does and checks what must hold afterwards. The libFuzzer
// programs (scripts/fuzz) and the regression test of the normal suite share
// them.
//
// A target works in the current folder, which must be a scratch folder of its
// own: it writes the files it loads there. An orderly fatal error is an
// outcome, not a fault: in the fuzz build Fatal throws fw::FatalError, which
// the caller catches; elsewhere it ends the process as in the games.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzz {

struct Target {
    const char* name;  // also the folder of its seeds and regression files
    void (*run)(const uint8_t* data, size_t size);
};

const std::vector<Target>& Targets();
// Null for a name that is no target.
const Target* FindTarget(const std::string& name);

// Ends the process with a message when a check fails: a fault found.
void Check(bool ok, const char* what);

// The input with the CRC of every complete PNG chunk, or of every complete
// Ogg page, made right, so that mutations reach past the checksum tests.
std::vector<uint8_t> WithPngChecksums(const uint8_t* data, size_t size);
std::vector<uint8_t> WithOggChecksums(const uint8_t* data, size_t size);

}  // namespace fuzz
