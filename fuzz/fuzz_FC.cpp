// The curve text forms. Odd selector bytes read the input as the braced
// form (the words of a saved curve); even ones read it as the stream form of
// a parameter line of a project file, through the sectioned-text grammar and
// the value-tree readers. Bits 4 and 5 pick the kind of curve: a value curve
// (of the type in bits 1 to 3), a shape curve, or an animated curve (of the
// dimension in bits 6 and 7). A curve that was read is evaluated around its
// keys and written in both forms; a value curve's braced form that was read
// writes a braced form that reads again (unless a key holds an empty
// vector, whose text is empty).

#include "FC_AnimCurve.h"
#include "FC_Curve.h"
#include "FC_CurveTree.h"
#include "FC_Shape.h"
#include "FRD_NodeReader.h"
#include "FRD_Value.h"
#include "FuzzSupport.h"
#include "UT_StrStream.h"
#include "UT_String.h"
#include "UT_Value.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{

// Keeps the value tree of the last parameter line.
class ParmCatcher : public FRD_NodeReader
{
public:
    FRD_Value myValue;
    bool mySeen = false;

    void beginNode(const char *, const char *, const FRD_Value &) override {}
    bool getNodeName(UT_CharString &) override { return false; }
    void disableNode() override {}
    void endNode() override {}
    void connectInput(const char *, const char *, const char *) override {}
    void connectOutput(const char *, const char *, const char *) override {}
    void cloneNode(const char *) override {}
    void beginParm(const char *) override {}
    void addSpareParm(const char *, const char *) override {}
    void endParm() override {}
    void setParmValue(const FRD_Value &value) override
    {
        myValue = value;
        mySeen = true;
    }
    void setParmFlags(const FRD_Value &) override {}
    void exportInput(const char *, int) override {}
    void exportOutput(const char *, int) override {}
    void importParm(const char *, const char *, const char *) override {}
    void beginNodeDisplay(const char *) override {}
    void endNodeDisplay() override {}
    void setNodePosition(float, float) override {}
    void setNodeSize(float, float) override {}
    void setThumbnail(bool) override {}
    void setIcon(bool) override {}
    void setTimeline(bool) override {}
    void setAutoKey(bool) override {}
    void addUnderlay(const char *, float, float, float, float, unsigned long) override {}
    void addSelected(const char *) override {}
    void setTimeRange(float, float) override {}
    void setCurrentTime(float) override {}
    bool checkVersion(const FRD_Version &) override { return true; }
};

bool
loadBraced(FC_Curve &curve, const char *text)
{
    UT_CharString copy(text);
    std::vector<char *> words;
    if (copy.buffer())
        UTsplitWords(copy.buffer(), words);
    return curve.load(words);
}

// A vector value without elements writes nothing, which does not read back
// as a value: a key's value, or the value of a curve without keys.
bool
isEmptyVector(const UT_Value &v)
{
    return (v.getType() == UT_Value::FLOATVEC || v.getType() == UT_Value::INTVEC) &&
           v.getVectorSize() == 0;
}

bool
hasEmptyVector(const FC_Curve &curve)
{
    if (curve.getNumKeys() == 0)
        return isEmptyVector(curve.getDefaultValue());
    for (unsigned i = 0; i < curve.getNumKeys(); ++i)
        if (isEmptyVector(curve.getKey(i).getValue()))
            return true;
    return false;
}

// Evaluates at, between and beyond the keys, and writes both forms.
template <typename Curve, typename Value>
void
exercise(const Curve &curve)
{
    Value out;
    const unsigned n = curve.getNumKeys();
    for (unsigned i = 0; i < n && i < 64; ++i)
    {
        const float t = curve.getKey(i).getTime();
        for (float dt : {-1.0f, 0.0f, 0.25f, 0.5f})
        {
            curve.evaluate(out, t + dt);
            (void)curve.getNearestKeyIndex(t + dt);
            (void)curve.getKeyIndexAfter(t + dt);
        }
    }
    curve.evaluate(out, 0.0f);
    UT_StrStream stream;
    curve.write(stream);
    UT_CharString braced;
    curve.save(braced);
}

void
exerciseAnim(const FC_AnimCurve &curve)
{
    exercise<FC_Curve, UT_Value>(curve);
    std::vector<std::unique_ptr<FC_Curve>> curves;
    if (curve.getCurves(curves))
    {
        for (const std::unique_ptr<FC_Curve> &c : curves)
            exercise<FC_Curve, UT_Value>(*c);
        FC_AnimCurve copy(curve);
        copy.setCurves(curves);
    }
}

} // namespace

extern "C" int
LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::ErrorScope errors;
    fuzz::Input in(data, size);
    const int type = (in.selector >> 1) % 7;
    const int kind = (in.selector >> 4) & 3;
    const int dimension = 1 + (in.selector >> 6);

    if (in.selector & 1)
    {
        UT_CharString copy(in.text.c_str());
        std::vector<char *> words;
        if (copy.buffer())
            UTsplitWords(copy.buffer(), words);
        if (kind == 1)
        {
            // What was read stays usable, whether it all read or not.
            FC_Shape shape(type);
            shape.load(words);
            exercise<FC_Shape, std::vector<UT_Value>>(shape);
        }
        else if (kind == 2)
        {
            FC_AnimCurve anim(dimension);
            anim.load(words);
            exerciseAnim(anim);
        }
        else
        {
            FC_Curve curve(type);
            const bool loaded = curve.load(words);
            exercise<FC_Curve, UT_Value>(curve);
            if (loaded)
            {
                UT_CharString saved;
                curve.save(saved);
                FC_Curve back(UT_Value::UNDEFINED);
                if (!loadBraced(back, saved.buffer()) && !hasEmptyVector(curve))
                    abort();
            }
        }
        return 0;
    }

    const std::string file = "n = t() {\n    p : " + in.text + ";\n}\n";
    UT_StrStream stream;
    stream.setData(file.data(), int64_t(file.size()));
    ParmCatcher catcher;
    if (!FRD_Reader::readSection(stream, &catcher, nullptr, nullptr) || !catcher.mySeen)
        return 0;
    if (kind == 1)
    {
        std::unique_ptr<FC_Shape> shape(FCshapeFromTree(catcher.myValue));
        if (shape)
            exercise<FC_Shape, std::vector<UT_Value>>(*shape);
    }
    else if (kind == 2)
    {
        std::unique_ptr<FC_AnimCurve> anim(FCanimCurveFromTree(catcher.myValue, dimension));
        if (anim)
            exerciseAnim(*anim);
    }
    else
    {
        std::unique_ptr<FC_Curve> curve(FCcurveFromTree(catcher.myValue, type));
        if (curve)
            exercise<FC_Curve, UT_Value>(*curve);
        if (type != UT_Value::UNDEFINED && type != UT_Value::BOOL)
        {
            UT_Value value = UT_Value(UT_Value::Type(type));
            FCvalueFromTree(catcher.myValue, value);
        }
    }
    return 0;
}
