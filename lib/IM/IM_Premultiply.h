#ifndef IM_Premultiply_h
#define IM_Premultiply_h

#include "IM_UnaryLines.h"

// Multiplies the three colour channels of a four-channel image by its
// fourth, the alpha, on the scale of the bit depth (integer products
// rounded to the nearest level; floats unclamped). The result's backing
// colour is premultiplied too and its descriptor marked premultiplied.
class IM_Premultiply : public IM_UnaryLines
{
public:
    IM_Premultiply() = default;
    ~IM_Premultiply() override;

    // Premultiplies the source (the result itself when null) into the
    // result's window. False, nothing written, for a missing result (IM
    // error 2), different depths (IM error 6), a result without four
    // channels (IM error 10, "result"), a source without four channels (IM
    // error 10, "source"), a result window the source does not hold (IM
    // error 5) or an undetermined depth (IM error 15).
    bool premultiply(IM_Img *result, IM_Img *source);
    // Tells that the source's alpha is full everywhere (a constant opaque
    // colour): premultiplying then changes no value, so the pixels are
    // copied (nothing at all is done in place) and only the descriptor
    // changes. The same bytes as the multiply.
    void setOpaqueSource(bool on) { myOpaqueSource = on; }
    bool getOpaqueSource() const { return myOpaqueSource; }
    // In place only for an opaque source, where nothing is written.
    bool canRunInPlace(int inputIndex) const override;
    bool execute(IM_Img *result, const std::vector<IM_Img *> &inputs) override;
    // The input's descriptor with its backing colour premultiplied (a
    // colour of three values counts as opaque) and the premultiplied flag
    // set; without exactly one descriptor false, only the flag set.
    bool computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result) override;

private:
    bool myOpaqueSource = false;
};

#endif
