#ifndef TL_TestSupport_h
#define TL_TestSupport_h

// What the clip editor tests share: a project of the test node types with
// the node user interface's pieces (COPUI_Fixture), an environment on it,
// the timeline preferences, and a listener that counts the notifications
// of a state.

#include "COPUI_TestSupport.h"
#include "RE_TestSupport.h"
#include "UI_Object.h"
#include "UT_Color.h"

#include <memory>
#include <vector>

class COPUI_Environment;
class OP_Node;
class PJ_Project;
class TL_State;

// Counts the "state_changed" and "state_deleted" notices it hears.
class TEST_StateListener : public UI_Object
{
public:
    MSG_Message *handleMessage(MSG_Message *msg) override;
    int myChanged = 0;
    int myDeleted = 0;
};

class TL_Fixture : public COPUI_Fixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A clip node ("color") or a plain one ("plate") below the network
    // (the top network when none).
    OP_Node *clip(const char *name, OP_Node *in = nullptr);
    OP_Node *plate(const char *name, OP_Node *in = nullptr);
    OP_Node *group(const char *name, OP_Node *in = nullptr);

    std::unique_ptr<COPUI_Environment> env;
    PJ_Project *project = nullptr;
    OP_Node *top = nullptr;
};

// The same with the X server, the render with the classic style, the
// theme and the clip editor's attribute sets, and a test window whose back
// buffer the drawing tests read.
class TL_DrawFixture : public TL_Fixture
{
protected:
    static constexpr int W = 600, H = 80;
    void SetUp() override;
    void TearDown() override;
    // Starts a pass on the whole window filled white.
    void beginWhite();
    // Ends the pass and reads the back buffer.
    std::vector<unsigned long> endAndRead();
    unsigned long pixelOf(const UT_Color &c);
    static unsigned long at(const std::vector<unsigned long> &pixels, int x, int y)
    {
        return pixels[size_t(y) * W + x];
    }

    std::unique_ptr<TEST_Owner> owner;
    class RE_Render *r = nullptr;
    TEST_TopWindow *window = nullptr;
};

#endif
