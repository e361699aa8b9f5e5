#ifndef IM_SkewOp_h
#define IM_SkewOp_h

#include "IM_UnaryLines.h"
#include "UT_Matrix3.h"

struct IM_SkewAccum;

// The shared part of the two skews: the skew and the accumulation record,
// the windows mapped through the operation's matrix, and the preparation
// of a run (the checks, and a copy of the source where it shares the
// result's memory and the skew would read what it already wrote). A skew
// supplies its matrix and its bands.
class IM_SkewOp : public IM_UnaryLines
{
public:
    IM_SkewOp() = default;
    ~IM_SkewOp() override;

    void setSkew(float skew) { mySkew = skew; }
    float getSkew() const { return mySkew; }
    // Not owned; kept alive by the caller while the operation runs.
    void setAccum(const IM_SkewAccum *record) { myAccum = record; }

    // Checks (IM errors 2, 6 or 9, 8, 15 for an undetermined depth,
    // settings the skew refuses or a skew that is not a finite number;
    // nothing written on a failure), then runs the skew's band kernel,
    // over a copy of the part of the source the result needs where
    // copiesSharedSource asks for one.
    bool execute(IM_Img *result, const std::vector<IM_Img *> &inputs) override;
    // The input's description with its window mapped through the matrix;
    // false for a skew that is not a finite number (as computeInputDescs).
    bool computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result) override;
    // The wanted window mapped back through the inverse.
    bool computeInputDescs(const IM_Region &wanted, std::vector<IM_Region> &needed) override;

    // A new image holding a copy of the part of source inside region (its
    // description otherwise the source's), copied on the worker pool; null
    // with the error reported when it cannot be made.
    static IM_Img *copySourcePart(IM_Img *source, const IM_Region &region);

protected:
    // The skew's band kernels by depth code of the source.
    virtual const BandKernel *getBands() const = 0;
    // The settings (checkSettings) and the skew.
    bool checkRun(const IM_Img &result, const IM_Img &source) override;
    // The source, or a copy of the part the result needs.
    IM_Img *sourcePart(IM_Img *result, IM_Img *source, std::unique_ptr<IM_Img> &made) override;
    // The map from source to result.
    virtual UT_Matrix3 getSkewMatrix() const = 0;
    // True when the settings other than the skew can run; otherwise the
    // error is added. True by default.
    virtual bool checkSettings() const;
    // True when a source sharing the result's pixel memory is read from a
    // copy.
    virtual bool copiesSharedSource() const = 0;

    float mySkew = 0.0f;
    const IM_SkewAccum *myAccum = nullptr;
};

#endif
