/*
 * Builds a panel of widgets from the declarations of a LUT plug-in and folds the widgets' change
 * events into single events of the panel. Each parameter's value, widget, declaration and
 * remembered value sit together in myParms, which the set, restore, revert and compare methods all
 * work from. Methods that change values add to myPending for each widget event they expect, and
 * onWidgetChange counts these down and tells the panel's listeners at the last one. The entries
 * own the values, so the widgets bound to them have to go first.
 */
#include "DC_Converter.h"

#include "DC_EvalContext.h"
#include "DC_ParmFilePath.h"
#include "DC_ParmMenu.h"
#include "DC_ParmMenuChoices.h"
#include "DC_ParmSlider.h"
#include "OS_Printf.h"
#include "PI_LUT.h"
#include "PI_PluginLUT.h"
#include "PRM_DeclList.h"
#include "SI_AlignedLabel.h"
#include "SI_Looks.h"
#include "UI_Event.h"
#include "UI_LayoutHorizontal.h"
#include "UI_LayoutVertical.h"

#include <cmath>
#include <string>

namespace
{
// Buffers of a viewer tool past the first save under "conversion_b<b>_".
constexpr int theToolRoleBase = 1000;

// Kinds without a number, such as a text, give the fallback.
float
toFloat(const UT_Value &value, float fallback)
{
    switch (value.getType())
    {
    case UT_Value::FLOAT: return value.getFloat();
    case UT_Value::INT: return float(value.getInt());
    case UT_Value::BOOL: return value.getBool() ? 1.0f : 0.0f;
    default: return fallback;
    }
}

int
toInt(const UT_Value &value, int fallback)
{
    switch (value.getType())
    {
    case UT_Value::INT: return value.getInt();
    // Rounds to the nearest integer with halves going up: 2.5 gives 3 and -2.5 gives -2.
    case UT_Value::FLOAT: return int(std::floor(value.getFloat() + 0.5f));
    case UT_Value::BOOL: return value.getBool() ? 1 : 0;
    default: return fallback;
    }
}

// Texts compare as texts (no text equals the empty one); other values as
// UT_Value does.
bool
sameValue(const UT_Value &a, const UT_Value &b)
{
    if (a.getType() == UT_Value::STRING && b.getType() == UT_Value::STRING)
    {
        const char *x = a.getString(), *y = b.getString();
        return std::string(x ? x : "") == std::string(y ? y : "");
    }
    return a == b;
}

// A value from a plug-in in the kind the parameter holds, so that setting
// a float on an integer parameter keeps it an integer.
UT_Value
inKindOf(const UT_Value &value, const UI_Value &current)
{
    // A 2.6 set on an integer parameter becomes 3. Only integers and floats are converted into
    // each other; other kinds pass through as they came.
    if (current.getType() == UT_Value::INT && value.getType() == UT_Value::FLOAT)
        return UT_Value(toInt(value, 0));
    if (current.getType() == UT_Value::FLOAT && value.getType() == UT_Value::INT)
        return UT_Value(float(value.getInt()));
    return value;
}

void
sorry(const char *name)
{
    OSprintf("Sorry type for parameter '%s' is not available for LUT plugins",
             name ? name : "");
}

// Picks out the widgets whose listeners the panel joined. A null feel fails every cast and gives
// false.
bool
isParmWidget(const UI_Feel *feel)
{
    return dynamic_cast<const DC_ParmMenu *>(feel) || dynamic_cast<const DC_ParmSlider *>(feel) ||
           dynamic_cast<const DC_ParmFilePath *>(feel);
}
} // namespace

const MSG_Handlers<DC_Converter> DC_Converter::theHandlers = {
    MSG_Handlers<DC_Converter>::on<&DC_Converter::onWidgetChange>(UI_Event::getTable(),
                                                                  UI_Event::VALUE_CHANGE),
};

DC_Converter::DC_Converter(const char *lutName, int role)
    : SI_Container(true, SI_Looks::NONE,
                   new UI_LayoutVertical(UI_Layout::FILL, 0, 0, 0, false)),
      myLUT(new PI_LUT(lutName)), myAlign(0)
{
    init(role);
}

DC_Converter::DC_Converter(PI_PluginLUT *record, int role)
    : SI_Container(true, SI_Looks::NONE,
                   new UI_LayoutVertical(UI_Layout::FILL, 0, 0, 0, false)),
      myLUT(new PI_LUT(record)), myAlign(0)
{
    init(role);
}

// The context has to exist before buildParms, which hands it to each widget.
void
DC_Converter::init(int role)
{
    myRole = role;
    myPrefix = prefixOf(role);
    myContext = new DC_EvalContext(this, true);
    buildParms();
}

DC_Converter::~DC_Converter()
{
    // This has to come before the children are removed, while the widgets' interfaces can still be
    // reached through the entries.
    for (auto &entry : myParms)
        if (isParmWidget(entry.second.feel))
            entry.second.feel->getInterface().removeListener(getAddress());
    // The widgets are bound to the values and the alignment value, which
    // go with this panel: they go first.
    removeAllChildren();
    for (auto &entry : myParms)
        delete entry.second.value;
    myParms.clear();
    // The widgets were given both the LUT and the context, so these are deleted only after the
    // widgets are gone.
    delete myLUT;
    delete myContext;
}

// Role 0 gives "conversion_", role 1 "reference_conversion_" and role 1002 "conversion_b2_". Roles
// from 2 to 1000 and negative ones have no prefix.
std::string
DC_Converter::prefixOf(int role)
{
    if (role == 0)
        return "conversion_";
    if (role == 1)
        return "reference_conversion_";
    if (role > theToolRoleBase)
        return "conversion_b" + std::to_string(role - theToolRoleBase) + "_";
    return "";
}

// The counterpart of prefixOf for viewer tools: buffer 0 or below shares role 0, and buffer 2
// gives 1002, whose prefix is "conversion_b2_".
int
DC_Converter::toolRole(int buffer)
{
    return buffer <= 0 ? 0 : theToolRoleBase + buffer;
}

const char *
DC_Converter::getLutName() const
{
    const char *name = myLUT && myLUT->getPlugin() ? myLUT->getPlugin()->getName() : nullptr;
    return name ? name : "";
}

// Gives null for a null or unknown key. A file parameter is found under its name with ".file_id"
// added, not under the bare name.
UI_Feel *
DC_Converter::findParmFeel(const char *key) const
{
    auto it = key ? myParms.find(key) : myParms.end();
    return it == myParms.end() ? nullptr : it->second.feel;
}

// --- Building --------------------------------------------------------------

void
DC_Converter::buildParms()
{
    PI_PluginLUT *record = myLUT ? myLUT->getPlugin() : nullptr;
    // Without a plug-in record the panel stays empty, and the methods that walk myParms find
    // nothing to do.
    if (!record)
        return;
    const PRM_DeclList &decls = record->getDeclarations();
    for (int i = 0; i < decls.entries(); ++i)
    {
        const PRM_Decl &decl = decls(i);
        const char *name = decl.getName().buffer();
        const char *label = decl.getLabel().isEmpty() ? name : decl.getLabel().buffer();
        if (!name)
            continue;
        switch (decl.getUserType())
        {
        case PRM_UI_MENU: addMenu(decl, label); break;
        case PRM_UI_BY_TYPE:
            // Only integers and floats get a slider. Another base type is reported and gets
            // neither widget nor entry, so setParmValue returns false for it.
            if (decl.getBaseType() == PRM_TYPE_INT)
                addSlider(decl, label, true);
            else if (decl.getBaseType() == PRM_TYPE_FLOAT)
                addSlider(decl, label, false);
            else
                sorry(name);
            break;
        case PRM_UI_FILE_PATH: addFile(decl, label); break;
        default: sorry(name); break;
        }
    }
}

void
DC_Converter::addMenu(const PRM_Decl &decl, const char *label)
{
    auto *row = new SI_Container(true, SI_Looks::NONE,
                                 new UI_LayoutHorizontal(UI_Layout::TOP, 0, 0, 0, false));
    auto *choices = new DC_ParmMenuChoices(decl.getChoices());
    const UT_Value def = decl.getDefault().getValue();
    // The menu shows its declared item, so that an untouched menu is no
    // change and a saved choice can come back.
    const int item = toInt(def, 0);
    // With three items a default of 2 is set, while 3 is ignored and the choices keep the value
    // they started with.
    if (item > 0 && item < int(choices->getItems().size()))
        choices->setInt(item);
    auto *menu = new DC_ParmMenu(myLUT, myContext, nullptr, decl.getName().buffer(), label,
                                 choices, def);
    menu->getInterface().addListener(getAddress());
    row->addChild(new SI_AlignedLabel(label, &myAlign, SI_Looks::LABEL, UI_Layout::LEFT));
    row->addChild(menu);
    addChild(row);
    DC_ParmEntry &entry = myParms[decl.getName().buffer()];
    entry.value = choices;
    entry.feel = menu;
    // The entry points to the declaration and does not copy it, so the declaration must live as
    // long as the entry is used.
    entry.decl = &decl;
}

void
DC_Converter::addSlider(const PRM_Decl &decl, const char *label, bool integer)
{
    const UT_Value def = decl.getDefault().getValue();
    float min = 0.0f, max = 1.0f;
    // Each end falls back separately: with no range the slider runs from 0 to 1, and a range whose
    // maximum is not a number still keeps its own minimum.
    if (const PRM_DeclRange *range = decl.getRange())
    {
        min = toFloat(range->getMin(), min);
        max = toFloat(range->getMax(), max);
    }
    // The type given here is the parameter's kind from now on, and inKindOf converts later values
    // to match it. An integer slider with a default of 1.5 starts at 2.
    UI_Value *value = integer ? new UI_Value(toInt(def, 0)) : new UI_Value(toFloat(def, 0.0f));
    auto *slider = new DC_ParmSlider(myLUT, myContext, nullptr,
                                     SI_Looks::lookOf(SI_Looks::SLIDER_BUTTON), &myAlign,
                                     decl.getName().buffer(), label, value, def, min, max,
                                     integer);
    slider->getInterface().addListener(getAddress());
    addChild(slider);
    DC_ParmEntry &entry = myParms[decl.getName().buffer()];
    entry.value = value;
    entry.feel = slider;
    entry.decl = &decl;
}

void
DC_Converter::addFile(const PRM_Decl &decl, const char *label)
{
    auto *file = new UI_Value("");
    auto *manager = new UI_Value("filemanager");
    auto *widget = new DC_ParmFilePath(myLUT, myContext, &myAlign, decl.getName().buffer(),
                                       label, file, manager);
    widget->getInterface().addListener(getAddress());
    addChild(widget);
    const std::string name = decl.getName().buffer();
    // One widget stands behind two entries, but only the ".file_id" one holds it. Loops over the
    // widgets therefore meet it once, and its change is counted once.
    DC_ParmEntry &id = myParms[name + ".file_id"];
    id.value = file;
    id.feel = widget;
    id.decl = widget->getFileIdDecl();
    DC_ParmEntry &mgr = myParms[name + ".file_mgr"];
    mgr.value = manager;
    mgr.decl = widget->getFileMgrDecl();
}

// --- Values ----------------------------------------------------------------

void
DC_Converter::announce(DC_ParmEntry &entry, UI_Object *source)
{
    entry.value->changed(source, UI_VALUE_CHANGED);
    // Only a widget answers with an event to fold; the file manager of a
    // file parameter has none.
    if (entry.feel)
        ++myPending;
}

// Takes the present values as the baseline, which restoreValues brings back and hasChanges
// compares with the defaults.
void
DC_Converter::rememberValues()
{
    for (auto &entry : myParms)
        if (entry.second.value)
            entry.second.remembered = entry.second.value->getValue();
}

void
DC_Converter::restoreValues()
{
    // Counting starts afresh, so the events expected from here on are those of this restore alone.
    myPending = 0;
    for (auto &entry : myParms)
    {
        DC_ParmEntry &parm = entry.second;
        // An undefined type marks a parameter that has not been remembered yet; it keeps its
        // present value.
        if (!parm.value || parm.remembered.getType() == UT_Value::UNDEFINED)
            continue;
        parm.value->setValue(parm.remembered);
        // Announced even when the value is the same as before, so each restored parameter that has
        // a widget adds one to the count.
        announce(parm, this);
    }
}

// The result tells whether the parameter exists, not whether it changed: setting an equal value
// returns true and announces nothing. The count is not reset here, so several calls in a row fold
// into one event.
bool
DC_Converter::setParmValue(const char *key, const UT_Value &value)
{
    auto it = key ? myParms.find(key) : myParms.end();
    if (it == myParms.end() || !it->second.value)
        return false;
    DC_ParmEntry &entry = it->second;
    const UT_Value wanted = inKindOf(value, *entry.value);
    if (!sameValue(wanted, entry.value->getValue()))
    {
        entry.value->setValue(wanted);
        announce(entry, nullptr);
    }
    return true;
}

void
DC_Converter::enableParm(const char *key, bool enable)
{
    UI_Feel *feel = findParmFeel(key);
    if (!feel)
        return;
    feel->setEnabled(enable);
    // A closed widget just takes the flag, and no redraw is asked for.
    if (feel->isOpen())
        feel->refresh(UI_REFRESH_POSTED);
}

void
DC_Converter::revertToDefaults()
{
    myPending = 0;
    for (auto &entry : myParms)
    {
        UI_Feel *feel = entry.second.feel;
        bool changed = false;
        if (auto *menu = dynamic_cast<DC_ParmMenu *>(feel))
            changed = menu->revertToDefault();
        else if (auto *slider = dynamic_cast<DC_ParmSlider *>(feel))
            changed = slider->revertToDefault();
        else if (auto *path = dynamic_cast<DC_ParmFilePath *>(feel))
            changed = path->revertToDefault();
        // Only widgets that report a change are counted. Counting an unchanged one would leave
        // myPending too high, and a later edit by the user would be swallowed.
        if (changed)
            ++myPending;
    }
}

// Looks at the remembered values and not at the live ones. With a default of 0 and a remembered 0,
// a slider moved to 5 is no change until rememberValues is called.
bool
DC_Converter::hasChanges() const
{
    for (const auto &entry : myParms)
    {
        const DC_ParmEntry &parm = entry.second;
        if (parm.decl && parm.remembered.getType() != UT_Value::UNDEFINED &&
            !sameValue(parm.remembered, parm.decl->getDefault().getValue()))
            return true;
    }
    return false;
}

// --- Folding ---------------------------------------------------------------

MSG_Message *
DC_Converter::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return SI_Container::handleMessage(msg); });
}

bool
DC_Converter::onWidgetChange(const UI_Event &event)
{
    // An event that carries a callback is not folded and leaves the count as it is.
    if (event.getCallback())
        return false;
    // With three events pending, the first two bring the count to 2 and 1 and are swallowed; the
    // third brings it to 0 and goes on to the post below. With none pending, as for an edit by the
    // user, the event is passed on at once.
    if (myPending > 0 && --myPending > 0)
        return true;
    // Listeners get the panel as the source, not the single widget, so they have to ask the panel
    // which values changed.
    auto *folded = new UI_Event(this, nullptr, nullptr, nullptr, UI_Event::VALUE_CHANGE,
                                UI_VALUE_CHANGED);
    getInterface().postToListeners(folded);
    return true;
}
