#ifndef si_HSLAColor_h
#define si_HSLAColor_h

#include "UI_Color.h"

class IM_Region;

// The colour an HSL range eye dropper samples into: the minima of hue
// (degrees), saturation and lightness in the colour's own components and
// the maxima beside them. It scrubs by default and does not fold the
// samples into one colour (statistic 3).
class si_HSLAColor : public UI_Color
{
public:
    si_HSLAColor();
    ~si_HSLAColor() override;

    // The range of the colours passed over; lists of fewer than three
    // floats are skipped, and without any the range stays. Hue is compared
    // as a plain number.
    void setFromSamples(const std::vector<std::vector<float>> &colors);
    // The range over the pixels of box b (and of box a where b does not
    // hold it), both cut to the image's data window. An image of fewer than
    // three channels, or boxes that miss the data, leave the range alone.
    void setFromArea(const IM_Img &image, const IM_Region &a, const IM_Region &b);

    // The picked-from feel hands over scrubbed colours or a box.
    void combineColors(const std::vector<std::vector<float>> &lists) override;
    void sampleImage(const IM_Img &image, int x1, int y1, int x2, int y2) override;

    void getMaxima(std::vector<float> &out) const { out = myMaxima; }
    void setMaxima(const std::vector<float> &maxima) { myMaxima = maxima; }

private:
    void setRange(const float minimum[3], const float maximum[3]);

    std::vector<float> myMaxima;
};

#endif
