#ifndef VONK_ProjectStub_h
#define VONK_ProjectStub_h

#include "VONK_ProjectAccess.h"

// The project access of a build without a project manager: it names new
// projects as the manager would and reads the project file through the file
// layer, so that a missing or unreadable file is reported as it would be,
// but it keeps no projects: every load fails, saying so.
class VONK_ProjectStub : public VONK_ProjectAccess
{
public:
    bool startManager(const char *networkType) override;
    void stopManager() override;
    bool newProject(UT_CharString &name) override;
    bool loadProject(const char *project, const char *fileName,
                     const char *fileManager) override;
    bool findProject(const char *project) override;
    bool addListener(const char *project, const MSG_Address &listener) override;
    bool getRenderManager(const char *project, MSG_Address &address) override;
    void setRunMode(const char *project, int mode) override;
    bool findOutput(const char *project, const char *name, MSG_Address &address) override;
};

#endif
