#ifndef PJ_TestSupport_h
#define PJ_TestSupport_h

// Starts everything projects need (preferences, node defaults, the
// built-in file manager, the project manager) around each test, with a
// scratch directory and two node types: "plate" (no input, a float "size")
// and "filter" (one to four inputs).

#include "COP_TestNodes.h"

#include <string>

class PJ_Project;

class PJ_Fixture : public COP_Fixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A new project through the manager; its name.
    std::string newProject(const char *filePath = nullptr);
    PJ_Project *project(const std::string &name);
    // The project text as the writer makes it.
    static std::string text(PJ_Project *project);
    // The text without its second line (the save time and user).
    static std::string withoutSaveLine(const std::string &text);
    std::string path(const std::string &name) const { return myDir + "/" + name; }
    static std::string readFile(const std::string &file);
    static void writeFile(const std::string &file, const std::string &data);
    // Delivers every posted message.
    static void dispatch();

    std::string myDir;
};

#endif
