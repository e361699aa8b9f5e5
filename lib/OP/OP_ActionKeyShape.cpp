#include "OP_ActionKeyShape.h"

#include "FC_BaseStatic.h"
#include "MSG_WordWriter.h"

OP_ActionKeyShape::OP_ActionKeyShape(int code)
    : OP_ActionParmSample(code), mySplitStyle(FC_BaseStatic::SPLIT_REPLACE), myKeyFlag(false)
{
}

OP_ActionKeyShape::OP_ActionKeyShape(const MSG_Address &sender, int code)
    : OP_ActionParmSample(sender, code), mySplitStyle(FC_BaseStatic::SPLIT_REPLACE),
      myKeyFlag(false)
{
}

OP_ActionKeyShape::OP_ActionKeyShape(const MSG_Address &sender, int code, const PRM_Id &parm,
                                     const UT_Frame &sample,
                                     const std::vector<UT_Value> &values, int splitStyle,
                                     bool keyFlag)
    : OP_ActionParmSample(sender, code, parm, sample), myValues(values),
      mySplitStyle(splitStyle), myKeyFlag(keyFlag)
{
}

OP_ActionKeyShape::OP_ActionKeyShape(const MSG_Address &sender, int code,
                                     const char *parmName, const UT_Frame &sample,
                                     const std::vector<UT_Value> &values, int splitStyle,
                                     bool keyFlag)
    : OP_ActionParmSample(sender, code, parmName, sample), myValues(values),
      mySplitStyle(splitStyle), myKeyFlag(keyFlag)
{
}

OP_ActionKeyShape::~OP_ActionKeyShape() = default;

void
OP_ActionKeyShape::saveToString(UT_CharString &out) const
{
    OP_ActionParmSample::saveToString(out);
    MSG_WordWriter w(out);
    w.word(FC_BaseStatic::getSplitModeName(mySplitStyle));
    for (const UT_Value &value : myValues)
        w.bracedValue(value, false);
}

bool
OP_ActionKeyShape::loadFromString(const MSG_WordList &words)
{
    if (!OP_ActionParmSample::loadFromString(words))
        return false;
    myValues.clear();
    MSG_WordReader in = reader(words);
    if (in.size() < 6)
    {
        in.reportCount(4);
        return false;
    }
    int style;
    if (!in.read(3, "split style", "a style",
                 [&](const char *w) { return FC_BaseStatic::getSplitModeFromName(w, style); }))
        return false;
    mySplitStyle = style;

    // The text carries no type names: the values of a shape are float
    // vectors. A word that does not read leaves the working value as the
    // previous word made it.
    UT_Value value(UT_Value::FLOATVEC);
    bool ok = true;
    for (size_t i = 4; i < in.size(); ++i)
    {
        UT_Value next(value);
        ok = in.readValue(i, next, false, "value", "a value");
        if (ok)
            value = next;
        myValues.push_back(value);
    }
    return ok;
}
