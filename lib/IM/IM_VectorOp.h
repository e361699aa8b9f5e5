#ifndef IM_VectorOp_h
#define IM_VectorOp_h

#include "IM_ChannelMask.h"
#include "IM_UnaryLines.h"

#include <vector>

class IM_VectorOpLine;

// The base of the operations that move or smear an image (input 0) along
// per-pixel vectors read from a second image (input 1) of two channels: x
// component in channel 0, y in channel 1, each multiplied by its scale to
// give a displacement in pixels (positive y towards higher rows). Integer
// vector images read as levels from 0 to 1.
//
// A run splits the result window into parts: pixels without input data get
// the result's backing colour; pixels with input data but outside the
// vector image's window are copied when the vector image's backing colour
// is zero, else processed with that constant vector; the rest is processed
// with the vector image's own vectors. Processing makes one line object
// (createLine) per band and calls it once per row.
class IM_VectorOp : public IM_UnaryLines
{
public:
    // The kind of a part (bits 12 to 15 of a mode word) and where its
    // vectors come from.
    enum
    {
        KIND_BITS = 0xF000,
        FILL = 0x1000,
        COPY = 0x2000,
        LINES = 0x3000,
        VECTOR_DATA = 0x10,
        VECTOR_BACKING = 0x20
    };

    IM_VectorOp() = default;
    ~IM_VectorOp() override;

    void setScale(float x, float y)
    {
        myScaleX = x;
        myScaleY = y;
    }
    float getScaleX() const { return myScaleX; }
    float getScaleY() const { return myScaleY; }
    void setAreaSample(bool on) { myAreaSample = on; }
    bool getAreaSample() const { return myAreaSample; }
    void setChannelMask(int mask) { myChannelMask = mask; }
    int getChannelMask() const { return myChannelMask; }
    const IM_Img *getVector() const { return myVector; }

    // inputs: the image, the vector image. IM error 2 for a missing input
    // ("Input") or result ("Result"), 6 for different depths of input and
    // result, 8 for different channel counts, 10 ("Vector", 2) for a
    // missing vector image or one without two channels, 15 for an
    // undetermined depth of any; nothing is written then. A band cut short
    // by the abort flag fails the run.
    bool execute(IM_Img *result, const std::vector<IM_Img *> &inputs) override;
    // The input's descriptor; false unless two descriptors are given.
    bool computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result) override;
    // The wanted region grown by ceil(scale x) columns and ceil(scale y)
    // rows on each side (input), the wanted region (vector image).
    bool computeInputDescs(const IM_Region &wanted, std::vector<IM_Region> &needed) override;
    int getNumInputs() const override;

    // A part whose vectors are all the vector image's backing colour
    // becomes a copy when every component lies strictly within 0.00001 of
    // 0 (a component the backing lacks counts as 0).
    virtual int refineMode(int mode, const std::vector<float> &vectorBacking) const;
    // A new line object for a band; the depth codes are 0 (8-bit), 1
    // (16-bit) and 2 (float).
    virtual IM_VectorOpLine *createLine(int resultDepth, const IM_Img *input, int vectorDepth) = 0;

protected:
    // Prints the internal-failure report for a depth code no line handles
    // and stops the program.
    [[noreturn]] static void unknownDepth(const char *file, int line, const char *className,
                                          int resultDepth, int vectorDepth);
    // The vector image's two channels and determined depth.
    bool checkRun(const IM_Img &result, const IM_Img &input) override;

private:
    struct Moved;
    // The rules of the whole images and of each part.
    static Rules getVectorRules();
    bool moveBand(Band &band) const;

    // The columns a band is processed in at a time.
    static constexpr int STRIP_WIDTH = 128;

    bool run(IM_Img *result, IM_Img *input, IM_Img *vector);
    bool runParts(int mode, const std::vector<IM_Region> &parts, IM_Img *result, IM_Img *input,
                  IM_Img *vector);

    const IM_Img *myVector = nullptr;
    float myScaleX = 0.0f;
    float myScaleY = 0.0f;
    bool myAreaSample = false;
    int myChannelMask = IM_ChannelMask::ALL;
    int myMode = FILL;
};

#endif
