#ifndef COP_ParmStd_h
#define COP_ParmStd_h

#include "OP_ParmStd.h"
#include "PRM_DeclDefault.h"
#include "PRM_Name.h"
#include "UT_CharString.h"
#include "UT_FrameRange.h"
#include "UT_Value.h"

#include <map>
#include <utility>
#include <vector>

class PREF_Group;

// The image-node layer's shared parameter pieces: menus (choice lists),
// default objects, and converters from evaluated menu and toggle values to
// the codes that image operations take. Per project it keeps the frame
// range with two curve texts made from it, and the project's "Node
// Defaults" preference group, which computed defaults read.
class COP_ParmStd : public OP_ParmStd
{
public:
    COP_ParmStd() = default;
    ~COP_ParmStd() override;

    // The project's stored range; null for a project never given one.
    const UT_FrameRange *getFrameRange(const char *name) const override;

    // Makes the instance and installs it as the OP_ParmStd one too.
    static bool start();
    static void stop();
    static COP_ParmStd *get() { return theInstance; }

    // Creates the project's "Node Defaults" group below its preference
    // group (nothing when that group is missing or the name is known).
    void addProject(const char *name);
    void removeProject(const char *name);
    // Stores the range and its two curve texts, making the record.
    void setProjectRange(const char *name, const UT_FrameRange &range);
    // The project's "Node Defaults" group, or null.
    PREF_Group *getNodeDefaults(const char *name) const;
    // The curve texts of a project record; undefined for an unknown name.
    UT_Value getOpenCurve(const char *name) const;
    UT_Value getHeldCurve(const char *name) const;

    // Menus: new lists the caller owns.
    static PRM_NameList *buildMaskActionMenu();
    static PRM_NameList *buildMaskChannelMenu();
    static PRM_NameList *buildBitDepthMenu();
    static PRM_NameList *buildOutputChannelsMenu();
    static PRM_NameList *buildDataTypeMenu();
    static PRM_NameList *buildBorderMenu(bool withNone);
    static PRM_NameList *buildFilterKernelMenu();
    static PRM_NameList *buildWindowMenu();
    static PRM_NameList *buildTransformOrderMenu();
    static PRM_NameList *buildLuminanceModelMenu();
    // Appends red, green, blue (3 and more), alpha (4 and more) and
    // "channelN" items up to the count; 0 counts as 4.
    static void addChannelItems(PRM_NameList *list, int count);
    // The index of the first item with that token; false and the item
    // count when there is none.
    static bool findMenuToken(const char *token, const PRM_NameList &list, int &index);

    // Converters: a value of an unexpected type or index gives the fixed
    // result of its table; numbers are read from the member of their own
    // type, strings and undefined values count as 0.
    static bool isOn(const UT_Value &value);
    static bool isTrue(const UT_Value &value) { return isOn(value); }
    static int getChannelMask(const UT_Value &value);
    static int getMaskMode(const UT_Value &value);
    static int getChannelIndex(const UT_Value &value);
    static int getBitDepth(const UT_Value &value);
    static int getOutputChannels(const UT_Value &value);
    static int isFloatDataType(const UT_Value &value);
    static int getBorderMode(const UT_Value &value);
    // The number a float or integer value holds; 0 for any other value.
    static float getFloatValue(const UT_Value &value);
    // That of member i of an evaluated list; 0 past its end.
    static float getFloatValue(const std::vector<UT_Value> &values, size_t i);
    // A size in pixels at a context's scale: floor of scale x size + 0.5.
    static int scalePixels(float scale, int size);
    static int getFilterKernel(const UT_Value &value);
    static int getWindow(const UT_Value &value);
    static int getTransformOrder(const UT_Value &value);
    static int getLuminanceModel(const UT_Value &value);
    static UT_Value bitDepthFromBits(int bits);
    static UT_Value bitDepthMenuValue(int code);

    // Defaults: static objects that callers copy and never free.
    static const PRM_DeclDefault *getFloatZeroDefault();
    static const PRM_DeclDefault *getFloatHalfDefault();
    static const PRM_DeclDefault *getFloatOneDefault();
    static const PRM_DeclDefault *getIntZeroDefault();
    static const PRM_DeclDefault *getNoDefault() { return getIntZeroDefault(); }
    static const PRM_DeclDefault *getOffDefault() { return getIntZeroDefault(); }
    static const PRM_DeclDefault *getIntOneDefault();
    static const PRM_DeclDefault *getYesDefault() { return getIntOneDefault(); }
    static const PRM_DeclDefault *getOnDefault() { return getIntOneDefault(); }
    static const PRM_DeclDefault *getEmptyStringDefault();
    static const PRM_DeclDefault *getFrameCurveDefault();
    static const PRM_DeclDefault *getDataTypeDefault();
    static const PRM_DeclDefault *getBorderDefault();
    static const PRM_DeclDefault *getFilterKernelDefault();
    static const PRM_DeclDefault *getWindowDefault();
    static const PRM_DeclDefault *getTransformOrderDefault();
    static const PRM_DeclDefault *getBitDepthDefault();
    static const PRM_DeclDefault *getOutputChannelsDefault();
    static const PRM_DeclDefault *getLuminanceModelDefault();
    static const PRM_DeclDefault *getSequenceRangeDefault();
    static const PRM_DeclDefault *getHeldSequenceRangeDefault();
    static const PRM_DeclDefault *getSourceFileDefault();
    static const PRM_DeclDefault *getRenderedFileDefault();
    static const PRM_DeclDefault *getChannelSelectDefault();
    static const PRM_DeclDefault *getMaskActionDefault();
    static const PRM_DeclDefault *getMaskChannelDefault();
    // Two: x and y.
    static const PRM_DeclDefault *getOffsetDefaults();
    static const PRM_DeclDefault *getSizeDefaults();
    static const PRM_DeclDefault *getVideoGammaDefault();
    static const PRM_DeclDefault *getRefBlackDefault();
    static const PRM_DeclDefault *getLog90WhiteDefault();
    static const PRM_DeclDefault *getLin90WhiteDefault();
    static const PRM_DeclDefault *getLogDisplayGammaDefault();
    static const PRM_DeclDefault *getLogFilmGammaDefault();
    static const PRM_DeclDefault *getLogDoSoftClipDefault();
    static const PRM_DeclDefault *getLogSoftClipDefault();
    static const PRM_DeclDefault *getPixelRatioDefault();
    static const PRM_DeclDefault *getPremultipliedDefault();
    // Five: red, green, blue, then two that are always 0.
    static const PRM_DeclDefault *getBackingColorDefaults();

    // The readers of a project's "Node Defaults": the fallback when the
    // project has no group or the group no such key.
    static UT_Value readNodeDefaultInt(const char *key, const char *project, int fallback);
    static UT_Value readNodeDefaultFloat(const char *key, const char *project, float fallback);
    static UT_Value readNodeDefaultToggle(const char *key, const char *project, int fallback);
    static UT_Value readNodeDefaultString(const char *key, const char *project,
                                          const char *fallback);

    // The curve texts of a range: undefined, or holding its ends, outside.
    static void makeOpenCurve(const UT_FrameRange &range, UT_CharString &out);
    static void makeHeldCurve(const UT_FrameRange &range, UT_CharString &out);

private:
    struct Project
    {
        UT_FrameRange range{UT_Frame(1.0f), 1.0f};
        UT_Value openCurve;
        UT_Value heldCurve;
    };

    struct NameLess
    {
        bool operator()(const UT_CharString &a, const UT_CharString &b) const;
    };

    std::map<UT_CharString, Project, NameLess> myProjects;
    std::vector<std::pair<UT_CharString, PREF_Group *>> myNodeDefaults;

    static COP_ParmStd *theInstance;
};

#endif
