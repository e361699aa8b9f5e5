#ifndef IM_CopyOutside_h
#define IM_CopyOutside_h

#include "IM_UnaryLines.h"

class IM_ImgDesc;

// Fills a result everywhere except inside an inner region, which is never
// written: with the source's pixels where the source has data, with the
// source's backing colour elsewhere.
class IM_CopyOutside : public IM_UnaryLines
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
    // it. False for a missing image or images the rules of getCopyRules
    // refuse (different channel counts, IM error 8; by default different
    // or undetermined depths, IM error 6 or 15), nothing written; and when
    // a box fails, the boxes done before it staying written.
    bool execute(IM_Img *result, IM_Img *source);
    bool execute(IM_Img *result, const std::vector<IM_Img *> &inputs) override;

protected:
    // The rules of the images: by default a required source of the
    // result's depth, its rows copied as they are. A subclass whose lines
    // convert samples (its own processLines) accepts more depths.
    virtual void getCopyRules(Rules &rules) const;

private:
    IM_Region myInner;
};

#endif
