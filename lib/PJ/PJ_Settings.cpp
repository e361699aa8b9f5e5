#include "PJ_Settings.h"

#include "IM_Context.h"
#include "OS_Printf.h"
#include "PJ_Notify.h"
#include "PREF_Group.h"
#include "PREF_Manager.h"
#include "PREF_Template.h"
#include "PREF_Value.h"
#include "PRM_DeclRange.h"
#include "UT_String.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

PREF_Template
value(const char *name, const char *help, int type, const PRM_DeclDefault &def,
      const PRM_DeclRange &range = PRM_DeclRange(), int flags = PREF_Template::FLAGS_NONE)
{
    return PREF_Template(name, help, type, def, range, flags);
}

PRM_DeclRange
range(const UT_Value &lo, const UT_Value &hi, bool hardLo, bool hardHi)
{
    return PRM_DeclRange(lo, hi, hardLo, hardHi);
}

PREF_Template
makeTemplate()
{
    const PRM_DeclRange size = range(UT_Value(1), UT_Value(4096), true, false);
    PREF_Template::List scales;
    const PRM_DeclRange proxy = range(UT_Value(0.01f), UT_Value(1.0f), true, false);
    scales.push_back(value("Low", "Low scale factor for proxies", PREF_Template::FLOAT,
                           PRM_DeclDefault(0.25f), proxy));
    scales.push_back(value("Medium", "Medium scale factor for proxies", PREF_Template::FLOAT,
                           PRM_DeclDefault(0.5f), proxy));
    PREF_Template::List thumbs;
    const PRM_DeclRange thumb = range(UT_Value(0.01f), UT_Value(1.0f), true, true);
    thumbs.push_back(value("Medium", "Medium scale factor for thumbnail images",
                           PREF_Template::FLOAT, PRM_DeclDefault(0.75f), thumb));
    thumbs.push_back(value("Small", "Very small scale factor for thumbnail images",
                           PREF_Template::FLOAT, PRM_DeclDefault(0.25f), thumb));

    PREF_Template::List items;
    items.push_back(value("Default Full Size X", "Default Full Size X for rendering",
                          PREF_Template::INT, PRM_DeclDefault(720), size));
    items.push_back(value("Default Full Size Y", "Default Full Size Y for rendering",
                          PREF_Template::INT, PRM_DeclDefault(486), size));
    items.push_back(value("Default Preview Quality",
                          "Which preview quality is chosen by default for preview renders",
                          PREF_Template::STRING, PRM_DeclDefault("high")));
    items.push_back(value("Default Preview Size",
                          "Which scale factor is chosen by default for preview renders",
                          PREF_Template::STRING, PRM_DeclDefault("Full")));
    items.push_back(value("Frames Per Foot",
                          "Frames Per Foot used to calculate and edge code time information",
                          PREF_Template::FLOAT, PRM_DeclDefault(16.0f),
                          range(UT_Value(4.0f), UT_Value(24.0f), false, false)));
    items.push_back(value("Frames Per Second",
                          "Frames Per Second used to calculate and render time information",
                          PREF_Template::FLOAT, PRM_DeclDefault(24.0f),
                          range(UT_Value(12.0f), UT_Value(60.0f), false, false)));
    items.emplace_back("Scale Factors", "Scale Factors List", PREF_Template::GROUP, scales,
                       PREF_Template::FLAGS_NONE);
    items.emplace_back("Thumbnail Scale Factors", "Thumbnail Scale Factors List",
                       PREF_Template::GROUP, thumbs, PREF_Template::FLAGS_NONE);
    items.push_back(value("Thumbnail Size X", "Width of thumbnail images in pixels",
                          PREF_Template::INT, PRM_DeclDefault(60), size));
    items.push_back(value("Thumbnail Size Y", "Height of thumbnail images in pixels",
                          PREF_Template::INT, PRM_DeclDefault(45), size));
    items.push_back(value("Time Display",
                          "Which measurement style is used to render time information",
                          PREF_Template::STRING, PRM_DeclDefault("frames"), PRM_DeclRange(), 3));
    return PREF_Template("Settings", "Project Settings", PREF_Template::GROUP, items,
                         PREF_Template::FLAGS_NONE);
}

const PREF_Template &
settingsTemplate()
{
    static const PREF_Template theTemplate = makeTemplate();
    return theTemplate;
}

// The group whose items are being sorted by value. Items whose value does
// not read as a float sort after all others, so that the order is a strict
// weak order whatever the group holds.
const PREF_Group *theSortGroup = nullptr;

int
compareDescending(const char *a, const char *b)
{
    float fa = 0.0f, fb = 0.0f;
    bool ra = theSortGroup->getFloat(a, fa);
    bool rb = theSortGroup->getFloat(b, fb);
    if (!ra || !rb)
        return int(ra) < int(rb) ? 1 : int(ra) > int(rb) ? -1 : 0;
    return fa > fb ? -1 : fa < fb ? 1 : 0;
}

void
appendValues(const PREF_Group *group, std::vector<PJ_ScaleFactor> &out)
{
    for (auto it = group->childBegin(); it != group->childEnd(); ++it)
    {
        if (dynamic_cast<const PREF_Group *>(*it))
            continue;
        PJ_ScaleFactor f;
        if (!group->getFloat((*it)->getName(), f.value))
            f.value = 0.0f;
        f.name = (*it)->getName();
        out.push_back(std::move(f));
    }
}

} // namespace

PJ_Settings::PJ_Settings(const char *projectName)
    : PREF_Cache(settingsTemplate(), projectName), myProjectName(projectName ? projectName : "")
{
    myPath = myProjectName;
    myPath.append("/Settings");
    prefChanged();
}

PJ_Settings::~PJ_Settings() = default;

PREF_Group *
PJ_Settings::findGroup() const
{
    PREF_Manager *mgr = PREF_Manager::get();
    return mgr ? mgr->findGroup(myPath.buffer()) : nullptr;
}

void
PJ_Settings::notify(int code)
{
    postToListeners(new PJ_Notify(getAddress(), code));
}

void
PJ_Settings::prefChanged()
{
    PREF_Group *group = findGroup();
    myScales.clear();
    myThumbScales.clear();
    if (!group)
        return;

    if (PREF_Group *scales = group->findGroup("Scale Factors"))
    {
        theSortGroup = scales;
        scales->sortItems(&compareDescending);
        theSortGroup = nullptr;
        appendValues(scales, myScales);
    }
    if (const PREF_Group *thumbs = group->findGroup("Thumbnail Scale Factors"))
        appendValues(thumbs, myThumbScales);

    auto readInt = [group](const char *name, int def) {
        int v = def;
        if (!group->getInt(name, v))
            v = def;
        return v;
    };
    int w = readInt("Default Full Size X", 720);
    int h = readInt("Default Full Size Y", 486);
    if (w != myFullW || h != myFullH)
    {
        myFullW = w;
        myFullH = h;
        notify(PJ_Notify::DEFAULT_FULLSIZE_CHANGED);
    }
    w = readInt("Thumbnail Size X", 60);
    h = readInt("Thumbnail Size Y", 45);
    if (w != myThumbW || h != myThumbH)
    {
        myThumbW = w;
        myThumbH = h;
        notify(PJ_Notify::LARGE_THUMBNAILSIZE_CHANGED);
    }

    auto readString = [group](const char *name, const char *def) {
        UT_CharString v;
        if (!group->getString(name, v))
            v = def;
        return std::string(v.buffer() ? v.buffer() : "");
    };
    myPreviewSize = findPreviewSize(readString("Default Preview Size", "Full").c_str());
    int quality = IM_Context::getQualityCode(readString("Default Preview Quality", "high").c_str());
    myPreviewQuality = quality < 0 ? 2 : quality;

    std::string style = readString("Time Display", "frames");
    float fps = 24.0f, fpf = 16.0f;
    if (!group->getFloat("Frames Per Second", fps))
        fps = 24.0f;
    if (!group->getFloat("Frames Per Foot", fpf))
        fpf = 16.0f;
    UT_UserTime time;
    if (!time.setStyle(style.c_str()))
        time.setStyle("frames");
    char rates[64];
    std::snprintf(rates, sizeof(rates), "%s fps %.9g fpf %.9g", time.getStyleToken(), fps, fpf);
    std::vector<char *> words;
    UTsplitWords(rates, words);
    time.fromStrings(words);
    if (time != myUserTime)
    {
        myUserTime = time;
        notify(PJ_Notify::USERTIME_CHANGED);
    }
}

float
PJ_Settings::getPreviewScale() const
{
    return myPreviewSize == 0 ? 1.0f : getScaleFactor(myPreviewSize - 1);
}

const char *
PJ_Settings::getPreviewSizeName() const
{
    return myPreviewSize == 0 ? "Full" : getScaleFactorName(myPreviewSize - 1);
}

float
PJ_Settings::getScaleFactor(unsigned i) const
{
    return i < myScales.size() ? myScales[i].value : 0.0f;
}

const char *
PJ_Settings::getScaleFactorName(unsigned i) const
{
    return i < myScales.size() ? myScales[i].name.buffer() : nullptr;
}

float
PJ_Settings::getThumbnailScaleFactor(unsigned i) const
{
    return i < myThumbScales.size() ? myThumbScales[i].value : 0.0f;
}

const char *
PJ_Settings::getThumbnailScaleFactorName(unsigned i) const
{
    return i < myThumbScales.size() ? myThumbScales[i].name.buffer() : nullptr;
}

unsigned
PJ_Settings::findPreviewSize(const char *name) const
{
    if (!name || std::strcmp(name, "Full") == 0)
        return 0;
    for (size_t i = 0; i < myScales.size(); ++i)
        if (myScales[i].name.buffer() && std::strcmp(myScales[i].name.buffer(), name) == 0)
            return unsigned(i + 1);
    return 0;
}

void
PJ_Settings::setUserTime(const UT_UserTime &time)
{
    PREF_Group *group = findGroup();
    if (time == myUserTime || !group)
        return;
    // Outside a bloc: each write that changes an item is read back at once.
    group->setString("Time Display", time.getStyleToken());
    group->setFloat("Frames Per Second", time.getFramesPerSecond());
    group->setFloat("Frames Per Foot", time.getFramesPerFoot());
    myUserTime = time;
    notify(PJ_Notify::USERTIME_CHANGED);
}

void
PJ_Settings::setPair(int w, int h, int &cw, int &ch, const char *xName, const char *yName,
                     int code)
{
    PREF_Group *group = findGroup();
    if ((w == cw && h == ch) || !group)
        return;
    group->beginBloc();
    group->setInt(xName, w);
    group->setInt(yName, h);
    group->endBloc();
    cw = w;
    ch = h;
    notify(code);
}

void
PJ_Settings::setDefaultFullSize(int w, int h)
{
    setPair(w, h, myFullW, myFullH, "Default Full Size X", "Default Full Size Y",
            PJ_Notify::DEFAULT_FULLSIZE_CHANGED);
}

void
PJ_Settings::setThumbnailSize(int w, int h)
{
    setPair(w, h, myThumbW, myThumbH, "Thumbnail Size X", "Thumbnail Size Y",
            PJ_Notify::LARGE_THUMBNAILSIZE_CHANGED);
}

void
PJ_Settings::setPreviewQuality(int quality)
{
    OSprintf("Use PREF_Group to set value\n");
    int old = myPreviewQuality;
    myPreviewQuality = quality;
    if (quality != old)
        notify(PJ_Notify::PREVIEW_QUALITY_CHANGED);
}

bool
PJ_Settings::setPreviewSize(unsigned index)
{
    OSprintf("Use PREF_Group to set value\n");
    if (index > myScales.size())
        return false;
    unsigned old = myPreviewSize;
    myPreviewSize = index;
    if (index != old)
        notify(PJ_Notify::PREVIEW_SIZE_CHANGED);
    return true;
}

bool
PJ_Settings::setPreviewSize(const char *name)
{
    return setPreviewSize(findPreviewSize(name));
}
