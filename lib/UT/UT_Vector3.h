#ifndef UT_VECTOR3_H
#define UT_VECTOR3_H

// A three-component float vector, used as a row vector with UT_Matrix3.
class UT_Vector3 {
public:
    UT_Vector3() : x(0.0f), y(0.0f), z(0.0f) {}
    UT_Vector3(float vx, float vy, float vz) : x(vx), y(vy), z(vz) {}
    UT_Vector3(const UT_Vector3 &) = default;
    UT_Vector3 &operator=(const UT_Vector3 &) = default;
    ~UT_Vector3() = default;

    UT_Vector3 &operator+=(const UT_Vector3 &v);
    UT_Vector3 &operator-=(const UT_Vector3 &v);
    UT_Vector3 &operator+=(float s);
    UT_Vector3 &operator-=(float s);
    UT_Vector3 &operator*=(float s);
    UT_Vector3 &operator/=(float s);

    // Divides every component by the length; a zero vector gives NaNs.
    void normalize();
    void negate();
    float length() const;
    float length2() const;

    float x, y, z;
};

#endif
