#ifndef UT_MATRIX4_H
#define UT_MATRIX4_H

#include "UT_Vector4.h"

// A 4x4 float matrix for the drawing layer's matrix stack. Points are row
// vectors multiplied on the left and the translation sits in the last row;
// added transforms post-multiply (M = M * T).
class UT_Matrix4 {
public:
    UT_Matrix4() { identity(); }
    UT_Matrix4(const UT_Matrix4 &) = default;
    UT_Matrix4 &operator=(const UT_Matrix4 &) = default;
    ~UT_Matrix4() = default;

    // Element at row r, column c.
    float &operator()(int r, int c) { return myM[r][c]; }
    float operator()(int r, int c) const { return myM[r][c]; }

    void identity();
    UT_Matrix4 &operator*=(const UT_Matrix4 &m);

    float determinant() const;
    // Inverts in place; false (matrix unchanged) when the determinant is
    // within 0.00001 of zero.
    bool invert();
    bool isIdentity() const;

    void translate(float tx, float ty, float tz);
    void scale(float sx, float sy, float sz);

    // Sets the matrix to the right-handed rotation by angle about the unit
    // axis (x, y, z); w of the axis takes no part.
    void makeRotation(const UT_Vector4 &axis, float angle);
    void rotateAxis(const UT_Vector4 &axis, float angle, bool isUnit = false);

    // v = v * M. The in-place form is chosen for a modifiable vector, the
    // second form (returning the product) for a const vector or a temporary.
    void transformVector(UT_Vector4 &v) const;
    UT_Vector4 transformVector(const UT_Vector4 &v) const;

    // The point is taken as (x, y, 1, 0): x' = x m00 + y m10 + m20,
    // y' = x m01 + y m11 + m21.
    void transform(float &x, float &y) const;
    void transformToPixel(float x, float y, int &px, int &py) const;

private:
    float myM[4][4];
};

#endif
