// Array helpers of the runtime.
#pragma once
#include <cstdint>
#include <vector>

namespace fw {

// Elements from begin up to, not including, end: always end - begin of them
// (none when end <= begin). Positions outside the array give the empty value,
// so a four-entry slice of a three-entry colour ends in 0.
template <typename T>
std::vector<T> ArraySlice(const std::vector<T>& a, int begin, int end) {
    std::vector<T> out;
    if (end <= begin) return out;
    out.reserve(static_cast<std::size_t>(static_cast<int64_t>(end) - begin));
    const int64_t n = static_cast<int64_t>(a.size());
    for (int64_t i = begin; i < end; ++i) out.push_back(i >= 0 && i < n ? a[static_cast<std::size_t>(i)] : T{});
    return out;
}

template <typename T>
std::vector<T> ArrayConcat(const std::vector<T>& a, const std::vector<T>& b) {
    std::vector<T> out(a);
    out.insert(out.end(), b.begin(), b.end());
    return out;
}

}  // namespace fw
