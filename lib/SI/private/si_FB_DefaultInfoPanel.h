#ifndef si_FB_DefaultInfoPanel_h
#define si_FB_DefaultInfoPanel_h

#include "SI_FB_InfoPanel.h"
#include "UI_Value.h"

// The browser's information panel when its caller gives none: a framed
// panel with a scrolling text display of the chosen file's name, its
// modification date and its size, each line only when the file manager
// knows it; "File Does Not Exist" for a name without metadata.
class si_FB_DefaultInfoPanel : public SI_FB_InfoPanel
{
public:
    si_FB_DefaultInfoPanel(bool flat, int lookKind);
    ~si_FB_DefaultInfoPanel() override;

    void buildContents() override;
    void showFile(const char *name, const char *fullPath, PI_Metadata *metadata,
                  PI_FileMgr *fileManager) override;

    // The text the display shows.
    const char *getText() const { return myText.getString(); }

private:
    UI_Value myText;
};

#endif
