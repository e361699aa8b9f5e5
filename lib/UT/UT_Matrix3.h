#ifndef UT_MATRIX3_H
#define UT_MATRIX3_H

#include "UT_Vector3.h"

// A 3x3 float matrix for 2D affine and projective transforms. Points are row
// vectors multiplied on the left (p' = p * M): the 2D point (x, y) is the row
// (x, y, 1) and the translation sits in the last row. Every operation that
// adds a transform post-multiplies (M = M * T), so T acts after what M
// already does.
class UT_Matrix3 {
public:
    UT_Matrix3() { identity(); }
    UT_Matrix3(const UT_Matrix3 &) = default;
    UT_Matrix3 &operator=(const UT_Matrix3 &) = default;
    ~UT_Matrix3() = default;

    // Element at row r, column c.
    float &operator()(int r, int c) { return myM[r][c]; }
    float operator()(int r, int c) const { return myM[r][c]; }

    void identity();
    UT_Matrix3 &operator*=(const UT_Matrix3 &m);

    float determinant() const;
    // Inverts in place; false (matrix unchanged) when the determinant is
    // within 0.00001 of zero.
    bool invert();
    bool isIdentity() const;

    void translate(float tx, float ty);
    void rotate(float angle);
    void scale(float sx, float sy);
    void shear(float a, float b);

    // Sets the matrix to the right-handed rotation by angle about the unit
    // axis (x, y, z).
    void makeRotation(const UT_Vector3 &axis, float angle);
    void rotateAxis(const UT_Vector3 &axis, float angle, bool isUnit = false);

    // Affine transform of a point (no division by w).
    void transform(float &x, float &y) const;
    void transform(float &x, float &y, float &w) const;
    // Transform and divide by w.
    void project(float &x, float &y) const;
    void transformToPixel(float x, float y, int &px, int &py) const;
    void projectToPixel(float x, float y, int &px, int &py) const;

    // v = v * M. The in-place form is chosen for a modifiable vector, the
    // second form (returning the product) for a const vector or a temporary.
    void transformVector(UT_Vector3 &v) const;
    UT_Vector3 transformVector(const UT_Vector3 &v) const;

private:
    float myM[3][3];
};

#endif
