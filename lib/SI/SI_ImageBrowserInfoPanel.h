#ifndef SI_ImageBrowserInfoPanel_h
#define SI_ImageBrowserInfoPanel_h

#include "SI_FB_InfoPanel.h"
#include "UI_Value.h"
#include "UT_CharString.h"

#include <functional>
#include <string>
#include <vector>

class SI_IB_MetadataModifier;
class SI_ScrollFinite;
class SI_TextDisplay;
class SI_ThumbnailContainer;
class UI_Feel;

// The image browser's information panel: the chosen image's name, size in
// bytes, frame range, format, sizes and depth as text, above thumbnails of
// its first, middle and last frame (or its first alone), in one scrolled
// area. The thumbnails come from the thumbnail generator and its cache.
class SI_ImageBrowserInfoPanel : public SI_FB_InfoPanel
{
public:
    SI_ImageBrowserInfoPanel();
    ~SI_ImageBrowserInfoPanel() override;

    // The modifier whose freshly opened source the thumbnails reuse.
    void setMetadataModifier(SI_IB_MetadataModifier *modifier) { myModifier = modifier; }

    void buildContents() override;
    void layout() override;
    void showFile(const char *name, const char *fullPath, PI_Metadata *metadata,
                  PI_FileMgr *fileManager) override;

    // The text shown for a file of that name and metadata.
    static UT_CharString composeText(const char *name, PI_Metadata *metadata);
    // The text with each line that is wider than the width (as measure
    // gives widths) broken onto further lines: after the last blank that
    // fits, else (one long word) after the last character that fits.
    static std::string wrapToWidth(const std::string &text, int width,
                                   const std::function<int(const std::string &)> &measure);
    // The frames whose thumbnails were asked for at the last showFile.
    const std::vector<int> &getThumbnailFrames() const { return myFrames; }
    const char *getText() const { return myText.getString(); }
    SI_ThumbnailContainer *getThumbnails() const { return myThumbnails; }
    bool showsThumbnails() const;

private:
    // Shows the text broken to the width the pane gives it now; true when
    // what is shown changed.
    bool wrapShown(bool textChanged);
    // True when thumbnails were set up.
    bool updateThumbnails(const char *fullPath, PI_Metadata *metadata, PI_FileMgr *fileManager);

    SI_IB_MetadataModifier *myModifier = nullptr;
    SI_TextDisplay *myDisplay = nullptr;
    SI_ThumbnailContainer *myThumbnails = nullptr;
    SI_ScrollFinite *myScroll = nullptr;
    UI_Feel *myScrolled = nullptr;
    UI_Value myText;
    // What the display shows: the text broken to the pane's width, so that
    // no line is cut at its edge.
    UI_Value myShown;
    int myWrapWidth = -1;
    std::vector<int> myFrames;
};

#endif
