#ifndef PREF_Template_h
#define PREF_Template_h

#include "PRM_DeclDefault.h"
#include "UT_CharString.h"
#include "UT_Value.h"

#include <vector>

class PRM_DeclRange;

// The declaration of one preference item: name, label, type code, editor
// code (the flags), default, optional range and, for a group, the
// declarations of its children. A plain value object: copied freely, owns
// everything it holds.
//
// Type codes: 0 float, 1 integer, 2 toggle, 3 text, 4 file path with its
// file manager, 5 list of texts, 6 colour, 7 no meaning of its own, 8 group.
// Editor codes: 0-2 file chooser modes, 3 time display style, 4 hot key,
// 5 and 6 groups shown as one list, 7 global variable, 8 none in particular.
class PREF_Template
{
public:
    enum Type
    {
        FLOAT = 0,
        INT = 1,
        TOGGLE = 2,
        STRING = 3,
        PATH = 4,
        STRING_LIST = 5,
        COLOR = 6,
        OTHER = 7,
        GROUP = 8
    };
    enum
    {
        FLAGS_GLOBAL = 7,
        FLAGS_NONE = 8
    };

    typedef std::vector<PREF_Template> List;

    // The value form: the range is kept only when both bounds are defined.
    PREF_Template(const char *name, const char *label, int type,
                  const PRM_DeclDefault &def, const PRM_DeclRange &range, int flags);
    // The group form: the child declarations in order; no default or range.
    PREF_Template(const char *name, const char *label, int type,
                  const List &children, int flags);
    // A group copies its children only, any other type its default and
    // range only.
    PREF_Template(const PREF_Template &other);
    // Copies every field whatever the type.
    PREF_Template &operator=(const PREF_Template &other);
    virtual ~PREF_Template();

    // Null gives the empty text.
    void setName(const char *name);
    void setLabel(const char *label);
    // Null for an empty name or label.
    const char *getName() const { return myName.isEmpty() ? nullptr : myName.buffer(); }
    const char *getLabel() const { return myLabel.isEmpty() ? nullptr : myLabel.buffer(); }

    int getType() const { return myType; }
    int getFlags() const { return myFlags; }
    bool isGroup() const { return myType == GROUP; }
    bool isGlobalGroup() const { return myType == GROUP && myFlags == FLAGS_GLOBAL; }

    const PRM_DeclRange *getRange() const { return myRange; }
    // Keeps a number of the item inside its declared range: below it (or
    // not a number) it becomes the low bound, above it the high one. True
    // when the number changed; a declaration without a numeric range keeps
    // every number. lo and hi get the bounds when there are some.
    bool clampToRange(double &number, double *lo = nullptr, double *hi = nullptr) const;
    // The default's function result when it has one, else its stored value.
    UT_Value getDefault() const;

    List &getChildTemplates() { return myChildTemplates; }
    const List &getChildTemplates() const { return myChildTemplates; }
    void addChildTemplate(const PREF_Template &child);
    // Removes the child at the index; out of range does nothing.
    void removeChildTemplate(unsigned index);

private:
    UT_CharString myName;
    UT_CharString myLabel;
    int myType;
    int myFlags;
    PRM_DeclDefault myDefault;
    PRM_DeclRange *myRange;
    List myChildTemplates;
};

#endif
