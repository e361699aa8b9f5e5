#ifndef PREF_Base_h
#define PREF_Base_h

#include "PREF_Template.h"
#include "UT_MemPool.h"

#include <vector>

class OS_Stream;
class PREF_Group;
class UT_CharString;

// An item of the preference tree: a group (PREF_Group) or a value
// (PREF_Value). Every item is made from a declaration, of which it keeps its
// own copy; the declaration's name is the item's name. Items are addressed
// by "/" paths whose components are item names.
//
// Items come from the pool "pref_MemPool" and are made through one creation
// function, installed by the preference manager when it starts.
class PREF_Base
{
public:
    // The components of a path, pointing into a text that the caller keeps.
    typedef std::vector<const char *> PathList;
    // Makes the item for a declaration, or null.
    typedef PREF_Base *(*Creator)(const PREF_Template &tmpl, PREF_Group *parent);

    PREF_Base(const PREF_Template &tmpl, PREF_Group *parent);
    virtual ~PREF_Base();

    PREF_Base(const PREF_Base &) = delete;
    PREF_Base &operator=(const PREF_Base &) = delete;

    UT_POOL_ALLOCATION(UTgetPrefPool())

    // Something at or below item changed; the base passes it to the parent.
    virtual void childChanged(PREF_Base *item);
    virtual void revertToDefaults() = 0;
    virtual void clearUserSet() = 0;
    // Splits the path at "/" and looks the components up.
    virtual PREF_Base *find(const char *path, bool anchored);
    virtual const PREF_Base *find(const char *path, bool anchored) const;
    // The item itself when the list is exactly its name, else null.
    virtual PREF_Base *find(const PathList &path, bool anchored);
    virtual const PREF_Base *find(const PathList &path, bool anchored) const;
    // How many entries the item has to write (a value: 0 or 1; a group: its
    // children with something to write).
    virtual int getSaveCount(bool onlyUserSet) const = 0;
    // Writes the item in the preference file form; paths are relative to
    // base (full paths when base is null).
    virtual bool save(int indent, OS_Stream &stream, const PREF_Group *base,
                      bool onlyUserSet) const = 0;

    // The name; "" when the declaration has none.
    const char *getName() const;
    const PREF_Template &getTemplate() const { return myTemplate; }
    PREF_Group *getParent() { return myParent; }
    const PREF_Group *getParent() const { return myParent; }

    // Appends the names from the root down to the item, joined by "/".
    void getPath(UT_CharString &out) const;
    // Appends the names below base down to the item; the full path when base
    // is not a proper ancestor of the item.
    void getRelativePath(UT_CharString &out, const PREF_Group *base) const;

    static void setCreator(Creator creator);
    static Creator getCreator();
    // The item the creation function makes; null without one.
    static PREF_Base *create(const PREF_Template &tmpl, PREF_Group *parent);

    // Splits a copy of text at every "/" into out (empty components stay;
    // a trailing "/" adds none). The components point into copy.
    static void splitPath(const char *text, UT_CharString &copy, PathList &out);

protected:
    // Writes a path of an entry or a block head: always in double quotes,
    // with the escapes of the file format, so that no name can end the
    // statement early.
    static void writeQuotedPath(OS_Stream &stream, const UT_CharString &path);

    PREF_Template myTemplate;
    PREF_Group *myParent;
};

#endif
