#ifndef COPUI_WidgetTestSupport_h
#define COPUI_WidgetTestSupport_h

// The widget fixture of the toolkit tests (X server, looks, message types)
// with the node layer and the image-node table under it, for the node-UI
// widgets: menus of node types and browsers of nodes.

#include "OP_Node.h"
#include "SI_TestSupport.h"
#include "UT_ErrorList.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class PREF_Group;

// Edits "User Interface/Node Menu Group" in one bloc and delivers the
// notices (the groups rebuild, then tell their listeners); what the
// rebuild printed.
std::string COPUIeditMenuGroups(const std::function<void(PREF_Group &)> &edit);
// Sets the text value at the path below the group, making it.
void COPUIsetPref(PREF_Group &group, const char *path, const char *text);

class COPUI_WidgetFixture : public SI_WidgetFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A new node of the type without a parent, deleted at tear-down.
    OP_Node *makeNode(const char *type, const char *name);
    // The shown text of a feel's text look; null without one.
    static const char *textOf(const UI_Feel *feel);

    UT_ErrorList myErrors;
    std::vector<std::unique_ptr<OP_Node>> myNodes;
};

#endif
