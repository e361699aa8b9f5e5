/*
 * Frames a solve: execute checks the result, records it and its origin, calls the derived solve,
 * then drops the lattice and the working data. During the solve, makeCoarsest and later makeFiner
 * go through makeLattice, which sets the scales that toLattice and the passes read. The lattice,
 * its scales and the result pointer are shared members, so a lattice must be made before
 * coordinates are taken, and coordinates must be taken again after each change of lattice.
 */
#include "IM_FeatureSolve.h"

#include "IM_BitDepth.h"
#include "IM_Img.h"

#include <new>

template <int N> IM_FeatureSolve<N>::~IM_FeatureSolve() = default;

template <int N>
bool
IM_FeatureSolve<N>::execute(IM_Img *result, const std::vector<IM_Img *> &)
{
    Rules rules;
    rules.resultIsSource = true;
    rules.resultDepth = IM_BitDepth::FLOAT32;
    rules.channels = N;
    rules.resultName = "output";
    if (!runLines(result, nullptr, rules, static_cast<const Line *>(nullptr)))
        return false;
    myOutput = result;
    myX0 = float(result->getX());
    myY0 = float(result->getY());
    bool ok = false;
    // The solve's vectors can run out of memory; caught here, that becomes an IM error and the
    // releases below still run.
    try
    {
        ok = solve();
    }
    catch (const std::bad_alloc &)
    {
        error(ERR_OUT_OF_MEMORY);
        ok = false;
    }
    myLattice.release();
    releaseSolve();
    myOutput = nullptr;
    return ok;
}

template <int N>
bool
IM_FeatureSolve<N>::makeLattice(int width, int height)
{
    const int w = myOutput->getWidth();
    const int h = myOutput->getHeight();
    if (!myLattice.make(width, height, w, h))
        return false;
    // A result 102 pixels wide under 5 control points gets the scale 2 / 100 = 0.02 and cells 50
    // pixels wide, so pixel 0 lies at lattice coordinate 1 and pixel 100 at 3. A width of 2 would
    // divide by zero, which makeCoarsest rules out.
    myScaleX = float(width - 3) / float(w - 2);
    myScaleY = float(height - 3) / float(h - 2);
    myCellWidth = 1.0f / myScaleX;
    myCellHeight = 1.0f / myScaleY;
    if (const IM_Img *forward = myLattice.getForward())
    {
        myForwardX0 = myX0 + 1.0f;
        myForwardY0 = myY0 + 1.0f;
        myForwardScaleX = float(forward->getWidth()) / float(w - 2);
        myForwardScaleY = float(forward->getHeight()) / float(h - 2);
    }
    return true;
}

template <int N>
typename IM_FeatureSolve<N>::Lattice
IM_FeatureSolve<N>::makeCoarsest()
{
    // The lattice scales divide by w - 2 and h - 2.
    if (myOutput->getWidth() < 3 || myOutput->getHeight() < 3)
        return Lattice::NONE_FITS;
    return makeLattice(5, 5) ? Lattice::MADE : Lattice::FAILED;
}

template <int N>
typename IM_FeatureSolve<N>::Lattice
IM_FeatureSolve<N>::makeFiner()
{
    // Tested before growing, so the last lattice may exceed the result: for 100 x 100 pixels, 67
    // control points per side still grow to 131.
    if (myLattice.getWidth() >= myOutput->getWidth() ||
        myLattice.getHeight() >= myOutput->getHeight())
        return Lattice::NONE_FITS;
    int width = 0;
    int height = 0;
    if (!IM_FeatureLattice<N>::finer(myLattice.getWidth(), width) ||
        !IM_FeatureLattice<N>::finer(myLattice.getHeight(), height) ||
        !makeLattice(width, height))
        return Lattice::FAILED;
    return Lattice::MADE;
}

// Writes by index, so coordinates must already be as long as positions.
template <int N>
void
IM_FeatureSolve<N>::toLattice(const std::vector<Position> &positions,
                              std::vector<Position> &coordinates) const
{
    for (size_t i = 0; i < positions.size(); ++i)
        coordinates[i] = Position((positions[i].first - myX0) * myScaleX + 1.0f,
                                  (positions[i].second - myY0) * myScaleY + 1.0f);
}

template <int N>
bool
IM_FeatureSolve<N>::runForward(const float offset[N], const float factor[N])
{
    if (!myLattice.hasForward())
        return true;
    // Kept in members because the kernel receives only the operation and a band.
    for (int k = 0; k < N; ++k)
    {
        myForwardOffset[k] = offset[k];
        myForwardFactor[k] = factor[k];
    }
    return runPass(nullptr, nullptr, myLattice.getHeight() - 3, 1, &forwardPass);
}

template <int N>
bool
IM_FeatureSolve<N>::forwardPass(const IM_UnaryLines &op, Band &band)
{
    const IM_FeatureSolve &solve = static_cast<const IM_FeatureSolve &>(op);
    for (int row; band.next(row);)
        solve.myLattice.buildForward(row, solve.myForwardOffset, solve.myForwardFactor);
    return true;
}

template <int N>
bool
IM_FeatureSolve<N>::runResultPass(BandKernel pass)
{
    return runPass(myOutput, myOutput, myOutput->getTopY(), myOutput->getY(), pass);
}

template <int N>
bool
IM_FeatureSolve<N>::computeResultDesc(const std::vector<IM_ImgDesc> &, IM_ImgDesc &result)
{
    result.setWindow(myRegion);
    result.setBitDepth(IM_BitDepth::FLOAT32);
    result.setChannels(N);
    result.setBitsPerChannel(32);
    result.setDataKind(IM_ImgDesc::LINEAR);
    result.setPixelAspect(1.0f);
    result.setLogValues(0.0f, 1.0f, 1.0f, 1.0f, 0.6f, result.getSoftClip());
    result.setPremultiplied(0);
    return true;
}

template <int N>
int
IM_FeatureSolve<N>::getNumInputs() const
{
    return 0;
}

// Another N needs its own line here, since the header alone does not show the member bodies.
template class IM_FeatureSolve<1>;
template class IM_FeatureSolve<2>;
