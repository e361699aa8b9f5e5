#ifndef IM_Pixmath_h
#define IM_Pixmath_h

#include "IM_UnaryLines.h"
#include "IM_PixmathImages.h"
#include "IM_Region.h"
#include "UT_CharString.h"

#include <map>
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
// are not split over the pool), and stops at the abort flag. Values are on
// the scale of the result's pixel type; every input has the result's bit
// depth.
//
// The program runs as machine code where the emitter accepts it and the
// host lets it map executable pages, and in the interpreter otherwise;
// both give the same pixels.
//
// Expressions reach their images through the pixel instructions (getPix,
// bilinear and setPix of the language), which read the image records that
// execute() takes once per run, and store into the current pixel directly: that store keeps the low bits of
// an integer (300 becomes 44 in an 8-bit result) while setPix clamps.
class IM_Pixmath : public IM_UnaryLines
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
    // After a compile that failed to parse: the parser's text and where in
    // the text the token it could not take starts; empty and 0 otherwise.
    const std::string &getCompileError() const { return myCompileError; }
    size_t getCompileErrorOffset() const { return myCompileErrorOffset; }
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
    // Runs the program over the result's lines. False without a program;
    // for a missing result (IM error 2) or one of another depth than the
    // program's (IM error 9), nothing written; or when the run is aborted
    // or the interpreter fails.
    bool execute(IM_Img *result, const std::vector<IM_Img *> &inputs) override;
    bool computeInputDescs(const IM_Region &wanted, std::vector<IM_Region> &needed) override;
    int getNumInputs() const override { return int(myInputRegions.size()); }

private:
    // The program over the band's lines.
    bool computeLines(Band &band) const;
    // The band kernels.
    struct Computed;

    std::vector<IM_Img *> myInputs;
    // The image records of the running execute; the program names
    // myImages by its address.
    std::vector<IM_PixmathImage> myAccess;
    IM_PixmathImages myImages;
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
    std::string myCompileError;
    size_t myCompileErrorOffset = 0;
};

#endif
