#ifndef MSG_WordWriter_h
#define MSG_WordWriter_h

class MSG_Address;
class UT_CharString;
class UT_Frame;
class UT_Value;

// Writes the arguments of a message text after its sub-type name: each
// append puts one blank and then the argument, so a text reads
// "name arg {arg} arg". Numbers are decimal, floats "%g", booleans "true"
// or "false", frames with eight decimals, addresses by name (or number).
class MSG_WordWriter
{
public:
    explicit MSG_WordWriter(UT_CharString &out) : myOut(out) {}

    UT_CharString &getText() { return myOut; }

    // " " text; null writes the blank alone.
    MSG_WordWriter &word(const char *text);
    // " {" text "}": one word however many blanks the text holds.
    MSG_WordWriter &braced(const char *text);
    // The text exactly as given, without a blank.
    MSG_WordWriter &raw(const char *text);
    MSG_WordWriter &uint(unsigned value);
    MSG_WordWriter &integer(int value);
    MSG_WordWriter &real(float value);
    MSG_WordWriter &boolean(bool value);
    MSG_WordWriter &frame(const UT_Frame &value);
    MSG_WordWriter &address(const MSG_Address &value);
    // The value's text, after its type name and a blank when withType.
    MSG_WordWriter &value(const UT_Value &value, bool withType);
    // " {" value text "}".
    MSG_WordWriter &bracedValue(const UT_Value &value, bool withType);

private:
    UT_CharString &myOut;
};

#endif
