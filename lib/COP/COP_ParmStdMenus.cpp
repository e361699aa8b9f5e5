#include "COP_ParmStd.h"

#include "UT_String.h"

#include <cmath>
#include <cstring>
#include <string>

namespace {

PRM_NameList *
menu(std::initializer_list<PRM_Name> items)
{
    return new PRM_NameList(items);
}

bool
isInt(const UT_Value &value)
{
    return value.getType() == UT_Value::INT;
}

// The number a value holds in the member of its own type; strings and
// undefined values hold none.
long long
wordOf(const UT_Value &value)
{
    switch (value.getType())
    {
    case UT_Value::INT: return value.getInt();
    case UT_Value::FLOAT: return (long long)value.getFloat();
    case UT_Value::BOOL: return value.getBool() ? 1 : 0;
    default: return 0;
    }
}

} // namespace

// ---------------------------------------------------------------- menus

PRM_NameList *
COP_ParmStd::buildMaskActionMenu()
{
    return menu({{"mix", "Mix"}, {"binary", "On/Off"}});
}

PRM_NameList *
COP_ParmStd::buildMaskChannelMenu()
{
    PRM_NameList *items = menu({{"channel1", "Red channel"},
                                {"channel2", "Green channel"},
                                {"channel3", "Blue channel"},
                                {"channel4", "Alpha channel"}});
    for (int n = 5; n <= 10; ++n)
        items->emplace_back(("channel" + std::to_string(n)).c_str(),
                            ("Channel " + std::to_string(n)).c_str());
    return items;
}

PRM_NameList *
COP_ParmStd::buildBitDepthMenu()
{
    return menu({{"8bit", "8 bit"}, {"16bit", "16 bit"}, {"32bit", "Float"}});
}

PRM_NameList *
COP_ParmStd::buildOutputChannelsMenu()
{
    return menu({{"alpha", "Alpha only"}, {"rgb", "RGB only"}, {"rgba", "RGB Alpha"}});
}

PRM_NameList *
COP_ParmStd::buildDataTypeMenu()
{
    return menu({{"int", "Integer"}, {"float", "Floating point"}});
}

PRM_NameList *
COP_ParmStd::buildBorderMenu(bool withNone)
{
    PRM_NameList *items = menu({{"hold", "Hold - Use edge value"},
                                {"black", "Black - Blend with global space"},
                                {"mirror", "Mirror - mirrors edges"}});
    if (withNone)
        items->emplace_back("none", "None - Do not process edges");
    return items;
}

PRM_NameList *
COP_ParmStd::buildFilterKernelMenu()
{
    return menu({{"box", "Box"},
                 {"triangle", "Triangle"},
                 {"quadratic", "Quadratic"},
                 {"cubic", "Cubic"},
                 {"catmull", "Catmull-Rom / Overhauser Spline"},
                 {"mitchell", "Mitchell"},
                 {"gaussian", "Gaussian"},
                 {"sinc", "Sinc (Windowed)"},
                 {"bessel", "Bessel (Windowed)"},
                 {"lanczos2", "Lanczos 2-lobe Sinc"},
                 {"lanczos3", "Lanczos 3-lobe Sinc"}});
}

PRM_NameList *
COP_ParmStd::buildWindowMenu()
{
    return menu({{"hann", "Hann"}, {"hamming", "Hamming"}, {"blackman", "Blackman"},
                 {"kaiser", "Kaiser"}});
}

PRM_NameList *
COP_ParmStd::buildTransformOrderMenu()
{
    return menu({{"srt", "Scale, Rotate, Translate"},
                 {"rst", "Rotate, Scale, Translate"},
                 {"tsr", "Translate, Scale, Rotate"},
                 {"trs", "Translate, Rotate, Scale"},
                 {"str", "Scale, Translate, Rotate"},
                 {"rts", "Rotate, Translate, Scale"}});
}

PRM_NameList *
COP_ParmStd::buildLuminanceModelMenu()
{
    return menu({{"film", "Film"}, {"ntsc", "NTSC"}, {"pal", "PAL"}});
}

void
COP_ParmStd::addChannelItems(PRM_NameList *list, int count)
{
    if (!list)
        return;
    if (count == 0)
        count = 4;
    int next = 1;
    if (count >= 3)
    {
        list->emplace_back("red", "Red channel");
        list->emplace_back("green", "Green channel");
        list->emplace_back("blue", "Blue channel");
        next = 4;
    }
    if (count >= 4)
    {
        list->emplace_back("alpha", "Alpha channel");
        next = 5;
    }
    for (int n = next; n <= count; ++n)
        list->emplace_back(("channel" + std::to_string(n)).c_str(),
                           ("Channel " + std::to_string(n)).c_str());
}

bool
COP_ParmStd::findMenuToken(const char *token, const PRM_NameList &list, int &index)
{
    for (size_t i = 0; i < list.size(); ++i)
    {
        const char *name = list[i].getName().buffer();
        if (token && name && *name && std::strcmp(name, token) == 0)
        {
            index = int(i);
            return true;
        }
    }
    index = int(list.size());
    return false;
}

// ---------------------------------------------------------------- converters

bool
COP_ParmStd::isOn(const UT_Value &value)
{
    return wordOf(value) != 0 ||
           (value.getType() == UT_Value::FLOAT && value.getFloat() != 0.0f);
}

int
COP_ParmStd::getChannelMask(const UT_Value &value)
{
    return int(wordOf(value));
}

int
COP_ParmStd::getChannelIndex(const UT_Value &value)
{
    return int(wordOf(value));
}

int
COP_ParmStd::getMaskMode(const UT_Value &value)
{
    if (!isInt(value))
        return 2;
    return value.getInt() == 1 ? 0 : 1;
}

int
COP_ParmStd::getBitDepth(const UT_Value &value)
{
    return isInt(value) && value.getInt() >= 0 && value.getInt() <= 2 ? value.getInt() : 3;
}

int
COP_ParmStd::getOutputChannels(const UT_Value &value)
{
    if (!isInt(value))
        return 0;
    return value.getInt() >= 0 && value.getInt() <= 2 ? value.getInt() : 2;
}

int
COP_ParmStd::isFloatDataType(const UT_Value &value)
{
    return isInt(value) && value.getInt() != 0 ? 1 : 0;
}

int
COP_ParmStd::getBorderMode(const UT_Value &value)
{
    if (!isInt(value))
        return 0;
    switch (value.getInt())
    {
    case 0: return 2;
    case 1: return 1;
    case 2: return 3;
    case 3: return 0;
    default: return 1;
    }
}

float
COP_ParmStd::getFloatValue(const UT_Value &value)
{
    switch (value.getType())
    {
    case UT_Value::FLOAT: return value.getFloat();
    case UT_Value::INT: return float(value.getInt());
    default: return 0.0f;
    }
}

float
COP_ParmStd::getFloatValue(const std::vector<UT_Value> &values, size_t i)
{
    return i < values.size() ? getFloatValue(values[i]) : 0.0f;
}

int
COP_ParmStd::scalePixels(float scale, int size)
{
    return int(std::floor(scale * float(size) + 0.5f));
}

int
COP_ParmStd::getFilterKernel(const UT_Value &value)
{
    if (!isInt(value))
        return 11;
    return value.getInt() >= 0 && value.getInt() <= 10 ? value.getInt() : 10;
}

int
COP_ParmStd::getWindow(const UT_Value &value)
{
    if (!isInt(value))
        return 4;
    return value.getInt() >= 0 && value.getInt() <= 3 ? value.getInt() : 0;
}

int
COP_ParmStd::getTransformOrder(const UT_Value &value)
{
    return isInt(value) && value.getInt() >= 0 && value.getInt() <= 5 ? value.getInt() : 0;
}

int
COP_ParmStd::getLuminanceModel(const UT_Value &value)
{
    return isInt(value) && value.getInt() >= 0 && value.getInt() <= 2 ? value.getInt() : 0;
}

UT_Value
COP_ParmStd::bitDepthFromBits(int bits)
{
    if (bits <= 8)
        return UT_Value(0);
    if (bits <= 16)
        return UT_Value(1);
    if (bits <= 32)
        return UT_Value(2);
    return UT_Value(0);
}

UT_Value
COP_ParmStd::bitDepthMenuValue(int code)
{
    return UT_Value(code >= 0 && code <= 2 ? code : 0);
}
