#include "DOCK_DockingStrip.h"

#include "DOCK_Child.h"
#include "DOCK_ChildCreator.h"
#include "DOCK_LayoutWriter.h"
#include "DOCK_Looks.h"
#include "RE_Event.h"
#include "UI_WindowAction.h"
#include "UT_CharString.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

LO_Look *
stripLook()
{
    DOCK_Looks *looks = DOCK_Looks::get();
    return looks ? looks->getLook(3) : nullptr;
}

bool
isStripView(const UI_Feel *feel)
{
    auto *view = dynamic_cast<const DOCK_Child *>(feel);
    return view && view->getCreatorId().getKind() == DOCK_ChildId::KIND_STRIP;
}

// Lets a view that follows its natural size (or stretches) find it anew,
// then lays it out. A strip view that does not run along the strip yet
// lays itself out again, so that it turns.
void
layoutAtNatural(UI_Feel &view, bool column)
{
    if (isStripView(&view) && static_cast<DOCK_Child &>(view).isVertical() != column)
        view.setLayoutValid(false);
    int w = view.getRequestedWidth(), h = view.getRequestedHeight();
    if (view.followsNaturalWidth() || view.isStretchHorizontal())
        w = 0;
    if (view.followsNaturalHeight() || view.isStretchVertical())
        h = 0;
    view.setSize(w, h);
    view.layout();
}

// Shares the free length among the stretching views: ceil(free / count)
// each, the last ones taking what remains.
class Spread
{
public:
    Spread(int free, int count)
        : myRemaining(std::max(0, free)),
          myStep(count > 0 ? (std::max(0, free) + count - 1) / count : 0)
    {
    }
    int next()
    {
        const int given = std::min(myStep, myRemaining);
        myRemaining -= given;
        return given;
    }

private:
    int myRemaining;
    int myStep;
};

} // namespace

DOCK_DockingStrip::DOCK_DockingStrip(int side, int layer)
    : DOCK_DockingBase(side, layer, nullptr, nullptr, stripLook())
{
}

DOCK_DockingStrip::~DOCK_DockingStrip() = default;

void
DOCK_DockingStrip::createWindow()
{
    // A window of its own, as a plain container has.
    UI_Container::createWindow();
}

bool
DOCK_DockingStrip::acceptsView(const DOCK_Child *view, int side) const
{
    return view && view->getCreatorId().getKind() == DOCK_ChildId::KIND_STRIP
           && sideFits(view, side);
}

void
DOCK_DockingStrip::setRoom(int room)
{
    if (room == myRoom)
        return;
    myRoom = room;
    setLayoutValid(false);
}

void
DOCK_DockingStrip::layout()
{
    if (isLayoutValid())
        return;
    const bool was = beginLayout();
    if (isLeftOrRight())
        layoutColumn();
    else
        layoutRows();
    setLayoutValid(true);
    endLayout(was);
}

void
DOCK_DockingStrip::layoutColumn()
{
    int l = 0, b = 0, r = 0, t = 0;
    getLookBorders(l, b, r, t);
    const int n = getNumChildren();
    const int avail = std::max(0, getRequestedHeight() - (t + b));
    int w = 10, sum = 0, stretching = 0;
    for (int i = 0; i < n; ++i)
    {
        UI_Feel *view = getChild(i);
        if (!view)
            continue;
        layoutAtNatural(*view, true);
        if (isStripView(view))
            wrapToHeight(static_cast<DOCK_Child &>(*view), avail);
        w = std::max(w, view->getRequestedWidth());
        sum += view->getRequestedHeight();
        if (view->isStretchVertical())
            ++stretching;
    }
    Spread spread(getRequestedHeight() - (sum + t + b), stretching);
    int y = t;
    for (int i = 0; i < n; ++i)
    {
        UI_Feel *view = getChild(i);
        if (!view)
            continue;
        const int extra = view->isStretchVertical() ? spread.next() : 0;
        view->setSize(w, view->getRequestedHeight() + extra);
        view->layout();
        view->setPosition(l, y);
        y += view->getRequestedHeight();
    }
    const int width = l + w + r;
    UI_Container::setSize(myRoom >= 0 ? std::min(width, myRoom) : width, getRequestedHeight());
}

// A strip taller than the column puts its items in further columns, as
// many in each as let the whole strip fit (one at least), so that none is
// cut off at the column's foot.
void
DOCK_DockingStrip::wrapToHeight(DOCK_Child &strip, int avail)
{
    strip.setContentsWrap(0, true);
    layoutAtNatural(strip, true);
    if (avail <= 0 || strip.getRequestedHeight() <= avail)
        return;
    // Strips hold a few items: fewer a column until the strip fits.
    const int most = 32;
    for (int perColumn = most; perColumn >= 1; --perColumn)
    {
        strip.setContentsWrap(perColumn, true);
        layoutAtNatural(strip, true);
        if (strip.getRequestedHeight() <= avail)
            return;
    }
}

void
DOCK_DockingStrip::layoutRows()
{
    int l = 0, b = 0, r = 0, t = 0;
    getLookBorders(l, b, r, t);
    const int avail = std::max(0, getRequestedWidth() - (l + r));
    struct Row
    {
        std::vector<UI_Feel *> views;
        int width = 0;
        int height = 10;
        int stretching = 0;
    };
    std::vector<Row> rows(1);
    const int n = getNumChildren();
    for (int i = 0; i < n; ++i)
    {
        UI_Feel *view = getChild(i);
        if (!view)
            continue;
        if (isStripView(view))
        {
            // The contents wrap within what the view leaves them beside its
            // own bar, so that the whole view fits the strip.
            auto *strip = static_cast<DOCK_Child *>(view);
            strip->setContentsWrap(avail, false);
            layoutAtNatural(*view, false);
            const int over = view->getRequestedWidth() - avail;
            if (over > 0 && avail - over > 0)
            {
                strip->setContentsWrap(avail - over, false);
                layoutAtNatural(*view, false);
            }
        }
        else
            layoutAtNatural(*view, false);
        const int vw = view->getRequestedWidth();
        if (!rows.back().views.empty() && rows.back().width + vw > avail)
            rows.emplace_back();
        Row &row = rows.back();
        row.views.push_back(view);
        row.width += vw;
        row.height = std::max(row.height, view->getRequestedHeight());
        if (view->isStretchHorizontal())
            ++row.stretching;
    }
    // The tops of the rows as laid out in full: the strip's rows, and
    // within them the rows of each view's contents.
    std::vector<int> lines;
    int y = t;
    for (const Row &row : rows)
    {
        if (row.views.empty())
            continue;
        Spread spread(getRequestedWidth() - (row.width + l + r), row.stretching);
        int x = l;
        lines.push_back(y);
        for (UI_Feel *view : row.views)
        {
            const int extra = view->isStretchHorizontal() ? spread.next() : 0;
            view->setSize(view->getRequestedWidth() + extra, row.height);
            view->layout();
            view->setPosition(x, y);
            x += view->getRequestedWidth();
            if (isStripView(view))
            {
                // The view's first row begins at its own top, with its
                // border; each further row of its contents at its top.
                std::vector<int> tops;
                static_cast<DOCK_Child *>(view)->getContentsRowTops(tops);
                for (size_t k = 1; k < tops.size(); ++k)
                    if (tops[k] > 0 && tops[k] < row.height)
                        lines.push_back(y + tops[k]);
            }
        }
        y += row.height;
    }
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    myRowCount = int(lines.size());
    lines.push_back(y);
    if (myRoom < 0 || y + b <= myRoom || myRowCount < 2)
    {
        myFirstRow = myLastFirstRow = 0;
        UI_Container::setSize(getRequestedWidth(),
                              myRoom >= 0 ? std::min(y + b, myRoom) : y + b);
        return;
    }
    // Not every row fits: whole rows are shown, as many as fit from the
    // first one shown, the rows above it moved out of sight (the strip's
    // window cuts them off), so that no row shows cut at the strip's foot.
    const int room = myRoom - (t + b);
    int lastFirst = myRowCount - 1;
    while (lastFirst > 0 && lines[myRowCount] - lines[lastFirst - 1] <= room)
        --lastFirst;
    myLastFirstRow = lastFirst;
    myFirstRow = std::clamp(myFirstRow, 0, lastFirst);
    int end = myFirstRow + 1;
    while (end < myRowCount && lines[end + 1] - lines[myFirstRow] <= room)
        ++end;
    const int shift = lines[myFirstRow] - t;
    for (UI_Feel *view : getChildren())
        if (view)
            view->setPosition(view->getRequestedX(), view->getRequestedY() - shift);
    UI_Container::setSize(getRequestedWidth(),
                          std::min(myRoom, t + (lines[end] - lines[myFirstRow]) + b));
}

void
DOCK_DockingStrip::scrollToRow(int first)
{
    const int to = std::clamp(first, 0, myLastFirstRow);
    if (to == myFirstRow)
        return;
    myFirstRow = to;
    setLayoutValidUp(false);
    requestLayout();
    refresh(UI_REFRESH_POSTED);
}

void
DOCK_DockingStrip::wheel(RE_Event &event)
{
    // The rows scroll only while some are out of sight; otherwise the
    // wheel goes on to the dock as it always did.
    if (isLeftOrRight() || myLastFirstRow <= 0)
    {
        DOCK_DockingBase::wheel(event);
        return;
    }
    scrollToRow(myFirstRow + (event.getType() == RE_Event::WHEEL_DOWN ? 1 : -1));
}

bool
DOCK_DockingStrip::writeLayout(int indent, UT_CharString &out)
{
    const char *sideName = nullptr;
    if (!UI_WindowAction::sideName(getSide(), sideName) || !sideName)
        return false;
    const int n = getNumChildren();
    for (int i = 0; i < n; ++i)
    {
        auto *view = dynamic_cast<DOCK_Child *>(getChild(i));
        if (!view || !view->getDock() || !view->getCreator())
            continue;
        if (!DOCK_LayoutWriter::head(out, indent, view))
            return false;
        char tail[64];
        std::snprintf(tail, sizeof tail, "( %s, %d );\n", sideName, getLayer());
        out.append(tail);
    }
    return true;
}
