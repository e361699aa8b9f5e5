#include "FC_CurveTree.h"

#include "FC_Curve.h"
#include "FC_Interp.h"
#include "FRD_Value.h"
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
    UT_Value value(FC_KeyPoint::makeZero(curve.getValueType()));
    UT_Frame time;
    if (!FCvalueFromTree(item.getChild(0), value)
        || !time.fromString(item.getChild(1).getCText()))
        return false;
    curve.moveKey(k, time);
    curve.getKey(k).setValue(value);
    return true;
}

bool
readSegment(FC_Curve &curve, unsigned k, const FRD_Value &item)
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
        std::vector<char *> words;
        for (UT_CharString &text : texts)
            words.push_back(text.buffer());
        if (!segment->load(words))
            return false;
    }
    return curve.setSegment(k, segment.release());
}

FC_Curve *
bareCurve(const FRD_Value &node, int valueType)
{
    std::unique_ptr<FC_Curve> curve(new FC_Curve(valueType));
    UT_Value value(FC_KeyPoint::makeZero(valueType));
    if (!FCvalueFromTree(node, value))
        return nullptr;
    curve->setValueAt(value, UT_Frame(1.0f));
    return curve.release();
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
    switch (node.getNumChildren())
    {
    case 0: return bareCurve(node, valueType);
    case 1: return bareCurve(node.getChild(0), valueType);
    case 3: break;
    default: return nullptr;
    }

    int before, after;
    if (!FC_BaseStatic::getModeFromName(node.getChild(0).getCText(), before)
        || !FC_BaseStatic::getModeFromName(node.getChild(2).getCText(), after))
        return nullptr;
    const FRD_Value &items = node.getChild(1);
    int count = items.getNumChildren();
    if (count % 2 == 0)
        return nullptr;

    std::unique_ptr<FC_Curve> curve(new FC_Curve(valueType));
    curve->setBeforeMode(before);
    curve->setAfterMode(after);
    unsigned keys = unsigned(count + 1) / 2;
    for (unsigned k = 0; k < keys; ++k)
        curve->insertKey(UT_Frame(UT_Frame::MAX_FRAME), FC_BaseStatic::SPLIT_AFTER);
    if (curve->getNumKeys() != keys)
        return nullptr;

    for (int i = 0; i < count; ++i)
    {
        const FRD_Value &item = items.getChild(i);
        bool ok = i % 2 == 0 ? readKey(*curve, unsigned(i / 2), item)
                             : readSegment(*curve, unsigned(i / 2), item);
        if (!ok)
            return nullptr;
    }
    return curve.release();
}
