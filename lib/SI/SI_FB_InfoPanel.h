#ifndef SI_FB_InfoPanel_h
#define SI_FB_InfoPanel_h

#include "SI_Container.h"

class PI_FileMgr;
class PI_Metadata;

// The file browser's panel that shows the chosen file. The browser calls
// buildContents once while it builds its own contents, and showFile after
// every change of the chosen file while it is open; the metadata and the
// file manager stay the browser's. Without a layout object every child
// covers the panel's whole inner area.
class SI_FB_InfoPanel : public SI_Container
{
public:
    SI_FB_InfoPanel(bool flat, int lookKind, UI_Layout *layout);
    ~SI_FB_InfoPanel() override;

    void layout() override;

    virtual void buildContents() = 0;
    // The name as the browser shows it (not the full path); null metadata
    // for a file that does not exist.
    virtual void showFile(const char *name, const char *fullPath, PI_Metadata *metadata,
                          PI_FileMgr *fileManager) = 0;
};

#endif
