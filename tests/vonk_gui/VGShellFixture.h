#ifndef VGShellFixture_h
#define VGShellFixture_h

// The whole application started in the test's own process, as its entry
// starts it, in a temporary home: the render-control and footage-import
// tests work on the shell's main window and its current project.

#include <gtest/gtest.h>

#include "CAP_Dock.h"
#include "CAP_Manager.h"
#include "COPUI_Environment.h"
#include "DOCK_Child.h"
#include "DOCK_ChildCreator.h"
#include "MCP.h"
#include "MSG_Queue.h"
#include "OP_ActionRender.h"
#include "PJ_Project.h"
#include "PJ_RenderManager.h"
#include "RE_Server.h"
#include "UI_TopLevelWindow.h"
#include "UI_WindowCreator.h"
#include "UI_WindowManager.h"
#include "VONK_GUI.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

class VGShellFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "these tests need an X server";
        char pattern[] = "/tmp/vonk_rc_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        myDir = pattern;
        for (const char *sub : {"/tmp", "/prefs", "/home"})
            ASSERT_EQ(mkdir((myDir + sub).c_str(), 0700), 0);
        setenv("HOME", (myDir + "/home").c_str(), 1);
        setenv("VONK_TMPDIR", (myDir + "/tmp").c_str(), 1);
        setenv("VONK_PREFERENCES_PATH", (myDir + "/prefs").c_str(), 1);
    }

    void TearDown() override
    {
        if (myStarted)
        {
            CAP_Manager::stop();
            VONK_GUI::get()->stop();
            MCP::deleteProgram();
        }
        std::string command = "rm -rf '" + myDir + "'";
        EXPECT_EQ(system(command.c_str()), 0);
    }

    // Writes the project text into the test's directory and starts the
    // program on it (no project: an untitled one).
    void startProgram(const std::string &projectText = "")
    {
        myWords = {VONK_BINARY_DIR "/gbin/bin/vonk_gui"};
        if (!projectText.empty())
        {
            writeFile(myDir + "/p.vonk", projectText);
            myWords.push_back(myDir + "/p.vonk");
        }
        myArgv.clear();
        for (std::string &w : myWords)
            myArgv.push_back(&w[0]);
        myArgv.push_back(nullptr);
        ASSERT_TRUE(VONK_GUI::create());
        testing::internal::CaptureStdout();
        const bool started = VONK_GUI::get()->start(int(myWords.size()), myArgv.data()) &&
                             CAP_Manager::start() && VONK_GUI::get()->postStart() &&
                             VONK_GUI::get()->openWindows();
        const std::string out = testing::internal::GetCapturedStdout();
        myStarted = true;
        ASSERT_TRUE(started) << out;
        dispatch();
    }

    // Delivers what is queued and what the X server sent, a few rounds.
    static void dispatch(int rounds = 5)
    {
        for (int i = 0; i < rounds; ++i)
        {
            if (RE_Server *server = RE_Server::get())
            {
                server->flush();
                server->processEvents();
            }
            if (MSG_Queue *queue = MSG_Queue::get())
            {
                // What other threads handed over (the executioner's
                // outcomes), then the queue.
                queue->processGenerators();
                queue->dispatch(0);
            }
        }
    }

    // Dispatches until the condition holds or the seconds have passed;
    // whether it held.
    static bool dispatchUntil(const std::function<bool()> &done, double seconds = 20.0)
    {
        const auto end = std::chrono::steady_clock::now() +
                         std::chrono::milliseconds(int(seconds * 1000));
        while (!done())
        {
            if (std::chrono::steady_clock::now() > end)
                return false;
            dispatch(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    // Renders the project (its render list) and waits until the render is
    // over and the files (below the test's directory) are there; whether
    // they are.
    bool renderProject(const std::vector<std::string> &files)
    {
        PJ_RenderManager *render = project()->getRenderManager();
        OP_ActionRender start(MSG_Address(), OP_ACTION_RENDER_START);
        render->handleMessage(&start);
        return dispatchUntil([&] {
            struct stat info;
            if (render->isRendering())
                return false;
            for (const std::string &file : files)
                if (stat((myDir + file).c_str(), &info) != 0)
                    return false;
            return true;
        });
    }

    static std::vector<UI_TopLevelWindow *> windowsOf(const char *type)
    {
        std::vector<UI_TopLevelWindow *> found;
        UI_WindowManager *manager = UI_WindowManager::get();
        for (int i = 0; manager && i < manager->getNumWindows(); ++i)
        {
            UI_TopLevelWindow *w = manager->getWindow(i);
            if (w->getCreator() && std::string(w->getCreator()->getTypeName()) == type)
                found.push_back(w);
        }
        return found;
    }

    static CAP_Dock *mainDock(int index = 0)
    {
        std::vector<UI_TopLevelWindow *> main = windowsOf("mainwindow");
        return int(main.size()) > index ? dynamic_cast<CAP_Dock *>(main[size_t(index)]->getChild(0))
                                        : nullptr;
    }

    static PJ_Project *project()
    {
        COPUI_Environment *env = CAP_Manager::get() ? CAP_Manager::get()->getEnvironment() : nullptr;
        return env ? env->getProject() : nullptr;
    }

    // The first dock child below the feel made by the creator of the tag.
    static DOCK_Child *findView(UI_Feel *feel, const char *tag)
    {
        if (auto *view = dynamic_cast<DOCK_Child *>(feel))
            if (view->getCreator() && view->getCreator()->getTag() &&
                std::string(view->getCreator()->getTag()) == tag)
                return view;
        if (auto *container = dynamic_cast<UI_Container *>(feel))
            for (int i = 0; i < container->getNumChildren(); ++i)
                if (DOCK_Child *found = findView(container->getChild(i), tag))
                    return found;
        return nullptr;
    }

    static void writeFile(const std::string &path, const std::string &text)
    {
        std::ofstream out(path, std::ios::binary);
        out << text;
    }

    static std::string readFile(const std::string &path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::string myDir;
    std::vector<std::string> myWords;
    std::vector<char *> myArgv;
    bool myStarted = false;
};

#endif
