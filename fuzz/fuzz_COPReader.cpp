// Project text read into a network of the built-in image node types
// through the project-file node reader (with the conversions of older
// versions), the reader destroyed so that the load finishes, and the
// network written back as project text. The selector byte puts a version statement in front of the
// text (bits 0-2: none, 2.2, 2.1, 1.2 of 10 September 2001, 1.1, 0.9, "1"),
// so that the rules of every older version are reached.

#include "CMD_Manager.h"
#include "COP_Network.h"
#include "COP_Node.h"
#include "COP_Reader.h"
#include "COP_Table.h"
#include "FRD_Reader.h"
#include "FuzzSupport.h"
#include "MSG_Name.h"
#include "MSG_Queue.h"
#include "MSG_Undo.h"
#include "OP_Creator.h"
#include "OP_Operator.h"
#include "OP_Start.h"
#include "PRM_Creator.h"
#include "UT_DependencyMgr.h"
#include "UT_ErrorMgr.h"
#include "UT_MemPool.h"
#include "UT_PopupHelpMgr.h"
#include "UT_StrStream.h"

#include <cstdlib>
#include <string>

namespace
{

void
stopAtExit()
{
    MSG_Queue::stop();
}

// The layers image nodes need, with every built-in node type in the table.
bool
start()
{
    if (!UT_ErrorMgr::start() || !MSG_Name::start() || !MSG_Queue::start() ||
        !CMD_Manager::start() || !UT_PopupHelpMgr::start() || !UT_DependencyMgr::start() ||
        !PRM_Creator::start() || !OP_Start::start() || !COP_Node::start())
        abort();
    // Made before the handler is registered, so that it is destroyed after
    // the handler has run.
    UTgetMsgPool();
    std::atexit(stopAtExit);
    return true;
}

const char *const theVersions[] = {
    "",
    "version 2.2 \"01-May-2002\";\n",
    "version 2.1 \"01-Jan-2002\";\n",
    "version 1.2 \"10-Sep-2001\";\n",
    "version 1.1 \"01-Jan-2001\";\n",
    "version 0.9 \"01-Jan-2000\";\n",
    "version 1;\n",
    "",
};

} // namespace

extern "C" int
LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool started = start();
    (void)started;
    fuzz::ErrorScope errors;
    fuzz::Input in(data, size);
    std::string text = theVersions[in.selector & 7] + in.text;

    OP_Operator *groupOp = COP_Table::get()->find("group")->getOperator();
    {
        COP_Network project("project", nullptr, groupOp);
        {
            UT_StrStream stream;
            stream.setData(text.data(), int64_t(text.size()));
            COP_Reader reader(&project);
            FRD_Reader::readSection(stream, &reader, nullptr, nullptr);
            if (reader.getScanner())
                abort();
        }
        UT_StrStream out;
        OP_SavedNodes saved;
        project.saveTree(saved, 0, out, false);
        project.saveGUI(0, out);
        MSG_Queue::get()->dispatch(0);
    }
    MSG_Queue::get()->dispatch(0);
    // A read closes every undo block it opens: one left open would take in
    // every later change, and keep it, for good.
    if (MSG_Undo::get()->getDepth() != 0)
        abort();
    return 0;
}
