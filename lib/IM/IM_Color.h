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
    int getNumInputs() const override;

private:
    IM_ImgDesc myDesc;
};

#endif
