/*
 * Converts positions, axes and rotations between four coordinate systems and a standard
 * right-handed frame with Z up and forward +Y. Each system is a stateless object that pairs one of
 * two rotation bases with its own axis mapping. Callers get one by id, or use the runtime system
 * chosen through SelectCoordinateSystem, for which CoordSys falls back to the default. Going from
 * one system to another takes two steps, ConvertToStandard on the source and ConvertFromStandard
 * on the target.
 */
#include "terrain/trees/coordinate_system.h"

#include <cmath>

namespace Arbor {

namespace {

// R M for a rotation block r (3x3, row by row) acting on the first three
// rows of a size x size matrix; the fourth row of a 4x4 matrix stays.
void PreMultiply3(float* m, int32_t size, const float r[9])
{
    // The products are gathered here first, since each new row needs all three old rows and
    // writing in place would spoil them. The four columns limit size to 3 or 4.
    float rows[3][4] = {};
    for (int32_t i = 0; i < 3; ++i) {
        for (int32_t j = 0; j < size; ++j) {
            float sum = 0.0f;
            for (int32_t k = 0; k < 3; ++k)
                sum += r[i * 3 + k] * m[k * size + j];
            rows[i][j] = sum;
        }
    }
    for (int32_t i = 0; i < 3; ++i) {
        for (int32_t j = 0; j < size; ++j)
            m[i * size + j] = rows[i][j];
    }
}

} // namespace

void RotateRowsAboutZ(float* matrix, int32_t size, float angle)
{
    const float c = std::cos(angle), s = std::sin(angle);
    // At 90 degrees c is 0 and s is 1, so the new row 0 is the old row 1 and the new row 1 is the
    // negated old row 0. Applied to the identity, row 0 becomes (0, 1, 0). The angle is in
    // radians.
    const float r[9] = {c, s, 0.0f, -s, c, 0.0f, 0.0f, 0.0f, 1.0f};
    PreMultiply3(matrix, size, r);
}

void RotateRowsAboutY(float* matrix, int32_t size, float angle)
{
    const float c = std::cos(angle), s = std::sin(angle);
    // The signs of s are swapped against the Z case, as a right-handed turn about Y takes +Z to
    // +X. At 90 degrees the new row 0 is the negated old row 2 and the new row 2 is the old row 0.
    const float r[9] = {c, 0.0f, -s, 0.0f, 1.0f, 0.0f, s, 0.0f, c};
    PreMultiply3(matrix, size, r);
}

namespace {

// The Z-up systems turn about Z for "up" and about Y for "forward"; the
// Y-up systems the other way round.
class CZupRotations : public CCoordSysBase {
public:
    void RotateMatrixAboutUp(float* m, float a) const override { RotateRowsAboutZ(m, 4, a); }
    void RotateMatrix3AboutUp(float* m, float a) const override { RotateRowsAboutZ(m, 3, a); }
    void RotateMatrixAboutForward(float* m, float a) const override { RotateRowsAboutY(m, 4, a); }
    void RotateMatrix3AboutForward(float* m, float a) const override { RotateRowsAboutY(m, 3, a); }
};

class CYupRotations : public CCoordSysBase {
public:
    void RotateMatrixAboutUp(float* m, float a) const override { RotateRowsAboutY(m, 4, a); }
    void RotateMatrix3AboutUp(float* m, float a) const override { RotateRowsAboutY(m, 3, a); }
    void RotateMatrixAboutForward(float* m, float a) const override { RotateRowsAboutZ(m, 4, a); }
    void RotateMatrix3AboutForward(float* m, float a) const override { RotateRowsAboutZ(m, 3, a); }
};

// The axis getters return references to these constants, so callers may keep them without copying.
const YVector3 kPlusX(1.0f, 0.0f, 0.0f);
const YVector3 kPlusY(0.0f, 1.0f, 0.0f);
const YVector3 kMinusY(0.0f, -1.0f, 0.0f);
const YVector3 kPlusZ(0.0f, 0.0f, 1.0f);
const YVector3 kMinusZ(0.0f, 0.0f, -1.0f);

} // namespace

// Both conversions are the identity here. The using lines in this and the other three systems
// bring back the vector overloads, which the three-float overrides would otherwise hide.
class CDefaultCoordinateSystem : public CZupRotations {
public:
    bool IsLeftHanded() const override { return false; }
    bool IsYAxisUp() const override { return false; }
    YVector3 ConvertToStandard(float x, float y, float z) const override { return YVector3(x, y, z); }
    YVector3 ConvertFromStandard(float x, float y, float z) const override { return YVector3(x, y, z); }
    const YVector3& GetForwardAxis() const override { return kPlusY; }
    const YVector3& GetRightAxis() const override { return kPlusX; }
    const YVector3& GetUpAxis() const override { return kPlusZ; }
    float ForwardComponent(float, float y, float) const override { return y; }
    float RightComponent(float x, float, float) const override { return x; }
    float UpComponent(float, float, float z) const override { return z; }
    using CCoordSysBase::ConvertToStandard;
    using CCoordSysBase::ConvertFromStandard;
};

// Up moves from Y to Z and forward is -Z, hence the sign change. (1, 2, 3) becomes (1, -3, 2) in
// the standard frame, and ConvertFromStandard turns that back into (1, 2, 3). The two directions
// differ, so they cannot be exchanged.
class CRHCS_Yup : public CYupRotations {
public:
    bool IsLeftHanded() const override { return false; }
    bool IsYAxisUp() const override { return true; }
    YVector3 ConvertToStandard(float x, float y, float z) const override { return YVector3(x, -z, y); }
    YVector3 ConvertFromStandard(float x, float y, float z) const override { return YVector3(x, z, -y); }
    const YVector3& GetForwardAxis() const override { return kMinusZ; }
    const YVector3& GetRightAxis() const override { return kPlusX; }
    const YVector3& GetUpAxis() const override { return kPlusY; }
    float ForwardComponent(float, float, float z) const override { return -z; }
    float RightComponent(float x, float, float) const override { return x; }
    float UpComponent(float, float y, float) const override { return y; }
    using CCoordSysBase::ConvertToStandard;
    using CCoordSysBase::ConvertFromStandard;
};

// Only Y changes sign, which flips the handedness and makes the conversion its own inverse: (1, 2,
// 3) gives (1, -2, 3) and back. Forward is therefore -Y.
class CLHCS_Zup : public CZupRotations {
public:
    bool IsLeftHanded() const override { return true; }
    bool IsYAxisUp() const override { return false; }
    YVector3 ConvertToStandard(float x, float y, float z) const override { return YVector3(x, -y, z); }
    YVector3 ConvertFromStandard(float x, float y, float z) const override { return YVector3(x, -y, z); }
    const YVector3& GetForwardAxis() const override { return kMinusY; }
    const YVector3& GetRightAxis() const override { return kPlusX; }
    const YVector3& GetUpAxis() const override { return kPlusZ; }
    float ForwardComponent(float, float y, float) const override { return -y; }
    float RightComponent(float x, float, float) const override { return x; }
    float UpComponent(float, float, float z) const override { return z; }
    using CCoordSysBase::ConvertToStandard;
    using CCoordSysBase::ConvertFromStandard;
};

// Swapping Y and Z changes both the up axis and the handedness, and doing it twice restores the
// input: (1, 2, 3) gives (1, 3, 2) and back. Forward +Z thus lands on the standard +Y without a
// sign change.
class CLHCS_Yup : public CYupRotations {
public:
    bool IsLeftHanded() const override { return true; }
    bool IsYAxisUp() const override { return true; }
    YVector3 ConvertToStandard(float x, float y, float z) const override { return YVector3(x, z, y); }
    YVector3 ConvertFromStandard(float x, float y, float z) const override { return YVector3(x, z, y); }
    const YVector3& GetForwardAxis() const override { return kPlusZ; }
    const YVector3& GetRightAxis() const override { return kPlusX; }
    const YVector3& GetUpAxis() const override { return kPlusY; }
    float ForwardComponent(float, float, float z) const override { return z; }
    float RightComponent(float x, float, float) const override { return x; }
    float UpComponent(float, float y, float) const override { return y; }
    using CCoordSysBase::ConvertToStandard;
    using CCoordSysBase::ConvertFromStandard;
};

namespace {

const CDefaultCoordinateSystem g_default;
const CRHCS_Yup g_rightYUp;
const CLHCS_Zup g_leftZUp;
const CLHCS_Yup g_leftYUp;

const CCoordSysBase* g_runtime = &g_default;
int32_t g_runtimeId = 0;

} // namespace

// The objects are static, so the pointer stays valid for the whole run and must not be deleted.
const CCoordSysBase* GetCoordinateSystem(int32_t id)
{
    switch (id) {
    case 0:
        return &g_default;
    case 1:
        return &g_rightYUp;
    case 2:
        return &g_leftZUp;
    case 3:
        return &g_leftYUp;
    default:
        return nullptr;
    }
}

void SelectCoordinateSystem(int32_t id) { g_runtime = GetCoordinateSystem(id); }

// Can be null after a selection with an unknown id; CoordSys is the accessor that always gives a
// system.
const CCoordSysBase* RuntimeCoordinateSystem() { return g_runtime; }

void SetRuntimeCoordinateSystemId(int32_t id) { g_runtimeId = id; }

int32_t RuntimeCoordinateSystemId() { return g_runtimeId; }

const CCoordSysBase& CoordSys() { return g_runtime != nullptr ? *g_runtime : g_default; }

} // namespace Arbor
