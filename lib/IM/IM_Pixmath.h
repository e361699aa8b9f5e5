#ifndef IM_Pixmath_h
#define IM_Pixmath_h

#include "IM_Op.h"
#include "IM_Region.h"
#include "UT_CharString.h"

#include <map>
#include <type_traits>
#include <string>
#include <vector>

class IM_Img;
class IM_PixmathCode;
class IM_PixmathInterp;
class IM_PixmathNode;

// Runs a per-pixel expression typed by the user. compile() turns the text
// into a program of one function that computes every pixel and channel of
// one result line; execute() calls it once per line, top line first, on the
// calling thread (the expression may read and write any pixel, so the lines
// are not split over the pool). Values are on the scale of the result's
// pixel type; every input has the result's bit depth.
//
// The program runs as machine code where the emitter accepts it and the
// host lets it map executable pages, and in the interpreter otherwise;
// both give the same pixels.
//
// Expressions reach their images through getPix, bilinear and setPix, and
// store into the current pixel directly: that store keeps the low bits of
// an integer (300 becomes 44 in an 8-bit result) while setPix clamps.
class IM_Pixmath : public IM_Op
{
public:
    IM_Pixmath();
    ~IM_Pixmath() override;

    void setBitDepth(int depth) { myBitDepth = depth; }
    void setResolution(int x, int y)
    {
        myResX = x;
        myResY = y;
    }
    void setScale(float sx, float sy)
    {
        myScaleX = sx;
        myScaleY = sy;
    }
    void setInputRegions(const std::vector<IM_Region> &regions) { myInputRegions = regions; }
    // Variables are bound into the program as constants: set them before
    // compile().
    void setVariable(const char *name, float value);

    // Compiles the text (a ";" is added when it does not end with one);
    // false for a null, empty or invalid text, which leaves no program.
    // One compile runs at a time in the process.
    bool compile(const char *text);
    // The build step of compile(): the per-line function around the code of
    // the statements.
    bool buildFunction(const std::vector<IM_PixmathNode *> &statements);
    bool isCompiled() const { return myCode != nullptr; }
    // True when the program runs as machine code; false when it runs in
    // the interpreter (the emitter refused it, or is switched off).
    bool isEmitted() const { return myMachineCode != nullptr; }

    IM_Img *getInput(unsigned index) const
    {
        return index < myInputs.size() ? myInputs[index] : nullptr;
    }
    IM_Img *getResult() const { return myResult; }

    // Releases the scanner's memory at program stop.
    static void cleanup();

    bool threadedExecute(int threadIndex) override;
    bool execute(IM_Img *result, const std::vector<IM_Img *> &inputs) override;
    bool computeInputDescs(const IM_Region &wanted, std::vector<IM_Region> &needed) override;
    int getNumInputs() const override { return int(myInputRegions.size()); }

    // The pixel access of compiled expressions, one per pixel type T
    // (uint8_t, uint16_t, float); op is the operation. Images count from 1.
    // getPix gives int for the integer types and float for float.
    template <typename T>
    static auto getPix(void *op, int image, int x, int y, int channel)
        -> typename std::conditional<std::is_same<T, float>::value, float, int>::type;
    template <typename T>
    static float bilinear(void *op, int image, float x, float y, int channel);
    template <typename T>
    static void setPix(void *op, int x, int y, int channel,
                       typename std::conditional<std::is_same<T, float>::value, float, int>::type value);

private:
    // What the pixel access of one image needs, taken from the image once
    // per execute: its pixels (null when it has none), the window, the
    // distance between rows (rows are stored from the top down) and the
    // depth code.
    struct Access
    {
        IM_Img *image = nullptr;
        unsigned char *top = nullptr;
        int64_t rowBytes = 0;
        int x = 0;
        int topY = 0;
        unsigned width = 0;
        unsigned height = 0;
        unsigned channels = 0;
        int pixelBytes = 0;
        int depth = -1;
        void set(IM_Img *img);
    };
    // The pixel of channel channel at (x, y) of image number (from 1), or
    // null when the image lacks pixels of depth, or the position or the
    // channel lies outside it; access is then the image's own record, if
    // it has one, for its backing colour.
    template <typename T>
    const T *find(int number, int x, int y, unsigned channel, const Access *&access) const;

    std::vector<IM_Img *> myInputs;
    std::vector<Access> myAccess;
    Access myResultAccess;
    IM_Img *myResult = nullptr;
    std::vector<IM_Region> myInputRegions;
    int myBitDepth;
    int myResX = 0;
    int myResY = 0;
    float myScaleX = 1.0f;
    float myScaleY = 1.0f;
    IM_PixmathInterp *myCode = nullptr;
    IM_PixmathCode *myMachineCode = nullptr;
    void (*myLineFunction)(void *, int, int, int, int) = nullptr;
    int myFunctionSymbol = -1;
    std::map<std::string, float> myVariables;
};

#endif
