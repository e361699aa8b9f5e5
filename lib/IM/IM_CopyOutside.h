#ifndef IM_CopyOutside_h
#define IM_CopyOutside_h

#include "IM_Unary.h"

class IM_ImgDesc;

// Fills a result everywhere except inside an inner region, which is never
// written: with the source's pixels where the source has data, with the
// source's backing colour elsewhere.
class IM_CopyOutside : public IM_Unary
{
public:
    IM_CopyOutside() = default;
    ~IM_CopyOutside() override;

    void setRegion(const IM_Region &inner) { myInner = inner; }
    // The descriptor's (or image's) data window.
    void setRegion(const IM_ImgDesc &inner);
    const IM_Region &getRegion() const { return myInner; }

    // True at once for images sharing pixel memory. When the inner region
    // is the source's window only the backing colour is written, around
    // it. False for a missing image, different
    // channel counts (IM error 8) or depths that checkDepths refuses,
    // nothing written; and when a box fails, the boxes done before it
    // staying written.
    bool execute(IM_Img *result, IM_Img *source);
    bool execute(IM_Img *result, const std::vector<IM_Img *> &inputs) override;
    bool processLines(int lastLine, int firstLine) override;

protected:
    // Whether processLines can copy the source's samples into the result:
    // by default the depths must be equal and determined (IM error 6 or
    // 15). A subclass whose line step converts samples accepts more.
    virtual bool checkDepths(const IM_Img *result, const IM_Img *source) const;

private:
    IM_Region myInner;
};

#endif
