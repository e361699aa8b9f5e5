#ifndef NP_TestSupport_h
#define NP_TestSupport_h

// The panel tests' fixture: a project of the test node types ("plate"
// with a float "size", "filter" with one to four inputs) in an
// environment, the widget creator started, and the node requests of the
// panels taken by a recorder while one is swapped in.

#include "COPUI_RequestRecorder.h"
#include "COPUI_TestSupport.h"
#include "COPUI_Environment.h"
#include "NP_Base.h"

#include <memory>
#include <string>
#include <vector>

class COPUI_Environment;
class OP_Node;
class PJ_Project;
class NP_State;
class PRM_Decl;
class PRM_Parm;
class UT_Value;

// A widget that counts what the dialog asks of it.
class TEST_CountingWidget : public NP_Base
{
public:
    using NP_Base::NP_Base;
    void update(const OP_Notify *note) override
    {
        ++updates;
        NP_Base::update(note);
    }
    void outOfDate() override { ++outOfDates; }
    int updates = 0;
    int outOfDates = 0;
};

// A parameter of any declaration, for the creator's choice.
PRM_Base *NPmakeParm(const PRM_Decl *decl);

// A value's number as a float, an integer's too.
float NPasFloat(const UT_Value &value);

class NP_Fixture : public COPUI_Fixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Takes the panels' requests until stopRecording; the texts so far.
    void startRecording();
    void stopRecording();
    std::vector<std::string> requests() const;
    // The requests of that word ("nodevieweradd ...") in order.
    std::vector<std::string> requests(const char *word) const;

    // A node of the type in the project's top network.
    OP_Node *makeNode(const char *type, const char *name);
    // The selection becomes the nodes given, then "selection_changed".
    void select(const std::vector<OP_Node *> &nodes);

    std::unique_ptr<COPUI_Environment> myEnv;
    PJ_Project *myProject = nullptr;
    COPUI_RequestRecorder myRecorder;
    bool myRecording = false;
};

// The fixture with a panel state, made once the environment is up.
class NP_StateFixture : public NP_Fixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<NP_State> state;
};

// The fixture with a panel state and one "plate" node, whose "size"
// parameter the widget tests edit.
class NP_PlateFixture : public NP_Fixture
{
protected:
    void SetUp() override;
    void TearDown() override;
    // The project's current time.
    void at(float frame);

    std::unique_ptr<NP_State> state;
    OP_Node *node = nullptr;
    PRM_Parm *size = nullptr;
};

#endif
