#ifndef IM_UnPremultiply_h
#define IM_UnPremultiply_h

#include "IM_UnaryLines.h"

// Divides the three colour channels of a four-channel image by its fourth,
// the alpha, undoing premultiplication. Integer quotients are rounded to the
// nearest level and held at the depth's maximum; floats are unclamped.
// Pixels with zero alpha are left as they are. The result's backing colour
// is unpremultiplied too and its descriptor marked straight.
class IM_UnPremultiply : public IM_UnaryLines
{
public:
    IM_UnPremultiply() = default;
    ~IM_UnPremultiply() override;

    // Unpremultiplies the source (the result itself when null) into the
    // result's window. False, nothing written, for a missing result (IM
    // error 2), different depths (IM error 6), a result without four
    // channels (IM error 10, "result"), a source without four channels (IM
    // error 10, "source"), a result window the source does not hold (IM
    // error 5) or an undetermined depth (IM error 15).
    bool unpremultiply(IM_Img *result, IM_Img *source);
    bool execute(IM_Img *result, const std::vector<IM_Img *> &inputs) override;
    // The input's descriptor with its backing colour unpremultiplied (only
    // a colour of four values is changed) and the premultiplied flag
    // cleared; without exactly one descriptor false, only the flag cleared.
    bool computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result) override;
};

#endif
