#ifndef SI_State_h
#define SI_State_h

#include "UI_Object.h"
#include "UT_Value.h"

#include <memory>
#include <vector>

class IM_Region;
class MSG_Address;
class OS_Stream;
class SI_DynMenuList;
class UI_Action;
class UI_ActionSetValue;
class UI_ActionToggleValue;
class UI_ValueHolders;
class UT_CharString;
class UT_FrameRange;

// The saved view state of an editor view: its settings (toggles, zooms,
// offsets, chosen entries, rectangles, frame ranges) written as lines
// "name: values;" for the settings that differ from their defaults, and
// changed back by the toggle_value, set_value, increment_value and
// decrement_value actions that saved lines become when they are read.
// Listeners hear "state_changed" when a setting changed and
// "state_deleted" when the state goes.
//
// The static writers and readers are the whole line format: a derived
// state calls one writer per setting in a fixed order from saveState,
// stopping at the first that fails, and one row per setting name in its
// table of UI_ValueName rows (addValueHolders), each row calling the reader
// of its setting with a null name; when a reader changed something it takes over the new values and
// calls sendNotify with its own address and STATE_CHANGED.
//
// A line is indented by two blanks per nesting level; multi-value lines
// repeat the indentation after each blank between two values.
class SI_State : public UI_Object
{
public:
    SI_State();
    // Tells every listener "state_deleted" at once, then goes as any
    // toolkit object does.
    ~SI_State() override;

    void addListener(const MSG_Address &listener);
    void removeListener(const MSG_Address &listener);

    // Delivers an "si_notify" of the sub type (SI_Notify::STATE_CHANGED or
    // STATE_DELETED), sent by the state, at once to every listener except
    // skip.
    virtual void sendNotify(const MSG_Address &skip, int kind);
    // Writes the state's lines at the level; false when the stream failed,
    // with the lines before kept. The base writes nothing.
    virtual bool saveState(int level, OS_Stream &os);
    // Whether the action named one of the state's settings, taken by the
    // holders addValueHolders registers, for a state outside a dock (a
    // dock registers them in its own holders and asks those).
    bool handleToggle(const UI_ActionToggleValue &action);
    bool handleSetValue(const UI_ActionSetValue &action);
    // Registers the state's rows and holders of named values, each with
    // the state's address as its owner; the base has none.
    virtual void addValueHolders(UI_ValueHolders &holders);

    // Writers: the line, unless the value equals the default (floats
    // within 0.00001, taken as single precision). True when no line was
    // needed or it was written without a stream error.
    static bool saveBool(int level, OS_Stream &os, const char *name, bool value, bool def);
    static bool saveInt(int level, OS_Stream &os, const char *name, int value, int def);
    static bool saveInt2(int level, OS_Stream &os, const char *name, int a, int b, int defA,
                         int defB);
    // "%g".
    static bool saveFloat(int level, OS_Stream &os, const char *name, float value, float def);
    static bool saveFloat2(int level, OS_Stream &os, const char *name, float a, float b,
                           float defA, float defB);
    static bool saveFloat4(int level, OS_Stream &os, const char *name, float a, float b,
                           float c, float d, float defA, float defB, float defC, float defD);
    // Between double quotes, with a quote, backslash, tab or line end
    // escaped as the file format's strings are, so that the reader gives
    // back the same text. A null value or default always writes; null is
    // written as two double quotes.
    static bool saveString(int level, OS_Stream &os, const char *name, const char *value,
                           const char *def);
    // The label of the chosen item, quoted as a text is; left out when the
    // chosen index is the default.
    static bool saveMenu(int level, OS_Stream &os, const char *name, SI_DynMenuList &menu,
                         int def);
    // x, y, width, height.
    static bool saveRect(int level, OS_Stream &os, const char *name, const IM_Region &value,
                         const IM_Region &def);
    // The first and the last frame with 8 decimals each.
    static bool saveFrameRange(int level, OS_Stream &os, const char *name,
                               const UT_FrameRange &value, const UT_FrameRange &def);
    // "name:" and each value after a blank in its file form without its
    // type; an empty list is "name:;".
    static bool saveValues(int level, OS_Stream &os, const char *name,
                           const std::vector<UT_Value> &values,
                           const std::vector<UT_Value> &defaults);

    // Readers: true when the action names the setting (any name for a null
    // one: a row of its name took the action), whether or not it changed
    // anything; changed is set when the member changed and never
    // cleared. Arguments that do not fit (count, kind, a text that is no
    // number) change nothing.
    static bool toggleBool(const UI_ActionToggleValue &action, const char *name, bool &member,
                           bool &changed);
    static bool setInt(const UI_ActionSetValue &action, const char *name, int &member,
                       bool &changed);
    static bool setFloat(const UI_ActionSetValue &action, const char *name, float &member,
                         bool &changed);
    static bool setInt2(const UI_ActionSetValue &action, const char *name, int &a, int &b,
                        bool &changed);
    static bool setFloat2(const UI_ActionSetValue &action, const char *name, float &a, float &b,
                          bool &changed);
    static bool setFloat4(const UI_ActionSetValue &action, const char *name, float &a,
                          float &b, float &c, float &d, bool &changed);
    static bool setString(const UI_ActionSetValue &action, const char *name,
                          UT_CharString &member, bool &changed);
    // The first item whose label is the text becomes the choice; a label
    // the menu no longer has leaves it unchanged.
    static bool setMenu(const UI_ActionSetValue &action, const char *name, SI_DynMenuList &menu,
                        bool &changed);
    static bool setRect(const UI_ActionSetValue &action, const char *name, IM_Region &member,
                        bool &changed);
    static bool setFrameRange(const UI_ActionSetValue &action, const char *name,
                              UT_FrameRange &member, bool &changed);
    static bool setValues(const UI_ActionSetValue &action, const char *name,
                          std::vector<UT_Value> &member, bool &changed);

    // The action a saved line comes back as: a lone "true" or "false" a
    // toggle_value that sets or clears the name, anything else a set_value
    // with every word as a text value. The caller owns the action.
    static UI_Action *actionForLine(const char *name, const std::vector<const char *> &words);

};

#endif
