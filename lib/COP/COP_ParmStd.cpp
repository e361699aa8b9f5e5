#include "COP_ParmStd.h"

#include "PREF_Group.h"
#include "PREF_Manager.h"
#include "PREF_Template.h"
#include "PRM_DeclRange.h"
#include "UT_Color.h"
#include "UT_String.h"

#include <cstring>
#include <new>
#include <string>

COP_ParmStd *COP_ParmStd::theInstance = nullptr;

namespace {

const char *const theNodeDefaults = "Node Defaults";

const char *
textOf(const UT_CharString &s)
{
    return s.buffer() ? s.buffer() : "";
}

// One "Node Defaults" template.
PREF_Template
value(const char *key, int type, const PRM_DeclDefault &def, const PRM_DeclRange &range,
      const char *help)
{
    PREF_Template t(key, help, type, def, range, PREF_Template::FLAGS_NONE);
    return t;
}

PRM_DeclRange
bounds(float low, float high, bool clampLow, bool clampHigh)
{
    return PRM_DeclRange(UT_Value(low), UT_Value(high), clampLow, clampHigh);
}

PRM_DeclRange
bounds(int low, int high, bool clampLow, bool clampHigh)
{
    return PRM_DeclRange(UT_Value(low), UT_Value(high), clampLow, clampHigh);
}

// The "Node Defaults" group template with its 25 values.
PREF_Template
nodeDefaultsTemplate()
{
    using T = PREF_Template;
    const PRM_DeclRange none;
    PREF_Template::List children = {
        value("Default Backing Color", T::COLOR, PRM_DeclDefault("RGB 0.0 0.0 0.0"), none,
              "Default backing color used to define the value outside of the active area"),
        value("Default Bit Depth", T::STRING, PRM_DeclDefault("8bit"), none,
              "What will the default bit depth be for source and conversion nodes"),
        value("Default Channel Select", T::INT, PRM_DeclDefault(31), bounds(1, 31, true, true),
              "Which channels are selected for modification by default"),
        value("Default Lin. 90% White", T::FLOAT, PRM_DeclDefault(1.0f),
              bounds(0.0f, 1.0f, false, false), "Default lin 90% white for log conversion"),
        value("Default Linear to Log conversion", T::STRING, PRM_DeclDefault("automatic"), none,
              "Default linear to log conversion type."),
        value("Default Log 90% White", T::INT, PRM_DeclDefault(685),
              bounds(0, 1024, false, false), "Default log 90% white for log conversion"),
        value("Default Log Display Gamma", T::FLOAT, PRM_DeclDefault(1.7f),
              bounds(0.0f, 2.0f, false, false), "Default display gamma for log conversion"),
        value("Default Log Do Soft Clip", T::TOGGLE, PRM_DeclDefault(false), none,
              "Default do soft clip on/off for log conversion"),
        value("Default Log Film Gamma", T::FLOAT, PRM_DeclDefault(0.6f),
              bounds(0.0f, 1.0f, false, false), "Default film gamma for log conversion"),
        value("Default Log Soft Clip", T::INT, PRM_DeclDefault(0), bounds(0, 100, false, false),
              "Default soft clip for log conversion"),
        value("Default Log to Linear conversion", T::STRING, PRM_DeclDefault("tolinear16"), none,
              "Default log to linear conversion type."),
        value("Default Luminance Model", T::STRING, PRM_DeclDefault("film"), none,
              "Default luminance model for color to monochrome conversion"),
        value("Default Mask Action", T::STRING, PRM_DeclDefault("mix"), none,
              "Which mask action is the default"),
        value("Default Mask Channel", T::INT, PRM_DeclDefault(4), bounds(1, 10, true, false),
              "Which channel of the mask image is used as a mask"),
        value("Default Offset X", T::INT, PRM_DeclDefault(0), bounds(1, 4096, true, false),
              "Offset X"),
        value("Default Offset Y", T::INT, PRM_DeclDefault(0), bounds(1, 4096, true, false),
              "Offset Y"),
        value("Default Output Channels", T::STRING, PRM_DeclDefault("rgba"), none,
              "What will the default output channels be for image generation nodes"),
        value("Default Pixel Ratio", T::FLOAT, PRM_DeclDefault(1.0f),
              bounds(0.0f, 3.0f, true, false), "Default aspect ratio of a pixel."),
        value("Default Premultiplied", T::TOGGLE, PRM_DeclDefault(false), none,
              "Default premultiplied flag for image in"),
        value("Default Ref. Black", T::INT, PRM_DeclDefault(95), bounds(0, 1023, false, false),
              "Default reference black for log conversion"),
        value("Default Rendered File", T::STRING, PRM_DeclDefault("output.$F4.tiff"), none,
              "Default rendered file"),
        value("Default Size X", T::INT, PRM_DeclDefault(720), bounds(1, 4096, true, false),
              "Size X"),
        value("Default Size Y", T::INT, PRM_DeclDefault(486), bounds(1, 4096, true, false),
              "Size Y"),
        value("Default Source File", T::STRING, PRM_DeclDefault(""), none,
              "Default source file"),
        value("Default Video Gamma", T::FLOAT, PRM_DeclDefault(2.2f),
              bounds(0.0f, 3.0f, true, false), "video gamma for image sources"),
    };
    return PREF_Template(theNodeDefaults, "Default values for node parameters", T::GROUP,
                         children, PREF_Template::FLAGS_NONE);
}

void
appendCurve(const char *outside, float s, float e, UT_CharString &out)
{
    out.clear();
    std::string text = "\"float\" \"";
    text += outside;
    text += "\" {{";
    text += UTfloatToText(s);
    text += "} {";
    text += UTfloatToText(s);
    text += "}} \"linear\" {{";
    text += UTfloatToText(e);
    text += "} {";
    text += UTfloatToText(e);
    text += "}} \"";
    text += outside;
    text += "\"";
    out = text.c_str();
}

// Computed defaults.
UT_Value sourceFile(const char *p) { return COP_ParmStd::readNodeDefaultString("Default Source File", p, ""); }
UT_Value renderedFile(const char *p) { return COP_ParmStd::readNodeDefaultString("Default Rendered File", p, ""); }
UT_Value channelSelect(const char *p) { return COP_ParmStd::readNodeDefaultInt("Default Channel Select", p, 31); }
UT_Value maskChannel(const char *p) { return COP_ParmStd::readNodeDefaultInt("Default Mask Channel", p, 4); }
UT_Value offsetX(const char *p) { return COP_ParmStd::readNodeDefaultInt("Default Offset X", p, 0); }
UT_Value offsetY(const char *p) { return COP_ParmStd::readNodeDefaultInt("Default Offset Y", p, 0); }
UT_Value sizeX(const char *p) { return COP_ParmStd::readNodeDefaultInt("Default Size X", p, 720); }
UT_Value sizeY(const char *p) { return COP_ParmStd::readNodeDefaultInt("Default Size Y", p, 486); }
UT_Value videoGamma(const char *p) { return COP_ParmStd::readNodeDefaultFloat("Default Video Gamma", p, 2.2f); }
UT_Value refBlack(const char *p) { return COP_ParmStd::readNodeDefaultInt("Default Ref. Black", p, 95); }
UT_Value log90White(const char *p) { return COP_ParmStd::readNodeDefaultInt("Default Log 90% White", p, 685); }
UT_Value lin90White(const char *p) { return COP_ParmStd::readNodeDefaultFloat("Default Lin. 90% White", p, 1.0f); }
UT_Value logDisplayGamma(const char *p) { return COP_ParmStd::readNodeDefaultFloat("Default Log Display Gamma", p, 1.7f); }
UT_Value logFilmGamma(const char *p) { return COP_ParmStd::readNodeDefaultFloat("Default Log Film Gamma", p, 0.6f); }
UT_Value logDoSoftClip(const char *p) { return COP_ParmStd::readNodeDefaultToggle("Default Log Do Soft Clip", p, 0); }
UT_Value logSoftClip(const char *p) { return COP_ParmStd::readNodeDefaultInt("Default Log Soft Clip", p, 0); }
UT_Value pixelRatio(const char *p) { return COP_ParmStd::readNodeDefaultFloat("Default Pixel Ratio", p, 1.0f); }
UT_Value premultiplied(const char *p) { return COP_ParmStd::readNodeDefaultToggle("Default Premultiplied", p, 0); }
UT_Value alwaysZero(const char *) { return UT_Value(0); }
UT_Value alwaysTwo(const char *) { return UT_Value(2); }
UT_Value floatZero(const char *) { return UT_Value(0.0f); }

UT_Value
maskAction(const char *project)
{
    UT_Value text = COP_ParmStd::readNodeDefaultString("Default Mask Action", project, "");
    PRM_NameList *items = COP_ParmStd::buildMaskActionMenu();
    int index = 0;
    if (!COP_ParmStd::findMenuToken(text.getString(), *items, index))
        index = 0;
    delete items;
    return UT_Value(index);
}

UT_Value
backing(const char *project, int component)
{
    COP_ParmStd *std = COP_ParmStd::get();
    PREF_Group *group = std && project ? std->getNodeDefaults(project) : nullptr;
    UT_Color color;
    if (!group || !group->getColor("Default Backing Color", color))
        return UT_Value(0.0f);
    color.toRGB();
    return UT_Value(color[component]);
}
UT_Value backingRed(const char *p) { return backing(p, 0); }
UT_Value backingGreen(const char *p) { return backing(p, 1); }
UT_Value backingBlue(const char *p) { return backing(p, 2); }

UT_Value
openCurve(const char *project)
{
    COP_ParmStd *std = COP_ParmStd::get();
    return std && project ? std->getOpenCurve(project) : UT_Value();
}

UT_Value
heldCurve(const char *project)
{
    COP_ParmStd *std = COP_ParmStd::get();
    return std && project ? std->getHeldCurve(project) : UT_Value();
}

} // namespace

bool
COP_ParmStd::NameLess::operator()(const UT_CharString &a, const UT_CharString &b) const
{
    return std::strcmp(textOf(a), textOf(b)) < 0;
}

COP_ParmStd::~COP_ParmStd() = default;

bool
COP_ParmStd::start()
{
    stop();
    theInstance = new (std::nothrow) COP_ParmStd;
    if (!theInstance)
        return false;
    OP_ParmStd::install(theInstance);
    return true;
}

void
COP_ParmStd::stop()
{
    if (OP_ParmStd::get() == theInstance)
        OP_ParmStd::install(nullptr);
    delete theInstance;
    theInstance = nullptr;
}

// ---------------------------------------------------------------- projects

const UT_FrameRange *
COP_ParmStd::getFrameRange(const char *name) const
{
    auto found = myProjects.find(UT_CharString(name ? name : ""));
    return found == myProjects.end() ? nullptr : &found->second.range;
}

void
COP_ParmStd::makeOpenCurve(const UT_FrameRange &range, UT_CharString &out)
{
    float s = range.getStart();
    float e = s + range.getLength();
    appendCurve("undefined", s - 0.5f, e - 0.5f, out);
}

void
COP_ParmStd::makeHeldCurve(const UT_FrameRange &range, UT_CharString &out)
{
    float s = range.getStart();
    float e = s + range.getLength();
    appendCurve("constant", s, e, out);
}

void
COP_ParmStd::setProjectRange(const char *name, const UT_FrameRange &range)
{
    UT_CharString open, held;
    makeOpenCurve(range, open);
    makeHeldCurve(range, held);
    Project &record = myProjects[UT_CharString(name ? name : "")];
    record.range = range;
    record.openCurve = UT_Value(textOf(open));
    record.heldCurve = UT_Value(textOf(held));
}

UT_Value
COP_ParmStd::getOpenCurve(const char *name) const
{
    auto found = myProjects.find(UT_CharString(name ? name : ""));
    return found == myProjects.end() ? UT_Value() : found->second.openCurve;
}

UT_Value
COP_ParmStd::getHeldCurve(const char *name) const
{
    auto found = myProjects.find(UT_CharString(name ? name : ""));
    return found == myProjects.end() ? UT_Value() : found->second.heldCurve;
}

PREF_Group *
COP_ParmStd::getNodeDefaults(const char *name) const
{
    for (const auto &entry : myNodeDefaults)
        if (name && std::strcmp(textOf(entry.first), name) == 0)
            return entry.second;
    return nullptr;
}

void
COP_ParmStd::addProject(const char *name)
{
    if (!name || getNodeDefaults(name))
        return;
    PREF_Manager *prefs = PREF_Manager::get();
    PREF_Group *project = prefs ? prefs->findGroup(name) : nullptr;
    if (!project || !project->addItem(nodeDefaultsTemplate()))
        return;
    if (PREF_Group *group = project->findGroup(theNodeDefaults))
        myNodeDefaults.emplace_back(UT_CharString(name), group);
}

void
COP_ParmStd::removeProject(const char *name)
{
    for (auto it = myNodeDefaults.begin(); it != myNodeDefaults.end(); ++it)
        if (name && std::strcmp(textOf(it->first), name) == 0)
        {
            if (PREF_Group *parent = it->second->getParentGroup())
                parent->removeItem(theNodeDefaults);
            myNodeDefaults.erase(it);
            return;
        }
}

// ---------------------------------------------------------------- readers

UT_Value
COP_ParmStd::readNodeDefaultInt(const char *key, const char *project, int fallback)
{
    PREF_Group *group = theInstance && project ? theInstance->getNodeDefaults(project) : nullptr;
    int out = fallback;
    if (!group || !group->getInt(key, out))
        out = fallback;
    return UT_Value(out);
}

UT_Value
COP_ParmStd::readNodeDefaultFloat(const char *key, const char *project, float fallback)
{
    PREF_Group *group = theInstance && project ? theInstance->getNodeDefaults(project) : nullptr;
    float out = fallback;
    if (!group || !group->getFloat(key, out))
        out = fallback;
    return UT_Value(out);
}

UT_Value
COP_ParmStd::readNodeDefaultToggle(const char *key, const char *project, int fallback)
{
    PREF_Group *group = theInstance && project ? theInstance->getNodeDefaults(project) : nullptr;
    bool on = false;
    if (!group || !group->getBool(key, on))
        return UT_Value(fallback);
    return UT_Value(on ? 1 : 0);
}

UT_Value
COP_ParmStd::readNodeDefaultString(const char *key, const char *project, const char *fallback)
{
    PREF_Group *group = theInstance && project ? theInstance->getNodeDefaults(project) : nullptr;
    UT_CharString out;
    if (!group || !group->getString(key, out))
        return UT_Value(fallback ? fallback : "");
    return UT_Value(textOf(out));
}

// ---------------------------------------------------------------- defaults

#define COP_FIXED(name, init)                                                                \
    const PRM_DeclDefault *COP_ParmStd::name()                                               \
    {                                                                                         \
        static const PRM_DeclDefault theDefault init;                                         \
        return &theDefault;                                                                   \
    }

COP_FIXED(getFloatZeroDefault, (0.0f))
COP_FIXED(getFloatHalfDefault, (0.5f))
COP_FIXED(getFloatOneDefault, (1.0f))
COP_FIXED(getIntZeroDefault, (0))
COP_FIXED(getIntOneDefault, (1))
COP_FIXED(getEmptyStringDefault, (""))
COP_FIXED(getFrameCurveDefault,
          ("\"float\" \"constant\" {{1.0} {0.0}} {\"expression\" \"$F\"} {{999999.0}{0.0}} "
           "\"constant\""))
COP_FIXED(getDataTypeDefault, (1))
COP_FIXED(getBorderDefault, (1))
COP_FIXED(getFilterKernelDefault, (2))
COP_FIXED(getWindowDefault, (0))
COP_FIXED(getTransformOrderDefault, (0))
COP_FIXED(getBitDepthDefault, (&alwaysZero, 1))
COP_FIXED(getOutputChannelsDefault, (&alwaysTwo, 1))
COP_FIXED(getLuminanceModelDefault, (&alwaysZero, 0))
COP_FIXED(getSequenceRangeDefault, (&openCurve, 1))
COP_FIXED(getHeldSequenceRangeDefault, (&heldCurve, 1))
COP_FIXED(getSourceFileDefault, (&sourceFile, 1))
COP_FIXED(getRenderedFileDefault, (&renderedFile, 1))
COP_FIXED(getChannelSelectDefault, (&channelSelect, 1))
COP_FIXED(getMaskActionDefault, (&maskAction, 1))
COP_FIXED(getMaskChannelDefault, (&maskChannel, 1))
COP_FIXED(getVideoGammaDefault, (&videoGamma, 1))
COP_FIXED(getRefBlackDefault, (&refBlack, 1))
COP_FIXED(getLog90WhiteDefault, (&log90White, 1))
COP_FIXED(getLin90WhiteDefault, (&lin90White, 1))
COP_FIXED(getLogDisplayGammaDefault, (&logDisplayGamma, 1))
COP_FIXED(getLogFilmGammaDefault, (&logFilmGamma, 1))
COP_FIXED(getLogDoSoftClipDefault, (&logDoSoftClip, 1))
COP_FIXED(getLogSoftClipDefault, (&logSoftClip, 1))
COP_FIXED(getPixelRatioDefault, (&pixelRatio, 1))
COP_FIXED(getPremultipliedDefault, (&premultiplied, 1))

#undef COP_FIXED

const PRM_DeclDefault *
COP_ParmStd::getOffsetDefaults()
{
    static const PRM_DeclDefault theDefaults[2] = {PRM_DeclDefault(&offsetX, 1),
                                                   PRM_DeclDefault(&offsetY, 1)};
    return theDefaults;
}

const PRM_DeclDefault *
COP_ParmStd::getSizeDefaults()
{
    static const PRM_DeclDefault theDefaults[2] = {PRM_DeclDefault(&sizeX, 1),
                                                   PRM_DeclDefault(&sizeY, 1)};
    return theDefaults;
}

const PRM_DeclDefault *
COP_ParmStd::getBackingColorDefaults()
{
    static const PRM_DeclDefault theDefaults[5] = {
        PRM_DeclDefault(&backingRed, 1), PRM_DeclDefault(&backingGreen, 1),
        PRM_DeclDefault(&backingBlue, 1), PRM_DeclDefault(&floatZero, 1),
        PRM_DeclDefault(&floatZero, 1)};
    return theDefaults;
}
