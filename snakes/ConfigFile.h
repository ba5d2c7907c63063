// Config.ini: the settings file of snakes, read whole into sections of
// key/value pairs and written back whole, only when something was changed.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class ConfigFile;
using ConfigFilePtr = std::shared_ptr<ConfigFile>;

class ConfigFile {
public:
    // A section's pairs in file order; a "|" in a key or value is kept as
    // it is, through reading, writing and reading again.
    using Pairs = std::vector<std::pair<std::string, std::string>>;

    std::string FileName;
    // Section name to its pairs, in ordinal name order; null after Close.
    std::unique_ptr<std::map<std::string, Pairs>> Data = std::make_unique<std::map<std::string, Pairs>>();
    int changed = 0;

    // The section's keys and values as one list in file order, each split
    // at every "|" (key, value, key, value, ... where none holds one); one
    // empty text for a missing or empty section.
    std::vector<std::string> GetHeaderData(const std::string& section) const;
    // The value of the first pair with that key; "" when section or key is missing.
    std::string ReadEntry(const std::string& section, const std::string& key) const;
    // Sets every pair of that key (or adds one, or the section) and marks the
    // file changed. Returns 0.
    int WriteData(const std::string& section, const std::string& key, const std::string& value);

    // Writes the file if changed, then empties the object. Returns 0.
    static int Close(const ConfigFilePtr& cfg);
    // Reads the file; a missing file is created empty, and one that cannot
    // be made is said once on standard error and read as empty.
    static ConfigFilePtr LoadConfig(const std::string& path);

private:
    // Why the file, which exists, could not be read as text ("" when it
    // could): writing it back would lose what could not be read, so Close
    // leaves it alone.
    std::string unreadable_;
};

// The key code of a key name ("KEY_LEFT" -> 37, any case); 0 when unknown.
int KeyCode(const std::string& name);
// The first name of a key code in table order; "" when none.
std::string KeyName(int code);
