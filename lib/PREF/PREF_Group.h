#ifndef PREF_Group_h
#define PREF_Group_h

#include "MSG_OwnedInterface.h"
#include "PREF_Base.h"

#include <vector>

class MSG_Message;
template <class Owner>
class MSG_Handlers;
class PREF_Value;
class UT_CharString;
class UT_Color;

// An inner item of the preference tree. A group owns its children, makes
// them from the child declarations of its own declaration, and tells its
// listeners about changes with PREF_Notify messages: "groupchange" (sent at
// once, or gathered by a bloc and posted once when the outermost bloc on the
// group ends) and "itemremoved".
class PREF_Group : public PREF_Base
{
public:
    typedef std::vector<PREF_Base *> ChildList;
    typedef int (*NameCompare)(const char *a, const char *b);

    // Makes every child declaration of the template through the creation
    // function.
    PREF_Group(const PREF_Template &tmpl, PREF_Group *parent);
    // Deletes the children last first; child groups announce their removal.
    ~PREF_Group() override;

    void childChanged(PREF_Base *item) override;
    // Reverts every child; when children were added or removed since the
    // group was made, rebuilds them from the initial declaration.
    void revertToDefaults() override;
    void clearUserSet() override;
    using PREF_Base::find;
    PREF_Base *find(const PathList &path, bool anchored) override;
    const PREF_Base *find(const PathList &path, bool anchored) const override;
    int getSaveCount(bool onlyUserSet) const override;
    bool save(int indent, OS_Stream &stream, const PREF_Group *base,
              bool onlyUserSet) const override;

    // Creates a child from the declaration and appends it; false when the
    // creation function makes nothing.
    bool addItem(const PREF_Template &tmpl);
    // Removes and deletes the item at the path; false when there is none.
    bool removeItem(const char *path);

    // Find or create; null (with a printed message) when an item of the
    // other kind stands in the way.
    PREF_Group *createGroup(const char *path);
    PREF_Group *createGroup(const PathList &path);
    PREF_Value *createValue(const char *path);
    PREF_Value *createValue(const PathList &path);

    PREF_Group *findGroup(const char *path);
    const PREF_Group *findGroup(const char *path) const;
    PREF_Value *findValue(const char *path);
    const PREF_Value *findValue(const char *path) const;

    PREF_Group *getParentGroup() { return myParent; }
    const PREF_Group *getParentGroup() const { return myParent; }

    ChildList::iterator childBegin() { return myChildren.begin(); }
    ChildList::iterator childEnd() { return myChildren.end(); }
    ChildList::const_iterator childBegin() const { return myChildren.begin(); }
    ChildList::const_iterator childEnd() const { return myChildren.end(); }
    int getNumChildren() const { return int(myChildren.size()); }

    // Ascending order of the compare function; not stable; nothing notified.
    void sortItems(NameCompare compare);

    // Blocs gather the "groupchange" of this group and its ancestors until
    // the outermost bloc ends. Every beginBloc needs one endBloc on the same
    // group.
    void beginBloc();
    void endBloc();
    bool isInBloc() const { return myBlocCount > 0; }

    const MSG_Address &getAddress() const { return myInterface.getAddress(); }
    void addListener(const MSG_Address &address) { myInterface.addListener(address); }
    void removeListener(const MSG_Address &address) { myInterface.removeListener(address); }
    // Sends "itemremoved" with this group's path to its own listeners.
    void sendItemRemoved();

    void setTrackDependencies(bool track) { myTrackDependencies = track; }
    bool getTrackDependencies() const { return myTrackDependencies; }
    void setValueFlags(int flags) { myValueFlags = flags; }
    int getValueFlags() const { return myValueFlags; }

    // Typed access to the value at a path; false when there is no value
    // there. The setters give true when the value changed.
    bool setFloat(const char *path, float value);
    bool getFloat(const char *path, float &out) const;
    bool setInt(const char *path, int value);
    bool getInt(const char *path, int &out) const;
    bool setBool(const char *path, bool value);
    bool getBool(const char *path, bool &out) const;
    bool setString(const char *path, const char *value);
    bool setString(const char *path, const UT_CharString &value);
    bool getString(const char *path, UT_CharString &out) const;
    bool setPathWithManager(const char *path, const char *file, const char *manager);
    bool getPathWithManager(const char *path, UT_CharString &file,
                            UT_CharString &manager) const;
    bool setStringList(const char *path, const std::vector<const char *> &list);
    bool getStringList(const char *path, std::vector<UT_CharString> &list) const;
    bool setFloatList(const char *path, const std::vector<float> &list);
    bool getFloatList(const char *path, std::vector<float> &list) const;
    bool setColor(const char *path, const UT_Color &color);
    bool getColor(const char *path, UT_Color &out) const;

    // The group's interface delivers here; a group accepts no message.
    MSG_Message *handleMessage(MSG_Message *msg);

private:
    // No rows: a group handles no message (tests/OP/data/handlers.txt).
    static const MSG_Handlers<PREF_Group> theHandlers;

    // Creates the children of myTemplate's child declarations.
    void createChildren();
    // Deletes every child, last first, as the destructor does.
    void deleteChildren();
    // Sends (or, for a bloc end, posts) a notification to the listeners.
    void notify(int subType, const char *path, bool post);
    PREF_Value *valueAt(const char *path);
    const PREF_Value *valueAt(const char *path) const;

    MSG_OwnedInterface<PREF_Group> myInterface;
    ChildList myChildren;
    PREF_Template myInitialTemplate;
    int myBlocCount;
    bool myChanged;
    bool myTrackDependencies;
    int myValueFlags;
};

#endif
