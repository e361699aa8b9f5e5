// Host functions through which plug-ins declare their own preferences and
// read and write any preference value by its path.

#include "PI_HostFunctions.h"
#include "PRM_DeclRange.h"
#include "PREF_Group.h"
#include "PREF_Manager.h"
#include "PREF_Template.h"
#include "PREF_Value.h"
#include "UT_CharString.h"
#include "UT_Color.h"

#include <cstring>
#include <string>

namespace
{
// Gives null for a null path, a missing preference manager or whatever the manager itself does not
// find. Callers treat these alike and answer 0, so a plug-in cannot tell an unknown path from
// preferences that are not available.
PREF_Value *
findValue(const char *path)
{
    PREF_Manager *prefs = PREF_Manager::get();
    return prefs && path ? prefs->findValue(path) : nullptr;
}

// Copies at most size - 1 characters and ends the text inside the buffer;
// a buffer without room for the end gets nothing.
bool
copyText(char *buffer, int size, const UT_CharString &text)
{
    if (!buffer || size < 1)
        return false;
    const char *from = text.buffer() ? text.buffer() : "";
    // Needs the size test above: size - 1 must not be negative when it becomes unsigned. With size
    // 4 the text "plate" is stored as "pla" plus the end, and the caller is still told true.
    size_t length = std::min(strlen(from), size_t(size - 1));
    memcpy(buffer, from, length);
    buffer[length] = '\0';
    return true;
}
} // namespace

// A null or empty path is reported through fpiError, while a missing preference manager is passed
// over silently.
void
fpiAddPreferenceGroup(const char *path)
{
    if (!path || !*path)
    {
        fpiError("Empty preference group name specified");
        return;
    }
    if (PREF_Manager *prefs = PREF_Manager::get())
        prefs->createGroup(path);
}

// Checks the name, finds or makes the group, refuses a duplicate name, translates the two codes
// and then adds the item. An empty value name is reported, but an empty group path ends the call
// without a message.
void
fpiAddPreferenceValue(const char *groupPath, const char *name, const char *help,
                      const char *def, int dataType, int uiKind)
{
    if (!name || !*name)
    {
        fpiError("Empty preference value name specified");
        return;
    }
    PREF_Manager *prefs = PREF_Manager::get();
    if (!groupPath || !*groupPath || !prefs)
        return;
    // The group need not have been declared with fpiAddPreferenceGroup first, because the path is
    // created here as well.
    PREF_Group *group = prefs->createGroup(groupPath);
    if (!group)
        return;
    // Children are compared by exact text, so "Size" and "size" count as two names. A child
    // without a name is skipped, since strcmp must not be given null.
    for (auto it = group->childBegin(); it != group->childEnd(); ++it)
    {
        const char *existing = (*it)->getName();
        if (existing && strcmp(existing, name) == 0)
        {
            fpiError((std::string("Preference name '") + name + "' already exists").c_str());
            return;
        }
    }
    // Codes 0 to 4 are used directly as template types, so the plug-in interface depends on those
    // template numbers staying as they are. Only 5 is translated, to COLOR. Any other code ends
    // the call before an item is made.
    int type;
    if (dataType >= 0 && dataType <= 4)
        type = dataType;
    else if (dataType == 5)
        type = PREF_Template::COLOR;
    else
    {
        fpiError("Unknown preference data type specified");
        return;
    }
    // Indexed by uiKind: 0 gives FLAGS_NONE, 1 gives 0, 2 gives 1 and 3 gives 2. An unknown kind
    // is reported, but unlike an unknown data type it does not stop the call: the value is still
    // added with FLAGS_NONE.
    static const int theInterfaceCodes[] = {PREF_Template::FLAGS_NONE, 0, 1, 2};
    int flags = PREF_Template::FLAGS_NONE;
    if (uiKind >= 0 && uiKind <= 3)
        flags = theInterfaceCodes[uiKind];
    else
        fpiError("Unknown preference UI Type specified");
    // The default is handed over as text whatever the data type is, and a null default becomes
    // empty text.
    PREF_Template tmpl(name, help, type, PRM_DeclDefault(UT_Value(def ? def : "")),
                       PRM_DeclRange(), flags);
    group->addItem(tmpl);
}

int
fpiGetPreferenceString(char *buffer, int size, const char *path)
{
    PREF_Value *value = findValue(path);
    UT_CharString text;
    if (!value || !buffer || !value->getString(text))
        return 0;
    return copyText(buffer, size, text) ? 1 : 0;
}

// The condition groups as one chain before the question mark, so the value is asked only once both
// pointers are known to be non-null.
int
fpiGetPreferenceInt(int *out, const char *path)
{
    PREF_Value *value = findValue(path);
    return value && out && value->getInt(*out) ? 1 : 0;
}

int
fpiGetPreferenceFloat(float *out, const char *path)
{
    PREF_Value *value = findValue(path);
    return value && out && value->getFloat(*out) ? 1 : 0;
}

int
fpiGetPreferenceBool(int *out, const char *path)
{
    PREF_Value *value = findValue(path);
    // Read into a local bool because the plug-in's variable is an int. It is written only after
    // success, so a failed call leaves it unchanged.
    bool flag = false;
    if (!value || !out || !value->getBool(flag))
        return 0;
    *out = flag ? 1 : 0;
    return 1;
}

int
fpiGetPreferenceColor(float *red, float *green, float *blue, const char *path)
{
    PREF_Value *value = findValue(path);
    UT_Color color;
    if (!value || !red || !green || !blue || !value->getColor(color))
        return 0;
    // Must come before getValue, so that the three numbers handed out are red, green and blue even
    // if the colour was held in another model.
    color.toRGB();
    color.getValue(*red, *green, *blue);
    return 1;
}

int
fpiGetPreferenceFile(char *first, int firstSize, char *second, int secondSize,
                     const char *path)
{
    PREF_Value *value = findValue(path);
    UT_CharString file, manager;
    if (!value || !first || !second || !value->getPathWithManager(file, manager))
        return 0;
    // The first buffer is filled before the second is tried. If secondSize is 0, the result is 0
    // although the first buffer has already been overwritten.
    if (!copyText(first, firstSize, file) || !copyText(second, secondSize, manager))
        return 0;
    return 1;
}

// Null text is stored as empty text rather than refused, so passing null clears the value.
int
fpiSetPreferenceString(const char *path, const char *text)
{
    PREF_Value *value = findValue(path);
    return value && value->setString(text ? text : "") ? 1 : 0;
}

int
fpiSetPreferenceInt(const char *path, int number)
{
    PREF_Value *value = findValue(path);
    return value && value->setInt(number) ? 1 : 0;
}

int
fpiSetPreferenceFloat(const char *path, float number)
{
    PREF_Value *value = findValue(path);
    return value && value->setFloat(number) ? 1 : 0;
}

int
fpiSetPreferenceBool(const char *path, int flag)
{
    PREF_Value *value = findValue(path);
    return value && value->setBool(flag != 0) ? 1 : 0;
}

int
fpiSetPreferenceColor(const char *path, float red, float green, float blue)
{
    PREF_Value *value = findValue(path);
    return value && value->setColor(UT_Color(UT_Color::RGB, red, green, blue)) ? 1 : 0;
}

// Either part may be null and is then stored as empty text; both are set in one call, so it is not
// possible to keep the old value of one by passing null.
int
fpiSetPreferenceFile(const char *path, const char *first, const char *second)
{
    PREF_Value *value = findValue(path);
    return value && value->setPathWithManager(first ? first : "", second ? second : "") ? 1 : 0;
}
