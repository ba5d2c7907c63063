// Reads one value of an INI file. The file is opened and scanned anew for
// every value; a missing file, section or key ends the program.
#pragma once
#include <string>

#include "framework/Stream.h"

// The trimmed value of a key in a section.
std::string SearchInFile(const std::string& sSection, const std::string& sSearchTerm, const std::string& sFile);
// Reads on from just after the section's header; the value is untrimmed.
std::string SearchValue(const std::string& sSearchTerm, const fw::TStreamPtr& fileINI, const std::string& sFile);
// Text after the first "=", or "" without one.
std::string GetValue(const std::string& sLine);
// Text before the first "=", or "" without one.
std::string GetLeftPart(const std::string& sLine);
// Opens a settings file (the INI files and the list of map packs) for
// reading; a missing one, or one larger than fw::kSettingsFileLimit, ends
// the program with a message naming it.
fw::TStreamPtr OpenINIFile(const std::string& sFile);
