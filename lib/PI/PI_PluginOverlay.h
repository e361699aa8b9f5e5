#ifndef PI_PluginOverlay_h
#define PI_PluginOverlay_h

#include "PI_ButtonMap.h"
#include "PI_Plugin.h"

#include <vector>

class PI_ToolbarInfo;

// The registration record of a viewer overlay: its descriptor, the toolbars
// it declares while it initialises and the commands of its buttons.
class PI_PluginOverlay : public PI_Plugin
{
public:
    typedef std::vector<PI_ToolbarInfo *> ToolbarList;

    explicit PI_PluginOverlay(const CPI_OverlayInfo &info);
    ~PI_PluginOverlay() override;

    // The hook shared by every overlay record, installed by the viewer.
    void **getButtonHook() override;
    bool addButton(const UT_CharString &name, CPI_ButtonFunc command) override;
    CPI_ButtonFunc findButton(const UT_CharString &name) override;
    // Runs the plug-in's initialisation, when it has one, with this record
    // as the current plug-in and its toolbar list as the current one; true
    // without one or when it answers non-zero.
    bool initialize(bool reading) override;
    bool shutdown() override;

    const CPI_OverlayInfo &getInfo() const { return myInfo; }
    // Owned by the record.
    const ToolbarList &getToolbars() const { return myToolbars; }

private:
    CPI_OverlayInfo myInfo;
    ToolbarList myToolbars;
    PI_ButtonMap myButtons;
};

#endif
