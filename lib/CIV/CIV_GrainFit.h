#ifndef CIV_GrainFit_h
#define CIV_GrainFit_h

// Turns the grain statistics of the boxes a user measured into the grain
// node's parameters: the eleven sums become measurements (per channel a
// standard deviation and two neighbour correlations, and one correlation
// between the channels), which fitted formulas turn into the parameters.
// The parameters are only usable when every channel varies and every
// value is a finite number; otherwise the reason is given and nothing
// should be written.
class CIV_GrainFit
{
public:
    struct Sums
    {
        double count = 0.0;
        double sumSq[3] = {0.0, 0.0, 0.0};
        double lag1[3] = {0.0, 0.0, 0.0};
        double lag2[3] = {0.0, 0.0, 0.0};
        double cross = 0.0;

        void add(const Sums &other);
    };
    struct Measurements
    {
        double stdDev[3] = {0.0, 0.0, 0.0};
        double corr1[3] = {0.0, 0.0, 0.0};
        double corr2[3] = {0.0, 0.0, 0.0};
        double channelCorr = 0.0;
    };
    struct Parameters
    {
        double stdDev[3] = {0.0, 0.0, 0.0};
        double spatialCorr[3] = {0.0, 0.0, 0.0};
        double colorCorr = 0.0;
        double meanStdDev() const;
        double meanSpatialCorr() const;
    };

    // False, with the reason, for 2 samples or fewer or a channel without
    // variance.
    static bool measure(const Sums &sums, Measurements &out, const char *&reason);
    // False, with the reason, when a parameter is not a finite number.
    static bool convert(const Measurements &in, Parameters &out, const char *&reason);
};

#endif
