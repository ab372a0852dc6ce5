#pragma once

// Three-float vector. Points and directions are row vectors (point x matrix).
// Every operation that writes an out vector may be given this vector or the
// other operand as out.

struct YVector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    YVector3() = default;
    YVector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    void Assign(const YVector3& other) { *this = other; }

    // Copy with each non-zero component negated; zero components give +0.
    YVector3 Negated() const;

    void Add(YVector3& out, const YVector3& other) const;
    void Subtract(YVector3& out, const YVector3& other) const;
    void Scale(YVector3& out, float s) const;
    // out = this x (1 / s).
    void Divide(YVector3& out, float s) const;

    // Scales in place to the given length; a zero vector stays unchanged.
    void SetLength(float length);

    // out = this x other.
    void Cross(YVector3& out, const YVector3& other) const;

    // 0 for the zero vector without taking a square root.
    float Length() const;
};

static_assert(sizeof(YVector3) == 12, "YVector3 is three floats");

YVector3 Vec3Cross(const YVector3& a, const YVector3& b);
