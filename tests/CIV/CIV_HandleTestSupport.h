#ifndef CIV_HandleTestSupport_h
#define CIV_HandleTestSupport_h

// What the handle tests share: pointer events with pick values as the
// canvas hands them on, and the values of the parameter requests the
// recorder took.

#include "COPUI_RequestRecorder.h"
#include "IV_OverlayObject.h"
#include "RE_Event.h"

#include <cmath>
#include <string>
#include <vector>

enum CIV_PointerKind
{
    PRESS,
    DRAG,
    RELEASE
};

// One left-button event at the viewer pixel over the handle and part.
inline void
CIVsendPointer(IV_OverlayObject &object, CIV_PointerKind kind, int handle, int part, int x,
               int y, unsigned keys)
{
    RE_Event e(MSG_Address(), RE_Event::MOTION, nullptr, keys, x, y);
    e.setData(int(IV_OverlayObject::makePick(handle, part)));
    switch (kind)
    {
    case PRESS: object.leftPress(e); break;
    case DRAG: object.leftDrag(e); break;
    case RELEASE: object.leftRelease(e); break;
    }
}

// The values of the "setparm" and "addkeyparm" requests in order (the
// requests name the parameter by its id); NAN for one without a float.
inline std::vector<float>
CIVrequestValues(const COPUI_RequestRecorder &recorder)
{
    std::vector<float> out;
    for (const auto &entry : recorder.getEntries())
    {
        const std::string &t = entry.text;
        if (t.find(" setparm ") == std::string::npos &&
            t.find(" addkeyparm ") == std::string::npos)
            continue;
        const size_t at = t.find("{float ");
        out.push_back(at == std::string::npos ? NAN : std::stof(t.substr(at + 7)));
    }
    return out;
}

// The labels of the blocs the requests opened, in order: the names the
// undo history shows.
inline std::vector<std::string>
CIVblocLabels(const COPUI_RequestRecorder &recorder)
{
    std::vector<std::string> out;
    for (const auto &entry : recorder.getEntries())
        if (entry.text.find(" beginbloc ") != std::string::npos)
            out.push_back(entry.label);
    return out;
}

#endif
