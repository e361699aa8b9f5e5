#ifndef DOCK_LayoutRecorder_h
#define DOCK_LayoutRecorder_h

// What the layout tests record of a read: every window request, value
// action and dock action that reaches the dock or a view the dock "made",
// one line each ("dock: open testtools ds left la 0 si 120 120"), with
// made views answering for their own requests under the labels view1,
// view2, ...

#include "DOCK_Dock.h"
#include "MSG_OwnedInterface.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class DOCK_LayoutTarget;

class DOCK_LayoutLog
{
public:
    // The line of a message as the log writes it; "" for one it ignores.
    std::string describe(const MSG_Message &msg) const;
    // Records a message that reached the labelled receiver; a window_open
    // request of any type but "fail" makes a new target and is answered
    // with its address.
    MSG_Message *record(const std::string &label, MSG_Message *msg);
    std::string labelOf(const MSG_Address &address) const;

    std::vector<std::string> lines;
    std::map<MSG_Address, std::string> labels;
    std::vector<std::unique_ptr<DOCK_LayoutTarget>> targets;
};

// A view stand-in: an address that records what it gets.
class DOCK_LayoutTarget
{
public:
    DOCK_LayoutTarget(DOCK_LayoutLog &log, std::string label)
        : myLog(log), myLabel(std::move(label)), myInterface(this) {}
    MSG_Message *handleMessage(MSG_Message *msg) { return myLog.record(myLabel, msg); }
    const MSG_Address &getAddress() const { return myInterface.getAddress(); }

private:
    DOCK_LayoutLog &myLog;
    std::string myLabel;
    MSG_OwnedInterface<DOCK_LayoutTarget> myInterface;
};

// A dock that records instead of acting, and counts the layouts asked of
// its window.
class DOCK_LayoutRecordingDock : public DOCK_Dock
{
public:
    explicit DOCK_LayoutRecordingDock(DOCK_LayoutLog &log, const char *label = "dock",
                                      DOCK_DockCreator *creator = nullptr, uint32_t flags = 0);
    MSG_Message *handleMessage(MSG_Message *msg) override;
    void relayoutTop() override;

    int layouts = 0;

private:
    DOCK_LayoutLog &myLog;
    std::string myLabel;
};

#endif
