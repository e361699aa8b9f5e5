/*
 * Builds value, shape and animated curves from a tree of FRD_Value nodes. The readers of keyed
 * curves work alike: they check the modes and the item count, insert the needed keys at the
 * largest frame, then walk the items in order, filling keys and replacing the segments between
 * them. FCvalueFromTree() converts by the type its value already has, so callers prepare a value
 * of the wanted type. A curve stays in a unique_ptr until it is complete, so a failing return
 * frees it; a finished one belongs to the caller.
 */
#include "FC_CurveTree.h"

#include "FC_AnimCurve.h"
#include "FC_Curve.h"
#include "FC_Shape.h"
#include "FC_Interp.h"
#include "FRD_Value.h"
#include "OS_Printf.h"
#include "UT_String.h"
#include "UT_Value.h"

#include <memory>
#include <vector>

namespace {

bool
readKey(FC_Curve &curve, unsigned k, const FRD_Value &item)
{
    if (item.getNumChildren() != 2 || k >= curve.getNumKeys())
        return false;
    // The zero value carries the curve's value type, which decides how the node is read.
    UT_Value value(FC_KeyPoint::makeZero(curve.getValueType()));
    UT_Frame time;
    if (!FCvalueFromTree(item.getChild(0), value)
        || !time.fromString(item.getChild(1).getCText()))
        return false;
    // Both parts have been read by now, so a bad item leaves the key untouched. Later keys still
    // wait at MAX_FRAME, so key k keeps its index when it moves and getKey(k) finds the same key.
    curve.moveKey(k, time);
    curve.getKey(k).setValue(value);
    return true;
}

bool
readSegment(FC_BaseStatic &curve, unsigned k, const FRD_Value &item)
{
    int children = item.getNumChildren();
    if (children < 1 || children > 2 || k >= curve.getNumSegments())
        return false;
    std::unique_ptr<FC_Interp> segment(
        FC_Interp::createByName(item.getChild(0).getCText(), false));
    if (!segment)
        return false;
    if (children == 2)
    {
        // The name and the parameters, as the segment's word list.
        std::vector<UT_CharString> texts;
        texts.emplace_back(item.getChild(0).getCText());
        const FRD_Value &parms = item.getChild(1);
        for (int i = 0; i < parms.getNumChildren(); ++i)
            texts.emplace_back(parms.getChild(i).getCText());
        // The words point into the buffers of texts, so they are collected only once texts has
        // stopped growing; another emplace_back could move the strings and leave the pointers
        // dangling.
        std::vector<char *> words;
        for (UT_CharString &text : texts)
            words.push_back(text.buffer());
        if (!segment->load(words))
            return false;
    }
    // setSegment() owns the segment only if the index is in range. The test of k at the top
    // ensures that, so release() does not leave the segment without an owner.
    return curve.setSegment(k, segment.release());
}

FC_Curve *
bareCurve(const FRD_Value &node, int valueType)
{
    std::unique_ptr<FC_Curve> curve(new FC_Curve(valueType));
    UT_Value value(FC_KeyPoint::makeZero(valueType));
    if (!FCvalueFromTree(node, value))
        return nullptr;
    // No key is inserted: the value is set at time 1, the time FC_Curve also reports for its
    // default value.
    curve->setValueAt(value, UT_Frame(1.0f));
    return curve.release();
}

// A list of float vectors, one per child.
bool
shapeValues(const FRD_Value &node, std::vector<UT_Value> &values)
{
    // Reads into a local list and swaps at the end, so a vector that fails to read leaves the
    // caller's list as it was.
    std::vector<UT_Value> read(size_t(node.getNumChildren()), UT_Value(UT_Value::FLOATVEC));
    for (int i = 0; i < node.getNumChildren(); ++i)
        if (!FCvalueFromTree(node.getChild(i), read[size_t(i)]))
            return false;
    values.swap(read);
    return true;
}

bool
readShapeKey(FC_Shape &curve, unsigned k, const FRD_Value &item)
{
    if (item.getNumChildren() != 2 || k >= curve.getNumKeys())
        return false;
    std::vector<UT_Value> values;
    UT_Frame time;
    if (!shapeValues(item.getChild(0), values) || !time.fromString(item.getChild(1).getCText()))
        return false;
    curve.moveKey(k, time);
    curve.getKey(k).setValue(values);
    return true;
}

// The curve held by an animated curve's key: a keyed curve (three
// children, the middle one holding the items) or a bare value.
FC_Curve *
innerCurve(const FRD_Value &node, int dimension)
{
    // One dimension is read as a plain float, more as a float vector, also for the inner curve's
    // keys.
    int type = dimension == 1 ? UT_Value::FLOAT : UT_Value::FLOATVEC;
    // A bare vector of three numbers has three children too. Its middle child is a number without
    // children, whereas the middle child of a keyed curve holds the items, so that is what tells
    // them apart.
    if (node.getNumChildren() == 3 && node.getChild(1).getNumChildren() > 0)
        return FCcurveFromTree(node, type);
    std::unique_ptr<FC_Curve> curve(new FC_Curve(type));
    UT_Value value(FC_KeyPoint::makeZero(type));
    if (!FCvalueFromTree(node, value))
        return nullptr;
    curve->setValueAt(value, UT_Frame(1.0f));
    return curve.release();
}

// The modes and the item count of a keyed curve node; false when the
// modes are no mode names or the items do not end with a key.
bool
keyedShape(const FRD_Value &node, int &before, int &after, int &count)
{
    // Children 0 and 2 are read without a count check, so callers must first make sure that the
    // node has three.
    if (!FC_BaseStatic::getModeFromName(node.getChild(0).getCText(), before)
        || !FC_BaseStatic::getModeFromName(node.getChild(2).getCText(), after))
        return false;
    count = node.getChild(1).getNumChildren();
    // n keys have n - 1 segments between them, so the count is 2n - 1: 5 items are 3 keys and 2
    // segments. An empty list is even and fails as well.
    return count % 2 == 1;
}

} // namespace

bool
FCvalueFromTree(const FRD_Value &node, UT_Value &value)
{
    switch (value.getType())
    {
    case UT_Value::FLOAT:
    case UT_Value::INT:
        return value.fromString(node.getCText(), false);
    case UT_Value::STRING:
        value.setString(node.getCText());
        return true;
    case UT_Value::FLOATVEC:
    case UT_Value::INTVEC:
    {
        int n = node.getNumChildren();
        // The size is set first so that the elements exist when they are stored. When a number
        // fails to parse, the value keeps its new size and the elements read so far, so callers
        // discard it.
        value.setVectorSize(n);
        for (int i = 0; i < n; ++i)
        {
            const char *text = node.getChild(i).getCText();
            if (value.getType() == UT_Value::FLOATVEC)
            {
                float x;
                if (!UTparseFloat(text, &x, false))
                    return false;
                value.setFloatElement(x, i);
            }
            else
            {
                int x;
                if (!UTparseInt(text, &x, false))
                    return false;
                value.setIntElement(x, i);
            }
        }
        return true;
    }
    default:
        return false;
    }
}

FC_Curve *
FCcurveFromTree(const FRD_Value &node, int valueType)
{
    // The child count alone picks the form here, so a bare vector needs a node around it: three
    // elements placed directly in this node would be taken for a keyed curve.
    switch (node.getNumChildren())
    {
    case 0: return bareCurve(node, valueType);
    case 1: return bareCurve(node.getChild(0), valueType);
    case 3: break;
    default: return nullptr;
    }

    int before, after, count;
    if (!keyedShape(node, before, after, count))
        return nullptr;
    const FRD_Value &items = node.getChild(1);

    std::unique_ptr<FC_Curve> curve(new FC_Curve(valueType));
    curve->setBeforeMode(before);
    curve->setAfterMode(after);
    // Creating the keys up front also creates the segments that readSegment() will replace. They
    // all share one time, so SPLIT_AFTER is used to add a key at each call, and the count is
    // checked afterwards.
    unsigned keys = unsigned(count + 1) / 2;
    for (unsigned k = 0; k < keys; ++k)
        curve->insertKey(UT_Frame(UT_Frame::MAX_FRAME), FC_BaseStatic::SPLIT_AFTER);
    if (curve->getNumKeys() != keys)
        return nullptr;

    for (int i = 0; i < count; ++i)
    {
        const FRD_Value &item = items.getChild(i);
        // Even items are keys, odd ones segments, and i / 2 is the index of either: item 3 is
        // segment 1, joining keys 1 and 2. Key 2 is still at MAX_FRAME at that point.
        bool ok = i % 2 == 0 ? readKey(*curve, unsigned(i / 2), item)
                             : readSegment(*curve, unsigned(i / 2), item);
        if (!ok)
            return nullptr;
    }
    return curve.release();
}

FC_Shape *
FCshapeFromTree(const FRD_Value &node)
{
    std::unique_ptr<FC_Shape> curve(new FC_Shape(UT_Value::FLOATVEC));
    int children = node.getNumChildren();
    if (children == 1)
    {
        // The list is the node's single child; its own children are the vectors.
        std::vector<UT_Value> values;
        if (!shapeValues(node.getChild(0), values))
            return nullptr;
        curve->setValueAt(values, UT_Frame(1.0f));
        return curve.release();
    }
    int before, after, count;
    if (children != 3 || !keyedShape(node, before, after, count))
        return nullptr;
    curve->setBeforeMode(before);
    curve->setAfterMode(after);
    unsigned keys = unsigned(count + 1) / 2;
    for (unsigned k = 0; k < keys; ++k)
        curve->insertKey(UT_Frame(UT_Frame::MAX_FRAME), FC_BaseStatic::SPLIT_AFTER);
    if (curve->getNumKeys() != keys)
        return nullptr;
    const FRD_Value &items = node.getChild(1);
    for (int i = 0; i < count; ++i)
    {
        bool ok = i % 2 == 0 ? readShapeKey(*curve, unsigned(i / 2), items.getChild(i))
                             : readSegment(*curve, unsigned(i / 2), items.getChild(i));
        if (!ok)
            return nullptr;
    }
    return curve.release();
}

FC_AnimCurve *
FCanimCurveFromTree(const FRD_Value &node, int dimension)
{
    std::unique_ptr<FC_AnimCurve> anim(new FC_AnimCurve(dimension));
    // Read back from the new object, so that the inner curves are read with the dimension it
    // really has.
    dimension = anim->getDimension();
    int children = node.getNumChildren();
    if (children == 1)
    {
        std::unique_ptr<FC_Curve> curve(innerCurve(node.getChild(0), dimension));
        // setCurve() gets a reference; the unique_ptr remains the owner and deletes the inner
        // curve on leaving this block.
        if (!curve || !anim->setCurve(0, *curve))
            return nullptr;
        return anim.release();
    }
    int before, after, count;
    if (children != 3 || !keyedShape(node, before, after, count))
        return nullptr;
    anim->setBeforeMode(before);
    anim->setAfterMode(after);
    unsigned keys = unsigned(count + 1) / 2;
    for (unsigned k = 0; k < keys; ++k)
        anim->insertKey(UT_Frame(UT_Frame::MAX_FRAME), FC_BaseStatic::SPLIT_AFTER);
    if (anim->getNumKeys() != keys)
        return nullptr;

    const FRD_Value &items = node.getChild(1);
    for (int i = 0; i < count; ++i)
    {
        const FRD_Value &item = items.getChild(i);
        unsigned k = unsigned(i / 2);
        if (i % 2 == 1)
        {
            if (!readSegment(*anim, k, item))
            {
                OSprintf("Couldn't load interp %d\n", int(k));
                return nullptr;
            }
            continue;
        }
        UT_Frame time;
        std::unique_ptr<FC_Curve> curve;
        // Time and child count are checked before the inner curve is built, so a null curve
        // afterwards stands for either kind of failure.
        bool ok = item.getNumChildren() == 2 && time.fromString(item.getChild(1).getCText());
        if (ok)
            curve.reset(innerCurve(item.getChild(0), dimension));
        if (curve)
        {
            // For key 0 the structure has to be taken before its curve is set; for later keys the
            // || skips that step.
            anim->moveKey(k, time);
            // The first key's curve gives the structure all keys share.
            ok = (k != 0 || anim->takeStructure(*curve)) && anim->setCurve(k, *curve);
        }
        else
            ok = false;
        if (!ok)
        {
            // With 3 keys, a failure at key 0 or 1 prints a message, while one at key 2 returns
            // null silently.
            if (k + 1 < keys)
                OSprintf("Couldn't load key curve %d\n", int(k));
            return nullptr;
        }
    }
    return anim.release();
}
