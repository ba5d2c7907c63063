/*
 * Implements TVector2D so that its cached length matches its components: the constructor and both
 * setters recompute it. Every other method only reads components or returns a new shared vector
 * through Create, leaving its inputs unchanged. AngleBetween and Standardise use the cached length
 * instead of computing it again.
 */
#include "Includes/VectorClass.h"

#include "framework/Console.h"
#include "framework/Numbers.h"
#include "framework/Text.h"

// Sums and products are formed in double and rounded to float on storing.

TVector2D::TVector2D(float pX, float pY) : _fXComponent(pX), _fYComponent(pY) {
    // For example, (3, 4) stores a length of 5.
    _fAbsoluteValue = CalcLength();
}

void TVector2D::Set_X(float px) {
    _fXComponent = px;
    // Each setter recomputes the length, so setting both axes computes it twice.
    _fAbsoluteValue = CalcLength();
}

void TVector2D::Set_Y(float py) {
    _fYComponent = py;
    _fAbsoluteValue = CalcLength();
}

void TVector2D::PrintValues() const {
    fw::Print("X-Component: " + fw::StringFromFloat(_fXComponent));
    fw::Print("Y-Component: " + fw::StringFromFloat(_fYComponent));
    fw::Print("Absolute Value: " + fw::StringFromFloat(_fAbsoluteValue));
}

std::string TVector2D::GetValuesAsString() const {
    return "X/Y: " + fw::StringFromFloat(_fXComponent) + " / " + fw::StringFromFloat(_fYComponent) +
           " |vec|: " + fw::StringFromFloat(_fAbsoluteValue);
}

TVector2DPtr TVector2D::Create(float pX, float pY) { return std::make_shared<TVector2D>(pX, pY); }

TVector2DPtr TVector2D::Zero() { return Create(0, 0); }

float TVector2D::CalcLength() const {
    const double x = _fXComponent, y = _fYComponent;
    // Squaring in double keeps large components from overflowing before the root: 3e30 squared is
    // beyond float's range but not double's.
    return static_cast<float>(fw::SquareRoot(x * x + y * y));
}

float TVector2D::CalcDistance(const TVector2D& pVec1, const TVector2D& pVec2) {
    const double dx = static_cast<double>(pVec1._fXComponent) - pVec2._fXComponent;
    const double dy = static_cast<double>(pVec1._fYComponent) - pVec2._fYComponent;
    return static_cast<float>(fw::SquareRoot(dx * dx + dy * dy));
}

TVector2DPtr TVector2D::Add(const TVector2D& pVec1, const TVector2D& pVec2) {
    return Create(static_cast<float>(static_cast<double>(pVec1._fXComponent) + pVec2._fXComponent),
                  static_cast<float>(static_cast<double>(pVec1._fYComponent) + pVec2._fYComponent));
}

TVector2DPtr TVector2D::Subtract(const TVector2D& pVec1, const TVector2D& pVec2) {
    return Create(static_cast<float>(static_cast<double>(pVec1._fXComponent) - pVec2._fXComponent),
                  static_cast<float>(static_cast<double>(pVec1._fYComponent) - pVec2._fYComponent));
}

TVector2DPtr TVector2D::Multiply(float pFactor) const {
    return Create(static_cast<float>(static_cast<double>(pFactor) * _fXComponent),
                  static_cast<float>(static_cast<double>(pFactor) * _fYComponent));
}

float TVector2D::ScalarProduct(const TVector2D& pVec1, const TVector2D& pVec2) {
    return static_cast<float>(static_cast<double>(pVec1._fXComponent) * pVec2._fXComponent +
                              static_cast<double>(pVec1._fYComponent) * pVec2._fYComponent);
}

int TVector2D::AngleBetween(const TVector2D& pVec1, const TVector2D& pVec2) {
    // The cached lengths are float-rounded, so parallel vectors can give a
    // quotient just past +-1; those fall through to -1 like 0/0 does.
    const float t = static_cast<float>(static_cast<double>(ScalarProduct(pVec1, pVec2)) /
                                       (static_cast<double>(pVec1._fAbsoluteValue) * pVec2._fAbsoluteValue));
    // The result is rounded to the nearest whole degree by adding 0.5 and flooring: (1, 0) and (1,
    // 1) give about 45.0 and return 45.
    if (t <= 1.0f && t >= -1.0f) return fw::FloatToInt(fw::FloatFloor(fw::ACosDegrees(t) + 0.5));
    return -1;
}

int TVector2D::AreOrthogonal(const TVector2D& pVec1, const TVector2D& pVec2) {
    // The comparison is exact: (1, 1) and (1, -1) return 1, while (1, 0) and (1e-30, 1) return 0.
    return ScalarProduct(pVec1, pVec2) == 0.0f ? 1 : 0;
}

TVector2DPtr TVector2D::OrthogonalProjection(const TVector2D& pVec1, const TVector2D& pVec2) {
    // pVec2 is normalised twice, once for the scalar and once for the direction: (3, 4) onto (2,
    // 0) gives s = 3 and the vector (3, 0).
    const float s = ScalarProduct(pVec1, *pVec2.Standardise());
    return pVec2.Standardise()->Multiply(s);
}

TVector2DPtr TVector2D::Standardise() const {
    // This is the reciprocal of the cached length; a zero vector gives an infinite factor and NaN
    // components.
    const float f = static_cast<float>(1.0 / static_cast<double>(_fAbsoluteValue));
    return Multiply(f);
}
