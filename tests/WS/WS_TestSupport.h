#ifndef WS_TestSupport_h
#define WS_TestSupport_h

// A worksheet view on a fresh project of the test node types: the undo
// manager and worksheet preferences started, the environment, its project
// and top network, and a network laid out at 640 x 480 in its own view
// state. Made in a fixture's SetUp (after COPUI_Fixture::SetUp), ended in
// its TearDown.

#include "COPUI_Environment.h"
#include "COP_Network.h"
#include "MSG_Undo.h"
#include "PJ_Project.h"
#include "WS_Network.h"
#include "WS_Preferences.h"
#include "WS_State.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

struct WS_TestView
{
    // The project is made from the fixture's new project file.
    void start(const std::string &projectFile)
    {
        ASSERT_TRUE(MSG_Undo::start(100));
        ASSERT_TRUE(WS_Preferences::start());
        env = std::make_unique<COPUI_Environment>(projectFile.c_str());
        project = env->getProject();
        ASSERT_NE(project, nullptr);
        top = project->getNetwork();
        network = std::make_unique<WS_Network>(env.get(), &state);
        canvas = network->getCanvas();
        state.setVisibleSize(640, 480);
        // Laid out as a view would be: moves stay inside it.
        network->setGeometry(0, 0, 640, 480);
        network->place(true);
    }
    void stop()
    {
        network.reset();
        env.reset();
        WS_Preferences::stop();
        MSG_Undo::stop();
    }
    // A child of the type and name at a place (node units), in the top
    // network or the given group.
    OP_Node *node(const char *type, const char *name, float x, float y, OP_Node *in = nullptr)
    {
        OP_Node *n = (in ? in : top)->createChild(type, name);
        if (n)
            n->setXY(x, y);
        return n;
    }

    WS_State state;
    std::unique_ptr<COPUI_Environment> env;
    PJ_Project *project = nullptr;
    COP_Network *top = nullptr;
    std::unique_ptr<WS_Network> network;
    WS_ScrollInfinite *canvas = nullptr;
};

#endif
