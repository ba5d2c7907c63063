#include "framework/Numbers.h"

#include <cmath>
#include <numbers>

namespace fw {

namespace {
constexpr double kDegToRad = std::numbers::pi / 180.0;
constexpr double kRadToDeg = 180.0 / std::numbers::pi;
}  // namespace

int32_t FloatToInt(double value) {
    // Only values whose truncation fits in int32 convert; the rest (NaN
    // included, which fails both tests) give the indefinite value instead of
    // undefined behaviour.
    if (value > -2147483649.0 && value < 2147483648.0) return static_cast<int32_t>(value);
    return kIntIndefinite;
}

int32_t IntDiv(int32_t a, int32_t b) {
    if (b == 0 || (b == -1 && a == INT32_MIN)) return 0;
    return a / b;
}

int32_t Mod(int32_t a, int32_t b) {
    // b == -1 always leaves 0 and keeps INT32_MIN % -1 from trapping.
    if (b == 0 || b == -1) return 0;
    return a % b;
}

double FloatMod(double a, double b) { return std::fmod(a, b); }
double FloatSgn(double value) { return value > 0 ? 1.0 : (value < 0 ? -1.0 : 0.0); }
double FloatAbs(double value) { return std::fabs(value); }
double FloatPow(double base, double exponent) { return std::pow(base, exponent); }
double FloatFloor(double value) { return std::floor(value); }
double SquareRoot(double value) { return std::sqrt(value); }
double SinDegrees(double degrees) { return std::sin(degrees * kDegToRad); }
double CosDegrees(double degrees) { return std::cos(degrees * kDegToRad); }
double ACosDegrees(double value) { return std::acos(value) * kRadToDeg; }
double ATan2Degrees(double y, double x) { return std::atan2(y, x) * kRadToDeg; }

}  // namespace fw
