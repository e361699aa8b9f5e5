#ifndef CIV_TestSupport_h
#define CIV_TestSupport_h

// What the compositing viewer tests share: a project of the test and
// built-in node types with the node user interface's pieces (COPUI_Fixture),
// an environment on it, the viewer's message types, settings and "CIV"
// errors, a generator that counts its generations instead of computing,
// and the way a command text reaches a state.

#include "COPUI_TestSupport.h"
#include "IS_ImgGenerator.h"
#include "UI_Object.h"

#include <memory>
#include <string>
#include <vector>

class CIV_State;
class COPUI_Environment;
class OP_Node;
class PJ_Project;

// Counts generations; computes nothing.
class CIV_CountingGenerator : public IS_ImgGenerator
{
public:
    int myGenerations = 0;

protected:
    void generate() override
    {
        ++myGenerations;
        clearPendingChanges();
    }
    void notifyImageReady(const char *) override { ++myGenerations; }
};

// Logs the "civ_notify" kinds and buffers, and the "si_notify" count.
class CIV_Listener : public UI_Object
{
public:
    MSG_Message *handleMessage(MSG_Message *msg) override;
    std::vector<std::pair<int, int>> myCiv;
    int myStateChanged = 0;
};

class CIV_Fixture : public COPUI_Fixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    OP_Node *make(const char *type, const char *name);
    // Runs "ui_action ..." through the message factory into the state's
    // toggle or set handler; false when nothing took it.
    bool apply(CIV_State &state, const std::string &text);
    // The "CIV" errors reported since the last call: "code: text" lines.
    std::string civErrors();
    static std::string saved(CIV_State &state);
    // Gives every buffer of the state a counting generator.
    void addGenerators(CIV_State &state);
    CIV_CountingGenerator *generator(CIV_State &state, int index);

    std::unique_ptr<COPUI_Environment> env;
    PJ_Project *project = nullptr;
    OP_Node *top = nullptr;
};

#endif
