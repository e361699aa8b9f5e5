#ifndef IM_Deinterlace_h
#define IM_Deinterlace_h

#include "IM_UnaryLines.h"

// Keeps one field of an interlaced frame, the lines of one parity, and
// fills the lines of the other field with the source's backing colour, a
// neighbouring kept line or the mean of the two, or throws them away,
// which halves the height.
class IM_Deinterlace : public IM_UnaryLines
{
public:
    enum { BLACK = 0, COPY = 1, AVERAGE = 2, THROW_AWAY = 3 };

    IM_Deinterlace() = default;
    ~IM_Deinterlace() override;

    void setKeepFieldOne(bool keep) { myKeepFieldOne = keep; }
    void setFieldOneOdd(bool odd) { myFieldOneOdd = odd; }
    void setFill(int fill) { myFill = fill; }
    bool getKeepFieldOne() const { return myKeepFieldOne; }
    bool getFieldOneOdd() const { return myFieldOneOdd; }
    int getFill() const { return myFill; }
    // The kept lines are the odd ones (y & 1, so -1 is odd).
    bool keepsOddLines() const { return myKeepFieldOne == myFieldOneOdd; }

    // The input's descriptor; with the throw-away the window holds the
    // lines r whose source line 2r + parity lies in the input's window.
    bool computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result) override;
    // The wanted region, grown by the neighbour lines the copy and the
    // average read, or the lines 2r + parity of the throw-away; false for
    // an unknown fill.
    bool computeInputDescs(const IM_Region &wanted, std::vector<IM_Region> &needed) override;
    bool canRunInPlace(int inputIndex) const override;
    // A missing image is IM error 2, an unknown fill IM error 15 ("Fill"),
    // a source that does not hold the lines the result needs IM error 5,
    // different depths or channel counts IM errors 6 and 8; nothing is
    // written then. A result sharing the source's memory must show the
    // source's own rows and not be thrown away (IM error 15, "Region").
    bool execute(IM_Img *result, const std::vector<IM_Img *> &inputs) override;

protected:
    bool checkRun(const IM_Img &result, const IM_Img &source) override;
    // The source itself, once it holds the lines the result needs.
    IM_Img *sourcePart(IM_Img *result, IM_Img *source,
                       std::unique_ptr<IM_Img> &made) override;

private:
    bool myKeepFieldOne = false;
    bool myFieldOneOdd = false;
    int myFill = BLACK;
};

#endif
