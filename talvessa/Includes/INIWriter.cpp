/*
 * Sets one key in an INI file by loading all its lines into the global list tlInputLines, editing
 * them there and writing the whole list back over the file. WriteCompleteFile clears and fills the
 * list, and WriteInFile takes the list as it finds it, so it is called after the list has been
 * filled. Line order is kept, and the file is rewritten even when nothing changed.
 */
#include "Includes/INIWriter.h"

#include <cerrno>
#include <vector>

#include "Includes/INIParser.h"
#include "framework/Stream.h"
#include "framework/Text.h"
#include "framework/TextFile.h"

fw::TList<TInputPtr> tlInputLines;

// The list holds each line, so the returned pointer may be dropped.
TInputPtr TInput::Create(const std::string& sInput) {
    auto input = std::make_shared<TInput>();
    input->sLine = sInput;
    tlInputLines.AddLast(input);
    return input;
}

void WriteCompleteFile(const std::string& sSection, const std::string& sSearchTerm, const std::string& sValue,
                       const std::string& sFile) {
    // Cleared first, or lines of the file rewritten before would be written into this one.
    tlInputLines.Clear();
    if (fw::FileType(sFile) == fw::FILETYPE_FILE) {
        // Rewriting from a partial read would lose the rest of the file.
        std::vector<unsigned char> bytes;
        // errno tells a file over the size limit apart from other read failures.
        if (!fw::LoadBytesLocked(sFile, bytes, fw::kSettingsFileLimit)) {
            const std::string why =
                errno == EFBIG ? fw::LoadBytesFailure(EFBIG, fw::kSettingsFileLimit) : "it could not be read whole";
            fw::ReportSaveFailure(sFile, why + " and is kept as it is");
            return;
        }
        const auto stream = std::make_shared<fw::TRamStream>(std::move(bytes));
        while (!stream->Eof()) TInput::Create(stream->ReadLine());
    }
    WriteInFile(sSection, sSearchTerm, sValue, sFile);
}

void WriteInFile(const std::string& sSection, const std::string& sSearchTerm, const std::string& sValue,
                 const std::string& sFile) {
    const std::string sHeaderLower = fw::Lower("[" + sSection + "]");
    const std::string sTermLower = fw::Lower(sSearchTerm);
    const std::string sNewLine = sSearchTerm + "=" + sValue;
    // Marks the first header after the target section, where a new key goes so that it stays
    // inside that section.
    fw::TList<TInputPtr>::Link LastPossible;
    bool bHasSection = false, bHasTerm = false, bInSection = false;

    for (const TInputPtr& input : tlInputLines) {
        if (fw::Left(input->sLine, 1) == "[") {
            if (bHasSection && !bHasTerm && !LastPossible) LastPossible = tlInputLines.FindLink(input);
            bInSection = false;
        }
        // Headers are matched as whole lines without case and without trimming.
        if (fw::Lower(input->sLine) == sHeaderLower) {
            bHasSection = true;
            bInSection = true;
            continue;
        }
        // Every matching key in the section is overwritten, so duplicates all take the new value.
        if (bInSection && fw::Lower(fw::Trim(GetLeftPart(input->sLine))) == sTermLower) {
            input->sLine = sNewLine;
            bHasTerm = true;
        }
    }

    if (!bHasSection) {
        TInput::Create("[" + sSection + "]");
        TInput::Create(sNewLine);
    } else if (!bHasTerm) {
        const TInputPtr added = TInput::Create(sNewLine);
        if (LastPossible) {
            tlInputLines.Remove(added);
            tlInputLines.InsertBeforeLink(added, LastPossible);
        }
    }

    const fw::TStreamPtr file = fw::WriteFile(sFile);
    // When the file cannot be opened for writing, nothing is written and nothing is reported.
    if (!file) return;
    for (const TInputPtr& input : tlInputLines) fw::WriteLine(file, input->sLine);
    fw::CloseFile(file);
}
