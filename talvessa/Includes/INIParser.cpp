/*
 * Reads single values from INI-style files. SearchInFile opens the file through OpenINIFile and
 * looks for the section header, comparing whole lines without case. It then hands the same stream
 * to SearchValue, which reads on to the key. Each missing file, section or key throws through
 * fw::ThrowRuntimeException with a message naming it.
 */
#include "Includes/INIParser.h"

#include "framework/Fatal.h"
#include "framework/Text.h"
#include "framework/TextFile.h"

namespace {

std::string MissingFileMessage(const std::string& sFile) {
    return "Datei '" + sFile + "' existiert nicht. Bitte installieren Sie das Programm neu.";
}

}  // namespace

fw::TStreamPtr OpenINIFile(const std::string& sFile) {
    // A path that exists but is not a regular file is reported like a missing one.
    const fw::TStreamPtr file = fw::FileType(sFile) == fw::FILETYPE_FILE ? fw::ReadFile(sFile) : nullptr;
    if (!file) fw::ThrowRuntimeException(MissingFileMessage(sFile));
    // Read line by line, a file of a terabyte (a sparse one, say) would keep
    // the game reading for hours.
    if (file->Size() > fw::kSettingsFileLimit)
        fw::ThrowRuntimeException("Datei '" + sFile + "' ist zu gross (mehr als " + fw::SettingsFileLimitText() + ")");
    return file;
}

std::string SearchInFile(const std::string& sSection, const std::string& sSearchTerm, const std::string& sFile) {
    const std::string sHeader = "[" + sSection + "]";
    const fw::TStreamPtr fileINI = OpenINIFile(sFile);

    const std::string sHeaderLower = fw::Lower(sHeader);
    while (!fw::Eof(fileINI)) {
        if (fw::Lower(fw::ReadLine(fileINI)) == sHeaderLower) {
            const std::string sValue = SearchValue(sSearchTerm, fileINI, sFile);
            fw::CloseFile(fileINI);
            return fw::Trim(sValue);
        }
    }
    fw::ThrowRuntimeException("Sektion '" + sHeader + "' in '" + sFile + "' konnte nicht gefunden werden");
}

std::string SearchValue(const std::string& sSearchTerm, const fw::TStreamPtr& fileINI, const std::string& sFile) {
    const std::string sTermLower = fw::Lower(sSearchTerm);
    while (!fw::Eof(fileINI)) {
        const std::string sLine = fw::ReadLine(fileINI);
        // The key is the trimmed text left of the first "=", compared without case, so "Key = v"
        // matches "key".
        if (fw::Lower(fw::Trim(GetLeftPart(sLine))) == sTermLower) return GetValue(sLine);
        // A line opening with "[" ends the section; it is tested only after the key test.
        if (fw::Left(sLine, 1) == "[")
            fw::ThrowRuntimeException("Wert '" + sSearchTerm + "' konnte in dieser Sektion nicht gefunden werden");
    }
    fw::ThrowRuntimeException("Wert '" + sSearchTerm + "' in '" + sFile + "' konnte nicht gefunden werden");
}

// Instr counts from 1 and gives 0 when nothing is found: for "a=b" it gives 2, and Right takes
// 3-2=1 character, "b".
std::string GetValue(const std::string& sLine) {
    const int iPos = fw::Instr(sLine, "=");
    if (iPos == 0) return "";
    return fw::Right(sLine, static_cast<int>(sLine.size()) - iPos);
}

// For "a=b" Instr gives 2, and Left takes one character, "a".
std::string GetLeftPart(const std::string& sLine) {
    const int iPos = fw::Instr(sLine, "=");
    if (iPos == 0) return "";
    return fw::Left(sLine, iPos - 1);
}
