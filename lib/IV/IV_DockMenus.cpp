// The viewer dock's menus and window requests: the overlay toggles of the
// context menu, the Window menu of the viewer's strips, the overlays asked
// for by window requests, and the children an overlay type opens with it.

#include "IV_Dock.h"

#include "DOCK_Child.h"
#include "DOCK_ChildCreator.h"
#include "IV_DockAreaTools.h"
#include "IV_DockStripFlipbook.h"
#include "IV_DockStripMain.h"
#include "IV_DockStripWipe.h"
#include "IV_OverlayCreator.h"
#include "IV_PluginObject.h"
#include "SI_MenuStrip.h"
#include "UI_Button.h"
#include "UI_WindowActionOpen.h"
#include "UI_WindowActionTarget.h"
#include "UT_CharString.h"

#include <map>
#include <sstream>
#include <string>

namespace {

// The built-in overlay types in the order the context menu lists them.
const char *const theMenuOverlays[] = {"activearea",    "field_chart", "fullsize", "video_safe",
                                       "image_profile", "wipeRegion",  "roi"};

} // namespace

void
IV_Dock::buildOverlayMenu(SI_MenuStrip *menu)
{
    if (!menu)
        return;
    for (const char *name : theMenuOverlays)
        if (IV_OverlayCreator *creator = IV_OverlayCreator::find(name))
            menu->addItem(creator->getLabel(), IV_OverlayCreator::findCommand(creator),
                          UI_Button::TOGGLE, 0, getOverlayValue(creator));
    // Then the plug-in types, in the plug-in manager's order.
    for (IV_OverlayCreator *creator : IV_PluginObject::getOverlayCreators())
        menu->addItem(creator->getLabel(), IV_OverlayCreator::findCommand(creator),
                      UI_Button::TOGGLE, 0, getOverlayValue(creator));
}

void
IV_Dock::buildWindowMenu(SI_MenuStrip *menu, bool withDocked, bool, DOCK_Child *)
{
    if (!menu || !withDocked)
        return;
    // The main strip is the one listed under "main": a derived viewer may
    // list its own in place of the generic one.
    DOCK_ChildCreator *main = DOCK_ChildCreator::findByTag("main");
    for (DOCK_ChildCreator *creator :
         {main ? main : IV_DockStripMain::getCreator(), IV_DockStripFlipbook::getCreator(),
          IV_DockStripWipe::getCreator(), IV_DockAreaTools::getCreator()})
        if (creator)
            menu->addItem(creator->getLabel(), findToggleCommand(creator), UI_Button::TOGGLE, 0,
                          getToggleValue(creator));
}

bool
IV_Dock::onOpenRequest(const UI_WindowActionOpen &open)
{
    typedef bool (IV_Dock::*Opener)(const UI_WindowActionOpen &);
    static const std::map<std::string, Opener> theOpeners = {
        {"overlay", &IV_Dock::openOverlay},
    };
    const char *type = open.getWindowType();
    const auto opener = type ? theOpeners.find(type) : theOpeners.end();
    return opener != theOpeners.end() && (this->*opener->second)(open);
}

bool
IV_Dock::openOverlay(const UI_WindowActionOpen &open)
{
    // The overlay's name is the first word of the request's data.
    std::istringstream words(open.getLayoutData());
    std::string name;
    words >> name;
    IV_OverlayCreator *creator = IV_OverlayCreator::find(name.c_str());
    if (!creator)
        return false;
    showOverlay(creator);
    return true;
}

void
IV_Dock::openOptionChildren(const IV_OverlayCreator *creator)
{
    for (const IV_OverlayCreator::Option &option : creator->getOptions())
    {
        DOCK_ChildCreator *child =
            IV_PluginObject::optionCreator(option.name.buffer(), creator->getName());
        DOCK_Child *view = child ? findChild(child->getId()) : nullptr;
        if (!child || (view && view->isOpen()))
            continue;
        UI_WindowActionOpen open(getAddress(), UI_WindowAction::WINDOW_OPEN_INTERNAL);
        if (DOCK_ChildCreator::findByTag(child->getTag()) == child)
            open.setWindowType(child->getTag());
        else
        {
            // Another kind holds the tag first (a toolbar of the same tag
            // in another plug-in): the request names this kind's view.
            if (!view)
                view = findOrCreateChild(child->getId(), false);
            if (!view)
                continue;
            open.setWindow(view->getAddress());
        }
        // The docking side code (0 top, 1 bottom, 2 left, 3 right, as the
        // child creators count them less one) and the place along it.
        static const UI_WindowAction::Side theSides[] = {
            UI_WindowAction::TOP, UI_WindowAction::BOTTOM, UI_WindowAction::LEFT,
            UI_WindowAction::RIGHT};
        if (option.first >= 0 && option.first < 4)
            open.setDockSide(theSides[option.first]);
        open.setLocation(float(option.second), false, 0.0f, false);
        getInterface().sendMessage(&open, getAddress());
    }
}

void
IV_Dock::closeOptionChildren(const IV_OverlayCreator *creator)
{
    for (const IV_OverlayCreator::Option &option : creator->getOptions())
    {
        DOCK_ChildCreator *child =
            IV_PluginObject::optionCreator(option.name.buffer(), creator->getName());
        DOCK_Child *view = child ? findChild(child->getId()) : nullptr;
        if (!view)
            continue;
        UI_WindowActionTarget close(getAddress(), UI_WindowAction::WINDOW_CLOSE,
                                    view->getAddress());
        getInterface().sendMessage(&close, getAddress());
    }
}
