/*
 * Brings up what the curve editor tests need in two layers and takes it down in reverse.
 * CE_Fixture starts undo and the state notices and opens an environment on a new project;
 * CE_DrawFixture adds the X server connection, the attribute sets, the render and a window. A
 * drawing test then calls beginBlack(), draws through r, and gets the pixels from endAndRead() for
 * counting or dumping.
 */
#include "CE_TestSupport.h"

#include "CE_AttributesList.h"
#include "COPUI_Environment.h"
#include "COP_Network.h"
#include "LO_AttrCache.h"
#include "LO_AttributesList.h"
#include "LO_ClassicStyle.h"
#include "LO_RenderStyle.h"
#include "MSG_Undo.h"
#include "OP_Node.h"
#include "PJ_Project.h"
#include "RE_Render.h"
#include "RE_Server.h"
#include "SI_Looks.h"
#include "SI_Notify.h"

#include <cstdlib>
#include <fstream>
#include <string>

MSG_Message *
CE_StateListener::handleMessage(MSG_Message *msg)
{
    // State notices of other sub-types are consumed as well, just not counted; all other messages
    // go on to the base class.
    if (auto *note = dynamic_cast<SI_Notify *>(msg))
    {
        if (note->getSubType() == SI_Notify::STATE_CHANGED)
            ++myChanged;
        else if (note->getSubType() == SI_Notify::STATE_DELETED)
            ++myDeleted;
        return nullptr;
    }
    return UI_Object::handleMessage(msg);
}

void
CE_Fixture::SetUp()
{
    COPUI_Fixture::SetUp();
    // A failed ASSERT in the base SetUp() returns from that function only, so without this check
    // the set-up would go on with missing pieces.
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(MSG_Undo::start(100));
    ASSERT_TRUE(SI_Notify::registerType());
    env = std::make_unique<COPUI_Environment>(newProject().c_str());
    project = env->getProject();
    ASSERT_NE(project, nullptr);
    top = project->getNetwork();
}

void
CE_Fixture::TearDown()
{
    // The environment goes first, while the notice type and undo it was created under still exist.
    env.reset();
    SI_Notify::unregisterType();
    MSG_Undo::stop();
    COPUI_Fixture::TearDown();
}

OP_Node *
CE_Fixture::plate(const char *name, OP_Node *in)
{
    return (in ? in : top)->createChild("plate", name);
}

void
CE_DrawFixture::SetUp()
{
    CE_Fixture::SetUp();
    if (HasFatalFailure())
        return;
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "these tests need an X server";
    // Output of the server start is captured so that it can be shown as the reason of a failure.
    // The capture is ended before the ASSERT, which would otherwise return with stdout still
    // redirected.
    testing::internal::CaptureStdout();
    const bool started = RE_Server::start(nullptr);
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(started) << out;
    ASSERT_TRUE(LO_AttrCache::start());
    ASSERT_TRUE(LO_AttributesList::start());
    ASSERT_TRUE(CE_AttributesList::start());
    ASSERT_TRUE(RE_Render::start());
    ASSERT_TRUE(SI_Looks::start());
    r = RE_Render::get();
    LO_RenderStyle::setCurrent(new LO_ClassicStyle());
    owner = std::make_unique<TEST_Owner>();
    window = new TEST_TopWindow(owner->address(), 0, 0, W, H);
    window->open(nullptr);
    ASSERT_NE(window->getXWindow(), 0u);
}

void
CE_DrawFixture::TearDown()
{
    // The window was created with the owner's address, so it is deleted before the owner, and both
    // go before the render and the server stop.
    delete window;
    window = nullptr;
    owner.reset();
    LO_RenderStyle::deleteCurrent();
    SI_Looks::stop();
    RE_Render::stop();
    CE_AttributesList::stop();
    LO_AttributesList::stop();
    LO_AttrCache::stop();
    RE_Server::stop();
    CE_Fixture::TearDown();
}

void
CE_DrawFixture::beginBlack()
{
    // An ASSERT here leaves only this function; a test that must not draw after a failure has to
    // check HasFatalFailure() itself.
    ASSERT_TRUE(r->begin(window, RE_Rect(), false));
    r->setColor(UT_Color(UT_Color::RGB, 0, 0, 0));
    r->fillRectI(0, 0, W, H);
}

std::vector<unsigned long>
CE_DrawFixture::endAndRead()
{
    r->end();
    return readBack(RE_Server::get()->getDisplay(), window->getBackPixmap(), W, H);
}

// Opens and ends a pass of its own on the shared render, so call it outside a beginBlack() and
// endAndRead() pair.
unsigned long
CE_DrawFixture::pixelOf(const UT_Color &c)
{
    r->begin(window, RE_Rect(), false);
    unsigned long p = r->colorToPixel(c);
    r->end();
    return p;
}

int
CE_DrawFixture::countColumn(const std::vector<unsigned long> &pixels, int x, unsigned long p)
{
    int n = 0;
    for (int y = 0; y < H; ++y)
        n += at(pixels, x, y) == p;
    return n;
}

int
CE_DrawFixture::countRow(const std::vector<unsigned long> &pixels, int y, unsigned long p)
{
    int n = 0;
    for (int x = 0; x < W; ++x)
        n += at(pixels, x, y) == p;
    return n;
}

void
CE_DrawFixture::dump(const std::vector<unsigned long> &pixels, const char *name, int width,
                     int height)
{
    const char *dir = std::getenv("CE_TEST_DUMP");
    // Without the variable, or with fewer pixels than the size needs, nothing is written; of a
    // larger vector only the first width * height pixels are.
    if (!dir || pixels.size() < size_t(width) * size_t(height))
        return;
    std::ofstream out(std::string(dir) + "/" + name + ".ppm", std::ios::binary);
    out << "P6\n" << width << " " << height << "\n255\n";
    for (size_t i = 0; i < size_t(width) * size_t(height); ++i)
    {
        const unsigned long p = pixels[i];
        // PPM wants the bytes in the order red, green, blue: the pixel 0x123456 is written as
        // 0x12, 0x34, 0x56.
        const char rgb[3] = {char((p >> 16) & 0xFF), char((p >> 8) & 0xFF), char(p & 0xFF)};
        out.write(rgb, 3);
    }
}
