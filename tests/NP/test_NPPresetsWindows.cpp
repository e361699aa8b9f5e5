// The presets menu as the user meets it on a running X server: a saved
// preset chosen from the menu brings its values back into the node, "Save
// As..." shows the "Name for Preset?" prompt whose answer posts the save,
// and "Manage Presets..." shows the manager over the type's presets.

#include "COPUI_NameListTestSupport.h"
#include "COPUI_Request.h"
#include "COPUI_RequestRecorder.h"
#include "COP_Table.h"
#include "COP_TestNodes.h"
#include "OP_Creator.h"
#include "OP_Operator.h"
#include "PRM_Decl.h"
#include "PRM_DeclDefault.h"
#include "PRM_DeclList.h"
#include "PRM_DeclRange.h"
#include "PRM_Name.h"
#include "NP_PresetsMenu.h"
#include "OP_Action.h"
#include "OP_ActionSaveLoad.h"
#include "OP_Node.h"
#include "PRM_Parm.h"
#include "RE_Server.h"
#include "SI_PromptUser.h"
#include "SI_TextEditField.h"
#include "UI_Action.h"
#include "UI_TextEdit.h"
#include "UI_TopLevelWindow.h"
#include "OS_File.h"
#include "UT_CharString.h"
#include "UT_Value.h"

#include <X11/Xlib.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

class NPPresetsWindows : public COPUI_NameListFixture
{
protected:
    NPPresetsWindows() : COPUI_NameListFixture("VONK_PRESET_PATH", true) {}
    void SetUp() override
    {
        COPUI_NameListFixture::SetUp();
        if (HasFatalFailure())
            return;
        PRM_DeclList parms;
        parms.append(PRM_Decl(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE, PRM_Name("size", "Size"),
                              PRM_DeclDefault(1.0f), PRM_DeclRange(), PRM_UI_BY_TYPE));
        COP_Table::get()->add(new OP_Creator(
            &COPmakeTestNode<COP_TestFilter>,
            new OP_Operator("presettest", "Preset Test", &parms, nullptr, "", 0, 1, 1, 1, 0),
            nullptr));
    }

    float sizeOf(OP_Node *node)
    {
        UT_Value v;
        node->getParm("size")->getValue(v, UT_Frame(1.0f));
        return v.getFloat();
    }
    void setSize(OP_Node *node, float value)
    {
        ASSERT_TRUE(node->getParm("size")->setFloat(value, true, true));
    }
    // The index of the entry with the label; -1 when there is none.
    static int entry(NP_PresetsMenu &menu, const char *label)
    {
        for (int i = 0; i < menu.getNumItems(); ++i)
            if (menu.getItemLabel(i) && std::string(menu.getItemLabel(i)) == label)
                return i;
        return -1;
    }
    // Whether a window of that title is mapped on the X server.
    static bool shownOnScreen(UI_TopLevelWindow *window, const char *title)
    {
        Display *d = RE_Server::get()->getDisplay();
        XSync(d, False);
        if (!window || !window->getWindow())
            return false;
        XWindowAttributes a;
        char *name = nullptr;
        const Window w = window->getWindow()->getXWindow();
        const bool mapped = XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable;
        bool titled = false;
        if (XFetchName(d, w, &name) && name)
        {
            titled = std::string(name) == title;
            XFree(name);
        }
        return mapped && titled;
    }
};

TEST_F(NPPresetsWindows, AChosenPresetBringsItsValuesBack)
{
    OP_Node *node = makeNode("presettest", "p");
    ASSERT_NE(node, nullptr);
    setSize(node, 3.0f);
    // The node writes its preset file itself, as "Save As..." asks it to.
    OP_ActionSaveLoad save(MSG_Address(), OP_ACTION_SAVE_PRESET, (myDir + "/T/big.preset").c_str());
    delete node->handleMessage(&save);
    ASSERT_EQ(names(), std::vector<std::string>{"big.preset"});
    setSize(node, 7.0f);
    NP_PresetsMenu menu;
    menu.setNode(node);
    menu.setFolder("T");
    ASSERT_EQ(menu.getNumPresets(), 1);
    EXPECT_STREQ(menu.getItemLabel(0), "big");
    menu.choose(entry(menu, "big"));
    SIdispatch();
    EXPECT_FLOAT_EQ(sizeOf(node), 3.0f);
}

TEST_F(NPPresetsWindows, SaveAsAndManagePresetsOpenTheirWindows)
{
    put("A.preset", "# preset\n");
    OP_Node *node = makeNode("presettest", "p");
    ASSERT_NE(node, nullptr);
    NP_PresetsMenu menu;
    menu.setNode(node);
    menu.setFolder("T");

    // The per-user folder is the login's, whatever HOME says: what this
    // test makes there it takes away again.
    UT_CharString user;
    ASSERT_TRUE(OSgetUserDirectory(user, "Presets"));
    const std::string folder = std::string(user.buffer()) + "/T";
    struct stat info;
    const bool existed = stat(folder.c_str(), &info) == 0;
    menu.choose(entry(menu, "Save As..."));
    SIdispatch();
    SI_PromptUser *prompt = menu.getPrompt();
    ASSERT_NE(prompt, nullptr);
    EXPECT_TRUE(shownOnScreen(prompt, "Name for Preset?"));
    prompt->getField()->getTextEdit()->insertText("soft");
    COPUI_RequestRecorder recorder;
    COPUI_Request::setRecorder(&recorder);
    UI_Action ok(UI_Action::CONFIRM_YES);
    delete prompt->handleMessage(&ok);
    SIdispatch();
    COPUI_Request::setRecorder(nullptr);
    EXPECT_NE(recorder.texts().find("save_preset"), std::string::npos) << recorder.texts();
    EXPECT_NE(recorder.texts().find("/Presets/T/soft.preset}"), std::string::npos)
        << recorder.texts();
    EXPECT_FALSE(shownOnScreen(prompt, "Name for Preset?"));
    if (!existed)
        rmdir(folder.c_str());

    const int manage = entry(menu, "Manage Presets...");
    ASSERT_GE(manage, 0);
    menu.choose(manage);
    SIdispatch();
    auto *manager = dynamic_cast<UI_TopLevelWindow *>(menu.getManager());
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(shownOnScreen(manager, "Manage Presets"));
    UI_Action cancel(UI_Action::CONFIRM_CANCEL);
    delete manager->handleMessage(&cancel);
    SIdispatch();
    EXPECT_EQ(menu.getManager(), nullptr);
}

} // namespace
