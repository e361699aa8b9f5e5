/*
 * Holds the part of a keyed curve that does not depend on its key or value class: the value type,
 * the two extrapolation modes and the segments between keys. The segments are raw pointers owned
 * by the curve, so copying clones them and destruction deletes them. Two small tables translate
 * mode and split mode codes to and from the words used for them in text.
 */
#include "FC_BaseStatic.h"

#include "FC_Interp.h"

#include <cstring>

namespace {

struct NameCode
{
    const char *name;
    int code;
};

// FC_Base::save() and write() put these words into the curve's text and load() looks them up
// again, so renaming one makes existing texts unreadable.
const NameCode theModes[] = { { "constant", 0 }, { "undefined", 1 } };
const NameCode theSplitModes[] = {
    { "split_replace", 0 }, { "split_before", 1 }, { "split_after", 2 }
};

template <size_t N>
const char *
nameOf(const NameCode (&table)[N], int code)
{
    for (const NameCode &entry : table)
        if (entry.code == code)
            return entry.name;
    return nullptr;
}

// The match is exact, including case. On failure code keeps its previous value, so a caller's
// preset default survives.
template <size_t N>
bool
codeOf(const NameCode (&table)[N], const char *name, int &code)
{
    if (!name)
        return false;
    for (const NameCode &entry : table)
        if (std::strcmp(entry.name, name) == 0)
        {
            code = entry.code;
            return true;
        }
    return false;
}

} // namespace

FC_BaseStatic::FC_BaseStatic(int valueType)
    : myValueType(valueType), myBeforeMode(MODE_CONSTANT), myAfterMode(MODE_CONSTANT)
{
}

FC_BaseStatic::FC_BaseStatic(const FC_BaseStatic &other)
    : myValueType(other.myValueType), myBeforeMode(other.myBeforeMode),
      myAfterMode(other.myAfterMode)
{
    copySegments(other);
}

FC_BaseStatic &
FC_BaseStatic::operator=(const FC_BaseStatic &other)
{
    if (this == &other)
        return *this;
    // Must come before copySegments(), which appends to whatever is already there.
    clearSegments();
    myValueType = other.myValueType;
    myBeforeMode = other.myBeforeMode;
    myAfterMode = other.myAfterMode;
    copySegments(other);
    return *this;
}

FC_BaseStatic::~FC_BaseStatic()
{
    clearSegments();
}

// Each entry of other is dereferenced, so none may be null.
void
FC_BaseStatic::copySegments(const FC_BaseStatic &other)
{
    mySegments.reserve(other.mySegments.size());
    for (const FC_Interp *segment : other.mySegments)
        mySegments.push_back(segment->clone());
}

// Takes ownership of the segment only when it returns true; after false the caller still has to
// delete it. It replaces but never appends: with 2 segments, index 2 is refused.
bool
FC_BaseStatic::setSegment(unsigned index, FC_Interp *segment)
{
    if (index >= mySegments.size() || !segment)
        return false;
    // Setting the segment already in place must not delete it, or the slot would dangle.
    if (mySegments[index] != segment)
        delete mySegments[index];
    mySegments[index] = segment;
    return true;
}

void
FC_BaseStatic::clearSegments()
{
    for (FC_Interp *segment : mySegments)
        delete segment;
    mySegments.clear();
}

bool
FC_BaseStatic::hasExpression() const
{
    for (const FC_Interp *segment : mySegments)
        if (segment->getType() == FC_INTERP_EXPRESSION)
            return true;
    return false;
}

void
FC_BaseStatic::getParmReferences(std::set<XPR_NodeParm> &refs) const
{
    for (const FC_Interp *segment : mySegments)
        segment->getParmReferences(refs);
}

void
FC_BaseStatic::getVariableReferences(std::vector<UT_CharString> &names) const
{
    for (const FC_Interp *segment : mySegments)
        segment->getVariableReferences(names);
}

void
FC_BaseStatic::renameReferences(const char *oldPath, const char *newPath, const char *oldName,
                                const char *newName)
{
    for (FC_Interp *segment : mySegments)
        segment->renameReferences(oldPath, newPath, oldName, newName);
}

const char *
FC_BaseStatic::getModeName(int mode)
{
    return nameOf(theModes, mode);
}

bool
FC_BaseStatic::getModeFromName(const char *name, int &mode)
{
    return codeOf(theModes, name, mode);
}

const char *
FC_BaseStatic::getSplitModeName(int mode)
{
    return nameOf(theSplitModes, mode);
}

bool
FC_BaseStatic::getSplitModeFromName(const char *name, int &mode)
{
    return codeOf(theSplitModes, name, mode);
}
