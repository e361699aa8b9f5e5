// The rows of the panel as they measure under the server: labels of one
// column share one width of at least 80 pixels, the widest label widens
// the column, and the value parts share one width and sit at the right.

#include "NP_AlignedContainer.h"
#include "NP_AlignedLabel.h"
#include "NP_ParmCreator.h"
#include "NP_State.h"
#include "NP_TestSupport.h"
#include "PRM_Decl.h"
#include "SI_Hierarchy.h"
#include "SI_TestSupport.h"
#include "UI_Value.h"

#include <memory>

namespace {

class NPRows : public SI_WidgetFixture
{
};

int
naturalWidth(UI_Feel &feel)
{
    int w = 0, h = 0;
    feel.getNaturalSize(w, h);
    return w;
}

TEST_F(NPRows, LabelsOfAColumnShareTheWidestWidth)
{
    NP_State state(nullptr);
    UI_Value *column = state.getLabelWidth(0);
    EXPECT_EQ(column->getInt(), 80);
    EXPECT_EQ(state.getLabelWidth(2)->getInt(), 80);
    EXPECT_EQ(state.getNumColumns(), 3);

    NP_AlignedLabel size("Size", column);
    NP_AlignedLabel gain("Gain", column);
    EXPECT_EQ(naturalWidth(size), 80);
    EXPECT_EQ(naturalWidth(gain), 80);

    // A label that needs more widens the whole column.
    NP_AlignedLabel longer("A label of a long parameter name", column);
    const int wide = naturalWidth(longer);
    EXPECT_GT(wide, 80);
    EXPECT_EQ(column->getInt(), wide);
    EXPECT_EQ(naturalWidth(size), wide);
    // Another column keeps its own width.
    NP_AlignedLabel other("Size", state.getLabelWidth(1));
    EXPECT_EQ(naturalWidth(other), 80);

    // Only a reset (at every rebuild) lets the widths shrink.
    size.setWidthValue(nullptr);
    gain.setWidthValue(nullptr);
    longer.setWidthValue(nullptr);
    other.setWidthValue(nullptr);
    state.resetColumns();
    EXPECT_EQ(state.getNumColumns(), 0);
    EXPECT_EQ(state.getLabelWidth(0)->getInt(), 80);
}

TEST_F(NPRows, RowsOfTwoWidgetsLineUp)
{
    ASSERT_TRUE(NP_ParmCreator::startCreator());
    NP_State state(nullptr);
    PRM_Decl shortDecl(PRM_TYPE_FLOAT, 0, PRM_Name("size", "Size"), PRM_UI_BY_TYPE);
    PRM_Decl longDecl(PRM_TYPE_FLOAT, 0, PRM_Name("blur", "Blur Amount Along The Edge"),
                      PRM_UI_BY_TYPE);
    PRM_Decl bare(PRM_TYPE_FLOAT, PRM_FLAG_LABEL_IS_VALUE, PRM_Name("n", "No Label"),
                  PRM_UI_BY_TYPE);
    std::unique_ptr<PRM_Base> p1(NPmakeParm(&shortDecl)), p2(NPmakeParm(&longDecl)),
        p3(NPmakeParm(&bare));
    std::unique_ptr<NP_Base> w1(NP_ParmCreator::create(nullptr, p1.get(), &state));
    std::unique_ptr<NP_Base> w2(NP_ParmCreator::create(nullptr, p2.get(), &state));
    std::unique_ptr<NP_Base> w3(NP_ParmCreator::create(nullptr, p3.get(), &state));
    // Flat rows: the row container is the top feel, label first.
    auto *row1 = dynamic_cast<UI_Container *>(w1->createFeels(0, nullptr, true, false));
    auto *row2 = dynamic_cast<UI_Container *>(w2->createFeels(0, nullptr, true, false));
    auto *row3 = dynamic_cast<UI_Container *>(w3->createFeels(0, nullptr, true, false));
    ASSERT_TRUE(row1 && row2 && row3);
    ASSERT_EQ(row1->getNumChildren(), 3);  // label, slider, aligned part
    ASSERT_EQ(row3->getNumChildren(), 2);  // the no-label flag: no label
    const int w = naturalWidth(*row2->getChild(0));
    EXPECT_GT(w, 80);
    EXPECT_EQ(naturalWidth(*row1->getChild(0)), w);
    EXPECT_EQ(naturalWidth(*row1), naturalWidth(*row2));
    // A tree row wraps the row in a tree level of the widget.
    std::unique_ptr<NP_Base> w4(NP_ParmCreator::create(nullptr, p1.get(), &state));
    EXPECT_NE(dynamic_cast<SI_Hierarchy *>(w4->createFeels(0, nullptr, false, false)), nullptr);
    w1.reset();
    w2.reset();
    w3.reset();
    w4.reset();
    NP_ParmCreator::stopCreator();
}

TEST_F(NPRows, ValuePartsShareOneWidthAndSitAtTheRight)
{
    NP_State state(nullptr);
    UI_Value *shared = state.getAlignValue();
    EXPECT_EQ(shared->getInt(), 0);
    NP_AlignedContainer narrow(shared), wide(shared);
    UI_Feel *small = new UI_Feel(nullptr, 30, 12);
    UI_Feel *big = new UI_Feel(nullptr, 50, 12);
    narrow.addChild(small);
    wide.addChild(big);
    naturalWidth(narrow);
    naturalWidth(wide);
    EXPECT_EQ(shared->getInt(), 50);
    EXPECT_EQ(naturalWidth(narrow), 50);

    // The children are placed from the right edge.
    narrow.setGeometry(0, 0, 50, 12);
    narrow.layout();
    EXPECT_EQ(small->getRequestedX(), 20);
    EXPECT_EQ(small->getRequestedWidth(), 30);

    // Taking the widest out resets the shared width; measuring again
    // settles on the new widest.
    wide.removeChild(big);
    delete big;
    EXPECT_LT(shared->getInt(), 50);
    naturalWidth(narrow);
    naturalWidth(wide);
    EXPECT_EQ(shared->getInt(), 30);
    EXPECT_EQ(naturalWidth(wide), 30);
    SIdispatch();
}

} // namespace
