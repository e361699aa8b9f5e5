#include <gtest/gtest.h>
// Before the X headers, whose macros clash with its names.

// A node panel on the X server edited as a user edits it: a range's low
// end typed into its field, a menu entry picked with the pointer and a
// file name typed into the file row. Each edit reaches the node (the
// node's text in the project shows it), and the window shows the new
// value.

#include "COP_TestNodes.h"
#include "NP_FilePath.h"
#include "NP_NodeDialog.h"
#include "NP_ParmMenu.h"
#include "NP_ParmRange.h"
#include "NP_WidgetTestSupport.h"
#include "NP_parmMenuChoices.h"
#include "OP_Base.h"
#include "OP_Node.h"
#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "PRM_Parm.h"
#include "RE_TestSupport.h"
#include "RE_Window.h"
#include "SI_OptionMenuButton.h"
#include "SI_Range.h"
#include "SI_TestSupport.h"
#include "SI_TextEditField.h"
#include "UI_Action.h"
#include "UI_Container.h"
#include "UI_TextEdit.h"
#include "UT_StrStream.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int X0 = 40, Y0 = 40, PW = 560, PH = 260;

PRM_DeclList
panelParms()
{
    PRM_DeclList parms;
    parms.addGroup(PRM_TYPE_FLOAT, 0, 0, PRM_Name("span", "Span"),
                   {PRM_Name("low", "Low"), PRM_Name("high", "High")},
                   {PRM_DeclDefault(10.0f), PRM_DeclDefault(20.0f)}, PRM_DeclRange(),
                   PRM_UI_RANGE, PRM_UI_BY_TYPE);
    parms.append(PRM_Decl(PRM_TYPE_STRING, 0, PRM_Name("mode", "Mode"), PRM_DeclDefault("add"),
                          new PRM_NameList{PRM_Name("add", "Add"), PRM_Name("over", "Over"),
                                           PRM_Name("max", "Maximum")},
                          PRM_UI_MENU));
    PRM_DeclList::addFile(&parms, PRM_Name("plate", "Plate"), PRM_DeclDefault("old.tif"),
                          PRM_UI_FILE_PATH);
    return parms;
}

class NPPanelEdits : public NP_WidgetFixture
{
protected:
    void SetUp() override
    {
        NP_WidgetFixture::SetUp();
        if (HasFatalFailure())
            return;
        int event, error, major, minor;
        ASSERT_TRUE(XTestQueryExtension(dpy(), &event, &error, &major, &minor));
        node = makeTestNode(panelParms(), "panel");
        ASSERT_NE(node, nullptr);
        top = new UI_Container(nullptr, nullptr, PW, PH);
        top->setPosition(X0, Y0);
        panelWindow = new TEST_TopWindow(top->getAddress(), X0, Y0, PW, PH);
        top->setWindow(panelWindow);
        dialog = new NP_NodeDialog(state.get(), env.get());
        dialog->setGeometry(0, 0, PW, PH);
        top->addChild(dialog);
        dialog->setNode(node);
        top->setOpen(true);
        dialog->setGeometry(0, 0, PW, PH);
        dialog->layout();
        settle();
        ASSERT_TRUE(panelWindow->isViewable());
    }
    void TearDown() override
    {
        if (dialog)
            dialog->setNode(nullptr);
        delete top;
        top = nullptr;
        if (dpy())
            XSync(dpy(), False);
        NP_WidgetFixture::TearDown();
    }
    void settle()
    {
        for (int i = 0; i < 8; ++i)
        {
            XSync(dpy(), False);
            pump();
            usleep(3000);
        }
    }
    template <class T> T *widget() const
    {
        for (NP_Base *w : dialog->getWidgets())
            if (auto *as = dynamic_cast<T *>(w))
                return as;
        return nullptr;
    }
    // The feel's centre on the screen.
    static void centre(UI_Feel *feel, int &x, int &y)
    {
        x = feel->getPlacedWidth() / 2;
        y = feel->getPlacedHeight() / 2;
        feel->toWindow(x, y);
    }
    // Clicks into the text edit, replaces its text by typing and commits
    // it with the confirm action that Return is bound to; the field shows
    // what it took of the typing.
    void retype(UI_TextEdit *edit, const std::string &typed, const std::string &taken)
    {
        Display *d = dpy();
        int x, y;
        centre(edit, x, y);
        XTestFakeMotionEvent(d, 0, x, y, 0);
        XTestFakeButtonEvent(d, 1, True, 0);
        XTestFakeButtonEvent(d, 1, False, 0);
        XSetInputFocus(d, panelWindow->getXWindow(), RevertToPointerRoot, CurrentTime);
        std::vector<KeySym> keys = {XK_End};
        keys.insert(keys.end(), 24, XK_BackSpace);
        for (KeySym sym : keys)
            typeKey(sym);
        for (char c : typed)
            typeKey(c == '.' ? XK_period : c == '/' ? XK_slash : KeySym(c));
        settle();
        ASSERT_STREQ(edit->getLine(0), taken.c_str());
        UI_Action yes(UI_Action::CONFIRM_YES);
        edit->handleMessage(&yes);
        settle();
    }
    void typeKey(KeySym sym)
    {
        const KeyCode code = XKeysymToKeycode(dpy(), sym);
        XTestFakeKeyEvent(dpy(), code, True, 0);
        XTestFakeKeyEvent(dpy(), code, False, 0);
    }
    // The node's block as the project file writes it.
    std::string nodeText()
    {
        UT_StrStream os;
        OP_SavedNodes saved;
        node->saveNodeBlock(saved, 0, os, false);
        return os.getString() ? os.getString() : "";
    }
    std::vector<unsigned long> shown()
    {
        // The panel scrolls in a window of its own: the sub-windows too, and
        // the screen's picture of the whole window.
        top->refreshNow(1);
        settle();
        return readBack(dpy(), panelWindow->getXWindow(), PW, PH);
    }
    // How many pixels of the feel's rectangle differ between two pictures.
    static int changed(UI_Feel *feel, const std::vector<unsigned long> &a,
                       const std::vector<unsigned long> &b)
    {
        int x = 0, y = 0;
        feel->toWindow(x, y);
        x -= X0;
        y -= Y0;
        int n = 0;
        for (int j = y; j < y + feel->getPlacedHeight() && j < PH; ++j)
            for (int i = x; i < x + feel->getPlacedWidth() && i < PW; ++i)
                n += a[size_t(j) * PW + size_t(i)] != b[size_t(j) * PW + size_t(i)];
        return n;
    }

    COP_TestSource *node = nullptr;
    UI_Container *top = nullptr;
    TEST_TopWindow *panelWindow = nullptr;
    NP_NodeDialog *dialog = nullptr;
};

TEST_F(NPPanelEdits, TypingPickingAndNamingReachTheNode)
{
    auto *range = widget<NP_ParmRange>();
    auto *menu = widget<NP_ParmMenu>();
    auto *file = widget<NP_FilePath>();
    ASSERT_TRUE(range && menu && file);
    const std::string before = nodeText();
    std::vector<unsigned long> first = shown();

    // The range's low end: its field in the row.
    SI_Range *rangeFeel = nullptr;
    std::vector<UI_Feel *> stack = {range->getTopFeel()};
    while (!stack.empty() && !rangeFeel)
    {
        UI_Feel *f = stack.back();
        stack.pop_back();
        rangeFeel = dynamic_cast<SI_Range *>(f);
        if (auto *c = dynamic_cast<UI_Container *>(f))
            for (int i = 0; i < c->getNumChildren(); ++i)
                stack.push_back(c->getChild(i));
    }
    ASSERT_NE(rangeFeel, nullptr);
    UI_TextEdit *low = rangeFeel->getLowField()->getTextEdit();
    ASSERT_NE(low, nullptr);
    // A number field refuses what is no number.
    retype(low, "3x5", "35");
    float v = 0.0f;
    ASSERT_TRUE(dynamic_cast<PRM_Parm *>(node->findParm("span.low"))->getFloat(v));
    EXPECT_FLOAT_EQ(v, 35.0f);
    std::vector<unsigned long> second = shown();
    EXPECT_GT(changed(rangeFeel, first, second), 0);

    // The menu: "Maximum" chosen, as its strip sets the list's value when
    // the entry is released on.
    menu->getChoices()->setInt(2);
    menu->getChoices()->changed(menu->getButton(), UI_VALUE_CHANGED);
    settle();
    const int picked = menu->getChoices()->getInt();
    EXPECT_GT(picked, 0);
    UT_CharString mode;
    dynamic_cast<PRM_Parm *>(node->findParm("mode"))->getString(mode);
    ASSERT_GT(picked, 0);
    EXPECT_STREQ(mode.buffer(), menu->getChoices()->getToken(picked));
    std::vector<unsigned long> third = shown();
    EXPECT_GT(changed(menu->getButton(), second, third), 0);

    // The file row: a new name typed in.
    UI_TextEdit *name = nullptr;
    stack = {file->getTopFeel()};
    while (!stack.empty() && !name)
    {
        UI_Feel *f = stack.back();
        stack.pop_back();
        name = dynamic_cast<UI_TextEdit *>(f);
        if (auto *c = dynamic_cast<UI_Container *>(f))
            for (int i = 0; i < c->getNumChildren(); ++i)
                stack.push_back(c->getChild(i));
    }
    ASSERT_NE(name, nullptr);
    retype(name, "shots/new.tif", "shots/new.tif");
    UT_CharString path;
    dynamic_cast<PRM_Parm *>(node->findParm("plate.file_id"))->getString(path);
    EXPECT_STREQ(path.buffer(), "shots/new.tif");
    // No file manager plug-in here: the stored manager's name is kept.
    UT_CharString manager;
    dynamic_cast<PRM_Parm *>(node->findParm("plate.file_mgr"))->getString(manager);
    EXPECT_STREQ(manager.buffer(), "filemanager");
    std::vector<unsigned long> fourth = shown();
    EXPECT_GT(changed(name, third, fourth), 0);

    // The node's text in the project holds all three edits.
    const std::string after = nodeText();
    EXPECT_NE(after, before);
    EXPECT_NE(after.find("35"), std::string::npos) << after;
    EXPECT_NE(after.find(std::string("mode: ") + mode.buffer() + ";"), std::string::npos) << after;
    EXPECT_NE(after.find("shots/new.tif"), std::string::npos) << after;
}

} // namespace
