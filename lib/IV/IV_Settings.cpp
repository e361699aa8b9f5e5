/*
 * Declares the image viewer's preferences and keeps a checked copy of their values for quick
 * reading. The template gives the tree its names, defaults and ranges; prefChanged looks the
 * values up by those same names, so a name changed in one place must change in the other. It runs
 * at construction and rebuilds the scale factor list each time, sorted from small to large.
 * Indexes into that list therefore hold only until the next change.
 */
#include "IV_Settings.h"

#include "PREF_Group.h"
#include "PREF_Manager.h"
#include "PREF_Template.h"
#include "PREF_Value.h"
#include "PRM_DeclRange.h"

#include <algorithm>
#include <cmath>

namespace {

const char *const theParentPath = "User Interface/Settings";
// The parent path followed by the name that makeTemplate gives its outer group; prefChanged finds
// the values through it.
const char *const theGroupPath = "User Interface/Settings/Image Viewer";
const char *const theScaleFactors = "ScaleFactors";

PREF_Template
item(const char *name, const char *label, int type, const PRM_DeclDefault &def,
     const PRM_DeclRange &range)
{
    return PREF_Template(name, label, type, def, range, PREF_Template::FLAGS_NONE);
}

PREF_Template
makeTemplate()
{
    const PRM_DeclRange scale(UT_Value(0.01f), UT_Value(1.0f), true, true);
    PREF_Template::List factors;
    factors.push_back(item("Low", "Small-sized scale factor for previewing images",
                           PREF_Template::FLOAT, PRM_DeclDefault(0.25f), scale));
    factors.push_back(item("Medium", "Medium-sized scale factor for previewing images",
                           PREF_Template::FLOAT, PRM_DeclDefault(0.5f), scale));

    PREF_Template::List items;
    items.push_back(item("MagniZoom Factor", "Zoom factor for MagniZoom", PREF_Template::INT,
                         PRM_DeclDefault(4), PRM_DeclRange(UT_Value(2), UT_Value(10), true, true)));
    items.push_back(item("MagniZoom Size", "Size of the MagniZoom", PREF_Template::INT,
                         PRM_DeclDefault(100),
                         PRM_DeclRange(UT_Value(50), UT_Value(200), true, true)));
    items.push_back(item("Outside Image Color",
                         "Background color used to put image on (only in image viewer)",
                         PREF_Template::COLOR, PRM_DeclDefault("RGB 0.0 0.0 0.0"),
                         PRM_DeclRange()));
    items.emplace_back(theScaleFactors, "ScaleFactors List", PREF_Template::GROUP, factors,
                       PREF_Template::FLAGS_NONE);
    // This name is the last part of theGroupPath.
    return PREF_Template("Image Viewer", "Image Viewer Interface Settings",
                         PREF_Template::GROUP, items, PREF_Template::FLAGS_NONE);
}

} // namespace

bool
IV_Settings::start()
{
    // Static, so it is built on the first call and outlives the settings object constructed from
    // it.
    static const PREF_Template theTemplate = makeTemplate();
    return startOnce([&] { return new IV_Settings(theTemplate); });
}

int
IV_Settings::magniZoomFactor()
{
    // Usable before start: without an instance it gives 4, the default declared in the template.
    return get() ? get()->myMagniZoomFactor : 4;
}

IV_Settings::IV_Settings(const PREF_Template &groupTemplate)
    : PREF_Singleton(groupTemplate, theParentPath)
{
    // Loads the values at once, so the object does not wait for a first change to hold them.
    prefChanged();
}

IV_Settings::~IV_Settings() = default;

float
IV_Settings::getScaleFactor(int index) const
{
    if (index < 0 || index >= getNumScaleFactors())
        return 0.0f;
    // Index 0 is the smallest factor: with the declared defaults it gives 0.25, named Low, and
    // index 1 gives 0.5, named Medium.
    return myScaleFactors[size_t(index)].first;
}

const char *
IV_Settings::getScaleFactorName(int index) const
{
    if (index < 0 || index >= getNumScaleFactors())
        return nullptr;
    // The text belongs to the list entry, which prefChanged destroys, so callers should not keep
    // the pointer across a preference change.
    return myScaleFactors[size_t(index)].second.buffer();
}

void
IV_Settings::prefChanged()
{
    // Cleared before the early returns, so a missing manager or group leaves no factors and a
    // black outside colour, not the earlier ones.
    myScaleFactors.clear();
    myOutsideColor = UT_Color(UT_Color::RGB, 0.0f, 0.0f, 0.0f);
    PREF_Manager *mgr = PREF_Manager::get();
    const PREF_Group *group = mgr ? mgr->findGroup(theGroupPath) : nullptr;
    if (!group)
        return;
    group->getColor("Outside Image Color", myOutsideColor);
    group->getInt("MagniZoom Factor", myMagniZoomFactor);
    group->getInt("MagniZoom Size", myMagniZoomSize);
    // The tree does not hold values to their declared ranges (a hand-edited
    // file can say anything): the lens needs a factor and a size in them.
    myMagniZoomFactor = std::clamp(myMagniZoomFactor, 2, 10);
    myMagniZoomSize = std::clamp(myMagniZoomSize, 50, 200);

    const PREF_Group *factors = group->findGroup(theScaleFactors);
    if (!factors)
        return;
    // Only the children that read as floats take part, so the order of the
    // sort is a strict one over numbers; the tree keeps the user's order.
    for (auto it = factors->childBegin(); it != factors->childEnd(); ++it)
    {
        // Children of another type, such as a nested group, give null here and are passed over.
        const auto *value = dynamic_cast<const PREF_Value *>(*it);
        float number;
        // The number is looked at only after getFloat has succeeded. A NaN would break the
        // ordering the sort needs, and infinities are dropped too, while finite values are pulled
        // into range: 1.5 becomes 1.0 and 0 becomes 0.01.
        if (value && value->getFloat(number) && std::isfinite(number))
            myScaleFactors.emplace_back(std::clamp(number, 0.01f, 1.0f),
                                        UT_CharString((*it)->getName()));
    }
    // Stable, so equal factors, such as two that were both clamped to 1.0, stay in the order of
    // the tree.
    std::stable_sort(myScaleFactors.begin(), myScaleFactors.end(),
                     [](const std::pair<float, UT_CharString> &a,
                        const std::pair<float, UT_CharString> &b) { return a.first < b.first; });
}
