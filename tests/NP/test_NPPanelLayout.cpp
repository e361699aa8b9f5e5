// A node panel's rows as a user sees them on the X server: every row
// spans the panel, so the key buttons of a number, a range, a toggle, a
// menu and a file row form one column at the rows' right edge, a number
// slider reaching up to its key; the value parts start at one x; the rows
// stack from the top, one after the other, whatever the panel's height.

#include "COP_TestNodes.h"
#include "NP_AlignedContainer.h"
#include "NP_AlignedLabel.h"
#include "NP_AnimateControls.h"
#include "NP_NodeDialog.h"
#include "NP_PanelTestSupport.h"
#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "RE_TestSupport.h"
#include "UI_Container.h"

#include <algorithm>
#include <set>
#include <vector>

namespace {

PRM_DeclList
layoutParms()
{
    PRM_DeclList parms;
    parms.append(PRM_Decl(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE, PRM_Name("gain", "Gain"),
                          PRM_DeclDefault(0.5f), PRM_DeclRange(), PRM_UI_BY_TYPE));
    parms.addGroup(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE, PRM_FLAG_ANIMATE, PRM_Name("span", "Span"),
                   {PRM_Name("low", "Low"), PRM_Name("high", "High")},
                   {PRM_DeclDefault(10.0f), PRM_DeclDefault(20.0f)}, PRM_DeclRange(),
                   PRM_UI_RANGE, PRM_UI_BY_TYPE);
    parms.append(PRM_Decl(PRM_TYPE_INT, PRM_FLAG_ANIMATE, PRM_Name("on", "On"),
                          PRM_DeclDefault(1), PRM_DeclRange(), PRM_UI_TOGGLE));
    parms.append(PRM_Decl(PRM_TYPE_STRING, 0, PRM_Name("mode", "Mode"), PRM_DeclDefault("add"),
                          new PRM_NameList{PRM_Name("add", "Add"), PRM_Name("over", "Over")},
                          PRM_UI_MENU));
    PRM_DeclList::addFile(&parms, PRM_Name("plate", "Plate"), PRM_DeclDefault("a.tif"),
                          PRM_UI_FILE_PATH);
    parms.append(PRM_Decl(PRM_TYPE_FLOAT, 0, PRM_Name("mix", "Mix"), PRM_DeclDefault(1.0f),
                          PRM_DeclRange(), PRM_UI_BY_TYPE));
    return parms;
}

class NPPanelLayout : public NP_PanelFixture
{
protected:
    void SetUp() override
    {
        NP_PanelFixture::SetUp();
        if (HasFatalFailure())
            return;
        node = makeTestNode(layoutParms(), "layout");
        ASSERT_NE(node, nullptr);
        openPanel(node);
    }

    // The feel's left and right edges and top in the window.
    static void edges(UI_Feel *feel, int &left, int &right, int &y)
    {
        left = 0;
        y = 0;
        feel->toWindow(left, y);
        right = left + feel->getPlacedWidth();
    }

    COP_TestSource *node = nullptr;
};

TEST_F(NPPanelLayout, KeyColumnsLineUpAtTheRightEdgeAndRowsStackFromTheTop)
{
    const std::vector<NP_Base *> &widgets = dialog->getWidgets();
    ASSERT_EQ(widgets.size(), 6u);
    const std::vector<unsigned long> picture = shown();
    ASSERT_EQ(picture.size(), size_t(PW) * PH);
    // The colours of a rectangle of the window, the panel's own position
    // taken off.
    auto colours = [&](int left, int top, int width, int height) {
        std::set<unsigned long> found;
        for (int y = top - Y0; y < top - Y0 + height; ++y)
            for (int x = left - X0; x < left - X0 + width; ++x)
                if (x >= 0 && x < PW && y >= 0 && y < PH)
                    found.insert(picture[size_t(y) * PW + size_t(x)]);
        return found;
    };
    int keyRight = -1, keyLeft = -1, lastBottom = -1, valueX = -1;
    for (size_t i = 0; i < widgets.size(); ++i)
    {
        ASSERT_NE(widgets[i], nullptr) << i;
        UI_Feel *topFeel = widgets[i]->getTopFeel();
        auto *aligned = feelIn<NP_AlignedContainer>(topFeel);
        ASSERT_NE(aligned, nullptr) << i;
        // The key column: the last feel of the aligned part (the key
        // button, the browse button, or the blank of the buttons' size).
        ASSERT_GT(aligned->getNumChildren(), 0) << i;
        UI_Feel *key = aligned->getChild(aligned->getNumChildren() - 1);
        int left, right, y;
        edges(key, left, right, y);
        int rowLeft, rowRight, rowY;
        edges(topFeel, rowLeft, rowRight, rowY);
        if (i == 0)
        {
            keyLeft = left;
            keyRight = right;
        }
        EXPECT_EQ(left, keyLeft) << i;
        EXPECT_EQ(right, keyRight) << i;
        EXPECT_EQ(right, rowRight) << i;
        if (i > 0)
        {
            EXPECT_EQ(rowY, lastBottom + 2) << i;
        }
        lastBottom = rowY + topFeel->getPlacedHeight();
        // The value parts start right of the shared label width.
        if (auto *label = feelIn<NP_AlignedLabel>(topFeel))
        {
            auto *row = dynamic_cast<UI_Container *>(label->getParent());
            ASSERT_NE(row, nullptr) << i;
            ASSERT_GT(row->getNumChildren(), 1) << i;
            int valueLeft, valueRight, valueY;
            edges(row->getChild(1), valueLeft, valueRight, valueY);
            if (valueX < 0)
                valueX = valueLeft;
            // (The toggle row is left out: its button takes the size its
            // widget gives it.)
            if (i != 2)
            {
                EXPECT_EQ(valueLeft, valueX) << i;
            }
            // The number slider takes the row's width up to its key.
            if (i == 0)
            {
                EXPECT_EQ(valueRight, left) << i;
            }
        }
        // The key buttons of the animated rows and the file row's browse
        // button show their icons in the column; the other rows leave it
        // blank.
        const size_t inKey = colours(left, y, right - left, key->getPlacedHeight()).size();
        if (i == 3 || i == 5)
            EXPECT_EQ(inKey, 1u) << i;
        else
            EXPECT_GT(inKey, 1u) << i;
    }
    // The key column ends at the panel's right edge, inside the scroll
    // area's borders, not after the natural width of a row; the rows
    // start at the top.
    int panelLeft, panelRight, panelY;
    edges(dialog, panelLeft, panelRight, panelY);
    EXPECT_GT(keyRight, panelRight - 12);
    EXPECT_LE(keyRight, panelRight);
    int firstLeft, firstRight, firstY;
    edges(widgets[0]->getTopFeel(), firstLeft, firstRight, firstY);
    EXPECT_LT(firstY, panelY + 12);
    // Below the last row the panel is blank.
    EXPECT_EQ(colours(panelLeft + 4, lastBottom + 2, panelRight - panelLeft - 30,
                      panelY + PH - lastBottom - 30)
                  .size(),
              1u);
}

} // namespace

namespace {

// Switching the panel to no node leaves none of the old rows on the
// screen: without any further redraw, the window shows what a full redraw
// of the empty panel shows, where the rows were too.
TEST_F(NPPanelLayout, SwitchingToNoNodeLeavesNoOldRowsDrawn)
{
    const std::vector<NP_Base *> &widgets = dialog->getWidgets();
    ASSERT_FALSE(widgets.empty());
    const std::vector<unsigned long> before = shown();
    // The rows' area in the window, from the first row's top to the last
    // row's bottom.
    int left = PW, right = 0, top = PH, bottom = 0;
    for (NP_Base *w : widgets)
    {
        UI_Feel *row = w ? w->getTopFeel() : nullptr;
        if (!row)
            continue;
        int x = 0, y = 0;
        row->toWindow(x, y);
        left = std::min(left, x - X0);
        top = std::min(top, y - Y0);
        right = std::max(right, x - X0 + row->getPlacedWidth());
        bottom = std::max(bottom, y - Y0 + row->getPlacedHeight());
    }
    left = std::max(left, 0), top = std::max(top, 0);
    right = std::min(right, int(PW)), bottom = std::min(bottom, int(PH));
    ASSERT_LT(left, right);
    ASSERT_LT(top, bottom);

    dialog->setNode(nullptr);
    settle();
    const std::vector<unsigned long> after = readBack(dpy(), panelWindow->getXWindow(), PW, PH);
    const std::vector<unsigned long> redrawn = shown();
    ASSERT_EQ(after.size(), size_t(PW) * PH);
    ASSERT_EQ(redrawn.size(), after.size());
    auto differing = [&](const std::vector<unsigned long> &a, const std::vector<unsigned long> &b) {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                n += a[size_t(y) * PW + x] != b[size_t(y) * PW + x];
        return n;
    };
    // The rows went away from the screen ...
    EXPECT_GT(differing(before, redrawn), 100);
    // ... at once, with nothing of them left.
    EXPECT_EQ(differing(after, redrawn), 0);
}

} // namespace
