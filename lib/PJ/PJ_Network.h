#ifndef PJ_Network_h
#define PJ_Network_h

#include "COP_Network.h"

class OP_NotifyParmFlag;
template <class Owner>
class MSG_Handlers;

class PJ_Project;

// The "filegroup" node: a group whose contents are another project file,
// named by its "file" parameter. The file is read into a project of the
// node's own ("groupproject1", "groupproject2", ...), whose top network
// becomes the node's single child; that network's inputs, outputs and
// extra parameters become the node's ports and imported parameters. A
// change of the file, or the "reload" button, loads it again; a file that
// is already being loaded further up (itself, or a cycle of file groups)
// is refused.
class PJ_Network : public COP_Network
{
public:
    PJ_Network(const char *name, OP_Node *parent, OP_Operator *op);
    // Unloads first.
    ~PJ_Network() override;

    MSG_Message *handleMessage(MSG_Message *msg) override;
    void blocEnded(int type) override;
    // A file group cannot be exploded.
    bool isGroup() const override { return false; }
    // Its contents come from the file: no children, ports or underlays are
    // written, and its worksheet entry is a plain one.
    bool saveChildren(OP_SavedNodes &saved, int indent, OS_Stream &os) override;
    bool saveBlockTail(int indent, OS_Stream &os) override;
    bool saveGUI(int indent, OS_Stream &os) override;
    // The node's parameter lines: its own, then its imported parameters
    // as plain values under their names (the imports themselves come back
    // with the file).
    bool saveParms(const OP_SavedNodes &written, int indent, OS_Stream &os, bool force,
                   bool copy) override;
    virtual bool writeParms(const OP_SavedNodes &written, int indent, OS_Stream &os,
                            bool force);

    // Reads the file into a new project and attaches its network; false
    // (the node left empty, the errors in its list) when it cannot.
    bool load();
    // Loads again, keeping the node's parameter values and connections.
    void reload();
    // The load the project reader asks for once it has read the node's
    // "file": the load that the same read then causes is skipped.
    bool loadAfterRead();
    // The read that caused loadAfterRead is over: later changes load.
    void clearSkipNextLoad() { mySkipNextLoad = false; }
    void unload();
    bool attach();
    void detach();

    PJ_Project *getProject() const { return myProject; }

    static OP_Operator *define();
    static OP_Node *create(const char *name, OP_Node *parent, OP_Operator *op);
    // Adds the "filegroup" creator to the image node table.
    static void registerType();
    // Called by the "reload" button with the node's address.
    static void reloadPressed(const MSG_Address &node);

private:
    PJ_Project *myProject = nullptr;
    bool myReloadPending = false;
    bool mySkipNextLoad = false;
    bool myReloading = false;

private:
    // The handled messages (tests/OP/data/handlers.txt).
    static const MSG_Handlers<PJ_Network> theHandlers;
    // A change of the file parameters reads the file again (at the end of
    // an open bloc).
    void onChanged(const OP_NotifyParmFlag &note);
};

#endif
