/*
 * Mirrors the icon groups of the preference tree in a map from set name to icon description.
 * Writes go to the tree first, and the map is then refilled from it by prefChanged, so the tree
 * stays the source of the data. Looks are created on top of the shared descriptions and refer to
 * them by pointer. A plug-in's call enters through the static hook, which forwards to the single
 * catalogue made by start.
 */
#include "SI_Icons.h"

#include "LO_AttributesList.h"
#include "LO_Icon.h"
#include "LO_IconDescription.h"
#include "LO_IconedLook.h"
#include "PI_Util.h"
#include "PREF_Group.h"
#include "PREF_Manager.h"
#include "PREF_Template.h"
#include "PREF_Value.h"
#include "PRM_DeclDefault.h"
#include "PRM_DeclRange.h"
#include "SI_DefaultIcons.h"
#include "UT_Color.h"

namespace {

SI_Icons *theIcons = nullptr;

// Stands for the default key colour in both directions: it is assumed when a set stores none, and
// setIcon stores none when given it.
constexpr UT_Color theMagenta = UT_Color(UT_Color::RGB, 1.0f, 0.0f, 1.0f);
const char *const theColorKey = "TransparentColor";
constexpr int theValueFlags = 8;

LO_Attributes *
attributeSet(int n)
{
    LO_AttributesList *list = LO_AttributesList::get();
    return list ? list->getAttributes(n) : nullptr;
}

PREF_Group *
rootGroup()
{
    PREF_Manager *mgr = PREF_Manager::get();
    return mgr ? mgr->findGroup(SI_DefaultIcons::getRootPath()) : nullptr;
}

// A state argument that names no file.
bool
isEmptyState(const char *file)
{
    return !file || !*file || std::strcmp(file, "NULL") == 0;
}

} // namespace

bool
SI_Icons::start()
{
    // A second start keeps the existing catalogue and only installs the hook again.
    if (!theIcons)
    {
        PREF_Template root = SI_DefaultIcons::makeRootTemplate();
        theIcons = new SI_Icons(root);
    }
    if (theIcons)
        PIsetDefineIconHook(&SI_Icons::defineIcon);
    return theIcons != nullptr;
}

void
SI_Icons::stop()
{
    // The hook goes first: a plug-in that defines an icon later must not
    // reach a deleted catalogue.
    PIsetDefineIconHook(nullptr);
    delete theIcons;
    theIcons = nullptr;
}

SI_Icons *
SI_Icons::get()
{
    return theIcons;
}

SI_Icons::SI_Icons(const PREF_Template &root)
    : PREF_Cache(root, SI_DefaultIcons::getParentPath())
{
    // The first load. A virtual call in a constructor runs this class's version, so an override in
    // a subclass would not be reached here.
    prefChanged();
}

SI_Icons::~SI_Icons()
{
    for (auto &entry : myIcons)
        delete entry.second;
    myIcons.clear();
}

void
SI_Icons::prefChanged()
{
    const PREF_Group *root = rootGroup();
    if (!root)
        return;
    // Values directly in the root are no sets.
    for (auto it = root->childBegin(); it != root->childEnd(); ++it)
        if (const PREF_Group *group = dynamic_cast<const PREF_Group *>(*it))
            loadIconGroup(*group, UT_CharString(group->getName()));
}

// Walks the tree depth first and builds the names on the way: group "Stop" inside "VCR" is loaded
// as "VCR/Stop". "VCR" itself becomes a set only if it also holds values directly, and one group
// may be both a set and a parent of sets.
void
SI_Icons::loadIconGroup(const PREF_Group &group, const UT_CharString &name)
{
    bool holdsValues = false;
    for (auto it = group.childBegin(); it != group.childEnd(); ++it)
    {
        if (const PREF_Group *child = dynamic_cast<const PREF_Group *>(*it))
        {
            UT_CharString childName(name);
            childName.append('/');
            childName.append(child->getName());
            loadIconGroup(*child, childName);
        }
        else
            holdsValues = true;
    }
    if (!holdsValues)
        return;

    // A reference into the map: a new name first gets a null slot, which the next lines fill. A
    // known name keeps its object, on which existing looks depend.
    LO_IconDescription *&description = myIcons[name];
    if (!description)
        description = new LO_IconDescription();

    UT_CharString files[LO_IconDescription::NUM_STATES];
    for (int state = 0; state < LO_IconDescription::NUM_STATES; ++state)
        if (!group.getString(LO_IconDescription::getStateName(state), files[state]))
            files[state] = "";
    UT_Color transparent = theMagenta;
    // Set again on failure, so the result does not depend on what a failed read leaves in the
    // variable.
    if (!group.getColor(theColorKey, transparent))
        transparent = theMagenta;
    // The files are passed by state number, so the order of the state constants must match the
    // parameter order of setIcons.
    description->setIcons(files[0].buffer(), files[1].buffer(), files[2].buffer(),
                          files[3].buffer(), files[4].buffer(), files[5].buffer(),
                          transparent);
}

bool
SI_Icons::hasIcon(const UT_CharString &name) const
{
    return myIcons.find(name) != myIcons.end();
}

LO_IconDescription *
SI_Icons::getIcon(const UT_CharString &name) const
{
    auto it = myIcons.find(name);
    return it == myIcons.end() ? nullptr : it->second;
}

LO_Icon *
SI_Icons::createIconLook(const char *name, int attributeSet, unsigned kind) const
{
    LO_IconDescription *description = name ? getIcon(UT_CharString(name)) : nullptr;
    if (!description)
        return nullptr;
    // The leading :: reaches the helper function at the top, which the parameter of the same name
    // hides.
    return new LO_Icon(description, ::attributeSet(attributeSet), kind);
}

LO_IconedLook *
SI_Icons::createIconedLook(LO_Look *label, int placement, const char *name, int attributeSet,
                           unsigned kind) const
{
    LO_IconDescription *description = name ? getIcon(UT_CharString(name)) : nullptr;
    // When this gives null, the label has not been handed to anything and is still the caller's to
    // delete.
    if (!description)
        return nullptr;
    return new LO_IconedLook(description, label, ::attributeSet(attributeSet), placement, kind);
}

void
SI_Icons::setIcon(const char *name, const char *normal, const char *located,
                  const char *disabled, const char *selected, const char *selectedLocated,
                  const char *selectedDisabled, const UT_Color &transparent)
{
    PREF_Group *root = rootGroup();
    if (!name || !*name || !root)
        return;
    // Every path from here must reach endBloc, so the early returns stand above it.
    root->beginBloc();
    if (PREF_Group *set = root->createGroup(name))
    {
        // In byte order of the state names.
        const std::pair<int, const char *> states[] = {
            {LO_IconDescription::DISABLED, disabled},
            {LO_IconDescription::LOCATED, located},
            {LO_IconDescription::NORMAL, normal},
            {LO_IconDescription::SELECTED, selected},
            {LO_IconDescription::SELECTED_DISABLED, selectedDisabled},
            {LO_IconDescription::SELECTED_LOCATED, selectedLocated},
        };
        bool removed = false;
        for (const auto &state : states)
        {
            const char *key = LO_IconDescription::getStateName(state.first);
            const char *file = state.second;
            if (isEmptyState(file))
                removed = set->removeItem(key) || removed;
            else if (set->findValue(key))
                set->setString(key, file);
            else
                set->addItem(PREF_Template(key, "Icon String", PREF_Template::STRING,
                                           PRM_DeclDefault(UT_Value(file)), PRM_DeclRange(),
                                           theValueFlags));
        }
        // Magenta is stored as a missing value, which loadIconGroup reads back as magenta.
        if (transparent == theMagenta)
            removed = set->removeItem(theColorKey) || removed;
        else
        {
            if (!set->findValue(theColorKey))
                set->addItem(PREF_Template(theColorKey, "Transparent Color",
                                           PREF_Template::COLOR,
                                           PRM_DeclDefault(UT_Value("rgb 1.0 0.0 1.0")),
                                           PRM_DeclRange(), theValueFlags));
            // Runs for a new item too, because the item was added with magenta as its default.
            set->setColor(theColorKey, transparent);
        }
        // Taking a value out is a change of the set too: the bloc's end
        // must announce it, or the catalogue would keep the old picture.
        if (removed)
            set->childChanged(set);
    }
    root->endBloc();
}

void
SI_Icons::defineIcon(const char *name, const char *normal, const char *located,
                     const char *disabled, const char *selected, const char *selectedLocated,
                     const char *selectedDisabled, const UT_Color &transparent)
{
    // Covers a call that arrives while no catalogue exists. The function is static because the
    // hook is installed without an object.
    if (!theIcons)
        return;
    theIcons->setIcon(name, normal, located, disabled, selected, selectedLocated,
                      selectedDisabled, transparent);
    // Reloads every set, not only the one just written, and does so even when setIcon returned
    // early.
    theIcons->prefChanged();
}
