// The default contents of a view that holds a dock of its own.

#include "DOCK_Child.h"

#include "DOCK_Dock.h"
#include "DOCK_DockCreator.h"

#include <algorithm>
#include <utility>

void
DOCK_Child::restoreContentsLayout()
{
    auto *inner = dynamic_cast<DOCK_Dock *>(getContents());
    if (inner && inner->getDockCreator())
        inner->applyLayoutText(inner->getDockCreator()->getDefaultLayout());
}

void
DOCK_Child::getContentsRowTops(std::vector<int> &tops) const
{
    tops.clear();
    UI_Container *contents = getContents();
    if (!contents)
        return;
    // A row is a run of children whose spans down the contents overlap:
    // children of one row aligned at different heights stay one row.
    std::vector<std::pair<int, int>> spans;
    for (const UI_Feel *child : contents->getChildren())
        if (child && child->getRequestedHeight() > 0)
            spans.emplace_back(child->getRequestedY(),
                               child->getRequestedY() + child->getRequestedHeight());
    std::sort(spans.begin(), spans.end());
    const int y0 = contents->getRequestedY();
    int bottom = 0;
    for (const auto &span : spans)
    {
        if (tops.empty() || span.first >= bottom)
        {
            tops.push_back(y0 + span.first);
            bottom = span.second;
        }
        else
            bottom = std::max(bottom, span.second);
    }
}
