/*
 * Checks the four tree coordinate systems against tables of expected values, then the selection of
 * the one used at run time. Conversions go from a system to the standard one, which is
 * right-handed with Z up, and back, so a point can pass between two systems through the standard
 * form. The rotation test turns 4x4 and 3x3 matrices in place and compares both with the same
 * rows. The selected system and its id are global state, so the test that changes them holds a
 * scope object that restores both.
 */
#include "terrain/trees/coordinate_system.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Arbor;

namespace {

// Puts the runtime system and id back as it found them.
class RuntimeSystemScope {
public:
    RuntimeSystemScope() : m_system(RuntimeCoordinateSystem()), m_id(RuntimeCoordinateSystemId()) {}
    ~RuntimeSystemScope()
    {
        // Selection takes an id while the saved value is a pointer, so the id is found by
        // comparing the pointer with the four systems.
        for (int32_t id = 0; id < 4; ++id) {
            if (GetCoordinateSystem(id) == m_system)
                SelectCoordinateSystem(id);
        }
        // A null system matches none of the four ids, so the loop selects nothing; -1 lies outside
        // 0 to 3 and brings the null back.
        if (m_system == nullptr)
            SelectCoordinateSystem(-1);
        SetRuntimeCoordinateSystemId(m_id);
    }

private:
    const CCoordSysBase* m_system;
    int32_t m_id;
};

void ExpectVector(const YVector3& v, float x, float y, float z, const char* what)
{
    EXPECT_FLOAT_EQ(v.x, x) << what;
    EXPECT_FLOAT_EQ(v.y, y) << what;
    EXPECT_FLOAT_EQ(v.z, z) << what;
}

} // namespace

TEST(TreeCoordinateSystems, ConversionsComponentsAndFlagsOfTheFourSystems)
{
    struct Case {
        int32_t id;
        bool left, yUp;
        YVector3 toStandard;  // of (1, 2, 3)
        float forward, up;    // components of (1, 2, 3)
        YVector3 forwardAxis, upAxis;
    };
    // The standard vector is (right, forward, up) of the input. In system 1 forward is -z and up
    // is y, so (1, 2, 3) becomes (1, -3, 2), and the forward and up columns repeat its last two
    // numbers.
    const Case cases[] = {
        {0, false, false, {1, 2, 3}, 2, 3, {0, 1, 0}, {0, 0, 1}},
        {1, false, true, {1, -3, 2}, -3, 2, {0, 0, -1}, {0, 1, 0}},
        {2, true, false, {1, -2, 3}, -2, 3, {0, -1, 0}, {0, 0, 1}},
        {3, true, true, {1, 3, 2}, 3, 2, {0, 0, 1}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        const CCoordSysBase* cs = GetCoordinateSystem(c.id);
        ASSERT_NE(cs, nullptr) << c.id;
        const std::string what = "system " + std::to_string(c.id);
        EXPECT_EQ(cs->IsLeftHanded(), c.left) << what;
        EXPECT_EQ(cs->IsYAxisUp(), c.yUp) << what;
        const YVector3 standard = cs->ConvertToStandard(1, 2, 3);
        ExpectVector(standard, c.toStandard.x, c.toStandard.y, c.toStandard.z, what.c_str());
        ExpectVector(cs->ConvertFromStandard(standard), 1, 2, 3, (what + " round trip").c_str());
        EXPECT_FLOAT_EQ(cs->ForwardComponent(1, 2, 3), c.forward) << what;
        EXPECT_FLOAT_EQ(cs->RightComponent(1, 2, 3), 1.0f) << what;
        EXPECT_FLOAT_EQ(cs->UpComponent(1, 2, 3), c.up) << what;
        ExpectVector(cs->GetForwardAxis(), c.forwardAxis.x, c.forwardAxis.y, c.forwardAxis.z, what.c_str());
        ExpectVector(cs->GetRightAxis(), 1, 0, 0, what.c_str());
        ExpectVector(cs->GetUpAxis(), c.upAxis.x, c.upAxis.y, c.upAxis.z, what.c_str());
    }
    // A right-handed Y-up point read under the left-handed Y-up system.
    const YVector3 standard = GetCoordinateSystem(1)->ConvertToStandard(1, 2, 3);
    // The point is (1, -3, 2) in standard form. System 3 has forward on +z, so the forward part of
    // -3 becomes z and the up part of 2 becomes y.
    ExpectVector(GetCoordinateSystem(3)->ConvertFromStandard(standard), 1, 2, -3, "file 1 under runtime 3");
    EXPECT_EQ(GetCoordinateSystem(4), nullptr);
    EXPECT_EQ(GetCoordinateSystem(-1), nullptr);
}

TEST(TreeCoordinateSystems, RotationsTurnAboutTheSystemsUpAndForwardAxisLines)
{
    const float half = 1.5707963f;
    struct Case {
        int32_t id;
        bool up; // about up, else about forward
        float rows[16];
    };
    // The sign of an axis does not reverse the turn: system 2 has its forward axis at (0, -1, 0),
    // yet turning about it gives the same rows as turning about the +Y up axis of system 3.
    const Case cases[] = {
        {3, true, {0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1}},
        {1, true, {0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1}},
        {0, true, {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
        {2, false, {0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1}},
        {3, false, {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        float m3[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        const CCoordSysBase* cs = GetCoordinateSystem(c.id);
        if (c.up) {
            cs->RotateMatrixAboutUp(m, half);
            cs->RotateMatrix3AboutUp(m3, half);
        } else {
            cs->RotateMatrixAboutForward(m, half);
            cs->RotateMatrix3AboutForward(m3, half);
        }
        for (int32_t i = 0; i < 16; ++i)
            EXPECT_NEAR(m[i], c.rows[i], 1e-6f) << "system " << c.id << " element " << i;
        // The 3x3 result must equal the upper left of the 4x4 rows, so row 1, column 2 compares
        // m3[5] with rows[6].
        for (int32_t r = 0; r < 3; ++r) {
            for (int32_t k = 0; k < 3; ++k)
                EXPECT_NEAR(m3[r * 3 + k], c.rows[r * 4 + k], 1e-6f) << "3x3, system " << c.id;
        }
    }
    // R M: a second rotation applies on the left of the first.
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1};
    // The fourth row tells the two orders apart: R M keeps (5, 6, 7), while M R would turn it into
    // (7, 6, -5). Element 8 becomes 1 because the third row of the product is the old first row.
    GetCoordinateSystem(3)->RotateMatrixAboutUp(m, half);
    EXPECT_NEAR(m[8], 1.0f, 1e-6f);
    EXPECT_FLOAT_EQ(m[12], 5.0f) << "the fourth row stays";
}

TEST(TreeCoordinateSystems, TheRuntimeSystemStartsAsTheDefaultAndSelectingLeavesTheId)
{
    RuntimeSystemScope scope;
    SelectCoordinateSystem(0);
    SetRuntimeCoordinateSystemId(0);
    EXPECT_EQ(RuntimeCoordinateSystem(), GetCoordinateSystem(0));
    SelectCoordinateSystem(3);
    EXPECT_EQ(RuntimeCoordinateSystem(), GetCoordinateSystem(3));
    EXPECT_EQ(RuntimeCoordinateSystemId(), 0) << "the id is a value of its own";
    // 4 is past the last system, so the stored pointer becomes null, while CoordSys() still gives
    // a usable system with Z up.
    SelectCoordinateSystem(4);
    EXPECT_EQ(RuntimeCoordinateSystem(), nullptr);
    EXPECT_TRUE(CoordSys().IsYAxisUp() == false) << "callers meet the default system, not a null one";
}
