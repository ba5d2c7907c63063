// Array helpers of the runtime.
#pragma once
#include <algorithm>
#include <vector>

namespace fw {

// Elements from begin up to, not including, end; bounds are clamped.
template <typename T>
std::vector<T> ArraySlice(const std::vector<T>& a, int begin, int end) {
    const int n = static_cast<int>(a.size());
    begin = std::clamp(begin, 0, n);
    end = std::clamp(end, begin, n);
    return std::vector<T>(a.begin() + begin, a.begin() + end);
}

template <typename T>
std::vector<T> ArrayConcat(const std::vector<T>& a, const std::vector<T>& b) {
    std::vector<T> out(a);
    out.insert(out.end(), b.begin(), b.end());
    return out;
}

}  // namespace fw
