// The "Figure Edit" and "Morph Edit" strips over the viewer's value table:
// what their buttons write, and what they show after a command or another
// writer changed the table.

#include "CIV_TestSupport.h"

#include "CIV_Dock.h"
#include "CIV_DockStripFigureEdit.h"
#include "CIV_DockStripMorphEdit.h"
#include "CIV_State.h"
#include "COPUI_Environment.h"
#include "DOCK_ChildCreator.h"
#include "IV_Notify.h"
#include "SI_Button.h"
#include "SI_ButtonStrip.h"
#include "UI_Value.h"
#include "UT_ValueMap.h"

#include <gtest/gtest.h>

namespace {

class CIVShapeStrips : public CIV_DockFixture
{
protected:
    void SetUp() override
    {
        CIV_DockFixture::SetUp();
        if (HasFatalFailure())
            return;
        build();
    }
    // The pressed state of each button of a group, as a string of 0 and 1.
    static std::string pressed(const CIV_DockStripFigureEdit &strip, const char *group)
    {
        SI_ButtonStrip *buttons = strip.getGroup(group);
        std::string out;
        for (int i = 0; buttons && i < buttons->getNumChildren(); ++i)
        {
            const UI_Feel *button = buttons->getChild(i);
            out += button && button->getValue() && button->getValue()->getInt() ? '1' : '0';
        }
        return out;
    }
    // A user's press of button i of a group.
    void press(const CIV_DockStripFigureEdit &strip, const char *group, int i, int to = 1)
    {
        SI_ButtonStrip *buttons = strip.getGroup(group);
        ASSERT_NE(buttons, nullptr) << group;
        UI_Value *value = buttons->getChild(i)->getValue();
        ASSERT_NE(value, nullptr);
        value->setInt(to);
        value->changed(nullptr, UI_VALUE_CHANGED);
        dispatch();
    }
    void change(UI_Value *value, int to)
    {
        value->setInt(to);
        value->changed(nullptr, UI_VALUE_CHANGED);
        dispatch();
    }
    int table(const char *key) const
    {
        int value = -99;
        state->getExtraValues().getInt(key, value);
        return value;
    }
    void write(const char *key, int value)
    {
        state->getExtraValues().set(key, UT_Value(value), true);
        state->notify(IV_Notify::EXTRA_VALUE, -1);
        dispatch();
    }
};

} // namespace

TEST_F(CIVShapeStrips, FigureStripWritesAndFollowsTheTable)
{
    DOCK_ChildCreator *creator = DOCK_ChildCreator::findByTag("figureedit");
    ASSERT_NE(creator, nullptr);
    EXPECT_STREQ(creator->getLabel(), "Figure Edit");
    CIV_DockStripFigureEdit strip(creator, "figureedit", dock.get());
    dispatch();
    // Absent keys show mode 0 and colour 0.
    EXPECT_EQ(pressed(strip, "Draw:"), "100");

    press(strip, "Transform:", 1);  // "Figure Edit/Scale"
    EXPECT_EQ(table("figure_mode"), 6);
    EXPECT_EQ(pressed(strip, "Draw:"), "000");
    EXPECT_EQ(pressed(strip, "Edit:"), "00");
    EXPECT_EQ(pressed(strip, "Transform:"), "01");

    // The mode command reaches the table, and the strip shows it.
    ASSERT_TRUE(run("Set Edit Handles Mode"));
    dispatch();
    EXPECT_EQ(table("figure_mode"), 4);
    EXPECT_EQ(pressed(strip, "Edit:"), "01") << "\"Figure Edit/Broken\"";
    EXPECT_EQ(pressed(strip, "Transform:"), "00");
    EXPECT_EQ(pressed(strip, "Draw:"), "000");

    // Colour and auto-increment go to their keys; showing them writes
    // nothing back.
    change(strip.getColorValue(), 2);
    EXPECT_EQ(table("figure_curcolor"), 2);
    state->getExtraValues().set("figure_colorinc", UT_Value(1), true);
    write("figure_curcolor", 5);
    EXPECT_EQ(strip.getColorValue()->getInt(), 5);
    EXPECT_EQ(strip.getColorIncrementValue()->getInt(), 1);
    EXPECT_EQ(table("figure_curcolor"), 5);
}

TEST_F(CIVShapeStrips, MorphStripConnectAndView)
{
    DOCK_ChildCreator *creator = DOCK_ChildCreator::findByTag("morphedit");
    ASSERT_NE(creator, nullptr);
    EXPECT_STREQ(creator->getLabel(), "Morph Edit");
    CIV_DockStripMorphEdit strip(creator, "morphedit", dock.get());
    dispatch();
    EXPECT_EQ(strip.getGroup("Outlines:"), nullptr);

    write("figure_mode", 8);
    EXPECT_EQ(pressed(strip, "Connect:"), "01") << "\"Morph/Edit Connections\"";
    EXPECT_EQ(pressed(strip, "Draw:"), "000");
    EXPECT_EQ(pressed(strip, "Edit:"), "00");
    EXPECT_EQ(pressed(strip, "Transform:"), "00");
    press(strip, "Connect:", 0);
    EXPECT_EQ(table("figure_mode"), 7);

    write("morph_view_mode", 255);
    EXPECT_EQ(pressed(strip, "View:"), "1111");
    change(strip.getViewMaskValue(), 0xf2);
    EXPECT_EQ(table("morph_view_mode"), 2) << "bits 0-3 only";
    press(strip, "View:", 0);
    EXPECT_EQ(table("morph_view_mode"), 3);
}
