/*
 * Describes one chosen image in a scrolled panel, as text with thumbnails beneath it.
 * buildContents has to run first: it creates the widgets, whose pointers are null until then,
 * which is why later code checks them. Each showFile call composes the text, chooses the thumbnail
 * frames, attaches or detaches the thumbnail container, then wraps the text and lays everything
 * out. myText keeps the unbroken text and myShown the wrapped copy that the display reads, so
 * layout can break the lines afresh from the original when the width changes.
 */
#include "SI_ImageBrowserInfoPanel.h"

#include "IS_ImgSourceDisk.h"
#include "IS_ThumbnailGenerator.h"
#include "PI_FileMgr.h"
#include "PI_HostFunctions.h"
#include "PI_Metadata.h"
#include "SI_IB_MetadataModifier.h"
#include "SI_Looks.h"
#include "SI_ScrollFinite.h"
#include "SI_TextDisplay.h"
#include "SI_ThumbnailContainer.h"
#include "LO_Text.h"
#include "RE_Font.h"
#include "UI_LayoutVertical.h"
#include "UI_TextDisplay.h"
#include "UI_ScrollFinite.h"
#include "UT_FrameRange.h"

#include <cstdint>
#include <string>

namespace {

// The generator's change mask for a new source of the panel.
const int theUpdateMask = 12;

// Sorts a bit depth by range, not by exact value: 12 bits give Uint16 and 24 give Float, while 0,
// negative depths and those above 32 give UNKNOWN. The newline is part of the result, so the
// caller adds none.
const char *
depthName(int bits)
{
    if (bits >= 1 && bits <= 8)
        return "Uint8\n";
    if (bits >= 9 && bits <= 16)
        return "Uint16\n";
    if (bits >= 17 && bits <= 32)
        return "Float\n";
    return "UNKNOWN\n";
}

} // namespace

SI_ImageBrowserInfoPanel::SI_ImageBrowserInfoPanel()
    : SI_FB_InfoPanel(false, SI_Looks::LIST_AREA, new UI_LayoutVertical(2, 0, 0, 0, false)),
      myText(UT_Value::STRING), myShown(UT_Value::STRING)
{
}

// buildContents leaves the thumbnail container without a parent, and showFile detaches it again
// whenever there are no thumbnails, so it may have to be deleted by hand here.
SI_ImageBrowserInfoPanel::~SI_ImageBrowserInfoPanel()
{
    // A container out of the scroll area is not deleted with the children.
    if (myThumbnails && !showsThumbnails())
        delete myThumbnails;
    myThumbnails = nullptr;
}

bool
SI_ImageBrowserInfoPanel::showsThumbnails() const
{
    return myThumbnails && myScrolled && myThumbnails->getParent() == myScrolled;
}

void
SI_ImageBrowserInfoPanel::buildContents()
{
    auto *scrolled = new UI_ScrollFinite(new UI_LayoutVertical(0, 2, 0, 0, false), nullptr, 0, 0);
    scrolled->setStretchHorizontal(true);
    scrolled->setStretchVertical(true);
    scrolled->setLayoutNatural(true, true);
    myScrolled = scrolled;
    myScroll = new SI_ScrollFinite(scrolled, true, true);
    myDisplay = new SI_TextDisplay(1, true, false, false, 8, SI_Looks::PANEL);
    myDisplay->setStretchHorizontal(true);
    myDisplay->setStretchVertical(true);
    myDisplay->setLayoutNatural(true, true);
    // The display is tied to myShown, not myText, so a change to myText alone does not reach the
    // screen; wrapShown has to follow it.
    myDisplay->setValue(&myShown);
    scrolled->addChild(myDisplay);
    // Not added to the scroll area here; showFile does that once there are thumbnails to show.
    myThumbnails = new SI_ThumbnailContainer(true);
    myThumbnails->setStretchHorizontal(false);
    myThumbnails->setStretchVertical(false);
    myThumbnails->setGenerator(new IS_ThumbnailGenerator);
    myThumbnails->setShowLabels(true);
    myScroll->setStretchHorizontal(true);
    myScroll->setStretchVertical(true);
    myScroll->setLayoutNatural(true, true);
    addChild(myScroll);
}

UT_CharString
SI_ImageBrowserInfoPanel::composeText(const char *name, PI_Metadata *metadata)
{
    if (!name || !metadata)
        return UT_CharString("File Does Not Exist");
    // A folder is no image: nothing to tell while nothing is picked in it,
    // else only its name.
    int folder = 0;
    if (fpiGetIsDir(metadata, &folder) && folder)
        return UT_CharString(*name ? (std::string("Folder: ") + name + "\n").c_str() : "");
    std::string text = std::string("Filename: ") + name + "\n";
    int64_t bytes = 0;
    if (fpiGetFileSize(metadata, &bytes))
        text += "Bytes: " + std::to_string(uint64_t(bytes)) + "\n";
    int start = 0, end = 0, incr = 0;
    // A range that cannot be read counts as a single frame, as does one whose start and end are
    // equal. Frames 1 to 100 with increment 2 give "Frame Range: 1 to 100 ( by 2 )"; an increment
    // of 1 or less is left out.
    if (fpiGetImageRangeStart(metadata, &start) && fpiGetImageRangeEnd(metadata, &end) &&
        start != end)
    {
        text += "Frame Range: " + std::to_string(start) + " to " + std::to_string(end);
        if (fpiGetImageRangeIncr(metadata, &incr) && incr > 1)
            text += " ( by " + std::to_string(incr) + " )";
        text += "\n";
    }
    else
        text += "Single Frame\n";
    char format[1024];
    if (metadata->getImageFormat(format, int(sizeof(format))))
        text += std::string("Format: ") + format + "\n";
    else
        text += "Unknown format or corrupt file\n";
    int fw, fh, w, h, x, y;
    if (fpiGetImageSize(metadata, &fw, &fh, &w, &h, &x, &y))
    {
        text += "Full Size: " + std::to_string(fw) + " x " + std::to_string(fh) + "\n";
        text += "Offset: " + std::to_string(x) + " x " + std::to_string(y) + "\n";
        text += "Size: " + std::to_string(w) + " x " + std::to_string(h) + "\n";
    }
    int channels = 0, bits = 0;
    if (fpiGetImageChannels(metadata, &channels) && fpiGetImageBitDepth(metadata, &bits))
        text += "Depth: " + std::to_string(channels) + " channels of " + depthName(bits);
    return UT_CharString(text.c_str());
}

std::string
SI_ImageBrowserInfoPanel::wrapToWidth(const std::string &text, int width,
                                      const std::function<int(const std::string &)> &measure)
{
    std::string out;
    size_t start = 0;
    // The test admits start == size, so a text ending in a newline gets one last empty line and
    // keeps that newline. An empty text comes back empty.
    while (start <= text.size())
    {
        size_t end = text.find('\n', start);
        const bool last = end == std::string::npos;
        std::string line = text.substr(start, last ? std::string::npos : end - start);
        // With one unit per character and width 7, "aaa bbb ccc" has fits = 7, breaks at the blank
        // at index 7 and leaves "ccc" for the next round. A single character is kept even when it
        // is too wide, otherwise the loop could not end.
        while (measure(line) > width && line.size() > 1)
        {
            // The longest head that fits, one character at least.
            size_t fits = 1;
            while (fits < line.size() && measure(line.substr(0, fits + 1)) <= width)
                ++fits;
            // The search begins at index fits, one past the head, so a blank right behind a head
            // that fits exactly still counts as a break.
            size_t cut = line.rfind(' ', fits);
            // A blank at index 0 is no use as a break, since it would put out an empty line.
            // Falling back to fits, which is at least 1, also makes every round shorten the line.
            if (cut == std::string::npos || cut == 0)
                cut = fits;
            out += line.substr(0, cut) + "\n";
            line = line.substr(cut);
            // The line goes on after the blank it broke at.
            while (!line.empty() && line[0] == ' ')
                line.erase(0, 1);
        }
        out += line;
        if (last)
            break;
        out += "\n";
        start = end + 1;
    }
    return out;
}

bool
SI_ImageBrowserInfoPanel::wrapShown(bool textChanged)
{
    // The lines have the scroll area's width, less its bar and the text's
    // margins.
    UI_TextDisplay *display = myDisplay ? myDisplay->getTextDisplay() : nullptr;
    auto *look = display ? dynamic_cast<LO_Text *>(display->getLook()) : nullptr;
    RE_Font *font = look ? look->getFont() : nullptr;
    const int scrollBar = 20;
    // A placed width of 300 with a margin of 5 leaves 300 - 20 - 10 = 270 for the text. The bar's
    // share is taken off whether or not a bar is showing.
    const int width = myScroll ? myScroll->getRawPlacedWidth() - scrollBar -
                                     2 * (display ? display->getMargin() : 0)
                               : 0;
    if (!textChanged && width == myWrapWidth)
        return false;
    myWrapWidth = width;
    const char *text = myText.getString();
    std::string shown = text ? text : "";
    // Without a font to measure with, or before the area has a usable width, the text is shown
    // unbroken.
    if (font && width > 0)
        shown = wrapToWidth(shown, width,
                            [font](const std::string &s) { return font->getStringWidth(s.c_str()); });
    const char *current = myShown.getString();
    // A new width that gives the same breaks reports no change, which spares layout its second
    // pass.
    if (!textChanged && current && shown == current)
        return false;
    myShown.setString(shown.c_str());
    myShown.changed(this, 1);
    return true;
}

void
SI_ImageBrowserInfoPanel::layout()
{
    // This pass comes first because wrapShown works from the width it gives the scroll area.
    SI_FB_InfoPanel::layout();
    // A pane made narrower or wider breaks its lines again.
    if (wrapShown(false))
    {
        // Other line breaks can change the text's height, so the display's layout is marked out of
        // date before the second pass. wrapShown is not asked again afterwards, so there are two
        // passes at most.
        if (myDisplay)
            myDisplay->setLayoutValidUp(false);
        SI_FB_InfoPanel::layout();
    }
}

void
SI_ImageBrowserInfoPanel::showFile(const char *name, const char *fullPath,
                                   PI_Metadata *metadata, PI_FileMgr *fileManager)
{
    UT_CharString text = composeText(name, metadata);
    bool thumbnails = updateThumbnails(fullPath, metadata, fileManager);
    if (myScrolled && myThumbnails)
    {
        // The cast relies on buildContents, the one place that sets myScrolled, storing a
        // UI_ScrollFinite there.
        auto *scrolled = static_cast<UI_Container *>(myScrolled);
        if (thumbnails)
        {
            if (!showsThumbnails())
                scrolled->addChild(myThumbnails);
            myThumbnails->setSize(0, 0);
            myThumbnails->setNaturalSize();
            myThumbnails->setLayoutValid(false);
            myThumbnails->layout();
        }
        else if (showsThumbnails())
            scrolled->removeChild(myThumbnails);
    }
    myText.setString(text.buffer() ? text.buffer() : "");
    myText.changed(this, 1);
    // Passing true forces a fresh wrap even at an unchanged width. The result can be ignored, as
    // the display and the scroll area are laid out below in either case.
    wrapShown(true);
    if (myDisplay)
    {
        myDisplay->setLayoutValidUp(false);
        myDisplay->layout();
    }
    if (myScroll)
    {
        myScroll->setLayoutValidUp(false);
        myScroll->layout();
    }
    refresh(UI_REFRESH_POSTED);
}

bool
SI_ImageBrowserInfoPanel::updateThumbnails(const char *fullPath, PI_Metadata *metadata,
                                           PI_FileMgr *fileManager)
{
    myFrames.clear();
    if (!myThumbnails || !fullPath || !*fullPath || !metadata || !fileManager)
        return false;
    IS_ThumbnailGenerator *generator = myThumbnails->getGenerator();
    if (!generator)
        return false;
    // Taken only after the checks above, so an early return leaves the modifier's source where it
    // is.
    IS_ImgSource *source = myModifier ? myModifier->takeSource() : nullptr;
    generator->setChangeMask(theUpdateMask);
    // The generator has no source while the frame list is rebuilt; the new one is set only after
    // the last frame is added.
    generator->setSource(nullptr);
    if (!source)
    {
        const char *manager = fileManager->getName() ? fileManager->getName() : "filemanager";
        source = new IS_ImgSourceDisk(manager, fullPath, metadata);
    }
    myThumbnails->clearFrames();
    int s = 0, e = 0, i = 0;
    if (fpiGetImageRangeStart(metadata, &s) && fpiGetImageRangeEnd(metadata, &e) &&
        fpiGetImageRangeIncr(metadata, &i))
    {
        // A range read from a file may be bad: an increment of 0 counts as
        // 1, and the middle and last frames need the end not below the start.
        if (i <= 0)
            i = 1;
        myFrames.push_back(s);
        if (e >= s)
        {
            // Frames 1 to 10 by 1 give n = 10 and the thumbnails 1, 6 and 10. With n of 2 or less,
            // as for frames 1 to 2, only the first frame is used.
            int n = (e - s + 1) / i;
            if (n > 2)
            {
                myFrames.push_back(s + (n / 2) * i);
                myFrames.push_back(e);
            }
        }
    }
    else
    {
        // When the metadata lacks any of the three range values, the source itself is asked, and
        // only its first frame is taken.
        UT_FrameRange range;
        if (source->getFrameRange(range, 0, 0))
            myFrames.push_back(int(float(range.getStart())));
    }
    for (int f : myFrames)
        myThumbnails->addFrame(UT_Frame(float(f)));
    generator->setChangeMask(theUpdateMask);
    generator->setSource(source);
    myThumbnails->setLayoutValid(false);
    myThumbnails->layout();
    // True means that a source was set, even if no frame could be found for it.
    return true;
}
