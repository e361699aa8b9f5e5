#ifndef CIV_Tools_h
#define CIV_Tools_h

class IV_ToolCreator;

// The kinds of the compositing viewer's buffer tools, made by the viewer's
// start and deleted by its stop: "Front Buffer" ("fg_controls"), "Reference
// Buffer" ("ref_controls") and "Buffer Assignments" ("buf_controls").
class CIV_Tools
{
public:
    static bool start();
    static void stop();
    static IV_ToolCreator *getFrontCreator();
    static IV_ToolCreator *getReferenceCreator();
    static IV_ToolCreator *getBufferCreator();
};

#endif
