/*
 * Puts the node layer on top of the toolkit's widget fixture and collects errors in the fixture's
 * own list while a test runs. Nodes from makeNode belong to the fixture and go before the layer
 * that made them; the menu group helpers work without the fixture object.
 */
#include "COPUI_WidgetTestSupport.h"

#include "COP_TestNodes.h"
#include "LO_Text.h"
#include "OP_Node.h"
#include "PREF_Group.h"
#include "PREF_Manager.h"
#include "PREF_Value.h"
#include "UT_ErrorMgr.h"

void
COPUI_WidgetFixture::SetUp()
{
    SI_WidgetFixture::SetUp();
    // An ASSERT in the base SetUp returns only from there, so the failure has to be asked for
    // here.
    if (HasFatalFailure())
        return;
    COPstartNodeLayer();
    if (HasFatalFailure())
        return;
    UT_ErrorMgr::get()->pushErrorList(&myErrors);
}

void
COPUI_WidgetFixture::TearDown()
{
    // The nodes are deleted while the node layer and the error list are still in place.
    myNodes.clear();
    if (UT_ErrorMgr::get())
        UT_ErrorMgr::get()->popErrorList();
    COPstopNodeLayer();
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
    // Twice, as handling the first notices can post further ones.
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
