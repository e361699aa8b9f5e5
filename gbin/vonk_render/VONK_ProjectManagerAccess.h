#ifndef VONK_ProjectManagerAccess_h
#define VONK_ProjectManagerAccess_h

#include "VONK_ProjectAccess.h"

// The renderer's projects as the project manager keeps them: projects are
// made and loaded by PJ_Manager, and each project's PJ_RenderManager takes
// the render jobs and finds the output nodes they name.
class VONK_ProjectManagerAccess : public VONK_ProjectAccess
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
