#ifndef COP_ApplyTrack_h
#define COP_ApplyTrack_h

#include "COP_TransformBase.h"

class OP_Notify;
class OP_NotifyInputOutput;
template <class Owner>
class MSG_Handlers;

class MSG_Address;
class OP_Node;

// The base of the stabilize and match-move node types: transforms driven
// by the motion of track points. It declares what to follow (translation
// by one point plus an offset, rotation about a pivot point towards a
// reference point, scale by the size or distance of two points), each
// point chosen from a menu of every track point in the project, reads the
// points' motion relative to each track's first frame, and offers the
// viewer output "Temp Pre-comp" while a reference image is connected.
//
// A point reference is the track node's path below the top network, ":"
// and the point's parameter name, as in "/track1:points.point1".
class COP_ApplyTrack : public COP_TransformBase
{
public:
    // The scale modes.
    enum
    {
        SCALE_NONE = 0,
        SCALE_SIZE = 1,
        SCALE_DISTANCE = 2
    };

    COP_ApplyTrack(const char *name, OP_Node *parent, OP_Operator *op);
    ~COP_ApplyTrack() override;

    // A deleted node re-runs the flag rules; a change of input 1 asks the
    // viewers to switch between "Temp Pre-comp" and the normal output.
    MSG_Message *handleMessage(MSG_Message *msg) override;
    // Each point menu is enabled while its mode at frame 1 is on; the
    // rules of the filter and motion-blur groups are not run.
    void updateParmFlags() override;
    int getNumViewerOutputs() const override;
    void getViewerDefault(int &index, int &kind) const override;
    void getViewerOutputLabel(int index, UT_CharString &out) const override;

    // Each reader evaluates at the time; a parameter or point that cannot
    // be evaluated or resolved is parameter error 7 and false.
    // The track node and the index of the point named by the point
    // parameter (a dotted member path such as "translationlist.point").
    bool findTrackPoint(const char *parm, const UT_Frame &time, OP_Node *&track,
                        unsigned &point);
    // The point's motion since the track's first frame (negated with
    // invert) plus the offset; 0, 0 while translation is off.
    bool getTranslation(bool invert, const UT_Frame &time, bool &on, float &dx, float &dy);
    // The turn of the line from the pivot point to the reference point
    // since the first frame, about the pivot's current place; the pivot is
    // (0.5, 0.5) while rotation is off.
    bool getRotation(const UT_Frame &time, bool &on, float &angle, float &pivotX,
                     float &pivotY);
    // The scale mode and, for modes 1 and 2, the scale and its centre; a
    // zero reference size or distance scales by 1. A mode outside 0 to 2
    // is false without a report. Mode 0 leaves the scale untouched and
    // the centre at (0.5, 0.5).
    bool getScale(const UT_Frame &time, int &mode, float &scaleX, float &scaleY,
                  float &centerX, float &centerY);

    // Appends "translationlist", "rotationlist", "scalelist", "filtops"
    // and "mbopts"; the stabilize flag picks the menus' undo wording.
    static void addApplyTrackParms(PRM_DeclList *list, bool stabilize);
    static PRM_NameList *buildTranslationMenu(bool stabilize);
    static PRM_NameList *buildRotationMenu(bool stabilize);
    static PRM_NameList *buildScaleMenu(bool stabilize);
    // The choices of a point menu: every point of every track node in the
    // project of the parameter's owner, labelled "node name point label",
    // in label order. Empty when the owner is no apply-track node.
    static void buildTrackPointMenu(PRM_NameList &items, const MSG_Address *owner,
                                    const char *path);
    // The number of entries of the track node's "points" list; false for
    // null.
    static bool getPointCount(const OP_Node *track, unsigned &count);
    // True for a tracker node (COP_Track).
    static bool isTrackNode(const OP_Node *node);

private:
    // The point's position at the track's first frame and at the time.
    bool getPointMotion(const char *parm, const UT_Frame &time, float start[2], float now[2]);

private:
    // The handled messages (tests/OP/data/handlers.txt).
    static const MSG_Handlers<COP_ApplyTrack> theHandlers;
    void onDeleted(const OP_Notify &) { updateParmFlags(); }
    // The pre-comp viewer switches with the reference input.
    void onInputChanged(const OP_NotifyInputOutput &note) { postPreCompSwitch(note, 1); }
};

#endif
