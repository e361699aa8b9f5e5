#ifndef TL_Dock_h
#define TL_Dock_h

#include "DOCK_Dock.h"

#include <vector>

class COPUI_Environment;
class COPUI_NodeMenuStrip;
class DOCK_ChildCreator;
class DOCK_DockCreator;
class OP_ActionCreateNode;
class TL_State;
class TL_WorkArea;
class UI_Event;

// The "Clip Editor": a dock of type 7 whose work area is the timeline,
// with two views of its own, the clip browser ("clipbrowser") and the tool
// strip ("cemain"). Its node menu offers the node types without inputs,
// the possible clip sources; a "createnode" from it creates the node in the
// project's top network and selects it. The dock turns every change of the
// view scale into the state's cells, gap and thumbnail size.
//
// start registers the pop-up help, the dock creator with its default
// layout, the five "Change To" commands and the two view creators with
// their window commands; stop takes back all but the five commands.
class TL_Dock : public DOCK_Dock
{
public:
    static constexpr int DOCK_TYPE = 7;

    static bool start();
    static void stop();
    // The dock kind's record, with the default layout; null before start.
    static DOCK_DockCreator *getCreator();
    static DOCK_ChildCreator *getBrowserCreator();
    static DOCK_ChildCreator *getToolStripCreator();
    // The default layout text of the dock kind.
    static const char *getDefaultLayout();
    // The node menu all clip editors share, made on first use.
    static COPUI_NodeMenuStrip *getNodeMenu(int screen);

    // The dock owns the state. With a state, its cells and thumbnail size
    // become the project's thumbnail size and its gap 16, and the view
    // scale drives them.
    // Unless the layout is kept, the dock reads its default layout: the
    // tool strip at the top and the clip browser at the left.
    TL_Dock(COPUI_Environment *environment, const char *name, TL_State *state,
            bool keepLayout);
    ~TL_Dock() override;

    MSG_Message *handleMessage(MSG_Message *msg) override;
    // The base's contexts, then "Node View".
    void getHotKeyContexts(std::vector<UT_CharString> &list) const override;

    TL_State *getState() const { return myState; }
    TL_WorkArea *getWorkArea() const;
    COPUI_Environment *getEnvironment() const { return myEnvironment; }

private:
    void scaleChanged(UI_Event *event);

    static const MSG_Handlers<TL_Dock> theHandlers;
    void onCreateNode(const OP_ActionCreateNode &action);

    COPUI_Environment *myEnvironment;
    TL_State *myState;
};

#endif
