/*
 * Draws and measures a push button that combines a node icon with its label. The constructor
 * creates the icon look and sets the command, getNaturalSize() adds up both looks and applies the
 * strip's shared width, and draw() paints the icon over the finished button. The icon look belongs
 * to the button.
 */
#include "COPUI_NodeMenuIconButton.h"

#include "COPUI_Looks.h"
#include "LO_Icon.h"
#include "LO_Text.h"

#include <algorithm>

namespace
{
// The text alignment code of a block at the bottom with centred lines.
const int theLabelUnderIcon = 4;
} // namespace

COPUI_NodeMenuIconButton::COPUI_NodeMenuIconButton(const char *label, UI_Value *widthValue,
                                                   CMD_Command *command, bool custom)
    : SI_Button(label, UI_Button::PUSH, 12, 2, 0, 0, 1, 1), myStripWidth(widthValue)
{
    // The label sits at the bottom, centred, so that the icon drawn at the
    // top leaves it in view.
    if (auto *text = dynamic_cast<LO_Text *>(getLook()))
        text->setJustification(theLabelUnderIcon);
    if (label && *label)
    {
        // Without the looks table there is no icon to draw, yet the button still counts as having
        // one and stays enabled.
        if (COPUI_Looks *looks = COPUI_Looks::get())
            myIconLook = looks->createNodeIconLook(label, custom, 4);
        myHasIcon = true;
    }
    if (command)
        setCommand(command);
    // The result is dropped; the call is made so that the button takes part in the shared width
    // from the start.
    int width, height;
    getNaturalSize(width, height);
    setEnabled(myHasIcon);
}

COPUI_NodeMenuIconButton::~COPUI_NodeMenuIconButton()
{
    delete myIconLook;
}

void
COPUI_NodeMenuIconButton::getNaturalSize(int &width, int &height)
{
    width = height = 0;
    if (LO_Look *text = getLook())
        text->getNaturalSize(width, height);
    if (myIconLook)
    {
        int iconWidth, iconHeight;
        myIconLook->getNaturalSize(iconWidth, iconHeight);
        // A label of 40 by 12 with an icon of 48 by 48 gives 50 by 62.
        width = std::max(width, iconWidth + 2);
        height += iconHeight + 2;
    }
    applyWidthGroup(myStripWidth, width);
}

void
COPUI_NodeMenuIconButton::draw(RE_Render &r)
{
    if (!isOpen())
        return;
    SI_Button::draw(r);
    LO_Look *text = getLook();
    if (!myIconLook || !text)
        return;
    // The icon is not the button's own look, so the button's state is handed to it before each
    // drawing.
    myIconLook->setState(isEnabled(), isLocated(), isSelected(), isPressed(),
                         isLocateSensitive(), isPressSensitive());
    int left, bottom, right, top;
    text->getBorders(left, bottom, right, top);
    int width, height;
    myIconLook->getNaturalSize(width, height);
    myIconLook->draw(&r, getPlacedX() + left + 1, getPlacedY() + bottom + 1, width, height,
                     nullptr);
}
