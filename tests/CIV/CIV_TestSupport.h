#ifndef CIV_TestSupport_h
#define CIV_TestSupport_h

// What the compositing viewer tests share: a project of the test and
// built-in node types with the node user interface's pieces (COPUI_Fixture),
// an environment on it, the viewer's message types, settings and "CIV"
// errors, a generator that counts its generations instead of computing,
// and the way a command text reaches a state.

#include "COPUI_TestSupport.h"
#include "IS_ImgGenerator.h"
#include "IV_ImgGenerator.h"
#include "IV_OverlayCreator.h"
#include "UI_Object.h"
#include "UT_Value.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class CIV_State;
class COPUI_Environment;
class OP_Node;
class PJ_Project;

// A viewer buffer's generator that counts its generations; computes
// nothing.
class CIV_CountingViewerGenerator : public IV_ImgGenerator
{
public:
    using IV_ImgGenerator::IV_ImgGenerator;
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

// The control values of a closed shape through the corner points, each
// point's tangents on the point itself.
std::vector<UT_Value> CIVcornerShape(const std::vector<std::pair<float, float>> &points);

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

    std::unique_ptr<COPUI_Environment> env;
    PJ_Project *project = nullptr;
    OP_Node *top = nullptr;
};

class CIV_Dock;
class IV_Overlay;
class UI_Container;
class IV_OverlayCreator;
class UI_Object;

// An overlay creator's function for tests: a plain node overlay of the
// registered creator of the name.
IV_Overlay *CIV_makeNodeOverlay(UI_Object *dock, IV_State *state, const char *name);

// The same with the viewer started: the icon catalogue and looks, the
// generic viewer, a "transform" node overlay type handed over, and the
// compositing viewer's start; a dock on the environment with counting
// generators in its buffers.
class CIV_DockFixture : public CIV_Fixture
{
protected:
    void SetUp() override;
    void TearDown() override;
    // With default set, the dock takes the viewer's default layout.
    void build(bool defaultLayout = false);
    CIV_CountingViewerGenerator *counter(int buffer);
    // Hooks around the icon catalogue's start and stop, for fixtures that
    // need the X server and the theme first.
    virtual void startDisplay() {}
    virtual void stopDisplay() {}
    // Around the viewers' start and stop, for fixtures with docking.
    virtual void startDocking() {}
    virtual void stopDocking() {}
    // Runs the registered command of the label at the dock; false when
    // there is none.
    bool run(const char *label);
    void send(const char *text);

    std::unique_ptr<IV_OverlayCreator> transformOverlay;
    std::unique_ptr<CIV_Dock> dock;
    CIV_State *state = nullptr;
    bool ownHelp = false;
};

// The same under X: the server on displayName() ($DISPLAY unless a
// fixture chooses another), the render, looks, icons and docking started
// around the viewer.
class UI_Feel;

class CIV_WindowFixture : public CIV_DockFixture
{
protected:
    virtual const char *displayName() const;
    void startDisplay() override;
    void stopDisplay() override;
    void startDocking() override;
    void stopDocking() override;
    void TearDown() override;
    // The dock with the viewer's default layout in a top window of the
    // size, opened.
    void openWindow(int width, int height);
    void openWindow() { openWindow(W, H); }
    // Delivers events and posted messages, redraws everything and reads
    // the window of the default size back.
    std::vector<unsigned long> shot();
    static void refreshAll(UI_Feel *feel);

    static constexpr int W = 900, H = 650;
    std::unique_ptr<UI_Container> top;
};

#endif
