// A panel on the X server as its user sees and works it: a named layer
// renamed in its title, the key button's bevel around its icon, the range
// slider's track filling its row up to the key column, and the jacks'
// place-holder rows.

#include "COP_TestNodes.h"
#include "NP_AnimateControls.h"
#include "NP_Label.h"
#include "NP_List.h"
#include "NP_PanelTestSupport.h"
#include "NP_ParmAngleJack.h"
#include "NP_ParmNumber.h"
#include "NP_ParmPolarJack.h"
#include "NP_ParmRange.h"
#include "NP_VarList.h"
#include "NP_VarListTitle.h"
#include "OP_Node.h"
#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "PRM_NamedVarList.h"
#include "RE_Font.h"
#include "SI_Range.h"
#include "SI_TextEditField.h"
#include "SI_ValueSlider.h"
#include "UI_Container.h"
#include "UI_Value.h"
#include "UI_Range.h"

#include <memory>
#include <string>
#include <vector>

namespace {

PRM_DeclList
layerParms()
{
    PRM_DeclList parms;
    parms.append(PRM_Decl(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE, PRM_Name("gain", "Gain"),
                          PRM_DeclDefault(0.5f), PRM_DeclRange(), PRM_UI_BY_TYPE));
    parms.addGroup(PRM_TYPE_FLOAT, 0, 0, PRM_Name("span", "Span"),
                   {PRM_Name("low", "Low"), PRM_Name("high", "High")},
                   {PRM_DeclDefault(10.0f), PRM_DeclDefault(20.0f)}, PRM_DeclRange(),
                   PRM_UI_RANGE, PRM_UI_BY_TYPE);
    auto *stroke = new PRM_DeclList;
    stroke->append(PRM_Decl(PRM_TYPE_FLOAT, 0, PRM_Name("size", "Size"), PRM_DeclDefault(1.0f),
                            PRM_DeclRange(), PRM_UI_BY_TYPE));
    auto *kinds = new PRM_DeclList;
    kinds->append(PRM_Decl(PRM_TYPE_STATIC_LIST, 0, PRM_Name("stroke", "Stroke"), stroke,
                           PRM_UI_BY_TYPE));
    parms.append(PRM_Decl(PRM_TYPE_NAMED_VAR_LIST, 0, PRM_Name("strokes", "Strokes"), kinds,
                          PRM_UI_BY_TYPE));
    return parms;
}

class NPLayers : public NP_PanelFixture
{
protected:
    void SetUp() override
    {
        NP_PanelFixture::SetUp();
        if (HasFatalFailure())
            return;
        node = makeTestNode(layerParms(), "paint");
        ASSERT_NE(node, nullptr);
        strokes = dynamic_cast<PRM_NamedVarList *>(node->findParm("strokes"));
        ASSERT_NE(strokes, nullptr);
        PRM_Id id(0u);
        // The list and its layers open, as the user left them.
        strokes->setFlag(PRM_Base::FLAG_EXPANDED, true);
        for (int i = 0; i < 2; ++i)
        {
            ASSERT_TRUE(strokes->addDefaultGroup(id));
            strokes->getParm(unsigned(i))->setFlag(PRM_Base::FLAG_EXPANDED, true);
        }
        openPanel(node);
    }
    // The title of the layer's row.
    NP_VarListTitle *title(int layer) const
    {
        auto *list = widget<NP_VarList>();
        NP_Base *row = list ? list->getChild(layer) : nullptr;
        return row ? feelIn<NP_VarListTitle>(row->getTopFeel()) : nullptr;
    }

    // The recorded rename requests.
    std::vector<std::string> renames() const
    {
        std::vector<std::string> out;
        for (const COPUI_RequestRecorder::Entry &entry : myRecorder.getEntries())
            if (entry.text.rfind("op_action renamelistparm", 0) == 0)
                out.push_back(entry.text);
        return out;
    }

    COP_TestSource *node = nullptr;
    PRM_NamedVarList *strokes = nullptr;
};

TEST_F(NPLayers, ALayerIsRenamedInItsTitle)
{
    NP_VarListTitle *first = title(0);
    NP_VarListTitle *second = title(1);
    ASSERT_TRUE(first && second);
    ASSERT_TRUE(first->isOpen() && second->isOpen());
    {
        int x, y;
        centre(second, x, y);
        ASSERT_LT(y, Y0 + PH) << "the second layer's title lies outside the window";
    }
    const std::string oldFirst = strokes->getGroupName(0);
    const std::string oldSecond = strokes->getGroupName(1);
    EXPECT_STREQ(first->getLine(0), oldFirst.c_str());
    EXPECT_STREQ(second->getLine(0), oldSecond.c_str());
    std::vector<unsigned long> before = shown();

    // A double click opens the title for editing; the typed name goes to
    // the node, which makes it an identifier, and the title shows what the
    // node keeps.
    click(first, 2);
    ASSERT_TRUE(first->isEditing());
    retype(first, "back plate", "back plate");
    EXPECT_STREQ(strokes->getGroupName(0), "back_plate");
    EXPECT_STREQ(strokes->getGroupName(1), oldSecond.c_str());
    EXPECT_STREQ(first->getLine(0), "back_plate");
    std::vector<unsigned long> after = shown();
    EXPECT_GT(changed(first, before, after), 0);
    EXPECT_EQ(changed(second, before, after), 0);

    // The request as it goes out: the list, the layer, the text, set by
    // the user. Not delivered, so the title shows the stored name again.
    startRecording();
    click(second, 2);
    ASSERT_TRUE(second->isEditing());
    retype(second, "matte", "matte");
    // The clicks select the layer; the rename is one request, sent at once.
    const std::vector<std::string> sent = renames();
    ASSERT_EQ(sent.size(), 1u) << texts();
    EXPECT_NE(sent[0].find(" matte true"), std::string::npos) << sent[0];
    for (const COPUI_RequestRecorder::Entry &entry : myRecorder.getEntries())
    {
        EXPECT_EQ(entry.target, node->getAddress());
        if (entry.text.find("renamelistparm") != std::string::npos)
        {
            EXPECT_EQ(entry.kind, COPUI_RequestRecorder::SEND);
        }
    }
    EXPECT_STREQ(second->getLine(0), oldSecond.c_str());
    EXPECT_STREQ(strokes->getGroupName(1), oldSecond.c_str());

    // The same name committed again asks nothing; nor does an emptied
    // title, which shows the name again.
    myRecorder.clear();
    click(first, 2);
    retype(first, "back_plate", "back_plate");
    click(first, 2);
    retype(first, "", "");
    EXPECT_TRUE(renames().empty()) << texts();
    EXPECT_STREQ(first->getLine(0), "back_plate");
    stopRecording();

    // A rename made elsewhere shows in the title on the node's notice.
    strokes->renameGroup(1, "outline", true, true);
    settle();
    EXPECT_STREQ(second->getLine(0), "outline");
}

} // namespace

namespace {

// The left and right edges of the feel in the window.
void
edges(UI_Feel *feel, int &left, int &right)
{
    int y = 0;
    left = 0;
    feel->toWindow(left, y);
    right = left + feel->getPlacedWidth();
}

TEST_F(NPLayers, TheRangeTrackFillsItsRow)
{
    auto *range = widget<NP_ParmRange>();
    ASSERT_NE(range, nullptr);
    SI_Range *pair = feelIn<SI_Range>(range->getTopFeel());
    ASSERT_TRUE(pair && pair->getSlider() && pair->getLowField() && pair->getHighField());
    auto *row = dynamic_cast<UI_Container *>(pair->getParent());
    ASSERT_TRUE(row && row->getParent() && row->getNumChildren() > 0);
    // The row reaches the right edge of its level, its key column last.
    int rowLeft, rowRight, levelLeft, levelRight, keysLeft, keysRight;
    edges(row, rowLeft, rowRight);
    edges(row->getParent(), levelLeft, levelRight);
    edges(row->getChild(row->getNumChildren() - 1), keysLeft, keysRight);
    EXPECT_EQ(rowRight, levelRight);
    EXPECT_EQ(keysRight, rowRight);
    // The fields keep their size; the track between them takes the rest.
    int fieldWidth = 0, fieldHeight = 0, trackWidth = 0, trackHeight = 0;
    pair->getLowField()->getNaturalSize(fieldWidth, fieldHeight);
    pair->getSlider()->getNaturalSize(trackWidth, trackHeight);
    EXPECT_EQ(pair->getLowField()->getPlacedWidth(), fieldWidth);
    EXPECT_EQ(pair->getHighField()->getPlacedWidth(), fieldWidth);
    int lowLeft, lowRight, trackLeft, trackRight, highLeft, highRight;
    edges(pair->getLowField(), lowLeft, lowRight);
    edges(pair->getSlider(), trackLeft, trackRight);
    edges(pair->getHighField(), highLeft, highRight);
    EXPECT_GE(trackLeft, lowRight);
    EXPECT_LE(trackRight, highLeft);
    EXPECT_LE(keysLeft - highRight, 4);
    EXPECT_GT(pair->getSlider()->getPlacedWidth(), 4 * trackWidth);
}

} // namespace

namespace {

TEST_F(NPLayers, TheKeyButtonDrawsItsBevelAroundTheIcon)
{
    auto *gain = widget<NP_ParmNumber>();
    ASSERT_TRUE(gain && gain->getAnimateControls());
    NP_AnimateControls *keys = gain->getAnimateControls();
    ASSERT_TRUE(keys->isOpen());
    std::vector<unsigned long> picture = shown();
    int x = 0, y = 0;
    keys->toWindow(x, y);
    x -= X0;
    y -= Y0;
    const int w = keys->getPlacedWidth(), h = keys->getPlacedHeight();
    ASSERT_TRUE(x >= 0 && y >= 0 && x + w <= PW && y + h <= PH && w >= 6 && h >= 6)
        << x << "," << y << " " << w << "x" << h;
    auto at = [&](int i, int j) { return picture[size_t(y + j) * PW + size_t(x + i)]; };
    // The outer ring: one shade along the top and left, another along the
    // bottom and right.
    const unsigned long topLeft = at(0, 0), bottomRight = at(w - 1, h - 1);
    EXPECT_NE(topLeft, bottomRight);
    for (int i = 0; i < w - 1; ++i)
    {
        EXPECT_EQ(at(i, 0), topLeft) << i;
        EXPECT_EQ(at(i + 1, h - 1), bottomRight) << i;
    }
    for (int j = 0; j < h - 1; ++j)
    {
        EXPECT_EQ(at(0, j), topLeft) << j;
        EXPECT_EQ(at(w - 1, j + 1), bottomRight) << j;
    }
    // Inside it a frame of one colour all round, then the icon's own
    // picture: the icon sits inside the bevel and does not cover it.
    const unsigned long frame = at(1, 1);
    EXPECT_NE(frame, topLeft);
    EXPECT_NE(frame, bottomRight);
    for (int i = 1; i < w - 1; ++i)
    {
        EXPECT_EQ(at(i, 1), frame) << i;
        EXPECT_EQ(at(i, h - 2), frame) << i;
    }
    for (int j = 1; j < h - 1; ++j)
    {
        EXPECT_EQ(at(1, j), frame) << j;
        EXPECT_EQ(at(w - 2, j), frame) << j;
    }
    int inside = 0;
    for (int j = 2; j < h - 2; ++j)
        for (int i = 2; i < w - 2; ++i)
            inside += at(i, j) != frame;
    EXPECT_GT(inside, 0);
}

} // namespace

namespace {

// The two jacks are classes of their own; their rows hold the value's
// number field and slider, which show the stored value, and no
// place-holder text.
TEST_F(NPLayers, TheJacksShowTheirValueInASlider)
{
    PRM_DeclList parms;
    parms.append(PRM_Decl(PRM_TYPE_FLOAT, 0, PRM_Name("pivot", "Pivot"), PRM_DeclDefault(0.25f),
                          PRM_DeclRange(), PRM_UI_POLAR_JACK));
    parms.append(PRM_Decl(PRM_TYPE_FLOAT, 0, PRM_Name("turn", "Turn"), PRM_DeclDefault(45.0f),
                          PRM_DeclRange(UT_Value(0.0f), UT_Value(360.0f)), PRM_UI_ANGLE_JACK));
    OP_Node *jacks = makeTestNode(parms, "jacks");
    ASSERT_NE(jacks, nullptr);
    struct Row
    {
        const char *parm;
        float value, low, high;
        bool polar;
    };
    for (const Row &row : {Row{"pivot", 0.25f, 0.0f, 1.0f, true},
                           Row{"turn", 45.0f, 0.0f, 360.0f, false}})
    {
        std::unique_ptr<NP_Base> jack = widgetOf(jacks, row.parm);
        ASSERT_NE(jack, nullptr) << row.parm;
        EXPECT_EQ(dynamic_cast<NP_ParmPolarJack *>(jack.get()) != nullptr, row.polar);
        EXPECT_EQ(dynamic_cast<NP_ParmAngleJack *>(jack.get()) != nullptr, !row.polar);
        UI_Feel *feels = jack->createFeels(0, nullptr, true, true);
        ASSERT_NE(feels, nullptr) << row.parm;
        auto *number = dynamic_cast<NP_ParmNumber *>(jack.get());
        ASSERT_NE(number, nullptr) << row.parm;
        ASSERT_NE(number->getSlider(), nullptr) << row.parm;
        ASSERT_NE(number->getUIValue(), nullptr) << row.parm;
        EXPECT_FLOAT_EQ(number->getUIValue()->getFloat(), row.value) << row.parm;
        float low = -1.0f, high = -1.0f;
        number->getSliderRange(low, high);
        EXPECT_FLOAT_EQ(low, row.low) << row.parm;
        EXPECT_FLOAT_EQ(high, row.high) << row.parm;
        auto *container = dynamic_cast<UI_Container *>(feels);
        ASSERT_NE(container, nullptr);
        for (int i = 0; i < container->getNumChildren(); ++i)
            EXPECT_EQ(dynamic_cast<NP_Label *>(container->getChild(i)), nullptr) << row.parm;
    }
}

// A track node's point entry, a layer without toggles, shows its name: its
// title is laid out as wide as the name.
TEST_F(NP_PanelFixture, ATrackPointsTitleIsAsWideAsItsName)
{
    OP_Node *track = makeNode("track", "tracker");
    ASSERT_NE(track, nullptr);
    auto *points = dynamic_cast<PRM_NamedVarList *>(track->findParm("points"));
    ASSERT_NE(points, nullptr);
    PRM_Id id(0u);
    points->setFlag(PRM_Base::FLAG_EXPANDED, true);
    ASSERT_TRUE(points->addDefaultGroup(id));
    openPanel(track);
    auto *list = widget<NP_VarList>();
    NP_Base *row = list ? list->getChild(0) : nullptr;
    ASSERT_NE(row, nullptr);
    auto *title = feelIn<NP_VarListTitle>(row->getTopFeel());
    ASSERT_NE(title, nullptr);
    EXPECT_STREQ(title->getLine(0), "Point1");
    ASSERT_NE(title->getTextFont(), nullptr);
    EXPECT_GE(title->getRawPlacedWidth(), title->getTextFont()->getStringWidth("Point1"));
}

} // namespace
