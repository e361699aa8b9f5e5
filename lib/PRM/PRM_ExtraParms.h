#ifndef PRM_ExtraParms_h
#define PRM_ExtraParms_h

#include "PRM_Base.h"
#include "UT_CharString.h"

#include <memory>
#include <utility>
#include <vector>

class PRM_ParmGroup;

// The parameters a user adds to a parameter group besides the declared
// ones: spare parameters (made from a declaration of their own and owned
// here) and imported parameters (a parameter of another owner shown under
// a new name, not owned). Entries have unique names and keep their order,
// which is the order in which they are shown and saved.
//
// An import entry whose source is gone (forgotten, or copied without one)
// holds no parameter: every lookup, broadcast, rename and save skips it.
class PRM_ExtraParms
{
public:
    // Change kinds of the entries, after the parameter change kinds.
    enum
    {
        IMPORT_ADDED = 12,
        IMPORT_REMOVED = 13,
        SPARE_ADDED = 14,
        SPARE_CHANGED = 15,
        SPARE_REMOVED = 16,
        ENTRY_RENAMED = 17,
        ENTRY_MOVED = 18
    };

    class Entry
    {
    public:
        Entry() : myParm(nullptr) {}
        explicit Entry(const char *name) : myParm(nullptr), myName(name) {}
        Entry(const Entry &other) : myParm(nullptr), myName(other.myName) {}
        Entry &operator=(const Entry &) = delete;
        virtual ~Entry();

        virtual void setName(const char *name);
        virtual bool isSpare() const = 0;
        virtual PRM_Owner *getSource() const = 0;
        // The entry's lines of a node block.
        virtual bool save(int indent, OS_Stream &stream, PRM_ParmGroup *group, bool force,
                          bool inlined) = 0;
        virtual bool saveSelected(int indent, OS_Stream &stream, const PRM_Base *root,
                                  bool force);
        virtual bool removeSelected();
        virtual Entry *clone(PRM_OwnerList *owners) const = 0;

        PRM_Base *getParm() const { return myParm; }
        const UT_CharString &getName() const { return myName; }

    protected:
        PRM_Base *myParm;
        UT_CharString myName;
    };

    // A parameter made from the entry's own declaration, which carries the
    // spare flag and the entry's name as name and label.
    class SpareEntry : public Entry
    {
    public:
        // Makes the parameter for a copy of the declaration and reverts it;
        // check getParm() for whether one could be made.
        SpareEntry(const char *name, const PRM_Decl &decl, PRM_OwnerList *owners);
        ~SpareEntry() override;

        void setName(const char *name) override;
        bool isSpare() const override { return true; }
        PRM_Owner *getSource() const override { return nullptr; }
        // "spare float gain;" and the parameter's value line; a type other
        // than integer, float and string saves "spare unknown" and fails.
        bool save(int indent, OS_Stream &stream, PRM_ParmGroup *group, bool force,
                  bool inlined) override;
        // A new parameter at its defaults: the value is not copied.
        Entry *clone(PRM_OwnerList *owners) const override;

        const PRM_Decl &getDecl() const { return *myDecl; }
        // A new parameter for a copy of the declaration; when both are
        // value parameters of one base type the value and "user_set" stay.
        // False when no parameter could be made.
        bool redeclare(const PRM_Decl &decl);

    private:
        std::unique_ptr<PRM_Decl> myDecl;
    };

    // A parameter of another owner, the source, under the entry's name.
    class ImportEntry : public Entry
    {
    public:
        ImportEntry(const char *name, PRM_Owner *source, PRM_Base *parm);
        ~ImportEntry() override;

        bool isSpare() const override { return false; }
        PRM_Owner *getSource() const override { return mySource; }
        // Inlined: the imported parameter's value line under the entry's
        // name. Otherwise "import node path as name;". An entry without a
        // source writes nothing.
        bool save(int indent, OS_Stream &stream, PRM_ParmGroup *group, bool force,
                  bool inlined) override;
        // The same name, without source or parameter.
        Entry *clone(PRM_OwnerList *owners) const override;
        // The source is gone: forget it and its parameter.
        void forget();

    private:
        PRM_Owner *mySource;
    };

    explicit PRM_ExtraParms(PRM_OwnerList *owners);
    virtual ~PRM_ExtraParms();
    PRM_ExtraParms(const PRM_ExtraParms &) = delete;
    PRM_ExtraParms &operator=(const PRM_ExtraParms &) = delete;

    // Every entry's copy for the new owners.
    PRM_ExtraParms *clone(PRM_OwnerList *owners) const;

    // Adds a spare parameter made from a copy of the declaration; false when
    // no parameter can be made for it.
    bool addSpare(const PRM_Decl &decl, const char *name);
    // Adds an entry for a parameter of the source; false without both.
    bool addImport(PRM_Owner *source, PRM_Base *parm, const char *name);
    bool redeclareSpare(const PRM_Id &id, const PRM_Decl &decl);
    bool renameEntry(const PRM_Id &id, const char *name);
    bool moveEntry(unsigned from, unsigned to);
    void removeEntry(const PRM_Id &id);
    // The import entries of the source forget it and its parameter, for a
    // source that goes away before its entries.
    void forgetSource(PRM_Owner *source);

    // Over every live extra-parameter set of the process (main thread
    // only): the import entries whose source is the owner, as (set,
    // parameter id) pairs, and forgetting the owner in all of them. An
    // owner that goes away calls the latter so that no entry keeps its
    // parameter.
    static void collectImportsOf(PRM_Owner *source,
                                 std::vector<std::pair<PRM_ExtraParms *, PRM_Id>> &out);
    static void forgetSourceEverywhere(PRM_Owner *source);

    // An entry's name, or its name and "." and a member path.
    PRM_Base *findByName(const char *name) const;
    PRM_Base *findById(const PRM_Id &id) const;
    bool getPath(const PRM_Id &id, UT_CharString &out, const PRM_Base *root) const;
    bool getLabel(const PRM_Id &id, UT_CharString &out) const;
    bool getFullPath(const PRM_Id &id, UT_CharString &out) const;

    UT_Frame getPrevKeyTime(const UT_Frame &time) const;
    UT_Frame getNextKeyTime(const UT_Frame &time) const;
    bool isUserSet() const;
    bool isAnimated() const;
    bool hasExpression() const;
    void getNodeReferences(PRM_NodeRefSet &refs);
    void revertToDefault();
    void saveForUndo();
    virtual void collectKeyTimes(PRM_KeyTimeSet &times) const;

    bool save(int indent, OS_Stream &stream, PRM_ParmGroup *group, bool force, bool inlined);
    bool saveSelected(int indent, OS_Stream &stream, const PRM_Base *root, bool force);
    bool removeSelected();

    unsigned getNumEntries() const { return unsigned(myEntries.size()); }
    // Null when the index is not below getNumEntries().
    Entry *getEntry(unsigned index) const
    { return index < myEntries.size() ? myEntries[index] : nullptr; }
    PRM_OwnerList *getOwners() const { return myOwners; }

private:
    // The index of the first entry whose parameter has the id, or -1.
    int findEntry(const PRM_Id &id) const;
    // Gives the entry a name that no other entry has.
    void makeUniqueName(Entry *entry);
    void tellOwners(PRM_Base *parm, int kind);
    void recordUndo(PRM_Base *parm, int kind, unsigned index, unsigned second);

    std::vector<Entry *> myEntries;
    PRM_OwnerList *myOwners;
};

#endif
