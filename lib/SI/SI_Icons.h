#ifndef SI_Icons_h
#define SI_Icons_h

#include "PREF_Cache.h"
#include "UT_CharString.h"

#include <cstring>
#include <map>

class LO_Icon;
class LO_IconDescription;
class LO_IconedLook;
class LO_Look;
class PREF_Group;
class UT_Color;

// The icon catalogue: every icon set of "User Interface/UI Themes/Current
// Icons" as one icon description, named by the set's path below that group
// ("VCR/Stop", "Track/Points/Point", or a plain name for a set directly
// below it). A set is a group that holds values; its values "Normal",
// "Located", "Disabled", "Selected", "SelectedLocated" and
// "SelectedDisabled" name the pictures (missing ones are empty) and
// "TransparentColor" their key colour (missing: magenta). Every change of
// the group reloads every set into the description it already has, so
// looks made earlier show the new pictures. Descriptions are added and
// never removed while the catalogue lives.
//
// One catalogue, between start and stop; it installs the plug-ins' define-
// icon hook and takes it away again. Main thread only.
class SI_Icons : public PREF_Cache
{
public:
    // Declares the default tree, makes the catalogue and installs the
    // define-icon hook; true when the catalogue exists.
    static bool start();
    // Removes the hook, so that a plug-in's define-icon call after the stop
    // does nothing, and deletes the catalogue.
    static void stop();
    // Null before start and after stop.
    static SI_Icons *get();

    // Deletes the descriptions; the group leaves the tree. Looks made from
    // the catalogue must be gone by then.
    ~SI_Icons() override;

    // Reloads every set from the tree; nothing without the root group.
    void prefChanged() override;

    // Whole names, case-sensitive.
    bool hasIcon(const UT_CharString &name) const;
    LO_IconDescription *getIcon(const UT_CharString &name) const;
    int getNumIcons() const { return int(myIcons.size()); }

    // A new icon look of the set, with attribute set n of the application's
    // list, owned by the caller; null for a name no set bears.
    LO_Icon *createIconLook(const char *name, int attributeSet, unsigned kind) const;
    LO_IconedLook *createIconedLook(LO_Look *label, int placement, const char *name,
                                    int attributeSet, unsigned kind) const;

    // Writes the set into the tree in one bloc: a state given as null, ""
    // or "NULL" is removed, any other is set (or added with help "Icon
    // String"); "TransparentColor" is removed for magenta and added or set
    // otherwise. Missing groups of the path are made. Nothing for a null or
    // empty name or without the root group. The reload follows from the
    // group's change.
    void setIcon(const char *name, const char *normal, const char *located,
                 const char *disabled, const char *selected, const char *selectedLocated,
                 const char *selectedDisabled, const UT_Color &transparent);

    // The plug-ins' define-icon hook: setIcon, then the reload at once, so
    // that the set can be used as soon as the call returns.
    static void defineIcon(const char *name, const char *normal, const char *located,
                           const char *disabled, const char *selected,
                           const char *selectedLocated, const char *selectedDisabled,
                           const UT_Color &transparent);

private:
    struct NameLess
    {
        bool operator()(const UT_CharString &a, const UT_CharString &b) const
        {
            return std::strcmp(a.buffer() ? a.buffer() : "", b.buffer() ? b.buffer() : "") < 0;
        }
    };
    typedef std::map<UT_CharString, LO_IconDescription *, NameLess> IconMap;

    explicit SI_Icons(const PREF_Template &root);

    // Loads the sets at and below the group; prefix is the group's set name
    // ("" for the root's children).
    void loadIconGroup(const PREF_Group &group, const UT_CharString &name);

    IconMap myIcons;
};

#endif
