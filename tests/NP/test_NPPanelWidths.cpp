// The rows of an angle, a polar value, two texts and a pair as a user sees
// and works them on the X server: the jacks hold a number field with its
// slider, which show the value; the text fields take what their row leaves
// after its label, up to the key column, with the text drawn inside; the
// pair's key menu keys both members.

#include "COP_TestNodes.h"
#include "COPUI_Action.h"
#include "NP_AlignedContainer.h"
#include "NP_AnimateControls.h"
#include "NP_BaseHierarchy.h"
#include "NP_NodeDialog.h"
#include "NP_PanelTestSupport.h"
#include "NP_ParmAngleJack.h"
#include "NP_ParmPolarJack.h"
#include "NP_ParmString.h"
#include "NP_StaticList.h"
#include "OP_Node.h"
#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "PRM_Parm.h"
#include "SI_SliderText.h"
#include "SI_TextEditField.h"
#include "UI_TextEdit.h"

#include <set>
#include <string>
#include <vector>

namespace {

PRM_DeclList
widthParms()
{
    PRM_DeclList parms;
    parms.append(PRM_Decl(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE, PRM_Name("turn", "Rotate"),
                          PRM_DeclDefault(45.0f), PRM_DeclRange(UT_Value(0.0f), UT_Value(360.0f)),
                          PRM_UI_ANGLE_JACK));
    parms.append(PRM_Decl(PRM_TYPE_FLOAT, 0, PRM_Name("spin", "Spin"), PRM_DeclDefault(0.5f),
                          PRM_DeclRange(), PRM_UI_POLAR_JACK));
    parms.append(PRM_Decl(PRM_TYPE_STRING, 0, PRM_Name("caption", "Text"),
                          PRM_DeclDefault("Frame:$F4"), PRM_DeclRange(), PRM_UI_BY_TYPE));
    parms.append(PRM_Decl(PRM_TYPE_STRING, 0, PRM_Name("face", "Font"),
                          PRM_DeclDefault("/fonts/DejaVuSans.ttf"), PRM_DeclRange(),
                          PRM_UI_BY_TYPE));
    parms.addXY(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE, PRM_Name("offset", "Translate"),
                {PRM_DeclDefault(0.0f), PRM_DeclDefault(0.0f)}, PRM_DeclRange());
    return parms;
}

class NPPanelWidths : public NP_PanelFixture
{
protected:
    void SetUp() override
    {
        NP_PanelFixture::SetUp();
        if (HasFatalFailure())
            return;
        node = makeTestNode(widthParms(), "widths");
        ASSERT_NE(node, nullptr);
        openPanel(node);
    }
    // The feel's left edge and top in the window.
    static void origin(UI_Feel *feel, int &x, int &y)
    {
        x = 0;
        y = 0;
        feel->toWindow(x, y);
    }
    // The left edge of the row's key column.
    static int keyLeft(UI_Feel *row)
    {
        auto *aligned = feelIn<NP_AlignedContainer>(row);
        if (!aligned || aligned->getNumChildren() == 0)
            return -1;
        int x, y;
        origin(aligned->getChild(aligned->getNumChildren() - 1), x, y);
        return x;
    }
    // How many colours the window shows inside the feel.
    int colours(UI_Feel *feel, const std::vector<unsigned long> &picture)
    {
        int x0, y0;
        origin(feel, x0, y0);
        std::set<unsigned long> found;
        for (int y = y0 - Y0; y < y0 - Y0 + feel->getPlacedHeight(); ++y)
            for (int x = x0 - X0; x < x0 - X0 + feel->getPlacedWidth(); ++x)
                if (x >= 0 && x < PW && y >= 0 && y < PH)
                    found.insert(picture[size_t(y) * PW + size_t(x)]);
        return int(found.size());
    }

    COP_TestSource *node = nullptr;
};

TEST_F(NPPanelWidths, JacksShowANumberAndTextsTakeTheRow)
{
    const std::vector<NP_Base *> &widgets = dialog->getWidgets();
    ASSERT_EQ(widgets.size(), 5u);
    const std::vector<unsigned long> picture = shown();
    ASSERT_EQ(picture.size(), size_t(PW) * PH);

    // The jacks: a slider with its number field reaching the key column,
    // the field showing the stored value.
    struct Jack
    {
        NP_Base *widget;
        const char *text;
    };
    for (const Jack &jack : {Jack{widget<NP_ParmAngleJack>(), "45"},
                             Jack{widget<NP_ParmPolarJack>(), "0.5"}})
    {
        ASSERT_NE(jack.widget, nullptr) << jack.text;
        auto *slider = feelIn<SI_SliderText>(jack.widget->getTopFeel());
        ASSERT_NE(slider, nullptr) << jack.text;
        int x, y;
        origin(slider, x, y);
        EXPECT_GT(slider->getPlacedWidth(), PW / 2) << jack.text;
        const int key = keyLeft(jack.widget->getTopFeel());
        EXPECT_GE(key, x + slider->getPlacedWidth()) << jack.text;
        EXPECT_LE(key, x + slider->getPlacedWidth() + 4) << jack.text;
        auto *edit = feelIn<UI_TextEdit>(slider);
        ASSERT_NE(edit, nullptr) << jack.text;
        UT_CharString shownText;
        edit->getText(shownText);
        EXPECT_STREQ(shownText.buffer(), jack.text);
        EXPECT_GE(colours(edit, picture), 2) << jack.text;  // text on its ground
    }

    // The texts: from the shared value column to the key column, with
    // their text drawn.
    int valueX = -1;
    for (NP_Base *w : widgets)
    {
        auto *text = dynamic_cast<NP_ParmString *>(w);
        if (!text)
            continue;
        auto *field = feelIn<SI_TextEditField>(text->getTopFeel());
        ASSERT_NE(field, nullptr);
        int x, y;
        origin(field, x, y);
        if (valueX < 0)
            valueX = x;
        EXPECT_EQ(x, valueX);
        EXPECT_GT(field->getPlacedWidth(), PW / 2);
        const int key = keyLeft(text->getTopFeel());
        EXPECT_GE(key, x + field->getPlacedWidth());
        EXPECT_LE(key, x + field->getPlacedWidth() + 4);
        EXPECT_GT(colours(field, picture), 2);
    }
    EXPECT_GE(valueX, 0);
}

// The pair's key menu sends its requests up from the button to the row's
// own tree level, which is the list's: both members get a key in one undo
// step, and deleting the keys takes both again.
TEST_F(NPPanelWidths, ThePairsKeyMenuKeysBothMembers)
{
    auto *pair = widget<NP_StaticList>();
    ASSERT_NE(pair, nullptr);
    NP_AnimateControls *controls = pair->getAnimateControls();
    ASSERT_NE(controls, nullptr);
    NP_BaseHierarchy *level = nullptr;
    for (UI_Feel *f = controls->getParent(); f && !level; f = f->getParent())
        level = dynamic_cast<NP_BaseHierarchy *>(f);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->getWidget(), pair);

    PRM_Parm *members[2] = {node->getParm("offset.x"), node->getParm("offset.y")};
    ASSERT_TRUE(members[0] && members[1]);
    struct Row
    {
        COPUI_Action::Type action;
        std::vector<std::string> sent;
        bool animated;
    };
    const Row rows[] = {
        {COPUI_Action::ADD_KEY, {"beginbloc", "addkeyparm", "addkeyparm", "endbloc"}, true},
        {COPUI_Action::DELETE_ALL_KEYS,
         {"beginbloc", "deleteallkeys", "deleteallkeys", "endbloc"},
         false},
    };
    for (const Row &row : rows)
    {
        startRecording();
        COPUI_Action recorded(row.action);
        level->handleMessage(&recorded);
        EXPECT_EQ(words(), row.sent) << row.action;
        stopRecording();
        // Delivered, the node keeps (or drops) the keys of both.
        COPUI_Action action(row.action);
        level->handleMessage(&action);
        settle();
        for (PRM_Parm *member : members)
            EXPECT_EQ(member->isAnimated(), row.animated) << row.action;
    }
}

} // namespace
