#ifndef CIV_DockStripNode_h
#define CIV_DockStripNode_h

#include "IV_DockStripMain.h"
#include "MSG_Handlers.h"

class CIV_Notify;
class CIV_State;
class IV_Notify;
class SI_Container;
class SI_InsetButton;
class UI_Event;
class UI_Value;

// The compositing viewer's "Main Viewer Controls": the generic controls,
// then the front buffer's "Update" button (lit while the buffer's image is
// out of date), its source menu, and the previous-key, auto-key and
// next-key buttons, which are enabled only while node overlays are on and
// the current buffer's node type has an overlay. The auto-key toggle
// mirrors the current buffer's auto key both ways.
class CIV_DockStripNode : public IV_DockStripMain
{
public:
    CIV_DockStripNode(DOCK_ChildCreator *creator, const char *name, DOCK_Dock *dock);
    ~CIV_DockStripNode() override;

    MSG_Message *handleMessage(MSG_Message *msg) override;
    // The generic controls, then this strip's own, once.
    void updateChildBar() override;

    UI_Value *getAutoKeyValue() const { return myAutoKey; }
    SI_InsetButton *getUpdateButton() const { return myUpdate; }
    SI_Container *getKeyContainer() const { return myKeys; }
    CIV_State *getCivState() const;

    // The creator of the strip ("Main Viewer Controls", tag "main"), made by
    // the viewer's start in place of the generic one.
    static DOCK_ChildCreator *getCreator();
    static bool makeCreator();
    static void deleteCreator();

private:
    void refreshIndicator();
    void refreshKeys();
    void copyAutoKey();
    void onAutoKeyChange(UI_Event *event);

    static const MSG_Handlers<CIV_DockStripNode> theHandlers;
    void onAutoUpdateModeChanged(const CIV_Notify &note);
    void onAutoKeyChanged(const CIV_Notify &note);
    void onNodeOverlaysChanged(const CIV_Notify &note);
    void onCurrentBuffer(const IV_Notify &note);
    // The source, a new source, its image or the time changed.
    void onShownImageChanged(const IV_Notify &note);

    UI_Value *myAutoKey;
    SI_InsetButton *myUpdate = nullptr;
    SI_Container *myKeys = nullptr;
};

#endif
