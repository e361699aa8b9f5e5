/*
 * Shows one text as the look of a popup sized once, at construction, to the text's natural size.
 */
#include "TL_DragStripWindow.h"

#include "LO_Text.h"
#include "TL_AttributesList.h"

namespace {

LO_Attributes *
stripAttributes()
{
    TL_AttributesList *list = TL_AttributesList::get();
    return list ? list->getAttributes(TL_AttributesList::STRIP) : nullptr;
}

} // namespace

TL_DragStripWindow::TL_DragStripWindow(int screen, const char *name)
    : UI_PopupWindow(screen, false, nullptr),
      myText(new LO_Text(name ? name : "", stripAttributes(), 1, 0, 2, 7))
{
    setLook(myText);
    int w = 1, h = 1;
    myText->getNaturalSize(w, h);
    // The popup is kept at least 1 by 1, even when the text reports no size.
    setSize(w > 0 ? w : 1, h > 0 ? h : 1);
}

// The window deletes its look.
TL_DragStripWindow::~TL_DragStripWindow() = default;

const char *
TL_DragStripWindow::getText() const
{
    const char *text = myText->getText();
    return text ? text : "";
}
