/*
 * Builds, copies and destroys declarations, each holding its child declarations by value and its
 * range through an owning raw pointer. Constructors and assignment give each declaration a range
 * object of its own, so the destructor can delete it without asking who else uses it. A null range
 * pointer means the item has no limits, and clampToRange then leaves every number alone.
 */
#include "PREF_Template.h"

#include "PRM_DeclRange.h"
#include "UT_Value.h"

#include <cmath>

// Only a range with both bounds defined is worth keeping.
static PRM_DeclRange *
prefCopyRange(const PRM_DeclRange &range)
{
    // A range with a single defined bound is dropped whole, so getRange gives null for it.
    if (range.getMin().getType() == UT_Value::UNDEFINED ||
        range.getMax().getType() == UT_Value::UNDEFINED)
        return nullptr;
    return new PRM_DeclRange(range);
}

PREF_Template::PREF_Template(const char *name, const char *label, int type,
                             const PRM_DeclDefault &def, const PRM_DeclRange &range,
                             int flags)
    : myType(type), myFlags(flags), myDefault(def), myRange(prefCopyRange(range))
{
    setName(name);
    setLabel(label);
}

PREF_Template::PREF_Template(const char *name, const char *label, int type,
                             const List &children, int flags)
    : myType(type), myFlags(flags), myRange(nullptr), myChildTemplates(children)
{
    setName(name);
    setLabel(label);
}

// Growing or copying a child list runs this constructor for each child, which copies a whole
// subtree by recursion.
PREF_Template::PREF_Template(const PREF_Template &other)
    : myName(other.myName), myLabel(other.myLabel), myType(other.myType),
      myFlags(other.myFlags), myRange(nullptr)
{
    if (myType == GROUP)
        myChildTemplates = other.myChildTemplates;
    else
    {
        myDefault = other.myDefault;
        if (other.myRange)
            myRange = new PRM_DeclRange(*other.myRange);
    }
}

PREF_Template &
PREF_Template::operator=(const PREF_Template &other)
{
    if (&other == this)
        return *this;
    myName = other.myName;
    myLabel = other.myLabel;
    myType = other.myType;
    myFlags = other.myFlags;
    myDefault = other.myDefault;
    // The children may belong to other (a child assigned its own parent),
    // so copy them before the old list goes.
    List children(other.myChildTemplates);
    // After the swap the old children live on in the local list until the function returns, so
    // other can still be read below even when it was one of them.
    myChildTemplates.swap(children);
    // The new range is made before the old one is deleted, so an allocation that throws leaves
    // myRange pointing at a live object.
    PRM_DeclRange *range = other.myRange ? new PRM_DeclRange(*other.myRange) : nullptr;
    delete myRange;
    myRange = range;
    return *this;
}

PREF_Template::~PREF_Template()
{
    delete myRange;
}

void
PREF_Template::setName(const char *name)
{
    if (name && *name)
        myName = name;
    else
        myName = UT_CharString();
}

void
PREF_Template::setLabel(const char *label)
{
    if (label && *label)
        myLabel = label;
    else
        myLabel = UT_CharString();
}

UT_Value
PREF_Template::getDefault() const
{
    return myDefault.getValue(nullptr);
}

void
PREF_Template::addChildTemplate(const PREF_Template &child)
{
    // The child may be one of this list's own elements.
    PREF_Template copy(child);
    myChildTemplates.push_back(copy);
}

void
PREF_Template::removeChildTemplate(unsigned index)
{
    // The index is unsigned, so a caller's -1 arrives as a huge number and is refused here too.
    if (index >= myChildTemplates.size())
        return;
    myChildTemplates.erase(myChildTemplates.begin() + index);
}

namespace {

// A bound of a declared range as a number; false for a bound that is none.
bool
boundOf(const UT_Value &bound, double &out)
{
    switch (bound.getType())
    {
    case UT_Value::INT: out = bound.getInt(); return true;
    case UT_Value::FLOAT: out = bound.getFloat(); return true;
    default: return false;
    }
}

} // namespace

bool
PREF_Template::clampToRange(double &number, double *lo, double *hi) const
{
    double low, high;
    // Bounds that are not numbers, or that are in the wrong order, count as no range, and lo and
    // hi then stay untouched.
    if (!myRange || !boundOf(myRange->getMin(), low) || !boundOf(myRange->getMax(), high) ||
        low > high)
        return false;
    if (lo)
        *lo = low;
    if (hi)
        *hi = high;
    // NaN is tested first because it compares false with both bounds and would otherwise be kept.
    // With the range 0 to 10, 12 becomes 10, while -3 and NaN become 0.
    double kept = std::isnan(number) ? low : number < low ? low : number > high ? high : number;
    if (kept == number)
        return false;
    number = kept;
    return true;
}
