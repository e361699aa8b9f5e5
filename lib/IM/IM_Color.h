#ifndef IM_Color_h
#define IM_Color_h

#include "IM_Set.h"

// An image of one constant colour, without inputs: its creator fixes the
// whole result descriptor (window, depth, channels, backing colour) and the
// values (IM_Set::setValue or setValues), which the fill of IM_Set writes.
class IM_Color : public IM_Set
{
public:
    IM_Color() = default;
    ~IM_Color() override;

    void setResultDesc(const IM_ImgDesc &desc) { myDesc = desc; }
    const IM_ImgDesc &getResultDesc() const { return myDesc; }

    // The stored descriptor; always true.
    bool computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result) override;
    // True when the fill has four channels and its alpha is stored as the
    // full value of the depth (1 for floats, the top level for integers).
    bool hasFullAlpha() const;
    int getNumInputs() const override;

private:
    IM_ImgDesc myDesc;
};

#endif
