/*
 * Implements a curve whose values are themselves whole curves, each packed into a float vector. A
 * packed value holds its key count, the first value and time, then per segment the parameters,
 * next value and time. The segment kinds are not in it: myInterpTypes holds them once for all the
 * values. An edit of all inner curves, such as removeKey, unpacks them with getCurves, changes
 * them and myInterpTypes, and repacks with setCurves, restoring the old kinds if that fails.
 */
#include "FC_AnimCurve.h"

#include "FC_Bezier.h"
#include "FC_Cubic.h"
#include "FC_Gamma.h"
#include "FC_Quintic.h"
#include "OS_Printf.h"
#include "OS_Stream.h"
#include "UT_CharString.h"
#include "UT_String.h"

#include <cstring>

namespace {

const struct { const char *name; int code; } theInterpNames[] = {
    { "constant", FC_INTERP_CONSTANT }, { "linear", FC_INTERP_LINEAR },
    { "gamma", FC_INTERP_GAMMA },       { "ease", FC_INTERP_EASE },
    { "easein", FC_INTERP_EASEIN },     { "easeout", FC_INTERP_EASEOUT },
    { "cubic", FC_INTERP_CUBIC },       { "bezier", FC_INTERP_BEZIER },
    { "quintic", FC_INTERP_QUINTIC },
};

[[noreturn]] void
unknownInterp()
{
    OS_NOT_REACHED("Unknown interp type");
}

// The number of parameters a segment kind packs.
size_t
parameterCount(int code)
{
    // The counts must match what readParameters takes and pushParameters appends; otherwise all
    // numbers after the segment shift and times are read as values.
    switch (code)
    {
    case FC_INTERP_GAMMA: return 1;
    case FC_INTERP_CUBIC: return 2;
    case FC_INTERP_BEZIER:
    case FC_INTERP_QUINTIC: return 4;
    case FC_INTERP_CONSTANT:
    case FC_INTERP_LINEAR:
    case FC_INTERP_EASE:
    case FC_INTERP_EASEIN:
    case FC_INTERP_EASEOUT: return 0;
    default: unknownInterp();
    }
}

// False for an unknown code, where parameterCount would end in unknownInterp.
bool
isParameterless(int code)
{
    return code == FC_INTERP_CONSTANT || code == FC_INTERP_LINEAR || code == FC_INTERP_EASE
        || code == FC_INTERP_EASEIN || code == FC_INTERP_EASEOUT;
}

// Reads the numbers of a packed value in order, never past its end.
class PackReader
{
public:
    // Keeps a reference, so the packed value must outlive the reader. Reading starts at element 1,
    // after the key count.
    PackReader(const UT_Value &packed)
        : myPacked(packed), mySize(packed.getVectorSize()) {}

    bool next(float &x)
    {
        if (myPos >= mySize)
            return false;
        x = myPacked.getFloatElement(myPos++);
        return true;
    }
    // Dimension 1 gives a plain FLOAT, as buildCurve's one-dimensional curve holds. If the numbers
    // run out midway, out is left partly filled and must be dropped.
    bool value(UT_Value &out, int dimension)
    {
        if (dimension == 1)
        {
            float x;
            if (!next(x))
                return false;
            out = UT_Value(x);
            return true;
        }
        out = UT_Value(UT_Value::FLOATVEC);
        out.setVectorSize(dimension);
        for (int i = 0; i < dimension; ++i)
        {
            float x;
            if (!next(x))
                return false;
            out.setFloatElement(x, i);
        }
        return true;
    }

private:
    const UT_Value &myPacked;
    int mySize;
    int myPos = 1;
};

void
readParameters(FC_Interp &segment, const float *p)
{
    switch (segment.getType())
    {
    case FC_INTERP_GAMMA:
        static_cast<FC_Gamma &>(segment).setGamma(p[0]);
        break;
    case FC_INTERP_CUBIC:
        static_cast<FC_Cubic &>(segment).setStartSlope(p[0]);
        static_cast<FC_Cubic &>(segment).setEndSlope(p[1]);
        break;
    case FC_INTERP_BEZIER:
        static_cast<FC_Bezier &>(segment).setHandle1(p[0], p[1]);
        static_cast<FC_Bezier &>(segment).setHandle2(p[2], p[3]);
        break;
    case FC_INTERP_QUINTIC:
    {
        FC_Quintic &q = static_cast<FC_Quintic &>(segment);
        q.setStartCurvature(p[0]);
        q.setStartSlope(p[1]);
        q.setEndCurvature(p[2]);
        q.setEndSlope(p[3]);
        break;
    }
    default:
        break;
    }
}

// Appends in the order readParameters takes; the two must change together, or stored values are
// misread.
void
pushParameters(const FC_Interp &segment, std::vector<float> &out)
{
    switch (segment.getType())
    {
    case FC_INTERP_GAMMA:
        out.push_back(static_cast<const FC_Gamma &>(segment).getGamma());
        break;
    case FC_INTERP_CUBIC:
        out.push_back(static_cast<const FC_Cubic &>(segment).getStartSlope());
        out.push_back(static_cast<const FC_Cubic &>(segment).getEndSlope());
        break;
    case FC_INTERP_BEZIER:
    {
        const FC_Bezier &b = static_cast<const FC_Bezier &>(segment);
        out.insert(out.end(), { b.getHandle1X(), b.getHandle1Y(), b.getHandle2X(),
                                b.getHandle2Y() });
        break;
    }
    case FC_INTERP_QUINTIC:
    {
        const FC_Quintic &q = static_cast<const FC_Quintic &>(segment);
        out.insert(out.end(), { q.getStartCurvature(), q.getStartSlope(),
                                q.getEndCurvature(), q.getEndSlope() });
        break;
    }
    default:
        break;
    }
}

bool
put(OS_Stream &stream, const char *text)
{
    int64_t n = int64_t(std::strlen(text));
    return stream.write(text, n) == n;
}

} // namespace

// The default value is one linear segment from 0 at time 0 to 1 at time 1. For dimension 2 that
// packs as 2, 0, 0, 0, 1, 1, 1: count, value, time, value, time.
FC_AnimCurve::FC_AnimCurve(int dimension)
    : FC_Curve(UT_Value::FLOATVEC), myInterpTypes(1, FC_INTERP_LINEAR),
      myDimension(dimension < 1 ? 1 : dimension)
{
    std::vector<float> packed;
    packed.push_back(2);
    packed.insert(packed.end(), size_t(myDimension), 0.0f);
    packed.push_back(0);
    packed.insert(packed.end(), size_t(myDimension), 1.0f);
    packed.push_back(1);
    myDefaultValue.setFloatVector(packed);
}

FC_AnimCurve::~FC_AnimCurve() = default;

const char *
FC_AnimCurve::getInterpName(int code)
{
    for (const auto &entry : theInterpNames)
        if (entry.code == code)
            return entry.name;
    return "unknown";
}

bool
FC_AnimCurve::getInterpFromName(const char *name, int &code)
{
    if (!name)
        return false;
    for (const auto &entry : theInterpNames)
        if (std::strcmp(entry.name, name) == 0)
        {
            code = entry.code;
            return true;
        }
    return false;
}

// A range test: it holds only while the kinds parameterCount knows are the only ones numbered
// between these two codes.
bool
FC_AnimCurve::isPackable(int code)
{
    return code >= FC_INTERP_CONSTANT && code <= FC_INTERP_QUINTIC;
}

// With dimension 1, one keyed linear segment gives 3 + 0 + 2 = 5 numbers, one bezier 3 + 4 + 2 =
// 9.
size_t
FC_AnimCurve::packedLength(bool keyed) const
{
    size_t d = size_t(myDimension);
    size_t n = 1 + d + (keyed ? 1 : 0);
    for (int code : myInterpTypes)
        n += parameterCount(code) + d + 1;
    return n;
}

// A packed value does not name its kinds, so its length is what gets compared with myInterpTypes.
// Without keys there may be no segments, just the count and one value.
bool
FC_AnimCurve::fitsStructure(const UT_Value &packed) const
{
    if (packed.getType() != UT_Value::FLOATVEC || packed.getVectorSize() < 1)
        return false;
    bool keyed = packed.getFloatElement(0) >= 1.0f;
    if (!keyed && !myInterpTypes.empty())
        return false;
    return size_t(packed.getVectorSize()) == packedLength(keyed);
}

// Replaces the kinds only once all segments have passed. The packed values are not touched, so the
// caller must repack them or restore the old kinds.
bool
FC_AnimCurve::takeStructure(const FC_Curve &curve)
{
    std::vector<int> types;
    for (unsigned i = 0; i < curve.getNumSegments(); ++i)
    {
        int code = curve.getSegment(i) ? curve.getSegment(i)->getType() : FC_INTERP_NONE;
        if (!isPackable(code))
            return false;
        types.push_back(code);
    }
    myInterpTypes.swap(types);
    return true;
}

// The caller owns the new curve; null means no float vector or too few numbers. myInterpTypes must
// still be the kinds the value was packed with.
FC_Curve *
FC_AnimCurve::buildCurve(const UT_Value &packed) const
{
    if (packed.getType() != UT_Value::FLOATVEC || packed.getVectorSize() < 1)
        return nullptr;
    std::unique_ptr<FC_Curve> curve(
        new FC_Curve(myDimension == 1 ? UT_Value::FLOAT : UT_Value::FLOATVEC));
    PackReader reader(packed);
    UT_Value value;
    if (!reader.value(value, myDimension))
        return nullptr;
    if (packed.getFloatElement(0) >= 1.0f)
    {
        float time;
        if (!reader.next(time))
            return nullptr;
        curve->setKey(value, UT_Frame(time), SPLIT_AFTER);
    }
    else
        curve->setValueAt(value, UT_Frame(1.0f));

    for (int code : myInterpTypes)
    {
        std::unique_ptr<FC_Interp> segment(FC_Interp::create(code));
        if (!segment || !isPackable(code))
            unknownInterp();
        float parms[4] = { 0, 0, 0, 0 };
        for (size_t i = 0; i < parameterCount(code); ++i)
            if (!reader.next(parms[i]))
                return nullptr;
        readParameters(*segment, parms);
        float time;
        if (!reader.value(value, myDimension) || !reader.next(time))
            return nullptr;
        unsigned k = curve->insertKey(UT_Frame(time), SPLIT_AFTER);
        curve->getKey(k).setValue(value);
        // The segment just read ends at this key, hence k - 1. Once setSegment answers true the
        // curve owns it, and release keeps it from being deleted twice; after a refusal the
        // unique_ptr deletes it.
        if (k > 0 && curve->setSegment(k - 1, segment.get()))
            segment.release();
    }
    return curve.release();
}

// The reverse of buildCurve. It refuses a null curve or one of another dimension or other segment
// kinds, and sets out only at the end, so a refusal leaves it unchanged.
bool
FC_AnimCurve::packCurve(UT_Value &out, const FC_Curve *curve) const
{
    if (!curve)
        return false;
    std::vector<float> numbers;
    auto pushValue = [&](const UT_Value &value) {
        if (value.getType() == UT_Value::FLOAT && myDimension == 1)
        {
            numbers.push_back(value.getFloat());
            return true;
        }
        if (value.getType() != UT_Value::FLOATVEC || value.getVectorSize() != myDimension)
            return false;
        for (int i = 0; i < myDimension; ++i)
            numbers.push_back(value.getFloatElement(i));
        return true;
    };

    unsigned keys = curve->getNumKeys();
    numbers.push_back(float(keys));
    if (!pushValue(keys ? curve->getKey(0).getValue() : curve->getDefaultValue()))
        return false;
    if (keys)
        numbers.push_back(curve->getKey(0).getTime());

    unsigned segments = curve->getNumSegments();
    bool consistent = keys == 0 ? segments == 0 : segments + 1 == keys;
    if (!consistent || segments != myInterpTypes.size())
        return false;
    for (unsigned i = 0; i < segments; ++i)
    {
        const FC_Interp *segment = curve->getSegment(i);
        // The kind is not packed, so a segment of another kind would later be read with the wrong
        // parameters.
        if (!segment || segment->getType() != myInterpTypes[i])
            return false;
        if (!isPackable(segment->getType()))
            unknownInterp();
        pushParameters(*segment, numbers);
        if (!pushValue(curve->getKey(i + 1).getValue()))
            return false;
        numbers.push_back(curve->getKey(i + 1).getTime());
    }
    out = UT_Value(UT_Value::FLOATVEC);
    out.setFloatVector(numbers);
    return true;
}

// Gives one unpacked copy per key, in key order, or just the default value's when there are no
// keys. Changes to the copies take effect only through setCurves.
bool
FC_AnimCurve::getCurves(std::vector<std::unique_ptr<FC_Curve>> &curves) const
{
    curves.clear();
    unsigned n = getNumKeys();
    for (unsigned i = 0; i < (n ? n : 1); ++i)
    {
        FC_Curve *curve = buildCurve(n ? myKeys[i].getValue() : myDefaultValue);
        if (!curve)
        {
            curves.clear();
            return false;
        }
        curves.emplace_back(curve);
    }
    return true;
}

// Wants the count and order getCurves gives, and myInterpTypes already set to the new kinds, since
// packCurve checks against them.
bool
FC_AnimCurve::setCurves(const std::vector<std::unique_ptr<FC_Curve>> &curves)
{
    // Everything is packed first, so that a failure leaves every value as
    // it was.
    unsigned n = getNumKeys();
    size_t count = n ? n : 1;
    if (curves.size() != count)
        return false;
    std::vector<UT_Value> packed(count);
    for (size_t i = 0; i < count; ++i)
        if (!packCurve(packed[i], curves[i].get()))
            return false;
    if (n == 0)
    {
        myDefaultValue = packed[0];
        return true;
    }
    for (size_t i = 0; i < count; ++i)
        myKeys[i].setValue(packed[i]);
    return true;
}

// Without keys the index is ignored and the curve may bring its own kinds, as no other value
// shares them. With keys, its kinds must equal the present ones.
bool
FC_AnimCurve::setCurve(unsigned index, const FC_Curve &curve)
{
    if (getNumKeys() == 0)
    {
        std::vector<int> old = myInterpTypes;
        UT_Value packed;
        if (!takeStructure(curve) || !packCurve(packed, &curve))
        {
            myInterpTypes.swap(old);
            return false;
        }
        myDefaultValue = packed;
        return true;
    }
    UT_Value packed;
    if (index >= getNumKeys() || !packCurve(packed, &curve))
        return false;
    myKeys[index].setValue(packed);
    return true;
}

bool
FC_AnimCurve::setInterp(unsigned index, const FC_Interp &segment)
{
    int code = segment.getType();
    if (index >= myInterpTypes.size() || !isPackable(code))
        return false;
    // Neither kind has parameters, so the packed numbers stay valid and only the code changes.
    // Linear to bezier adds four numbers to each value and needs the repacking below.
    if (isParameterless(myInterpTypes[index]) && isParameterless(code))
    {
        myInterpTypes[index] = code;
        return true;
    }
    std::vector<std::unique_ptr<FC_Curve>> curves;
    if (!getCurves(curves))
        return false;
    for (std::unique_ptr<FC_Curve> &curve : curves)
        if (index >= curve->getNumSegments() || !curve->setSegment(index, segment.clone()))
            return false;
    // The code changes between unpacking and packing: getCurves reads by the old kind, packCurve
    // checks against the new one.
    int old = myInterpTypes[index];
    myInterpTypes[index] = code;
    if (setCurves(curves))
        return true;
    myInterpTypes[index] = old;
    return false;
}

// Removes an inner key from every packed value; this curve's own keys stay.
bool
FC_AnimCurve::removeKey(unsigned index)
{
    std::vector<std::unique_ptr<FC_Curve>> curves;
    if (!getCurves(curves))
        return false;
    for (std::unique_ptr<FC_Curve> &curve : curves)
        if (!curve->removeKey(index))
            return false;
    std::vector<int> old = myInterpTypes;
    // The segment starting at the key goes, or the last one for the last key: with two segments,
    // removing key 1 or key 2 drops segment 1. packCurve refuses if the inner curves kept other
    // kinds.
    if (!myInterpTypes.empty())
        myInterpTypes.erase(myInterpTypes.begin()
                            + std::min<size_t>(index, myInterpTypes.size() - 1));
    if (setCurves(curves))
        return true;
    myInterpTypes.swap(old);
    return false;
}

// Adds a key to every inner curve where time falls in the reference curve, and returns its index.
// Failure answers 0, which is also the index of a key put first.
unsigned
FC_AnimCurve::insertKey(unsigned reference, const UT_Frame &time, int mode)
{
    std::vector<std::unique_ptr<FC_Curve>> curves;
    if (!getCurves(curves) || reference >= curves.size())
        return 0;
    const FC_Curve &s = *curves[reference];
    unsigned n = s.getNumKeys();
    unsigned b = 0;
    if (n == 0)
    {
        for (std::unique_ptr<FC_Curve> &curve : curves)
            curve->insertKey(time, mode);
    }
    else
    {
        b = s.getKeyIndexAfter(time);
        // A ratio of frames; a zero span gives 0 rather than no number.
        auto ratio = [](const UT_Frame &a, const UT_Frame &span) {
            return float(a) == 0.0f ? UT_Frame(0.0f) : a / span;
        };
        // All times are worked out before any key goes in, because the reference curve is itself
        // one of the curves and its key indexes would shift.
        std::vector<UT_Frame> times;
        for (std::unique_ptr<FC_Curve> &curve : curves)
        {
            const FC_Curve &c = *curve;
            if (c.getNumKeys() != n)
                return 0;
            auto k = [&](const FC_Curve &x, unsigned i) { return x.getKey(i).getTime(); };
            UT_Frame t;
            // Past the last of several keys the whole span sets the scale: with reference keys at
            // 0 and 10 and keys here at 0 and 20, time 15 gives q = 1.5 and t = 30. After a single
            // key, the distance from it is kept instead.
            if (b == 0 || (b == n && n > 1))
            {
                UT_Frame q = ratio(time - k(s, 0), k(s, n - 1) - k(s, 0));
                t = k(c, 0) + q * (k(c, n - 1) - k(c, 0));
            }
            else if (b == n)
                t = k(c, 0) + (time - k(s, 0));
            else
            {
                // Between two keys the relative place is kept: 4 between 0 and 10 becomes 8
                // between 0 and 20.
                UT_Frame q = ratio(time - k(s, b - 1), k(s, b) - k(s, b - 1));
                t = k(c, b - 1) + q * (k(c, b) - k(c, b - 1));
            }
            times.push_back(t);
        }
        for (size_t i = 0; i < curves.size(); ++i)
            curves[i]->insertKey(times[i], mode);
    }

    // The kinds are taken from the reference curve after the insertion; setCurves fails if another
    // curve ended up with different ones.
    std::vector<int> old = myInterpTypes;
    if (!takeStructure(*curves[reference]) || !setCurves(curves))
    {
        myInterpTypes.swap(old);
        return 0;
    }
    return b;
}

// The kinds go first, as in {linear bezier}, because the packed numbers cannot be split into
// segments without them.
void
FC_AnimCurve::save(UT_CharString &out) const
{
    out.append('{');
    for (size_t i = 0; i < myInterpTypes.size(); ++i)
    {
        if (i)
            out.append(' ');
        out.append(getInterpName(myInterpTypes[i]));
    }
    out.append("} ");
    FC_Curve::save(out);
}

bool
FC_AnimCurve::load(const std::vector<char *> &words)
{
    if (words.empty())
        return false;
    UT_CharString names(words[0]);
    std::vector<char *> nameWords;
    UTsplitWords(names.buffer(), nameWords);
    std::vector<int> types;
    for (char *name : nameWords)
    {
        int code;
        if (!getInterpFromName(name, code))
            return false;
        types.push_back(code);
    }
    std::vector<char *> rest(words.begin() + 1, words.end());
    if (rest.empty() || UT_Value::getTypeFromName(rest[0]) != UT_Value::FLOATVEC)
        return false;

    // Read into a copy, so that a text that does not fit leaves this curve
    // as it was.
    FC_AnimCurve loaded(*this);
    // The qualified name is needed: a plain load would call this function again.
    if (!loaded.FC_Curve::load(rest))
        return false;
    loaded.myInterpTypes.swap(types);
    // A vector whose length does not suit the loaded kinds could not be unpacked later.
    for (unsigned i = 0; i < loaded.getNumKeys(); ++i)
        if (!loaded.fitsStructure(loaded.myKeys[i].getValue()))
            return false;
    if (loaded.getNumKeys() == 0 && !loaded.fitsStructure(loaded.myDefaultValue))
        return false;
    *this = loaded;
    return true;
}

// Unlike save, writes each packed value unpacked, as a curve in backquotes followed by @ and its
// key's time, between the two mode names. Without keys it writes the default value alone.
bool
FC_AnimCurve::write(OS_Stream &stream) const
{
    auto writeCurve = [&](const UT_Value &packed) {
        std::unique_ptr<FC_Curve> curve(buildCurve(packed));
        return curve && put(stream, "`") && curve->write(stream) && put(stream, "`");
    };
    if (myKeys.empty())
        return writeCurve(myDefaultValue) && stream.getError() == nullptr;

    stream << getModeName(myBeforeMode);
    for (size_t i = 0; i < myKeys.size(); ++i)
    {
        if (!put(stream, " ") || !writeCurve(myKeys[i].getValue()) || !put(stream, "@")
            || !myKeys[i].getTime().save(stream))
            return false;
        if (i + 1 == myKeys.size())
            break;
        if (!put(stream, " "))
            return false;
        // These segments join this curve's own keys, not those inside the packed values; a missing
        // one writes nothing.
        if (i < mySegments.size() && mySegments[i] && !mySegments[i]->write(stream))
            return false;
    }
    stream << " " << getModeName(myAfterMode);
    // The results of the << writes are not looked at, so their failures are caught here.
    return stream.getError() == nullptr;
}
