#ifndef COP_Track_h
#define COP_Track_h

#include "COP_Node.h"
#include "IM_Region.h"

#include <vector>

class OP_Operator;
class PRM_List;
class UT_CharString;

// Holds named tracking points, each following a small feature of the
// input from frame to frame by correlation or by centroid. The image
// output is the input itself; tracking is driven from outside, one
// tracking step per point and frame (buildTrackStep), whose result the
// driver keys on the point's position and error. Auto-key is on, so
// changes made at a frame become keys.
//
// Positions and offsets are fractions of the node's full size (input 0's);
// pattern and search sizes are whole pixels.
class COP_Track : public COP_Node
{
public:
    // The values of the point's "reference" menu.
    enum
    {
        REFERENCE_MARKED = 0,
        REFERENCE_PREVIOUS = 1,
        REFERENCE_BELOW = 2,
        REFERENCE_ABOVE = 3
    };
    // The values of the point's "prediction" menu.
    enum
    {
        PREDICT_USER = 0,
        PREDICT_ACCEL = 1,
        PREDICT_VELOCITY = 2,
        PREDICT_LAST = 3
    };

    COP_Track(const char *name, OP_Node *parent, OP_Operator *op);
    ~COP_Track() override;

    // Input 0's step, unchanged.
    EXEC_ProcessNode *cook(const IM_Context &context, EXEC_ProcessList &list) override;

    // The tracking step of the point at the context's frame T: it looks
    // for the point's pattern, taken from the reference frame, in a
    // search box about the predicted position, in one channel of input 0
    // converted to float. Forward means tracking runs towards later
    // frames (the frames already tracked lie before T). Null, without a
    // report, when a parameter cannot be evaluated, there is no reference
    // frame, the method or channel is outside its menu or the full size
    // cannot be had.
    EXEC_ProcessNode *buildTrackStep(unsigned point, const IM_Context &context,
                                     EXEC_ProcessList &list, bool forward);

    // The reference frame of the point's step at frame t (see
    // findReferenceFrame); false when the point has none there, as for a
    // point of the key modes whose reference-frame curve has no key yet.
    bool getReferenceFrame(unsigned point, float t, bool forward, float &frame) const;

    unsigned getNumPoints() const;
    // The point's item name; out unchanged for an index beyond the list.
    void getPointName(unsigned index, UT_CharString &out) const;
    // The point's position (fractions) at the frame; x and y unchanged for
    // an index beyond the list (or a position that cannot be evaluated).
    void getPosition(unsigned index, const UT_Frame &frame, float &x, float &y) const;
    // The point's parameter group; null beyond the list.
    PRM_List *getPoint(unsigned index) const;

    // The reference frame of a step at frame t from the reference mode and
    // the key times of the point's reference-frame curve (in increasing
    // order): the previous frame mode takes t - 1; the key modes take,
    // forward, the last key at or before t and, backward, the first key
    // after t. False when there is no such key or the mode is unknown.
    static bool findReferenceFrame(int mode, const std::vector<float> &keys, float t,
                                   bool forward, float &frame);
    // The predicted position from the positions p1, p2, p3 one, two and
    // three frames back along the tracking direction, and the position at
    // the frame itself (used by "user" and any unknown mode).
    static float predict(int mode, float atFrame, float p1, float p2, float p3);
    // The search step of a precision menu value: 1 / 2^precision, 1/64 for
    // any value outside 0 to 5.
    static float getSearchStep(int precision);
    // A box of the size centred on the pixel position by rounding, widened
    // by one pixel on every side.
    static IM_Region placeBox(float x, float y, int width, int height);

    static OP_Operator *define();
    static OP_Node *create(const char *name, OP_Node *parent, OP_Operator *op);
    static void registerType();

private:
    // Input 0 at the context reduced to the channel (0 luminance, 1 to 3
    // input channels 0 to 2) and converted to 32-bit float.
    EXEC_ProcessNode *buildMatchImage(const IM_Context &context, EXEC_ProcessList &list,
                                      int channel);
};

#endif
