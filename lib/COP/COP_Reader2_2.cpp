/*
 * Converts text older than 2.2 and supplies the value helpers that the readers for earlier
 * versions share. Most statements are renamed in beginParm() or reworded in setParmValue() and
 * passed on at once. Matchmove and stabilize nodes are different: their track node and point names
 * may come in any order, so both are held until endNode(), where they are joined into references.
 * Morph nodes have spline numbers replaced by references to the splines themselves.
 */
#include "COP_Reader2_2.h"

#include "OP_Node.h"
#include "PRM_Base.h"
#include "PRM_List.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const FRD_Version theV2_2(2, 2, 0, 0, 0);

bool
is(const char *a, const char *b)
{
    return std::strcmp(a, b) == 0;
}

// The old point parameters of matchmove and stabilize nodes: the default
// point and the list that holds the new parameter of the same name.
struct TrackPoint
{
    const char *parm;
    const char *defaultPoint;
    const char *list;
};

// The default point is used when the text gave none. The list is needed because the new parameter
// lies inside it and is looked up there by its old name.
const TrackPoint theTrackPoints[] = {
    {"point", "Point1", "translationlist"},
    {"pivot_point", "Point1", "rotationlist"},
    {"reference_point", "Point2", "rotationlist"},
    {"reference_a_point", "Point1", "scalelist"},
    {"reference_b_point", "Point2", "scalelist"},
};

// Parameters renamed or dropped before 2.2: (type, old name, new name or
// null to skip).
struct ParmRule
{
    const char *type;
    const char *name;
    const char *newName;
};

const ParmRule theParmRules[] = {
    {"convolve", "kernsize", nullptr},
    {"morph", "connection_spline_indices", "connection_spline_references"},
};

// Words of a value replaced before 2.2: (type, parameter, old, new).
struct WordRule
{
    const char *type;
    const char *parm;
    const char *from;
    const char *to;
};

const WordRule theWordRules[] = {
    {"lintolog", "conversion", "fromlinear8", "manual"},
    {"lintolog", "conversion", "fromlinear16", "manual"},
    {"lintolog", "conversion", "fromlinearfloat", "manual"},
    {"turbulence", "channels", "RGB", "RGB only"},
    {"turbulence", "channels", "RGBA", "RGB Alpha"},
    {"turbulence", "channels", "Alpha", "Alpha only"},
    {"circleramp", "channels", "RGB", "RGB only"},
    {"circleramp", "channels", "RGBA", "RGB Alpha"},
    {"circleramp", "channels", "Alpha", "Alpha only"},
};

} // namespace

COP_Reader2_2::~COP_Reader2_2() = default;

// Wraps the text as the single child of a list value, unlike number(), which returns a bare leaf.
FRD_Value
COP_Reader2_2::word(const char *text)
{
    FRD_Value value;
    value.appendChild(FRD_Value(text));
    return value;
}

FRD_Value
COP_Reader2_2::number(double value)
{
    char buffer[64];
    // "%g" keeps six significant digits, so 0.8765433 is stored as "0.876543".
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return FRD_Value(buffer);
}

bool
COP_Reader2_2::leafNumber(const FRD_Value &value, double &out)
{
    if (value.getNumChildren() != 0)
        return false;
    const char *text = value.getCText();
    // strtod() would stop at once on empty text with nothing left over, and the test below would
    // then accept it as 0. On failure out is left untouched.
    if (!*text)
        return false;
    // Only finite numbers: "nan", "inf" and values beyond the double range
    // convert to nothing an older parameter can hold.
    char *end = nullptr;
    const double x = std::strtod(text, &end);
    if (!end || *end || !std::isfinite(x))
        return false;
    out = x;
    return true;
}

// Reads a bare word and a list starting with that word alike, so the rules need not tell the two
// forms apart.
const char *
COP_Reader2_2::firstWord(const FRD_Value &value)
{
    if (value.getNumChildren() == 0)
        return value.getCText();
    return value.getChild(0).getCText();
}

bool
COP_Reader2_2::isTrackType() const
{
    const char *type = getCurrentType();
    return is(type, "matchmove") || is(type, "stabilize");
}

// Builds the text that refers to one entry of the current node's "splines" list. It returns false,
// with out unchanged, if there is no node, no such list or no entry at that index.
bool
COP_Reader2_2::splineReference(unsigned index, std::string &out) const
{
    OP_Node *node = getCurrentNode();
    PRM_List *splines = node ? node->getParmList("splines") : nullptr;
    PRM_Base *entry = splines ? splines->getParm(index) : nullptr;
    if (!entry)
        return false;
    UT_CharString path, parm;
    node->getFullPath(path);
    // Without the leading "/" and the project network's name.
    const char *full = path.buffer() ? path.buffer() : "";
    // The search starts after a leading "/", so it finds the second one: "/proj/morph1" leaves
    // "/morph1", and the parameter path follows after a colon. A path with a single component
    // leaves nothing before the colon.
    const char *rest = std::strchr(full + (*full == '/'), '/');
    entry->getPath(parm, nullptr);
    out = std::string(rest ? rest : "") + ":" + (parm.buffer() ? parm.buffer() : "");
    return true;
}

void
COP_Reader2_2::beginNode(const char *name, const char *type, const FRD_Value &inputs)
{
    COP_BaseReader::beginNode(name, type && is(type, "Turbulence") ? "turbulence" : type,
                              inputs);
}

void
COP_Reader2_2::endNode()
{
    // This must run before the base call, while the node is still current. For a track node "t1"
    // and no point given, "point" becomes "/t1:points.Point1". A point that cannot be set is
    // reported, and the others are still tried.
    if (before(theV2_2) && isTrackType())
    {
        OP_Node *node = getCurrentNode();
        if (myTrackNode.empty())
            error((std::string(node->getName().buffer()) + " missing track node\n").c_str());
        else
            for (const TrackPoint &t : theTrackPoints)
            {
                auto it = myPendingPoints.find(t.parm);
                std::string point =
                    it != myPendingPoints.end() ? firstWord(it->second) : t.defaultPoint;
                PRM_Base *list = node->findParm(t.list);
                PRM_Base *parm = list ? list->findChild(t.parm) : nullptr;
                if (!parm ||
                    !loadValue(parm, word(("/" + myTrackNode + ":points." + point).c_str())))
                    error("can't set parameter");
            }
        // The next tracking node must not inherit points or a track node from this one.
        myPendingPoints.clear();
        myTrackNode.clear();
    }
    COP_BaseReader::endNode();
}

void
COP_Reader2_2::beginParm(const char *name)
{
    if (before(theV2_2) && name && getCurrentNode())
    {
        const char *type = getCurrentType();
        for (const ParmRule &rule : theParmRules)
            if (is(type, rule.type) && is(name, rule.name))
            {
                if (rule.newName)
                    COP_BaseReader::beginParm(rule.newName);
                else
                    pushEmptyParm(name);
                return;
            }
        if (isTrackType())
        {
            if (is(name, "track_node"))
            {
                // The name opens nothing on the node; myCapture makes setParmValue() keep the
                // value as the track node instead.
                pushEmptyParm(name);
                myCapture = true;
                return;
            }
            // The old point parameters are gone; their values are kept
            // until the node ends.
            for (const TrackPoint &t : theTrackPoints)
                if (getParmDepth() == 0 && is(name, t.parm))
                {
                    pushEmptyParm(name);
                    return;
                }
        }
    }
    COP_BaseReader::beginParm(name);
}

void
COP_Reader2_2::endParm()
{
    if (before(theV2_2))
    {
        const char *type = getCurrentType();
        // As an old template closes, it gets references to the first spline as both source and
        // destination. They must be opened before the base call, while the template is still the
        // enclosing component. The nested endParm() calls close components of other names, so they
        // do not come back into this branch.
        if (is(type, "morph") && is(getCurrentParmName(), "connection_template"))
        {
            std::string ref;
            if (splineReference(0, ref))
                for (const char *member : {"source", "destination"})
                {
                    beginParm("connection_spline_references");
                    beginParm(member);
                    applyValue(word(ref.c_str()));
                    endParm();
                    endParm();
                }
        }
        if (isTrackType())
            myCapture = false;
    }
    COP_BaseReader::endParm();
}

void
COP_Reader2_2::setParmValue(const FRD_Value &value)
{
    if (before(theV2_2) && getCurrentNode())
    {
        const char *type = getCurrentType();
        const char *p = getCurrentParmName();
        if (is(type, "morph") && (is(p, "source") || is(p, "destination")))
        {
            double n;
            std::string ref;
            // Only whole numbers in the unsigned range are taken as spline indices, and the range
            // is checked before the conversion. If the number is unfit or no spline has that
            // index, the value goes on unchanged.
            if (leafNumber(value, n) && n >= 0 && n <= double(UINT_MAX) &&
                n == std::floor(n) && splineReference(unsigned(n), ref))
            {
                COP_BaseReader::setParmValue(word(ref.c_str()));
                return;
            }
        }
        if (isTrackType())
        {
            if (myCapture)
            {
                myTrackNode = firstWord(value);
                return;
            }
            for (const TrackPoint &t : theTrackPoints)
                if (is(p, t.parm))
                {
                    // If a point is given twice, the later value replaces the earlier one.
                    myPendingPoints[p] = value;
                    return;
                }
        }
        // Only the first word is compared, but the whole value is replaced: "RGBA" on a turbulence
        // node becomes the single word "RGB Alpha".
        for (const WordRule &rule : theWordRules)
            if (is(type, rule.type) && is(p, rule.parm) && is(firstWord(value), rule.from))
            {
                COP_BaseReader::setParmValue(word(rule.to));
                return;
            }
    }
    COP_BaseReader::setParmValue(value);
}
