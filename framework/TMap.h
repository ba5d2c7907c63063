// TMap: text keys to text values, kept in ordinal (byte) order.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace fw {

class TMap {
public:
    void Insert(const std::string& key, const std::string& value) { map_[key] = value; }
    bool Contains(const std::string& key) const { return map_.count(key) != 0; }
    // The value, or "" when the key is missing.
    std::string ValueForKey(const std::string& key) const {
        auto it = map_.find(key);
        return it == map_.end() ? std::string() : it->second;
    }
    bool Remove(const std::string& key) { return map_.erase(key) != 0; }
    void Clear() { map_.clear(); }
    std::vector<std::string> Keys() const {
        std::vector<std::string> keys;
        for (const auto& kv : map_) keys.push_back(kv.first);
        return keys;
    }
    std::size_t Count() const { return map_.size(); }

private:
    std::map<std::string, std::string> map_;  // std::string compares bytes as unsigned: ordinal
};
using TMapPtr = std::shared_ptr<TMap>;
inline TMapPtr CreateMap() { return std::make_shared<TMap>(); }

}  // namespace fw
