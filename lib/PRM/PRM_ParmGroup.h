#ifndef PRM_ParmGroup_h
#define PRM_ParmGroup_h

#include "PRM_Base.h"
#include "PRM_ParmNamer.h"

#include <vector>

class PRM_ExtraParms;
class PRM_StaticList;

// The whole parameter set of one owner: the main static list made from the
// owner's group declaration, the extra (spare and imported) parameters the
// user adds, and the sequence of owners that every parameter of the set
// reports to. It answers the questions about all parameters at once, the
// main list first and the extra parameters second, and names parameters by
// id.
class PRM_ParmGroup : public PRM_ParmNamer
{
public:
    // Without a declaration the group has no main list.
    explicit PRM_ParmGroup(const PRM_Decl *decl);
    // A copy of the source's parameters with new ids and no owners.
    PRM_ParmGroup(const PRM_ParmGroup &source);
    ~PRM_ParmGroup() override;

    PRM_ParmGroup &operator=(const PRM_ParmGroup &) = delete;

    void getPathOfId(const PRM_Id &id, UT_CharString &out,
                     const PRM_Base *root) const override;
    void getLabelOfId(const PRM_Id &id, UT_CharString &out) const override;
    void getFullNameOfId(const PRM_Id &id, UT_CharString &out) const override;

    PRM_StaticList *getParms() { return myParms; }
    const PRM_StaticList *getParms() const { return myParms; }
    // Null until the first extra parameter is added.
    PRM_ExtraParms *getExtraParms() const { return myExtraParms; }
    PRM_OwnerList *getOwners() { return &myOwners; }

    // The owner joins the sequence and the parameters register their
    // dependency names for it; null changes nothing.
    void addOwner(PRM_Owner *owner);
    // Takes the first occurrence out and unregisters the names.
    void removeOwner(PRM_Owner *owner);
    bool hasOwner() const { return !myOwners.empty(); }
    bool hasOwners() const { return myOwners.size() >= 2; }

    PRM_Base *findById(const PRM_Id &id);
    const PRM_Base *findById(const PRM_Id &id) const;
    // A dotted path from the top, such as "color.red".
    PRM_Base *findByName(const char *name);
    const PRM_Base *findByName(const char *name) const;

    // The latest key time before (earliest after) the time of any
    // parameter; the time itself when there is none.
    UT_Frame getPrevKeyTime(const UT_Frame &time) const;
    UT_Frame getNextKeyTime(const UT_Frame &time) const;
    void collectKeyTimes(PRM_KeyTimeSet &times) const;
    bool isUserSet() const;
    bool isAnimated() const;
    bool hasExpressionParms() const;
    // Every owner's parameters with expressions, in owner order.
    std::vector<PRM_Base *> getExpressionParms() const;
    void getNodeReferences(PRM_NodeRefSet &refs);
    void revertToDefault();
    void saveForUndo();
    void finishLoad();
    // Writes the lines of every parameter that differs from its defaults
    // (every parameter when forced).
    bool save(int indent, OS_Stream &stream, bool force, bool flag);
    bool saveSelected(int indent, OS_Stream &stream, bool force);
    bool removeSelected();
    void notifyDependentsRenamed(const char *oldNodePath, const char *newNodePath,
                                 const char *oldName, const char *newName);

    // Extra parameters. The two additions make the extra parameters on
    // first use; the other operations give false while there are none.
    bool addSpareParm(const PRM_Decl &decl, const char *name);
    bool changeSpareParm(const PRM_Id &id, const PRM_Decl &decl);
    bool addImportedParm(PRM_Owner *source, PRM_Base *parm, const char *name);
    bool renameExtraParm(const PRM_Id &id, const char *name);
    bool moveExtraParm(unsigned from, unsigned to);
    bool removeExtraParm(const PRM_Id &id);

private:
    PRM_ExtraParms *makeExtraParms();

    PRM_OwnerList myOwners;
    PRM_StaticList *myParms;
    PRM_ExtraParms *myExtraParms;
};

#endif
