#include "IV_DockAreaTools.h"

#include "DOCK_ChildCreator.h"
#include "DOCK_ChildId.h"
#include "DOCK_DockingArea.h"
#include "IV_Dock.h"
#include "IV_Tool.h"
#include "IV_ToolCreator.h"
#include "SI_Container.h"
#include "SI_Expandable.h"
#include "SI_Hierarchy.h"
#include "SI_Label.h"
#include "SI_ScrollFinite.h"
#include "UI_ScrollFinite.h"
#include "SI_Separator.h"
#include "UI_Event.h"
#include "UI_LayoutVertical.h"
#include "UI_Value.h"
#include "UI_ValueHolders.h"
#include "UT_StrStream.h"

#include <vector>

namespace {

DOCK_ChildCreator *theCreator = nullptr;

DOCK_Child *
makeArea(DOCK_ChildCreator *creator, const char *name, DOCK_Dock *dock, bool)
{
    return new IV_DockAreaTools(creator, name, dock);
}

SI_Container *
makeColumn()
{
    return new SI_Container(true, 0, new UI_LayoutVertical(0, 0, 0, 0, false));
}

} // namespace

IV_DockAreaTools::IV_DockAreaTools(DOCK_ChildCreator *creator, const char *name,
                                   DOCK_Dock *dock)
    : IV_DockAreaTools(creator, name, dock, makeColumn())
{
}

IV_DockAreaTools::IV_DockAreaTools(DOCK_ChildCreator *creator, const char *name,
                                   DOCK_Dock *dock, SI_Container *column)
    : IV_DockChild(creator, name, dock, new SI_ScrollFinite(nullptr, true, true)),
      myColumn(column)
{
    // The column of sections scrolls inside the area's own scroll area, so
    // the area asks for no more room than its side gives it.
    if (auto *scroll = dynamic_cast<SI_ScrollFinite *>(getContents()))
        if (UI_ScrollFinite *inner = scroll->getScrollArea())
            inner->addChild(column);
    build();
}

IV_DockAreaTools::~IV_DockAreaTools()
{
    // The tools' names leave the dock with the area, kept tools too.
    if (DOCK_Dock *owner = getDock())
        for (IV_Tool *tool : myTools)
            owner->getValueHolders().remove(tool);
    if (UI_Value *range = scrollRangeX())
        range->removeInterest(this);
    // Kept tools leave their sections before the sections go.
    IV_Dock *dock = getViewerDock();
    for (IV_Tool *tool : myTools)
    {
        IV_ToolCreator *creator = tool->getCreator();
        if (!dock || !creator || !creator->getFlag())
            continue;
        if (UI_Container *parent = dynamic_cast<UI_Container *>(tool->getParent()))
            parent->removeChild(tool);
        tool->setExpandValue(nullptr);
        dock->keepTool(tool);
    }
    // The sections go with the contents, after this: they let go of their
    // values first.
    for (auto &section : mySections)
    {
        section.first->setValue(nullptr);
        delete section.second;
    }
}

DOCK_ChildCreator *
IV_DockAreaTools::getCreator()
{
    return theCreator;
}

bool
IV_DockAreaTools::makeCreator()
{
    if (!theCreator)
        theCreator = new DOCK_ChildCreator("Viewer Tools", "tools",
                                           DOCK_ChildId(IV_Dock::DOCK_TYPE,
                                                        DOCK_ChildId::KIND_TOOL_AREA, 3),
                                           DOCK_ChildCreator::DOCKABLE |
                                           DOCK_ChildCreator::NOT_TOP_BOTTOM |
                                           DOCK_ChildCreator::CLOSE_BUTTON |
                                           DOCK_ChildCreator::TOGGLE |
                                           DOCK_ChildCreator::RESIZABLE |
                                           DOCK_ChildCreator::SIDE_RIGHT,
                                           &makeArea);
    return theCreator != nullptr;
}

void
IV_DockAreaTools::deleteCreator()
{
    delete theCreator;
    theCreator = nullptr;
}

void
IV_DockAreaTools::build()
{
    if (myBuilt || !getState() || myColumn->getNumChildren() > 0)
        return;
    myBuilt = true;
    // The area takes the room its side gives it; the tools inside keep
    // their natural size and scroll.
    setStretchHorizontal(true);
    setStretchVertical(true);
    if (UI_Feel *scroll = getContents())
    {
        scroll->setStretchHorizontal(true);
        scroll->setStretchVertical(true);
    }
    myColumn->setStretchHorizontal(false);
    myColumn->setStretchVertical(false);
    if (UI_Value *range = scrollRangeX())
        range->addInterest(this,
                           static_cast<UI_EventMethod>(&IV_DockAreaTools::onScrollRange));
    if (IV_Dock *dock = getViewerDock())
        dock->updateTools(this);
}

void
IV_DockAreaTools::updateChildBar()
{
    IV_DockChild::updateChildBar();
    build();
}

void
IV_DockAreaTools::addTool(IV_Tool *tool, bool atTop)
{
    if (!tool)
        return;
    IV_ToolCreator *creator = tool->getCreator();
    const bool expanded = creator && creator->isExpandedByDefault();
    auto *section = new SI_Expandable;
    section->addChild(new SI_Label(creator ? creator->getLabel() : "", 17));
    section->addChild(tool);
    auto *level = new SI_Hierarchy(0, 0);
    level->addChild(section);
    // The level's expander and the section share the level's open value;
    // the tool takes that value too, so its saved state follows a click on
    // the expander.
    UI_Value *value = section->getValue();
    UI_Value *own = nullptr;
    if (!value)
        section->setValue(value = own = new UI_Value(0));
    mySections.emplace_back(section, own);
    section->setExpanded(expanded);
    tool->setExpandValue(value);
    if (myColumn->getNumChildren() == 0)
        myColumn->addChild(level);
    else if (atTop)
    {
        myColumn->insertChild(0, level);
        myColumn->insertChild(1, new SI_Separator(false));
    }
    else
    {
        myColumn->addChild(new SI_Separator(false));
        myColumn->addChild(level);
    }
    if (atTop)
        myTools.insert(myTools.begin(), tool);
    else
        myTools.push_back(tool);
    // The tool's names reach it through the dock while it is in the area.
    if (DOCK_Dock *owner = getDock())
        tool->addValueHolders(owner->getValueHolders());
}

bool
IV_DockAreaTools::hasState() const
{
    for (IV_Tool *tool : myTools)
        if (tool->hasChanges())
            return true;
    return false;
}

bool
IV_DockAreaTools::saveState(int indent, UT_CharString &out, int)
{
    UT_StrStream os;
    bool ok = true;
    for (IV_Tool *tool : myTools)
        if (!(ok = tool->save(indent, os)))
            break;
    if (os.getCharString().buffer())
        out.append(os.getCharString());
    return ok;
}

void
IV_DockAreaTools::layout()
{
    if (!isLayoutValid())
        widenToColumn();
    IV_DockChild::layout();
}

void
IV_DockAreaTools::widenToColumn()
{
    auto *scroll = dynamic_cast<SI_ScrollFinite *>(getContents());
    UI_ScrollFinite *inner = scroll ? scroll->getScrollArea() : nullptr;
    if (!scroll || !inner || getRequestedWidth() <= 0)
        return;
    // The room the column has: the area's width less what the scroll
    // area's frame and its vertical bar take.
    int width = 0, height = 0;
    myColumn->getNaturalSize(width, height);
    int barWidth = 0, barHeight = 0;
    if (UI_Feel *bar = scroll->getVerticalBar())
        bar->getNaturalSize(barWidth, barHeight);
    int left = 0, bottom = 0, right = 0, top = 0;
    getLookBorders(left, bottom, right, top);
    const int lacking = width + barWidth + left + right - getRequestedWidth();
    if (lacking <= 0)
        return;
    // This runs inside the docking area's layout, which places the area by
    // the width it has after laying out its views: the area, the
    // container of its views and this area grow together.
    std::vector<UI_Feel *> chain;
    for (UI_Feel *up = this; up; up = up->getParent())
    {
        chain.push_back(up);
        auto *area = dynamic_cast<DOCK_DockingArea *>(up);
        if (!area)
            continue;
        if (!area->isLeftOrRight() || !area->isOpen())
            return;
        for (UI_Feel *feel : chain)
            feel->setSize(feel->getRequestedWidth() + lacking, feel->getRequestedHeight());
        return;
    }
}

UI_Value *
IV_DockAreaTools::scrollRangeX() const
{
    auto *scroll = dynamic_cast<SI_ScrollFinite *>(getContents());
    UI_ScrollFinite *inner = scroll ? scroll->getScrollArea() : nullptr;
    return inner ? inner->getScrollX() : nullptr;
}

void
IV_DockAreaTools::onScrollRange(UI_Event *)
{
    auto *scroll = dynamic_cast<SI_ScrollFinite *>(getContents());
    UI_ScrollFinite *inner = scroll ? scroll->getScrollArea() : nullptr;
    if (!inner)
        return;
    int width = 0, height = 0;
    myColumn->getNaturalSize(width, height);
    if (width <= inner->getRequestedWidth())
        return;
    setLayoutValidUp(false);
    requestLayout();
}
