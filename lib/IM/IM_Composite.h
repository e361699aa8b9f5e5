#ifndef IM_Composite_h
#define IM_Composite_h

#include "IM_Binary.h"

#include <cstdint>
#include <vector>

class IM_CompositeLine;
class IM_GetLine;
class IM_CompositeTransparency;

// The base of the alpha-compositing operations: composites the foreground
// A onto the background B. Each carries an alpha, its fourth channel or a
// separate one-channel alpha image, unless the operation lets it go
// without (a three-channel A without alpha image is then opaque); A may be
// made transparent and its colour premultiplied by its alpha. A run fills the part of the result
// window that no input covers with the result's backing colour and
// computes every part an input covers line by line with the workers of the
// concrete operation (createLine); an input without data in a part hands
// out a line of its backing colour. A part's mode word:
//
//   0xF0000  action: 0x10000 fill with zeros, 0x20000 fill with the
//            result's backing colour, 0x30000 copy A, 0x40000 copy B,
//            0x50000 compute lines
//   0x0000F  data of A: 0x1 A (alpha in A), 0x2 A (alpha from the alpha A
//            image), 0x4 alpha A;   0x000F0 the same from backing colours
//   0x00F00  data of B: 0x100 B, 0x200 B with alpha image, 0x400 alpha B;
//            0x0F000 the same from backing colours
//
// Every cell of the windows of A, B and the alpha images present is a
// part, labelled from which windows cover it. The parts run one after
// another and the run stops at the first that fails; a run succeeds only
// when every part did.
class IM_Composite : public IM_Binary
{
public:
    enum : unsigned
    {
        ACTION_BITS = 0xF0000,
        FILL_DEFAULT = 0x10000,
        FILL_BACKING = 0x20000,
        COPY_A = 0x30000,
        COPY_B = 0x40000,
        COMPUTE = 0x50000,
        A_DATA = 0x1,
        A_WITH_ALPHA_DATA = 0x2,
        ALPHA_A_DATA = 0x4,
        A_BACKING = 0x10,
        A_WITH_ALPHA_BACKING = 0x20,
        ALPHA_A_BACKING = 0x40,
        B_DATA = 0x100,
        B_WITH_ALPHA_DATA = 0x200,
        ALPHA_B_DATA = 0x400,
        B_BACKING = 0x1000,
        B_WITH_ALPHA_BACKING = 0x2000,
        ALPHA_B_BACKING = 0x4000
    };

    IM_Composite() = default;
    ~IM_Composite() override;

    // inputs A, B, alpha A, alpha B (the last two absent or null when
    // there is none).
    bool execute(IM_Img *result, const std::vector<IM_Img *> &inputs) override;
    // B's descriptor with A's window united in and four channels; false
    // unless there are four descriptors.
    bool computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result) override;
    int getNumInputs() const override;
    bool processLines(int lastLine, int firstLine) override;

    // Both workers for these depths (3 for a missing alpha A image); false
    // when the combination is not supported.
    virtual bool createLine(int resultDepth, int depthA, int depthAlphaA, IM_CompositeLine *&line,
                            IM_CompositeTransparency *&transparency) = 0;
    virtual unsigned refineMode(unsigned mode, const std::vector<float> &backingA,
                                const std::vector<float> &backingB,
                                const std::vector<float> &backingAlphaA,
                                const std::vector<float> &backingAlphaB,
                                const std::vector<IM_Region> &parts);

    // Checks the inputs (IM errors 15 for a refused alpha B image, 2, 10,
    // 6, 11; the result untouched on failure) and composites.
    bool run(IM_Img *result, IM_Img *a, IM_Img *b, IM_Img *alphaA, IM_Img *alphaB);
    bool runPart(unsigned mode, const std::vector<IM_Region> &parts, IM_Img *result, IM_Img *a,
                 IM_Img *b, IM_Img *alphaA, IM_Img *alphaB);

    // The backing colours composited by a concrete operation, in the
    // result's depth: A's RGBA (its alpha from the alpha A image's single
    // value, else A's fourth value, else the top level; scaled by the
    // opacity; colour premultiplied when asked) and B's RGBA likewise.
    // alphaDepth is the depth of A's alpha source.
    void backingColors8(const std::vector<float> &a, const std::vector<float> &alphaA,
                        const std::vector<float> &b, const std::vector<float> &alphaB,
                        int alphaDepth, uint8_t outA[4], uint8_t outB[4]) const;
    void backingColors16(const std::vector<float> &a, const std::vector<float> &alphaA,
                         const std::vector<float> &b, const std::vector<float> &alphaB,
                         int alphaDepth, uint16_t outA[4], uint16_t outB[4]) const;
    void backingColorsFloat(const std::vector<float> &a, const std::vector<float> &alphaA,
                            const std::vector<float> &b, const std::vector<float> &alphaB,
                            int alphaDepth, float outA[4], float outB[4]) const;

    // The input made ready to composite into the result: the input itself
    // when it shows the result's memory; a three-channel input has its
    // three channels copied into the result where the two windows overlap
    // (IM_Copy) and the result is returned; any other input is returned
    // itself, or, when premultiply is set, premultiplied into the result
    // where the windows overlap (IM_Premultiply) and the result returned.
    // Null when the copy or the premultiplication fails, with its IM error
    // (a failed copy also prints "copy failed"); the result's pixels
    // outside the overlap are never touched.
    IM_Img *prepareInput(IM_Img *result, IM_Img *input, bool premultiply);

    void setPremultiplyA(bool on) { myPremultiplyA = on; }
    bool getPremultiplyA() const { return myPremultiplyA; }
    void setPremultiplyB(bool on) { myPremultiplyB = on; }
    bool getPremultiplyB() const { return myPremultiplyB; }
    // B is one colour inside window (values as B's pixels hold them) and
    // its backing colour outside: B's pixels are then never read, the
    // engine is asked for no region of B, and the parts inside window
    // composite a line of that colour. Without an alpha B image only.
    void setConstantB(const IM_Region &window, const std::vector<float> &values);
    bool hasConstantB() const { return myConstantB; }
    // No region of B for a constant B; else the wanted window for each.
    bool computeInputDescs(const IM_Region &wanted, std::vector<IM_Region> &needed) override;
    void setTransparency(float transparency) { myTransparency = transparency; }
    float getTransparency() const { return myTransparency; }
    unsigned getMode() const { return myMode; }

protected:
    // The worker of a rule (IM_CompositeLine::Rule) for the result's, A's
    // and the alpha's depths (3: A carries its alpha, the alpha has A's
    // type) and the transparency helper of the alpha's type; IM error 1
    // and false when either cannot be made. An unknown depth stops the
    // program with a report naming the file and line given and the
    // operation's class.
    bool createRuleLine(int rule, const char *file, int lineNumber, int resultDepth, int depthA,
                        int depthAlphaA, IM_CompositeLine *&line,
                        IM_CompositeTransparency *&transparency);
    // The backing colours of A and B (backingColors8, 16 or Float for the
    // descriptors A, B, alpha A, alpha B) and their composite by a rule, as
    // four floats each in the levels of the result's depth; false for an
    // unknown depth.
    bool compositeBacking(int rule, const std::vector<IM_ImgDesc> &inputDescs, int depth,
                          float a[4], float b[4], float out[4]) const;
    // Cuts a result window (descriptors A, B, alpha A, alpha B) to where a
    // result that is A scaled by a weight from B's alpha can differ from 0:
    // to A's window when A's and alpha A's backing colours are black; to
    // B's window when B's backing alpha (B's fourth value, or else alpha
    // B's single value) lies within 0.00001 of the level whose weight is 0.
    static void cutToWeight(const std::vector<IM_ImgDesc> &inputDescs, float zeroWeightAlpha,
                            IM_Region &window);
    // True for a depth whose samples are not held to the levels 0 to 1
    // (float).
    static bool unclampedDepth(int depth);


    IM_Img *myAlphaA = nullptr;
    IM_Img *myAlphaB = nullptr;
    bool myPremultiplyA = false;
    bool myPremultiplyB = false;
    float myTransparency = 0.0f;
    bool myUseAlphaA = true;
    bool myUseAlphaB = true;
    // An alpha B image is refused (IM error 15, "alphaB"): the workers
    // read B's alpha from B's own fourth channel only.
    bool myRefuseAlphaB = false;

private:
    template <typename T>
    void backingColors(const std::vector<float> &a, const std::vector<float> &alphaA,
                       const std::vector<float> &b, const std::vector<float> &alphaB,
                       int alphaDepth, int routine, T outA[4], T outB[4]) const;

    IM_CompositeLine *myLine = nullptr;
    IM_CompositeTransparency *myTransparencyLine = nullptr;
    void clearFetchers();

    // The fetchers of the part being computed: A, the alpha A image (null
    // without one) and B (null when the result is B's memory).
    IM_GetLine *myFetcherA = nullptr;
    IM_GetLine *myFetcherAlphaA = nullptr;
    IM_GetLine *myFetcherB = nullptr;
    // A three-channel A without an alpha image is opaque: a line of the
    // top level of A's type, one value a pixel, stands for its alpha.
    unsigned char *myOpaqueAlpha = nullptr;
    bool myInPlace = false;
    unsigned myMode = FILL_DEFAULT;
    bool myConstantB = false;
    IM_Region myConstantWindow;
    std::vector<float> myConstantValues;
    // During a run with a constant B: an image without pixels whose
    // backing colour is B's colour.
    IM_Img *myConstantImage = nullptr;
};

#endif
