#ifndef PRM_Shape_h
#define PRM_Shape_h

#include "PRM_CurveParm.h"
#include "UT_Value.h"

#include <vector>

class FC_Interp;
class FC_KeyShape;
class FC_Shape;

// A parameter that animates a whole list of numbers: the points of a
// shape, one list per key. Structural changes (keys, segments, the whole
// curve) are announced as KEYS_CHANGED, changes of one key's values as
// KEY_VALUE_CHANGED; a change the caller marks as the user's own sets
// "user_set" and carries detail 2. Without a curve (before the first
// revertToDefault) every change does nothing.
class PRM_Shape : public PRM_CurveParm<FC_Shape>
{
public:
    typedef std::vector<UT_Value> List;

    PRM_Shape(PRM_OwnerList *owners, PRM_Base *parent, const PRM_Decl *decl);
    PRM_Shape(PRM_OwnerList *owners, PRM_Base *parent, const PRM_Shape &source);
    ~PRM_Shape() override;

    unsigned getNumKeys() const;
    // Null for an index beyond the keys (segments).
    const FC_KeyShape *getKey(unsigned index) const;
    FC_Interp *getSegment(unsigned index) const;
    unsigned getKeyIndexAfter(const UT_Frame &time) const;

    bool getShape(List &out, const UT_Frame &time) const;
    // Appends the braced text form.
    void getShapeText(UT_CharString &out) const { appendText(out); }

    // The whole curve becomes a copy of the given one.
    void setShape(const FC_Shape &shape, bool notify);
    unsigned insertKey(const UT_Frame &time, bool notify, int mode);
    void moveKey(unsigned index, const UT_Frame &time, bool notify);
    // False for an index beyond the keys.
    bool setKeyValues(unsigned index, const List &values, bool notify);
    bool setShapeAt(const List &values, const UT_Frame &time, bool notify);
    bool setKey(const List &values, const UT_Frame &time, bool notify, int mode);
    // False when no key lies at the time.
    bool removeKeyAt(const UT_Frame &time);
    // Drops the animation and keeps the shape of the time.
    bool makeConstantAt(const UT_Frame &time);
    // Rebuilds the curve from its braced text form.
    bool loadShape(const char *text);
    // The curve takes the segment; false (the caller keeps it) for an index
    // beyond the segments.
    bool setSegment(unsigned index, FC_Interp *segment, bool notify);
    // Removes the elements from every key's list (the list is emptied).
    void removeElements(std::vector<unsigned> &indexes);

    bool isAtDefault() const override;
    bool hasExpression() const override;
    // The empty shape curve of float vectors; the declaration's default is
    // not used.
    void revertToDefault() override;
    // A shape whose values cannot be written (empty values) writes no line:
    // a curve without keys stays at its default, a keyed one fails.
    bool save(int indent, OS_Stream &stream, const PRM_Base *root, bool force,
              const char *prefix) override;
    PRM_Base *clone(PRM_OwnerList *owners, PRM_Base *parent) const override;
    void saveForUndo() override;
    bool load(const FRD_Value &item, PRM_LoadFixups *fixups) override;

private:
    FC_Shape *makeCurve() const override;
    // Sets "user_set" for a change of the user's own; the detail to send.
    int markUser(bool notify);
};

#endif
