#ifndef FC_Interp_h
#define FC_Interp_h

#include "UT_Frame.h"
#include "UT_MemPool.h"
#include "UT_Value.h"

#include <set>
#include <vector>

class OS_Stream;
class UT_CharString;
class XPR_NodeParm;

// Segment type codes. Code 11 is not used.
enum FC_InterpType
{
    FC_INTERP_NONE = 0,
    FC_INTERP_CONSTANT = 1,
    FC_INTERP_LINEAR = 2,
    FC_INTERP_GAMMA = 3,
    FC_INTERP_EASE = 4,
    FC_INTERP_EASEIN = 5,
    FC_INTERP_EASEOUT = 6,
    FC_INTERP_CUBIC = 7,
    FC_INTERP_BEZIER = 8,
    FC_INTERP_QUINTIC = 9,
    FC_INTERP_EXPRESSION = 10,
    FC_INTERP_UNDEFINED = 12
};

// One segment of a keyed curve: how the value moves from one key to the
// next. The curve owns its segments and hands them both keys at every
// evaluation, so a segment keeps only its own shape parameters.
//
// Only numbers interpolate. Where the two key values are not numbers of
// one type (strings, booleans, undefined values, mixed types), every kind
// that would blend them holds the start value instead, like a constant
// segment: a curve of texts or switches steps from key to key.
class FC_Interp
{
public:
    UT_POOL_ALLOCATION(UTgetFcPool())

    virtual ~FC_Interp();

    // The same kind with the same parameters (within 0.00001).
    virtual bool operator==(const FC_Interp &other) const;
    bool operator!=(const FC_Interp &other) const { return !(*this == other); }
    virtual int getType() const { return FC_INTERP_NONE; }

    // The value at time between the start key (t0, v0) and the end key
    // (t1, v1); false when this segment has no value there.
    virtual bool evaluate(UT_Value &out, const UT_Frame &time, const UT_Frame &t0,
                          const UT_Value &v0, const UT_Frame &t1,
                          const UT_Value &v1) const = 0;
    // The segment that follows a key inserted at time inside this one.
    virtual void split(FC_Interp *&out, const UT_Frame &time, const UT_Frame &t0,
                       const UT_Value &v0, const UT_Frame &t1, const UT_Value &v1) const = 0;

    // What the segment refers to; only expressions refer to anything.
    virtual void getParmReferences(std::set<XPR_NodeParm> &refs) const;
    virtual void getVariableReferences(std::vector<UT_CharString> &names) const;
    virtual void renameReferences(const char *oldPath, const char *newPath,
                                  const char *oldName, const char *newName);

    virtual FC_Interp *clone() const = 0;
    // Appends the braced-form text ("linear" in double quotes, "gamma 2").
    virtual void save(UT_CharString &out) const = 0;
    // Sets the parameters from words (the kind's name first); false on a
    // wrong name, a wrong count or a word that is no number, keeping the
    // parameters read before the failure.
    virtual bool load(const std::vector<char *> &words) = 0;
    // Writes the stream-form text ("linear", "gamma( 2 )"); true when the
    // stream reports no error.
    virtual bool write(OS_Stream &stream) const = 0;

    // A segment of the code with default parameters; null for any other
    // code (12 included).
    static FC_Interp *create(int type);
    // A segment by the name of its kind. With parse, the text is split into
    // words, the first names the kind and the segment loads the words; a
    // name of no kind, or words that do not load, give null. Without
    // parse, the text is the name; a name of no kind makes an undefined
    // segment. Null or (when parsing) blank text gives null.
    static FC_Interp *createByName(const char *text, bool parse);

protected:
    // The time clamped into the segment, as a fraction of its length.
    static float position(const UT_Frame &time, const UT_Frame &t0, const UT_Frame &t1)
    {
        float start = t0, end = t1, t = time;
        float tc = t < start ? start : (t < end ? t : end);
        return (tc - start) / (end - start);
    }
    // True when the two values are numbers (or number vectors) of one type.
    static bool interpolable(const UT_Value &v0, const UT_Value &v1)
    {
        const UT_Value::Type type = v0.getType();
        return type == v1.getType()
            && (type == UT_Value::FLOAT || type == UT_Value::INT
                || type == UT_Value::FLOATVEC || type == UT_Value::INTVEC);
    }
    // out = v0 + (v1 - v0) * w.
    static void blend(UT_Value &out, float w, const UT_Value &v0, const UT_Value &v1);
    // Whole-word float parse.
    static bool parseNumber(const char *word, float &value);
    // Writes the whole text; true when it all went out.
    static bool put(OS_Stream &stream, const char *text);
    // Writes "name( a b ... )".
    static bool writeCall(OS_Stream &stream, const char *name, const float *values, int count);
    // Appends "name a b ...".
    static void saveCall(UT_CharString &out, const char *name, const float *values, int count);
    // Parameters of two floats differ by less than 0.00001.
    static bool close(float a, float b);
};

#endif
