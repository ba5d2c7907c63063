#include "ConfigFile.h"

#include <vector>

#include "framework/Console.h"
#include "framework/KeyCodes.h"
#include "framework/Stream.h"
#include "framework/TextFile.h"
#include "framework/Text.h"

std::vector<std::string> ConfigFile::GetHeaderData(const std::string& section) const {
    if (!Data) return {""};
    auto it = Data->find(section);
    if (it == Data->end() || it->second.empty()) return {""};
    std::vector<std::string> parts;
    for (const auto& [key, value] : it->second) {
        for (const std::string& part : fw::StringSplit(key, "|")) parts.push_back(part);
        for (const std::string& part : fw::StringSplit(value, "|")) parts.push_back(part);
    }
    return parts;
}

std::string ConfigFile::ReadEntry(const std::string& section, const std::string& key) const {
    if (!Data) return "";
    auto it = Data->find(section);
    if (it == Data->end()) return "";
    for (const auto& [k, v] : it->second)
        if (k == key) return v;
    return "";
}

int ConfigFile::WriteData(const std::string& section, const std::string& key, const std::string& value) {
    if (!Data) return 0;
    Pairs& pairs = (*Data)[section];
    bool found = false;
    for (auto& [k, v] : pairs)
        if (k == key) {
            v = value;
            found = true;
        }
    if (!found) pairs.emplace_back(key, value);
    changed = 1;
    return 0;
}

int ConfigFile::Close(const ConfigFilePtr& cfg) {
    if (!cfg || !cfg->Data) return 0;
    if (cfg->changed == 1 && !cfg->unreadable_.empty()) {
        fw::ReportSaveFailure(cfg->FileName, "it could not be read (" + cfg->unreadable_ + ") and is kept as it is");
    } else if (cfg->changed == 1) {
        // WriteFile puts the new text in place only when it is complete.
        fw::TStreamPtr out = fw::WriteFile(cfg->FileName);
        if (out) {
            for (const auto& [name, pairs] : *cfg->Data) {
                out->WriteLine("[" + name + "]");
                // A key starting with "[" would read back as a section line;
                // keys are trimmed on reading, so a blank before it is enough.
                for (const auto& [key, value] : pairs)
                    out->WriteLine((key.starts_with('[') ? " " : "") + key + " = " + value);
                out->WriteLine("");
            }
            fw::CloseFile(out);
        }
    }
    cfg->Data.reset();
    return 0;
}

ConfigFilePtr ConfigFile::LoadConfig(const std::string& path) {
    auto cfg = std::make_shared<ConfigFile>();
    cfg->FileName = path;
    // A file that is there but unreadable starts with what could be made of
    // it and is kept as it is; that, like a file that cannot be made, is said
    // once, though settings are loaded several times a run.
    fw::TextFile file = fw::ReadTextFile(path);
    if (!file.exists) {
        std::string why;
        switch (fw::CreateFile(path, why)) {
            case fw::MadeFile::Made:
                break;
            case fw::MadeFile::AlreadyThere:  // made by someone else meanwhile
                file = fw::ReadTextFile(path);
                break;
            case fw::MadeFile::Failed:
                fw::WarnOnce("Cannot create '" + path + "': " + why + ". The game starts with empty settings.");
                break;
        }
    }
    if (file.exists && !file.readable) cfg->unreadable_ = file.problem;
    std::string section;
    Pairs pairs;
    auto store = [&] {
        if (!section.empty()) (*cfg->Data)[section] = pairs;  // a repeated section replaces the earlier one
    };
    for (const std::string& line : file.lines) {
        const int length = static_cast<int>(line.size());
        if (!line.empty() && line[0] == '[') {
            store();
            section = fw::StringSlice(line, 1, length - 1);
            pairs.clear();
        } else if (length >= 2) {
            const int p = fw::StringFind(line, "=");
            const std::string key = p > 0 ? fw::Trim(fw::StringSlice(line, 0, p)) : "";
            const std::string value = p < 0 ? fw::Trim(line) : fw::Trim(fw::StringSlice(line, p + 1, length));
            pairs.emplace_back(key, value);
        }
    }
    store();
    return cfg;
}

int KeyCode(const std::string& name) { return fw::KeyCodeFromName(fw::Upper(name)); }

std::string KeyName(int code) {
    for (const fw::KeyNameEntry& entry : fw::KeyNameTable())
        if (entry.code == code) return entry.name;
    return "";
}
