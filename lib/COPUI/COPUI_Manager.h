#ifndef COPUI_Manager_h
#define COPUI_Manager_h

class COPUI_Environment;

// Starts and stops the node user interface (its message types, commands,
// custom groups, copy and paste, looks) and makes the project
// environments, which it counts references to.
class COPUI_Manager
{
public:
    // Each step ends the start with false when it fails.
    static bool start();
    static void stop();
    static COPUI_Manager *get();

    // An environment on the named project with one reference; none when
    // the project manager has no project of that name.
    COPUI_Environment *createEnvironment(const char *project);
    COPUI_Environment *refEnvironment(COPUI_Environment *environment);
    // Deletes the environment when its count reaches exactly 0.
    void unrefEnvironment(COPUI_Environment *environment);

private:
    COPUI_Manager() = default;
};

#endif
