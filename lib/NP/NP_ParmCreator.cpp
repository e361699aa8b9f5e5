/*
 * Chooses and builds the widget for a parameter. Once startCreator has installed create in
 * NP_Base, create looks for a function registered under the operator's and the parameter's names,
 * and otherwise goes on to createDefault. That turns the declaration's widget code into an object:
 * theWidgetClasses decides whether the code is known, and createByCode or createByType does the
 * building. Table and switch must be kept in step by hand. One instance, theCreator, holds the
 * registrations and the eye dropper's colour.
 */
#include "NP_ParmCreator.h"

#include "NP_Base.h"
#include "NP_ColorDrop.h"
#include "NP_Empty.h"
#include "NP_FilePath.h"
#include "NP_ImageInFilePath.h"
#include "NP_ImageOutFilePath.h"
#include "NP_ParmAngleJack.h"
#include "NP_ParmCallback.h"
#include "NP_ParmCallbackIcon.h"
#include "NP_ParmChannelMenu.h"
#include "NP_ParmChannelSwapMenu.h"
#include "NP_ParmChromaRange.h"
#include "NP_ParmColorEditor.h"
#include "NP_ParmEyeDropperMenu.h"
#include "NP_ParmFontMenu.h"
#include "NP_ParmGreyRange.h"
#include "NP_ParmHueRange.h"
#include "NP_ParmMatrix.h"
#include "NP_ParmMenu.h"
#include "NP_ParmNumVector.h"
#include "NP_ParmRange.h"
#include "NP_ParmSampleRemap.h"
#include "NP_ParmColorPaletteMenu.h"
#include "NP_ParmCurveEditor.h"
#include "NP_ParmGradientEdit.h"
#include "NP_ParmDisplayString.h"
#include "NP_ParmHueCircle.h"
#include "NP_ParmNumber.h"
#include "NP_ParmPolarJack.h"
#include "NP_ParmRGBAEdit.h"
#include "NP_ParmRGBASelect.h"
#include "NP_ParmRadioStrip.h"
#include "NP_ParmString.h"
#include "NP_ParmToggle.h"
#include "NP_ParmToggleIcon.h"
#include "NP_Standin.h"
#include "NP_SizeList.h"
#include "NP_StaticList.h"
#include "NP_SwitcherMenu.h"
#include "NP_VarList.h"
#include "NP_VonkFilePath.h"
#include "NP_State.h"
#include "OP_Node.h"
#include "OP_Operator.h"
#include "OS_Printf.h"
#include "PRM_Base.h"
#include "PRM_Decl.h"
#include "SI_ColorPaletteOverlayOutline.h"
#include "UI_Color.h"

#include <vector>

namespace {

// Null before startCreator and after stopCreator. The static functions test it, because create and
// getEyeDropperColor can be called while there is no instance.
NP_ParmCreator *theCreator = nullptr;

struct WidgetClass
{
    const char *name;
    int variant;
};

// The class of each widget code, by code; null where a code has none.
const WidgetClass theWidgetClasses[] = {
    {"NP_ParmPolarJack", 0},        // 0
    {"NP_ParmAngleJack", 0},        // 1
    {"NP_ParmRange", 0},            // 2
    {"NP_ParmHueCircle", 0},        // 3
    {"NP_ParmGreyRange", 0},        // 4
    {"NP_ParmHueRange", 0},         // 5
    {"NP_ParmToggle", 0},           // 6
    {"NP_ParmToggleIcon", 0},       // 7
    {"NP_ParmRGBASelect", 0},       // 8
    {"NP_ParmRGBAEdit", 0},         // 9
    {"NP_ParmNumber", 0},           // 10
    {"NP_FilePath", 0},             // 11
    {"NP_ImageInFilePath", 0},      // 12
    {"NP_ImageOutFilePath", 0},     // 13
    {"NP_VonkFilePath", 0},         // 14
    {"NP_ParmMenu", 0},             // 15
    {"NP_ParmRadioStrip", 0},       // 16
    {"NP_ParmRadioStrip", 1},       // 17
    {nullptr, 0},                   // 18
    {"NP_ParmChannelSwapMenu", 0},  // 19
    {"NP_ParmChannelSwapMenu", 1},  // 20
    {"NP_ParmChannelMenu", 1},      // 21
    {"NP_ParmChannelMenu", 2},      // 22
    {"NP_ParmColorEditor", 0},      // 23
    {"NP_ParmCurveEditor", 0},      // 24
    {"NP_ParmGradientEdit", 0},     // 25
    {"NP_SizeList", 0},             // 26
    {"NP_StaticList", 0},           // 27
    {nullptr, 0},                   // 28
    {"NP_StaticList", 0},           // 29
    {"NP_ParmChromaRange", 0},      // 30
    {"NP_ParmColorPaletteMenu", 0}, // 31: over the overlay outline palette
    {"NP_SwitcherMenu", 0},         // 32
    {"NP_ParmRange", 0},            // 33
    {"NP_ParmCallback", 0},         // 34
    {"NP_ParmFontMenu", 0},         // 35
    {"NP_ParmEyeDropperMenu", 0},   // 36
    {"NP_ParmMatrix", 0},           // 37
    {"NP_ParmCallbackIcon", 0},     // 38
    {"by type", 0},                 // 39
};
// Follows the table's length, 40 for the codes 0 to 39. A code is a row's position, so a new row
// belongs at the end; one put in the middle would shift the codes after it.
const int theNumWidgetCodes = int(sizeof(theWidgetClasses) / sizeof(theWidgetClasses[0]));

// Used when a code has a name in the table but createByCode returns null; the widget then carries
// the name and variant of the class it stands for.
NP_Base *
standin(OP_Node *node, PRM_Base *parm, NP_State *state, const char *name, int variant)
{
    return new NP_Standin(node, parm, state, name, variant);
}

// The widget of a declaration that asks for its widget by the
// parameter's type.
NP_Base *
createByType(OP_Node *node, PRM_Base *parm, NP_State *state, const PRM_Decl &decl)
{
    switch (decl.getBaseType())
    {
    case PRM_TYPE_INT:
    case PRM_TYPE_FLOAT:
        // The same class that PRM_UI_NUMBER gets, told apart by the last argument: false here,
        // true there.
        return new NP_ParmNumber(node, parm, state, false);
    case PRM_TYPE_INT_VECTOR:
    case PRM_TYPE_FLOAT_VECTOR:
        return new NP_ParmNumVector(node, parm, state);
    case PRM_TYPE_ANIM_CURVE:
        // Curves get no widget and, unlike trees, transforms and colours below, no message either.
        return nullptr;
    case PRM_TYPE_STRING:
        return new NP_ParmString(node, parm, state);
    case PRM_TYPE_VAR_LIST:
    case PRM_TYPE_NAMED_VAR_LIST:
        return new NP_VarList(node, parm, state);
    case PRM_TYPE_STATIC_LIST:
        // Either of the two flags is enough to make the list a NP_ColorDrop.
        if (decl.getFlags() & (PRM_FLAG_COLOR_DROP | PRM_FLAG_COLOR_DROP2))
            return new NP_ColorDrop(node, parm, state);
        return new NP_StaticList(node, parm, state);
    case PRM_TYPE_TREE:
        OSprintf("Need NP thingie for a Tree parm\n");
        return nullptr;
    case PRM_TYPE_SHAPE:
        return new NP_Empty(node, parm, state);
    case PRM_TYPE_TRANSFORM:
        OSprintf("Need NP thingie for a Transform parm\n");
        return nullptr;
    case PRM_TYPE_COLOR:
        OSprintf("Need NP thingie for a color parm\n");
        return nullptr;
    case PRM_TYPE_SAMPLE_REMAP:
        return new NP_ParmSampleRemap(node, parm, state);
    case PRM_TYPE_BUTTON:
        return new NP_ParmCallback(node, parm, state);
    case PRM_TYPE_DISPLAY_STRING:
        return new NP_ParmDisplayString(node, parm, state);
    default:
        // A plug-in can declare such a parameter: it gets no widget and the
        // panel shows the others.
        OSerrorPrintf("File %s, line %d should not have been reached:\n\t%s",
                      OSreportPath(__FILE__), __LINE__, "Unknown base type");
        return nullptr;
    }
}

// The classes of the widget codes that are built; none for the others.
NP_Base *
createByCode(OP_Node *node, PRM_Base *parm, NP_State *state, int code)
{
    // The variants are written out here as literals and not read from the table, so a variant
    // changed in one place has to be changed in the other.
    switch (code)
    {
    case PRM_UI_POLAR_JACK:
        return new NP_ParmPolarJack(node, parm, state);
    case PRM_UI_ANGLE_JACK:
        return new NP_ParmAngleJack(node, parm, state);
    case PRM_UI_TOGGLE:
        return new NP_ParmToggle(node, parm, state);
    case PRM_UI_ICON_TOGGLE:
        return new NP_ParmToggleIcon(node, parm, state);
    case PRM_UI_HUE_CIRCLE:
        return new NP_ParmHueCircle(node, parm, state);
    case PRM_UI_RGBA_EDIT:
        return new NP_ParmRGBAEdit(node, parm, state);
    case PRM_UI_RGBA_SELECT:
        return new NP_ParmRGBASelect(node, parm, state);
    case PRM_UI_RADIO_STRIP:
        return new NP_ParmRadioStrip(node, parm, state, 0);
    case PRM_UI_RADIO_STRIP_ICONS:
        return new NP_ParmRadioStrip(node, parm, state, 1);
    case PRM_UI_CALLBACK:
        // createDefault does not come here with this code when the state is embedded.
        return new NP_ParmCallback(node, parm, state);
    case PRM_UI_COLOR_PALETTE_MENU:
        return new NP_ParmColorPaletteMenu(node, parm, state,
                                           SI_ColorPaletteOverlayOutline::get());
    case PRM_UI_SWITCHER_MENU:
        return new NP_SwitcherMenu(node, parm, state);
    case PRM_UI_SIZE_LIST:
        return new NP_SizeList(node, parm, state);
    case PRM_UI_STATIC_LIST:
    case PRM_UI_STATIC_LIST2:
        return new NP_StaticList(node, parm, state);
    case PRM_UI_ICON_CALLBACK:
        return new NP_ParmCallbackIcon(node, parm, state);
    case PRM_UI_NUMBER:
        return new NP_ParmNumber(node, parm, state, true);
    case PRM_UI_RANGE:
    case PRM_UI_RANGE2:
        return new NP_ParmRange(node, parm, state);
    case PRM_UI_GREY_RANGE:
        return new NP_ParmGreyRange(node, parm, state);
    case PRM_UI_HUE_RANGE:
        return new NP_ParmHueRange(node, parm, state);
    case PRM_UI_CHROMA_RANGE:
        return new NP_ParmChromaRange(node, parm, state);
    case PRM_UI_MATRIX:
        return new NP_ParmMatrix(node, parm, state);
    case PRM_UI_COLOR_EDITOR:
        return new NP_ParmColorEditor(node, parm, state);
    case PRM_UI_CURVE_EDITOR:
        return new NP_ParmCurveEditor(node, parm, state);
    case PRM_UI_GRADIENT_EDITOR:
        return new NP_ParmGradientEdit(node, parm, state);
    case PRM_UI_MENU:
        return new NP_ParmMenu(node, parm, state);
    case PRM_UI_FILE_PATH:
        return new NP_FilePath(node, parm, state);
    case PRM_UI_PROJECT_FILE:
        return new NP_VonkFilePath(node, parm, state);
    case PRM_UI_IMAGE_IN_FILE:
        return new NP_ImageInFilePath(node, parm, state);
    case PRM_UI_IMAGE_OUT_FILE:
        return new NP_ImageOutFilePath(node, parm, state);
    case PRM_UI_FONT_MENU:
        return new NP_ParmFontMenu(node, parm, state);
    case PRM_UI_EYEDROPPER_MENU:
        return new NP_ParmEyeDropperMenu(node, parm, state);
    case PRM_UI_CHANNEL_MENU:
        return new NP_ParmChannelMenu(node, parm, state, 1);
    case PRM_UI_CHANNEL_MENU2:
        return new NP_ParmChannelMenu(node, parm, state, 2);
    case PRM_UI_CHANNEL_SWAP_MENU:
        return new NP_ParmChannelSwapMenu(node, parm, state, false);
    case PRM_UI_CHANNEL_SWAP_MENU2:
        return new NP_ParmChannelSwapMenu(node, parm, state, true);
    default:
        return nullptr;
    }
}

} // namespace

// The colour lives as long as the creator, which owns it and lends it out through
// getEyeDropperColor.
NP_ParmCreator::NP_ParmCreator() : myEyeDropperColor(new UI_Color())
{
}

NP_ParmCreator::~NP_ParmCreator()
{
    delete myEyeDropperColor;
}

bool
NP_ParmCreator::startCreator()
{
    // A second start keeps the first instance and what was registered with it.
    if (theCreator)
        return true;
    theCreator = new NP_ParmCreator();
    if (!theCreator->myEyeDropperColor)
    {
        stopCreator();
        return false;
    }
    // Installed only once the instance exists, so the first call of create can already find
    // registrations.
    NP_Base::setCreateFunction(&NP_ParmCreator::create);
    return true;
}

void
NP_ParmCreator::stopCreator()
{
    // The function is withdrawn before the instance goes, so NP_Base does not hold it while the
    // registrations are being deleted. A stop without a start does nothing more than that, as
    // deleting null has no effect.
    NP_Base::setCreateFunction(nullptr);
    delete theCreator;
    theCreator = nullptr;
}

NP_ParmCreator *
NP_ParmCreator::get()
{
    return theCreator;
}

void
NP_ParmCreator::registerCreator(const char *typeName, const char *parmName,
                                CreateFunction function)
{
    // Null names count as empty ones. Registering the same pair of names again replaces the
    // earlier function.
    myCreators[{typeName ? typeName : "", parmName ? parmName : ""}] = function;
}

NP_ParmCreator::CreateFunction
NP_ParmCreator::findCreator(const char *typeName, const char *parmName) const
{
    // Both names must match. An empty type name is no wildcard: it is found only by a lookup that
    // has an empty type too, as create makes for a node without an operator.
    auto it = myCreators.find({typeName ? typeName : "", parmName ? parmName : ""});
    return it == myCreators.end() ? nullptr : it->second;
}

NP_Base *
NP_ParmCreator::create(OP_Node *node, PRM_Base *parm, NP_State *state)
{
    // The declaration supplies both the name to look up and the widget code, so nothing can be
    // chosen without it.
    if (!parm || !parm->getDecl())
        return nullptr;
    // With nothing registered the names need not be fetched at all.
    if (theCreator && !theCreator->myCreators.empty())
    {
        const char *type =
            node && node->getOperator() ? node->getOperator()->getName().buffer() : "";
        const char *name = parm->getDecl()->getName().buffer();
        // The function's result is final, null included: createDefault is not tried after it, and
        // initialize is not called on the widget here, so the function has to return it ready for
        // use.
        if (CreateFunction function = theCreator->findCreator(type, name))
            return function(node, parm, state);
    }
    return createDefault(node, parm, state);
}

NP_Base *
NP_ParmCreator::createDefault(OP_Node *node, PRM_Base *parm, NP_State *state)
{
    const PRM_Decl *decl = parm ? parm->getDecl() : nullptr;
    // Hidden parameters end here without a message. A registered function is asked before this
    // test, so it can still give one a widget.
    if (!decl || (decl->getFlags() & PRM_FLAG_HIDDEN))
        return nullptr;
    const int code = decl->getUserType();
    int variant = 0;
    // The name serves first as the test for a known code. Code 18 lies within the table but has a
    // null name, so it ends at the same message as a code out of range.
    const char *name = getClassName(code, variant);
    if (!name)
    {
        OSprintf("Unknown user type %u\n", unsigned(code));
        return nullptr;
    }
    NP_Base *widget = nullptr;
    if (code == PRM_UI_BY_TYPE)
        widget = createByType(node, parm, state, *decl);
    else if (code == PRM_UI_CALLBACK && state && state->isEmbedded())
        widget = nullptr;
    else if (NP_Base *made = createByCode(node, parm, state, code))
        widget = made;
    else
        widget = standin(node, parm, state, name, variant);
    // Called once the object is fully constructed. Lists get their members in this step, which is
    // why NP_ParmColorEditor repeats it after deleting its children.
    if (widget)
        widget->initialize();
    return widget;
}

UI_Color *
NP_ParmCreator::getEyeDropperColor()
{
    // The creator keeps the colour, so the pointer is good only until stopCreator.
    return theCreator ? theCreator->myEyeDropperColor : nullptr;
}

const char *
NP_ParmCreator::getClassName(int widgetCode, int &variant)
{
    // Set before the range test, so the caller reads 0 for a refused code as well.
    variant = 0;
    // The code comes from a declaration and is used as an index, so both ends are tested: -1 and
    // 40 are refused, 0 and 39 are accepted.
    if (widgetCode < 0 || widgetCode >= theNumWidgetCodes)
        return nullptr;
    variant = theWidgetClasses[widgetCode].variant;
    return theWidgetClasses[widgetCode].name;
}
