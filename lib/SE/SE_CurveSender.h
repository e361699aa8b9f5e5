#ifndef SE_CurveSender_h
#define SE_CurveSender_h

class FC_SampleRemap;
class MSG_Address;
class OP_Node;

// What the sequence and segment editors share: the timing curve of a clip
// node and the one way an edited copy goes back to it, a "setparmcurve"
// sent at once through the node-UI requests so that undo records it.
class SE_CurveSender
{
public:
    // The node's timing curve; null for a node that went or has none.
    static const FC_SampleRemap *curveOf(const MSG_Address &node);
    // False, with nothing sent, when the node went or has no timing.
    static bool send(const MSG_Address &sender, const MSG_Address &node,
                     const FC_SampleRemap &curve);
    // floor(v + 0.5).
    static int round(float v);
};

#endif
