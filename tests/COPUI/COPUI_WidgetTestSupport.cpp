#include "COPUI_WidgetTestSupport.h"

#include "CMD_Manager.h"
#include "COP_Node.h"
#include "COP_Table.h"
#include "LO_Text.h"
#include "OP_Node.h"
#include "OP_Start.h"
#include "PREF_Group.h"
#include "PREF_Manager.h"
#include "PREF_Value.h"
#include "PRM_Creator.h"
#include "UT_DependencyMgr.h"
#include "UT_ErrorMgr.h"
#include "UT_PopupHelpMgr.h"

void
COPUI_WidgetFixture::SetUp()
{
    SI_WidgetFixture::SetUp();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(CMD_Manager::start());
    ASSERT_TRUE(UT_PopupHelpMgr::start());
    ASSERT_TRUE(UT_DependencyMgr::start());
    ASSERT_TRUE(PRM_Creator::start());
    ASSERT_TRUE(OP_Start::start());
    ASSERT_TRUE(COP_Node::start());
    UT_ErrorMgr::get()->pushErrorList(&myErrors);
}

void
COPUI_WidgetFixture::TearDown()
{
    myNodes.clear();
    if (UT_ErrorMgr::get())
        UT_ErrorMgr::get()->popErrorList();
    COP_Node::stop();
    OP_Start::stop();
    PRM_Creator::stop();
    UT_DependencyMgr::stop();
    UT_PopupHelpMgr::stop();
    CMD_Manager::stop();
    SI_WidgetFixture::TearDown();
}

OP_Node *
COPUI_WidgetFixture::makeNode(const char *type, const char *name)
{
    OP_Node *node = COP_Table::get()->createNode(type, nullptr, name);
    EXPECT_NE(node, nullptr) << type;
    if (node)
        myNodes.emplace_back(node);
    return node;
}

const char *
COPUI_WidgetFixture::textOf(const UI_Feel *feel)
{
    auto *text = feel ? dynamic_cast<const LO_Text *>(feel->getLook()) : nullptr;
    return text ? text->getText() : nullptr;
}

std::string
COPUIeditMenuGroups(const std::function<void(PREF_Group &)> &edit)
{
    PREF_Group *root = PREF_Manager::get()->findGroup("User Interface/Node Menu Group");
    EXPECT_NE(root, nullptr);
    if (!root)
        return "";
    testing::internal::CaptureStdout();
    root->beginBloc();
    edit(*root);
    root->endBloc();
    SIdispatch();
    SIdispatch();
    return testing::internal::GetCapturedStdout();
}

void
COPUIsetPref(PREF_Group &group, const char *path, const char *text)
{
    PREF_Value *value = group.createValue(path);
    ASSERT_NE(value, nullptr) << path;
    value->setString(text);
}
