#ifndef FC_BaseStatic_h
#define FC_BaseStatic_h

#include <set>
#include <vector>

class FC_Interp;
class UT_CharString;
class XPR_NodeParm;

// The part of a keyed curve that does not depend on its key kind: the
// segments (segment i joins key i and key i + 1), the value type and the
// extrapolation modes before the first and after the last key.
class FC_BaseStatic
{
public:
    // Extrapolation modes.
    enum { MODE_CONSTANT = 0, MODE_UNDEFINED = 1 };
    // Key insertion modes for a time that already has a key.
    enum { SPLIT_REPLACE = 0, SPLIT_BEFORE = 1, SPLIT_AFTER = 2 };

    explicit FC_BaseStatic(int valueType);
    // Copies clone every segment.
    FC_BaseStatic(const FC_BaseStatic &other);
    FC_BaseStatic &operator=(const FC_BaseStatic &other);
    virtual ~FC_BaseStatic();

    int getValueType() const { return myValueType; }
    int getBeforeMode() const { return myBeforeMode; }
    void setBeforeMode(int mode) { myBeforeMode = mode; }
    int getAfterMode() const { return myAfterMode; }
    void setAfterMode(int mode) { myAfterMode = mode; }

    unsigned getNumSegments() const { return unsigned(mySegments.size()); }
    // No range check: index must be below getNumSegments().
    FC_Interp *getSegment(unsigned index) const { return mySegments[index]; }
    // Replaces segment index, which the curve then owns, and deletes the
    // old one; an index beyond the segments changes nothing and leaves
    // the segment with the caller. True when the segment was taken.
    bool setSegment(unsigned index, FC_Interp *segment);
    void clearSegments();

    // True when some segment is an expression.
    bool hasExpression() const;
    // Passed to every segment in order.
    void getParmReferences(std::set<XPR_NodeParm> &refs) const;
    void getVariableReferences(std::vector<UT_CharString> &names) const;
    void renameReferences(const char *oldPath, const char *newPath, const char *oldName,
                          const char *newName);

    // The names of the modes: "constant" 0, "undefined" 1; and of the split
    // modes: "split_replace" 0, "split_before" 1, "split_after" 2. Null for
    // a code without a name; false for a name not in the table.
    static const char *getModeName(int mode);
    static bool getModeFromName(const char *name, int &mode);
    static const char *getSplitModeName(int mode);
    static bool getSplitModeFromName(const char *name, int &mode);

protected:
    // UT_Frame::compare of two times (equal within 0.00001), written out
    // here so that the key searches of every evaluation need no call.
    static int compareTimes(float a, float b)
    {
        const float d = a - b;
        if (d > 0.00001f)
            return 1;
        if (d < -0.00001f)
            return -1;
        return 0;
    }

    std::vector<FC_Interp *> mySegments;
    int myValueType;
    int myBeforeMode;
    int myAfterMode;

private:
    void copySegments(const FC_BaseStatic &other);
};

#endif
