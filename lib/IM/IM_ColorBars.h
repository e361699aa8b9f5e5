#ifndef IM_ColorBars_h
#define IM_ColorBars_h

#include "IM_UnaryLines.h"

#include <vector>

// A video colour-bar test pattern without inputs: the NTSC layout (720 x
// 486, four horizontal strips) or the PAL layout (720 x 576, eight
// full-height bars), drawn from tables of colour spans at a scale and
// multiplied by an intensity (0.75 for 75% bars, 1.0 for 100% bars). The
// fourth channel, when there is one, is opaque.
class IM_ColorBars : public IM_UnaryLines
{
public:
    enum { NTSC = 0, PAL = 1 };
    // Which strip of the layout a table draws.
    enum { NTSC_TOP = 0, NTSC_BARS = 1, NTSC_REVERSED = 2, NTSC_BOTTOM = 3, PAL_BARS = 4 };

    // One colour over width columns of a table; tables cover 720 columns.
    struct Span
    {
        float red, green, blue;
        int width;
    };

    IM_ColorBars() = default;
    ~IM_ColorBars() override;

    // 0 selects NTSC, any other value PAL.
    void setStandard(int standard) { myStandard = standard; }
    void setIntensity(float intensity) { myIntensity = intensity; }
    void setBitDepth(int depth) { myBitDepth = depth; }
    void setChannels(int channels) { myChannels = channels; }
    void setScale(float x, float y) { myScaleX = x; myScaleY = y; }
    // Used only when it holds one value per channel.
    void setBackingColor(const std::vector<float> &color) { myBackingColor = color; }
    int getStandard() const { return myStandard; }
    float getIntensity() const { return myIntensity; }
    int getBitDepth() const { return myBitDepth; }
    int getChannels() const { return myChannels; }
    float getScaleX() const { return myScaleX; }
    float getScaleY() const { return myScaleY; }
    const std::vector<float> &getBackingColor() const { return myBackingColor; }

    // The spans of one of the five tables, in column order.
    static const std::vector<Span> &getTable(int table);

    // The layout's window scaled, the depth and channels set, not
    // premultiplied; always true.
    bool computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result) override;
    bool computeInputDescs(const IM_Region &wanted, std::vector<IM_Region> &needed) override;
    int getNumInputs() const override;
    // Draws the result; the inputs are ignored. A missing result is IM
    // error 2, a result of other than 3 or 4 channels IM error 15
    // ("Channels"), a depth other than 8-bit, 16-bit or float IM error 15
    // ("Bit depth"); nothing is written then.
    bool execute(IM_Img *result, const std::vector<IM_Img *> &inputs) override;

protected:
    bool checkRun(const IM_Img &result, const IM_Img &source) override;

private:
    struct Drawn;
    template <typename T> bool drawBand(Band &band) const;

    int myStandard = NTSC;
    float myIntensity = 0.75f;
    int myBitDepth = 0;
    int myChannels = 4;
    float myScaleX = 1.0f, myScaleY = 1.0f;
    std::vector<float> myBackingColor;
};

#endif
