#ifndef LO_ColorTransform_h
#define LO_ColorTransform_h

// A colour correction that rendered-image looks apply to their pixels
// before they are stored for display (a display LUT, a gamma). The
// image-display code supplies the concrete ones; a look keeps clones of
// those it is given.
class LO_ColorTransform
{
public:
    virtual ~LO_ColorTransform() = default;

    // A copy the look then owns; null when none could be made.
    virtual LO_ColorTransform *clone() const = 0;
    // Transforms count RGB float triples in place.
    virtual void apply(float *rgb, int count) const = 0;
};

#endif
