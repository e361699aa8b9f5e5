#ifndef UT_COLOR_H
#define UT_COLOR_H

class UT_CharString;

// The colour value of the system: a colour-space code and three components
// whose meaning the space sets. Converters never clamp; clamp() brings the
// components into the legal ranges of the colour's own space. Equality and
// nearness to zero use a tolerance of 0.00001.
class UT_Color {
public:
    enum {
        HSL = 0,    // hue 0..360, saturation, lightness
        HSV = 1,    // hue 0..360, saturation, value
        HWB = 2,    // hue 0..360, whiteness, blackness
        RGB = 3,    // red, green, blue
        YIQ = 4,    // luma, I, Q
        YUV = 5,    // luma, U, V
        CLU = 6     // intensity, green-minus-red, blue-against-red-and-green
    };

    constexpr UT_Color() : myType(RGB), myValue{ 0.0f, 0.0f, 0.0f } {}
    constexpr explicit UT_Color(int space) : myType(space), myValue{ 0.0f, 0.0f, 0.0f } {}
    constexpr UT_Color(int space, float c1, float c2, float c3)
        : myType(space), myValue{ c1, c2, c3 } {}
    constexpr UT_Color(const UT_Color &) = default;
    UT_Color &operator=(const UT_Color &) = default;
    ~UT_Color() = default;

    int getType() const { return myType; }
    void getValue(float &c1, float &c2, float &c3) const
    { c1 = myValue[0]; c2 = myValue[1]; c3 = myValue[2]; }
    void setValue(float c1, float c2, float c3)
    { myValue[0] = c1; myValue[1] = c2; myValue[2] = c3; }
    // Component i (0, 1 or 2).
    float operator[](int i) const { return myValue[i]; }

    // Converts the components into another space (through RGB).
    void setType(int space);
    void toHSL();
    void toHSV();
    void toHWB();
    void toRGB();
    void toYIQ();
    void toYUV();
    void toCLU();

    void clamp();

    // Adds or subtracts another colour, taken in this colour's space; the
    // hue of an achromatic colour is left alone.
    UT_Color &operator+=(const UT_Color &other);
    UT_Color &operator-=(const UT_Color &other);

    // Intensity operations: change only the components that carry
    // brightness in this colour's space. Division by 0 does nothing.
    UT_Color &operator+=(float v);
    UT_Color &operator-=(float v);
    void scale(float factor);
    UT_Color &operator/=(float v);

    // Space-blind operations on all three components.
    void addToAll(float v);
    void subtractFromAll(float v);
    void multiplyAll(float v);
    void divideAll(float v);
    // c = t * other + (1 - t) * c for each component, without conversion.
    void lerp(const UT_Color &other, float t);

    // Clamps, then replaces every component c by 1 - c.
    void invert();

    // Equal within the tolerance; colours of different spaces are compared
    // in RGB.
    bool operator==(const UT_Color &other) const;
    bool operator!=(const UT_Color &other) const { return !(*this == other); }
    // True when at least one component of other (in this colour's space)
    // lies strictly within tol of this colour's.
    bool isClose(const UT_Color &other, float tol) const;

    // Appends "NAME c1 c2 c3" with eight decimals.
    void toString(UT_CharString &out) const;
    // Reads "NAME c1 c2 c3"; on failure the colour becomes RGB (1, 0, 1)
    // (magenta) and the result is false.
    bool fromString(const char *text);

private:
    // The components in RGB, whatever the space.
    void rgbValues(double &r, double &g, double &b) const;
    void setFromRGB(int space, double r, double g, double b);

    int myType;
    float myValue[3];
};

// HSL to RGB (hue in degrees).
void HSLtoRGB(float h, float s, float l, float &r, float &g, float &b);
// RGB to hue, whiteness and blackness.
void RGBtoHWB(float r, float g, float b, float &h, float &w, float &k);

#endif
