#include "IM_SepConvolve.h"

#include "IM_BitDepth.h"
#include "IM_CopyOutside.h"
#include "IM_Img.h"
#include "IM_Paste.h"
#include "IM_SepConvolveEdge.h"
#include "IM_SepConvolveFixed.h"
#include "IM_SepConvolveFixed16.h"
#include "IM_SepConvolveLoops.h"
#include "IM_SepConvolvePels.h"
#include "IM_SepConvolvePrivate.h"
#include "IM_UnaryLines.h"
#include "OS_Printf.h"
#include "UT_Math.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <numeric>
#include <type_traits>

namespace {
// The bytes the processor moves between caches at a time.
const int theCacheLine = 64;
} // namespace

IM_SepConvolvePels::~IM_SepConvolvePels() = default;
IM_SepConvolveEdge::~IM_SepConvolveEdge() = default;
IM_SepConvolveHCopyLoop::~IM_SepConvolveHCopyLoop() = default;
IM_SepConvolveVCopyLoop::~IM_SepConvolveVCopyLoop() = default;
IM_SepConvolveVPostLoop::~IM_SepConvolveVPostLoop() = default;

//---------------------------------------------------------------------------

IM_SepConvolve::IM_SepConvolve()
    : myKernelInt{nullptr, nullptr}, myKernelFloat{nullptr, nullptr}, myKernelSize{0.0f, 0.0f},
      myKernelLength{0, 0}, myKernelShape(GAUSSIAN), myFloatMath(0), myEdgeMode(EDGE_BLACK),
      mySoftness(0.0f), myShift{0, 0}, myScale{0, 0}, myApplier{nullptr, nullptr},
      myApplierPelType(IM_BitDepth::UNKNOWN), myFixed{nullptr, nullptr}, myFixed16{nullptr, nullptr},
      myVectorPaths(true),
      myBuiltFloat(false), myFloatPixels(false),
      myBuilt(false), myEdgeHandler(nullptr), myHorizontalPass(false), myMaskSub(nullptr),
      myPassedResult(nullptr)
{
}

IM_SepConvolve::~IM_SepConvolve()
{
    freeKernels();
    deleteAppliers();
    releasePassState();
}

void
IM_SepConvolve::freeKernels()
{
    if (myKernelInt[1] != myKernelInt[0])
        delete[] myKernelInt[1];
    delete[] myKernelInt[0];
    if (myKernelFloat[1] != myKernelFloat[0])
        delete[] myKernelFloat[1];
    delete[] myKernelFloat[0];
    myKernelInt[0] = myKernelInt[1] = nullptr;
    myKernelFloat[0] = myKernelFloat[1] = nullptr;
    myBuilt = false;
}

void
IM_SepConvolve::deleteAppliers()
{
    if (myApplier[1] != myApplier[0])
        delete myApplier[1];
    delete myApplier[0];
    myApplier[0] = myApplier[1] = nullptr;
    if (myFixed[1] != myFixed[0])
        delete myFixed[1];
    delete myFixed[0];
    myFixed[0] = myFixed[1] = nullptr;
    if (myFixed16[1] != myFixed16[0])
        delete myFixed16[1];
    delete myFixed16[0];
    myFixed16[0] = myFixed16[1] = nullptr;
}

void
IM_SepConvolve::discard()
{
    freeKernels();
    deleteAppliers();
}

void
IM_SepConvolve::setKernelSize(float sizeX, float sizeY)
{
    if (near(sizeX, myKernelSize[0]) && near(sizeY, myKernelSize[1]))
        return;
    discard();
    myKernelSize[0] = sizeX;
    myKernelSize[1] = sizeY;
}

void
IM_SepConvolve::setKernelShape(int shape)
{
    if (shape == myKernelShape)
        return;
    discard();
    myKernelShape = shape;
}

void
IM_SepConvolve::setFloatMath(int floatMath)
{
    if (floatMath == myFloatMath)
        return;
    discard();
    myFloatMath = floatMath;
}

void
IM_SepConvolve::setEdgeMode(int mode)
{
    if (mode == myEdgeMode)
        return;
    discard();
    myEdgeMode = mode;
}

void
IM_SepConvolve::setSoftness(float softness)
{
    if (near(softness, mySoftness))
        return;
    discard();
    mySoftness = softness;
}

//---------------------------------------------------------------------------
// Regions.

bool
IM_SepConvolve::computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result)
{
    if (!IM_UnaryMask::computeResultDesc(inputDescs, result))
        return false;
    bool fl = myFloatMath || floatPixels(result.getBitDepth());
    int hx = getKernelLength(myKernelSize[0], fl) >> 1;
    int hy = getKernelLength(myKernelSize[1], fl) >> 1;
    IM_Region window = result.getWindow();
    IM_Region edge = myEdgeRegion.isEmpty() ? window : myEdgeRegion;
    if (myEdgeMode == EDGE_BLACK)
    {
        window.expand(hx, hy);
        edge.expand(hx, hy);
        window.intersect(edge);
    }
    else
    {
        int left = edge.getX() < window.getX() ? -hx : 0;
        int right = edge.getLastX() > window.getLastX() ? -hx : 0;
        int bottom = edge.getY() < window.getY() ? -hy : 0;
        int top = edge.getTopY() > window.getTopY() ? -hy : 0;
        window.expand(left, right, bottom, top);
    }
    result.setWindow(window);
    return true;
}

bool
IM_SepConvolve::computeInputDescs(const IM_Region &wanted, std::vector<IM_Region> &needed)
{
    int lx = getKernelLength(myKernelSize[0], myFloatMath != 0);
    int ly = getKernelLength(myKernelSize[1], myFloatMath != 0);
    if (lx == 0 || ly == 0 || !(lx & 1) || !(ly & 1))
    {
        error(ERR_INVALID, "Kernel Size for blur");
        return false;
    }
    // Float pixels use float arithmetic whatever the setting: ask for the
    // longer of both reaches.
    int fx = getKernelLength(myKernelSize[0], true);
    int fy = getKernelLength(myKernelSize[1], true);
    lx = fx > lx ? fx : lx;
    ly = fy > ly ? fy : ly;
    IM_Region input = wanted;
    input.expand(lx >> 1, ly >> 1);
    needed.push_back(input);
    needed.push_back(wanted);
    return true;
}

//---------------------------------------------------------------------------
// Execution.

bool
IM_SepConvolve::validParameters() const
{
    if (myKernelShape < BOX || myKernelShape > DILATE)
    {
        error(ERR_INVALID, "Kernel shape");
        return false;
    }
    if (myEdgeMode < EDGE_BLACK || myEdgeMode > EDGE_BORDER)
    {
        error(ERR_INVALID, "Edge mode");
        return false;
    }
    if (getKernelLength(myKernelSize[0], true) == 0 || getKernelLength(myKernelSize[1], true) == 0)
    {
        error(ERR_INVALID, "Kernel Size for blur");
        return false;
    }
    return true;
}

bool
IM_SepConvolve::prepareImages(IM_Img *result, IM_Img *input, IM_Img *mask)
{
    myResult = result;
    myInput = input;
    myMask = mask;
    if (!mask)
        return true;
    // Outside the mask's window the result is the input; inside it the
    // passes run over the overlap, where the mask has pixels for every
    // result pixel. Filtering the whole result with the whole mask would
    // read the mask outside its window, so a failure here fails the run.
    IM_CopyOutside *copy = new IM_CopyOutside;
    copy->setRegion(mask->getWindow());
    bool ok = copy->execute(result, input);
    IM_Op::decRef(copy);
    if (!ok)
        return false;
    IM_Region overlap = mask->getWindow();
    if (!overlap.intersect(result->getWindow()))
    {
        myResult = nullptr;
        myMask = nullptr;
        return true;
    }
    IM_Img *subResult = result->getSubImage(overlap);
    IM_Img *subMask = mask->getSubImage(overlap);
    if (!subResult || !subMask)
    {
        delete subResult;
        delete subMask;
        error(ERR_OUT_OF_MEMORY);
        return false;
    }
    myResult = subResult;
    myMask = myMaskSub = subMask;
    return true;
}

bool
IM_SepConvolve::execute(IM_Img *result, const std::vector<IM_Img *> &inputs)
{
    IM_Img *input = inputs.empty() ? nullptr : inputs[0];
    IM_Img *mask = inputs.size() > 1 ? inputs[1] : nullptr;
    // A source and a result of one depth and channel count; the source is
    // read around every result pixel and beyond its window by the edge
    // rule, so it need not hold the result's window.
    IM_UnaryLines::Rules rules = IM_UnaryLines::readAround("Result", "Input");
    rules.sourceCheckedFirst = true;
    rules.depthNamedSourceFirst = true;
    rules.channelsNamedSourceFirst = true;
    bool done = false;
    if (!IM_UnaryLines::checkRules(result, input, rules, done))
        return false;
    // The post loops read the mask value at the mask channel of every pixel.
    if (mask && !IM_UnaryLines::checkChannelPicked("mask", mask, myMaskChannel))
        return false;
    if (!validParameters())
        return false;
    // Every band of the column pass needs a post loop for the mask mode.
    if (mask && (myMaskMode < MASK_ONOFF || myMaskMode > MASK_NONE))
    {
        error(ERR_INVALID, "Mask mode");
        return false;
    }

    myPassedResult = result;
    bool ok = prepareImages(result, input, mask);
    if (ok && myResult && myResult->hasMemory())
    {
        if (myKernelSize[0] <= 1.0f && myKernelSize[1] <= 1.0f)
        {
            IM_Paste *paste = new IM_Paste;
            ok = paste->execute(myResult, input);
            IM_Op::decRef(paste);
        }
        else
        {
            int pelType = myResult->getBitDepth();
            myFloatPixels = floatPixels(pelType);
            bool wantFloat = myFloatMath || myFloatPixels;
            if (myBuilt && myBuiltFloat != wantFloat)
                discard();
            if (!myBuilt)
            {
                // What a failed build left.
                freeKernels();
                deleteAppliers();
            }
            ok = myBuilt || buildKernels();
            if (ok && (!myApplier[0] || !myApplier[1] || myApplierPelType != pelType))
                ok = createAppliers(pelType);
            if (ok)
                ok = createEdgeHandler();
            if (ok)
            {
                // Both passes over the part prepared, run by the base,
                // which clears the run's images after each.
                IM_Img *part = myResult;
                IM_Img *input = myInput;
                myHorizontalPass = true;
                ok = runBands(part, input);
                myHorizontalPass = false;
                if (ok)
                    ok = runBands(part, input);
                myResult = part;
                myInput = input;
            }
            releasePassState();
            myFloatPixels = false;
        }
    }
    delete myMaskSub;
    myMaskSub = nullptr;
    if (myResult != myPassedResult)
        delete myResult;
    myResult = nullptr;
    myInput = nullptr;
    myMask = nullptr;
    myPassedResult = nullptr;
    return ok;
}

bool
IM_SepConvolve::getPieceRange(int &first, int &last, int &unit) const
{
    if (!myResult)
        return false;
    if (myHorizontalPass)
    {
        const int hy = myKernelLength[1] >> 1;
        first = myResult->getY() - hy;
        last = myResult->getTopY() + hy;
        unit = 4;
        return true;
    }
    // Threads writing the same cache line of a row side by side would take
    // it from each other at every row: the column pass's pieces are whole
    // cache lines of pixels (when the rows start on a line), and never
    // less than 16 columns, as narrow strips read more rows per pixel.
    first = myResult->getX();
    last = myResult->getLastX();
    const int pixel = myResult->getChannels() *
                      IM_BitDepth::getBytesPerChannel(myResult->getBitDepth());
    unit = pixel > 0 ? theCacheLine / std::gcd(theCacheLine, pixel) : 1;
    while (unit < 16)
        unit *= 2;
    return true;
}

bool
IM_SepConvolve::processPiece(int first, int last)
{
    if (!myResult)
        return false;
    // The passes take their rows and column groups from the base's band,
    // which fails them at the abort flag.
    if (myHorizontalPass)
        return processLines(last, first);
    return processColumns(first, last);
}

bool
IM_SepConvolve::threadedExecute(int threadIndex)
{
    // One band of the pass's range per thread, computed as a piece is.
    int first = 0, last = -1, unit = 1;
    if (!getPieceRange(first, last, unit))
        return false;
    if (!getThreadLines(threadIndex, last, first))
        return true;
    return processPiece(first, last);
}
