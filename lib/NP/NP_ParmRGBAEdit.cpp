/*
 * Builds the slider row for one colour component. createFeels takes the ends from the declared
 * range and the look from the parameter's name, then hands the slider to buildValueRow, which
 * places it beside the label. The slider and the widget share one UI value, so that value has to
 * be set before the slider is made.
 */
#include "NP_ParmRGBAEdit.h"

#include "OS_Printf.h"
#include "PRM_Base.h"
#include "PRM_Decl.h"
#include "PRM_DeclRange.h"
#include "SI_Looks.h"
#include "SI_ValueSlider.h"
#include "UI_Value.h"
#include "UT_CharString.h"

#include <cctype>
#include <cstring>
#include <typeinfo>

namespace {

// Integer ends are read through getInt and widened, so a declared 255 becomes 255.0.
float
rangeEnd(const UT_Value &value)
{
    return value.getType() == UT_Value::INT ? float(value.getInt()) : value.getFloat();
}

} // namespace

NP_ParmRGBAEdit::~NP_ParmRGBAEdit() = default;

// The match is exact and case-sensitive: "Red" falls to 33, as a null name does.
int
NP_ParmRGBAEdit::lookKindOf(const char *name)
{
    if (!name)
        return 33;
    if (std::strcmp(name, "red") == 0)
        return 30;
    if (std::strcmp(name, "green") == 0)
        return 31;
    if (std::strcmp(name, "blue") == 0)
        return 32;
    return 33;
}

const char *
NP_ParmRGBAEdit::className(const UI_Feel *row)
{
    if (!row)
        return "NULL CLASS";
    // The compiler's name of a class outside any namespace is its length
    // followed by the name: the digits go.
    const char *name = typeid(*row).name();
    // The cast matters because isdigit is undefined for a negative char.
    while (std::isdigit(static_cast<unsigned char>(*name)))
        ++name;
    return name;
}

UI_Feel *
NP_ParmRGBAEdit::createFeels(int column, NP_Base *owner, bool flat, bool noAligned)
{
    setUIValue(new UI_Value(0.0f));
    UT_CharString label;
    getParmLabel(label);
    // These ends hold when no range is declared.
    float low = 0.0f, high = 1.0f;
    if (getDecl() && getDecl()->getRange())
    {
        low = rangeEnd(getDecl()->getRange()->getMin());
        high = rangeEnd(getDecl()->getRange()->getMax());
    }
    const int kind = lookKindOf(getDecl() ? getDecl()->getName().buffer() : nullptr);
    SI_Looks *looks = SI_Looks::get();
    auto *slider = new SI_ValueSlider(nullptr, nullptr, looks ? looks->getLook(kind) : nullptr,
                                      getUIValue(), 0, low, high, false);
    UI_Feel *top = buildValueRow(slider, label.buffer(), column, owner, flat, noAligned);
    if (!top)
        OSprintf("It ain't no si value_slider.... '%s'\n", className(top));
    return top;
}
