// Host functions through which plug-ins declare their parameters, groups,
// variable lists, buttons and toolbars into the declaration list the
// manager has made current.

#include "OS_Printf.h"
#include "PI_HostFunctions.h"
#include "PI_Plugin.h"
#include "PI_PluginMgr.h"
#include "PRM_DeclList.h"
#include "UT_PopupHelpMgr.h"
#include "UT_String.h"

#include <cstdio>
#include <string>

namespace
{
// Declaration flags of the plug-in flag bits that map one to one.
unsigned
translateFlags(int flags)
{
    // Bits without a counterpart here are dropped: 0x10 and 0x20 belong to rangeOf, 0x100, 0x200
    // and 0x800 to sizeFlags, and 0x400 to fpiAddFloatPair. For example, 0x42 becomes 0x0012.
    unsigned result = 0;
    if (flags & 0x01)
        result |= 0x0001;
    if (flags & 0x02)
        result |= 0x0002;
    if (flags & 0x04)
        result |= 0x0004;
    // This bit does not keep its value, because 0x0008 is a different declaration flag, the one
    // fpiAddString sets for its extra argument.
    if (flags & 0x08)
        result |= 0x8000;
    if (flags & 0x40)
        result |= 0x0010;
    if (flags & 0x80)
        result |= 0x0020;
    return result;
}

// The size measure of a float: the first of width, height and the third
// measure that is set.
unsigned
sizeFlags(int flags)
{
    // At most one measure is returned: flags of 0x300 give 0x0900, not a mix of both values.
    if (flags & 0x100)
        return 0x0900;
    if (flags & 0x200)
        return 0x0A00;
    if (flags & 0x800)
        return 0x0C00;
    return 0;
}

// Bits 0x10 and 0x20 become the two booleans that follow the limits. The limits themselves are
// passed on as given, without being compared or swapped.
PRM_DeclRange
rangeOf(const UT_Value &min, const UT_Value &max, int flags)
{
    return PRM_DeclRange(min, max, (flags & 0x10) != 0, (flags & 0x20) != 0);
}

// The current list, or null after printing the message (when there is one).
PRM_DeclList *
currentList(const char *message)
{
    // A missing manager and a missing list look the same to callers. A non-null result therefore
    // also proves that the manager exists, which is why callers use PI_PluginMgr::get() afterwards
    // without testing it.
    PI_PluginMgr *mgr = PI_PluginMgr::get();
    PRM_DeclList *list = mgr ? mgr->getDeclList() : nullptr;
    if (!list && message)
        OSprintf("%s", message);
    return list;
}

// The identifier test; prints the message with the name on failure.
bool
validName(const char *name, const char *message)
{
    if (UTisIdentifier(name))
        return true;
    // The message is itself the format string, so each caller's text must contain exactly one %s
    // and no other conversion.
    OSprintf(message, name ? name : "(null)");
    return false;
}

// Puts the prefix of the open groups before a name. The prefix already ends in a dot, so "size"
// inside group "blur" becomes "blur.size". An empty or null name yields the bare prefix, which
// fpiEndGroup uses to read it back.
std::string
prefixed(const char *name)
{
    PI_PluginMgr *mgr = PI_PluginMgr::get();
    std::string key;
    if (mgr && mgr->getDeclPrefix().buffer())
        key = mgr->getDeclPrefix().buffer();
    key += name ? name : "";
    return key;
}

// Files the help under the prefixed name, so that equal names in different groups keep separate
// texts. Note the order: addHelp of the manager takes doc before text. Without a help manager the
// texts are dropped.
void
addHelp(const char *name, const char *text, const char *doc)
{
    UT_PopupHelpMgr *help = UT_PopupHelpMgr::get();
    if (help)
        help->addHelp(prefixed(name).c_str(), doc, text);
}

// Builds the choices of a menu or strip from an array that must end with a null pointer; a null
// array gives an empty list. Each string serves as both the name and the label of its item. The
// list is allocated here and handed to the declaration by the callers, which do not delete it.
PRM_NameList *
itemList(const char *const *items)
{
    PRM_NameList *list = new PRM_NameList;
    for (int i = 0; items && items[i]; ++i)
        list->push_back(PRM_Name(items[i], items[i]));
    return list;
}

// Shared by the plain and the icon button strip, which differ in userType and message. It prints
// nothing when no list is current, but does report a bad name.
void
addStrip(const char *name, const char *label, int def, int flags, const char *const *items,
         const char *text, const char *doc, int userType, const char *message)
{
    PRM_DeclList *list = currentList(nullptr);
    if (!list || !validName(name, message))
        return;
    // The item list is created only here, after both checks, so a rejected strip allocates
    // nothing.
    list->append(PRM_Decl(PRM_TYPE_INT, translateFlags(flags), PRM_Name(name, label),
                          PRM_DeclDefault(def), itemList(items), userType));
    addHelp(name, text, doc);
}

// Shared by the plain and the icon toggle. A null noList makes a missing list go unreported, as
// the icon toggle wants it; a bad name is reported for both.
void
addToggle(const char *name, const char *label, int def, int flags, const char *text,
          const char *doc, int userType, const char *noList, const char *message)
{
    PRM_DeclList *list = currentList(noList);
    if (!list || !validName(name, message))
        return;
    list->append(PRM_Decl(PRM_TYPE_INT, translateFlags(flags), PRM_Name(name, label),
                          PRM_DeclDefault(def), PRM_DeclRange(), userType));
    addHelp(name, text, doc);
}

// T and type must agree, and nothing here checks that they do: the callers pair float with
// PRM_TYPE_FLOAT and int with PRM_TYPE_INT.
template <typename T>
void
addRGBAO(int type, const char *name, const char *label, T def, T min, T max, int count,
         int flags, const char *text, const char *doc, const char *message)
{
    PRM_DeclList *list = currentList("No Plugin on top of stack\n");
    if (!list || !validName(name, message))
        return;
    if (count > 5)
    {
        OSprintf("RGBAO can only have 1 - 5 entries\n");
        return;
    }
    // The range is built without rangeOf, so bits 0x10 and 0x20 of flags have no effect on these
    // groups.
    list->addRGBAGroup(type, translateFlags(flags), count, PRM_Name(name, label),
                       PRM_DeclDefault(def), PRM_DeclRange(UT_Value(min), UT_Value(max)),
                       PRM_UI_BY_TYPE, PRM_UI_BY_TYPE, 0);
    addHelp(name, text, doc);
}

// Checks the name of the pair and then those of its two members. It stops at the first bad one, so
// a single message is printed and it shows the name that failed.
bool
validPair(const char *name, const char *firstName, const char *secondName,
          const char *message)
{
    const char *names[3] = {name, firstName, secondName};
    for (const char *n : names)
        if (!validName(n, message))
            return false;
    return true;
}

// Declares a button in two places: the plug-in's record keeps the press function, and the
// declaration list gets the parameter whose action is the plug-in's button hook. A null icon
// selects the plain button.
void
addButtonDecl(const char *name, const char *label, const char *icon, CPI_ButtonFunc press,
              int flags, const char *text, const char *doc, const char *message)
{
    PRM_DeclList *list = currentList(nullptr);
    if (!list || !validName(name, message))
        return;
    addHelp(name, text, doc);
    PI_PluginMgr *mgr = PI_PluginMgr::get();
    PI_Plugin *record = mgr->getCurrentPlugin();
    void **hook = record ? record->getButtonHook() : nullptr;
    // The press function is filed under the prefixed name, while the declaration below carries the
    // plain one. Without a current plug-in or a hook, or when addButton refuses, no parameter is
    // declared, so no button appears that has nothing to call.
    if (!hook || !record->addButton(UT_CharString(prefixed(name).c_str()), press))
        return;
    // The test is for null, not for empty: an empty icon string still makes an icon button.
    if (icon)
        list->append(PRM_Decl(PRM_TYPE_BUTTON, translateFlags(flags), PRM_Name(name, label),
                              PRM_DeclDefault(icon), PRM_DeclRange(), PRM_UI_ICON_CALLBACK));
    else
        list->append(PRM_Decl(PRM_TYPE_BUTTON, translateFlags(flags), PRM_Name(name, label),
                              PRM_DeclDefault(), PRM_DeclRange(), PRM_UI_BY_TYPE));
    // This has to follow the append, because last() must be the button just added. The action is
    // the value the hook holds at this moment.
    list->last()->setAction(*hook);
}
} // namespace

void
fpiAddInteger(const char *name, const char *label, int def, int min, int max, int flags,
              const char *text, const char *doc)
{
    PRM_DeclList *list = currentList("No Plugin on top of stack\n");
    // A missing list ends the test before the name is looked at, so one failed call prints one
    // message. Most declarations below follow the same steps: list, name, append, help.
    if (!list ||
        !validName(name, "Unable to add integer: '%s' because it contains invalid characters!\n"))
        return;
    list->append(PRM_Decl(PRM_TYPE_INT, translateFlags(flags), PRM_Name(name, label),
                          PRM_DeclDefault(def), rangeOf(UT_Value(min), UT_Value(max), flags),
                          PRM_UI_BY_TYPE));
    addHelp(name, text, doc);
}

void
fpiAddFloat(const char *name, const char *label, float def, float min, float max, int flags,
            const char *text, const char *doc)
{
    PRM_DeclList *list = currentList("No Plugin on top of stack\n");
    if (!list ||
        !validName(name, "Unable to add float: '%s' because it contains invalid characters!\n"))
        return;
    // The size measure shares the flag word with the translated bits: flags of 0x201 give 0x0A01.
    list->append(PRM_Decl(PRM_TYPE_FLOAT, translateFlags(flags) | sizeFlags(flags),
                          PRM_Name(name, label), PRM_DeclDefault(def),
                          rangeOf(UT_Value(min), UT_Value(max), flags), PRM_UI_BY_TYPE));
    addHelp(name, text, doc);
}

void
fpiAddToggle(const char *name, const char *label, int def, int flags, const char *text,
             const char *doc)
{
    addToggle(name, label, def, flags, text, doc, PRM_UI_TOGGLE, "No Plugin on top of stack\n",
              "Unable to add toggle: '%s' because it contains invalid characters\n");
}

void
fpiAddIconToggle(const char *name, const char *label, int def, int flags, const char *text,
                 const char *doc)
{
    // The null stands where fpiAddToggle passes its message, so without a current list this call
    // returns silently.
    addToggle(name, label, def, flags, text, doc, PRM_UI_ICON_TOGGLE, nullptr,
              "Unable to add icon toggle: '%s' because it contains invalid characters\n");
}

void
fpiAddMenu(const char *name, const char *label, int def, const char *const *items,
           const char *text, const char *doc)
{
    PRM_DeclList *list = currentList("No Plugin on top of stack\n");
    if (!list ||
        !validName(name, "Unable to add menu: '%s' because it contains invalid characters\n"))
        return;
    // Menus take no flags from the plug-in, hence the 0.
    list->append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name(name, label), PRM_DeclDefault(def),
                          itemList(items), PRM_UI_MENU));
    addHelp(name, text, doc);
}

void
fpiAddButtonStrip(const char *name, const char *label, int def, int flags,
                  const char *const *items, const char *text, const char *doc)
{
    addStrip(name, label, def, flags, items, text, doc, PRM_UI_RADIO_STRIP,
             "Unable to add button strip: '%s' because it contains invalid characters\n");
}

void
fpiAddIconButtonStrip(const char *name, const char *label, int def, int flags,
                      const char *const *items, const char *text, const char *doc)
{
    addStrip(name, label, def, flags, items, text, doc, PRM_UI_RADIO_STRIP_ICONS,
             "Unable to add icon button strip: '%s' because it contains invalid characters\n");
}

void
fpiAddString(const char *name, const char *label, const char *def, int extra, int flags,
             const char *text, const char *doc)
{
    PRM_DeclList *list = currentList("No plugin on top of the stack\n");
    if (!list ||
        !validName(name, "Unable to add string: '%s' because it contains invalid characters!\n"))
        return;
    // Any non-zero extra sets 0x0008. translateFlags never produces that bit, so the plug-in's
    // flags cannot turn it on by themselves.
    unsigned declFlags = translateFlags(flags) | (extra ? 0x0008u : 0u);
    list->append(PRM_Decl(PRM_TYPE_STRING, declFlags, PRM_Name(name, label),
                          PRM_DeclDefault(def), PRM_DeclRange(), PRM_UI_BY_TYPE));
    addHelp(name, text, doc);
}

void
fpiAddDisplayString(const char *name, const char *label, const char *shown)
{
    PRM_DeclList *list = currentList("No plugin on top of the stack\n");
    if (!list ||
        !validName(name,
                   "Unable to add display string: '%s' because it contains invalid characters!\n"))
        return;
    // The flags are fixed to the value that translateFlags gives for plug-in bit 0x04. The
    // function takes no help texts, so none are registered.
    list->append(PRM_Decl(PRM_TYPE_DISPLAY_STRING, 0x0004, PRM_Name(name, label),
                          PRM_DeclDefault(shown), PRM_DeclRange(), PRM_UI_BY_TYPE));
}

void
fpiAddHueCircle(const char *name, const char *label, float def, int flags, const char *text,
                const char *doc)
{
    PRM_DeclList *list = currentList("No Plugin on top of the stack\n");
    if (!list ||
        !validName(name,
                   "Unable to add hue circle: '%s' because it contains invalid characters!\n"))
        return;
    // The limits are fixed at -180 and 180, and the plug-in chooses only their two range bits. The
    // default is passed on without being clamped to them.
    list->append(PRM_Decl(PRM_TYPE_FLOAT, translateFlags(flags), PRM_Name(name, label),
                          PRM_DeclDefault(def),
                          rangeOf(UT_Value(-180.0f), UT_Value(180.0f), flags),
                          PRM_UI_HUE_CIRCLE));
    addHelp(name, text, doc);
}

void
fpiAddChannelSelect(const char *text, const char *doc)
{
    PRM_DeclList *list = currentList("No Plugin on top of the stack\n");
    if (!list)
        return;
    // Name and label are constants, so the identifier test is not needed, and the help below must
    // be filed under the same name.
    list->append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("channel_mask", "Channel Select"),
                          PRM_DeclDefault(31), PRM_DeclRange(), PRM_UI_RGBA_SELECT));
    addHelp("channel_mask", text, doc);
}

void
fpiAddBinary(const char *name)
{
    PRM_DeclList *list = currentList(nullptr);
    if (!list ||
        !validName(name,
                   "Unable to add binary parameter: '%s' because it contains invalid characters\n"))
        return;
    // The name doubles as the label, and no help is registered.
    list->append(PRM_Decl(PRM_TYPE_BINARY, 0x0002, PRM_Name(name, name), PRM_DeclDefault(),
                          PRM_DeclRange(), PRM_UI_BY_TYPE));
}

void
fpiAddSequenceRange(int start, int end, int flags, const char *text, const char *doc)
{
    PRM_DeclList *list = currentList(nullptr);
    if (!list)
        return;
    char s[64], e[64];
    // The range is widened by half a frame at both ends, so that the first and last frames lie
    // inside it and not on its edge: frames 1 to 100 become 0.5 to 100.5.
    snprintf(s, sizeof(s), "%g", double(start) - 0.5);
    snprintf(e, sizeof(e), "%g", double(end) + 0.5);
    // The default is a curve written as text, with each end appearing twice. For frames 1 to 100
    // it reads "float" "undefined" {{0.5} {0.5}} {"linear"} {{100.5} {100.5}} "undefined".
    std::string curve("\"float\" \"undefined\" {{");
    curve += s;
    curve += "} {";
    curve += s;
    curve += "}} {\"linear\"} {{";
    curve += e;
    curve += "} {";
    curve += e;
    curve += "}} \"undefined\"";
    list->append(PRM_Decl(PRM_TYPE_SAMPLE_REMAP, translateFlags(flags),
                          PRM_Name("sequence_range", "Frames"), PRM_DeclDefault(curve.c_str()),
                          PRM_DeclRange(), PRM_UI_BY_TYPE));
    addHelp("sequence_range", text, doc);
}

void
fpiAddFile(const char *name, const char *label, const char *def, const char *text,
           const char *doc)
{
    PRM_DeclList *list = currentList("No Plugin on top of stack\n");
    if (!list ||
        !validName(name, "Unable to add file parm: '%s' because it contains invalid characters!\n"))
        return;
    // addFile is a static function that receives the list as an argument, unlike the append used
    // for the other kinds. No plug-in flags are involved.
    PRM_DeclList::addFile(list, PRM_Name(name, label), PRM_DeclDefault(def), PRM_UI_FILE_PATH);
    addHelp(name, text, doc);
}

void
fpiAddColorGroup(const char *name, const char *label, const float *defaults, int count,
                 int flags, const char *text, const char *doc)
{
    PRM_DeclList *list = currentList("No plugin on top of the stack\n");
    if (!list ||
        !validName(name,
                   "Unable to add color group: '%s' because it contains invalid characters!\n"))
        return;
    std::vector<PRM_DeclDefault> defs;
    // The array must hold at least count values. A null array leaves defs empty, while the group
    // is still requested with the full count.
    for (int i = 0; defaults && i < count; ++i)
        defs.push_back(PRM_DeclDefault(defaults[i]));
    list->addColorGroup(translateFlags(flags), count, PRM_Name(name, label), defs,
                        PRM_DeclRange(), PRM_UI_COLOR_EDITOR);
    addHelp(name, text, doc);
}

void
fpiAddFloatRGBAOGroup(const char *name, const char *label, float def, float min, float max,
                      int count, int flags, const char *text, const char *doc)
{
    // T is deduced from def, min and max, which therefore all have to be float here, and int in
    // the function below.
    addRGBAO(PRM_TYPE_FLOAT, name, label, def, min, max, count, flags, text, doc,
             "Unable to add float RGBAO group: '%s' because it contains invalid characters!\n");
}

void
fpiAddIntRGBAOGroup(const char *name, const char *label, int def, int min, int max, int count,
                    int flags, const char *text, const char *doc)
{
    addRGBAO(PRM_TYPE_INT, name, label, def, min, max, count, flags, text, doc,
             "Unable to add int RGBAO group: '%s' because it contains invalid characters!\n");
}

void
fpiAddIntPair(const char *name, const char *label, const char *firstName,
              const char *firstLabel, int firstDef, const char *secondName,
              const char *secondLabel, int secondDef, int min, int max, int flags,
              const char *text, const char *doc)
{
    PRM_DeclList *list = currentList("No plugin on top of the stack\n");
    if (!list ||
        !validPair(name, firstName, secondName,
                   "Unable to add int pair: '%s' because it contains invalid characters!\n"))
        return;
    // Members and defaults are matched by position, so both lists must keep the order first,
    // second.
    PRM_NameList members{PRM_Name(firstName, firstLabel), PRM_Name(secondName, secondLabel)};
    std::vector<PRM_DeclDefault> defs{PRM_DeclDefault(firstDef), PRM_DeclDefault(secondDef)};
    list->addGroup(PRM_TYPE_INT, translateFlags(flags), 0, PRM_Name(name, label), members, defs,
                   rangeOf(UT_Value(min), UT_Value(max), flags), PRM_UI_STATIC_LIST,
                   PRM_UI_NUMBER);
    addHelp(name, text, doc);
}

void
fpiAddFloatPair(const char *name, const char *label, const char *firstName,
                const char *firstLabel, float firstDef, const char *secondName,
                const char *secondLabel, float secondDef, float min, float max, int flags,
                const char *text, const char *doc)
{
    PRM_DeclList *list = currentList("No plugin on top of the stack\n");
    if (!list ||
        !validPair(name, firstName, secondName,
                   "Unable to add float pair: '%s' because it contains invalid characters!\n"))
        return;
    // Both members share these flags and this range; what can differ between them is the size
    // measure added below.
    unsigned declFlags = translateFlags(flags);
    PRM_DeclRange range = rangeOf(UT_Value(min), UT_Value(max), flags);
    // Bit 0x400 asks for a pair whose members measure different things, the first a width and the
    // second a height. addGroup takes one set of flags for the whole pair, so the two members are
    // then declared one by one.
    if (flags & 0x400)
    {
        PRM_DeclList *members = new PRM_DeclList;
        members->append(PRM_Decl(PRM_TYPE_FLOAT, declFlags | 0x0900,
                                 PRM_Name(firstName, firstLabel), PRM_DeclDefault(firstDef),
                                 range, PRM_UI_NUMBER));
        members->append(PRM_Decl(PRM_TYPE_FLOAT, declFlags | 0x0A00,
                                 PRM_Name(secondName, secondLabel), PRM_DeclDefault(secondDef),
                                 range, PRM_UI_NUMBER));
        // The enclosing declaration gets the flags without a size measure, as it holds no number
        // itself. The member list is handed over to it and not deleted here.
        list->append(PRM_Decl(PRM_TYPE_STATIC_LIST, declFlags, PRM_Name(name, label), members,
                              PRM_UI_STATIC_LIST));
    }
    else
    {
        PRM_NameList members{PRM_Name(firstName, firstLabel),
                             PRM_Name(secondName, secondLabel)};
        std::vector<PRM_DeclDefault> defs{PRM_DeclDefault(firstDef),
                                          PRM_DeclDefault(secondDef)};
        list->addGroup(PRM_TYPE_FLOAT, declFlags, 0, PRM_Name(name, label), members, defs,
                       range, PRM_UI_STATIC_LIST, PRM_UI_NUMBER);
    }
    // Help is filed for the pair as a whole, not for its members.
    addHelp(name, text, doc);
}

void
fpiAddButton(const char *name, const char *label, CPI_ButtonFunc press, int flags,
             const char *text, const char *doc)
{
    addButtonDecl(name, label, nullptr, press, flags, text, doc,
                  "Unable to add button: '%s' because it contains invalid characters!\n");
}

void
fpiAddIconButton(const char *name, const char *label, const char *icon, CPI_ButtonFunc press,
                 int flags, const char *text, const char *doc)
{
    // A null icon becomes an empty string, because addButtonDecl would take null as a request for
    // a plain button.
    addButtonDecl(name, label, icon ? icon : "", press, flags, text, doc,
                  "Unable to add icon button: '%s' because it contains invalid characters!\n");
}

// Opens a group: until the matching fpiEndGroup, declarations go into a new list and names get the
// group's prefix. Groups can be nested, as the list, the prefix and the label with its flags are
// each restored at the end.
void
fpiStartGroup(const char *name, const char *label, int flags, const char *text,
              const char *doc)
{
    PRM_DeclList *list = currentList("No Plugin on top of stack\n");
    if (!list ||
        !validName(name, "Unable to add group: '%s' because it contains invalid characters!\n"))
        return;
    PI_PluginMgr *mgr = PI_PluginMgr::get();
    mgr->pushDeclList(new PRM_DeclList);
    // This must come before the prefix changes: the help for a top-level group "blur" belongs
    // under "blur", and one step later it would land under "blur.blur".
    addHelp(name, text, doc);
    // Built on the current prefix, so group "edge" inside "blur" gives "blur.edge.".
    std::string prefix = prefixed(name) + ".";
    mgr->setDeclPrefix(UT_CharString(prefix.c_str()));
    // Only label and flags are kept here; fpiEndGroup recovers the name from the prefix.
    mgr->pushGroup(label, flags);
}

void
fpiEndGroup(void)
{
    // The current list is the one fpiStartGroup pushed. It is fetched before the pop, which takes
    // it off the stack without deleting it.
    PRM_DeclList *members = currentList("No Plugin on top of stack\n");
    if (!members)
        return;
    PI_PluginMgr *mgr = PI_PluginMgr::get();
    mgr->popDeclList();
    // Held in a local variable because popGroup below discards the entry, while its label and
    // flags are still needed for the declaration.
    PI_PluginMgr::Group group = mgr->getGroup();
    std::string prefix = prefixed("");
    if (!prefix.empty() && prefix.back() == '.')
        prefix.pop_back();
    // Splits the prefix into the group's own name and that of its parent. "blur.edge." has lost
    // its last dot by now, so the name is "edge" and the parent "blur."; for "blur." alone the
    // name is "blur" and the parent is empty.
    size_t dot = prefix.rfind('.');
    std::string name = dot == std::string::npos ? prefix : prefix.substr(dot + 1);
    std::string parent = dot == std::string::npos ? std::string() : prefix.substr(0, dot + 1);
    mgr->popGroup();
    mgr->setDeclPrefix(UT_CharString(parent.c_str()));
    PRM_DeclList *list = mgr->getDeclList();
    if (!list)
    {
        // With no list left below it, the popped one was the outermost list and not a group's. It
        // is put back so that later declarations still have a current list.
        mgr->pushDeclList(members);
        OSprintf("Unbalanced start / end group pair\n");
        return;
    }
    // Appended after the pop, so the group lands in its parent's list. The name is the last part
    // alone, without the prefix.
    list->append(PRM_Decl(PRM_TYPE_STATIC_LIST, translateFlags(group.flags),
                          PRM_Name(name.c_str(), group.label.buffer()), members,
                          PRM_UI_BY_TYPE));
}

void
fpiStartVarList(void)
{
    if (!currentList("No Plugin on top of stack\n"))
        return;
    // Unlike fpiStartGroup this leaves the prefix alone, so help for parameters inside the list is
    // filed under the enclosing group's names. The list gets its own name only in fpiEndVarList.
    PI_PluginMgr::get()->pushDeclList(new PRM_DeclList);
}

void
fpiDefineVarListGroup(const char *name, const char *label, CPI_DeclareFunc declare)
{
    PRM_DeclList *list = currentList(nullptr);
    if (!list ||
        !validName(name,
                   "Unable to define var list group: '%s' because it contains invalid characters!\n"))
        return;
    // The members come from the plug-in's declare function by way of the manager, so this kind of
    // group needs no start and end calls.
    PRM_DeclList *members = PI_PluginMgr::get()->declareInto(declare);
    list->append(PRM_Decl(PRM_TYPE_STATIC_LIST, 0x3000000, PRM_Name(name, label), members,
                          PRM_UI_BY_TYPE));
}

void
fpiEndVarList(const char *name, const char *label, int flags, int keep)
{
    // The members are whatever was declared since fpiStartVarList. The pointer is taken before the
    // pop, and the list below then becomes the one to append to.
    PRM_DeclList *members = currentList("No plugin on top of the stack\n");
    if (!members ||
        !validName(name, "Unable to add var list end: '%s' because it contains invalid characters!\n"))
        return;
    PI_PluginMgr *mgr = PI_PluginMgr::get();
    mgr->popDeclList();
    PRM_DeclList *list = mgr->getDeclList();
    if (!list)
    {
        // No declaration takes over the members in this case, so they are deleted here.
        // fpiEndGroup differs: it pushes its list back.
        delete members;
        return;
    }
    // The sense is inverted: a keep of zero sets 0x200000, and any other value leaves the bit out.
    unsigned declFlags = translateFlags(flags) | (keep ? 0u : 0x200000u);
    list->append(PRM_Decl(PRM_TYPE_VAR_LIST, declFlags, PRM_Name(name, label), members,
                          PRM_UI_BY_TYPE));
}

void
fpiStartToolbar(void)
{
    PI_PluginMgr *mgr = PI_PluginMgr::get();
    // Only the manager is required, not a current list, so a toolbar can be started where no
    // parameters are being declared.
    if (mgr)
        mgr->pushDeclList(new PRM_DeclList);
}

void
fpiEndToolbar(const char *name, const char *label, int placement, int firstOption,
              int secondOption)
{
    PI_PluginMgr *mgr = PI_PluginMgr::get();
    PRM_DeclList *list = mgr ? mgr->getDeclList() : nullptr;
    if (!list)
        return;
    // Here the list is not handed over: it is popped and deleted below, so addToolbar must have
    // finished with it when it returns. Popping before the delete keeps the manager from holding a
    // dead list as its current one.
    mgr->addToolbar(name, label, placement, firstOption != 0, secondOption != 0, list);
    mgr->popDeclList();
    delete list;
}
