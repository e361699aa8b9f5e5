#ifndef CE_Dock_h
#define CE_Dock_h

#include "DOCK_Dock.h"

class CE_DockAreaCurveBrowser;
class CE_DockAreaKeypointViewer;
class CE_State;
class CE_WorkArea;
class COPUI_Environment;
class DOCK_ChildCreator;
class UI_Action;

// The curve editor window's contents: a curve work area in the middle,
// and the curve browser, the curve colours strip and the keypoint viewer
// as its dockable views. A node dropped on it is assigned to the editor
// and pins it. go_home shows frames -5 to 100 and values -2 to 2,
// go_center fits the view to the shown curves.
class CE_Dock : public DOCK_Dock
{
public:
    static constexpr int DOCK_TYPE = 3;

    // The dock owns the state; a new window (not restored from a layout)
    // lays out its default views.
    CE_Dock(COPUI_Environment *environment, const char *name, UI_Object *parent,
            CE_State *state, bool restored);
    ~CE_Dock() override;

    // The dock kind, the nine "Convert Segment to ..." commands, the three
    // view kinds and their window commands; false at the first that fails.
    static bool start();
    static void stop();
    static DOCK_DockCreator *getDockCreator();
    static DOCK_ChildCreator *getBrowserCreator();
    static DOCK_ChildCreator *getColorsCreator();
    static DOCK_ChildCreator *getKeypointCreator();
    static const char *getDefaultLayoutText();

    MSG_Message *handleMessage(MSG_Message *msg) override;
    void getHotKeyContexts(std::vector<UT_CharString> &list) const override;
    UI_Feel *dragOver(const MSG_Address &data, RE_Event &event, UI_DNDDraw *outline) override;
    void dropped(const MSG_Address &data, RE_Event &event) override;
    // The state's lines (the assigned nodes only into project files), then
    // the views.
    bool saveChildren(int indent, UT_CharString &out, int flags) override;

    CE_State *getState() const;
    CE_WorkArea *getCurveWorkArea() const { return myWorkArea; }
    COPUI_Environment *getEnvironment() const { return myEnvironment; }
    CE_DockAreaCurveBrowser *getCurveBrowser() const { return myBrowser; }
    CE_DockAreaKeypointViewer *getKeypointViewer() const { return myKeypoints; }
    void setCurveBrowser(CE_DockAreaCurveBrowser *view) { myBrowser = view; }
    void setKeypointViewer(CE_DockAreaKeypointViewer *view) { myKeypoints = view; }

    // Called after the state's follow-selection flag was flipped, with
    // the old flag.
    void followSelectionChanged(bool oldFollowing);

protected:
    // Home shows the default time and value ranges; center fits the curves.
    void onGoHome(const UI_Action &action);
    void onGoCenter(const UI_Action &action);

private:
    static const MSG_Handlers<CE_Dock> theHandlers;

    COPUI_Environment *myEnvironment;
    CE_WorkArea *myWorkArea;
    CE_DockAreaCurveBrowser *myBrowser = nullptr;
    CE_DockAreaKeypointViewer *myKeypoints = nullptr;
};

#endif
