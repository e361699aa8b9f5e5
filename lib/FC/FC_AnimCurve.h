#ifndef FC_AnimCurve_h
#define FC_AnimCurve_h

#include "FC_Curve.h"

#include <memory>
#include <vector>

class FRD_Value;

// An animated curve: a keyed curve over animation time whose every key
// value is a whole curve, packed into a float vector. All packed curves
// share one structure (the same keys and segment kinds, myInterpTypes), so
// the animated curve interpolates them number by number with its own
// segments; the curve that applies at a time is buildCurve() of the value
// that evaluate() gives there.
//
// Packed layout of a curve with k keys: k; key 0's value (myDimension
// numbers) and, when k > 0, its time; then for each segment its parameters
// (gamma: gamma; cubic: start and end slope; Bezier: handle 1 X and Y,
// handle 2 X and Y; quintic: start curvature, start slope, end curvature,
// end slope; none for the other kinds) followed by the next key's value
// and time.
//
// Only the segment kinds 1 to 9 can be packed: every operation that would
// bring in another kind (expressions, gaps) refuses it.
class FC_AnimCurve : public FC_Curve
{
public:
    // A linear curve from 0 at time 0 to 1 at time 1 in every component,
    // held as the default value. A dimension below 1 is taken as 1.
    explicit FC_AnimCurve(int dimension);
    FC_AnimCurve(const FC_AnimCurve &other) = default;
    FC_AnimCurve &operator=(const FC_AnimCurve &other) = default;
    ~FC_AnimCurve() override;

    // The number of components of the packed curves' values: 1 for floats,
    // more for float vectors of that length.
    int getDimension() const { return myDimension; }
    const std::vector<int> &getInterpTypes() const { return myInterpTypes; }

    // A new curve (the caller owns it) described by the packed value; null
    // when the value is no float vector or is too short for the structure.
    FC_Curve *buildCurve(const UT_Value &packed) const;
    // Packs the curve; false for a null curve, a structure other than
    // myInterpTypes, or values that are not floats (dimension 1) or float
    // vectors of exactly myDimension elements. out is only set on success.
    bool packCurve(UT_Value &out, const FC_Curve *curve) const;
    // One new curve per key, or one from the default value without keys;
    // false (and an empty list) when one cannot be built.
    bool getCurves(std::vector<std::unique_ptr<FC_Curve>> &curves) const;
    // Packs the curves back in the same order (one per key, or one into the
    // default value without keys); false, changing nothing, when the count
    // is not that or one of them cannot be packed.
    bool setCurves(const std::vector<std::unique_ptr<FC_Curve>> &curves);
    // Without keys the curve gives the structure and becomes the default
    // value; with keys it must have the structure and key index takes it.
    // False, changing nothing, when it cannot be packed or the index is
    // beyond the keys.
    bool setCurve(unsigned index, const FC_Curve &curve);
    // Gives segment index of every packed curve a copy of the segment.
    // False for an index beyond the structure or a kind outside 1 to 9.
    bool setInterp(unsigned index, const FC_Interp &segment);
    // Inserts one key into every packed curve, at the time in the reference
    // key's curve and at the corresponding place in the others; returns
    // the index of the first key after the time in the reference curve
    // (0 when nothing could be done).
    using FC_Curve::insertKey;
    unsigned insertKey(unsigned reference, const UT_Frame &time, int mode);
    // Removes key index from every packed curve (not a key of this curve:
    // FC_Curve::removeKey does that).
    bool removeKey(unsigned index);

    // "{kind kind ...} " followed by the braced form of the float vector
    // curve.
    void save(UT_CharString &out) const override;
    // The kinds by name (an unknown name fails), then the float vector
    // curve; every packed value must fit the structure.
    bool load(const std::vector<char *> &words) override;
    // Each key's curve in its own stream form between back quotes, with
    // "@time"; without keys the default curve between back quotes.
    bool write(OS_Stream &stream) const override;

    // "constant" 1, "linear" 2, "gamma" 3, "ease" 4, "easein" 5,
    // "easeout" 6, "cubic" 7, "bezier" 8, "quintic" 9; "unknown" otherwise.
    static const char *getInterpName(int code);
    static bool getInterpFromName(const char *name, int &code);
    // True for the kinds 1 to 9.
    static bool isPackable(int code);

private:
    friend FC_AnimCurve *FCanimCurveFromTree(const FRD_Value &node, int dimension);

    // The number of values a packed curve of this structure holds.
    size_t packedLength(bool keyed) const;
    // True when the value is a float vector of a length that fits the
    // structure.
    bool fitsStructure(const UT_Value &packed) const;
    // Takes the segment kinds of the curve as the structure; false for a
    // kind outside 1 to 9.
    bool takeStructure(const FC_Curve &curve);

    std::vector<int> myInterpTypes;
    int myDimension;
};

#endif
