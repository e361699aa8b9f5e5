/*
 * Answers come from public fields or the one fixed name, with no manager started and no project
 * loaded. A test sets startWorks, loadWorks, manager or outputs beforehand to choose the answers,
 * then reads started, stops, loads, listeners and runMode to see what was asked.
 */
#ifndef VRTestProjects_h
#define VRTestProjects_h

// A project access that keeps one project of a fixed name, whose render
// manager and outputs sit at made-up addresses, and records what the
// renderer asks of it.

#include "UT_ErrorMgr.h"
#include "VONK_ProjectAccess.h"

#include <map>
#include <string>
#include <vector>

struct VRTestProjects : public VONK_ProjectAccess
{
    bool startManager(const char *type) override
    {
        // Kept even when startWorks is false, so a refused start can still be checked.
        started = type;
        return startWorks;
    }
    void stopManager() override { ++stops; }
    bool newProject(UT_CharString &name) override
    {
        name = "project1";
        return true;
    }
    bool loadProject(const char *project, const char *file, const char *manager) override
    {
        // Recorded before the outcome is decided, so failed loads count too: project1, a.vonk and
        // m give "project1 a.vonk m".
        loads.push_back(std::string(project) + " " + file + " " + manager);
        if (!loadWorks)
            UT_ErrorMgr::get()->addCommonAbort<UT_COMMON_TEXT>("Bad project");
        return loadWorks;
    }
    bool findProject(const char *project) override { return std::string(project) == "project1"; }
    bool addListener(const char *project, const MSG_Address &listener) override
    {
        if (!findProject(project))
            return false;
        listeners.push_back(listener);
        return true;
    }
    bool getRenderManager(const char *, MSG_Address &address) override
    {
        address = manager;
        return true;
    }
    void setRunMode(const char *, int mode) override { runMode = mode; }
    bool findOutput(const char *, const char *name, MSG_Address &address) override
    {
        auto it = outputs.find(name);
        // An unknown name leaves the address untouched and adds an abort besides returning false,
        // so the reason can be read from the error manager.
        if (it == outputs.end())
        {
            std::string text = std::string("Cannot find Image Out node '") + name + "'.";
            UT_ErrorMgr::get()->addCommonAbort<UT_COMMON_TEXT>(text.c_str());
            return false;
        }
        address = it->second;
        return true;
    }

    bool startWorks = true;
    bool loadWorks = true;
    std::string started;
    int stops = 0;
    std::vector<std::string> loads;
    std::vector<MSG_Address> listeners;
    MSG_Address manager = MSG_Address(900);
    int runMode = 1;
    std::map<std::string, MSG_Address> outputs = {{"beauty", MSG_Address(901)},
                                                  {"out1", MSG_Address(902)}};
};

#endif
