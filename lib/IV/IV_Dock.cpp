/*
 * Sets up and tears down everything an image viewer's dock needs, and keeps the canvas overlays in
 * step with the viewer state. A static start fills module-wide lists of tool and overlay creators,
 * which the docks then read, so it must come before the first dock and stop after the last. Per
 * dock, init sets the menu, the layout and one generator per buffer. Overlay requests, viewer
 * notices and layout lines all end in showOverlay or hideOverlay, which change the canvas child,
 * the type's on/off value and the related state mode together.
 */
#include "IV_Dock.h"

#include "CMD_Manager.h"
#include "DOCK_ChildCreator.h"
#include "DOCK_DockCreator.h"
#include "DOCK_LayoutWriter.h"
#include "IS_ImgGenerator.h"
#include "IV_AbsContextMenu.h"
#include "IV_Action.h"
#include "IV_ColorPaletteImage.h"
#include "IV_DockAreaTools.h"
#include "IV_DockStripFlipbook.h"
#include "IV_DockStripMain.h"
#include "IV_DockStripWipe.h"
#include "IV_DockScrollArea.h"
#include "IV_DockWorkArea.h"
#include "IV_ImgGenerator.h"
#include "IV_Notify.h"
#include "IV_Overlay.h"
#include "IV_OverlayCreator.h"
#include "IV_OverlayTypes.h"
#include "IV_PluginObject.h"
#include "IV_State.h"
#include "IV_Tool.h"
#include "IV_ToolColorPicker.h"
#include "IV_ToolColorValues.h"
#include "IV_ToolConverter.h"
#include "ivdock_DefaultContextMenu.h"
#include "IV_ToolCreator.h"
#include "MSG_Handlers.h"
#include "UI_Action.h"
#include "UI_ActionSetValue.h"
#include "UI_ValueHolders.h"
#include "UI_ValueName.h"
#include "UI_WindowAction.h"
#include "UI_WindowActionOpen.h"
#include "UI_Value.h"
#include "UT_CharString.h"
#include "UT_ErrorMgr.h"
#include "UT_PopupHelpEntry.h"
#include "UT_PopupHelpMgr.h"

#include <algorithm>
#include <cstring>

namespace {

const char *const theDefaultLayout = "main1 = main( top, 1 );\n"
                                     "tools1 = tools( right, 175, 0 );\n"
                                     "wipe1 = wipe( bottom, 0 );\n"
                                     "flip1 = flipbook( bottom, 0 );\n";

// Messages are looked up by table name and index, and start passes the number of entries by hand,
// so a message added to the list must also raise that count.
const char *const theErrorTable = "IV";
const char *const theErrors[] = {"Unknown playback looping mode %s"};

// The table is handed over without a length, so the row of null pointers marks its end and must
// stay last.
const UT_PopupHelpEntry theHelp[] = {
    {"colordisplay_colorspace", "", "<Left> Select the color space to display the values"},
    {"colorpicker_eyedropper", "", "<Left> Go get a color"},
    {"converter_conversion", "", "<Left> Select the type of image conversion"},
    {"converter_lhg_presets", "", "<Left> Select a Low, High, Gamma Preset"},
    {"viewer_channel_select", "", "<Left> Select channel to display"},
    {"viewer_size", "", "<Left> Select computation size"},
    {"viewer_zoom", "", "<Left> Select viewer zoom factor"},
    {"viewer_roi", "", "<Left> Change ROI mode on/off/edit"},
    {"viewer_pixel_ratio", "", "<Left> Select pixel ratio viewing mode"},
    {"flipbook_step_backward", "", "<Left> Step back one frame (key: ,)"},
    {"flipbook_play_backward", "", "<Left> Play backward"},
    {"flipbook_play_foreward", "", "<Left> Play forward"},
    {"flipbook_step_foreward", "", "<Left> Step forward one frame (key: .)"},
    {"flipbook_scooter", "", "<Left> Select time or scrub"},
    {"flipbook_fit", "", "<Left> Fit play range to current front image range"},
    {"flipbook_loop", "", "<Left> Select looping mode"},
    {"flipbook_fps", "", "<Left> Select new playback frames per second (FPS)"},
    {"flipbook_by", "", "Set the playback increment"},
    {nullptr, nullptr, nullptr},
};

// The overlay types the dock treats apart.
const char *const theROIName = "roi";
const char *const theWipeRegionName = "wipeRegion";
// Wipe-type values of the viewer state: 7 goes with the wipeRegion overlay, and 8 is set when that
// overlay is hidden while the type is still 7.
const int WIPE_REGION = 7;
const int WIPE_NONE = 8;

// An editor dock whose key-menu tap maximizes the pane.
constexpr uint32_t theDockFlags = DOCK_Dock::FLAG_TAP_MAXIMIZES | DOCK_Dock::FLAG_LIST_NON_DOCKABLE;

// Owned here: made by start, deleted by stop. The constructor passes it to the base class, so a
// dock made outside that span gets null.
DOCK_DockCreator *theDockCreator = nullptr;

// The list is built at its first use, so a creator may be added before start has run or from a
// static initializer.
std::vector<IV_ToolCreator *> &
toolCreators()
{
    static std::vector<IV_ToolCreator *> theCreators;
    return theCreators;
}
// Set at the very top of start, so stop also undoes a start that failed halfway.
bool theStarted = false;

// The built-in overlay types handed over, and those the start registered.
std::vector<IV_OverlayCreator *> &
builtInOverlays()
{
    static std::vector<IV_OverlayCreator *> theCreators;
    return theCreators;
}
// Kept apart from the handed-over list, so that stop takes back exactly what start registered even
// if the other list has changed since.
std::vector<IV_OverlayCreator *> theRegisteredOverlays;

// The order in which the start registers the built-in types.
const char *const theBuiltInOrder[] = {"image_profile", "video_safe", "roi",       "activearea",
                                       "field_chart",   "fullsize",   "wipeRegion"};

// Walks the fixed name order, not the order of arrival, so the registration order does not depend
// on which module handed over its creator first. A name without a creator is passed over.
void
registerBuiltInOverlays()
{
    IV_OverlayTypes::start();
    for (const char *name : theBuiltInOrder)
        for (IV_OverlayCreator *creator : builtInOverlays())
            if (std::strcmp(creator->getName(), name) == 0)
            {
                IV_OverlayCreator::registerCommand(creator);
                theRegisteredOverlays.push_back(creator);
                // The first creator with the name wins; a second one of the same name is not
                // registered.
                break;
            }
}

void
unregisterBuiltInOverlays()
{
    // The command manager may already be gone at shutdown. The types are then still unregistered,
    // without touching their commands.
    CMD_Manager *commands = CMD_Manager::get();
    for (IV_OverlayCreator *creator : theRegisteredOverlays)
    {
        IV_OverlayCreator::unregister(creator);
        // The command name is read from the creator, so the creators must stay alive until this
        // has run.
        if (commands)
            commands->unregisterCommand(nullptr, creator->getCommandName().buffer());
    }
    theRegisteredOverlays.clear();
    IV_OverlayTypes::stop();
}

// Whether a tool area inside the feel shows a tool of the creator.
bool
showsTool(UI_Feel *feel, const IV_ToolCreator *creator)
{
    // A tool area answers for itself and its children are not searched. A false here ends this
    // branch alone; the recursion goes on with the area's siblings.
    if (auto *area = dynamic_cast<IV_DockAreaTools *>(feel))
    {
        for (IV_Tool *tool : area->getTools())
            if (tool->getCreator() == creator)
                return true;
        return false;
    }
    if (auto *container = dynamic_cast<UI_Container *>(feel))
        for (UI_Feel *child : container->getChildren())
            if (child && showsTool(child, creator))
                return true;
    return false;
}

// A null creator matches no name, so callers can pass the result of getCreator unchecked.
bool
isNamed(const IV_OverlayCreator *creator, const char *name)
{
    return creator && std::strcmp(creator->getName(), name) == 0;
}

} // namespace

// Rows made with onThenBase let the base class handle the message as well, because going home or
// to the centre is not finished by the dock's part alone.
const MSG_Handlers<IV_Dock> IV_Dock::theHandlers = {
    MSG_Handlers<IV_Dock>::on<&IV_Dock::onNewSource>(
        IV_Notify::getTable(), IV_Notify::NEW_SOURCE),
    MSG_Handlers<IV_Dock>::on<&IV_Dock::onCurrentBuffer>(
        IV_Notify::getTable(), IV_Notify::CURRENT_BUFFER),
    MSG_Handlers<IV_Dock>::on<&IV_Dock::onRegionOfInterest>(
        IV_Notify::getTable(), IV_Notify::REGION_OF_INTEREST),
    MSG_Handlers<IV_Dock>::on<&IV_Dock::onWipeType>(
        IV_Notify::getTable(), IV_Notify::WIPE_TYPE),
    MSG_Handlers<IV_Dock>::on<&IV_Dock::onOverlayOpen>(IV_Action::getTable(),
                                                       IV_Action::OVERLAY_OPEN),
    MSG_Handlers<IV_Dock>::on<&IV_Dock::onOverlayClose>(IV_Action::getTable(),
                                                        IV_Action::OVERLAY_CLOSE),
    MSG_Handlers<IV_Dock>::on<&IV_Dock::onOverlayToggle>(IV_Action::getTable(),
                                                         IV_Action::OVERLAY_TOGGLE),
    MSG_Handlers<IV_Dock>::onThenBase<&IV_Dock::onGoHome>(UI_Action::getTable(),
                                                          UI_Action::GO_HOME),
    MSG_Handlers<IV_Dock>::onThenBase<&IV_Dock::onGoCenter>(UI_Action::getTable(),
                                                            UI_Action::GO_CENTER),
    MSG_Handlers<IV_Dock>::on<&IV_Dock::onOpenRequest>(UI_WindowAction::getTable(),
                                                       UI_WindowAction::WINDOW_OPEN,
                                                       UI_WindowAction::WINDOW_OPEN_INTERNAL),
};

// Each step must pass; the first that fails ends the start, and what was
// done before it is taken back by stop.
bool
IV_Dock::start()
{
    theStarted = true;
    UT_ErrorMgr::registerErrorTable(theErrorTable, theErrors, 1);
    // Compares pointers, not text: the step passes when the manager hands back this very string,
    // which shows that the table in place is this one.
    if (UT_ErrorMgr::getErrorFormat(theErrorTable, 0) != theErrors[0])
        return false;
    UT_PopupHelpMgr *help = UT_PopupHelpMgr::get();
    if (!help)
        return false;
    help->addHelpTable(theHelp);
    // A creator left by an earlier start without a stop is reused, so it is neither leaked nor
    // made twice.
    if (!theDockCreator)
        theDockCreator =
            new DOCK_DockCreator("Image Viewer", "imageviewer", nullptr, theDefaultLayout);
    if (!IV_ColorPaletteImage::start())
        return false;
    if (!IV_State::registerCommands())
        return false;
    if (!IV_Action::registerType() || !IV_Notify::registerType())
        return false;
    // From here on each strip's creator is made first and its commands registered second, since
    // the commands are built from the creator that getCreator returns.
    if (!IV_DockAreaTools::makeCreator())
        return false;
    DOCK_ChildCreator::registerCommands(IV_DockAreaTools::getCreator());
    if (!IV_DockStripMain::makeCreator())
        return false;
    DOCK_ChildCreator::registerCommands(IV_DockStripMain::getCreator());
    if (!IV_DockStripWipe::makeCreator())
        return false;
    DOCK_ChildCreator::registerCommands(IV_DockStripWipe::getCreator());
    if (!IV_DockStripFlipbook::makeCreator())
        return false;
    DOCK_ChildCreator::registerCommands(IV_DockStripFlipbook::getCreator());
    // The tool kinds in the order the tool area lists them: the colour
    // picker and the live colour display come first, then display
    // conversion.
    if (!IV_ToolColorPicker::start() || !IV_ToolColorValues::start() ||
        !IV_ToolConverter::start())
        return false;
    // A reference to the live list, so the search below sees what the loop has just added. The
    // check keeps a kind that its own module already added from being listed twice, which would
    // make updateTools put two tools of that kind into the area.
    const std::vector<IV_ToolCreator *> &kinds = toolCreators();
    for (IV_ToolCreator *kind : {IV_ToolColorPicker::getCreator(), IV_ToolColorValues::getCreator(),
                                 IV_ToolConverter::getCreator()})
        if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end())
            addToolCreator(kind);
    registerBuiltInOverlays();
    // Plug-in types come after the built-in ones, so a built-in keeps its
    // command; a plug-in never fails the start.
    IV_PluginObject::registerOverlays();
    // The plug-ins' toolbars open, toggle and replace like the other strips.
    for (const auto &entry : IV_PluginObject::getToolbars())
        DOCK_ChildCreator::registerCommands(entry.second.creator);
    return true;
}

void
IV_Dock::stop()
{
    if (!theStarted)
        return;
    // Cleared first, so a second stop without a start in between does nothing.
    theStarted = false;
    unregisterBuiltInOverlays();
    for (const auto &entry : IV_PluginObject::getToolbars())
        DOCK_ChildCreator::unregisterCommands(entry.second.creator);
    IV_PluginObject::unregisterOverlays();
    // A kind leaves the list before its module stops, while getCreator still returns the pointer
    // to look for. The three go in the reverse of the order in which start brought them up.
    removeToolCreator(IV_ToolConverter::getCreator());
    IV_ToolConverter::stop();
    removeToolCreator(IV_ToolColorValues::getCreator());
    IV_ToolColorValues::stop();
    removeToolCreator(IV_ToolColorPicker::getCreator());
    IV_ToolColorPicker::stop();
    // Commands go before the creator they were registered for is deleted.
    DOCK_ChildCreator::unregisterCommands(IV_DockStripFlipbook::getCreator());
    IV_DockStripFlipbook::deleteCreator();
    DOCK_ChildCreator::unregisterCommands(IV_DockStripWipe::getCreator());
    IV_DockStripWipe::deleteCreator();
    DOCK_ChildCreator::unregisterCommands(IV_DockStripMain::getCreator());
    IV_DockStripMain::deleteCreator();
    DOCK_ChildCreator::unregisterCommands(IV_DockAreaTools::getCreator());
    IV_DockAreaTools::deleteCreator();
    IV_Notify::unregisterType();
    IV_Action::unregisterType();
    IV_State::unregisterCommands();
    IV_ColorPaletteImage::stop();
    delete theDockCreator;
    theDockCreator = nullptr;
}

DOCK_DockCreator *
IV_Dock::getCreator()
{
    return theDockCreator;
}

const char *
IV_Dock::getDefaultLayout()
{
    return theDefaultLayout;
}

// The base class receives the state and the work area, so getState and getViewerWorkArea work from
// here on. With runInit false the caller has to call init itself; until then there is no context
// menu and this class has made no generators.
IV_Dock::IV_Dock(const char *name, DOCK_Dock *owner, IV_State *state, IV_DockWorkArea *workArea,
                 IV_AbsContextMenu *contextMenu, bool keepLayout, bool runInit)
    : DOCK_Dock(DOCK_TYPE, name, theDockCreator, owner, theDockFlags, state, workArea)
{
    // The dock's own rows come before its state's and its tools': a layout's
    // overlay line reaches the dock whoever else holds the name.
    getValueHolders().addFirst(theValues, *this);
    if (runInit)
        init(contextMenu, state, keepLayout, true, false);
}

// Frees what this class owns itself: the overlay values, the menu and the tools still in the kept
// list. A tool handed to a tool area has left that list and is not deleted here.
IV_Dock::~IV_Dock()
{
    for (auto &entry : myOverlayValues)
        delete entry.second;
    delete myContextMenu;
    for (IV_Tool *tool : myKeptTools)
        delete tool;
}

void
IV_Dock::addToolCreator(IV_ToolCreator *creator)
{
    if (creator)
        toolCreators().push_back(creator);
}

void
IV_Dock::removeToolCreator(IV_ToolCreator *creator)
{
    // Drops every entry equal to the creator, so one call is enough even if it was added twice; an
    // unknown creator changes nothing.
    std::vector<IV_ToolCreator *> &list = toolCreators();
    list.erase(std::remove(list.begin(), list.end(), creator), list.end());
}

// The list is read when start registers the types, so a creator added later has no effect until
// the next start.
void
IV_Dock::addBuiltInOverlay(IV_OverlayCreator *creator)
{
    if (creator)
        builtInOverlays().push_back(creator);
}

void
IV_Dock::removeBuiltInOverlay(IV_OverlayCreator *creator)
{
    // Changes the candidates for the next start. A type that is already registered stays so until
    // stop, and its creator must live that long.
    std::vector<IV_OverlayCreator *> &list = builtInOverlays();
    list.erase(std::remove(list.begin(), list.end(), creator), list.end());
}

const std::vector<IV_ToolCreator *> &
IV_Dock::getToolCreators()
{
    return toolCreators();
}

void
IV_Dock::updateTools(IV_DockAreaTools *area)
{
    if (!area)
        return;
    for (IV_ToolCreator *creator : toolCreators())
    {
        IV_Tool *tool = findTool(creator->getName());
        // The kept tool leaves the list before the area gets it, so it never has two owners. With
        // the converter kept and three kinds listed, the picker and the colour values are newly
        // made and the converter moves over with its settings.
        if (tool)
            myKeptTools.erase(std::find(myKeptTools.begin(), myKeptTools.end(), tool));
        else
            tool = creator->create(getState());
        area->addTool(tool, false);
    }
}

void
IV_Dock::keepTool(IV_Tool *tool)
{
    // The check is by pointer, since a tool listed twice would be deleted twice. Two different
    // tools of one kind can both be kept; findTool then returns the one kept first.
    if (tool && std::find(myKeptTools.begin(), myKeptTools.end(), tool) == myKeptTools.end())
        myKeptTools.push_back(tool);
}

IV_Tool *
IV_Dock::findTool(const char *name) const
{
    for (IV_Tool *tool : myKeptTools)
        if (name && tool->getCreator() && std::strcmp(tool->getCreator()->getName(), name) == 0)
            return tool;
    return nullptr;
}

IV_Tool *
IV_Dock::takeTool(const char *name)
{
    IV_Tool *tool = findTool(name);
    if (tool)
        myKeptTools.erase(std::find(myKeptTools.begin(), myKeptTools.end(), tool));
    return tool;
}

void
IV_Dock::init(IV_AbsContextMenu *contextMenu, IV_State *state, bool keepLayout,
              bool defaultTool, bool hold)
{
    // The dock owns its context menu; a second initialization replaces the
    // first one's menu.
    IV_AbsContextMenu *menu = contextMenu ? contextMenu : new ivdock_DefaultContextMenu(this);
    // Passing the menu already in use must not delete it. Passing null replaces the present menu
    // by a new default one.
    if (menu != myContextMenu)
    {
        delete myContextMenu;
        myContextMenu = menu;
    }
    // Makes the missing values at 0 and leaves existing ones alone, so a second init does not lose
    // which overlays are on.
    if (const std::vector<IV_OverlayCreator *> *creators = IV_OverlayCreator::getCreators())
        for (IV_OverlayCreator *creator : *creators)
            getOverlayValue(creator);
    if (IV_DockWorkArea *area = getViewerWorkArea())
    {
        area->setState(state);
        // The work area has to be told each time, because the menu it knew from an earlier init
        // may just have been deleted.
        area->setContextMenu(myContextMenu);
    }
    if (!keepLayout)
        restoreDefaultLayout();
    if (state)
        for (int i = 0; i < state->getNumBuffers(); ++i)
        {
            auto *generator = new IV_ImgGenerator(state, i);
            // The update block is opened before the state gets the generator, so the state never
            // holds one that should be held but is not.
            if (hold)
                generator->beginBloc();
            state->setImageGenerator(generator, i);
        }
    // Records that the blocks are open, so that beginUpdate does not open them again and the first
    // endUpdate closes them.
    myGeneratorsHeld = hold;
    // The display conversion lives as long as the dock, whether a tool area
    // shows it or not, so that every buffer is converted for the screen. A
    // tool area the layout opened already made it.
    IV_ToolCreator *conversion = IV_ToolConverter::getCreator();
    if (defaultTool && conversion && !findTool(conversion->getName()) &&
        !showsTool(this, conversion))
        keepTool(conversion->create(state));
}

// Narrows the base class's state to the viewer's type; null when there is none or it is of another
// type, which callers must check.
IV_State *
IV_Dock::getState() const
{
    return dynamic_cast<IV_State *>(DOCK_Dock::getState());
}

IV_DockWorkArea *
IV_Dock::getViewerWorkArea() const
{
    return dynamic_cast<IV_DockWorkArea *>(getWorkArea());
}

IV_DockScrollArea *
IV_Dock::getCanvas() const
{
    IV_DockWorkArea *area = getViewerWorkArea();
    return area ? area->getCanvas() : nullptr;
}

UI_Value *
IV_Dock::getOverlayValue(const IV_OverlayCreator *creator)
{
    // The reference is to the map slot itself: an unknown type gets a null slot, which is filled
    // at once and stored by the same assignment. The map is keyed by creator pointer, while
    // findOverlay compares names.
    UI_Value *&value = myOverlayValues[creator];
    if (!value)
        value = new UI_Value(0);
    return value;
}

IV_Overlay *
IV_Dock::findOverlay(const IV_OverlayCreator *creator) const
{
    IV_DockScrollArea *canvas = getCanvas();
    if (!canvas || !creator)
        return nullptr;
    for (UI_Feel *child : canvas->getChildren())
        if (auto *overlay = dynamic_cast<IV_Overlay *>(child))
            if (overlay->getCreator() &&
                std::strcmp(overlay->getCreator()->getName(), creator->getName()) == 0)
                return overlay;
    return nullptr;
}

void
IV_Dock::refreshCanvas()
{
    if (IV_DockScrollArea *canvas = getCanvas())
        canvas->refresh(UI_REFRESH_NOW);
}

// Puts up at most one overlay of a type; without a creator, state or canvas it does nothing.
void
IV_Dock::showOverlay(IV_OverlayCreator *creator)
{
    IV_State *state = getState();
    IV_DockScrollArea *canvas = getCanvas();
    if (!creator || !state || !canvas)
        return;
    if (isNamed(creator, theROIName))
        state->setROIMode(true, true);
    // Looked up after the ROI mode is set, so an overlay that onRegionOfInterest put up during
    // that change is found here and not made a second time.
    if (findOverlay(creator))
        return;
    IV_Overlay *overlay = creator->create(this, state);
    if (!overlay)
        return;
    IS_ImgGenerator *generator = state->getImageGenerator(-1);
    // A missing generator gives a null source, and the overlay decides whether it accepts that. If
    // it refuses, it never reaches the canvas, its value stays as it was and it is deleted here.
    if (overlay->attachSource(generator ? generator->getSource() : nullptr))
    {
        canvas->addOverlay(overlay);
        // The new overlay covers the canvas now, not at its next layout.
        canvas->setLayoutValid(false);
        canvas->layout();
        UI_Value *value = getOverlayValue(creator);
        value->setInt(1);
        value->changed(this, 0);
        openOptionChildren(creator);
    }
    else
        delete overlay;
    if (isNamed(creator, theWipeRegionName))
        state->setWipeType(WIPE_REGION);
    refreshCanvas();
}

void
IV_Dock::hideOverlay(IV_Overlay *overlay)
{
    IV_DockScrollArea *canvas = getCanvas();
    if (!overlay || !canvas)
        return;
    // Read before the overlay is deleted, because the value, the modes and the option windows
    // below still need it. The pointer passed in is invalid once this method returns.
    const IV_OverlayCreator *creator = overlay->getCreator();
    canvas->removeChild(overlay);
    delete overlay;
    if (creator)
    {
        UI_Value *value = getOverlayValue(creator);
        value->setInt(0);
        value->changed(this, 0);
    }
    if (IV_State *state = getState())
    {
        // The type is reset only while it is still 7. If the overlay goes because another wipe
        // type was chosen, that choice stays.
        if (isNamed(creator, theWipeRegionName) && state->getWipeType() == WIPE_REGION)
            state->setWipeType(WIPE_NONE);
        if (isNamed(creator, theROIName))
            state->setROIMode(state->getUseROI(), false);
    }
    if (creator)
        closeOptionChildren(creator);
    canvas->layout();
    refreshCanvas();
}

// Works in two passes: first it finds out which overlays must go, then it hides them, as hiding
// removes children from the canvas and deletes them.
void
IV_Dock::updateOverlays()
{
    IV_State *state = getState();
    IV_DockScrollArea *canvas = getCanvas();
    if (!state || !canvas)
        return;
    std::vector<IV_Overlay *> marked;
    IS_ImgGenerator *front = state->getImageGenerator(0);
    IS_ImgGenerator *reference = state->getImageGenerator(1);
    // The overlays are placed over the front image at full size.
    int width = 0, height = 0;
    // Without a front generator, or when it can't tell its size, the state's default size is used,
    // so the view information is updated either way.
    if (!front || !front->getFullImageSize(width, height, state->getCurrentTime()))
        state->getDefaultImageSize(width, height);
    state->updateViewInfo(width, height);
    IV_OverlayCreator *wipe = IV_OverlayCreator::find(theWipeRegionName);
    IV_Overlay *wipeOverlay = findOverlay(wipe);
    if (state->getWipeType() == WIPE_REGION && front && front->getSource() && reference &&
        reference->getSource())
    {
        // An unregistered type makes find return null, which showOverlay ignores.
        if (!wipeOverlay)
            showOverlay(wipe);
    }
    else if (wipeOverlay)
        marked.push_back(wipeOverlay);
    IS_ImgSource *source = front ? front->getSource() : nullptr;
    // Walks a copy of the child list, so a change to the canvas during the loop can't upset the
    // iteration. The wipe overlay is left out because it may be marked already, and marking it
    // twice would delete it twice.
    for (UI_Feel *child : std::vector<UI_Feel *>(canvas->getChildren()))
        if (auto *overlay = dynamic_cast<IV_Overlay *>(child))
            if (overlay != wipeOverlay && !overlay->attachSource(source))
                marked.push_back(overlay);
    // Last marked goes first: with the wipe overlay and then A and B marked, the order is B, A,
    // wipe overlay.
    for (auto it = marked.rbegin(); it != marked.rend(); ++it)
        hideOverlay(*it);
}

void
IV_Dock::onRegionOfInterest(const IV_Notify &)
{
    IV_State *state = getState();
    IV_OverlayCreator *roi = IV_OverlayCreator::find(theROIName);
    if (!state || !roi)
        return;
    IV_Overlay *shown = findOverlay(roi);
    // The overlay is the editing handle, so it needs both flags; a region in use but not being
    // edited shows none. Both branches check what is shown, so a repeated notice changes nothing.
    if (state->getUseROI() && state->getEditROI())
    {
        if (!shown)
            showOverlay(roi);
    }
    else if (shown)
        hideOverlay(shown);
}

// The shown overlays the action names; every one for an empty name.
std::vector<IV_Overlay *>
IV_Dock::namedOverlays(const IV_Action &action)
{
    const char *name = action.getOverlayName();
    // The result is a separate list, so a caller can hide its entries without disturbing a walk
    // over the canvas children.
    std::vector<IV_Overlay *> shown;
    if (IV_DockScrollArea *canvas = getCanvas())
        for (UI_Feel *child : canvas->getChildren())
            if (auto *overlay = dynamic_cast<IV_Overlay *>(child))
                if (!*name || (overlay->getCreator() && isNamed(overlay->getCreator(), name)))
                    shown.push_back(overlay);
    return shown;
}

MSG_Message *
IV_Dock::handleMessage(MSG_Message *msg)
{
    // The base class's handling is passed in as a callable, which leaves it to the table whether
    // and when it runs.
    return theHandlers.handle(*this, msg, [&] { return DOCK_Dock::handleMessage(msg); });
}

void
IV_Dock::getHotKeyContexts(std::vector<UT_CharString> &list) const
{
    DOCK_Dock::getHotKeyContexts(list);
    list.push_back(UT_CharString("Image Viewer"));
}

// Opens or closes one update block on every generator. Calls must come in pairs, which
// myGeneratorsHeld ensures for beginUpdate and endUpdate.
void
IV_Dock::openGenerators(bool open)
{
    IV_State *state = getState();
    if (!state)
        return;
    for (int i = 0; i < state->getNumBuffers(); ++i)
        if (IS_ImgGenerator *generator = state->getImageGenerator(i))
        {
            if (open)
                generator->beginBloc();
            else
                generator->endBloc();
        }
}

void
IV_Dock::beginUpdate()
{
    // After an init with hold, or within an earlier beginUpdate, the blocks are already open, and
    // a second opening would need a second close.
    if (!myGeneratorsHeld)
    {
        openGenerators(true);
        myGeneratorsHeld = true;
    }
    DOCK_Dock::beginUpdate();
}

void
IV_Dock::endUpdate()
{
    if (myGeneratorsHeld)
    {
        // Cleared before the blocks end, so an endUpdate reached from within that work does not
        // end them again.
        myGeneratorsHeld = false;
        openGenerators(false);
    }
    DOCK_Dock::endUpdate();
}

bool
IV_Dock::saveChildren(int indent, UT_CharString &out, int flags)
{
    // In registration order, so that a layout reads the same each time.
    const std::vector<IV_OverlayCreator *> *creators = IV_OverlayCreator::getCreators();
    for (const IV_OverlayCreator *creator :
         creators ? *creators : std::vector<IV_OverlayCreator *>())
    {
        // Uses find and not getOverlayValue, so that saving adds no entries to the map.
        auto entry = myOverlayValues.find(creator);
        if (entry == myOverlayValues.end() || !entry->second || entry->second->getInt() == 0)
            continue;
        if (creator->isNodeOverlay() && !flags)
            continue;
        DOCK_LayoutWriter::indent(out, indent);
        // With the roi value at 1 this writes "overlay: roi;", which onOverlay turns back into a
        // shown overlay when the layout is read.
        out.append("overlay: ");
        DOCK_LayoutWriter::word(out, creator->getName());
        out.append(";\n");
    }
    return DOCK_Dock::saveChildren(indent, out, flags);
}

using Values = MSG_Handlers<IV_Dock>;
const Values IV_Dock::theValues = {
    Values::on<&IV_Dock::onOverlay>(UI_ValueName::getTable(), UI_ValueName::OVERLAY),
};

// The reading side of saveChildren. A line repeated in a layout makes no second overlay, since
// showOverlay returns when one of the type is shown.
void
IV_Dock::onOverlay(const UI_ActionSetValue &action)
{
    // A name that matches no overlay type is passed over.
    if (IV_OverlayCreator *creator = IV_OverlayCreator::find(action.getValueText(0)))
        showOverlay(creator);
}
