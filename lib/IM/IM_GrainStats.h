#ifndef IM_GrainStats_h
#define IM_GrainStats_h

#include "IM_Op.h"
#include "IM_Region.h"

// Measures the grain of an image against a smoothed copy of it: over the
// overlap of the two inputs' windows, shrunk by 8 pixels on every side, it
// sums the squares of their difference per channel (red, green, blue, as
// far as the images have them), the products of differences one and two
// pixels apart along each row, and the products between the channels. The
// seven grain settings estimated from these sums (a standard deviation
// and a spatial correlation per channel, and a colour correlation) come
// from getGrainEstimate.
//
// The sums are the operation's product and live in the object; the result
// image is never written, so the operation cannot be cached. It runs on
// the calling thread only. Both inputs must have the same depth and
// channel count.
class IM_GrainStats : public IM_Op
{
public:
    IM_GrainStats() = default;
    ~IM_GrainStats() override;

    // Does nothing: the work is done by execute.
    bool threadedExecute(int threadIndex) override;
    // False without exactly two inputs, with IM error 6 or 8 when their
    // depths or channel counts differ, and (the sums set to 0) for an
    // unknown depth. True, the sums untouched, when the shrunk overlap is
    // empty.
    bool execute(IM_Img *result, const std::vector<IM_Img *> &inputs) override;
    // The first description with the window where both inputs and the
    // region overlap; false without exactly two descriptions.
    bool computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result) override;
    // The region, once for each input, whatever is wanted.
    bool computeInputDescs(const IM_Region &wanted, std::vector<IM_Region> &needed) override;
    int getNumInputs() const override { return 2; }
    bool canCache() const override { return false; }

    void setRegion(const IM_Region &region) { myRegion = region; }
    const IM_Region &getRegion() const { return myRegion; }

    void getStats(double &count, double sumSq[3], double lag1[3], double lag2[3],
                  double &cross) const;
    // The standard deviations of red, green and blue, their spatial
    // correlations, and the colour correlation, in that order. An estimate
    // whose divisor is 0 (a sample count of 1 or less, a channel or a total
    // without any difference) is 0, and the answer is then false.
    bool getGrainEstimate(double estimates[7]) const;
    // Prints the seven estimates on one line, each as "%f".
    void printGrainEstimate() const;

private:
    // False, the sums 0, when the run is aborted.
    template <typename T> bool computeStats(const IM_Img *a, const IM_Img *b, const IM_Region &area);

    IM_Region myRegion;
    double mySampleCount = 0.0;
    double mySumSq[3] = {0.0, 0.0, 0.0};
    double myLag1Sum[3] = {0.0, 0.0, 0.0};
    double myLag2Sum[3] = {0.0, 0.0, 0.0};
    double myCrossSum = 0.0;
};

#endif
