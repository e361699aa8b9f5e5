#ifndef CE_CurvesFeel_h
#define CE_CurvesFeel_h

#include "CE_AbsCurves.h"

#include "MSG_Handlers.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

class CE_CurvesLook;
class CE_TimeScooter;
class COPUI_Environment;
class CE_CurveBrowserInfoPanel;
class CE_CurveBrowserMM;
class COPUI_Notify;
class SI_FileBrowser;
class UI_Event;
class UI_Value;
class PREF_Notify;
class SI_Button;
class SI_MenuStrip;
class SI_Notify;
class UI_Action;
class UI_MenuPopper;

// The curve canvas: the container of the shown curve feels, keyed by
// (node, parameter address) in message-address order, drawn over the grid
// look in the state's viewport, with the time scooter on top while the
// state is in parameter mode. Its rectangle is the viewport's pixel
// rectangle.
class CE_CurvesFeel : public CE_AbsCurves
{
public:
    CE_CurvesFeel(COPUI_Environment *environment, CE_State *state);
    ~CE_CurvesFeel() override;

    void moveSelectedKeys(float dtime, float dvalue) override;
    void deselectAllKeys() override;
    void beginKeyDrag() override;
    void commitKeyDrag() override;
    void getBounds(float &tmin, float &vmin, float &tmax, float &vmax) override;
    void addCurve(CE_AbsCurve *curve, OP_Node *node, const MSG_Address &parm) override;
    void removeCurve(OP_Node *node, const MSG_Address &parm) override;
    CE_AbsCurve *findCurve(OP_Node *node, const MSG_Address &parm) const override;
    void removeNodeCurves(OP_Node *node) override;
    void removeStaleCurves(OP_Node *node) override;
    void keepSelectedNodes(const OP_Selection &selection) override;
    void clearCurves() override;
    bool hasCurve(OP_Node *node, const MSG_Address &parm) const override;
    CE_State *getState() const override { return myState; }

    void setPreferredSize(int width, int height);
    void getNaturalSize(int &width, int &height) override;
    bool setGeometry(int x, int y, int width, int height) override;
    void draw(RE_Render &r) override;
    void pickDraw(RE_Render &r) override;
    MSG_Message *handleMessage(MSG_Message *msg) override;

    void leftPress(RE_Event &event) override;
    void leftDrag(RE_Event &event) override;
    void leftRelease(RE_Event &event) override;
    void middlePress(RE_Event &event) override;
    void middleDrag(RE_Event &event) override;
    void middleRelease(RE_Event &event) override;
    void rightPress(RE_Event &event) override;
    void rightRelease(RE_Event &event) override;

    // The rubber band, smaller corner first, in canvas coordinates.
    bool isBandShown() const { return myBandShown; }
    void getBand(int &left, int &top, int &right, int &bottom) const;
    SI_MenuStrip *getCanvasMenu() const { return myMenu; }
    // Entry 0 saves, entry 1 loads; false for an entry without a command.
    bool isMenuEntryEnabled(int index) const;

    // Writes (save) or reads the shown curves through the curve plug-ins:
    // saving with the plug-in of the format, loading with the one that
    // takes the file (by extension, else the format). The file's record
    // comes from the browser's file manager (the named one without a
    // browser). Loading maps each
    // shown curve ("node.parameter") to a file curve through the panel;
    // "None" or no mapping leaves the curve. What went wrong is shown in
    // the error dialog and kept as the last transfer error.
    bool transferCurves(bool save, const char *path, const char *fileManager,
                        const char *format, CE_CurveBrowserInfoPanel *panel);
    const std::string &getLastTransferError() const { return myTransferError; }
    SI_FileBrowser *getFileBrowser() const { return myBrowser; }

    CE_TimeScooter *getTimeScooter() const { return myScooter; }
    COPUI_Environment *getEnvironment() const { return myEnvironment; }
    int getNumCurves() const { return int(myCurves.size()); }

private:
    typedef std::pair<MSG_Address, MSG_Address> Key;
    // Takes the curve out as a child, out of the state, and deletes it.
    void dropCurve(CE_AbsCurve *curve);
    // Drops the curves whose keys the test picks.
    template <class Drop>
    void dropCurvesWhere(Drop drop);
    void changed();
    bool holdsGrab() const;
    void refreshContainer();
    void drawBand(RE_Render &r);
    // The application is closing: every curve feel goes, once.
    void onEnvironmentClose(const COPUI_Notify &notify);
    void onRedraw(const MSG_Message &msg);
    void onStateNotify(const SI_Notify &notify);
    void onPaletteChange(const PREF_Notify &notify);
    void onDelete(const UI_Action &action);
    void onSaveAs(const UI_Action &action);
    void onOpen(const UI_Action &action);
    static const MSG_Handlers<CE_CurvesFeel> theHandlers;
    std::string getFullName(const Key &key, const CE_AbsCurve *curve) const;
    void openCurveBrowser();
    void fileChosen(UI_Event *event);
    void destroyTransfer();
    // The pixel columns the bounds sample a curve at most across.
    int boundsWidth() const;
    // The placed rectangle in the window drawn into, as the viewport's.
    void updatePixelRect();

    COPUI_Environment *myEnvironment;
    CE_State *myState;
    CE_CurvesLook *myLook;
    CE_TimeScooter *myScooter = nullptr;
    int myNaturalWidth = 1;
    int myNaturalHeight = 1;
    std::map<Key, CE_AbsCurve *> myCurves;
    int myLastX = 0;
    int myLastY = 0;
    // The zoom press: point, anchor, frame range and value range.
    float myZoom[8] = {};
    bool myZoomDrag = false;
    int myBandStartX = 0;
    int myBandStartY = 0;
    int myBandEndX = 0;
    int myBandEndY = 0;
    bool myBandShown = false;
    UI_MenuPopper *myPopper = nullptr;
    SI_MenuStrip *myMenu = nullptr;
    std::vector<SI_Button *> myMenuItems;
    SI_FileBrowser *myBrowser = nullptr;
    CE_CurveBrowserMM *myCurveNames = nullptr;
    CE_CurveBrowserInfoPanel *myPanel = nullptr;
    UI_Value *myChosenFile = nullptr;
    bool mySaveMode = false;
    std::string myTransferError;
};

#endif
