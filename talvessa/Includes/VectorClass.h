// TVector2D: the game's 2D float vector with a cached length.
#pragma once
#include <memory>
#include <string>

// Declared ahead so that TVector2DPtr can name the class before its body.
class TVector2D;
using TVector2DPtr = std::shared_ptr<TVector2D>;

class TVector2D {
public:
    // A default vector is (0, 0) with length 0, from the member initialisers.
    TVector2D() = default;
    // Also used for short-lived vectors on the stack (the map's draw loop).
    TVector2D(float pX, float pY);

    float Get_X() const { return _fXComponent; }
    void Set_X(float px);
    float Get_Y() const { return _fYComponent; }
    void Set_Y(float py);
    // Returns the cached length, not a fresh computation.
    float Get_Length() const { return _fAbsoluteValue; }
    void PrintValues() const;
    std::string GetValuesAsString() const;

    static TVector2DPtr Create(float pX, float pY);
    static TVector2DPtr Zero();
    float CalcLength() const;
    static float CalcDistance(const TVector2D& pVec1, const TVector2D& pVec2);
    static TVector2DPtr Add(const TVector2D& pVec1, const TVector2D& pVec2);
    static TVector2DPtr Subtract(const TVector2D& pVec1, const TVector2D& pVec2);
    // Returns a new vector; this one is unchanged.
    TVector2DPtr Multiply(float pFactor) const;
    static float ScalarProduct(const TVector2D& pVec1, const TVector2D& pVec2);
    static int AngleBetween(const TVector2D& pVec1, const TVector2D& pVec2);
    static int AreOrthogonal(const TVector2D& pVec1, const TVector2D& pVec2);
    static TVector2DPtr OrthogonalProjection(const TVector2D& pVec1, const TVector2D& pVec2);
    TVector2DPtr Standardise() const;

private:
    float _fXComponent = 0;
    float _fYComponent = 0;
    // Kept equal to the length of the components by the constructor and both setters; it has no
    // setter of its own.
    float _fAbsoluteValue = 0;
};
