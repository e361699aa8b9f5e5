/*
 * Turns the parameter declarations of a plug-in's toolbar into a docked row of controls and
 * connects them to the plug-in's overlay. create() finds the toolbar registered for a creator,
 * makes the strip, gives it a context and then builds the controls, in that order because building
 * does nothing without a context. Changes of watched values arrive in invoke(), which passes them
 * to the context; button presses arrive in the static runButton(), which calls the plug-in's
 * function. Both finish by refreshing the canvas if the overlay is present in the viewer.
 */
#include "IV_DockPlugin.h"

#include "DC_ParmButton.h"
#include "DC_ParmIconButton.h"
#include "DC_ParmMenu.h"
#include "DC_ParmMenuChoices.h"
#include "DOCK_ChildCreator.h"
#include "IV_Dock.h"
#include "IV_DockPluginContext.h"
#include "IV_DockScrollArea.h"
#include "IV_Notify.h"
#include "IV_OverlayCreator.h"
#include "IV_PluginObject.h"
#include "IV_State.h"
#include "OS_Printf.h"
#include "PI_ContextScope.h"
#include "PI_OpScope.h"
#include "PI_Overlay.h"
#include "PI_PluginOverlay.h"
#include "PI_ToolbarInfo.h"
#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "SI_AlignedLabel.h"
#include "SI_ButtonStrip.h"
#include "SI_Container.h"
#include "SI_IconButton.h"
#include "SI_Looks.h"
#include "UI_Button.h"
#include "UI_ButtonStrip.h"
#include "UI_LayoutHorizontal.h"
#include "UI_Value.h"

#include <cmath>
#include <cstring>

namespace {

// The declaration's label, or its name when the label is empty.
const char *
shownLabel(const PRM_Decl &decl)
{
    const char *label = decl.getLabel().buffer();
    return label && *label ? label : (decl.getName().buffer() ? decl.getName().buffer() : "");
}

// Float defaults are rounded to the nearest whole number with halves going up: 2.5 gives 3 and
// -2.5 gives -2. A default that is neither int nor float counts as 0.
int
defaultInt(const PRM_Decl &decl)
{
    const UT_Value def = decl.getDefault().getValue();
    if (def.getType() == UT_Value::INT)
        return def.getInt();
    if (def.getType() == UT_Value::FLOAT)
        return int(std::floor(def.getFloat() + 0.5f));
    return 0;
}

// Null when the declaration has no choices, so callers must test the result before reading items.
const PRM_NameList *
choicesOf(const PRM_Decl &decl)
{
    return decl.getChoices() ? decl.getChoices()->getItems(nullptr, nullptr) : nullptr;
}

// "overlay_<plug-in>.<parameter>": the key of a toolbar parameter's help
// and of a button's function.
std::string
overlayKey(const PI_PluginOverlay *plugin, const char *name)
{
    return std::string("overlay_") + (plugin->getName() ? plugin->getName() : "") + "." +
           (name ? name : "");
}

UI_Container *
horizontalRow(int lookKind)
{
    return new SI_Container(true, lookKind,
                            new UI_LayoutHorizontal(UI_Layout::TOP, 0, 0, 0, false));
}

} // namespace

const MSG_Handlers<IV_DockPlugin> IV_DockPlugin::theHandlers = {
    MSG_Handlers<IV_DockPlugin>::onThenBase<&IV_DockPlugin::onViewerNotify>(
        IV_Notify::getTable(), IV_Notify::CURRENT_TIME),
};

IV_DockPlugin::IV_DockPlugin(DOCK_ChildCreator *creator, const char *name, DOCK_Dock *dock,
                             PI_PluginOverlay *plugin, const char *tag)
    : IV_DockChild(creator, name, dock, horizontalRow(SI_Looks::PANEL)), myPlugin(plugin),
      myLabelValue(new UI_Value(0)), myTag(tag ? tag : "")
{
    if (myPlugin)
    {
        // The toolbar is matched by tag among the plug-in's own toolbars. Without a match
        // buildControls() finds no declarations and the strip stays empty.
        myInstance = new PI_Overlay(myPlugin);
        for (const PI_ToolbarInfo *toolbar : myPlugin->getToolbars())
            if (toolbar && myTag == toolbar->getName())
                myToolbar = toolbar;
    }
}

IV_DockPlugin::~IV_DockPlugin()
{
    // Interests are dropped first, while the watched values still exist, so that nothing done
    // during the teardown below can call back into invoke().
    for (UI_Value *value : myWatched)
        value->removeInterest(this);
    // The controls go before the values they show.
    if (UI_Container *contents = getContents())
        while (contents->getNumChildren() > 0)
        {
            UI_Feel *child = contents->getChildren().back();
            contents->removeChild(child);
            delete child;
        }
    // The instance and contexts outlive the controls because menu controls were handed pointers to
    // both. The label value goes last for the same reason: the row labels share it.
    delete myInstance;
    delete myContext;
    delete myOperationContext;
    delete myLabelValue;
}

MSG_Message *
IV_DockPlugin::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return IV_DockChild::handleMessage(msg); });
}

void
IV_DockPlugin::onViewerNotify(const IV_Notify &)
{
    if (getState() && myContext)
        myContext->setTime(getState()->getCurrentTime());
}

void
IV_DockPlugin::updateChildBar()
{
    IV_DockChild::updateChildBar();
}

void
IV_DockPlugin::createContext()
{
    setContext(new IV_DockPluginContext(getState()));
}

void
IV_DockPlugin::setContext(IV_DockPluginContext *context)
{
    // The strip owns its context: a replaced one is deleted, while passing the current one again
    // keeps it. The context has to be set before buildControls(), which passes the pointer on to
    // the menus.
    if (context != myContext)
        delete myContext;
    myContext = context;
    if (myContext && getState())
        myContext->setTime(getState()->getCurrentTime());
}

void
IV_DockPlugin::clearBusy()
{
}

void
IV_DockPlugin::setOperationContext(PI_EvalContext *context)
{
    // Ownership works as in setContext(). The pointer is put in scope around parameter changes and
    // button functions.
    if (context != myOperationContext)
        delete myOperationContext;
    myOperationContext = context;
}

void
IV_DockPlugin::buildControls()
{
    // addControl() uses the context without testing it, so this check is what guards it.
    const PRM_DeclList *decls = myToolbar ? myToolbar->getDeclarations() : nullptr;
    if (!decls || !myContext)
        return;
    for (int i = 0; i < decls->entries(); ++i)
        addControl((*decls)(i));
    // setContext() gave the time before any parameter was registered; it is given again now that
    // they are.
    if (getState())
        myContext->setTime(getState()->getCurrentTime());
}

const char *
IV_DockPlugin::helpTag(const PRM_Decl &decl)
{
    if (!myInstance || !myPlugin)
        return nullptr;
    // The key is kept in the strip because the caller gets a bare pointer, which would dangle if
    // it pointed into the temporary string.
    myHelpTags.push_back(overlayKey(myPlugin, decl.getName().buffer()));
    return myHelpTags.back().c_str();
}

UI_Feel *
IV_DockPlugin::row(const PRM_Decl &decl, UI_Feel *control)
{
    UI_Container *line = horizontalRow(SI_Looks::NONE);
    // A parameter flagged as being its own label gets no label in front; the control then stands
    // alone in its row.
    if (!(decl.getFlags() & PRM_FLAG_LABEL_IS_VALUE))
        line->addChild(new SI_AlignedLabel(shownLabel(decl), myLabelValue, SI_Looks::LABEL,
                                           UI_Layout::LEFT));
    line->addChild(control);
    return line;
}

void
IV_DockPlugin::addControl(const PRM_Decl &decl)
{
    // Three results come out of the switch: the control registered with the context, the widget
    // put in the strip (often a labelled row around the control), and the value that holds the
    // parameter. A null control means the type is unsupported.
    const char *name = decl.getName().buffer() ? decl.getName().buffer() : "";
    UI_Feel *control = nullptr;
    UI_Feel *shown = nullptr;
    UI_Value *value = nullptr;
    // Each watched value is also recorded, so that the destructor can remove the interest. Menus
    // and buttons are not watched here: a menu receives the instance and context itself, and
    // buttons go through runButton().
    auto watch = [&](UI_Value *v) {
        v->addInterest(this, static_cast<UI_EventMethod>(&IV_DockPlugin::invoke));
        myWatched.push_back(v);
        return v;
    };
    switch (decl.getUserType())
    {
    case PRM_UI_ICON_TOGGLE:
    {
        value = watch(new UI_Value(defaultInt(decl)));
        auto *button = new SI_IconButton(shownLabel(decl), nullptr, UI_Button::TOGGLE,
                                         SI_Looks::TOGGLE, 0, 0, 2, 1);
        button->setValue(value);
        // The button already carries the label, so it is shown without a row.
        control = shown = button;
        break;
    }
    case PRM_UI_MENU:
    {
        auto *choices = new DC_ParmMenuChoices(decl.getChoices());
        const UT_Value def = decl.getDefault().getValue();
        const int item = defaultInt(decl);
        // Only an index inside the list is applied: with three items a default of 2 is set, while
        // 0 or 3 leaves the choices as they were built.
        if (item > 0 && item < int(choices->getItems().size()))
            choices->setInt(item);
        value = choices;
        control = new DC_ParmMenu(myInstance, myContext, nullptr, name, shownLabel(decl),
                                  choices, def);
        shown = row(decl, control);
        break;
    }
    case PRM_UI_RADIO_STRIP:
    case PRM_UI_RADIO_STRIP_ICONS:
    {
        // The strip and its buttons share this one value, so a selection raises a single parameter
        // change.
        value = watch(new UI_Value(defaultInt(decl)));
        auto *strip = new SI_ButtonStrip(UI_ButtonStrip::ONE_OF, nullptr, SI_Looks::BUTTON, false);
        strip->setValue(value);
        const PRM_NameList *items = choicesOf(decl);
        for (size_t i = 0; items && i < items->size(); ++i)
        {
            const PRM_Name &item = (*items)[i];
            const UT_CharString &text =
                item.getLabel().length() ? item.getLabel() : item.getName();
            // Icon buttons are given the item's name, text buttons its label, or its name when the
            // label is empty.
            if (decl.getUserType() == PRM_UI_RADIO_STRIP_ICONS)
                strip->addIconButton(item.getName().buffer(), nullptr, UI_Button::SELECT, 37,
                                     value, 0, 0);
            else
                strip->addButton(text.buffer(), nullptr, UI_Button::SELECT, 37, value, 0, 0);
        }
        control = strip;
        shown = row(decl, control);
        break;
    }
    case PRM_UI_ICON_CALLBACK:
    {
        // For this type the default is not a number but the string handed to the button as its
        // icon; a default of another type gives an empty one.
        value = new UI_Value(0);
        const UT_Value icon = decl.getDefault().getValue();
        const char *set = icon.getType() == UT_Value::STRING && icon.getString()
                              ? icon.getString()
                              : "";
        auto *button = new DC_ParmIconButton(name, set, SI_Looks::BUTTON, &IV_DockPlugin::runButton,
                                             getAddress());
        button->setValue(value);
        control = button;
        shown = row(decl, control);
        break;
    }
    case PRM_UI_BY_TYPE:
        // Of the parameters without a special look only buttons are supported; others leave the
        // control null and are reported below.
        if (decl.getBaseType() == PRM_TYPE_BUTTON)
        {
            value = new UI_Value(0);
            auto *button = new DC_ParmButton(name, shownLabel(decl), SI_Looks::BUTTON,
                                             &IV_DockPlugin::runButton, getAddress());
            button->setValue(value);
            control = button;
            shown = row(decl, control);
        }
        break;
    default: break;
    }
    if (!control)
    {
        // Only this parameter is skipped; buildControls() goes on with the next one.
        OSprintf("Can't add this type of parameter to toolbars");
        return;
    }
    if (const char *tag = helpTag(decl))
        control->setHelpTag(tag);
    myContext->addParm(name, control, value);
    getContents()->addChild(shown);
}

void
IV_DockPlugin::invoke(UI_Event *change)
{
    if (!change || !myContext || !myInstance)
        return;
    {
        // The inner block ends both scopes before the overlay is refreshed. The changed value
        // itself is what tells the context which parameter is meant.
        PI_OpScope op(getEvalOp());
        PI_ContextScope operation(myOperationContext);
        myContext->notifyParm(myInstance, change->getValue());
    }
    refreshOverlay();
}

void
IV_DockPlugin::refreshOverlay() const
{
    IV_Dock *viewer = getViewerDock();
    IV_OverlayCreator *creator =
        viewer && myPlugin ? IV_PluginObject::findOverlayCreator(myPlugin->getName()) : nullptr;
    // A derived viewer registers the plug-in's type itself.
    if (!creator && viewer && myPlugin)
        creator = IV_OverlayCreator::find(myPlugin->getName());
    // A creator is looked up only when there is a viewer, so the viewer needs no test of its own
    // here. A viewer that does not have the overlay is not redrawn.
    if (creator && viewer->findOverlay(creator))
        if (IV_DockScrollArea *canvas = viewer->getCanvas())
            canvas->refresh(UI_REFRESH_POSTED);
}

void
IV_DockPlugin::runButton(const MSG_Address &address, const char *name, const UT_Frame &time)
{
    // The button holds the strip's address, not a pointer, so the strip is looked up at each press
    // and the press is dropped if none is found.
    auto *strip = dynamic_cast<IV_DockPlugin *>(UI_Object::lookup(address));
    if (!strip)
        return;
    CPI_ButtonFunc function = nullptr;
    if (strip->myContext && strip->myInstance && strip->myPlugin)
    {
        // The function is found under the same key form as the help tags, so the button's name
        // must be the parameter's name.
        const std::string key = overlayKey(strip->myPlugin, name);
        function = strip->myPlugin->findButton(UT_CharString(key.c_str()));
    }
    if (!function)
        return;
    {
        PI_OpScope op(strip->getEvalOp());
        PI_ContextScope operation(strip->myOperationContext);
        // Unlike in invoke(), the strip's own context is put in scope too, inside the operation
        // context, and leaves scope before it.
        PI_ContextScope evaluation(strip->myContext);
        // The function receives the time as a whole frame: 12.4 becomes 12 and 12.5 becomes 13.
        function(strip->getTag(), name ? name : "", std::floor(float(time) + 0.5f),
                 strip->myInstance->getPrivateData());
    }
    strip->refreshOverlay();
}

DOCK_Child *
IV_DockPlugin::create(DOCK_ChildCreator *creator, const char *name, DOCK_Dock *dock, bool)
{
    // The creator pointer identifies the toolbar. A creator that is not registered there yields
    // null, so callers must expect no child.
    for (const auto &entry : IV_PluginObject::getToolbars())
        if (entry.second.creator == creator)
        {
            auto *strip = new IV_DockPlugin(creator, name, dock, entry.second.plugin,
                                            entry.second.tag.c_str());
            strip->createContext();
            strip->clearBusy();
            strip->buildControls();
            return strip;
        }
    return nullptr;
}
