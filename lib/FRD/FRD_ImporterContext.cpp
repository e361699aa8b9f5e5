/*
 * Forwards plug-in calls to three borrowed readers, packing structured arguments into nested
 * FRD_Value lists whose leaves are texts, numbers included. Most calls pass straight through; an
 * animated parameter is the exception. Its keys and interpolations may come in any order between
 * startParm and endParm and collect in myKeys and myInterps. When there is a node reader, endParm
 * sorts the keys, sends one curve value if the counts fit, and empties both stores. startParm also
 * records whether it entered a dotted path, so that endParm makes the matching closing call.
 */
#include "FRD_ImporterContext.h"

#include "FRD_NodeReader.h"
#include "FRD_PrefReader.h"
#include "FRD_WindowReader.h"
#include "UT_CharString.h"
#include "UT_ErrorMgr.h"
#include "UT_String.h"

#include <algorithm>
#include <cmath>

namespace
{

// What the plug-in interface's error function does: an abort of the
// plug-in category, whose code 0 is the message itself.
void
reportPluginError(const char *text)
{
    UT_ErrorMgr::get()->addAbort("PI", 0, text);
}

FRD_Value
leaf(const char *text)
{
    return FRD_Value(text);
}

// [a, b, ...] of the given values.
FRD_Value
list(std::initializer_list<FRD_Value> children)
{
    FRD_Value value;
    for (const FRD_Value &child : children)
        value.appendChild(child);
    return value;
}

// Numbers travel as text because the readers take the same values the grammar builds from a
// project text.
FRD_Value
intLeaf(int value)
{
    return FRD_Value(UTintToText(value));
}

FRD_Value
floatLeaf(float value)
{
    return FRD_Value(UTfloatToText(value));
}

// (name, value) of a spare parameter's attribute.
FRD_Value
attribute(const char *name, FRD_Value &&value)
{
    return list({leaf(name), std::move(value)});
}

} // namespace

FRD_ImporterContext::FRD_ImporterContext(FRD_NodeReader *nodeReader,
                                         FRD_PrefReader *prefReader,
                                         FRD_WindowReader *windowReader)
    : myNodeReader(nodeReader), myPrefReader(prefReader),
      myWindowReader(windowReader)
{
}

FRD_ImporterContext::~FRD_ImporterContext() = default;

void
FRD_ImporterContext::startNode(const char *name, const char *type,
                               const char *const *inputs)
{
    if (!myNodeReader)
        return;
    FRD_Value slots;
    // Each input becomes a slot with one child, the source name, and no output number. A null
    // array gives an empty slot list, so a node without inputs needs no special case.
    for (const char *const *input = inputs; input && *input; ++input)
        slots.appendChild(list({leaf(*input)}));
    myNodeReader->beginNode(name, type, slots);
}

void
FRD_ImporterContext::endNode()
{
    if (myNodeReader)
        myNodeReader->endNode();
}

bool
FRD_ImporterContext::getNodeName(UT_CharString &out)
{
    // Without a node reader the call stops at the first test and out is left untouched.
    return myNodeReader && myNodeReader->getNodeName(out);
}

void
FRD_ImporterContext::disableNode()
{
    if (myNodeReader)
        myNodeReader->disableNode();
}

void
FRD_ImporterContext::cloneNode(const char *name)
{
    if (myNodeReader)
        myNodeReader->cloneNode(name);
}

void
FRD_ImporterContext::exportInput(const char *name, int index)
{
    if (myNodeReader)
        myNodeReader->exportInput(name, index);
}

void
FRD_ImporterContext::exportOutput(const char *name, int index)
{
    if (myNodeReader)
        myNodeReader->exportOutput(name, index);
}

void
FRD_ImporterContext::importParm(const char *node, const char *parm,
                                const char *asName)
{
    if (myNodeReader)
        myNodeReader->importParm(node, parm, asName);
}

void
FRD_ImporterContext::setNodeLocation(float x, float y)
{
    if (myNodeReader)
        myNodeReader->setNodePosition(x, y);
}

void
FRD_ImporterContext::setNodeSize(float width, float height)
{
    if (myNodeReader)
        myNodeReader->setNodeSize(width, height);
}

void
FRD_ImporterContext::setNodeThumbnail(bool on)
{
    if (myNodeReader)
        myNodeReader->setThumbnail(on);
}

void
FRD_ImporterContext::setNodeIcon(bool on)
{
    if (myNodeReader)
        myNodeReader->setIcon(on);
}

void
FRD_ImporterContext::setNodeVisibleInTimeline(bool on)
{
    if (myNodeReader)
        myNodeReader->setTimeline(on);
}

void
FRD_ImporterContext::setNodeAutoKeyState(bool on)
{
    if (myNodeReader)
        myNodeReader->setAutoKey(on);
}

// Shared by the three spare parameter calls. The parameter is added first and then entered by
// name, so that the attributes land on it; they go in the third child of the flags value, with the
// set and cleared flags left empty. createSpareInt("n", 1, 0, 10) thus sends ((), (), ((default,
// 1), (min, 0), (max, 10))).
void
FRD_ImporterContext::createSpare(const char *type, const char *name,
                                 const FRD_Value &attributes)
{
    if (!myNodeReader)
        return;
    myNodeReader->addSpareParm(type, name);
    myNodeReader->beginParm(name);
    myNodeReader->setParmFlags(list({FRD_Value(), FRD_Value(), attributes}));
    myNodeReader->endParm();
}

void
FRD_ImporterContext::createSpareInt(const char *name, int def, int min, int max)
{
    createSpare("integer", name,
                list({attribute("default", intLeaf(def)),
                      attribute("min", intLeaf(min)),
                      attribute("max", intLeaf(max))}));
}

void
FRD_ImporterContext::createSpareFloat(const char *name, float def, float min,
                                      float max)
{
    createSpare("float", name,
                list({attribute("default", floatLeaf(def)),
                      attribute("min", floatLeaf(min)),
                      attribute("max", floatLeaf(max))}));
}

void
FRD_ImporterContext::createSpareString(const char *name, const char *def)
{
    createSpare("string", name, list({attribute("default", leaf(def))}));
}

void
FRD_ImporterContext::startParm(const char *name)
{
    if (!myNodeReader)
        return;
    // The test is for an index above 0, so a name whose first dot is its first character is
    // entered whole as a single parameter. "a.b" becomes the path (a, b), which beginPath enters
    // with two beginParm calls.
    if (name && UTfindFirstOf(name, ".") > 0)
    {
        // A dotted name enters each of its non-empty parts in turn.
        UT_CharString copy(name);
        // The parts are pointers into the buffer of copy, which must therefore outlive the loop
        // that reads them.
        std::vector<char *> parts;
        UTsplitString(copy.buffer(), parts, false, ".");
        UTremoveEmptyStrings(parts);
        FRD_Value path;
        for (char *part : parts)
            path.appendChild(FRD_Value(part));
        // Tells endParm to close with endPath, which leaves as many components as beginPath
        // entered; a single endParm would leave the outer ones open.
        myParmPathOpen = true;
        myNodeReader->beginPath(path);
    }
    else
        myNodeReader->beginParm(name);
}

// The value comes first and the time last, so an integer key 5 at time 10 gives (5, 10).
FRD_Value
FRD_ImporterContext::keyValue(const Key &key)
{
    FRD_Value value;
    switch (key.value.getType())
    {
    case UT_Value::INT:
        value.appendChild(intLeaf(key.value.getInt()));
        break;
    case UT_Value::FLOAT:
        value.appendChild(floatLeaf(key.value.getFloat()));
        break;
    case UT_Value::STRING:
        value.appendChild(leaf(key.value.getString()));
        break;
    case UT_Value::FLOATVEC:
    {
        // A shape: one list of points, each point (x, y).
        FRD_Value points;
        // Two floats make one point: a vector of 4 floats gives 2 points, read from elements 0, 1
        // and 2, 3.
        const int n = key.value.getVectorSize() / 2;
        for (int i = 0; i < n; ++i)
            points.appendChild(list({floatLeaf(key.value.getFloatElement(2 * i)),
                                     floatLeaf(key.value.getFloatElement(2 * i + 1))}));
        value.appendChild(std::move(points));
        break;
    }
    default:
        // No value form: the key gives its time only.
        break;
    }
    value.appendChild(floatLeaf(key.time));
    return value;
}

// Hands over the gathered curve, if there is a complete one, and then closes the parameter. The
// value has to go out before the closing call, while the parameter is still the open one.
void
FRD_ImporterContext::endParm()
{
    if (!myNodeReader)
        return;

    const size_t nkeys = myKeys.size();
    // A curve needs at least two keys and one interpolation more than keys: one before the first
    // key, one between each pair of neighbours and one after the last. Three keys need four. With
    // any other counts no curve value is sent.
    if (nkeys >= 2 && myInterps.size() == nkeys + 1)
    {
        // Times come from a plug-in: a NaN time sorts after every number, so
        // that the order stays a strict weak order.
        std::stable_sort(myKeys.begin(), myKeys.end(),
                         [](const Key &a, const Key &b) {
                             // Two NaN times compare as equal, so the stable sort leaves them in
                             // the order they were added.
                             if (std::isnan(a.time))
                                 return false;
                             return std::isnan(b.time) || a.time < b.time;
                         });
        // The map iterates by ascending index, so position j here is the segment just before key
        // j. The pointers stay valid because myInterps is not changed until the curve has been
        // sent.
        std::vector<const FRD_Value *> interps;
        for (const auto &entry : myInterps)
            interps.push_back(&entry.second);

        // keys in time order with the segments between them.
        FRD_Value body;
        for (size_t j = 0; j < nkeys; ++j)
        {
            // The first and last interpolations are not part of the body; they frame it in the
            // curve value below.
            if (j > 0)
                body.appendChild(*interps[j]);
            body.appendChild(keyValue(myKeys[j]));
        }
        // Outside the keys just the name of the segment is used and its numbers are dropped. An
        // interpolation without children gives an empty value.
        auto nameOf = [](const FRD_Value *interp) {
            return interp->getNumChildren() > 0 ? interp->getChild(0) : FRD_Value();
        };
        // Integer keys 1 at time 0 and 5 at time 10, with interpolations constant, linear, ease at
        // indices 0 to 2, give (constant, ((1, 0), (linear), (5, 10)), ease).
        FRD_Value curve = list({nameOf(interps.front()), std::move(body),
                                nameOf(interps.back())});
        myNodeReader->setParmValue(curve);
    }
    // Cleared even when no curve was sent, so that leftovers do not mix with the keys of the next
    // parameter.
    myKeys.clear();
    myInterps.clear();

    if (myParmPathOpen)
    {
        myParmPathOpen = false;
        myNodeReader->endPath();
    }
    else
        myNodeReader->endParm();
}

// The flag name goes in the first of the three children, the set flags; disableParmFlag uses the
// second, the cleared flags.
void
FRD_ImporterContext::enableParmFlag(const char *flag)
{
    if (myNodeReader)
        myNodeReader->setParmFlags(list({list({leaf(flag)}), FRD_Value(), FRD_Value()}));
}

void
FRD_ImporterContext::disableParmFlag(const char *flag)
{
    if (myNodeReader)
        myNodeReader->setParmFlags(list({FRD_Value(), list({leaf(flag)}), FRD_Value()}));
}

// Common path of the setParm calls. Once a key has been added, a constant is refused and the keys
// stay as they are. The check comes before the reader test, so the error is reported even without
// a node reader. caller is the name shown in the message.
void
FRD_ImporterContext::setConstant(const char *caller, const FRD_Value &value)
{
    if (!myKeys.empty())
    {
        UT_CharString text("Cannot call ");
        text.append(caller);
        text.append(" when an animated curve is started");
        reportPluginError(text.buffer());
        return;
    }
    if (myNodeReader)
        myNodeReader->setParmValue(value);
}

void
FRD_ImporterContext::setParmInt(int value)
{
    setConstant("setParmInt", list({intLeaf(value)}));
}

void
FRD_ImporterContext::setParmFloat(float value)
{
    setConstant("setParmFloat", list({floatLeaf(value)}));
}

void
FRD_ImporterContext::setParmString(const char *value)
{
    setConstant("setParmString", list({leaf(value)}));
}

// Goes through setConstant like the others, so it is refused too once a key exists.
void
FRD_ImporterContext::setParmShape(int, const void *)
{
    setConstant("setParmShape", FRD_Value());
}

// Keys are stored in call order, since endParm sorts them. The first key at a time wins: a later
// one at exactly the same time is reported and dropped. Times are compared without tolerance, and
// a NaN time never equals another, so it is not caught as a duplicate.
void
FRD_ImporterContext::addKey(float time, const UT_Value &value)
{
    for (const Key &key : myKeys)
    {
        if (key.time == time)
        {
            reportPluginError("Attempting to add a duplicate keyframe.");
            return;
        }
    }
    myKeys.push_back(Key{time, value});
}

void
FRD_ImporterContext::addIntKeypoint(float time, int value)
{
    addKey(time, UT_Value(value));
}

void
FRD_ImporterContext::addFloatKeypoint(float time, float value)
{
    addKey(time, UT_Value(value));
}

void
FRD_ImporterContext::addStringKeypoint(float time, const char *value)
{
    // A null text is stored as an empty string.
    addKey(time, UT_Value(value ? value : ""));
}

void
FRD_ImporterContext::addShapeKeypoint(float time, const float *data, int count)
{
    // Only whole (x, y) points count; a negative count or no data is an
    // empty shape.
    const int n = data && count > 0 ? count & ~1 : 0;
    // Clearing the lowest bit rounds an odd count down: 5 floats become 4, which keyValue turns
    // into 2 points.
    addKey(time, UT_Value(n, data));
}

// The first interpolation at an index wins; a later one is reported and dropped. endParm uses the
// indices just for their order, so it does not matter in which order the calls arrive.
void
FRD_ImporterContext::setInterp(int index, FRD_Value &&interp)
{
    if (myInterps.count(index))
    {
        reportPluginError("Attempting to set a duplicate interp");
        return;
    }
    myInterps.emplace(index, std::move(interp));
}

// A segment with numbers: the name, then one list of the numbers, as the
// grammar reads name(a b c d).
static FRD_Value
numberSegment(const char *name, std::initializer_list<float> numbers)
{
    FRD_Value args;
    for (float x : numbers)
        args.appendChild(floatLeaf(x));
    return list({leaf(name), std::move(args)});
}

void
FRD_ImporterContext::setBezierInterp(int index, float a, float b, float c, float d)
{
    setInterp(index, numberSegment("bezier", {a, b, c, d}));
}

void
FRD_ImporterContext::setConstantInterp(int index)
{
    setInterp(index, list({leaf("constant")}));
}

void
FRD_ImporterContext::setCubicInterp(int index, float a, float b)
{
    setInterp(index, numberSegment("cubic", {a, b}));
}

void
FRD_ImporterContext::setEaseInterp(int index)
{
    setInterp(index, list({leaf("ease")}));
}

void
FRD_ImporterContext::setEaseInInterp(int index)
{
    setInterp(index, list({leaf("easein")}));
}

void
FRD_ImporterContext::setEaseOutInterp(int index)
{
    setInterp(index, list({leaf("easeout")}));
}

void
FRD_ImporterContext::setExpressionInterp(int index, const char *expression)
{
    // Has the same shape as numberSegment gives, a name and one argument list, with the expression
    // text as the single argument.
    setInterp(index, list({leaf("expression"), list({leaf(expression)})}));
}

void
FRD_ImporterContext::setLinearInterp(int index)
{
    setInterp(index, list({leaf("linear")}));
}

void
FRD_ImporterContext::setQuinticInterp(int index, float a, float b, float c, float d)
{
    setInterp(index, numberSegment("quintic", {a, b, c, d}));
}

// Both times are passed on as given, with no check here that start comes before end.
void
FRD_ImporterContext::setTimeRange(float start, float end)
{
    if (myNodeReader)
        myNodeReader->setTimeRange(start, end);
}

void
FRD_ImporterContext::setCurrentTime(float time)
{
    if (myNodeReader)
        myNodeReader->setCurrentTime(time);
}

// The preference calls need the preference reader alone, so they work without a node reader and
// outside any node.
void
FRD_ImporterContext::setPrefInt(const char *path, int value)
{
    if (myPrefReader)
        myPrefReader->setInt(path, value);
}

void
FRD_ImporterContext::setPrefFloat(const char *path, float value)
{
    if (myPrefReader)
        myPrefReader->setFloat(path, value);
}

void
FRD_ImporterContext::setPrefString(const char *path, const char *value)
{
    if (myPrefReader)
        myPrefReader->setString(path, value);
}

void
FRD_ImporterContext::startView(const char *name, const char *type, int a,
                               int b, int c, int d, int e)
{
    if (myWindowReader)
        myWindowReader->createView(name, type, a, b, c, d, e);
}

void
FRD_ImporterContext::endView()
{
    if (myWindowReader)
        myWindowReader->endView();
}

void
FRD_ImporterContext::createMenuBar(const char *name, const char *type,
                                   const char *side)
{
    // The plug-in call has no counterpart for the last argument, so 0 is passed.
    if (myWindowReader)
        myWindowReader->createToolBar(name, type, side, 0);
}
