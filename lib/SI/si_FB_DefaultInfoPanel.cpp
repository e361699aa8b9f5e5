/*
 * Shows a file's name, modification date and size as plain text in one display. buildContents()
 * ties the display to myText, and showFile() rewrites that value, announces the change and lays
 * the panel out again.
 */
#include "si_FB_DefaultInfoPanel.h"

#include "PI_HostFunctions.h"
#include "SI_Looks.h"
#include "SI_TextDisplay.h"
#include "UT_CharString.h"
#include "UT_String.h"

#include <cstdint>

si_FB_DefaultInfoPanel::si_FB_DefaultInfoPanel(bool flat, int lookKind)
    : SI_FB_InfoPanel(flat, lookKind, nullptr), myText(UT_Value::STRING)
{
}

si_FB_DefaultInfoPanel::~si_FB_DefaultInfoPanel() = default;

void
si_FB_DefaultInfoPanel::buildContents()
{
    auto *display = new SI_TextDisplay(1, true, true, true, 20, SI_Looks::TEXT_FIELD_ALT);
    display->setStretchHorizontal(true);
    display->setStretchVertical(true);
    // The display works on the member value itself, so showFile() needs no pointer to the display.
    display->setValue(&myText);
    addChild(display);
}

void
si_FB_DefaultInfoPanel::showFile(const char *name, const char *, PI_Metadata *metadata,
                                 PI_FileMgr *)
{
    UT_CharString text;
    // Without either a name or metadata the file counts as missing.
    if (name && metadata)
    {
        text.append("Filename: ");
        text.append(name);
        text.append('\n');
        char date[1024];
        // The date and size lines are independent: one the host can't supply is simply left out.
        if (fpiGetFileLastMod(metadata, date, int(sizeof(date))))
        {
            text.append("Last modified: ");
            text.append(date);
            text.append('\n');
        }
        int64_t size = 0;
        if (fpiGetFileSize(metadata, &size))
        {
            text.append("File size: ");
            text.append(UTuint64ToText(uint64_t(size)));
        }
    }
    else
        text = "File Does Not Exist";
    myText.setString(text.buffer() ? text.buffer() : "");
    myText.changed(this, 1);
    // The new text may need a different size, so the old layout is invalidated before layout()
    // runs.
    setLayoutValid(false);
    layout();
    refresh(UI_REFRESH_POSTED);
}
