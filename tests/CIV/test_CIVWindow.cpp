#include <gtest/gtest.h>
// Before the X headers, whose macros clash with its names.

// The compositing viewer dock in a window of its own with the viewer's
// default layout, as a user opens it: its strip and buffer tools read back
// from the window's pixels, and what changes there when a node is shown.

#include "CIV_TestSupport.h"

#include "CIV_Dock.h"
#include "CIV_State.h"
#include "CIV_ViewerOutputSelect.h"
#include "COPUI_Environment.h"
#include "DOCK_Dock.h"
#include "ICON_DefaultIconMgr.h"
#include "IV_DockStripMain.h"
#include "LO_AttrCache.h"
#include "LO_AttributesList.h"
#include "LO_ClassicStyle.h"
#include "LO_RenderStyle.h"
#include "OP_Node.h"
#include "OP_Selection.h"
#include "PJ_Project.h"
#include "RE_ImageOp.h"
#include "RE_Render.h"
#include "RE_Server.h"
#include "RE_TestSupport.h"
#include "SI_InsetButton.h"
#include "SI_Label.h"
#include "UI_Container.h"
#include "UI_Event.h"
#include "civ_NodeDropBuffer.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

class CIVWindow : public CIV_WindowFixture
{
protected:
    void open() { openWindow(); }
    // The feel's box in the top window.
    RE_Rect box(UI_Feel *feel) const
    {
        RE_Rect r{feel->getRawPlacedX(), feel->getRawPlacedY(), feel->getRawPlacedWidth(),
                  feel->getRawPlacedHeight()};
        RE_Window *own = feel->getOwnWindow() && feel->getParent()
                             ? feel->getParent()->getWindow()
                             : feel->getWindow();
        if (!own || own == top->getOwnWindow())
            return r;
        Display *d = RE_Server::get()->getDisplay();
        int x = 0, y = 0;
        ::Window child = 0;
        XTranslateCoordinates(d, own->getXWindow(), top->getOwnWindow()->getXWindow(), r.x, r.y,
                              &x, &y, &child);
        r.x = x;
        r.y = y;
        return r;
    }
    template <class T>
    static T *find(UI_Feel *feel)
    {
        if (auto *found = dynamic_cast<T *>(feel))
            return found;
        if (auto *container = dynamic_cast<UI_Container *>(feel))
            for (UI_Feel *child : container->getChildren())
                if (T *found = find<T>(child))
                    return found;
        return nullptr;
    }
    static SI_Label *label(UI_Feel *feel, const char *text)
    {
        if (auto *l = dynamic_cast<SI_Label *>(feel))
            if (l->getText() && std::string(l->getText()) == text)
                return l;
        if (auto *container = dynamic_cast<UI_Container *>(feel))
            for (UI_Feel *child : container->getChildren())
                if (SI_Label *found = label(child, text))
                    return found;
        return nullptr;
    }
    // The number of colours in the box: more than one means something is
    // drawn there beyond a plain background.
    static int colours(const std::vector<unsigned long> &px, const RE_Rect &r)
    {
        std::vector<unsigned long> seen;
        for (int y = std::max(0, r.y); y < std::min(H, r.y + r.height); ++y)
            for (int x = std::max(0, r.x); x < std::min(W, r.x + r.width); ++x)
            {
                const unsigned long c = px[size_t(y) * W + x] & 0xffffff;
                if (std::find(seen.begin(), seen.end(), c) == seen.end())
                    seen.push_back(c);
            }
        return int(seen.size());
    }
    static bool same(const std::vector<unsigned long> &a, const std::vector<unsigned long> &b,
                     const RE_Rect &r)
    {
        for (int y = std::max(0, r.y); y < std::min(H, r.y + r.height); ++y)
            for (int x = std::max(0, r.x); x < std::min(W, r.x + r.width); ++x)
                if ((a[size_t(y) * W + x] & 0xffffff) != (b[size_t(y) * W + x] & 0xffffff))
                    return false;
        return true;
    }
};

// The default layout shows the compositing strip at the top with its Update
// button and source menu, and the three buffer tools in the tool area.
TEST_F(CIVWindow, StripAndBufferToolsAreShown)
{
    OP_Node *xf = make("transform", "xf");
    open();
    const std::vector<unsigned long> px = shot();
    ASSERT_FALSE(px.empty());
    for (const char *title : {"Front Buffer", "Reference Buffer", "Buffer Assignments"})
    {
        SI_Label *l = label(dock.get(), title);
        ASSERT_NE(l, nullptr) << title;
        EXPECT_GT(colours(px, box(l)), 1) << title << " is drawn";
    }
    auto *update = find<SI_InsetButton>(dock.get());
    ASSERT_NE(update, nullptr);
    const RE_Rect updateBox = box(update);
    EXPECT_LT(updateBox.y, 60) << "the strip is at the top";
    EXPECT_GT(colours(px, updateBox), 1);

    // Selecting a node shows it: the source menu's text changes on screen.
    auto *source = find<CIV_ViewerOutputSelect>(dock.get());
    ASSERT_NE(source, nullptr);
    const RE_Rect sourceBox = box(source);
    project->getSelection()->add(xf->getAddress());
    project->notifySelectionChanged();
    const std::vector<unsigned long> after = shot();
    EXPECT_EQ(state->getBufferNode(0), xf);
    EXPECT_FALSE(same(px, after, sourceBox)) << "the source menu shows the node's output";
}

} // namespace
