/*
 * Turns the parameters of a text node into one IM_Text operation that is laid out and ready to
 * draw. getImOp evaluates the parameters at the context's frame, expands the variables in the
 * text, converts sizes given as fractions into pixels, and lays the text out before placing it,
 * because the pivot depends on the size of the finished block. getTextSize goes through the node's
 * output step and asks the same kind of operation for its size. The parameter names used in define
 * must match the ones getImOp evaluates, or the evaluation fails and no operation is made.
 */
#include "COP_Text.h"

#include "COP_Error.h"
#include "COP_ParmStd.h"
#include "COP_Table.h"
#include "EXEC_ProcessList.h"
#include "EXEC_ProcessNode.h"
#include "IM_Text.h"
#include "OP_Creator.h"
#include "OP_Operator.h"
#include "OS_Directory.h"
#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "PREF_Group.h"
#include "PREF_Manager.h"
#include "UT_CharString.h"
#include "UT_PopupHelpEntry.h"
#include "UT_Value.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// Just the terminating null entry, so this node type brings no help texts of its own.
const UT_PopupHelpEntry theHelp[] = {
    {nullptr, nullptr, nullptr},
};

const double thePi = 3.14159265358979323846;

// Given to define as a function, so the path is worked out from the install directory instead of
// being a constant. A null install directory counts as an empty string, which leaves a path
// beginning with "/support".
UT_Value
defaultFont(const char *)
{
    std::string path = OS_Directory::getInstallDirectory() ? OS_Directory::getInstallDirectory()
                                                           : "";
    path += "/support/data/PS_fonts/DejaVuSans.ttf";
    return UT_Value(path.c_str());
}

// Rounds to the nearest int with halves going up: 2.5 gives 3 and -2.5 gives -2. Results beyond
// the range of int stop at its ends, since converting an out-of-range double to int is undefined.
int
roundToInt(double value)
{
    const double r = std::floor(value + 0.5);
    // Written as a negated test so that NaN, for which every ordering comparison is false, also
    // lands here; it then gives 0, the rest the smallest int.
    if (!(r > -2147483648.0))
        return r != r ? 0 : -2147483647 - 1;
    return r < 2147483647.0 ? int(r) : 2147483647;
}

} // namespace

COP_Text::COP_Text(const char *name, OP_Node *parent, OP_Operator *op)
    : COP_MaskSimple(name, parent, op, true)
{
}

COP_Text::~COP_Text() = default;

// Works in one pass from left to right and never scans what it has inserted, so a "$" inside a
// global's value is not expanded again. Null text gives an empty string.
std::string
COP_Text::expandText(const char *text, const UT_Frame &frame) const
{
    std::string out;
    if (!text)
        return out;
    const double rounded = std::floor(double(float(frame)) + 0.5);
    // NaN is replaced by 0 before the cast, because converting NaN to an integer is undefined.
    const long long f = rounded != rounded ? 0 : (long long)rounded;
    // The project's globals are looked up at most once per call, and only when a name other than a
    // frame variable turns up. The flag is separate from the pointer so that a failed lookup is
    // not repeated.
    const PREF_Group *globals = nullptr;
    bool globalsLooked = false;
    for (const char *p = text; *p;)
    {
        // "\$F" comes out as a plain "$F". A backslash at the very end has nothing to protect and
        // is copied like an ordinary character.
        if (*p == '\\' && p[1])
        {
            out += p[1];
            p += 2;
            continue;
        }
        if (*p != '$')
        {
            out += *p++;
            continue;
        }
        const char *start = ++p;
        // The name is the longest run of letters and digits, so "$F4x" asks for a global called
        // F4x, not for frame padding followed by x, while an underscore ends the name. The cast
        // matters because isalnum is undefined for negative char values.
        while (std::isalnum((unsigned char)*p))
            ++p;
        const std::string name(start, size_t(p - start));
        char number[64];
        if (name.empty())
            out += '$';
        else if (name == "F")
        {
            std::snprintf(number, sizeof(number), "%lld", f);
            out += number;
        }
        else if (name.size() == 2 && name[0] == 'F' && std::isdigit((unsigned char)name[1]))
        {
            // The digit is a minimum width: with "$F4" frame 12 gives "0012" and frame 12345 stays
            // "12345".
            std::snprintf(number, sizeof(number), "%0*lld", name[1] - '0', f);
            out += number;
        }
        else
        {
            if (!globalsLooked)
            {
                globalsLooked = true;
                if (PREF_Manager *prefs = PREF_Manager::get())
                {
                    UT_CharString path(getProjectName());
                    path.append("/Globals");
                    globals = prefs->findGroup(path.buffer());
                }
            }
            // Without the project's globals the name gives nothing; a name
            // they lack stays as written.
            if (!globals)
                continue;
            UT_CharString value;
            if (globals->findValue(name.c_str()) && globals->getString(name.c_str(), value))
                out += value.buffer() ? value.buffer() : "";
            else
                out += "$" + name;
        }
    }
    return out;
}

// The caller gets the finished operation, or null. Everything is evaluated before the operation is
// made, so the early returns have nothing to release.
IM_Op *
COP_Text::getImOp(const IM_Context &context)
{
    const UT_Frame frame = context.getFrame();
    int order = 0;
    std::vector<UT_Value> offset, scale, pivot, color;
    float rotate = 0.0f, opacity = 0.0f, charSize = 0.0f, kerning = 0.0f, leading = 0.0f;
    UT_CharString text, font;
    // The size checks belong to the evaluation: the code below indexes two entries of offset,
    // scale and pivot and five of color without testing again.
    if (!evalInt("order", order, frame) || !evalList("offset", offset, frame) ||
        offset.size() < 2 || !evalList("scale", scale, frame) || scale.size() < 2 ||
        !evalList("pivot", pivot, frame) || pivot.size() < 2 ||
        !evalFloat("rotate", rotate, frame) || !evalString("text", text, frame) ||
        !evalString("font", font, frame) || !evalList("color", color, frame) ||
        color.size() < 5 || !evalFloat("opacity", opacity, frame) ||
        !evalFloat("char_size", charSize, frame) || !evalFloat("kerning", kerning, frame) ||
        !evalFloat("leading", leading, frame))
    {
        addError(COP_Error::PARM_VALUE);
        return nullptr;
    }
    int action = 0, channel = 0, select = 31;
    int width = 0, height = 0;
    if (!getMaskSettings(action, channel, select, frame) || !getFullSize(width, height, context))
        return nullptr;

    // From here on each failing path must call decRef before it returns, or the operation leaks.
    auto *op = new IM_Text;
    op->setText(expandText(text.buffer(), frame).c_str());
    op->setFont(font.buffer() ? font.buffer() : "", "filemanager");
    // Horizontal and vertical sizes come from their own image sides: on a 2000 by 1000 image a
    // char_size of 0.05 gives 100 and 50 pixels. Kerning follows the width and leading the height
    // in the same way.
    op->setPixelSize(roundToInt(double(width) * charSize), roundToInt(double(height) * charSize));
    op->setLetterSpacing(roundToInt(double(width) * kerning));
    op->setLineSpacing(roundToInt(double(height) * leading));
    // A font that cannot be loaded has reported why; trying again when the
    // operation prepares would only repeat the messages.
    if (!op->layout())
    {
        IM_Op::decRef(op);
        return nullptr;
    }
    int blockWidth = 0, blockHeight = 0;
    // A block without a size puts the pivot at 0, 0 whatever the pivot parameter says.
    if (!op->getSize(blockWidth, blockHeight))
        blockWidth = blockHeight = 0;
    // The offset is a fraction of the image but the pivot just below is a fraction of the text
    // block, so the two must not share a multiplier. A pivot of 0.5 on a block 300 wide is 150
    // pixels.
    op->setPosition(float(width) * COP_ParmStd::getFloatValue(offset[0]),
                    float(height) * COP_ParmStd::getFloatValue(offset[1]));
    op->setPivot(float(blockWidth) * COP_ParmStd::getFloatValue(pivot[0]),
                 float(blockHeight) * COP_ParmStd::getFloatValue(pivot[1]));
    op->setScale(COP_ParmStd::getFloatValue(scale[0]), COP_ParmStd::getFloatValue(scale[1]));
    // The parameter is in degrees and is converted to radians here: 90 becomes about 1.571.
    op->setRotation(float(double(rotate) * thePi / 180.0));
    op->setFrame(IM_Region(width, height, 0, 0));
    std::vector<float> colour;
    for (size_t i = 0; i < 5; ++i)
        colour.push_back(COP_ParmStd::getFloatValue(color[i]));
    op->setColor(colour);
    op->setOpacity(opacity);
    op->setMaskMode(action);
    op->setMaskChannel(channel);
    op->setChannelMask(select);
    if (!op->prepare())
    {
        IM_Op::decRef(op);
        return nullptr;
    }
    return op;
}

// The step and its operation are reached through the local list, so only the two numbers leave
// this function, never a pointer. The cast gives null when the output step runs something other
// than an IM_Text, and the result is then false.
bool
COP_Text::getTextSize(const IM_Context &context, int &width, int &height)
{
    EXEC_ProcessList list;
    EXEC_ProcessNode *step = getOutputOp(context, list);
    auto *op = step ? dynamic_cast<IM_Text *>(step->getOp()) : nullptr;
    return op && op->layout() && op->getSize(width, height);
}

OP_Operator *
COP_Text::define()
{
    PRM_DeclList list;
    list.append(PRM_Decl(PRM_TYPE_STRING, 0, PRM_Name("text", "Text"),
                         PRM_DeclDefault("Frame:$F4"), PRM_DeclRange(), PRM_UI_BY_TYPE));
    list.append(PRM_Decl(PRM_TYPE_STRING, 0, PRM_Name("font", "Font"),
                         PRM_DeclDefault(&defaultFont), PRM_DeclRange(), PRM_UI_BY_TYPE));
    list.append(PRM_Decl(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE | PRM_FLAG_WIDTH_RELATIVE,
                         PRM_Name("char_size", "Char Size"), PRM_DeclDefault(0.05f),
                         PRM_DeclRange(UT_Value(0.0f), UT_Value(0.2f), true, false),
                         PRM_UI_BY_TYPE));
    list.append(PRM_Decl(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE | PRM_FLAG_WIDTH_RELATIVE,
                         PRM_Name("kerning", "Extra Kerning"), PRM_DeclDefault(0.0f),
                         PRM_DeclRange(UT_Value(0.0f), UT_Value(0.05f), true, false),
                         PRM_UI_BY_TYPE));
    list.append(PRM_Decl(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE | PRM_FLAG_WIDTH_RELATIVE,
                         PRM_Name("leading", "Extra Leading"), PRM_DeclDefault(0.0f),
                         PRM_DeclRange(UT_Value(0.0f), UT_Value(0.05f), true, false),
                         PRM_UI_BY_TYPE));
    list.addColorGroup(0x8001, 5, PRM_Name("color", "Render Color"), PRM_DeclDefault(1.0f),
                       PRM_DeclRange(), PRM_UI_COLOR_EDITOR);
    list.append(PRM_Decl(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE, PRM_Name("opacity", "Opacity"),
                         PRM_DeclDefault(1.0f),
                         PRM_DeclRange(UT_Value(0.0f), UT_Value(1.0f), true, true),
                         PRM_UI_BY_TYPE));
    // The parameter holds an item's position in this list, so the default 0 is "srt"; moving items
    // would change what stored values mean.
    auto *orders = new PRM_NameList;
    orders->push_back(PRM_Name("srt", "Scale, Rotate, Translate"));
    orders->push_back(PRM_Name("rst", "Rotate, Scale, Translate"));
    orders->push_back(PRM_Name("tsr", "Translate, Scale, Rotate"));
    orders->push_back(PRM_Name("trs", "Translate, Rotate, Scale"));
    orders->push_back(PRM_Name("str", "Scale, Translate, Rotate"));
    orders->push_back(PRM_Name("rts", "Rotate, Translate, Scale"));
    list.append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("order", "Order"), PRM_DeclDefault(0),
                         orders, PRM_UI_MENU));
    list.append(PRM_Decl(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE, PRM_Name("rotate", "Rotate"),
                         PRM_DeclDefault(0.0f),
                         PRM_DeclRange(UT_Value(0.0f), UT_Value(360.0f), false, false),
                         PRM_UI_BY_TYPE));
    // A scale is a factor, not a size relative to the image.
    list.addGroup(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE, PRM_FLAG_SIDE_BY_SIDE,
                  PRM_Name("scale", "Scale"),
                  {PRM_Name("width", "Width"), PRM_Name("height", "Height")},
                  std::vector<PRM_DeclDefault>{PRM_DeclDefault(1.0f), PRM_DeclDefault(1.0f)},
                  PRM_DeclRange(), PRM_UI_SIZE_LIST, PRM_UI_NUMBER);
    list.addXY(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE, PRM_Name("offset", "Translate"),
               {PRM_DeclDefault(0.0f), PRM_DeclDefault(0.0f)}, PRM_DeclRange());
    list.addGroup(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE, PRM_FLAG_SIDE_BY_SIDE,
                  PRM_Name("pivot", "Pivot"), {PRM_Name("x", "X"), PRM_Name("y", "Y")},
                  std::vector<PRM_DeclDefault>{PRM_DeclDefault(0.5f), PRM_DeclDefault(0.5f)},
                  PRM_DeclRange(), PRM_UI_STATIC_LIST, PRM_UI_NUMBER);
    COP_MaskSimple::addParms(&list, true, true, 31);
    return new OP_Operator("text", "Text", &list, theHelp, "COP_Text", 1, 2, 1, 1, 0);
}

OP_Node *
COP_Text::create(const char *name, OP_Node *parent, OP_Operator *op)
{
    return new COP_Text(name, parent, op);
}

void
COP_Text::registerType()
{
    if (COP_Table *table = COP_Table::get())
        table->add(new OP_Creator(&COP_Text::create, &COP_Text::define, nullptr));
}
