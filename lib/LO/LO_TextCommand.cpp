/*
 * Draws a command's label on the left path of LO_Text and its hot-key stroke over the same area,
 * aligned right. Measuring and drawing both ask getKeyText, which fetches the stroke anew through
 * one function pointer shared by all command looks.
 */
#include "LO_TextCommand.h"

namespace {

LO_TextCommand::KeyTextSource theKeyTextSource = nullptr;

} // namespace

LO_TextCommand::LO_TextCommand(const char *text, LO_Attributes *attributes,
                               int horizontalMargin, int verticalMargin, int justification,
                               unsigned kind)
    : LO_Text(text, attributes, horizontalMargin, verticalMargin, justification, kind)
{
}

LO_TextCommand::~LO_TextCommand() = default;

void
LO_TextCommand::setKeyTextSource(KeyTextSource source)
{
    theKeyTextSource = source;
}

bool
LO_TextCommand::getKeyText(UT_CharString &text) const
{
    if (!myCommand || !theKeyTextSource)
        return false;
    // The source's buffer lasts only until its next call.
    const char *stroke = theKeyTextSource(myContextFeel, myCommand);
    if (!stroke)
        return false;
    text = UT_CharString(stroke);
    return true;
}

void
LO_TextCommand::computeSize(int &width, int &height, const char *text)
{
    LO_Text::computeSize(width, height, text);
    UT_CharString key;
    if (!getKeyText(key))
        return;
    int w, h;
    measureText(w, h, key.buffer());
    // Each measureText result includes both side margins. With a margin of 4, a label of 50, a key
    // of 30 and blanks of 12 give 58 + 38 + 20 = 116, plus the borders.
    width += w;
    measureText(w, h, "    ");
    width += w;
}

void
LO_TextCommand::draw(RE_Render *r, int x, int y, int width, int height, void *data)
{
    fillUnselected(r, x, y, width, height);
    int ix, iy, iw, ih;
    getInterior(x, y, width, height, ix, iy, iw, ih);
    if (iw > 0 && ih > 0)
    {
        LO_Text::draw(r, data ? static_cast<const char *>(data) : getText(), ix, iy, iw, ih,
                      true);
        UT_CharString key;
        if (getKeyText(key))
        {
            int justification = getJustification();
            // Code 2 means right-aligned lines in a centred block. LO_Text::draw reads the member,
            // so it is changed for this call and restored.
            setJustification(2);
            LO_Text::draw(r, key.buffer(), ix, iy, iw, ih, true);
            setJustification(justification);
        }
    }
    drawBevel(r, x, y, width, height);
}
