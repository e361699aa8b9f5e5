/*
 * Edits a colour list through one vector shared by the editor and the swatch, and takes picked
 * colours from an eye dropper. createFeels makes the vector from the current values and builds
 * header, tools and editor around it. A pick arrives in pickDone, which writes the components to
 * the members, within a drag when updates are live. The editor's scale follows the image's depth
 * and is set again after each rebuild, refresh or outOfDate.
 */
#include "NP_ParmColorEditor.h"

#include "IM_BitDepth.h"
#include "NP_AlignedContainer.h"
#include "NP_EyeDropper.h"
#include "NP_Hierarchy.h"
#include "NP_ParmEyeDropperMenu.h"
#include "NP_State.h"
#include "OP_Node.h"
#include "OP_Operator.h"
#include "OS_Printf.h"
#include "PRM_Base.h"
#include "PRM_List.h"
#include "SI_ColorEditor.h"
#include "SI_ColorSwatchButton.h"
#include "SI_Container.h"
#include "SI_Expandable.h"
#include "SI_Looks.h"
#include "UI_Color.h"
#include "UI_LayoutHorizontal.h"
#include "UI_Vector.h"
#include "UT_CharString.h"

#include <algorithm>
#include <string>
#include <vector>

NP_ParmColorEditor::~NP_ParmColorEditor()
{
    deleteFeelsAndVector();
}

int
NP_ParmColorEditor::getNumComponents() const
{
    // The pick mode is not counted: five members give four components, and an empty list gives 0
    // and not -1.
    return std::max(getNumMembers() - 1, 0);
}

float
NP_ParmColorEditor::maximumOfDepth(int depth)
{
    if (depth == IM_BitDepth::UINT8)
        return 255.0f;
    if (depth == IM_BitDepth::UINT16)
        return 65535.0f;
    return 1.0f;
}

void
NP_ParmColorEditor::setComponentMaximum()
{
    // The maximum is kept even without an editor; createFeels calls this again once there is one.
    myMaximum = maximumOfDepth(getBitDepth());
    if (myEditor)
        myEditor->setScale(myMaximum);
}

void
NP_ParmColorEditor::setHelpTags()
{
    if (!myEditor)
        return;
    // The editor takes exactly five tags, so those beyond the component count are passed as empty
    // strings.
    std::string tags[5];
    const char *type =
        getNode() && getNode()->getOperator() ? getNode()->getOperator()->getName().buffer() : "";
    for (int i = 0; i < std::min(getNumComponents(), 5); ++i)
    {
        UT_CharString path;
        if (PRM_Base *member = getMember(i))
            member->getPath(path, nullptr);
        // The operator's name and the member's path are joined by a dot: "Key" and "tint" give
        // "Key.tint".
        tags[i] = std::string(type ? type : "") + "." + (path.buffer() ? path.buffer() : "");
    }
    myEditor->setHelpTags(tags[0].c_str(), tags[1].c_str(), tags[2].c_str(), tags[3].c_str(),
                          tags[4].c_str());
}

UI_Feel *
NP_ParmColorEditor::createFeels(int column, NP_Base *, bool, bool)
{
    (void)column;
    if (!dynamic_cast<PRM_List *>(getParm()))
    {
        OSerrorPrintf("File %s, line %d should not have been reached:\n\t%s\n",
                      OSreportPath(__FILE__), __LINE__, "Something is masquerading as a parm list");
        return nullptr;
    }
    if (getTopFeel())
    {
        // The pick-mode menu's row sits in the old header: the members go
        // with the old feels and are made again.
        deleteChildren();
        delete getTopFeel();
        setTopFeel(nullptr);
        initialize();
    }
    // These pointed into the feels deleted above.
    myEditor = nullptr;
    myEyeDropper = nullptr;
    mySwatch = nullptr;
    const int c = getNumComponents();
    std::vector<UT_Value> values;
    UI_Vector *vector;
    if (getValue(values))
    {
        std::vector<float> floats;
        for (int i = 0; i < c && i < int(values.size()); ++i)
            floats.push_back(asFloat(values[size_t(i)]));
        // Pads the vector to one entry per component: with four components and three values read,
        // the fourth becomes 0.
        floats.resize(size_t(c), 0.0f);
        vector = new UI_Vector(floats);
    }
    else
    {
        vector = new UI_Vector(c, false);
    }

    auto *level = new NP_Hierarchy(this);
    auto *expandable = new SI_Expandable();
    // The fourth component is taken as alpha and the fifth as opacity, so five components switch
    // on both.
    myAlpha = c >= 4;
    myOpacity = c >= 5;
    myEditor = new SI_ColorEditor(myAlpha, myOpacity, false);
    mySwatch = new SI_ColorSwatchButton(vector, 0, 18, 1);
    setVector(vector);

    UI_Feel *header = buildHeader(nullptr, true, 17);
    auto *tools =
        new SI_Container(true, SI_Looks::COMPLEX_WIDGET, new UI_LayoutHorizontal(0, 0, 1, 0, false));
    // The menu is found by its class, not by its place in the list. If no child fits, the last
    // failed cast leaves it null, and the eye dropper is made without a menu.
    NP_ParmEyeDropperMenu *menu = nullptr;
    for (NP_Base *child : getChildren())
        if ((menu = dynamic_cast<NP_ParmEyeDropperMenu *>(child)) != nullptr)
            break;
    if (menu)
        if (UI_Feel *feels = menu->createFeels(0, this, true, true))
            tools->addChild(feels);
    myEyeDropper = new NP_EyeDropper(level, menu);
    tools->addChild(myEyeDropper);
    mySwatch->setSize(40, mySwatch->getRequestedHeight());
    tools->addChild(mySwatch);
    // The tools go in before the header's last child: with three children the index is 2, and with
    // none it is 0.
    if (auto *row = dynamic_cast<UI_Container *>(header))
        row->insertChild(std::max(row->getNumChildren() - 1, 0), tools);
    else if (header)
    {
        // A header that cannot take children is set beside the tools in a new row.
        auto *row2 = new SI_Container(true, 1, new UI_LayoutHorizontal(0, 0, 0, 0, false));
        row2->addChild(header);
        row2->addChild(tools);
        header = row2;
    }
    else
        header = tools;
    expandable->addChild(header);

    myEditor->setValue(vector);
    UT_CharString colorName;
    getParmLabel(colorName);
    myEditor->nameFields(colorName.buffer());
    auto *row = new SI_Container(true, 0, new UI_LayoutHorizontal(5, 0, 0, 0, false));
    row->addChild(myEditor);
    row->addChild(new NP_AlignedContainer(getState() ? getState()->getAlignValue() : nullptr));
    expandable->addChild(row);
    level->addChild(expandable);
    setHelpTags();
    attachHierarchy(level, header);
    if (getParm() && getParm()->hasFlag(PRM_Base::FLAG_EXPANDED) && getExpandedValue())
        getExpandedValue()->setInt(1);
    setTopFeel(level);
    if (getParm())
        level->setEnabled(getParm()->hasFlag(PRM_Base::FLAG_ENABLED));
    // Needs the editor made above, since the scale is set on it.
    setComponentMaximum();
    return level;
}

void
NP_ParmColorEditor::outOfDate()
{
    NP_ParmMulti::outOfDate();
    // Comes after the base class has caught up, as the image's depth may have changed too.
    setComponentMaximum();
}

void
NP_ParmColorEditor::refresh()
{
    NP_ParmMulti::refresh();
    setComponentMaximum();
}

void
NP_ParmColorEditor::setEnabled(bool on)
{
    if (UI_Feel *top = getTopFeel())
        top->setEnabled(on);
    // Enabling the tree above reaches the editor as well, so its own condition is applied
    // afterwards.
    if (on && myEditor)
        myEditor->setEnabled(shouldWriteKey());
}

void
NP_ParmColorEditor::releaseEyeDropper()
{
    if (myEyeDropper)
        myEyeDropper->release();
}

void
NP_ParmColorEditor::pickCancelled()
{
    releaseEyeDropper();
}

void
NP_ParmColorEditor::pickDone(const MSG_Address &address, int reason)
{
    const bool live = isLiveUpdate();
    // The pick arrives as an address; if no colour is found under it, the pick ends without a
    // write.
    UI_Color *color = UI_Color::lookup(address);
    if (!color || !dynamic_cast<PRM_List *>(getParm()))
    {
        releaseEyeDropper();
        return;
    }
    // With live updates the start opens a drag that stays open over the following events until
    // UI_VALUE_CHANGED. Without them START and ACTIVE write nothing, so a run of START, ACTIVE and
    // CHANGED writes once, at the end.
    if (reason == UI_VALUE_START)
    {
        if (!live)
        {
            releaseEyeDropper();
            return;
        }
        beginDrag("color change");
        if (getState())
            getState()->setValueDrag(true);
        myDragOpen = true;
    }
    if (reason == UI_VALUE_ACTIVE && !live)
    {
        releaseEyeDropper();
        return;
    }
    std::vector<float> components;
    color->getComponents(components);
    // The colour's components only: the list's last member is the pick
    // mode, which no colour component may overwrite.
    const int n = std::min(getNumComponents(), int(components.size()));
    // One change block around all the components makes the new colour a single undo step.
    beginChange("color change");
    for (int i = 0; i < n; ++i)
        setComponent(UT_Value(components[size_t(i)]), i);
    endChange();
    // Closes only a drag that a START opened; a pick without live updates gets here with
    // myDragOpen false. The steps of the start are taken back in reverse order.
    if (reason == UI_VALUE_CHANGED && myDragOpen)
    {
        myDragOpen = false;
        if (getState())
            getState()->setValueDrag(false);
        endDrag();
    }
    releaseEyeDropper();
}
