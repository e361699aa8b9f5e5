#ifndef COPUI_NodeMenuPluginList_h
#define COPUI_NodeMenuPluginList_h

#include "COPUI_NodeMenuOperatorList.h"

// The node types that loaded node plug-ins brought (the automatic
// "Plugins").
class COPUI_NodeMenuPluginList : public COPUI_NodeMenuOperatorList
{
public:
    explicit COPUI_NodeMenuPluginList(const char *name);
    ~COPUI_NodeMenuPluginList() override;

    // Appends the type of every registered node plug-in, the plug-in list
    // taken from its end to its start.
    void fill() override;
};

#endif
