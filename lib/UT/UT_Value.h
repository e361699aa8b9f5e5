#ifndef UT_Value_h
#define UT_Value_h

#include <cstdint>
#include <vector>

class OS_Stream;
class UT_CharString;

// A small tagged value: one float, int, string, bool, float vector or int
// vector, or nothing. It converts itself to and from text (a display form
// and a file form), compares floats within 0.00001 and does the arithmetic
// that animation and parameter ranges need.
//
// No operation converts one type into another: a getter reads the data as
// its own kind whatever the type, and the text forms are the only way from
// one type to another. Setters on an undefined value give it their type; a
// defined value keeps its type, so the setter must match it.
class UT_Value
{
public:
    enum Type
    {
        FLOAT = 0,
        INT = 1,
        STRING = 2,
        BOOL = 3,
        FLOATVEC = 4,
        INTVEC = 5,
        UNDEFINED = 6
    };

    // The scalar cases are inline: expressions and curves make, copy and
    // set scalar values on every evaluation.
    UT_Value() : myType(UNDEFINED) { myData.word = 0; }
    UT_Value(Type type);
    UT_Value(float value) : myType(FLOAT)
    {
        myData.word = 0;
        myData.f = value;
    }
    UT_Value(int value) : myType(INT)
    {
        myData.word = 0;
        myData.i = value;
    }
    UT_Value(bool value) : myType(BOOL)
    {
        myData.word = 0;
        myData.b = value;
    }
    UT_Value(const char *text);
    UT_Value(int count, const float *values);
    UT_Value(int count, const int *values);
    UT_Value(const UT_Value &other) : myType(UNDEFINED)
    {
        myData.word = 0;
        if (other.ownsData())
            copyFrom(other);
        else
        {
            myType = other.myType;
            myData.word = other.myData.word;
        }
    }
    virtual ~UT_Value()
    {
        if (ownsData())
            release();
    }

    UT_Value &operator=(const UT_Value &other)
    {
        // Between values that own nothing the data word is all there is.
        if (!ownsData() && !other.ownsData())
        {
            myType = other.myType;
            myData.word = other.myData.word;
        }
        else if (&other != this)
            copyFrom(other);
        return *this;
    }

    // Access (no checks: the caller knows the type).
    Type getType() const { return Type(myType); }
    float getFloat() const { return myData.f; }
    int getInt() const { return myData.i; }
    bool getBool() const { return myData.b; }
    // A string value's text; null for an undefined value; any other value
    // is converted as toString writes it (without its type), into storage
    // of the calling thread that lasts until that thread converts a few
    // more values.
    const char *getString() const { return myType == STRING ? myData.s : convertedString(); }
    // The element count of a float or int vector; 0 without a block and for
    // every other type.
    int getVectorSize() const;
    float getFloatElement(int i) const { return myData.fv[i + 1]; }
    // The getVectorSize() elements of a float vector, to write in place;
    // null for every other type and without a block.
    float *getFloatElements() { return myType == FLOATVEC && myData.fv ? myData.fv + 1 : nullptr; }
    int getIntElement(int i) const { return myData.iv[i + 1]; }

    // "float", "int", ... "unknown"; "unknown" for a code not in the table.
    static const char *getTypeName(int type);
    // The code of a name (exact match); UNDEFINED for null or unknown.
    static Type getTypeFromName(const char *name);

    void setFloat(float value)
    {
        if (adopt(FLOAT))
            myData.f = value;
    }
    void setInt(int value)
    {
        if (adopt(INT))
            myData.i = value;
    }
    void setBool(bool value)
    {
        if (adopt(BOOL))
            myData.b = value;
    }
    void setString(const char *text);
    // Grows the vector to at least i + 1 elements, then sets element i.
    void setFloatElement(float value, int i);
    void setIntElement(int value, int i);
    void setFloatVector(const std::vector<float> &values);
    void setIntVector(const std::vector<int> &values);
    // A new block of n elements (zeroed) unless the count is already n.
    void setVectorSize(int n);

    // Float with float or int with int: take other when it is smaller
    // (clampMax) or larger (clampMin).
    void clampMax(const UT_Value &other);
    void clampMin(const UT_Value &other);

    // Arithmetic on numeric values; int results are rounded half up.
    UT_Value &operator+=(const UT_Value &other);
    UT_Value &operator-=(const UT_Value &other);
    UT_Value &operator+=(float x);
    UT_Value &operator-=(float x);
    UT_Value &operator*=(float x);
    UT_Value &operator/=(float x);

    // Floats and float elements are equal within 0.00001; an undefined
    // value equals nothing, nor does a null string.
    bool operator==(const UT_Value &other) const;
    bool operator!=(const UT_Value &other) const { return !(*this == other); }

    // The display form, appended to out: 2.5, {3 1 2 4}, "string" ...;
    // withType puts the type name and a blank first.
    void toString(UT_CharString &out, bool withType) const;
    // Reads the display form; true on success.
    bool fromString(const char *text, bool withType);
    // (type name, value text): exactly two words.
    bool fromStrings(const std::vector<char *> &words);
    // Writes the file form (quoted strings, vectors as < a b >); true when
    // everything was written.
    bool save(OS_Stream &stream, bool withType) const;

private:
    const char *convertedString() const;
    bool isVector() const { return myType == FLOATVEC || myType == INTVEC; }
    bool ownsData() const { return myType == STRING || isVector(); }
    // Gives an undefined value the setter's type; false when a defined
    // value of another type cannot take the setter without losing track of
    // what it owns.
    bool adopt(Type type)
    {
        if (myType == UNDEFINED)
        {
            myType = type;
            myData.word = 0;
            return true;
        }
        if (myType == type)
            return true;
        // A defined value keeps its type. Scalars share the data word
        // freely; a string or block must never be taken for another kind,
        // nor a scalar for a pointer.
        bool scalar = type == FLOAT || type == INT || type == BOOL;
        return scalar && !ownsData();
    }
    void release();
    // Takes another type, starting from its zero.
    void becomeType(Type type);
    bool readVector(const char *text);
    // A vector block of n elements (zeroed), count in word 0.
    void makeBlock(int n);
    void growVector(int n);
    void copyFrom(const UT_Value &other);
    void arith(int op, float x);

    union Data
    {
        float f;
        int i;
        bool b;
        char *s;
        float *fv;      // word 0: the count as a float
        int *iv;        // word 0: the count
        uintptr_t word;
    };

    int myType;
    Data myData;
};

#endif
