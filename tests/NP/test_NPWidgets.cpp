// The rows of the single-value widgets as a user sees them: which buttons
// a channel selection offers for the image, the bare row of an icon
// button without icon, the label-less icon toggle, and the compact number
// under its label's first letter.

#include "COPUI_WidgetTestSupport.h"
#include "COP_TestNodes.h"
#include "IM_ImgDesc.h"
#include "IM_Region.h"
#include "NP_AlignedLabel.h"
#include "NP_ParmCallbackIcon.h"
#include "NP_ParmCreator.h"
#include "NP_ParmRGBASelect.h"
#include "NP_ParmRadioStrip.h"
#include "NP_State.h"
#include "OP_Node.h"
#include "PRM_Base.h"
#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "PRM_Parm.h"
#include "SI_ButtonStrip.h"
#include "SI_ColorPaletteMenuButton.h"
#include "UI_Container.h"
#include "UI_Value.h"

#include <memory>

namespace {

class NPWidgets : public COPUI_WidgetFixture
{
protected:
    void SetUp() override
    {
        COPUI_WidgetFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(NP_ParmCreator::startCreator());
        PRM_DeclList parms;
        parms.append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("channels", "Channels"),
                              PRM_DeclDefault(15), PRM_DeclRange(), PRM_UI_RGBA_SELECT));
        parms.append(PRM_Decl(PRM_TYPE_BUTTON, 0, PRM_Name("go", "Go"), PRM_DeclDefault(""),
                              PRM_DeclRange(), PRM_UI_ICON_CALLBACK));
        parms.append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("lock", "Lock"), PRM_DeclDefault(0),
                              PRM_DeclRange(), PRM_UI_ICON_TOGGLE));
        parms.append(PRM_Decl(PRM_TYPE_FLOAT, 0, PRM_Name("width", "Width"),
                              PRM_DeclDefault(1.0f), PRM_DeclRange(), PRM_UI_NUMBER));
        parms.append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("mode", "Mode"), PRM_DeclDefault(1),
                              new PRM_NameList{PRM_Name("add", "Add"), PRM_Name("over", ""),
                                               PRM_Name("max", "Maximum")},
                              PRM_UI_RADIO_STRIP));
        parms.append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("outline", "Outline"),
                              PRM_DeclDefault(2), PRM_DeclRange(), PRM_UI_COLOR_PALETTE_MENU));
        COP_Table::get()->add(new OP_Creator(
            &COPmakeTestNode<COP_TestSource>,
            new OP_Operator("widgettest", "Widget Test", &parms, nullptr, "", 0, 0, 1, 1, 0),
            nullptr));
    }
    void TearDown() override
    {
        NP_ParmCreator::stopCreator();
        COPUI_WidgetFixture::TearDown();
    }
    // The widget of the parameter with its flat row.
    std::unique_ptr<NP_Base> widgetOf(OP_Node *node, const char *name, UI_Container *&row)
    {
        std::unique_ptr<NP_Base> widget(
            NP_ParmCreator::create(node, node->findParm(name), &state));
        row = widget ? dynamic_cast<UI_Container *>(widget->createFeels(0, nullptr, true, false))
                     : nullptr;
        return widget;
    }

    NP_State state{nullptr};
};

TEST_F(NPWidgets, WhatTheRowsOffer)
{
    auto *node = dynamic_cast<COP_TestSource *>(makeNode("widgettest", "w"));
    ASSERT_NE(node, nullptr);
    node->setDesc(IM_ImgDesc(IM_Region(64, 32), 0, 3));

    // A three-channel image: red, green and blue on, alpha and other off.
    UI_Container *row = nullptr;
    std::unique_ptr<NP_Base> select = widgetOf(node, "channels", row);
    auto *rgba = dynamic_cast<NP_ParmRGBASelect *>(select.get());
    ASSERT_TRUE(rgba && row && rgba->getStrip());
    ASSERT_EQ(rgba->getStrip()->getNumChildren(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(rgba->getStrip()->getChild(i)->isEnabled(), i < 3) << i;
    // A disabled parameter leaves them as they are until enabled again.
    node->findParm("channels")->setFlag(PRM_Base::FLAG_ENABLED, false);
    rgba->update(nullptr);
    EXPECT_FALSE(row->isEnabled());

    // An icon button whose default names no icon: the label alone.
    std::unique_ptr<NP_Base> go = widgetOf(node, "go", row);
    ASSERT_NE(dynamic_cast<NP_ParmCallbackIcon *>(go.get()), nullptr);
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->getNumChildren(), 1);
    EXPECT_NE(dynamic_cast<NP_AlignedLabel *>(row->getChild(0)), nullptr);

    // The icon toggle has no label: the button and the aligned part.
    std::unique_ptr<NP_Base> lock = widgetOf(node, "lock", row);
    ASSERT_NE(row, nullptr);
    EXPECT_STREQ(lock->getClassName(), "NP_ParmToggleIcon");
    ASSERT_EQ(row->getNumChildren(), 2);
    EXPECT_EQ(dynamic_cast<NP_AlignedLabel *>(row->getChild(0)), nullptr);

    // The compact number goes under the first letter of its label.
    std::unique_ptr<NP_Base> width = widgetOf(node, "width", row);
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->getNumChildren(), 3);
    EXPECT_STREQ(textOf(row->getChild(0)), "W");

    // A palette colour: the button over the stored index.
    std::unique_ptr<NP_Base> outline = widgetOf(node, "outline", row);
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->getNumChildren(), 3);
    auto *palette = dynamic_cast<SI_ColorPaletteMenuButton *>(row->getChild(1));
    ASSERT_NE(palette, nullptr);
    ASSERT_NE(palette->getValue(), nullptr);
    EXPECT_EQ(palette->getValue()->getInt(), 2);
}

TEST_F(NPWidgets, ARadioStripHasAButtonPerChoice)
{
    OP_Node *node = makeNode("widgettest", "w");
    ASSERT_NE(node, nullptr);
    UI_Container *row = nullptr;
    std::unique_ptr<NP_Base> mode = widgetOf(node, "mode", row);
    auto *radio = dynamic_cast<NP_ParmRadioStrip *>(mode.get());
    ASSERT_TRUE(radio && row && radio->getStrip());
    ASSERT_EQ(radio->getStrip()->getNumChildren(), 3);
    // The label, else the token.
    EXPECT_STREQ(textOf(radio->getStrip()->getChild(0)), "Add");
    EXPECT_STREQ(textOf(radio->getStrip()->getChild(1)), "over");
    EXPECT_STREQ(textOf(radio->getStrip()->getChild(2)), "Maximum");
    // The strip shows the stored index.
    EXPECT_EQ(radio->getUIValue()->getInt(), 1);
}

} // namespace
