#ifndef PRM_DeclList_h
#define PRM_DeclList_h

#include "PRM_Decl.h"

#include <vector>

// An ordered list of declarations held by value: the order of the
// parameters made from it. Appending copies the declaration.
//
// The builders append one declaration each, most of them a group (base
// type 8) with its members, and may then adjust the group they appended.
class PRM_DeclList
{
public:
    PRM_DeclList() = default;
    PRM_DeclList(const PRM_DeclList &other) = default;
    PRM_DeclList &operator=(const PRM_DeclList &other) = default;
    ~PRM_DeclList() = default;

    int entries() const { return int(myDecls.size()); }
    // No range check: i must be below entries().
    const PRM_Decl &operator()(int i) const { return myDecls[size_t(i)]; }
    PRM_Decl &operator()(int i) { return myDecls[size_t(i)]; }
    // The last declaration, null for an empty list.
    PRM_Decl *last() { return myDecls.empty() ? nullptr : &myDecls.back(); }
    void append(const PRM_Decl &decl) { myDecls.push_back(decl); }

    // A group of full member declarations, one per member name, each with
    // the member type, flags, default, range and user type; the group has
    // base type 8, the group flags (with 0x2 added when the member flags
    // have it), the group name and the group user type.
    void addGroup(int memberType, unsigned memberFlags, unsigned groupFlags,
                  const PRM_Name &group, const PRM_NameList &members,
                  const PRM_DeclDefault &def, const PRM_DeclRange &range,
                  int groupUserType, int memberUserType);
    // Default i goes to member i (a member without one gets an empty default).
    void addGroup(int memberType, unsigned memberFlags, unsigned groupFlags,
                  const PRM_Name &group, const PRM_NameList &members,
                  const std::vector<PRM_DeclDefault> &defs, const PRM_DeclRange &range,
                  int groupUserType, int memberUserType);
    // Also range i to member i (a member without one gets no range).
    void addGroup(int memberType, unsigned memberFlags, unsigned groupFlags,
                  const PRM_Name &group, const PRM_NameList &members,
                  const std::vector<PRM_DeclDefault> &defs,
                  const std::vector<PRM_DeclRange> &ranges,
                  int groupUserType, int memberUserType);

    // Animatable float channels named by PRMaddChannelNames(count), then the
    // eyedropper member. An undefined range end gives the range 0 to 1.
    void addColorGroup(unsigned groupFlags, int count, const PRM_Name &group,
                       const PRM_DeclDefault &def, const PRM_DeclRange &range,
                       int groupUserType);
    void addColorGroup(unsigned groupFlags, int count, const PRM_Name &group,
                       const std::vector<PRM_DeclDefault> &defs,
                       const PRM_DeclRange &range, int groupUserType);

    // Animated curves edited by the curve editor, range 1 to 1 (clamped).
    void addCurveGroup(unsigned groupFlags, const PRM_NameList &members,
                       const PRM_Name &group,
                       const PRM_DeclDefault &def = identityCurveDefault());
    void addCurveGroup(unsigned groupFlags, const PRM_NameList &members,
                       const PRM_Name &group, const std::vector<PRM_DeclDefault> &defs);
    // The float vector 0, 0, 1, 1: the straight curve from (0, 0) to (1, 1).
    static PRM_DeclDefault identityCurveDefault();

    // One animated-curve declaration of count channels for the gradient
    // editor: default n zeros, 0, n ones, 1; range 1 to 1 (clamped).
    void addGradient(unsigned flags, int count, const PRM_Name &name);

    // A master-delta group named name + "_list": the master (the given name
    // pair) and one delta channel per PRMaddChannelNames(count). With one
    // default the channels default to 0 of the default's kind. An undefined
    // range end gives the range 0 to 1 (clamped).
    void addRGBAGroup(int memberType, unsigned memberFlags, int count, const PRM_Name &name,
                      const PRM_DeclDefault &def, const PRM_DeclRange &range,
                      int groupUserType, int memberUserType, unsigned extraGroupFlags);
    // Default 0 to the master, default i + 1 to channel i.
    void addRGBAGroup(int memberType, unsigned memberFlags, int count, const PRM_Name &name,
                      const std::vector<PRM_DeclDefault> &defs, const PRM_DeclRange &range,
                      int groupUserType, int memberUserType, unsigned extraGroupFlags);

    // Side-by-side number pairs and triples; float width and x are relative
    // to the image width, float height and y to its height.
    void addWidthHeight(int memberType, unsigned memberFlags, const PRM_Name &group,
                        const std::vector<PRM_DeclDefault> &defs, const PRM_DeclRange &range);
    void addXY(int memberType, unsigned memberFlags, const PRM_Name &group,
               const std::vector<PRM_DeclDefault> &defs, const PRM_DeclRange &range);
    void addXYZ(int memberType, unsigned memberFlags, const PRM_Name &group,
                const std::vector<PRM_DeclDefault> &defs, const PRM_DeclRange &range);
    void addBeginEnd(unsigned memberFlags, const PRM_Name &group,
                     const std::vector<PRM_DeclDefault> &defs, const PRM_DeclRange &range);
    // Floats "low" -1 and "high" 1 within -1 to 1 (clamped).
    void addLowHigh(const PRM_Name &group);

    // File groups: "file_id" (the file name, may name variables) and the
    // hidden "file_mgr" ("filemanager"), with format menus for image files.
    // Nothing is appended to a null list.
    static void addFile(PRM_DeclList *list, const PRM_Name &group,
                        const PRM_DeclDefault &fileDefault, int groupUserType);
    static void addImageInFile(PRM_DeclList *list, const PRM_Name &group,
                               PRM_DeclChoices::Builder formats, bool cache,
                               const PRM_DeclDefault &fileDefault, bool expanded);
    static void addImageOutFile(PRM_DeclList *list, const PRM_Name &group,
                                PRM_DeclChoices::Builder formats, bool cache,
                                const PRM_DeclDefault &fileDefault,
                                const PRM_DeclDefault &formatDefault, bool expanded);
    // Hue, saturation and luminance ranges, each a begin/end group.
    static void addChromaRange(PRM_DeclList *list, const PRM_Name &group, bool expanded);

private:
    void appendGroup(int memberType, unsigned memberFlags, unsigned groupFlags,
                     const PRM_Name &group, const PRM_NameList &members,
                     const std::vector<PRM_DeclDefault> &defs,
                     const std::vector<PRM_DeclRange> &ranges,
                     int groupUserType, int memberUserType);
    void addPairGroup(int memberType, unsigned memberFlags, const PRM_Name &group,
                      const PRM_NameList &members, const std::vector<PRM_DeclDefault> &defs,
                      const PRM_DeclRange &range, int groupUserType, bool sizeFlags);
    void addRGBA(int memberType, unsigned memberFlags, int count, const PRM_Name &name,
                 const std::vector<PRM_DeclDefault> &defs, const PRM_DeclRange &range,
                 int groupUserType, int memberUserType, unsigned extraGroupFlags);

    std::vector<PRM_Decl> myDecls;
};

// Appends "red"/"Red", then "green", "blue" and "alpha" when count exceeds
// 1, 2 and 3, and "other"/"Other" once when count is 5 or more.
void PRMaddChannelNames(int count, PRM_NameList &names);

// Appends the eyedropper menu "eyedropper_action" to the members of the
// list's last declaration; nothing when it has no member list.
void PRMaddEyeDropperAction(PRM_DeclList &list);

#endif
