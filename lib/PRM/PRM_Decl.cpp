/*
 * Builds, copies, compares and searches parameter declarations. Apart from the copying one, the
 * constructors run init() first, which nulls the owned pointers, and then attach the extra parts
 * they were given. release() and copyFrom() do the ownership work for destruction and copying.
 * copyFrom() overwrites pointers without deleting them, so anything held must be released before
 * it runs.
 */
#include "PRM_Decl.h"

#include "PRM_DeclList.h"

PRM_Decl::PRM_Decl()
{
    init(PRM_TYPE_NONE, 0, 0, nullptr, PRM_UI_BY_TYPE);
}

PRM_Decl::PRM_Decl(int type, unsigned flags, int userType)
{
    PRM_Name none("none", "None");
    init(type, flags, 0, &none, userType);
    stringDefault();
}

PRM_Decl::PRM_Decl(int type, unsigned flags, const PRM_Name &name, int userType)
{
    init(type, flags, 1, &name, userType);
    stringDefault();
}

PRM_Decl::PRM_Decl(int type, unsigned flags, const PRM_Name &name, PRM_DeclList *members,
                   int userType)
{
    init(type, flags, 1, &name, userType);
    myMembers = members;
    stringDefault();
}

// A PRM_DeclList pointer selects the overload above instead, since an exact match beats the
// conversion to void*.
PRM_Decl::PRM_Decl(int type, unsigned flags, const PRM_Name &name, void *action,
                   int userType)
{
    init(type, flags, 1, &name, userType);
    myAction = action;
    stringDefault();
}

PRM_Decl::PRM_Decl(int type, unsigned flags, const PRM_Name &name,
                   const PRM_DeclDefault &def, const PRM_DeclRange &range, int userType)
{
    init(type, flags, 1, &name, userType);
    myDefault = def;
    setRange(range);
}

PRM_Decl::PRM_Decl(int type, unsigned flags, int count, const PRM_Name &name,
                   const PRM_DeclDefault &def, const PRM_DeclRange &range, int userType)
{
    init(type, flags, count, &name, userType);
    myDefault = def;
    setRange(range);
}

// The items pass to a PRM_DeclChoices that deletes them with itself, so the caller must neither
// delete the list nor give it to a second declaration.
PRM_Decl::PRM_Decl(int type, unsigned flags, const PRM_Name &name,
                   const PRM_DeclDefault &def, PRM_NameList *items, int userType)
{
    init(type, flags, 1, &name, userType);
    myDefault = def;
    myChoices = new PRM_DeclChoices(items);
}

PRM_Decl::PRM_Decl(int type, unsigned flags, const PRM_Name &name,
                   const PRM_DeclDefault &def, PRM_DeclChoices::Builder builder,
                   bool cache, int userType)
{
    init(type, flags, 1, &name, userType);
    myDefault = def;
    myChoices = new PRM_DeclChoices(builder, cache);
}

PRM_Decl::PRM_Decl(const PRM_Decl &other)
    : myRange(nullptr), myChoices(nullptr), myMembers(nullptr)
{
    copyFrom(other);
}

PRM_Decl &
PRM_Decl::operator=(const PRM_Decl &other)
{
    // The self test is required: release() would delete the range, choices and members that
    // copyFrom() is about to read.
    if (this != &other)
    {
        release();
        copyFrom(other);
    }
    return *this;
}

PRM_Decl::~PRM_Decl()
{
    release();
}

// For construction only: it nulls the owned pointers without deleting them, so calling it on a
// filled declaration would leak. A null name leaves name and label as constructed, and the default
// is not touched.
void
PRM_Decl::init(int type, unsigned flags, int count, const PRM_Name *name, int userType)
{
    myBaseType = type;
    myFlags = flags;
    myUserType = userType;
    myCount = count;
    if (name)
    {
        myName = name->getName();
        myLabel = name->getLabel();
    }
    myRange = nullptr;
    myChoices = nullptr;
    myMembers = nullptr;
    myAction = nullptr;
}

// Relies on init() having nulled myRange; an undefined range leaves it so, and getRange() then
// returns null.
void
PRM_Decl::setRange(const PRM_DeclRange &range)
{
    if (range.isDefined())
        myRange = new PRM_DeclRange(range);
}

// Gives string declarations a string default in place of the undefined one. Constructors that take
// a default skip this call and keep what the caller passed.
void
PRM_Decl::stringDefault()
{
    if (myBaseType == PRM_TYPE_STRING)
        myDefault = PRM_DeclDefault(UT_Value(""));
}

void
PRM_Decl::release()
{
    delete myChoices;
    delete myRange;
    delete myMembers;
    myChoices = nullptr;
    myRange = nullptr;
    myMembers = nullptr;
}

void
PRM_Decl::copyFrom(const PRM_Decl &other)
{
    myBaseType = other.myBaseType;
    myFlags = other.myFlags;
    myUserType = other.myUserType;
    myCount = other.myCount;
    myName = other.myName;
    myLabel = other.myLabel;
    myDefault = other.myDefault;
    myRange = other.myRange ? new PRM_DeclRange(*other.myRange) : nullptr;
    myChoices = other.myChoices ? new PRM_DeclChoices(*other.myChoices) : nullptr;
    myMembers = other.myMembers ? new PRM_DeclList(*other.myMembers) : nullptr;
    myAction = other.myAction;
}

bool
PRM_Decl::operator==(const PRM_Decl &other) const
{
    if (myBaseType != other.myBaseType || myFlags != other.myFlags
        || myUserType != other.myUserType || myCount != other.myCount
        || myDefault != other.myDefault || myName.compare(other.myName) != 0
        || myLabel.compare(other.myLabel) != 0)
        return false;
    // Two missing ranges match and a single missing one does not; bounds are compared only when
    // both ranges exist.
    if (!myRange || !other.myRange)
    {
        if (myRange || other.myRange)
            return false;
    }
    else if (*myRange != *other.myRange)
        return false;
    if (!myChoices || !other.myChoices)
        return !myChoices && !other.myChoices;
    return *myChoices == *other.myChoices;
}

// A member's whole subtree is searched before its next sibling: in a group holding a subgroup that
// contains x, followed by another x, the subgroup's x is returned. The result points into this
// declaration and lives no longer than it. A null name matches nothing.
const PRM_Decl *
PRM_Decl::find(const char *name) const
{
    if (name && myName.isTerminated() && myName.compare(name) == 0)
        return this;
    if (!myMembers)
        return nullptr;
    for (int i = 0; i < myMembers->entries(); ++i)
        if (const PRM_Decl *found = (*myMembers)(i).find(name))
            return found;
    return nullptr;
}
