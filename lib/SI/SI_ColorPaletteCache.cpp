/*
 * Keeps a palette of colours in step with a preference group and hands them out by index, each
 * with a contrast colour. The palette starts under a temporary root and moves below the project
 * once setProjectName gives a name. prefChanged rebuilds the entries from the group's text values,
 * and getEntry and getColor read only those entries. The setters and adders write to the
 * preferences instead, so a change shows up in the entries when prefChanged next runs.
 */
#include "SI_ColorPaletteCache.h"

#include "OS_Printf.h"
#include "PREF_Group.h"
#include "PREF_Manager.h"
#include "PREF_Value.h"
#include "PRM_DeclDefault.h"
#include "PRM_DeclRange.h"
#include "UT_String.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const char theTmpRoot[] = "__tmpName/Current Colors";

// Stands in wherever an entry has no colour of its own: magenta, with the same magenta as its
// contrast.
const SI_ColorPaletteCache::Entry theDefaultEntry = {
    {1.0f, 0.0f, 1.0f},
    UT_Color(UT_Color::RGB, 1.0f, 0.0f, 1.0f),
    UT_Color(UT_Color::RGB, 1.0f, 0.0f, 1.0f),
};

// Gives null for a missing manager as well as for a null or empty path, so callers need one test
// only.
PREF_Group *
findGroup(const char *path)
{
    PREF_Manager *mgr = PREF_Manager::get();
    return mgr && path && *path ? mgr->findGroup(path) : nullptr;
}

} // namespace

SI_ColorPaletteCache::SI_ColorPaletteCache(const PREF_Template &groupTemplate, bool growable,
                                           bool settable)
    : PREF_Cache(groupTemplate, theTmpRoot),
      myPalettePath(getGroupPath()),
      myTemplate(groupTemplate),
      myGrowable(growable),
      mySettable(settable)
{
    // The group copy keeps only the children; the name and label are the
    // group's own.
    myTemplate = groupTemplate;
}

SI_ColorPaletteCache::~SI_ColorPaletteCache() = default;

const char *
SI_ColorPaletteCache::getPaletteName() const
{
    return myTemplate.getName() ? myTemplate.getName() : "";
}

PREF_Group *
SI_ColorPaletteCache::findPaletteGroup() const
{
    return findGroup(getPalettePath());
}

void
SI_ColorPaletteCache::setProjectName(const char *name)
{
    // Null counts as the empty name. Clearing the name empties the palette path and returns early,
    // and prefChanged then does nothing, so the last entries stay in use.
    if (!name)
        name = "";
    if (myProjectName.compare(name) == 0)
        return;
    myProjectName = name;
    myPalettePath = "";
    if (*name)
    {
        // For project "Show" and palette "Lights" the path becomes "Show/Current Colors/Lights".
        myPalettePath = name;
        myPalettePath.append("/Current Colors/");
        myPalettePath.append(getPaletteName());
    }
    if (myPalettePath.isEmpty())
        return;

    // Whether the palette still sits under the temporary root, asked before
    // the listening path moves away from it.
    bool underTmp = std::strncmp(getGroupPath(), theTmpRoot, sizeof(theTmpRoot) - 1) == 0;

    PREF_Manager *mgr = PREF_Manager::get();
    if (!mgr)
        return;
    bool existing = mgr->findGroup(myPalettePath.buffer()) != nullptr;
    bool moved = false;
    if (!existing)
    {
        // The palette is new to this project: its parent group is made first, then the palette is
        // added from the template, with the template's colours.
        UT_CharString parent(name);
        parent.append("/Current Colors");
        PREF_Group *group = mgr->createGroup(parent.buffer());
        if (group && group->addItem(myTemplate))
        {
            setGroupPath(myPalettePath.buffer());
            prefChanged();
            moved = true;
        }
    }
    // A project that already holds the palette keeps its colours: the
    // palette listens there and reads them at once.
    if (!moved && (underTmp || existing))
    {
        // Also reached when the palette could not be created but was still temporary; it then
        // listens at the new path without reading, as there is no group yet.
        setGroupPath(myPalettePath.buffer());
        if (existing)
            prefChanged();
    }
    // The temporary copy is removed last, after the listening path has moved off it.
    if (underTmp)
        if (PREF_Group *tmp = findGroup(theTmpRoot))
        {
            tmp->removeItem(getPaletteName());
            // The temporary root goes with its last palette.
            if (tmp->getNumChildren() == 0)
            {
                PREF_Group *root = tmp->getParentGroup();
                if (root && root->getNumChildren() == 1)
                    mgr->removeRootGroup(root->getName());
            }
        }
}

// Skips the first word without checking it and reads the rest as numbers: "RGB 1 0.5 0" gives 1,
// 0.5, 0, and "RGB" alone succeeds with an empty list. On failure the list holds what was read up
// to the bad word.
bool
SI_ColorPaletteCache::readComponents(const char *text, std::vector<float> &out)
{
    out.clear();
    if (!text)
        return false;
    const char *p = text;
    // The cast matters: isspace is undefined for negative char values.
    while (*p && std::isspace((unsigned char)*p))
        ++p;
    if (!*p)
        return false;
    // The colour space name.
    while (*p && !std::isspace((unsigned char)*p))
        ++p;
    for (;;)
    {
        while (*p && std::isspace((unsigned char)*p))
            ++p;
        if (!*p)
            return true;
        char *end;
        float v = std::strtof(p, &end);
        // A number must end at a space or at the end of the text, so "0.5x" is refused rather than
        // read as 0.5.
        if (end == p || (*end && !std::isspace((unsigned char)*end)))
            return false;
        out.push_back(v);
        p = end;
    }
}

void
SI_ColorPaletteCache::formatComponents(const std::vector<float> &components, UT_CharString &out)
{
    out = "RGB";
    char buf[64];
    for (float c : components)
    {
        // Six significant digits are kept, so 0.12345678 is stored as 0.123457 and reads back
        // slightly changed.
        std::snprintf(buf, sizeof(buf), " %g", double(c));
        out.append(buf);
    }
}

PREF_Template
SI_ColorPaletteCache::colorTemplate(const char *name, const char *label, const char *def)
{
    // The colour text goes in as the default, which gives the new item its colour.
    return PREF_Template(name, label, PREF_Template::COLOR, PRM_DeclDefault(def),
                         PRM_DeclRange(), PREF_Template::FLAGS_NONE);
}

SI_ColorPaletteCache::Entry
SI_ColorPaletteCache::makeEntry(const std::vector<float> &components)
{
    Entry entry;
    entry.myComponents = components;
    float r = 0.0f, g = 0.0f, b = 0.0f;
    // A single component is a grey: 0.5 becomes 0.5, 0.5, 0.5. Two leave blue at 0, none gives
    // black, and those past the third stay in myComponents without affecting the colour.
    if (components.size() == 1)
        r = g = b = components[0];
    else if (components.size() >= 2)
    {
        r = components[0];
        g = components[1];
        b = components.size() >= 3 ? components[2] : 0.0f;
    }
    entry.myColor = UT_Color(UT_Color::RGB, r, g, b);
    entry.myContrast = entry.myColor;
    makeContrastColor(entry.myContrast);
    return entry;
}

const SI_ColorPaletteCache::Entry &
SI_ColorPaletteCache::getDefaultEntry()
{
    return theDefaultEntry;
}

// Turns the hue by 90 degrees and keeps saturation and value, so red at hue 0 gets a contrast at
// hue 90. The sum is not wrapped here: 300 is passed on as 390. The colour is left in HSV.
void
SI_ColorPaletteCache::makeContrastColor(UT_Color &color)
{
    color.setType(UT_Color::HSV);
    float h, s, v;
    color.getValue(h, s, v);
    color.setValue(h + 90.0f, s, v);
}

void
SI_ColorPaletteCache::prefChanged()
{
    if (myPalettePath.isEmpty())
        return;
    // Cleared before the group is looked up, so a missing group leaves an empty palette and
    // getEntry falls back to the default.
    myEntries.clear();
    PREF_Group *group = findPaletteGroup();
    if (!group)
        return;
    // Sets the entry order for the unnumbered case below; numbered colours are found by name.
    group->sortItems(UTcompareNatural);

    std::vector<float> components;
    UT_CharString text;
    if (group->findValue("Color1"))
    {
        UT_CharString name("Color1");
        // Runs from Color1 upwards and stops at the first name not found, so a gap hides what
        // comes after it. A value that can't be read adds no entry.
        while (const PREF_Value *value = group->findValue(name.buffer()))
        {
            if (value->getString(text) && readComponents(text.buffer(), components))
                myEntries.push_back(makeEntry(components));
            UTincrementName(name);
        }
        return;
    }

    // Without a Color1 each child gets an entry at its own position, and a child that is not a
    // value keeps the default there.
    myEntries.assign(size_t(group->getNumChildren()), theDefaultEntry);
    size_t i = 0;
    for (auto it = group->childBegin(); it != group->childEnd(); ++it, ++i)
    {
        auto *value = dynamic_cast<PREF_Value *>(*it);
        if (!value)
            continue;
        value->getString(text);
        readComponents(text.buffer(), components);
        myEntries[i] = makeEntry(components);
    }
}

// Indexes past the end wrap round: with 10 entries, 12 gives entry 2. The reference holds only
// until prefChanged rebuilds the list.
const SI_ColorPaletteCache::Entry &
SI_ColorPaletteCache::getEntry(unsigned index) const
{
    if (myEntries.empty())
        return theDefaultEntry;
    if (index >= myEntries.size())
        index %= unsigned(myEntries.size());
    return myEntries[index];
}

const UT_Color &
SI_ColorPaletteCache::getColor(unsigned index, bool contrast) const
{
    const Entry &entry = getEntry(index);
    return contrast ? entry.myContrast : entry.myColor;
}

PREF_Value *
SI_ColorPaletteCache::settableValue(unsigned index)
{
    if (!mySettable)
        return nullptr;
    PREF_Group *group = findPaletteGroup();
    if (!group)
        return nullptr;
    // Unlike reading, writing does not wrap, since that would change a different colour from the
    // one asked for.
    if (index >= unsigned(group->getNumChildren()))
    {
        // A preference file may hold fewer items than the palette showed.
        OSprintf("Warning: colour %u is beyond the %d colours of \"%s\"; not set\n", index + 1,
                 group->getNumChildren(), getPalettePath());
        return nullptr;
    }
    UT_CharString name("Color");
    // Indexes count from 0 and names from 1, so index 0 is Color1.
    name.append(UTintToText(int(index) + 1));
    return group->findValue(name.buffer());
}

void
SI_ColorPaletteCache::setColor(unsigned index, const std::vector<float> &components)
{
    PREF_Value *value = settableValue(index);
    if (!value)
        return;
    UT_CharString text;
    std::vector<float> current;
    if (value->getString(text))
        readComponents(text.buffer(), current);
    // An equal colour is not written again, which spares the preferences a needless change. The
    // comparison is exact, on the numbers as read from the text.
    if (current == components)
        return;
    formatComponents(components, text);
    value->setString(text);
}

void
SI_ColorPaletteCache::setColor(unsigned index, const UT_Color &color)
{
    if (PREF_Value *value = settableValue(index))
        value->setColor(color);
}

void
SI_ColorPaletteCache::addColorText(const char *text)
{
    if (!myGrowable)
        return;
    PREF_Group *group = findPaletteGroup();
    if (!group)
        return;
    UT_CharString name("Color");
    // The new number follows the child count: after 8 colours comes Color9. This keeps the run of
    // names unbroken, which prefChanged needs to reach the new one.
    name.append(UTintToText(group->getNumChildren() + 1));
    group->addItem(colorTemplate(name.buffer(), name.buffer(), text));
}

void
SI_ColorPaletteCache::addColor(const std::vector<float> &components)
{
    UT_CharString text;
    formatComponents(components, text);
    addColorText(text.buffer());
}

void
SI_ColorPaletteCache::addColor(const UT_Color &color)
{
    UT_CharString text;
    color.toString(text);
    addColorText(text.buffer());
}
