#ifndef IM_LumaKey_h
#define IM_LumaKey_h

#include "IM_KeyOp.h"

// Pulls a key from the luminance of each pixel (the weights of a
// luminance type, IM_UtilLuminance) through a soft band: 0 below black min
// and above white max, 1 from black max to white min, raised-cosine ramps
// between.
class IM_LumaKey : public IM_KeyOp
{
public:
    IM_LumaKey() = default;
    ~IM_LumaKey() override;

    void setBlackRange(float minimum, float maximum)
    {
        myBlackMin = minimum;
        myBlackMax = maximum;
    }
    void setWhiteRange(float minimum, float maximum)
    {
        myWhiteMin = minimum;
        myWhiteMax = maximum;
    }
    float getBlackMin() const { return myBlackMin; }
    float getBlackMax() const { return myBlackMax; }
    float getWhiteMin() const { return myWhiteMin; }
    float getWhiteMax() const { return myWhiteMax; }
    // 0 to 5; another type fails execute with IM error 15.
    void setLuminanceType(int type) { myLuminanceType = type; }
    int getLuminanceType() const { return myLuminanceType; }

    // The soft band of a luminance.
    static float computeKey(float y, float blackMin, float blackMax, float whiteMin,
                            float whiteMax);

    IM_MaskOpLine *createLine(int resultDepth, int sourceDepth, int maskDepth, int maskMode,
                              int lastLine, int firstLine) override;

protected:
    float backingKey(const float rgb[3]) const override;
    bool checkSettings(bool report) const override;

private:
    float myBlackMin = 0.0f;
    float myBlackMax = 0.1f;
    float myWhiteMin = 0.9f;
    float myWhiteMax = 1.0f;
    int myLuminanceType = 0;
};

#endif
