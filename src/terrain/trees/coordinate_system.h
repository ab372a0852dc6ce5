// The tree runtime's coordinate systems. The runtime works in one standard
// frame (right-handed, Z up, forward +Y, right +X); every axis, direction and
// rotation it needs comes from a coordinate-system object. The runtime
// system describes the frame the program hands positions in; each tree file
// names its own, and the reader converts through the standard frame.
//
// The four systems are stateless statics. The runtime system and its id are
// written once by the world's initialisation on the loader thread, before
// any model or forest uses them, and only read afterwards.
#pragma once

#include "core/math/vector3.h"

#include <cstdint>

namespace Arbor {

class CCoordSysBase {
public:
    virtual ~CCoordSysBase() = default;
    virtual bool IsLeftHanded() const = 0;
    virtual bool IsYAxisUp() const = 0;
    virtual YVector3 ConvertToStandard(float x, float y, float z) const = 0;
    virtual YVector3 ConvertFromStandard(float x, float y, float z) const = 0;
    virtual const YVector3& GetForwardAxis() const = 0;
    virtual const YVector3& GetRightAxis() const = 0;
    virtual const YVector3& GetUpAxis() const = 0;
    virtual float ForwardComponent(float x, float y, float z) const = 0;
    virtual float RightComponent(float x, float y, float z) const = 0;
    virtual float UpComponent(float x, float y, float z) const = 0;
    // Matrices row by row; a rotation R replaces M by R M.
    virtual void RotateMatrixAboutUp(float* matrix4, float angle) const = 0;
    virtual void RotateMatrix3AboutUp(float* matrix3, float angle) const = 0;
    virtual void RotateMatrixAboutForward(float* matrix4, float angle) const = 0;
    virtual void RotateMatrix3AboutForward(float* matrix3, float angle) const = 0;

    YVector3 ConvertToStandard(const YVector3& v) const { return ConvertToStandard(v.x, v.y, v.z); }
    YVector3 ConvertFromStandard(const YVector3& v) const { return ConvertFromStandard(v.x, v.y, v.z); }
};

// Id 0: right-handed, Z up (the standard frame itself).
class CDefaultCoordinateSystem;
// Id 1: right-handed, Y up.
class CRHCS_Yup;
// Id 2: left-handed, Z up.
class CLHCS_Zup;
// Id 3: left-handed, Y up (the program's world).
class CLHCS_Yup;

// The runtime system: the default one at start; none after selecting an id
// outside 0 to 3.
void SelectCoordinateSystem(int32_t id);
const CCoordSysBase* RuntimeCoordinateSystem();
// The runtime coordinate-system id that tree files are compared with (0 at
// start); selecting a system leaves it alone.
void SetRuntimeCoordinateSystemId(int32_t id);
int32_t RuntimeCoordinateSystemId();
// The system of an id, or null outside 0 to 3.
const CCoordSysBase* GetCoordinateSystem(int32_t id);

// The runtime system, or the default one while none is selected (the
// program never selects an id outside 0 to 3; a stray one must not crash).
const CCoordSysBase& CoordSys();

// Rotations about the standard axes, replacing M by R M.
void RotateRowsAboutZ(float* matrix, int32_t size, float angle);
void RotateRowsAboutY(float* matrix, int32_t size, float angle);

} // namespace Arbor
