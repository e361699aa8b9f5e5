#ifndef PRM_ParmNamer_h
#define PRM_ParmNamer_h

class PRM_Base;
class PRM_Id;
class UT_CharString;

// Names the parameters of one owner by id: for dependency names, renames
// and labels.
class PRM_ParmNamer
{
public:
    // Appends the dotted path below root of the parameter with the id.
    virtual void getPathOfId(const PRM_Id &id, UT_CharString &out,
                             const PRM_Base *root) const = 0;
    // Sets out to the label of the parameter with the id.
    virtual void getLabelOfId(const PRM_Id &id, UT_CharString &out) const = 0;
    // Appends the declaration names of the parameter and its ancestors.
    virtual void getFullNameOfId(const PRM_Id &id, UT_CharString &out) const = 0;
    virtual ~PRM_ParmNamer();
};

#endif
