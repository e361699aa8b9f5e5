#ifndef IM_Gradient_h
#define IM_Gradient_h

#include "IM_UnaryLines.h"

#include <memory>

class UT_Gradient;

// An image without inputs made from a colour ramp laid along a line: each
// pixel takes the ramp's colour at its projection onto the line from
// (x0, y0), position 0, to (x1, y1), position 1, at whole pixel
// coordinates. The creator supplies the whole result descriptor.
class IM_Gradient : public IM_UnaryLines
{
public:
    IM_Gradient();
    ~IM_Gradient() override;

    void setResultDesc(const IM_ImgDesc &desc) { myDesc = desc; }
    // Takes ownership of the ramp (null allowed), deleting the one held.
    void setGradient(UT_Gradient *ramp);
    void setLine(float x0, float y0, float x1, float y1);
    void getLine(float &x0, float &y0, float &x1, float &y1) const
    {
        x0 = myX0;
        y0 = myY0;
        x1 = myX1;
        y1 = myY1;
    }
    const UT_Gradient *getGradient() const { return myRamp.get(); }
    // The ramp channel written into a one-channel result; a channel the
    // ramp lacks gives its last one.
    void setChannel(int channel) { myChannel = channel; }
    int getChannel() const { return myChannel; }

    // The stored descriptor; always true.
    bool computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result) override;
    bool computeInputDescs(const IM_Region &wanted, std::vector<IM_Region> &needed) override;
    int getNumInputs() const override;
    // Fills the result; the inputs are ignored. A missing result is IM
    // error 2, a depth other than 8-bit, 16-bit or float IM error 15 ("Bit
    // depth"); no ramp fails without a message.
    bool execute(IM_Img *result, const std::vector<IM_Img *> &inputs) override;

protected:
    // False, without a message, when there is no ramp.
    bool checkRun(const IM_Img &result, const IM_Img &source) override;

private:
    struct Filled;
    template <typename T> bool fillBand(Band &band) const;

    IM_ImgDesc myDesc;
    std::unique_ptr<UT_Gradient> myRamp;
    float myX0 = 0.0f, myY0 = 0.0f, myX1 = 1.0f, myY1 = 0.0f;
    int myChannel = 0;
};

#endif
