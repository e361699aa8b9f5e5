#ifndef COP_MatchMove_h
#define COP_MatchMove_h

#include "COP_ApplyTrack.h"

class OP_Operator;

// Moves, turns and scales its input by the motion of track points, so
// that an element follows the tracked feature (the match flavour of the
// track-driven transform; COP_Stabilize applies the inverse motion).
class COP_MatchMove : public COP_ApplyTrack
{
public:
    COP_MatchMove(const char *name, OP_Node *parent, OP_Operator *op);
    ~COP_MatchMove() override;

    // The tracked scale about its centre, then the tracked rotation about
    // the pivot and the translation; COP error 7 when a mode, offset or
    // point cannot be evaluated or resolved.
    bool computeTransform(UT_Matrix3 &matrix, const IM_Context &context, float aspect) override;

    static OP_Operator *define();
    static OP_Node *create(const char *name, OP_Node *parent, OP_Operator *op);
    static void registerType();
};

// The two appends of a track-driven matrix, in the node's fractions:
// the scale (sx, sy) about (cx, cy) when the scale mode is on, then the
// rotation by the angle (degrees) about the pivot and the translation,
// both divided by the scale, when translation or rotation is on.
struct COP_TrackMotion
{
    bool translate = false;
    bool rotate = false;
    int scaleMode = 0;
    float tx = 0.0f, ty = 0.0f;
    float angle = 0.0f; // radians
    float pivotX = 0.5f, pivotY = 0.5f;
    float sx = 1.0f, sy = 1.0f;
    float cx = 0.5f, cy = 0.5f;
};

// Reads the motion of the node at the context's frame (the translation
// negated for the stabilize flavour); false, with COP error 7, when a
// mode, offset or point cannot be evaluated or resolved.
bool COPreadTrackMotion(COP_ApplyTrack &node, const IM_Context &context, bool stabilize,
                        COP_TrackMotion &motion);
// Appends the motion's matrix; true when nothing is to be appended, false
// when an append fails.
bool COPappendTrackMotion(COP_ApplyTrack &node, UT_Matrix3 &matrix, const IM_Context &context,
                          float aspect, const COP_TrackMotion &motion);
// The motion turned into the stabilize flavour's: the scale factors of at
// least 0.00001 in magnitude inverted and the rotation negated (the
// translation comes already negated from the reader).
COP_TrackMotion COPinvertTrackMotion(const COP_TrackMotion &motion);

#endif
