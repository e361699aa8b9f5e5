#ifndef CE_TestSupport_h
#define CE_TestSupport_h

// What the curve editor tests share: a project of the test node types with
// the node user interface's pieces (COPUI_Fixture) and an environment on
// it; with the X server, the render in the classic style, the theme, the
// curve editor's attribute sets and a test window whose back buffer the
// drawing tests read.

#include "COPUI_TestSupport.h"
#include "RE_TestSupport.h"
#include "UI_Object.h"
#include "UT_Color.h"

#include <memory>
#include <vector>

class COPUI_Environment;
class OP_Node;
class PJ_Project;

// Counts the "state_changed" and "state_deleted" notices it hears.
class CE_StateListener : public UI_Object
{
public:
    MSG_Message *handleMessage(MSG_Message *msg) override;
    int myChanged = 0;
    int myDeleted = 0;
};

class CE_Fixture : public COPUI_Fixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A plain node ("plate") below the network (the top network when none).
    OP_Node *plate(const char *name, OP_Node *in = nullptr);

    std::unique_ptr<COPUI_Environment> env;
    PJ_Project *project = nullptr;
    OP_Node *top = nullptr;
};

class CE_DrawFixture : public CE_Fixture
{
protected:
    static constexpr int W = 800, H = 300;
    void SetUp() override;
    void TearDown() override;
    // Starts a pass on the whole window filled black.
    void beginBlack();
    // Ends the pass and reads the back buffer.
    std::vector<unsigned long> endAndRead();
    unsigned long pixelOf(const UT_Color &c);
    static unsigned long at(const std::vector<unsigned long> &pixels, int x, int y)
    {
        return pixels[size_t(y) * W + x];
    }
    // How many pixels of the column (or row) have the colour.
    static int countColumn(const std::vector<unsigned long> &pixels, int x, unsigned long p);
    static int countRow(const std::vector<unsigned long> &pixels, int y, unsigned long p);
    // With CE_TEST_DUMP set to a directory, writes the pixels there as
    // <name>.ppm (a 24-bit visual's pixels are 0xRRGGBB), to look at.
    static void dump(const std::vector<unsigned long> &pixels, const char *name, int width = W,
                     int height = H);

    std::unique_ptr<TEST_Owner> owner;
    class RE_Render *r = nullptr;
    TEST_TopWindow *window = nullptr;
};

#endif
