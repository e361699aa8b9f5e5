#include <gtest/gtest.h>
// Before the X headers, whose macros clash with its names.

// The file browser through the X server: its window's size and place, and
// Return typed with XTEST into it confirming, or refusing empty fields.

#include "PI_PluginFM.h"
#include "PI_PluginMgr.h"
#include "PREF_Group.h"
#include "PREF_Manager.h"
#include "RE_Window.h"
#include "SI_FileBrowser.h"
#include "SI_FileBrowserPrefs.h"
#include "SI_FileBrowserTestSupport.h"
#include "UI_Value.h"
#include "UT_CharString.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {

class SIFileBrowserInput : public SI_FileBrowserFixture
{
protected:
    void SetUp() override
    {
        SI_FileBrowserFixture::SetUp();
        if (HasFatalFailure())
            return;
        startKeyInput();
    }
    void TearDown() override
    {
        stopKeyInput();
        SI_FileBrowserFixture::TearDown();
    }
    // Return typed into the dialog, with the pointer over it and the focus
    // in it so that windows of other tests cannot take the key.
    void pressReturn(SI_FileBrowser &b)
    {
        Display *d = dpy();
        Window window = b.getOwnWindow()->getXWindow();
        int x, y, w, h;
        xGeometry(b, x, y, w, h);
        XTestFakeMotionEvent(d, DefaultScreen(d), x + w / 2, y + 10, 0);
        XSetInputFocus(d, window, RevertToPointerRoot, CurrentTime);
        settle();
        const KeyCode key = XKeysymToKeycode(d, XK_Return);
        XTestFakeKeyEvent(d, key, True, 0);
        XTestFakeKeyEvent(d, key, False, 0);
        XSync(d, False);
        for (int i = 0; i < 40; ++i)
        {
            settle();
            if (!b.isOpen())
                break;
        }
    }
    static std::string pref(const char *key)
    {
        PREF_Group *group = PREF_Manager::get()->findGroup("User Interface/File Browser");
        UT_CharString text;
        if (!group || !group->getString(key, text) || !text.buffer())
            return "";
        return text.buffer();
    }
};

} // namespace

TEST_F(SIFileBrowserInput, ReturnConfirmsOrRefusesEmptyFields)
{
    touch("shot.vonk");
    UI_Value result(UT_Value::STRING);
    SI_FileBrowser b(nullptr, nullptr, nullptr, &result, false, "Open Vonk File", 0, nullptr,
                     false, true, SI_DialogWindow::OK | SI_DialogWindow::CANCEL, 0, true, false);
    b.setOpen(true);
    settle();
    ASSERT_NE(b.getOwnWindow(), nullptr);
    ASSERT_TRUE(xMapped(b));
    int x, y, w, h;
    xGeometry(b, x, y, w, h);
    EXPECT_GE(w, 600);
    EXPECT_GE(h, 475);
    Screen *screen = DefaultScreenOfDisplay(dpy());
    EXPECT_NEAR(x + w / 2, WidthOfScreen(screen) / 2, 2);
    EXPECT_NEAR(y + h / 2, HeightOfScreen(screen) / 2, 2);

    // Both fields empty: the line, and the window stays.
    b.getDirectoryValue().setString("");
    b.getFileValue().setString("");
    testing::internal::CaptureStdout();
    pressReturn(b);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Empty directory and file fields\n");
    EXPECT_TRUE(b.isOpen());
    EXPECT_TRUE(xMapped(b));

    // A file in the temporary directory: chosen, remembered, closed. The
    // file manager is not the default one, so that the preference file
    // holds it.
    ASSERT_TRUE(PI_PluginMgr::get()->addFileManager(new PI_PluginFM(SIstandInFileManager())));
    b.setFileManager("standin");
    b.getDirectoryValue().setString(dir().c_str());
    b.getFileValue().setString("shot.vonk");
    pressReturn(b);
    EXPECT_FALSE(b.isOpen());
    EXPECT_STREQ(result.getString(), path("shot.vonk").c_str());
    XSync(dpy(), False);
    EXPECT_FALSE(xMapped(b));
    EXPECT_EQ(pref("Last Directory 1"), dir());
    EXPECT_EQ(pref("Last File Manager"), "standin");
    // And so in the preference file written from the group.
    std::string file = path("prefs.txt");
    ASSERT_TRUE(PREF_Manager::get()->saveGroupToFile(file.c_str(), "User Interface/File Browser",
                                                     false, false, nullptr));
    std::ifstream in(file);
    std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(saved.find("Last Directory 1"), std::string::npos) << saved;
    EXPECT_NE(saved.find(dir()), std::string::npos) << saved;
    EXPECT_NE(saved.find("\"Last File Manager\": standin;"), std::string::npos) << saved;
    b.setResultValue(nullptr);
}
