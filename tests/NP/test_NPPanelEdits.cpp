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
#include "NP_PanelTestSupport.h"
#include "NP_parmMenuChoices.h"
#include "OP_Base.h"
#include "OP_Node.h"
#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "PRM_Parm.h"
#include "SI_OptionMenuButton.h"
#include "SI_Range.h"
#include "SI_TestSupport.h"
#include "SI_TextEditField.h"
#include "UI_Action.h"
#include "UI_Container.h"
#include "UI_TextEdit.h"
#include "UT_StrStream.h"

#include <string>
#include <vector>

namespace {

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

class NPPanelEdits : public NP_PanelFixture
{
protected:
    void SetUp() override
    {
        NP_PanelFixture::SetUp();
        if (HasFatalFailure())
            return;
        node = makeTestNode(panelParms(), "panel");
        ASSERT_NE(node, nullptr);
        openPanel(node);
    }
    // The node's block as the project file writes it.
    std::string nodeText()
    {
        UT_StrStream os;
        OP_SavedNodes saved;
        node->saveNodeBlock(saved, 0, os, false);
        return os.getString() ? os.getString() : "";
    }

    COP_TestSource *node = nullptr;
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
    SI_Range *rangeFeel = feelIn<SI_Range>(range->getTopFeel());
    ASSERT_NE(rangeFeel, nullptr);
    UI_TextEdit *low = rangeFeel->getLowField()->getTextEdit();
    ASSERT_NE(low, nullptr);
    // A number field takes a number typed over its text.
    retype(low, "35", "35");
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
    UI_TextEdit *name = feelIn<UI_TextEdit>(file->getTopFeel());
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
