#ifndef IV_Dock_h
#define IV_Dock_h

#include "DOCK_Dock.h"

#include <map>
#include <vector>

class DOCK_DockCreator;
class IV_AbsContextMenu;
class IV_Action;
class IV_DockScrollArea;
class IV_DockWorkArea;
class IV_Notify;
class IV_Overlay;
class IV_OverlayCreator;
class IV_State;
class IV_Tool;
class IV_ToolCreator;
class IV_DockAreaTools;
class SI_MenuStrip;
class UI_Value;
class UI_WindowActionOpen;

// The docking window of an image viewer: its work area is the viewer
// canvas, its state the viewer state. It owns one image generator per
// buffer (through the state), an on/off value per registered overlay type,
// and turns viewer notices and overlay requests into overlays shown on or
// taken off the canvas. The shown overlays are kept in layouts as
// "overlay: <name>;" lines.
//
// start registers what a viewer needs (its error table, pop-up help, dock
// creator with the default layout, the viewer commands and message types);
// every step must pass. stop takes it all back.
class IV_Dock : public DOCK_Dock
{
public:
    static const int DOCK_TYPE = 2;

    static bool start();
    static void stop();
    // Null before start and after stop.
    static DOCK_DockCreator *getCreator();
    static const char *getDefaultLayout();

    // The dock owns the state and the work area. With runInit the viewer
    // is set up at once: a default context menu when none is given, the
    // default layout unless keepLayout, generators not held.
    IV_Dock(const char *name, DOCK_Dock *owner, IV_State *state, IV_DockWorkArea *workArea,
            IV_AbsContextMenu *contextMenu, bool keepLayout, bool runInit);
    ~IV_Dock() override;

    // The overlay values, the work area's state and menu, the layout and
    // one generator per buffer; with hold, each generator's update block
    // stays open until the first endUpdate.
    void init(IV_AbsContextMenu *contextMenu, IV_State *state, bool keepLayout,
              bool defaultTool, bool hold);

    IV_State *getState() const;
    IV_DockWorkArea *getViewerWorkArea() const;
    IV_DockScrollArea *getCanvas() const;
    bool areGeneratorsHeld() const { return myGeneratorsHeld; }

    // The tool kinds the tool area lists, in order; the tool modules add
    // theirs at start and take them back at stop.
    static void addToolCreator(IV_ToolCreator *creator);
    static void removeToolCreator(IV_ToolCreator *creator);
    static const std::vector<IV_ToolCreator *> &getToolCreators();
    // The built-in overlay types, handed over by their module before the
    // start: the start registers the seven it knows by name, each with its
    // "Toggle Overlay " command, and the stop takes them and their
    // commands back. Others are ignored.
    static void addBuiltInOverlay(IV_OverlayCreator *creator);
    static void removeBuiltInOverlay(IV_OverlayCreator *creator);
    // Fills the tool area: the kept tool of each kind, else a new one.
    virtual void updateTools(IV_DockAreaTools *area);

    // Tools the tool area hands back to survive its rebuild; owned.
    // Appends the tool unless it is kept already.
    void keepTool(IV_Tool *tool);
    // The first kept tool whose creator has the name, or null.
    IV_Tool *findTool(const char *name) const;
    // The kept tool of the name, handed over to the caller (a tool area
    // that shows it); null when none is kept.
    IV_Tool *takeTool(const char *name);
    const std::vector<IV_Tool *> &getKeptTools() const { return myKeptTools; }

    // The overlay of the type on the canvas, or null.
    IV_Overlay *findOverlay(const IV_OverlayCreator *creator) const;
    // The type's on/off value (made when missing).
    UI_Value *getOverlayValue(const IV_OverlayCreator *creator);
    void showOverlay(IV_OverlayCreator *creator);
    void hideOverlay(IV_Overlay *overlay);
    // Brings the overlays in line with the buffers: the wipe-region
    // overlay is shown exactly while the wipe type is "region" and both
    // buffers have sources; overlays that refuse the front source go.
    virtual void updateOverlays();
    // The overlay toggles of the context menu: the built-in overlay types
    // in a fixed order, each a toggle on its type's command and value.
    virtual void buildOverlayMenu(SI_MenuStrip *menu);
    // The Window menu of a viewer: with the docked flag, a toggle for each
    // of the main strip, flipbook, wipe strip and tool area; nothing else.
    void buildWindowMenu(SI_MenuStrip *menu, bool withDocked, bool withWorkAreaViews,
                         DOCK_Child *replaceTarget) override;
    IV_AbsContextMenu *getContextMenu() const { return myContextMenu; }

    MSG_Message *handleMessage(MSG_Message *msg) override;
    void getHotKeyContexts(std::vector<UT_CharString> &list) const override;
    void beginUpdate() override;
    void endUpdate() override;
    // "overlay: <name>;" for every overlay shown (node overlays only with
    // the all flag), then the base's entries.
    bool saveChildren(int indent, UT_CharString &out, int flags) override;

private:
    // The row of the name set_value sets (theValues), read in any case:
    // "overlay" lines of a layout show the overlay of that name. The rows
    // are the first of the dock's value holders.
    void onOverlay(const UI_ActionSetValue &action);
    static const MSG_Handlers<IV_Dock> theValues;

    void onNewSource(const IV_Notify &notice);
    void onCurrentBuffer(const IV_Notify &notice);
    void onWipeType(const IV_Notify &notice);
    void onRegionOfInterest(const IV_Notify &notice);
    void onOverlayOpen(const IV_Action &action);
    void onOverlayClose(const IV_Action &action);
    void onOverlayToggle(const IV_Action &action);
    std::vector<IV_Overlay *> namedOverlays(const IV_Action &action);
    void onGoHome(const UI_Action &action);
    void onGoCenter(const UI_Action &action);
    // An open request of a window type the dock opens itself runs that
    // type's member, the type looked up once in the dock's table of them;
    // false for another type (a view kind, left to the base).
    bool onOpenRequest(const UI_WindowActionOpen &open);
    // The type "overlay": shows the overlay the request's layout data
    // names; true when that overlay type exists.
    bool openOverlay(const UI_WindowActionOpen &open);
    // The window requests of an overlay type's options: open each child
    // the dock lacks, or close each it has.
    void openOptionChildren(const IV_OverlayCreator *creator);
    void closeOptionChildren(const IV_OverlayCreator *creator);
    void openGenerators(bool open);
    void refreshCanvas();

    static const MSG_Handlers<IV_Dock> theHandlers;

    IV_AbsContextMenu *myContextMenu = nullptr;
    std::map<const IV_OverlayCreator *, UI_Value *> myOverlayValues;
    std::vector<IV_Tool *> myKeptTools;
    bool myGeneratorsHeld = false;
};

#endif
