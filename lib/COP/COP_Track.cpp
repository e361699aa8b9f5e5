/*
 * Keeps a list of track points and builds the processing steps that look for each point's pattern
 * in the input image. Cooking the node just hands its input through; the searching is set up by
 * buildTrackStep, which chooses a reference frame, places a pattern box there, predicts where the
 * point should be now and places a search box around that. Positions and offsets are fractions of
 * the full image and become pixels there, while feature and search sizes are already in pixels.
 * The dotted names used for evaluation must match the nesting that pointMembers and define
 * declare.
 */
#include "COP_Track.h"

#include "COP_ParmStd.h"
#include "COP_Table.h"
#include "EXEC_ProcessList.h"
#include "IM_ApplyLUT.h"
#include "IM_BitDepth.h"
#include "IM_BitDepthRemapFilter.h"
#include "IM_Combine.h"
#include "IM_TrackCentroid.h"
#include "IM_TrackCorrelation.h"
#include "OP_Creator.h"
#include "OP_Operator.h"
#include "PRM_Base.h"
#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "PRM_List.h"
#include "PRM_NamedVarList.h"
#include "UT_CharString.h"
#include "UT_PopupHelpEntry.h"
#include "UT_Value.h"

#include <cmath>
#include <string>

namespace {

// The keys repeat the nesting of the declared parameters, such as points, point, method_list and
// method, so renaming a parameter means renaming its key here too.
const UT_PopupHelpEntry theHelp[] = {
    {"track", "", ""},
    {"track.points", "", "<left> to add a new track point"},
    {"track.points.point.name", "", ""},
    {"track.points.point.method_list.method", "", ""},
    {"track.points.point.method_list.reference", "", ""},
    {"track.points.point.method_list.threshold", "", ""},
    {"track.points.point.method_list.ref_frame", "", ""},
    {"track.points.point.method_list.precision", "", ""},
    {"track.points.point.channel", "", ""},
    {"track.points.point.prediction", "", ""},
    {"track.points.point.overlay_color_index", "", ""},
    {"track.points.point.position.x", "", ""},
    {"track.points.point.position.y", "", ""},
    {"track.points.point.offset.x", "", ""},
    {"track.points.point.offset.y", "", ""},
    {"track.points.point.error", "", ""},
    {"track.points.point.ftr_size.x", "", ""},
    {"track.points.point.ftr_size.y", "", ""},
    {"track.points.point.search_offset.x", "", ""},
    {"track.points.point.search_offset.y", "", ""},
    {"track.points.point.search_size.x", "", ""},
    {"track.points.point.search_size.y", "", ""},
    {nullptr, nullptr, nullptr},
};

// Builds an integer parameter shown as a menu, whose value is the position of an item. When def is
// given it replaces value altogether.
PRM_Decl
menu(const char *name, const char *label, int value, PRM_NameList *items,
     const PRM_DeclDefault *def = nullptr)
{
    return PRM_Decl(PRM_TYPE_INT, 0, PRM_Name(name, label), def ? *def : PRM_DeclDefault(value),
                    items, PRM_UI_MENU);
}

// Declares the parameters of one track point. Several menus are read back as plain numbers by the
// functions below, so the order of their items carries meaning.
PRM_DeclList *
pointMembers()
{
    auto *method = new PRM_DeclList;
    method->append(menu("method", "Method", 0,
                        new PRM_NameList({{"correlation", "Correlation"},
                                          {"centroid", "Centroid"}})));
    // The position chosen here reaches findReferenceFrame as its mode and is compared with the
    // REFERENCE constants there.
    method->append(menu("reference", "Reference", 0,
                        new PRM_NameList({{"marked_frame", "User reference points"},
                                          {"previous_frame", "Previous frame"},
                                          {"below_threshold", "Match below threshold"},
                                          {"above_threshold", "Match above threshold"}})));
    method->append(PRM_Decl(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE, PRM_Name("threshold", "Threshold"),
                            PRM_DeclDefault(0.1f),
                            PRM_DeclRange(UT_Value(0.0f), UT_Value(1.0f), true, true),
                            PRM_UI_BY_TYPE));
    method->append(PRM_Decl(PRM_TYPE_INT, PRM_FLAG_ANIMATE, PRM_Name("ref_frame", "Ref. Frame"),
                            PRM_DeclDefault(1),
                            PRM_DeclRange(UT_Value(1), UT_Value(300), true, false),
                            PRM_UI_BY_TYPE));
    // The position is the power of two that divides a pixel, so the default 3 means 1/8 pixel;
    // getSearchStep does the conversion.
    method->append(menu("precision", "Precision", 3,
                        new PRM_NameList({{"precision_1", "1 pixel"},
                                          {"precision_2", "1/2 pixel"},
                                          {"precision_4", "1/4 pixel"},
                                          {"precision_8", "1/8 pixel"},
                                          {"precision_16", "1/16 pixel"},
                                          {"precision_32", "1/32 pixel"},
                                          {"precision_64", "1/64 pixel"}})));

    auto *point = new PRM_DeclList;
    point->append(PRM_Decl(PRM_TYPE_STATIC_LIST, PRM_FLAG_HEADED | PRM_FLAG_EXPANDED,
                           PRM_Name("method_list", "Method"), method, PRM_UI_BY_TYPE));
    // buildMatchImage relies on this order: 0 is luminance, and 1 to 3 are turned into a channel
    // number by subtracting 1.
    point->append(menu("channel", "Channel", 0,
                       new PRM_NameList({{"lum", "Luminance"},
                                         {"red", "Red channel"},
                                         {"green", "Green channel"},
                                         {"blue", "Blue channel"}})));
    // The default comes from getNoDefault, so the 0 passed as the value is not used;
    // buildTrackStep copes with a prediction that cannot be evaluated.
    point->append(menu("prediction", "Prediction", 0,
                       new PRM_NameList({{"user", "User keyframed"},
                                         {"accel", "Acceleration"},
                                         {"velocity", "Velocity"},
                                         {"last", "Last position"}}),
                       COP_ParmStd::getNoDefault()));
    point->append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("overlay_color_index", "Overlay Color"),
                           PRM_DeclDefault(0), PRM_DeclRange(), PRM_UI_COLOR_PALETTE_MENU));
    point->addXY(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE, PRM_Name("position", "Position"),
                 {PRM_DeclDefault(0.5f), PRM_DeclDefault(0.5f)}, PRM_DeclRange());
    point->addXY(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE, PRM_Name("offset", "Offset"),
                 {PRM_DeclDefault(0.0f), PRM_DeclDefault(0.0f)}, PRM_DeclRange());
    point->append(PRM_Decl(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE, PRM_Name("error", "Error"),
                           PRM_DeclDefault(0.0f),
                           PRM_DeclRange(UT_Value(0.0f), UT_Value(1.0f), false, false),
                           PRM_UI_BY_TYPE));
    // Whole pixels, unlike the fractional position and offsets, so the box keeps its size in
    // pixels when the image size changes.
    point->addXY(PRM_TYPE_INT, PRM_FLAG_ANIMATE, PRM_Name("ftr_size", "Size"),
                 {PRM_DeclDefault(16), PRM_DeclDefault(16)}, PRM_DeclRange());
    point->addXY(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE, PRM_Name("search_offset", "Search Offset"),
                 {PRM_DeclDefault(0.0f), PRM_DeclDefault(0.0f)}, PRM_DeclRange());
    point->addXY(PRM_TYPE_INT, PRM_FLAG_ANIMATE, PRM_Name("search_size", "Search Size"),
                 {PRM_DeclDefault(48), PRM_DeclDefault(48)}, PRM_DeclRange());
    return point;
}

// Both members of a pair at the frame.
bool
evalPair(const COP_Track &node, PRM_List *point, const char *name, const UT_Frame &frame,
         float &x, float &y)
{
    // Turns "position" into "position.x" and "position.y". If x fails, y is not evaluated, so the
    // outputs are only meaningful when the result is true.
    const std::string base(name);
    return node.evalFloat(point, (base + ".x").c_str(), x, frame) &&
           node.evalFloat(point, (base + ".y").c_str(), y, frame);
}

// The integer counterpart of evalPair, for sizes in pixels.
bool
evalSize(const COP_Track &node, PRM_List *point, const char *name, const UT_Frame &frame,
         int &x, int &y)
{
    const std::string base(name);
    return node.evalInt(point, (base + ".x").c_str(), x, frame) &&
           node.evalInt(point, (base + ".y").c_str(), y, frame);
}

} // namespace

COP_Track::COP_Track(const char *name, OP_Node *parent, OP_Operator *op) : COP_Node(name, parent, op)
{
    setAutoKey(true);
}

COP_Track::~COP_Track() = default;

EXEC_ProcessNode *
COP_Track::cook(const IM_Context &context, EXEC_ProcessList &list)
{
    // The image leaves this node unaltered; tracking steps are added only when buildTrackStep is
    // called.
    return getInputOp(0, context, list);
}

// Gives null when there is no list of points or when the entry is not itself a list, so callers
// test the result before evaluating anything in it.
PRM_List *
COP_Track::getPoint(unsigned index) const
{
    PRM_List *points = getParmList("points");
    return points ? dynamic_cast<PRM_List *>(points->getParm(index)) : nullptr;
}

unsigned
COP_Track::getNumPoints() const
{
    return getListSize("points");
}

// Leaves out as it was when the point has no name, so a caller can put a fallback in it first.
void
COP_Track::getPointName(unsigned index, UT_CharString &out) const
{
    auto *points = dynamic_cast<PRM_NamedVarList *>(getParmList("points"));
    const char *name = points ? points->getGroupName(index) : nullptr;
    if (name)
        out = name;
}

void
COP_Track::getPosition(unsigned index, const UT_Frame &frame, float &x, float &y) const
{
    PRM_List *point = getPoint(index);
    // Evaluated into temporaries so that x and y change together or not at all.
    float px = 0.0f, py = 0.0f;
    if (point && evalPair(*this, point, "position", frame, px, py))
    {
        x = px;
        y = py;
    }
}

// Forward picks the last key at or before t, backward the first key after it. With keys 1, 10 and
// 20 and t at 12, that is 10 forward and 20 backward; at t = 10 forward takes the key at 10 itself
// and backward still takes 20. The keys must be in ascending order. With no key on the wanted side
// the result is false and frame is untouched.
bool
COP_Track::findReferenceFrame(int mode, const std::vector<float> &keys, float t, bool forward,
                              float &frame)
{
    if (mode == REFERENCE_PREVIOUS)
    {
        // This mode needs no keys: at frame 12 the reference is 11.
        frame = t - 1.0f;
        return true;
    }
    if (mode != REFERENCE_MARKED && mode != REFERENCE_BELOW && mode != REFERENCE_ABOVE)
        return false;
    bool found = false;
    for (float key : keys)
    {
        if (forward && key <= t)
        {
            // No return here, because a later key may be closer to t; the last one that fits wins.
            frame = key;
            found = true;
        }
        else if (!forward && key > t)
        {
            frame = key;
            return true;
        }
    }
    return found;
}

// Extrapolates one coordinate from the three positions before it, p1 being the nearest in time.
// With p1 = 10, p2 = 8 and p3 = 7, the last position gives 10, velocity gives 12, and acceleration
// gives 13 because the step grew from 1 to 2. Other modes use the position stored at the frame
// itself.
float
COP_Track::predict(int mode, float atFrame, float p1, float p2, float p3)
{
    switch (mode)
    {
    case PREDICT_LAST: return p1;
    case PREDICT_VELOCITY: return p1 + (p1 - p2);
    case PREDICT_ACCEL: return p1 + (p1 - p2) + ((p1 - p2) - (p2 - p3));
    default: return atFrame;
    }
}

float
COP_Track::getSearchStep(int precision)
{
    // Values outside 0 to 5 get the finest step, which includes the menu's last item, 6. The test
    // also keeps a negative or huge value away from the shift, where it would be undefined.
    if (precision < 0 || precision > 5)
        return 1.0f / 64.0f;
    return 1.0f / float(1 << precision);
}

// Centres a box on the point, rounds its corner to a whole pixel and adds a border of one pixel on
// each side. For x = 100 and a width of 16 the corner is 92, so the region starts at 91 and is 18
// wide.
IM_Region
COP_Track::placeBox(float x, float y, int width, int height)
{
    const int left = int(std::floor(x - float(width) * 0.5f + 0.5f)) - 1;
    const int bottom = int(std::floor(y - float(height) * 0.5f + 0.5f)) - 1;
    return IM_Region(width + 2, height + 2, left, bottom);
}

// Adds two steps that reduce the input to the one channel to be matched and then convert it to
// 32-bit float. The pattern and the search image both come through here, so they are compared in
// the same form.
EXEC_ProcessNode *
COP_Track::buildMatchImage(const IM_Context &context, EXEC_ProcessList &list, int channel)
{
    // Checked before anything is added, since the channel is used in arithmetic on the combine
    // constants below.
    if (channel < 0 || channel > 3)
        return nullptr;
    EXEC_ProcessNode *input = getInputOp(0, context, list);
    if (!input)
        return nullptr;
    auto *combine = new IM_Combine;
    // Channel 1 becomes CHANNEL_A itself and channel 3 becomes CHANNEL_A + 2, which relies on
    // those constants being consecutive.
    combine->setChannels({channel == 0 ? int(IM_Combine::LUMINANCE_A)
                                       : int(IM_Combine::CHANNEL_A) + channel - 1},
                         0);
    EXEC_ProcessNode *single = addStep(list, combine, {input, nullptr});
    auto *lut = new IM_ApplyLUT;
    lut->setBitDepth(IM_BitDepth::FLOAT32);
    lut->addFilter(new IM_BitDepthRemapFilter);
    return addStep(list, lut, {single, nullptr});
}

bool
COP_Track::getReferenceFrame(unsigned index, float t, bool forward, float &frame) const
{
    PRM_List *point = getPoint(index);
    int reference = 0;
    if (!point || !evalInt(point, "method_list.reference", reference, UT_Frame(t)))
        return false;
    std::vector<float> keys;
    // What counts is where ref_frame has keys, not the values it holds there. The times keep the
    // set's order, which findReferenceFrame needs to be ascending. Without the parameter the list
    // stays empty, and only the previous-frame mode can succeed.
    if (PRM_Base *refFrame = point->findChild("method_list.ref_frame"))
    {
        PRM_KeyTimeSet times;
        refFrame->collectKeyTimes(times);
        for (const UT_Frame &key : times)
            keys.push_back(float(key));
    }
    return findReferenceFrame(reference, keys, t, forward, frame);
}

// Sets up the search for one point at the context's frame. It returns null if a needed value, the
// reference frame or an image cannot be had.
EXEC_ProcessNode *
COP_Track::buildTrackStep(unsigned index, const IM_Context &context, EXEC_ProcessList &list,
                          bool forward)
{
    PRM_List *point = getPoint(index);
    if (!point)
        return nullptr;
    const float t = float(context.getFrame());
    const UT_Frame now(t);
    // Points back towards the frames already passed: tracking forward looks at earlier frames,
    // tracking backward at later ones.
    const float d = forward ? -1.0f : 1.0f;

    float r = 0.0f;
    if (!getReferenceFrame(index, t, forward, r))
        return nullptr;
    const UT_Frame atRef(r);

    int width = 0, height = 0;
    if (!getFullSize(width, height, context))
        return nullptr;
    const float w = float(width), h = float(height);

    // The pattern at the reference frame.
    float refX = 0, refY = 0, refOffsetX = 0, refOffsetY = 0;
    int refSizeX = 0, refSizeY = 0;
    // The pattern uses the position, offset and size the point had at the reference frame, which
    // may differ from the current ones when they are animated.
    if (!evalPair(*this, point, "position", atRef, refX, refY) ||
        !evalPair(*this, point, "offset", atRef, refOffsetX, refOffsetY) ||
        !evalSize(*this, point, "ftr_size", atRef, refSizeX, refSizeY))
        return nullptr;
    // Fractions become pixels here: a position of 0.5 with no offset on an image 1920 wide is 960.
    const float refCenterX = (refX + refOffsetX) * w, refCenterY = (refY + refOffsetY) * h;
    const IM_Region pattern = placeBox(refCenterX, refCenterY, refSizeX, refSizeY);

    // The search about the predicted position.
    int mode = 0;
    // The parameter is declared without a default, so failing to evaluate it means mode 0, the
    // keyframed position, and not a failed track.
    if (!evalInt(point, "prediction", mode, now))
        mode = 0;
    float p[4][2];
    // Entry 0 is the current frame and 1 to 3 step away from it: at frame 20 going forward these
    // are frames 20, 19, 18 and 17. They are evaluated in every mode, so a failure stops the track
    // even when the mode would not use them.
    for (int k = 0; k < 4; ++k)
        if (!evalPair(*this, point, "position", UT_Frame(t + float(k) * d), p[k][0], p[k][1]))
            return nullptr;
    const float predictX = predict(mode, p[0][0], p[1][0], p[2][0], p[3][0]);
    const float predictY = predict(mode, p[0][1], p[1][1], p[2][1], p[3][1]);
    float searchOffsetX = 0, searchOffsetY = 0, offsetX = 0, offsetY = 0;
    int sizeX = 0, sizeY = 0, searchX = 0, searchY = 0;
    if (!evalPair(*this, point, "search_offset", now, searchOffsetX, searchOffsetY) ||
        !evalPair(*this, point, "offset", now, offsetX, offsetY) ||
        !evalSize(*this, point, "ftr_size", now, sizeX, sizeY) ||
        !evalSize(*this, point, "search_size", now, searchX, searchY))
        return nullptr;
    const float searchCenterX = (predictX + searchOffsetX + offsetX) * w;
    const float searchCenterY = (predictY + searchOffsetY + offsetY) * h;
    // The feature size is added to the search size so that a pattern centred near the edge of the
    // search area still lies inside the region. With the defaults 48 and 16 that is 64 pixels, and
    // placeBox makes it 66.
    const IM_Region search =
        placeBox(searchCenterX, searchCenterY, searchX + sizeX, searchY + sizeY);

    int channel = 0, precision = 0, method = 0;
    if (!evalInt(point, "channel", channel, now) ||
        !evalInt(point, "method_list.precision", precision, now) ||
        !evalInt(point, "method_list.method", method, now))
        return nullptr;
    // Made only after the last evaluation, so none of the returns above has an operation to
    // release. The numbers follow the method menu: 0 is correlation and 1 centroid.
    IM_Track *op = nullptr;
    if (method == 0)
        op = new IM_TrackCorrelation;
    else if (method == 1)
        op = new IM_TrackCentroid;
    else
        return nullptr;
    // The exact centre is passed along with the region, because placeBox rounds the region to
    // whole pixels and the fraction would otherwise be lost.
    op->setStartPosition(searchCenterX, searchCenterY);
    op->setSearchRegion(search);
    op->setReferenceRegion(pattern);
    op->setReferencePosition(refCenterX, refCenterY);
    op->setPatternSize(sizeX, sizeY);
    op->setReferenceSize(refSizeX, refSizeY);
    op->setPrecision(getSearchStep(precision));

    EXEC_ProcessNode *image = buildMatchImage(context, list, channel);
    EXEC_ProcessNode *referenceImage = nullptr;
    // The method decides whether a second image is needed; when it is not, the input is not
    // requested at the reference frame and the step gets a null second input.
    if (image && op->needsReference())
    {
        // A copy, so that the caller's context stays at the current frame.
        IM_Context at(context);
        at.setFrame(atRef);
        referenceImage = buildMatchImage(at, list, channel);
    }
    if (!image || (op->needsReference() && !referenceImage))
    {
        // The operation has not been handed to a step yet, so it has to be released here.
        IM_Op::decRef(op);
        return nullptr;
    }
    return addStep(list, op, {image, referenceImage});
}

OP_Operator *
COP_Track::define()
{
    // Each entry of "points" is a static list named "point" with the members above; that is why
    // getPoint can treat an entry as a list and evaluate names relative to it.
    auto *point = new PRM_DeclList;
    point->append(PRM_Decl(PRM_TYPE_STATIC_LIST, 0, PRM_Name("point", "Point"), pointMembers(),
                           PRM_UI_BY_TYPE));
    PRM_DeclList list;
    list.append(PRM_Decl(PRM_TYPE_NAMED_VAR_LIST, 0, PRM_Name("points", "Points"), point,
                         PRM_UI_BY_TYPE));
    return new OP_Operator("track", "Track", &list, theHelp, "COP_Track", 1, 1, 1, 1, 0);
}

OP_Node *
COP_Track::create(const char *name, OP_Node *parent, OP_Operator *op)
{
    return new COP_Track(name, parent, op);
}

void
COP_Track::registerType()
{
    // Does nothing without a table, so the table must exist before this type can be registered.
    if (COP_Table *table = COP_Table::get())
        table->add(new OP_Creator(&COP_Track::create, &COP_Track::define, nullptr));
}
