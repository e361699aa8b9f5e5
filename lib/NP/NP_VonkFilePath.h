#ifndef NP_VonkFilePath_h
#define NP_VonkFilePath_h

#include "NP_FilePath.h"

// A file group naming a project file: its browser lists project files.
class NP_VonkFilePath : public NP_FilePath
{
public:
    using NP_FilePath::NP_FilePath;
    ~NP_VonkFilePath() override;

    SI_FileBrowser *createBrowser(UI_Feel *parent) override;
    const char *getClassName() const override { return "NP_VonkFilePath"; }
};

#endif
