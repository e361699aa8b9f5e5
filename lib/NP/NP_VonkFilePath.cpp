/*
 * Creates the file browser for a project file parameter, giving it a COPUI_VonkExtensionList and
 * turning sequence listing off before returning it to the caller.
 */
#include "NP_VonkFilePath.h"

#include "COPUI_VonkExtensionList.h"
#include "SI_FileBrowser.h"

NP_VonkFilePath::~NP_VonkFilePath() = default;

SI_FileBrowser *
NP_VonkFilePath::createBrowser(UI_Feel *parent)
{
    auto *browser = new SI_FileBrowser(nullptr, new COPUI_VonkExtensionList, nullptr, nullptr,
                                       false, "Choose A Vonk File...", 0, parent, false, false, 3,
                                       0, false, false);
    // A project file is one file, never a numbered sequence.
    browser->setSequencesListed(false);
    return browser;
}
