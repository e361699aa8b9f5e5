/*
 * Turns the motion of tracked points into translation, rotation and scale values. A menu callback
 * writes point references; findTrackPoint takes such a string apart again, and getPointMotion
 * reads the point at the track's first frame and at the wanted time. getTranslation, getRotation
 * and getScale compare those two readings and share one pattern: set defaults, evaluate the mode,
 * return early when it is off, then read the points. The group and member names declared in
 * addApplyTrackParms are repeated as strings in the readers and in updateParmFlags, so they have
 * to change together.
 */
#include "COP_ApplyTrack.h"

#include "COP_Error.h"
#include "COP_ParmStd.h"
#include "COP_Track.h"
#include "MSG_Handlers.h"
#include "OP_Action.h"
#include "OP_Notify.h"
#include "OP_NotifyInputOutput.h"
#include "OP_Operator.h"
#include "PRM_Base.h"
#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "PRM_List.h"
#include "UT_QuietErrors.h"
#include "UT_Value.h"

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

// Position differences smaller than this count as zero, so that getScale does not divide by them.
const float theZero = 0.00001f;

bool
isZero(float value)
{
    return std::fabs(value) < theZero;
}

// The network at the top of the node's ancestors; null for a node outside
// any network.
OP_Node *
topNetwork(const OP_Node *node)
{
    // The walk starts at the parent, so the node itself is never the answer; the last parent
    // before null is kept.
    OP_Node *top = nullptr;
    for (OP_Node *parent = node->getParentNode(); parent; parent = parent->getParentNode())
        top = parent;
    return top;
}

// The choices come from a callback rather than a fixed list, because the track points differ from
// project to project. The stored value is the reference string, not a menu index.
PRM_Decl
pointMenu(const char *name, const char *label)
{
    return PRM_Decl(PRM_TYPE_STRING, PRM_FLAG_PARM_REFERENCE, PRM_Name(name, label),
                    *COP_ParmStd::getEmptyStringDefault(), &COP_ApplyTrack::buildTrackPointMenu,
                    false, PRM_UI_MENU);
}

} // namespace

COP_ApplyTrack::COP_ApplyTrack(const char *name, OP_Node *parent, OP_Operator *op)
    : COP_TransformBase(name, parent, op)
{
}

COP_ApplyTrack::~COP_ApplyTrack() = default;

using COP_ApplyTrackHandlers = MSG_Handlers<COP_ApplyTrack>;

const COP_ApplyTrackHandlers COP_ApplyTrack::theHandlers = {
    COP_ApplyTrackHandlers::onThenBase<&COP_ApplyTrack::onDeleted>(
        OP_Notify::getTable(), OP_NOTIFY_DELETED),
    COP_ApplyTrackHandlers::onThenBase<&COP_ApplyTrack::onInputChanged>(
        OP_Notify::getTable(), OP_NOTIFY_INPUT_CHANGED),
};

MSG_Message *
COP_ApplyTrack::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return COP_TransformBase::handleMessage(msg); });
}

void
COP_ApplyTrack::updateParmFlags()
{
    // Calls COP_Node directly and so passes over the rules of COP_TransformBase.
    COP_Node::updateParmFlags();
    UT_QuietErrors quiet;
    const UT_Frame frame(1.0f);
    const struct
    {
        const char *group;
        const char *mode;
        const char *points[2];
    } groups[] = {
        {"translationlist", "translation", {"point", "offset"}},
        {"rotationlist", "rotation", {"pivot_point", "reference_point"}},
        {"scalelist", "scale", {"reference_a_point", "reference_b_point"}},
    };
    // "offset" is no point, but it follows the same rule as the points: it is of use only while
    // its group's mode is on.
    for (const auto &g : groups)
    {
        PRM_List *list = getParmList(g.group);
        if (!list)
            continue;
        int mode = 0;
        // A mode that cannot be evaluated counts as off, which disables the group's fields.
        if (!evalInt(list, g.mode, mode, frame))
            mode = 0;
        // The mode itself stays enabled, otherwise a group that is off could not be switched on
        // again.
        setParmFlag(list, g.mode, PRM_Base::FLAG_ENABLED, true);
        for (const char *point : g.points)
            setParmFlag(list, point, PRM_Base::FLAG_ENABLED, mode != 0);
    }
}

int
COP_ApplyTrack::getNumViewerOutputs() const
{
    // The pre-comp output adds one to the base count; getViewerDefault and getViewerOutputLabel
    // test the same showsPreComp(1), so count, default and labels stay in step.
    return COP_TransformBase::getNumViewerOutputs() + (showsPreComp(1) ? 1 : 0);
}

void
COP_ApplyTrack::getViewerDefault(int &index, int &kind) const
{
    // The base fills both values first; they are replaced only while the pre-comp is shown.
    COP_TransformBase::getViewerDefault(index, kind);
    if (showsPreComp(1))
    {
        index = 1;
        kind = IM_Context::USER_DEFINED;
    }
}

void
COP_ApplyTrack::getViewerOutputLabel(int index, UT_CharString &out) const
{
    if (showsPreComp(1))
    {
        // The pre-comp gets the first say. An index past the last output also ends here: with two
        // outputs, index 2 never reaches the base class.
        if (getPreCompLabel(index, out) || index > getNumViewerOutputs() - 1)
            return;
    }
    COP_TransformBase::getViewerOutputLabel(index, out);
}

bool
COP_ApplyTrack::findTrackPoint(const char *parm, const UT_Frame &time, OP_Node *&track,
                               unsigned &point)
{
    // Cleared first, so every failing return leaves a null track and index 0.
    track = nullptr;
    point = 0;
    UT_CharString text;
    OP_Node *top = topNetwork(this);
    if (!top || !evalString(parm, text, time) || !text.buffer())
        return false;
    const std::string reference(text.buffer());
    // Exactly one colon is accepted. "/track1:points.point1" splits into the path "/track1" and
    // the name "points.point1"; a text with no colon or with two is refused, as is one with an
    // empty half.
    const size_t colon = reference.find(':');
    if (colon == std::string::npos || reference.find(':', colon + 1) != std::string::npos)
        return false;
    const std::string path = reference.substr(0, colon);
    const std::string name = reference.substr(colon + 1);
    if (path.empty() || name.empty())
        return false;
    // The path is resolved from the top network, matching the shortened paths that
    // buildTrackPointMenu writes. A path that finds nothing gives null, which isTrackNode answers
    // with false.
    OP_Node *node = top->findNodeByPath(path.c_str());
    if (!isTrackNode(node))
        return false;
    PRM_List *points = node->getParmList("points");
    PRM_Base *entry = node->findParm(name.c_str());
    if (!points || !entry)
        return false;
    // Entries are compared by identity: a parameter that exists on the track node but is not a
    // direct entry of "points" is refused.
    for (unsigned i = 0; i < points->getNumParms(); ++i)
        if (points->getParm(i) == entry)
        {
            track = node;
            point = i;
            return true;
        }
    return false;
}

bool
COP_ApplyTrack::getPointMotion(const char *parm, const UT_Frame &time, float start[2],
                               float now[2])
{
    OP_Node *track = nullptr;
    unsigned index = 0;
    if (!findTrackPoint(parm, time, track, index))
        return false;
    UT_FrameRange range;
    // The reference frame is the start of the track node's own sample range, not that of this
    // node.
    if (!track->getSampleRange(range, IM_Context::OUTPUT, 0))
        return false;
    PRM_List *points = track->getParmList("points");
    // The entry must itself be a list, since the position is read from its members.
    auto *entry = dynamic_cast<PRM_List *>(points->getParm(index));
    if (!entry)
        return false;
    // Evaluation stops at the first failure, so start and now may be partly filled; callers use
    // them only when the result is true.
    return track->evalFloat(entry, "position.x", start[0], range.getStart()) &&
           track->evalFloat(entry, "position.y", start[1], range.getStart()) &&
           track->evalFloat(entry, "position.x", now[0], time) &&
           track->evalFloat(entry, "position.y", now[1], time);
}

bool
COP_ApplyTrack::getTranslation(bool invert, const UT_Frame &time, bool &on, float &dx,
                               float &dy)
{
    // These defaults hold for the off case and for every failure, so a caller never sees stale
    // values.
    on = false;
    dx = dy = 0.0f;
    UT_Value mode;
    if (!evalValue("translationlist.translation", mode, time))
    {
        addError(COP_Error::PARM_VALUE);
        return false;
    }
    on = COP_ParmStd::isOn(mode);
    if (!on)
        return true;
    float p0[2], p1[2], offsetX = 0.0f, offsetY = 0.0f;
    if (!getPointMotion("translationlist.point", time, p0, p1))
    {
        // A new node follows no point yet: the value it cannot get, then
        // what to pick.
        addError(COP_Error::PARM_VALUE);
        addError(COP_Error::TEXT, "Pick a Translate Point (a point of a tracker node, tracked "
                                  "first) or set Translation to \"No Translation\"");
        return false;
    }
    if (!evalFloat("translationlist.offset.x", offsetX, time) ||
        !evalFloat("translationlist.offset.y", offsetY, time))
    {
        addError(COP_Error::PARM_VALUE);
        return false;
    }
    // The motion is a difference of positions: a point going from (0.40, 0.50) to (0.45, 0.48)
    // gives dx 0.05 and dy -0.02.
    dx = p1[0] - p0[0];
    dy = p1[1] - p0[1];
    if (invert)
    {
        dx = -dx;
        dy = -dy;
    }
    // The offset is added after the negation, so it shifts the picture the same way with and
    // without invert. With the motion above inverted and an offset of (0.1, 0), the result is
    // (0.05, 0.02).
    dx += offsetX;
    dy += offsetY;
    return true;
}

bool
COP_ApplyTrack::getRotation(const UT_Frame &time, bool &on, float &angle, float &pivotX,
                            float &pivotY)
{
    // Off, no turn and the middle of the picture are set before anything can fail.
    on = false;
    angle = 0.0f;
    pivotX = pivotY = 0.5f;
    UT_Value mode;
    if (!evalValue("rotationlist.rotation", mode, time))
    {
        addError(COP_Error::PARM_VALUE);
        return false;
    }
    on = COP_ParmStd::isOn(mode);
    if (!on)
        return true;
    float a0[2], a1[2], b0[2], b1[2];
    if (!getPointMotion("rotationlist.pivot_point", time, a0, a1) ||
        !getPointMotion("rotationlist.reference_point", time, b0, b1))
    {
        addError(COP_Error::PARM_VALUE);
        return false;
    }
    // The pivot is where the point is now, while the angle below is measured from the first frame.
    pivotX = a1[0];
    pivotY = a1[1];
    // The angle is in radians: direction of the pivot-to-reference line now, minus its direction
    // at the start. A reference right of the pivot (0) that moves to straight above it in y (pi/2)
    // gives pi/2. The difference is not wrapped: from 170 to -170 degrees it is -340, the same
    // final direction as a turn of 20.
    angle = float(std::atan2(double(b1[1]) - a1[1], double(b1[0]) - a1[0]) -
                  std::atan2(double(b0[1]) - a0[1], double(b0[0]) - a0[0]));
    return true;
}

bool
COP_ApplyTrack::getScale(const UT_Frame &time, int &mode, float &scaleX, float &scaleY,
                         float &centerX, float &centerY)
{
    // scaleX and scaleY get no default here; they are written only when a mode of 1 or 2 succeeds,
    // so the caller must check both the result and the mode.
    mode = SCALE_NONE;
    centerX = centerY = 0.5f;
    if (!evalInt("scalelist.scale", mode, time))
    {
        addError(COP_Error::PARM_VALUE);
        return false;
    }
    // The mode keeps its out-of-range value on this return.
    if (mode < SCALE_NONE || mode > SCALE_DISTANCE)
        return false;
    if (mode == SCALE_NONE)
        return true;
    float a0[2], a1[2], b0[2], b1[2];
    if (!getPointMotion("scalelist.reference_a_point", time, a0, a1) ||
        !getPointMotion("scalelist.reference_b_point", time, b0, b1))
    {
        addError(COP_Error::PARM_VALUE);
        return false;
    }
    // t and u are the horizontal and vertical gaps between the points at the first frame, w and v
    // the same gaps now. They are absolute, so points that swap sides do not produce a negative
    // scale.
    const float t = std::fabs(a0[0] - b0[0]), u = std::fabs(a0[1] - b0[1]);
    const float w = std::fabs(a1[0] - b1[0]), v = std::fabs(a1[1] - b1[1]);
    if (mode == SCALE_SIZE)
    {
        // Size mode scales each axis by itself about point A's current place. Gaps going from 0.2
        // by 0.1 to 0.3 by 0.1 give scaleX 1.5 and scaleY 1; an axis with no gap at the start
        // stays at 1.
        centerX = a1[0];
        centerY = a1[1];
        scaleX = isZero(t) ? 1.0f : w / t;
        scaleY = isZero(u) ? 1.0f : v / u;
        return true;
    }
    // Points that coincide at either time give no usable ratio: the scale is 1 and the centre
    // stays at (0.5, 0.5), where it has no effect.
    if ((isZero(t) && isZero(u)) || (isZero(w) && isZero(v)))
    {
        scaleX = scaleY = 1.0f;
        return true;
    }
    // Distance mode uses one ratio for both axes, about the midpoint of the two current points.
    // Gaps of 0.3 and 0.4 give d0 = 0.5, gaps of 0.6 and 0.8 give d1 = 1.0, so the scale is 2.
    const float d0 = std::sqrt(t * t + u * u), d1 = std::sqrt(w * w + v * v);
    scaleX = scaleY = d1 / d0;
    centerX = (a1[0] + b1[0]) * 0.5f;
    centerY = (a1[1] + b1[1]) * 0.5f;
    return true;
}

bool
COP_ApplyTrack::getPointCount(const OP_Node *track, unsigned &count)
{
    // The count is 0 even when the result is false.
    count = 0;
    if (!track)
        return false;
    count = track->getListSize("points");
    return true;
}

bool
COP_ApplyTrack::isTrackNode(const OP_Node *node)
{
    // dynamic_cast of a null pointer gives null, so null is simply no track node.
    return dynamic_cast<const COP_Track *>(node) != nullptr;
}

void
COP_ApplyTrack::buildTrackPointMenu(PRM_NameList &items, const MSG_Address *owner,
                                    const char *)
{
    // Being static, the callback learns its node only through the owner's address; a null owner or
    // one that no longer resolves leaves the menu empty.
    OP_Node *node = owner ? OP_Node::lookup(*owner) : nullptr;
    if (!dynamic_cast<COP_ApplyTrack *>(node))
        return;
    OP_Node *top = topNetwork(node);
    if (!top)
        return;
    std::vector<OP_Node *> tracks;
    top->findChildren([](OP_Node *n) { return isTrackNode(n); }, tracks);

    // The map provides the label order. It holds one entry for each label text, so of two points
    // with the same text the one visited last is offered.
    std::map<std::string, std::string> byLabel;
    for (OP_Node *track : tracks)
    {
        PRM_List *points = track->getParmList("points");
        if (!points)
            continue;
        // The path below the project: "/project1/track1" gives "/track1".
        std::string path = track->getFullPath().buffer();
        // The search starts at 1 to skip the leading slash. "/project1/net/track1" becomes
        // "/net/track1"; a path with a single part becomes empty, which findTrackPoint refuses.
        const size_t second = path.find('/', 1);
        path = second == std::string::npos ? std::string() : path.substr(second);
        for (unsigned i = 0; i < points->getNumParms(); ++i)
        {
            const PRM_Base *point = points->getParm(i);
            UT_CharString name, label;
            point->getPath(name, nullptr);
            point->getLabel(label);
            std::string text = track->getName().buffer();
            text += ' ';
            text += label.buffer() ? label.buffer() : "";
            // This is the format findTrackPoint parses; a change to the separator has to be made
            // in both places.
            byLabel[text] = path + ":" + (name.buffer() ? name.buffer() : "");
        }
    }
    for (const auto &item : byLabel)
        items.emplace_back(item.second.c_str(), item.first.c_str());
}

PRM_NameList *
COP_ApplyTrack::buildTranslationMenu(bool stabilize)
{
    // The off choice comes first, so that the parameter's value 0 means off, as the mode tests
    // expect.
    return new PRM_NameList(
        {{"no_translation", "No Translation"},
         stabilize ? PRM_Name("stabilize", "Stabilize") : PRM_Name("match_move", "Match Move")});
}

PRM_NameList *
COP_ApplyTrack::buildRotationMenu(bool stabilize)
{
    return new PRM_NameList({{"no_rotation", "No Rotation"},
                             stabilize ? PRM_Name("undo_rotation", "Undo Rotation")
                                       : PRM_Name("match_rotation", "Match Rotation")});
}

PRM_NameList *
COP_ApplyTrack::buildScaleMenu(bool stabilize)
{
    // The order of the entries has to match SCALE_NONE, SCALE_SIZE and SCALE_DISTANCE, because
    // getScale reads the choice as a number.
    if (stabilize)
        return new PRM_NameList({{"no_scale", "No Scale"},
                                 {"undo_scale", "Undo Size Scale"},
                                 {"undo_dist_scale", "Undo Distance Scale"}});
    return new PRM_NameList({{"no_scale", "No Scale"},
                             {"match_scale", "Match Size Scale"},
                             {"match_dist_scale", "Match Distance Scale"}});
}

void
COP_ApplyTrack::addApplyTrackParms(PRM_DeclList *list, bool stabilize)
{
    if (!list)
        return;
    auto *translation = new PRM_DeclList;
    // Translation defaults to 1, on, while rotation and scale default to 0. A new node therefore
    // asks for a translate point until one is picked.
    translation->append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("translation", "Translation"),
                                 *COP_ParmStd::getIntOneDefault(),
                                 buildTranslationMenu(stabilize), PRM_UI_MENU));
    translation->append(pointMenu("point", "Translate Point"));
    // Only the offset is declared with the animate flag; the modes and point references of the
    // three groups are not.
    translation->addXY(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE, PRM_Name("offset", "Offset"),
                       {PRM_DeclDefault(0.0f), PRM_DeclDefault(0.0f)}, PRM_DeclRange());
    list->append(PRM_Decl(PRM_TYPE_STATIC_LIST, PRM_FLAG_HEADED | PRM_FLAG_EXPANDED,
                          PRM_Name("translationlist", "Translation"), translation,
                          PRM_UI_BY_TYPE));

    auto *rotation = new PRM_DeclList;
    rotation->append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("rotation", "Rotation"),
                              *COP_ParmStd::getIntZeroDefault(), buildRotationMenu(stabilize),
                              PRM_UI_MENU));
    rotation->append(pointMenu("pivot_point", "Pivot"));
    rotation->append(pointMenu("reference_point", "Reference"));
    list->append(PRM_Decl(PRM_TYPE_STATIC_LIST, PRM_FLAG_HEADED,
                          PRM_Name("rotationlist", "Rotation"), rotation, PRM_UI_BY_TYPE));

    auto *scale = new PRM_DeclList;
    scale->append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("scale", "Scale"),
                           *COP_ParmStd::getIntZeroDefault(), buildScaleMenu(stabilize),
                           PRM_UI_MENU));
    scale->append(pointMenu("reference_a_point", "Reference A"));
    scale->append(pointMenu("reference_b_point", "Reference B"));
    list->append(PRM_Decl(PRM_TYPE_STATIC_LIST, PRM_FLAG_HEADED, PRM_Name("scalelist", "Scale"),
                          scale, PRM_UI_BY_TYPE));

    // The filter and motion-blur groups follow the three tracking groups in the parameter order.
    addFilterParms(list);
    addMotionBlurParms(list);
}
