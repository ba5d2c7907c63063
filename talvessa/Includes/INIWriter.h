// Sets one key of an INI file by rewriting the whole file.
#pragma once
#include <memory>
#include <string>

#include "framework/TList.h"

// One line of the file being rewritten.
class TInput {
public:
    std::string sLine;
    // Makes the line and appends it to tlInputLines.
    static std::shared_ptr<TInput> Create(const std::string& sInput);
};
using TInputPtr = std::shared_ptr<TInput>;

// The lines of the last rewritten file, in file order.
extern fw::TList<TInputPtr> tlInputLines;

// Loads the file into tlInputLines (a missing file gives no lines), then
// WriteInFile. A file that exists but cannot be read completely is left as it is.
void WriteCompleteFile(const std::string& sSection, const std::string& sSearchTerm, const std::string& sValue,
                       const std::string& sFile);
// Sets the key in the lines of tlInputLines and writes them all to the file.
void WriteInFile(const std::string& sSection, const std::string& sSearchTerm, const std::string& sValue,
                 const std::string& sFile);
