#ifndef FC_CurveTree_h
#define FC_CurveTree_h

class FC_AnimCurve;
class FC_Curve;
class FC_Shape;
class FRD_Value;
class UT_Value;

// Reading value curves back from the value tree that the project-file
// grammar makes of a parameter's stream text form:
//   a bare value      a node without children, or with one child that
//                     holds the value;
//   a keyed curve     three children: the before-mode name, the items
//                     (key, segment, key, ..., key) and the after-mode name;
//   a key             two children: the value and the time;
//   a segment         one child (the kind's name) or two (the name and a
//                     node whose children are its parameters);
//   a vector value    a node whose children are the elements;
//   a list of vectors a node whose children are the vectors (shapes);
//   a nested curve    a node with one child, the curve or value that stood
//                     between back quotes (animated curves).

// A new curve of the value type, or null when the tree is no curve of that
// type: wrong shapes and counts, unknown mode names, values or times that do
// not read, parameters that the segment does not take. Keys are expected in
// increasing time order; a key written before its predecessor's time is
// moved up to it. A segment name of no kind gives an undefined segment.
FC_Curve *FCcurveFromTree(const FRD_Value &node, int valueType);

// A new shape curve of float vectors, or null: as for value curves, except
// that a bare shape (a node with one child: the list of vectors) becomes
// the default list, a key's value is a list of vectors, and a node without
// children is no shape.
FC_Shape *FCshapeFromTree(const FRD_Value &node);

// A new animated curve of the dimension, or null. A node with one child is
// a curve without keys of its own: the child is the curve (or the bare
// value) it holds. A node with three children is keyed: modes and items as
// for value curves, each key item a curve (or a bare value) and a time.
// Key 0's curve gives the structure that every other key's curve must
// have. A failed key item other than the last prints "Couldn't load key
// curve N", a failed segment item "Couldn't load interp N".
FC_AnimCurve *FCanimCurveFromTree(const FRD_Value &node, int dimension);

// Reads a node into a value of the value's own type: floats and integers
// from the node's text, a text as it is, vectors one element per child.
// False for booleans and undefined values and when a conversion fails.
bool FCvalueFromTree(const FRD_Value &node, UT_Value &value);

#endif
