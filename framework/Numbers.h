// Number rules the games rely on.
#pragma once
#include <cstdint>

namespace fw {

// The value every out-of-range or NaN float-to-int conversion gives.
constexpr int32_t kIntIndefinite = INT32_MIN;

// Truncation toward zero; NaN and values outside the int32 range give
// kIntIndefinite, as the processor's own conversion does.
int32_t FloatToInt(double value);
// Integer division truncating toward zero; division by zero (and INT32_MIN / -1)
// gives 0 instead of trapping.
int32_t IntDiv(int32_t a, int32_t b);
// Remainder with the sign of the dividend; a divisor of 0 gives 0.
int32_t Mod(int32_t a, int32_t b);

// The floating remainder, with the sign of the dividend.
double FloatMod(double a, double b);
// -1, 0 or 1 (0 also for NaN).
double FloatSgn(double value);
double FloatAbs(double value);
double FloatPow(double base, double exponent);
double FloatFloor(double value);
double SquareRoot(double value);
double SinDegrees(double degrees);
double CosDegrees(double degrees);
double ACosDegrees(double value);           // 0..180
double ATan2Degrees(double y, double x);    // -180..180

}  // namespace fw
