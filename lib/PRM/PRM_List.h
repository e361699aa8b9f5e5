#ifndef PRM_List_h
#define PRM_List_h

#include "PRM_Base.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <vector>

class UT_Value;

// The base of every list parameter: an ordered sequence of owned members,
// each with this list as parent and this list's owners. It forwards the
// per-parameter questions to its members and combines their answers, finds
// members by id and by dotted name, and collects all member values.
class PRM_List : public PRM_Base
{
public:
    ~PRM_List() override;

    unsigned getNumParms() const { return unsigned(myParms.size()); }
    // Null when the index is not below getNumParms().
    PRM_Base *getParm(unsigned index) { return index < myParms.size() ? myParms[index] : nullptr; }
    const PRM_Base *getParm(unsigned index) const
    { return index < myParms.size() ? myParms[index] : nullptr; }

    // Appends the values of every value parameter below this list, depth
    // first; false at the first member that fails.
    virtual bool getValueList(std::vector<UT_Value> &values, const UT_Frame &time) const;
    // getValueList.
    bool appendValues(std::vector<UT_Value> &values, const UT_Frame &time) const override;
    // True when every value parameter below this list is a constant float
    // (PRM_Parm::isConstantFloat): the values getValueList gives are then
    // the same at every frame until a member is edited.
    bool hasConstantFloats() const;
    // hasConstantFloats.
    bool appendsConstantFloats() const override;

    void addDependencyName(PRM_Owner *owner) override;
    void removeDependencyName(PRM_Owner *owner) override;
    void setFlag(unsigned flag, bool on) override;
    bool isUserSet() const override;
    unsigned shouldSave(const PRM_Base *root, bool force) const override;
    PRM_Base *findById(const PRM_Id &id) override;
    const PRM_Base *findById(const PRM_Id &id) const override;
    PRM_Base *findChild(const char *name) override;
    const PRM_Base *findChild(const char *name) const override;
    UT_Frame getPrevKeyTime(const UT_Frame &time) const override;
    UT_Frame getNextKeyTime(const UT_Frame &time) const override;
    void collectKeyTimes(PRM_KeyTimeSet &times) const override;
    bool isAtDefault() const override;
    bool isAnimated() const override;
    bool hasExpression() const override;
    void getNodeReferences(PRM_NodeRefSet &refs) override;
    void finishLoad() override;
    void saveForUndo() override;
    void notifyDependentsRenamed(const char *oldNodePath, const char *newNodePath,
                                 const char *oldName, const char *newName) override;
    void renameReferences(const char *oldNodePath, const char *newNodePath,
                          const char *oldName, const char *newName) override;
    PRM_Base *findByName(const char *name) override;
    const PRM_Base *findByName(const char *name) const override;
    void getLabel(UT_CharString &out) const override;

protected:
    PRM_List(PRM_OwnerList *owners, PRM_Base *parent, const PRM_Decl *decl);
    // Clones every member of the source for the owners, with this list as
    // parent.
    PRM_List(PRM_OwnerList *owners, PRM_Base *parent, const PRM_List &source);

    // Members are owned; a null member is not taken.
    void appendParm(PRM_Base *parm);
    void insertParm(unsigned index, PRM_Base *parm);
    // Takes the member out without deleting it; null out of range.
    PRM_Base *takeParm(unsigned index);
    // The index of the member, or -1.
    int findParmIndex(const PRM_Base *parm) const;

    std::vector<PRM_Base *> myParms;

private:
    // The index of the first member, from the hint on and round again, that
    // passes the test (getNumParms() when none does); the hint becomes it.
    size_t searchFromHint(std::atomic<size_t> &hint,
                          const std::function<bool(const PRM_Base *)> &test) const;

    // Where findParmIndex starts: the index it last found, and the member
    // findById asks first: the one that held the last id found (hints only,
    // checked before use; threads that read names may share them).
    mutable std::atomic<size_t> myIndexHint{0};
    mutable std::atomic<size_t> myIdHint{0};
};

#endif
