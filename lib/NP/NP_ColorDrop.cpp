/*
 * Adds an eye dropper to the header of a list of colour members and writes a picked colour into
 * those members. buildTree lets the base class build the widget tree, then walks down it to find
 * where the button belongs. While a pick runs, pickDone gets a colour address and a reason, and
 * passes each component through the member widget's own value, so that scaling and change handling
 * match a typed entry. A final pick, a cancelled one and an unknown colour all end in
 * pickCancelled, which releases the button.
 */
#include "NP_ColorDrop.h"

#include "NP_EyeDropper.h"
#include "NP_ParmUnary.h"
#include "PRM_Decl.h"
#include "UI_Color.h"
#include "UI_Container.h"
#include "UI_Event.h"
#include "UI_Value.h"

#include <vector>

NP_ColorDrop::~NP_ColorDrop() = default;

UI_Feel *
NP_ColorDrop::buildHeader(UI_Feel *title, bool, int labelKind)
{
    return NP_StaticList::buildHeader(title, true, labelKind);
}

UI_Feel *
NP_ColorDrop::buildTree(int column, NP_Base *owner)
{
    // Cleared first, so that an early return below leaves no pointer to a button of an earlier
    // tree.
    myEyeDropper = nullptr;
    UI_Feel *level = NP_StaticList::buildTree(column, owner);
    auto *levelBox = dynamic_cast<UI_Container *>(level);
    // Follows the nesting that buildRow makes when not flat: level, expandable, row. The row's
    // last child is taken as the part for the button, and any failed cast ends the walk.
    auto *expandable =
        levelBox ? dynamic_cast<UI_Container *>(levelBox->getChild(0)) : nullptr;
    auto *header = expandable ? dynamic_cast<UI_Container *>(expandable->getChild(0)) : nullptr;
    auto *part = header && header->getNumChildren() > 0
                     ? dynamic_cast<UI_Container *>(header->getChild(header->getNumChildren() - 1))
                     : nullptr;
    if (!part)
        return level;
    auto *dropper = new NP_EyeDropper(level, nullptr);
    // Inserting at count - 1 puts the button before the last child: with two children it goes in
    // at index 1, between them.
    if (part->getNumChildren() > 0)
        part->insertChild(part->getNumChildren() - 1, dropper);
    else
        part->addChild(dropper);
    myEyeDropper = dropper;
    return level;
}

void
NP_ColorDrop::pickCancelled()
{
    if (auto *dropper = dynamic_cast<NP_EyeDropper *>(myEyeDropper))
        dropper->release();
}

void
NP_ColorDrop::pickDone(const MSG_Address &address, int reason)
{
    UI_Color *color = UI_Color::lookup(address);
    if (color)
    {
        std::vector<float> components;
        color->getComponents(components);
        // A grouped list has one child ahead of the members, so three components go to children 1,
        // 2 and 3 instead of 0, 1 and 2.
        const int skip = getDecl() && (getDecl()->getFlags() & PRM_FLAG_MASTER_DELTA_LIST) ? 1 : 0;
        const bool bloc = reason == UI_VALUE_CHANGED || reason == UI_VALUE_ACTIVE;
        if (bloc)
            beginChange("color change");
        for (int i = 0; i < int(components.size()) && i + skip < getNumChildren(); ++i)
        {
            auto *unary = dynamic_cast<NP_ParmUnary *>(getChild(i + skip));
            if (!unary)
                continue;
            UI_Value *value = unary->getUIValue();
            if (!value)
            {
                // A member without a UI value takes only the final colour, straight in its own
                // units; the steps in between pass it by.
                if (reason == UI_VALUE_CHANGED)
                    unary->setValue(components[size_t(i)]);
                continue;
            }
            // The member's own road, as if the user had set its field:
            // the shown form of the picked value, with the pick's reason.
            const UT_Value shown =
                NP_ParmUnary::toShown(components[size_t(i)], unary->getScaling());
            // An integer shown form is turned into a float for a float field, so the field keeps
            // its type.
            value->setValue(shown.getType() == UT_Value::INT && value->getType() == UT_Value::FLOAT
                                ? UT_Value(float(shown.getInt()))
                                : shown);
            UI_Event event(value, unary, nullptr, value, UI_Event::VALUE_CHANGE, reason);
            unary->valueChanged(&event);
        }
        if (bloc)
            endChange();
    }
    // The pick is over at its final colour: the button is released.
    if (reason == UI_VALUE_CHANGED || !color)
        pickCancelled();
}
