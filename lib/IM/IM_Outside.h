#ifndef IM_Outside_h
#define IM_Outside_h

#include "IM_Composite.h"

// Composites A outside B: every result pixel is A's scaled by the
// complement of B's alpha, so A shows only where B is transparent; B's
// colour never reaches the result.
// A needs no alpha: three or four channels; a three-channel A without an
// alpha A image is opaque, a four-channel A with one takes its alpha from
// the image. B needs four channels; an alpha B image is refused (IM error
// 15): the workers read B's alpha from its fourth channel. Premultiply A
// makes the workers multiply A's colour by its alpha; without it A counts
// as premultiplied and a transparency reaches only the result's alpha.
class IM_Outside : public IM_Composite
{
public:
    IM_Outside();
    ~IM_Outside() override;

    // The base's descriptor (B's, with A's window and four channels), its
    // window cut to where the result can differ from 0 and its backing
    // colour A's outside B's, in the result's depth.
    bool computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result) override;
    // The outside worker for the result's, A's and the alpha's depths (3: A
    // carries its alpha) and the transparency helper of the alpha's type.
    bool createLine(int resultDepth, int depthA, int depthAlphaA, IM_CompositeLine *&line,
                    IM_CompositeTransparency *&transparency) override;
};

#endif
