#ifndef IM_Atop_h
#define IM_Atop_h

#include "IM_Composite.h"

// Composites A atop B: A laid over B only where B is, so the result keeps
// B's alpha; A's colour shows in proportion to A's alpha within B's, and
// B's where A is transparent. Both A and B need an alpha: four channels,
// or for A three and a one-channel alpha A image. An alpha B image is
// refused (IM error 15): the workers read B's alpha from its fourth
// channel. Premultiply A makes the workers multiply A's colour by its
// alpha; premultiply B premultiplies only B's backing colour.
class IM_Atop : public IM_Composite
{
public:
    IM_Atop();
    ~IM_Atop() override;

    // The base's descriptor (B's, with A's window and four channels) whose
    // backing colour is A's atop B's, in the result's depth.
    bool computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result) override;
    // The atop worker for the result's, A's and the alpha's depths (3: A
    // carries its alpha) and the transparency helper of the alpha's type.
    bool createLine(int resultDepth, int depthA, int depthAlphaA, IM_CompositeLine *&line,
                    IM_CompositeTransparency *&transparency) override;
};

#endif
