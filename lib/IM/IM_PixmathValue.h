#ifndef IM_PixmathValue_h
#define IM_PixmathValue_h

#include <cstdint>
#include <cstring>

// A typed value of a per-pixel expression program: a type code and up to
// eight bytes of value, used at the type's width. Addresses (POINTER and
// ADDRESS) take the machine's eight bytes.
class IM_PixmathValue
{
public:
    enum Type : int
    {
        UINT8 = 0,
        UINT16 = 1,
        UINT32 = 2,  // also the type of an own function
        INT8 = 3,
        INT16 = 4,
        INT32 = 5,
        FLOAT = 6,
        POINTER = 7, // also the type of labels
        ADDRESS = 8  // entry address of an outside routine
    };

    IM_PixmathValue() = default;
    IM_PixmathValue(const IM_PixmathValue &other) = default;
    IM_PixmathValue &operator=(const IM_PixmathValue &other);

    static IM_PixmathValue uint8(uint8_t v) { return make(UINT8, &v, 1); }
    static IM_PixmathValue uint16(uint16_t v) { return make(UINT16, &v, 2); }
    static IM_PixmathValue uint32(uint32_t v) { return make(UINT32, &v, 4); }
    static IM_PixmathValue int8(int8_t v) { return make(INT8, &v, 1); }
    static IM_PixmathValue int16(int16_t v) { return make(INT16, &v, 2); }
    static IM_PixmathValue int32(int32_t v) { return make(INT32, &v, 4); }
    static IM_PixmathValue float32(float v) { return make(FLOAT, &v, 4); }
    static IM_PixmathValue pointer(const void *v) { return make(POINTER, &v, sizeof v); }
    static IM_PixmathValue address(const void *v) { return make(ADDRESS, &v, sizeof v); }

    // Stores the type (a code above 8 becomes UINT8) and zeroes the value.
    void setType(int type);
    int getType() const { return myType; }
    // The width of the type in bytes: 1, 2, 4 or 8.
    int getWidth() const { return widthOf(myType); }
    static int widthOf(int type);

    // The value's bytes, little-endian, getWidth() of them.
    const unsigned char *bytes() const { return myBytes; }
    int32_t getInt32() const { int32_t v; std::memcpy(&v, myBytes, 4); return v; }
    float getFloat() const { float v; std::memcpy(&v, myBytes, 4); return v; }
    void *getPointer() const { void *v; std::memcpy(&v, myBytes, sizeof v); return v; }

private:
    static IM_PixmathValue make(int type, const void *v, int n)
    {
        IM_PixmathValue value;
        value.myType = type;
        std::memcpy(value.myBytes, v, size_t(n));
        return value;
    }

    int myType = UINT8;
    unsigned char myBytes[8] = {0, 0, 0, 0, 0, 0, 0, 0};
};

#endif
