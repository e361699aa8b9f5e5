#ifndef UT_VECTOR4_H
#define UT_VECTOR4_H

// A four-component float vector, used as a row vector with UT_Matrix4.
class UT_Vector4 {
public:
    UT_Vector4() : x(0.0f), y(0.0f), z(0.0f), w(0.0f) {}
    UT_Vector4(float vx, float vy, float vz, float vw) : x(vx), y(vy), z(vz), w(vw) {}
    UT_Vector4(const UT_Vector4 &) = default;
    UT_Vector4 &operator=(const UT_Vector4 &) = default;
    ~UT_Vector4() = default;

    UT_Vector4 &operator+=(const UT_Vector4 &v);
    UT_Vector4 &operator-=(const UT_Vector4 &v);
    UT_Vector4 &operator+=(float s);
    UT_Vector4 &operator-=(float s);
    UT_Vector4 &operator*=(float s);
    UT_Vector4 &operator/=(float s);

    // Divides every component by the length; a zero vector gives NaNs.
    void normalize();
    void negate();
    float length() const;
    float length2() const;

    float x, y, z, w;
};

#endif
