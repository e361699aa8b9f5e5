#ifndef CE_CurveTypes_h
#define CE_CurveTypes_h

// The test node type "curvy", whose parameters are of every kind a curve
// editor shows or skips: an animatable float "size", a hidden animatable
// "secret", a plain "count", a frame range "frames" (sample remap), a
// curve list "lut" of "red" and "green" (curve-valued), a gradient "ramp"
// of four components, an animatable shape "outline" and one that is not
// ("still"), and lists whose declaration flags fold them ("folded",
// bit 27) or not ("open"), each holding one animatable float.

#include <vector>
#include <utility>

class FC_Shape;

// Adds the type to the image node table (once per fixture).
void CEaddCurveTypes();

// A shape curve with one key per frame, each holding one float-vector
// point.
FC_Shape CEshapeWithKeys(const std::vector<float> &frames);

#endif
