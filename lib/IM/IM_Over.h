#ifndef IM_Over_h
#define IM_Over_h

#include "IM_Composite.h"

// Composites A over B: where A is opaque the result is A, where it is
// transparent B shows through, and in between B is weakened by A's alpha
// and A added. A needs an alpha (four channels, or three and a one-channel
// alpha A image); B may have three channels, which count as opaque.
// B's colour is always taken as premultiplied; premultiply A makes the
// workers multiply A's colour by its alpha first.
class IM_Over : public IM_Composite
{
public:
    IM_Over();
    ~IM_Over() override;

    // Refuses alpha images for both A and B (IM error 15, "alphaB"), which
    // over cannot use together. A three-channel B with an alpha B image is
    // composited as B's colour with that alpha (the result's alpha is A's
    // alpha plus B's weakened by it); otherwise the compositing base's run.
    bool execute(IM_Img *result, const std::vector<IM_Img *> &inputs) override;
    // The base's descriptor (B's, with A's window and four channels) whose
    // backing colour is A's over B's, in the result's depth.
    bool computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result) override;
    // The IM_CompositeLineOver<R, A, M> worker for the result's, A's and
    // the alpha's depths (3: A carries its alpha) and the transparency
    // helper of the alpha's type.
    bool createLine(int resultDepth, int depthA, int depthAlphaA, IM_CompositeLine *&line,
                    IM_CompositeTransparency *&transparency) override;
};

#endif
