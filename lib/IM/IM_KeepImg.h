#ifndef IM_KeepImg_h
#define IM_KeepImg_h

#include "IM_Op.h"

// Gets an image out of an image-processing list: added as the consumer of
// the step whose result a client wants, it keeps a share of its input's
// pixels when it runs, and the client asks it for them after the request is
// done. It computes nothing and is never cached.
class IM_KeepImg : public IM_Op
{
public:
    IM_KeepImg() = default;
    ~IM_KeepImg() override;

    bool threadedExecute(int threadIndex) override;
    // Keeps a share of the one input's pixels ("kept image"), replacing
    // what was kept; false without exactly one input, keeping the old one.
    bool execute(IM_Img *result, const std::vector<IM_Img *> &inputs) override;
    bool computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result) override;
    bool computeInputDescs(const IM_Region &wanted, std::vector<IM_Region> &needed) override;
    int getNumInputs() const override;
    bool canCache() const override;

    // A new image sharing the kept pixels, owned by the caller; null when
    // nothing was kept.
    IM_Img *getImage(const char *label) const;

private:
    IM_Img *myKept = nullptr;
};

#endif
