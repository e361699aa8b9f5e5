#ifndef PRM_Decl_h
#define PRM_Decl_h

#include "PRM_DeclChoices.h"
#include "PRM_DeclDefault.h"
#include "PRM_DeclRange.h"
#include "PRM_Name.h"
#include "UT_CharString.h"

class PRM_DeclList;

// Parameter base types: what parameter creation makes of a declaration.
enum PRM_BaseType
{
    PRM_TYPE_INT = 0,
    PRM_TYPE_INT_VECTOR = 1,
    PRM_TYPE_FLOAT = 2,
    PRM_TYPE_FLOAT_VECTOR = 3,
    PRM_TYPE_ANIM_CURVE = 4,
    PRM_TYPE_STRING = 5,
    PRM_TYPE_VAR_LIST = 6,
    PRM_TYPE_NAMED_VAR_LIST = 7,
    PRM_TYPE_STATIC_LIST = 8,
    PRM_TYPE_TREE = 9,
    PRM_TYPE_SHAPE = 10,
    PRM_TYPE_TRANSFORM = 11,
    PRM_TYPE_COLOR = 12,
    PRM_TYPE_SAMPLE_REMAP = 13,
    PRM_TYPE_BINARY = 14,
    PRM_TYPE_BUTTON = 15,
    PRM_TYPE_DISPLAY_STRING = 16,
    PRM_TYPE_NONE = 17
};

// Declaration flag bits. Bits without a name here (0x8, 0x10,
// 0x1000-0x4000, 0x200000, 0x1000000, 0x2000000) are only stored and copied;
// the panels and the plug-in interface give them their meaning.
enum : unsigned
{
    PRM_FLAG_ANIMATE = 0x00000001,
    PRM_FLAG_HIDDEN = 0x00000002,
    PRM_FLAG_EYEDROPPER = 0x00000004,
    PRM_FLAG_LABEL_IS_VALUE = 0x00000020,
    PRM_FLAG_VARIABLES = 0x00000040,
    PRM_FLAG_WIDTH_RELATIVE = 0x00000100,
    PRM_FLAG_HEIGHT_RELATIVE = 0x00000200,
    // Relative to the white of the image's bit depth (the panel scales it).
    PRM_FLAG_DEPTH_RELATIVE = 0x00000400,
    // Any of the three: the panel may show the value scaled or as a float.
    PRM_FLAG_SCALED = PRM_FLAG_WIDTH_RELATIVE | PRM_FLAG_HEIGHT_RELATIVE |
                      PRM_FLAG_DEPTH_RELATIVE,
    PRM_FLAG_ROUND_PIXELS = 0x00000800,
    PRM_FLAG_EXPANDED = 0x00008000,
    PRM_FLAG_MASTER_DELTA_LIST = 0x00010000,
    PRM_FLAG_MASTER = 0x00020000,
    PRM_FLAG_DELTA = 0x00040000,
    PRM_FLAG_COLOR_DROP = 0x00080000,
    PRM_FLAG_COLOR_DROP2 = 0x00100000,
    PRM_FLAG_HEADED = 0x08000000,
    PRM_FLAG_SIDE_BY_SIDE = 0x20000000,
    PRM_FLAG_SPARE = 0x40000000,
    PRM_FLAG_PARM_REFERENCE = 0x80000000
};

// User types: the widget the parameter panel builds for a declaration.
enum PRM_UserType
{
    PRM_UI_POLAR_JACK = 0,
    PRM_UI_ANGLE_JACK = 1,
    PRM_UI_RANGE = 2,
    PRM_UI_HUE_CIRCLE = 3,
    PRM_UI_GREY_RANGE = 4,
    PRM_UI_HUE_RANGE = 5,
    PRM_UI_TOGGLE = 6,
    PRM_UI_ICON_TOGGLE = 7,
    PRM_UI_RGBA_SELECT = 8,
    PRM_UI_RGBA_EDIT = 9,
    PRM_UI_NUMBER = 10,
    PRM_UI_FILE_PATH = 11,
    PRM_UI_IMAGE_IN_FILE = 12,
    PRM_UI_IMAGE_OUT_FILE = 13,
    PRM_UI_PROJECT_FILE = 14,
    PRM_UI_MENU = 15,
    PRM_UI_RADIO_STRIP = 16,
    PRM_UI_RADIO_STRIP_ICONS = 17,
    PRM_UI_UNUSED_18 = 18,
    PRM_UI_CHANNEL_SWAP_MENU = 19,
    PRM_UI_CHANNEL_SWAP_MENU2 = 20,
    PRM_UI_CHANNEL_MENU = 21,
    PRM_UI_CHANNEL_MENU2 = 22,
    PRM_UI_COLOR_EDITOR = 23,
    PRM_UI_CURVE_EDITOR = 24,
    PRM_UI_GRADIENT_EDITOR = 25,
    PRM_UI_SIZE_LIST = 26,
    PRM_UI_STATIC_LIST = 27,
    PRM_UI_UNUSED_28 = 28,
    PRM_UI_STATIC_LIST2 = 29,
    PRM_UI_CHROMA_RANGE = 30,
    PRM_UI_COLOR_PALETTE_MENU = 31,
    PRM_UI_SWITCHER_MENU = 32,
    PRM_UI_RANGE2 = 33,
    PRM_UI_CALLBACK = 34,
    PRM_UI_FONT_MENU = 35,
    PRM_UI_EYEDROPPER_MENU = 36,
    PRM_UI_MATRIX = 37,
    PRM_UI_ICON_CALLBACK = 38,
    PRM_UI_BY_TYPE = 39
};

// The description of one parameter before it exists: base type, flags,
// widget, component count, name and label, default, range, menu choices,
// member declarations of a group and the action of a button.
//
// A declaration owns its range, its choices and its members; a copy is
// deep (the action and every callback are shared). Parameters keep a
// pointer to their declaration, so a declaration must outlive them.
class PRM_Decl
{
public:
    // Base type none, no name, an undefined default, count 0.
    PRM_Decl();
    // Named "none"/"None", count 0.
    PRM_Decl(int type, unsigned flags, int userType);
    PRM_Decl(int type, unsigned flags, const PRM_Name &name, int userType);
    // Takes ownership of the members (may be null).
    PRM_Decl(int type, unsigned flags, const PRM_Name &name, PRM_DeclList *members,
             int userType);
    // The action is only referenced.
    PRM_Decl(int type, unsigned flags, const PRM_Name &name, void *action, int userType);
    // The range is kept only when both its bounds are defined.
    PRM_Decl(int type, unsigned flags, const PRM_Name &name, const PRM_DeclDefault &def,
             const PRM_DeclRange &range, int userType);
    PRM_Decl(int type, unsigned flags, int count, const PRM_Name &name,
             const PRM_DeclDefault &def, const PRM_DeclRange &range, int userType);
    // A static menu; takes ownership of the items.
    PRM_Decl(int type, unsigned flags, const PRM_Name &name, const PRM_DeclDefault &def,
             PRM_NameList *items, int userType);
    // A dynamic menu.
    PRM_Decl(int type, unsigned flags, const PRM_Name &name, const PRM_DeclDefault &def,
             PRM_DeclChoices::Builder builder, bool cache, int userType);
    PRM_Decl(const PRM_Decl &other);
    PRM_Decl &operator=(const PRM_Decl &other);
    ~PRM_Decl();

    int getBaseType() const { return myBaseType; }
    unsigned getFlags() const { return myFlags; }
    void setFlags(unsigned flags) { myFlags = flags; }
    int getUserType() const { return myUserType; }
    int getCount() const { return myCount; }
    const UT_CharString &getName() const { return myName; }
    const UT_CharString &getLabel() const { return myLabel; }
    // Spare parameters are named by their declaration, and renamed with it.
    void setName(const char *name) { myName = name; }
    void setLabel(const char *label) { myLabel = label; }
    const PRM_DeclDefault &getDefault() const { return myDefault; }
    const PRM_DeclRange *getRange() const { return myRange; }
    const PRM_DeclChoices *getChoices() const { return myChoices; }
    const PRM_DeclList *getMembers() const { return myMembers; }
    PRM_DeclList *getMembers() { return myMembers; }
    void *getAction() const { return myAction; }
    void setAction(void *action) { myAction = action; }

    // Base type, flags, user type, count, default, name, label, range and
    // choices; members and action are not compared.
    bool operator==(const PRM_Decl &other) const;
    bool operator!=(const PRM_Decl &other) const { return !(*this == other); }

    // This declaration when it has the name, else the first match among
    // the members, depth first; null when none.
    const PRM_Decl *find(const char *name) const;

private:
    void init(int type, unsigned flags, int count, const PRM_Name *name, int userType);
    void setRange(const PRM_DeclRange &range);
    void stringDefault();
    void release();
    void copyFrom(const PRM_Decl &other);

    int myBaseType;
    unsigned myFlags;
    int myUserType;
    int myCount;
    UT_CharString myName;
    UT_CharString myLabel;
    PRM_DeclDefault myDefault;
    PRM_DeclRange *myRange;
    PRM_DeclChoices *myChoices;
    PRM_DeclList *myMembers;
    void *myAction;
};

#endif
