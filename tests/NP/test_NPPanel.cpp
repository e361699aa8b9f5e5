// A node's panel laid out under the server, as a user sees it: one row
// per shown parameter, stacked top to bottom in the order of the
// parameters, labels of one width (at least 80 pixels, the longest
// label's when that is wider), value parts starting at one x position; a
// hidden parameter has no row.

#include "COPUI_WidgetTestSupport.h"
#include "COP_TestNodes.h"
#include "NP_Base.h"
#include "NP_InputLabel.h"
#include "PRM_ParmGroup.h"
#include "PRM_VarList.h"
#include "NP_NodeDialog.h"
#include "NP_ParmCreator.h"
#include "NP_State.h"
#include "PRM_Base.h"
#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "SI_Hierarchy.h"

#include <memory>
#include <vector>

namespace {

class NPPanel : public COPUI_WidgetFixture
{
protected:
    void SetUp() override
    {
        COPUI_WidgetFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(NP_ParmCreator::startCreator());
        PRM_DeclList parms;
        auto decl = [](const char *name, const char *label, unsigned flags) {
            return PRM_Decl(PRM_TYPE_FLOAT, flags, PRM_Name(name, label),
                            PRM_DeclDefault(1.0f), PRM_DeclRange(), PRM_UI_BY_TYPE);
        };
        parms.append(decl("size", "Size", PRM_FLAG_ANIMATE));
        parms.append(decl("secret", "Secret", PRM_FLAG_HIDDEN));
        parms.append(decl("edge", "Blur Amount Along The Edge", 0));
        parms.append(decl("mix", "Mix", PRM_FLAG_ANIMATE));
        COP_Table::get()->add(new OP_Creator(
            &COPmakeTestNode<COP_TestFilter>,
            new OP_Operator("paneltest", "Panel Test", &parms, nullptr, "", 1, 1, 1, 1, 0),
            nullptr));
    }
    void TearDown() override
    {
        NP_ParmCreator::stopCreator();
        COPUI_WidgetFixture::TearDown();
    }

    // The row container of a widget's tree row, and its label and value
    // part.
    static UI_Container *rowOf(NP_Base *widget)
    {
        auto *level = dynamic_cast<SI_Hierarchy *>(widget->getTopFeel());
        auto *section = level ? dynamic_cast<UI_Container *>(level->getChild(0)) : nullptr;
        return section ? dynamic_cast<UI_Container *>(section->getChild(0)) : nullptr;
    }
};

TEST_F(NPPanel, RowsLineUpUnderTheirLabels)
{
    OP_Node *node = makeNode("paneltest", "p");
    for (bool embedded : {true, false})
    {
        NP_State state(nullptr);
        state.setEmbedded(embedded);
        NP_NodeDialog dialog(&state, nullptr);
        dialog.setNode(node);
        dialog.setGeometry(0, 0, 500, 400);
        dialog.layout();

        // The hidden parameter has its empty place and no row.
        const std::vector<NP_Base *> &widgets = dialog.getWidgets();
        ASSERT_EQ(widgets.size(), 4u);
        EXPECT_EQ(widgets[1], nullptr);
        std::vector<UI_Container *> rows;
        for (NP_Base *widget : widgets)
            if (widget)
                rows.push_back(rowOf(widget));
        ASSERT_EQ(rows.size(), 3u);
        int labelWidth = -1, valueX = -1, lastY = -1;
        for (size_t i = 0; i < rows.size(); ++i)
        {
            ASSERT_NE(rows[i], nullptr);
            // The label, the value's feel and the aligned part.
            ASSERT_EQ(rows[i]->getNumChildren(), 3);
            UI_Feel *label = rows[i]->getChild(0);
            UI_Feel *value = rows[i]->getChild(1);
            if (i == 0)
            {
                labelWidth = label->getRequestedWidth();
                valueX = value->getRequestedX();
            }
            EXPECT_EQ(label->getRequestedWidth(), labelWidth) << i;
            EXPECT_EQ(value->getRequestedX(), valueX) << i;
            UI_Feel *top = widgets[i == 0 ? 0 : i + 1]->getTopFeel();
            EXPECT_GT(top->getPlacedY(), lastY) << i;
            lastY = top->getPlacedY();
        }
        // The long label sets the width, wider than the 80 to start with.
        EXPECT_GT(labelWidth, 80);
        EXPECT_GE(valueX, labelWidth);

        // A parameter's "enabled" flag enables its row.
        NP_Base *mix = widgets[3];
        EXPECT_TRUE(mix->getTopFeel()->isEnabled());
        mix->getParm()->setFlag(PRM_Base::FLAG_ENABLED, false);
        mix->update(nullptr);
        EXPECT_FALSE(mix->getTopFeel()->isEnabled());
        mix->getParm()->setFlag(PRM_Base::FLAG_ENABLED, true);
        mix->refresh();
        EXPECT_TRUE(mix->getTopFeel()->isEnabled());
        dialog.setNode(nullptr);
    }
}

TEST_F(NPPanel, InputLabelsNameTheConnectedNodes)
{
    COPaddTestType<COP_TestFilter>("npsrc", "Src", 0, 0, 1, 1);
    OP_Node *node = makeNode("paneltest", "p");
    OP_Node *source = makeNode("npsrc", "front");
    // A list of two entries; entry i stands for input i.
    auto *kind = new PRM_DeclList;
    kind->append(PRM_Decl(PRM_TYPE_FLOAT, 0, PRM_Name("mix"), PRM_DeclDefault(1.0f),
                          PRM_DeclRange(), PRM_UI_BY_TYPE));
    auto *kinds = new PRM_DeclList;
    kinds->append(PRM_Decl(PRM_TYPE_STATIC_LIST, 0, PRM_Name("in", "In"), kind, PRM_UI_BY_TYPE));
    auto *members = new PRM_DeclList;
    members->append(PRM_Decl(PRM_TYPE_VAR_LIST, 0, PRM_Name("inputs"), kinds, PRM_UI_BY_TYPE));
    const PRM_Decl decl(PRM_TYPE_STATIC_LIST, 0, PRM_Name("node"), members, PRM_UI_BY_TYPE);
    PRM_ParmGroup group(&decl);
    group.revertToDefault();
    auto *inputs = dynamic_cast<PRM_VarList *>(group.findByName("inputs"));
    ASSERT_NE(inputs, nullptr);
    PRM_Id id(0u);
    ASSERT_TRUE(inputs->addDefaultGroup(id));
    ASSERT_TRUE(inputs->addDefaultGroup(id));

    NP_InputLabel first(node, inputs->getParm(0));
    NP_InputLabel second(node, inputs->getParm(1));
    EXPECT_STREQ(first.getText(), "");
    ASSERT_TRUE(node->setInput(0, source, 0));
    first.updateText();
    second.updateText();
    EXPECT_STREQ(first.getText(), "front");
    EXPECT_STREQ(second.getText(), "");
    int w = 0, h = 0;
    first.getNaturalSize(w, h);
    EXPECT_GT(w, 0);
}

} // namespace
