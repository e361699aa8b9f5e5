/*
 * Builds the argument part of a message text by appending to a string that the writer only refers
 * to, so the text grows in place and must outlive the writer. Numbers and booleans are turned into
 * text first and pass through word(), which adds the separating blank. The methods here return the
 * writer itself, so a whole argument list can be chained in one expression.
 */
#include "MSG_WordWriter.h"

#include "MSG_Address.h"
#include "UT_CharString.h"
#include "UT_Frame.h"
#include "UT_String.h"
#include "UT_Value.h"

MSG_WordWriter &
MSG_WordWriter::word(const char *text)
{
    myOut.append(' ');
    if (text)
        myOut.append(text);
    return *this;
}

MSG_WordWriter &
MSG_WordWriter::braced(const char *text)
{
    // A null text still leaves an empty pair, " {}", so the argument keeps its place among the
    // words.
    myOut.append(" {");
    if (text)
        myOut.append(text);
    myOut.append('}');
    return *this;
}

MSG_WordWriter &
MSG_WordWriter::raw(const char *text)
{
    if (text)
        myOut.append(text);
    return *this;
}

MSG_WordWriter &
MSG_WordWriter::uint(unsigned value)
{
    return word(UTuintToText(value));
}

MSG_WordWriter &
MSG_WordWriter::integer(int value)
{
    return word(UTintToText(value));
}

MSG_WordWriter &
MSG_WordWriter::real(float value)
{
    return word(UTfloatToText(value));
}

MSG_WordWriter &
MSG_WordWriter::boolean(bool value)
{
    return word(UTboolToText(value));
}

MSG_WordWriter &
MSG_WordWriter::frame(const UT_Frame &value)
{
    myOut.append(' ');
    value.toString(myOut);
    return *this;
}

MSG_WordWriter &
MSG_WordWriter::address(const MSG_Address &value)
{
    myOut.append(' ');
    value.getName(myOut);
    return *this;
}

MSG_WordWriter &
MSG_WordWriter::value(const UT_Value &value, bool withType)
{
    myOut.append(' ');
    value.toString(myOut, withType);
    return *this;
}

MSG_WordWriter &
MSG_WordWriter::bracedValue(const UT_Value &value, bool withType)
{
    myOut.append(" {");
    value.toString(myOut, withType);
    myOut.append('}');
    return *this;
}
