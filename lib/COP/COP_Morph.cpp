/*
 * Turns pairs of splines into matching lists of pixel positions and builds the steps that warp one
 * or two images with them. Sampling walks both splines of a connection in parallel and mixes each
 * pair of positions into a middle position. Both images are warped towards those same middles, so
 * their features coincide before the dissolve. Drawing the closed middle shapes into the alpha
 * channel comes last. A failure at any stage travels up as a reason text, which cook() turns into
 * a warning.
 */
#include "COP_Morph.h"

#include "COP_Error.h"
#include "COP_MorphPrivate.h"
#include "EXEC_ProcessList.h"
#include "IM_Combine.h"
#include "IM_DissolveMask.h"
#include "IM_FeatureSurface.h"
#include "IM_FeatureWarp.h"
#include "IM_MeshWarp.h"
#include "IM_Polygon.h"
#include "MSG_UndoDisabled.h"
#include "OP_Operator.h"
#include "PRM_Base.h"
#include "PRM_List.h"
#include "PRM_NamedVarList.h"
#include "PRM_Shape.h"
#include "UT_BezierUtil.h"
#include "UT_Value.h"

#include <algorithm>
#include <cmath>

namespace {

// The index of the named item, or -1.
int
findItem(PRM_NamedVarList *list, const std::string &name)
{
    for (unsigned i = 0; list && i < list->getNumGroups(); ++i)
    {
        const char *item = list->getGroupName(i);
        if (item && name == item)
            return int(i);
    }
    return -1;
}

} // namespace

COP_Morph::COP_Morph(const char *name, OP_Node *parent, OP_Operator *op)
    : COP_Node(name, parent, op)
{
    // Setting the first flags belongs to construction, so undo stays off until the constructor
    // ends.
    MSG_UndoDisabled off;
    updateParmFlags();
}

COP_Morph::~COP_Morph() = default;

// Only the first colon counts: "a:b:c" gives "b:c". Text without a colon is returned whole, and
// null gives an empty name.
std::string
COP_Morph::referenceName(const char *text)
{
    std::string s = text ? text : "";
    const size_t colon = s.find(':');
    return colon == std::string::npos ? s : s.substr(colon + 1);
}

// The points form a chain of cubic segments that share their end points, so 3k + 1 points make k
// segments. Coordinates are fractions of the image size, and the half pixel taken off moves them
// to pixel centres: x = 0.5 at width 100 gives 49.5.
COP_Morph::Position
COP_Morph::evaluate(const Spline &spline, float u, int width, int height)
{
    const int k = (int(spline.points.size()) - 1) / 3;
    // Fewer than four points make no segment. The first point then stands for the whole spline,
    // and an empty spline gives the position of the fraction (0, 0).
    if (k <= 0)
    {
        if (spline.points.empty())
            return {-0.5f, -0.5f};
        const UT_Value &p = spline.points[0];
        return {float(width) * p.getFloatElement(0) - 0.5f,
                float(height) * p.getFloatElement(1) - 0.5f};
    }
    // The whole part of v picks the segment and the rest is the place within it: with k = 4, u =
    // 0.625 gives v = 2.5, the middle of the third segment.
    float v = u * float(k);
    // Past the end a closed spline starts again and an open one stays at its last point. With k =
    // 4 and u = 1.25, v = 5 becomes 1 when closed and 4 when open.
    if (v > float(k))
        v = spline.closed ? std::fmod(v, float(k)) : float(k);
    else if (v < 0.0f)
    {
        if (!spline.closed)
            v = 0.0f;
        // Adding whole turns keeps the place on the curve: v = -1 with k = 4 becomes 3. A loop is
        // used because fmod would keep the negative sign.
        while (v < 0.0f)
            v += float(k);
    }
    UT_BezierUtil bezier;
    float out[2] = {0.0f, 0.0f};
    bezier.evaluate(spline.points, v, out);
    return {float(width) * out[0] - 0.5f, float(height) * out[1] - 0.5f};
}

// A step that would run against the direction goes round through the spline's start instead. From
// 0.8 to 0.1 it is 0.3 in the positive direction and -0.7 in the negative one. Equal positions
// give a whole turn, 1 or -1, so a closed spline with a single connection position is still
// sampled all the way round.
float
COP_Morph::step(float from, float to, bool negative)
{
    float delta = to - from;
    if (!negative && to <= from)
        delta += 1.0f;
    else if (negative && to >= from)
        delta -= 1.0f;
    return delta;
}

// With n = 4, here = 0.2 and next = 0.6, this adds 0.2 and then 0.3, 0.4, 0.5 and 0.6. The last of
// these is the next position, which its own pass adds again. P positions therefore give P * (n +
// 1) samples on a closed spline and (P - 1) * (n + 1) + 1 on an open one.
void
COP_Morph::sample(const Spline &spline, const std::vector<float> &positions, int n, int width,
                  int height, std::vector<Position> &out)
{
    for (size_t i = 0; i < positions.size(); ++i)
    {
        const float here = positions[i];
        out.push_back(evaluate(spline, here, width, height));
        if (n <= 0)
            continue;
        // An open spline has no stretch after its last position, while a closed one goes on to the
        // first position.
        if (i + 1 == positions.size() && !spline.closed)
            break;
        const float next = i + 1 < positions.size() ? positions[i + 1] : positions[0];
        const float delta = step(here, next, spline.negative);
        for (int m = 1; m <= n; ++m)
            out.push_back(evaluate(spline, here + delta * float(m) / float(n), width, height));
    }
}

// Closing and direction are read at frame 1 because they are not animated; only the points follow
// the cooked frame. Returns false when the shape is missing or a value cannot be evaluated, and
// out may then be partly filled.
bool
COP_Morph::readSpline(PRM_List *item, const UT_Frame &frame, Spline &out)
{
    auto *shape = dynamic_cast<PRM_Shape *>(item->findChild("spline"));
    int closed = 0, direction = 0;
    if (!shape || !evalInt(item, "spline_closed", closed, UT_Frame(1.0f)) ||
        !evalInt(item, "spline_direction", direction, UT_Frame(1.0f)) ||
        !shape->getShape(out.points, frame))
        return false;
    out.closed = closed != 0;
    out.negative = direction == 1;
    // Repeating the first point supplies the end of the closing segment: 12 points become 13,
    // which evaluate() counts as (13 - 1) / 3 = 4 segments, where 12 would give only 3.
    if (out.closed && !out.points.empty())
        out.points.push_back(out.points.front());
    return true;
}

// Appends the samples of every active connection to out. The sources, middles, targets and weights
// grow together, so one index means the same sample in all four. The first connection that fails
// ends the whole run with a reason, whatever has been collected so far.
bool
COP_Morph::sampleConnections(const IM_Context &context, int width, int height, bool matte,
                             Samples &out, std::string &reason)
{
    const UT_Frame &frame = context.getFrame();
    PRM_NamedVarList *splines = listOf(*this, "splines");
    PRM_NamedVarList *connections = listOf(*this, "connections");
    for (unsigned i = 0; connections && i < connections->getNumGroups(); ++i)
    {
        PRM_List *item = itemOf(connections, i);
        if (!item)
            continue;
        const std::string name = connections->getGroupName(i) ? connections->getGroupName(i) : "";
        int n = 0;
        float distortion = 0.0f, dissolve = 0.0f;
        UT_CharString refs[2];
        auto *points = dynamic_cast<PRM_Shape *>(item->findChild("connection_points"));
        if (!points || !evalInt(item, "connection_subsamples", n, frame) ||
            !evalFloat(item, "distortion", distortion, frame) ||
            !evalFloat(item, "dissolve", dissolve, frame) ||
            !evalString(item, theReferences[0], refs[0], frame) ||
            !evalString(item, theReferences[1], refs[1], frame))
        {
            reason = "Connection '" + name + "' cannot be evaluated";
            return false;
        }
        PRM_List *ends[2] = {nullptr, nullptr};
        for (int side = 0; side < 2; ++side)
        {
            const std::string spline = referenceName(refs[side].buffer());
            // The index is held at 0 or above because -1 as unsigned would be a huge index. A name
            // that was not found is turned away by the test that follows.
            ends[side] = itemOf(splines, unsigned(std::max(findItem(splines, spline), 0)));
            if (findItem(splines, spline) < 0 || !ends[side])
            {
                reason = "Connection '" + name + "' refers to the missing spline '" + spline + "'";
                return false;
            }
        }
        // Tested only after the references, so a connection to a missing spline is an error even
        // when it is inactive.
        if (!item->hasFlag(PRM_Base::FLAG_ACTIVE))
            continue;
        Spline curves[2];
        PRM_Shape::List pairs;
        for (int side = 0; side < 2; ++side)
            if (!readSpline(ends[side], frame, curves[side]))
            {
                reason = "A spline of connection '" + name + "' cannot be evaluated";
                return false;
            }
        if (!points->getShape(pairs, frame))
        {
            reason = "The points of connection '" + name + "' cannot be evaluated";
            return false;
        }
        // An inactive spline drops its connections without an error, but only after both splines
        // and the points have been read, so one that cannot be evaluated still fails.
        if (!ends[0]->hasFlag(PRM_Base::FLAG_ACTIVE) || !ends[1]->hasFlag(PRM_Base::FLAG_ACTIVE))
            continue;
        std::vector<Position> sides[2];
        for (int side = 0; side < 2; ++side)
        {
            std::vector<float> positions;
            // Each point of the shape holds a position on the source spline and one on the target
            // spline. A missing component counts as 0, the start of the spline.
            for (const UT_Value &pair : pairs)
                positions.push_back(pair.getVectorSize() > side ? pair.getFloatElement(side) : 0.0f);
            sample(curves[side], positions, n, width, height, sides[side]);
        }
        // The sides differ in length when one spline is closed and the other open: two positions
        // with n = 4 give 10 and 6 samples. Only samples with a partner are used.
        const size_t count = std::min(sides[0].size(), sides[1].size());
        std::vector<Position> contour;
        for (size_t j = 0; j < count; ++j)
        {
            const Position &s = sides[0][j], &t = sides[1][j];
            // Distortion 0 leaves the sample on the source and 1 puts it on the target: from 10 to
            // 30 at 0.25 it lands on 15.
            const Position middle(s.first + (t.first - s.first) * distortion,
                                  s.second + (t.second - s.second) * distortion);
            out.sources.push_back(s);
            out.targets.push_back(t);
            out.middles.push_back(middle);
            out.weights.push_back(dissolve);
            contour.push_back(middle);
        }
        // Only two closed splines enclose an area that can be filled for the matte.
        if (matte && curves[0].closed && curves[1].closed && !contour.empty())
            out.contours.push_back(contour);
    }
    return true;
}

EXEC_ProcessNode *
COP_Morph::cook(const IM_Context &context, EXEC_ProcessList &list)
{
    std::string reason;
    EXEC_ProcessNode *result = build(context, list, reason);
    if (result)
    {
        cacheStep(result, context, false);
        return result;
    }
    // The source unchanged is the node's fallback; the reason goes to the
    // node's errors so the viewer and the render log say why.
    if (!reason.empty())
        addWarning(COP_Error::TEXT, reason.c_str());
    return getInputOp(0, context, list);
}

// In the viewer only the step for the requested output is built: 0 is the warped source, 1 the
// warped target, 2 the dissolve surface. Otherwise the full chain is built. Returns null with a
// reason on failure.
EXEC_ProcessNode *
COP_Morph::build(const IM_Context &context, EXEC_ProcessList &list, std::string &reason)
{
    const UT_Frame &frame = context.getFrame();
    const bool viewer = context.getReferenceKind() == IM_Context::USER_DEFINED;
    const int index = context.getReferenceIndex();
    const int quality = context.getQuality();
    const bool target = getInputNode(1) != nullptr;
    IM_ImgDesc descs[2];
    if (!getInputInfo(descs[0], context, 0) || (target && !getInputInfo(descs[1], context, 1)))
    {
        reason = "Morph inputs have no image information";
        return nullptr;
    }
    int alpha = 0;
    float overall = 0.0f;
    if (!evalInt("alpha", alpha, frame) || (target && !evalFloat("dissolve", overall, frame)))
    {
        reason = "Unable to evaluate the morph's alpha or dissolve";
        return nullptr;
    }
    const bool matte = alpha == 1;
    // The full size is the scale for the splines' fractional coordinates, so nothing can be
    // sampled without it.
    int width = 0, height = 0;
    if (!getFullSize(width, height, context))
    {
        reason = "Morph has no full size";
        return nullptr;
    }
    Samples samples;
    if (!sampleConnections(context, width, height, matte, samples, reason))
        return nullptr;

    // Adds a border of one pixel on each side: 100 by 50 at (0, 0) becomes 102 by 52 at (-1, -1).
    auto grown = [](IM_Region region) {
        region.set(region.getWidth() + 2, region.getHeight() + 2, region.getX() - 1,
                   region.getY() - 1);
        return region;
    };
    // Adds two steps for one input: a feature map made from that input's own positions and the
    // shared middles, and a mesh warp that applies the map to the image. A null input step gives
    // null before anything is allocated.
    auto warp = [&](int input, const std::vector<Position> &from) -> EXEC_ProcessNode * {
        EXEC_ProcessNode *in = getInputOp(input, context, list);
        if (!in)
            return nullptr;
        auto *map = new IM_FeatureWarp;
        map->setRegion(grown(descs[input].getWindow()));
        map->setPoints(from, samples.middles);
        map->setStopAtFineLattice(quality < IM_Context::HIGH);
        EXEC_ProcessNode *mapStep = addStep(list, map, {});
        auto *mesh = new IM_MeshWarp;
        mesh->setBilinear(quality == IM_Context::HIGH);
        return addStep(list, mesh, {in, mapStep});
    };

    EXEC_ProcessNode *result = nullptr, *source = nullptr, *warped = nullptr, *surface = nullptr;
    if (!viewer || index == 0)
        result = source = warp(0, samples.sources);
    if (target)
    {
        if (!viewer || index == 1)
            warped = warp(1, samples.targets);
        if (viewer && index == 1)
            result = warped;
        if (!viewer || index == 2)
        {
            // The surface has to cover both images, so its region is the union of their windows.
            IM_Region region = descs[0].getWindow();
            region.unionWith(descs[1].getWindow());
            auto *op = new IM_FeatureSurface;
            op->setRegion(grown(region));
            // The node's overall dissolve is the base value; the connections add their own values
            // at the middle positions.
            op->setBaseValue(overall);
            op->setPoints(samples.middles, samples.weights);
            surface = addStep(list, op, {});
            if (viewer)
                result = surface;
        }
        // The dissolve needs all three steps, so one that is missing makes the result null and is
        // reported at the end.
        if (!viewer)
            result = source && warped && surface
                         ? addStep(list, new IM_DissolveMask, {source, warped, surface})
                         : nullptr;
    }
    if (result && matte && !viewer)
    {
        // At least four channels, so that channel 3 exists for the matte even when the inputs have
        // three.
        const int channels =
            std::max({descs[0].getChannels(), target ? descs[1].getChannels() : 0, 4});
        std::vector<int> entries;
        // Channel 3 starts at zero and the others are copied from the warped result. For four
        // channels the entries are A0, A1, A2, zero.
        for (int c = 0; c < channels; ++c)
            entries.push_back(c == 3 ? int(IM_Combine::ZERO) : int(IM_Combine::CHANNEL_A) + c);
        IM_ImgDesc combined(descs[0]);
        combined.setChannels(channels);
        auto *combine = new IM_Combine;
        combine->setChannels(entries, 0);
        combine->setResultDesc(combined);
        result = addStep(list, combine, {result, nullptr});
        auto *polygon = new IM_Polygon;
        const float one[5] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
        polygon->setColor(one);
        // The mask 8 is 1 << 3, the channel cleared above, so drawing leaves the colours alone.
        polygon->setChannelMask(8, channels);
        polygon->setFillMode(0);
        polygon->setSubsampleBits(quality == IM_Context::LOW ? 0
                                  : quality == IM_Context::MEDIUM ? 2 : 8);
        for (const std::vector<Position> &contour : samples.contours)
        {
            polygon->beginContour(1.0f);
            for (const Position &p : contour)
                polygon->addPoint(p.first, p.second);
            polygon->closeContour();
        }
        result = addStep(list, polygon, {result});
    }
    if (!result)
        reason = "The morph's operations could not be built";
    return result;
}

// Marks the splines that the selected connections refer to, saves, and takes the marks off again.
// The change lock and disabled undo keep this temporary marking from counting as an edit.
bool
COP_Morph::saveSelectedParms(int indent, OS_Stream &os)
{
    const bool locked = isChangeLocked();
    setChangeLock(true);
    MSG_UndoDisabled off;
    PRM_NamedVarList *splines = listOf(*this, "splines");
    PRM_NamedVarList *connections = listOf(*this, "connections");
    std::vector<PRM_Base *> marked;
    for (unsigned i = 0; connections && i < connections->getNumGroups(); ++i)
    {
        PRM_List *item = itemOf(connections, i);
        if (!item || !item->hasFlag(PRM_Base::FLAG_SELECTED))
            continue;
        for (const char *member : theReferences)
        {
            UT_CharString ref;
            if (!evalString(item, member, ref, UT_Frame(1.0f)))
                continue;
            const int found = findItem(splines, referenceName(ref.buffer()));
            PRM_List *spline = found >= 0 ? itemOf(splines, unsigned(found)) : nullptr;
            // A spline that is already selected is not recorded, so the user's own selection
            // survives the clean-up and a spline shared by several connections is listed once.
            if (spline && !spline->hasFlag(PRM_Base::FLAG_SELECTED))
            {
                spline->setFlag(PRM_Base::FLAG_SELECTED, true);
                marked.push_back(spline);
            }
        }
    }
    const bool ok = COP_Node::saveSelectedParms(indent, os);
    for (PRM_Base *spline : marked)
        spline->setFlag(PRM_Base::FLAG_SELECTED, false);
    // Restores the earlier state instead of simply unlocking, because the caller may already hold
    // the lock.
    setChangeLock(locked);
    return ok;
}

const char *
COP_Morph::getInputLabel(unsigned index) const
{
    return index == 0 ? "Source Image" : "Target Image";
}

int
COP_Morph::getNumViewerOutputs() const
{
    return getInputNode(1) ? 3 : 0;
}

void
COP_Morph::getViewerOutputLabel(int index, UT_CharString &out) const
{
    // The order must match the index tests in build().
    const char *const labels[3] = {"Source Warped", "Target Warped", "Dissolve Image"};
    if (getInputNode(1) && index >= 0 && index < 3)
        out = labels[index];
    else
        COP_Node::getViewerOutputLabel(index, out);
}

void
COP_Morph::getViewerDefault(int &index, int &kind) const
{
    index = 0;
    kind = IM_Context::INPUT;
}
