/*
 * Builds declarations for parameter groups and appends them to an ordered list. The addGroup()
 * overloads and, through them, the color, curve, RGBA and pair builders end in appendGroup(),
 * which makes one declaration per member name and appends the group that holds them. Some builders
 * then reach back through last() to add flags or one more member, so that step must come right
 * after the append. The static file and chroma builders assemble a member list of their own and
 * append the group to a list passed by the caller, or do nothing when that list is null.
 */
#include "PRM_DeclList.h"

#include "UT_PickMode.h"

#include <vector>

namespace {

// Used by reference in appendGroup() for members that have no entry of their own in a shorter
// list; theNoRange also serves the string members of the file groups.
const PRM_DeclDefault theEmptyDefault;
const PRM_DeclRange theNoRange;

// The range 0 to 1 in the members' kind (integers for integer members).
PRM_DeclRange
unitRange(int memberType, bool clamp)
{
    // The bounds are typed values, so the kind matters: PRM_TYPE_INT gets integers, and any other
    // member type, not just float, gets 0.0 and 1.0.
    if (memberType == PRM_TYPE_INT)
        return PRM_DeclRange(UT_Value(0), UT_Value(1), clamp, clamp);
    return PRM_DeclRange(UT_Value(0.0f), UT_Value(1.0f), clamp, clamp);
}

const PRM_DeclRange &
rangeOr(const PRM_DeclRange &range, const PRM_DeclRange &fallback)
{
    // One undefined bound is enough to replace the whole range, clamp flags included. The result
    // is a reference and the callers pass a temporary as fallback, so it may be used only within
    // the same full expression, as in the addGroup() calls below.
    return range.isDefined() ? range : fallback;
}

// The curve range of the curve and gradient editors.
PRM_DeclRange
curveRange()
{
    return PRM_DeclRange(UT_Value(1.0f), UT_Value(1.0f), true, true);
}

PRM_DeclDefault
floatVectorDefault(const std::vector<float> &values)
{
    // The vector has to be set on a UT_Value first; the compare flag of the result stays 0, the
    // constructor's default.
    UT_Value value;
    value.setFloatVector(values);
    return PRM_DeclDefault(value);
}

} // namespace

void
PRM_DeclList::appendGroup(int memberType, unsigned memberFlags, unsigned groupFlags,
                          const PRM_Name &group, const PRM_NameList &members,
                          const std::vector<PRM_DeclDefault> &defs,
                          const std::vector<PRM_DeclRange> &ranges,
                          int groupUserType, int memberUserType)
{
    // The list is handed to the group's declaration at the end and is not deleted here.
    PRM_DeclList *list = new PRM_DeclList;
    for (size_t i = 0; i < members.size(); ++i)
    {
        // A caller that gives fewer defaults or ranges than names leaves
        // the rest empty rather than reading past its list.
        const PRM_DeclDefault &def = i < defs.size() ? defs[i] : theEmptyDefault;
        // With three names, one default and three ranges, members 1 and 2 get the empty default
        // but still their own ranges. Surplus defaults or ranges are ignored, since the names set
        // the count.
        const PRM_DeclRange &range = i < ranges.size() ? ranges[i] : theNoRange;
        list->append(PRM_Decl(memberType, memberFlags, members[i], def, range,
                              memberUserType));
    }
    // The members share one set of flags, so a hidden member means that all of them are hidden,
    // and the group is then hidden with them.
    if (memberFlags & PRM_FLAG_HIDDEN)
        groupFlags |= PRM_FLAG_HIDDEN;
    append(PRM_Decl(PRM_TYPE_STATIC_LIST, groupFlags, group, list, groupUserType));
}

void
PRM_DeclList::addGroup(int memberType, unsigned memberFlags, unsigned groupFlags,
                       const PRM_Name &group, const PRM_NameList &members,
                       const PRM_DeclDefault &def, const PRM_DeclRange &range,
                       int groupUserType, int memberUserType)
{
    // One default and one range are repeated once per member name, so the lists match the names in
    // length.
    appendGroup(memberType, memberFlags, groupFlags, group, members,
                std::vector<PRM_DeclDefault>(members.size(), def),
                std::vector<PRM_DeclRange>(members.size(), range),
                groupUserType, memberUserType);
}

void
PRM_DeclList::addGroup(int memberType, unsigned memberFlags, unsigned groupFlags,
                       const PRM_Name &group, const PRM_NameList &members,
                       const std::vector<PRM_DeclDefault> &defs, const PRM_DeclRange &range,
                       int groupUserType, int memberUserType)
{
    // Only the range is repeated here; defs may be shorter than members, and appendGroup() fills
    // the gap.
    appendGroup(memberType, memberFlags, groupFlags, group, members, defs,
                std::vector<PRM_DeclRange>(members.size(), range),
                groupUserType, memberUserType);
}

void
PRM_DeclList::addGroup(int memberType, unsigned memberFlags, unsigned groupFlags,
                       const PRM_Name &group, const PRM_NameList &members,
                       const std::vector<PRM_DeclDefault> &defs,
                       const std::vector<PRM_DeclRange> &ranges,
                       int groupUserType, int memberUserType)
{
    appendGroup(memberType, memberFlags, groupFlags, group, members, defs, ranges,
                groupUserType, memberUserType);
}

void
PRM_DeclList::addColorGroup(unsigned groupFlags, int count, const PRM_Name &group,
                            const PRM_DeclDefault &def, const PRM_DeclRange &range,
                            int groupUserType)
{
    PRM_NameList names;
    // The names are built here just to learn how many defaults are needed: a count of 0 still
    // yields one channel and a count of 9 yields five. The other overload builds them again for
    // the group itself.
    PRMaddChannelNames(count, names);
    addColorGroup(groupFlags, count, group, std::vector<PRM_DeclDefault>(names.size(), def),
                  range, groupUserType);
}

void
PRM_DeclList::addColorGroup(unsigned groupFlags, int count, const PRM_Name &group,
                            const std::vector<PRM_DeclDefault> &defs,
                            const PRM_DeclRange &range, int groupUserType)
{
    PRM_NameList names;
    PRMaddChannelNames(count, names);
    // The animate flag goes on the group as well as on the channels. The fallback range is not
    // clamped, so channel values may lie outside 0 to 1, unlike in addRGBA().
    addGroup(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE, groupFlags | PRM_FLAG_ANIMATE, group, names,
             defs, rangeOr(range, unitRange(PRM_TYPE_FLOAT, false)), groupUserType,
             PRM_UI_RGBA_EDIT);
    // Must follow addGroup(), because the action is added to the list's last declaration. With
    // count 4 the group ends up with five members: red, green, blue, alpha and the action.
    PRMaddEyeDropperAction(*this);
}

PRM_DeclDefault
PRM_DeclList::identityCurveDefault()
{
    // The same four numbers result from addGradient() with a count of 1.
    return floatVectorDefault({ 0.0f, 0.0f, 1.0f, 1.0f });
}

void
PRM_DeclList::addCurveGroup(unsigned groupFlags, const PRM_NameList &members,
                            const PRM_Name &group, const PRM_DeclDefault &def)
{
    // The members can be animated whatever groupFlags says; the group itself gets just the flags
    // passed in. Group and members name the same editor.
    addGroup(PRM_TYPE_ANIM_CURVE, PRM_FLAG_ANIMATE, groupFlags, group, members, def,
             curveRange(), PRM_UI_CURVE_EDITOR, PRM_UI_CURVE_EDITOR);
}

void
PRM_DeclList::addCurveGroup(unsigned groupFlags, const PRM_NameList &members,
                            const PRM_Name &group, const std::vector<PRM_DeclDefault> &defs)
{
    addGroup(PRM_TYPE_ANIM_CURVE, PRM_FLAG_ANIMATE, groupFlags, group, members, defs,
             curveRange(), PRM_UI_CURVE_EDITOR, PRM_UI_CURVE_EDITOR);
}

void
PRM_DeclList::addGradient(unsigned flags, int count, const PRM_Name &name)
{
    // A negative count must become 0 before the conversion to size_t, where it would turn into a
    // huge length. The declaration below still receives count as given.
    int n = count > 0 ? count : 0;
    // Two runs of n + 1 floats, the first all zeros and the second all ones. For count 3 that
    // makes eight values: 0, 0, 0, 0, 1, 1, 1, 1.
    std::vector<float> values(size_t(n) + 1, 0.0f);
    values.insert(values.end(), size_t(n) + 1, 1.0f);
    append(PRM_Decl(PRM_TYPE_ANIM_CURVE, flags, count, name, floatVectorDefault(values),
                    curveRange(), PRM_UI_GRADIENT_EDITOR));
}

void
PRM_DeclList::addRGBA(int memberType, unsigned memberFlags, int count, const PRM_Name &name,
                      const std::vector<PRM_DeclDefault> &defs, const PRM_DeclRange &range,
                      int groupUserType, int memberUserType, unsigned extraGroupFlags)
{
    PRM_NameList names;
    // The master's name goes in before the channels, which PRMaddChannelNames() appends behind it.
    // This puts the master at index 0, where both defs[0] and the flag loop below expect it.
    names.push_back(name);
    PRMaddChannelNames(count, names);

    // For the name "gain" and count 3 the group is "gain_list" with the members gain, red, green
    // and blue. Without a label the group shows the plain name, not the one with the suffix.
    UT_CharString listName(name.getName());
    listName.append("_list");
    PRM_Name group(listName.buffer(),
                   name.getLabel().isEmpty() ? name.getName().buffer()
                                             : name.getLabel().buffer());
    // The three layout flags are added to the caller's extra flags. The fallback range follows the
    // member type and is clamped at both ends.
    addGroup(memberType, memberFlags,
             extraGroupFlags | PRM_FLAG_SIDE_BY_SIDE | PRM_FLAG_HEADED
                 | PRM_FLAG_MASTER_DELTA_LIST,
             group, names, defs, rangeOr(range, unitRange(memberType, true)),
             groupUserType, memberUserType);

    // addGroup() gives all members the same flags, so the role of each has to be marked afterwards
    // in the group just appended.
    PRM_DeclList *members = last()->getMembers();
    for (int i = 0; i < members->entries(); ++i)
    {
        PRM_Decl &member = (*members)(i);
        // The role is added to the existing flags, which keeps the caller's memberFlags. With
        // count 3, member 0 becomes the master and members 1 to 3 become deltas.
        member.setFlags(member.getFlags() | (i == 0 ? PRM_FLAG_MASTER : PRM_FLAG_DELTA));
    }
}

// The kind of the zero follows the value of def, not memberType: a float default gives 0.0 and
// everything else, an undefined value included, gives the integer 0. The default is asked with a
// null context, which reaches its callback if it has one.
void
PRM_DeclList::addRGBAGroup(int memberType, unsigned memberFlags, int count,
                           const PRM_Name &name, const PRM_DeclDefault &def,
                           const PRM_DeclRange &range, int groupUserType,
                           int memberUserType, unsigned extraGroupFlags)
{
    // The master holds the value; the channels hold offsets from it.
    PRM_DeclDefault zero = def.getValue().getType() == UT_Value::FLOAT
                               ? PRM_DeclDefault(UT_Value(0.0f))
                               : PRM_DeclDefault(UT_Value(0));
    // The names serve only to count the channels; one more default is needed for the master. A
    // default of 0.5 with count 3 gives 0.5, 0, 0, 0.
    PRM_NameList channels;
    PRMaddChannelNames(count, channels);
    std::vector<PRM_DeclDefault> defs(channels.size() + 1, zero);
    defs[0] = def;
    addRGBA(memberType, memberFlags, count, name, defs, range, groupUserType,
            memberUserType, extraGroupFlags);
}

void
PRM_DeclList::addRGBAGroup(int memberType, unsigned memberFlags, int count,
                           const PRM_Name &name, const std::vector<PRM_DeclDefault> &defs,
                           const PRM_DeclRange &range, int groupUserType,
                           int memberUserType, unsigned extraGroupFlags)
{
    // Unlike the overload above, a list that is too short leaves the last channels with an empty
    // default instead of zero.
    addRGBA(memberType, memberFlags, count, name, defs, range, groupUserType,
            memberUserType, extraGroupFlags);
}

void
PRM_DeclList::addPairGroup(int memberType, unsigned memberFlags, const PRM_Name &group,
                           const PRM_NameList &members,
                           const std::vector<PRM_DeclDefault> &defs,
                           const PRM_DeclRange &range, int groupUserType, bool sizeFlags)
{
    // The group must be in the list before the flags below can be set on its members.
    addGroup(memberType, memberFlags, PRM_FLAG_SIDE_BY_SIDE, group, members, defs, range,
             groupUserType, PRM_UI_NUMBER);
    // The relative flags are for float members; an integer pair keeps memberFlags unchanged.
    if (!sizeFlags || memberType != PRM_TYPE_FLOAT)
        return;
    PRM_DeclList *list = last()->getMembers();
    // Needs at least two members. The callers that pass sizeFlags as true give exactly two names,
    // with the horizontal one first, since position alone decides which flag a member gets.
    PRM_Decl &first = (*list)(0);
    PRM_Decl &second = (*list)(1);
    first.setFlags(first.getFlags() | PRM_FLAG_WIDTH_RELATIVE);
    second.setFlags(second.getFlags() | PRM_FLAG_HEIGHT_RELATIVE);
}

void
PRM_DeclList::addWidthHeight(int memberType, unsigned memberFlags, const PRM_Name &group,
                             const std::vector<PRM_DeclDefault> &defs,
                             const PRM_DeclRange &range)
{
    addPairGroup(memberType, memberFlags, group,
                 { PRM_Name("width", "Width"), PRM_Name("height", "Height") }, defs, range,
                 PRM_UI_SIZE_LIST, true);
}

void
PRM_DeclList::addXY(int memberType, unsigned memberFlags, const PRM_Name &group,
                    const std::vector<PRM_DeclDefault> &defs, const PRM_DeclRange &range)
{
    addPairGroup(memberType, memberFlags, group, { PRM_Name("x", "X"), PRM_Name("y", "Y") },
                 defs, range, PRM_UI_STATIC_LIST, true);
}

void
PRM_DeclList::addXYZ(int memberType, unsigned memberFlags, const PRM_Name &group,
                     const std::vector<PRM_DeclDefault> &defs, const PRM_DeclRange &range)
{
    // With sizeFlags false the three members stay plain numbers, even as floats, so x and y here
    // are not relative to the image as they are in addXY().
    addPairGroup(memberType, memberFlags, group,
                 { PRM_Name("x", "X"), PRM_Name("y", "Y"), PRM_Name("z", "Z") }, defs, range,
                 PRM_UI_STATIC_LIST, false);
}

void
PRM_DeclList::addBeginEnd(unsigned memberFlags, const PRM_Name &group,
                          const std::vector<PRM_DeclDefault> &defs,
                          const PRM_DeclRange &range)
{
    // The members are integers whatever the caller wants, and the group has no layout flag of its
    // own, unlike the side-by-side pairs.
    addGroup(PRM_TYPE_INT, memberFlags, 0, group,
             { PRM_Name("begin", "Begin"), PRM_Name("end", "End") }, defs, range,
             PRM_UI_STATIC_LIST2, PRM_UI_NUMBER);
}

void
PRM_DeclList::addLowHigh(const PRM_Name &group)
{
    // The defaults sit exactly on the clamped bounds, so a new range spans the whole of what is
    // allowed.
    addGroup(PRM_TYPE_FLOAT, 0, PRM_FLAG_SIDE_BY_SIDE, group,
             { PRM_Name("low", "Low"), PRM_Name("high", "High") },
             { PRM_DeclDefault(UT_Value(-1.0f)), PRM_DeclDefault(UT_Value(1.0f)) },
             PRM_DeclRange(UT_Value(-1.0f), UT_Value(1.0f), true, true), PRM_UI_RANGE2,
             PRM_UI_NUMBER);
}

namespace {

// The two members every file group starts with.
void
addFileMembers(PRM_DeclList &members, const PRM_DeclDefault &fileDefault)
{
    // Appended first, so "file_id" is member 0 and "file_mgr" member 1 in the file groups; format
    // members come after them.
    members.append(PRM_Decl(PRM_TYPE_STRING, PRM_FLAG_VARIABLES, PRM_Name("file_id", "File"),
                            fileDefault, theNoRange, PRM_UI_BY_TYPE));
    members.append(PRM_Decl(PRM_TYPE_STRING, PRM_FLAG_HIDDEN,
                            PRM_Name("file_mgr", "File Manager"),
                            PRM_DeclDefault(UT_Value("filemanager")), theNoRange,
                            PRM_UI_BY_TYPE));
}

} // namespace

void
PRM_DeclList::addFile(PRM_DeclList *list, const PRM_Name &group,
                      const PRM_DeclDefault &fileDefault, int groupUserType)
{
    if (!list)
        return;
    PRM_DeclList *members = new PRM_DeclList;
    addFileMembers(*members, fileDefault);
    // The member list is complete before the group is made from it, and is not deleted here.
    list->append(PRM_Decl(PRM_TYPE_STATIC_LIST, 0, group, members, groupUserType));
}

void
PRM_DeclList::addImageInFile(PRM_DeclList *list, const PRM_Name &group,
                             PRM_DeclChoices::Builder formats, bool cache,
                             const PRM_DeclDefault &fileDefault, bool expanded)
{
    if (!list)
        return;
    PRM_DeclList *members = new PRM_DeclList;
    addFileMembers(*members, fileDefault);
    // Both format members use the same choice builder and start at 0; they differ in name and in
    // the hidden flag, so the menu shown to the user is "user_format".
    members->append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("user_format", "Format"),
                             PRM_DeclDefault(UT_Value(0)), formats, cache, PRM_UI_MENU));
    members->append(PRM_Decl(PRM_TYPE_INT, PRM_FLAG_HIDDEN,
                             PRM_Name("disk_format", "Disk Format"),
                             PRM_DeclDefault(UT_Value(0)), formats, cache, PRM_UI_MENU));
    list->append(PRM_Decl(PRM_TYPE_STATIC_LIST, expanded ? PRM_FLAG_EXPANDED : 0u, group,
                          members, PRM_UI_IMAGE_IN_FILE));
}

void
PRM_DeclList::addImageOutFile(PRM_DeclList *list, const PRM_Name &group,
                              PRM_DeclChoices::Builder formats, bool cache,
                              const PRM_DeclDefault &fileDefault,
                              const PRM_DeclDefault &formatDefault, bool expanded)
{
    if (!list)
        return;
    PRM_DeclList *members = new PRM_DeclList;
    addFileMembers(*members, fileDefault);
    // An output file has a single format member, whose default comes from the caller instead of
    // being fixed at 0.
    members->append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("format", "Format"), formatDefault,
                             formats, cache, PRM_UI_MENU));
    list->append(PRM_Decl(PRM_TYPE_STATIC_LIST, expanded ? PRM_FLAG_EXPANDED : 0u, group,
                          members, PRM_UI_IMAGE_OUT_FILE));
}

void
PRM_DeclList::addChromaRange(PRM_DeclList *list, const PRM_Name &group, bool expanded)
{
    if (!list)
        return;
    const PRM_NameList beginEnd = { PRM_Name("begin", "Begin"), PRM_Name("end", "End") };
    PRM_DeclList *members = new PRM_DeclList;
    // One row per component: the limits of its range, the defaults of its begin and end, and the
    // editor for its group.
    struct Part
    {
        PRM_Name name;
        float min, max, begin, end;
        int userType;
    };
    const Part parts[] = {
        { PRM_Name("hue", "Hue"), 0.0f, 360.0f, 0.0f, 90.0f, PRM_UI_HUE_RANGE },
        { PRM_Name("saturation", "Saturation"), 0.0f, 1.0f, 0.1f, 0.9f, PRM_UI_GREY_RANGE },
        { PRM_Name("luminance", "Luminance"), 0.0f, 1.0f, 0.0f, 1.0f, PRM_UI_GREY_RANGE },
    };
    // Makes three groups of two floats each. The hue group, for example, runs from 0 to 360 and
    // starts with begin 0 and end 90. The clamp flags are left at false, so the limits are not
    // hard.
    for (const Part &part : parts)
        members->addGroup(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE, 0, part.name, beginEnd,
                          { PRM_DeclDefault(UT_Value(part.begin)),
                            PRM_DeclDefault(UT_Value(part.end)) },
                          PRM_DeclRange(UT_Value(part.min), UT_Value(part.max)),
                          part.userType, PRM_UI_BY_TYPE);
    // The outer group carries the animate flag; the three groups inside were made with group flags
    // 0 and have it on their floats only.
    list->append(PRM_Decl(PRM_TYPE_STATIC_LIST,
                          PRM_FLAG_ANIMATE | (expanded ? PRM_FLAG_EXPANDED : 0u), group,
                          members, PRM_UI_CHROMA_RANGE));
}

void
PRMaddChannelNames(int count, PRM_NameList &names)
{
    // Red does not depend on count, so even 0 or a negative count gives one channel. The list is
    // not cleared first, which lets addRGBA() put its master in front.
    names.push_back(PRM_Name("red", "Red"));
    if (count > 1)
        names.push_back(PRM_Name("green", "Green"));
    if (count > 2)
        names.push_back(PRM_Name("blue", "Blue"));
    if (count > 3)
        names.push_back(PRM_Name("alpha", "Alpha"));
    if (count >= 5)
        names.push_back(PRM_Name("other", "Other"));
}

void
PRMaddEyeDropperAction(PRM_DeclList &list)
{
    // An empty list has no last declaration, so the pointer is tested before its members are.
    PRM_Decl *decl = list.last();
    if (!decl || !decl->getMembers())
        return;
    // Handed to the declaration below and not deleted here.
    PRM_NameList *items = new PRM_NameList;
    // The count, token and label calls take the same two flags, so that index i means the same
    // mode in all three and item i of the menu is mode i.
    for (int i = 0, n = UTpickModeCount(true, true); i < n; ++i)
        items->push_back(PRM_Name(UTpickModeToken(i, true, true),
                                  UTpickModeLabel(i, true, true)));
    // Added behind the existing members, so the indexes of the channels do not change.
    decl->getMembers()->append(PRM_Decl(PRM_TYPE_INT, PRM_FLAG_EYEDROPPER,
                                        PRM_Name("eyedropper_action", "Eye Dropper Action"),
                                        PRM_DeclDefault(UT_Value(0)), items,
                                        PRM_UI_EYEDROPPER_MENU));
}
