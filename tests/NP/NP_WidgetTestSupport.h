#ifndef NP_WidgetTestSupport_h
#define NP_WidgetTestSupport_h

// The fixture of the compound, menu, file and colour widget tests: the
// toolkit's X fixture with the node layer, the widget creator started, a
// panel state, a node type of the test's own parameters, and the panels'
// requests taken by a recorder while one is swapped in.

#include "COPUI_Environment.h"
#include "COPUI_RequestRecorder.h"
#include "COPUI_WidgetTestSupport.h"
#include "NP_Base.h"
#include "NP_State.h"
#include "PRM_DeclList.h"

#include <memory>
#include <string>
#include <vector>

class COPUI_Environment;
class COP_TestSource;
class UI_Value;

class NP_WidgetFixture : public COPUI_WidgetFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Registers the node type "nptest" of the parameters and makes one.
    COP_TestSource *makeTestNode(const PRM_DeclList &parms, const char *name = "n");
    // The creator's widget of the parameter (found by dotted name).
    std::unique_ptr<NP_Base> widgetOf(OP_Node *node, const char *name);

    void startRecording();
    void stopRecording();
    // The type words of the recorded requests ("setparm", "beginbloc").
    std::vector<std::string> words() const;
    std::string texts() const { return myRecorder.texts(); }
    // A change of the value with the reason, from the source, delivered to
    // the receiver's callback as the value's interest would.
    static void announce(UI_Value *value, UI_Object *source, int reason);

    // An environment without project (frame 1), whose viewers update
    // continuously once incrementViewerUpdates is called, and its state.
    std::unique_ptr<COPUI_Environment> env;
    std::unique_ptr<NP_State> state;
    COPUI_RequestRecorder myRecorder;
    bool myRecording = false;
    int myTypes = 0;
};

#endif
