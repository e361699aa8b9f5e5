#ifndef IM_FilterOp_h
#define IM_FilterOp_h

#include "IM_UnaryLines.h"

// The base of the resampling operations (scales and transforms). It keeps
// the resampling kind (0 point sampling, 1 bilinear, 2 to 4 filtered),
// reports the filter settings, and turns the operation's mapping into the
// region bookkeeping: the result's data window is the input's mapped
// forward, and the input region needed for a wanted result region is that
// region mapped back and grown by the filter margins. The base maps
// nothing and has no margins; subclasses override the mapping, and the
// filtered ones the settings and margins.
class IM_FilterOp : public IM_UnaryLines
{
public:
    explicit IM_FilterOp(int kind);
    ~IM_FilterOp() override;

    // The general rule of IM_Op on exactly one input, with the window
    // passed through transformRegion; false with any other count.
    bool computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result) override;
    // The wanted region mapped by inverseTransformRegion and grown by
    // getFilterMargins on each side; nothing appended when either fails.
    bool computeInputDescs(const IM_Region &wanted, std::vector<IM_Region> &needed) override;

    // The kind, the filter and window codes and the filter parameters.
    // The base reports its kind, no filter (11), no window (4), blur 1,
    // B = C = 1/3 and Kaiser alpha 6.5.
    virtual void getFilterInfo(int &kind, int &type, int &window, float &blur, float &B, float &C,
                               float &alpha) const;
    // Maps a data window from input to output space in place.
    virtual bool transformRegion(IM_Region &region) const;
    // Maps a region from output to input space in place; false when the
    // mapping cannot be inverted.
    virtual bool inverseTransformRegion(IM_Region &region) const;
    // How far the needed input region grows on each side.
    virtual bool getFilterMargins(int &x, int &y) const;

    int getKind() const { return myKind; }

private:
    int myKind;
};

#endif
