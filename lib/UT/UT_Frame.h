#ifndef UT_Frame_h
#define UT_Frame_h

#include <cstdint>

class OS_Stream;
class UT_CharString;

// A frame number, the system's unit of time. Every value that enters a frame
// (construction, arithmetic, parsing) is clamped to -1000000..1000000; two
// frames closer than 0.00001 compare equal.
class UT_Frame
{
public:
    static constexpr float MIN_FRAME = -1000000.0f;
    static constexpr float MAX_FRAME = 1000000.0f;

    constexpr UT_Frame(float value = 0.0f) : myValue(clamp(value)) {}
    UT_Frame(const UT_Frame &other) = default;
    UT_Frame &operator=(const UT_Frame &other) = default;

    // The frame read back as a float.
    constexpr operator float() const { return myValue; }

    UT_Frame &operator+=(const UT_Frame &other);
    UT_Frame &operator-=(const UT_Frame &other);
    UT_Frame &operator+=(int frames);
    UT_Frame &operator-=(int frames);
    UT_Frame &operator++();
    UT_Frame &operator--();
    UT_Frame operator++(int);
    UT_Frame operator--(int);
    UT_Frame operator+(const UT_Frame &other) const;
    UT_Frame operator-(const UT_Frame &other) const;
    UT_Frame operator*(const UT_Frame &other) const;
    UT_Frame operator/(const UT_Frame &other) const;

    // 1 when this lies more than 0.00001 after other, -1 when more than
    // 0.00001 before, else 0.
    int compare(const UT_Frame &other) const;

    // Appends the value with 8 decimals: 12.50000000.
    void toString(UT_CharString &out) const;
    // Parses the whole text as a number; on failure the value is unchanged.
    bool fromString(const char *text);
    // Writes the shortest form ("%g"); true when the stream has no error.
    bool save(OS_Stream &stream) const;

    // The frame on a grid of 0.00001, for ordering frames as keys: unlike
    // compare(), ordering by this key is a strict weak order.
    int64_t getGridKey() const;

private:
    static constexpr float clamp(float value)
    {
        return value < MIN_FRAME ? MIN_FRAME : value > MAX_FRAME ? MAX_FRAME : value;
    }

    float myValue;
};

// Orders frames as keys of ordered containers: frames that snap to the same
// 0.00001 grid point are one key.
struct UT_FrameLess
{
    bool operator()(const UT_Frame &a, const UT_Frame &b) const
    { return a.getGridKey() < b.getGridKey(); }
};

#endif
