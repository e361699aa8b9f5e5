#ifndef CAP_ImportFootage_h
#define CAP_ImportFootage_h

#include "MSG_Handlers.h"
#include "SI_FileBrowser.h"
#include "UI_Value.h"

#include <string>

class COPUI_Environment;
class OP_Node;
class SI_IB_MetadataModifier;
class SI_Label;
class UI_Action;

// The image browser through which footage comes into the project: each
// "Import" makes an "imagein" node in the project's top network and sets
// its file, file manager, disk format and frame range from the chosen
// file, as one undo step "import footage", and says so in the dialog's
// status line. The dialog stays open for further imports; "Close" hides
// it. Each main window makes one on its first request and opens it again
// on later ones.
class CAP_ImportFootage : public SI_FileBrowser
{
public:
    CAP_ImportFootage(COPUI_Environment *environment, UI_Feel *parent);
    ~CAP_ImportFootage() override;

    // "Import" imports; everything else is the browser's.
    MSG_Message *handleMessage(MSG_Message *msg) override;
    // Bit 16 "Import", bit 2 "Close", any other "UNKNOWN".
    const char *getButtonLabel(int bit) const override;

    // Imports the browser's selection; the new node, or none when the
    // selection is not valid image footage (the dialog then says so) or
    // nothing was made.
    OP_Node *import();

    // The dialog of the main window (by address), made on the first
    // request with the window's environment and screen, and opened; a
    // later request opens it again with an empty File field.
    static CAP_ImportFootage *openFor(const MSG_Address &window, COPUI_Environment *environment,
                                      UI_Feel *parent);
    // The window's dialog; none before its first request.
    static CAP_ImportFootage *findFor(const MSG_Address &window);
    // Deletes the window's dialog (the window goes).
    static void closeFor(const MSG_Address &window);

    const char *getStatusText() const;
    SI_Label *getStatusLabel() const { return myStatusLabel; }
    COPUI_Environment *getEnvironment() const { return myEnvironment; }

private:
    static const MSG_Handlers<CAP_ImportFootage> theHandlers;
    void onImport(const UI_Action &action);
    void reportInvalid(const std::string &manager, const std::string &fileId, bool hasMetadata,
                       const char *format);

    COPUI_Environment *myEnvironment;
    SI_IB_MetadataModifier *myModifier;
    UI_Value myStatus;
    SI_Label *myStatusLabel = nullptr;
};

#endif
