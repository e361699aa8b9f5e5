/*
 * Collects the operands and instructions that the emitter later turns into machine code. An
 * operand is known by its index in myOperands, so entries are added but never removed or
 * reordered. A caller declares a function, adds its parameters and locals, then puts its
 * instructions between beginFunction and endFunction. Operands are tested as instructions are
 * added; a failed test sets myFailed, which nothing here clears, so a caller can go on building
 * and ask hasFailed once at the end.
 */
#include "IM_PixmathCodeBuilder.h"

typedef IM_PixmathInstruction Ins;
typedef IM_PixmathOperand Opd;
typedef IM_PixmathValue Val;

// The first operand is number 0, which leaves -1 free to mean no operand. Growing the table can
// move it, so no reference into myOperands may be held across this call.
int
IM_PixmathCodeBuilder::add(int cls, const IM_PixmathValue &value, const char *label)
{
    IM_PixmathOperand operand;
    operand.myClass = cls;
    operand.myValue = value;
    operand.setLabel(label ? label : "unknown");
    myOperands.push_back(operand);
    return int(myOperands.size() - 1);
}

int
IM_PixmathCodeBuilder::addGlobal(const IM_PixmathValue &value, const char *label)
{
    return add(Opd::GLOBAL, value, label);
}

int
IM_PixmathCodeBuilder::addConstant(const IM_PixmathValue &value, const char *label)
{
    return add(Opd::CONSTANT, value, label);
}

// The ADDRESS type sets an outside routine apart from a function of the program: both have class
// FUNCTION, but TEST_ROUTINE accepts only this one.
int
IM_PixmathCodeBuilder::addExternal(const void *address, const char *label)
{
    return add(Opd::FUNCTION, Val::address(address), label);
}

// The value is the index of the function's BEGIN, and 0xFFFFFFFF means not begun, for which the
// emitter makes no code. The emitter gives each parameter and local to the function declared last
// before it, so add them after this call and before the next declaration.
int
IM_PixmathCodeBuilder::declareFunction(const char *label)
{
    return add(Opd::FUNCTION, Val::uint32(0xFFFFFFFFu), label);
}

int
IM_PixmathCodeBuilder::addParameter(int type, const char *label)
{
    IM_PixmathValue v;
    v.setType(type);
    return add(Opd::PARAMETER, v, label);
}

int
IM_PixmathCodeBuilder::addLocal(int type, const char *label)
{
    IM_PixmathValue v;
    v.setType(type);
    return add(Opd::LOCAL, v, label);
}

// Jumps may name a label before it is placed. The null POINTER is not its position but gives it
// the type that TEST_LABEL asks for.
int
IM_PixmathCodeBuilder::addLabel(const char *label)
{
    return add(Opd::LABEL, Val::pointer(nullptr), label);
}

bool
IM_PixmathCodeBuilder::checkOperand(int number, Test test, int like)
{
    bool pass = false;
    if (test == TEST_NONE)
        pass = number == -1;
    else if (isOperand(number))
    {
        const IM_PixmathOperand &o = myOperands[size_t(number)];
        int type = o.myValue.getType();
        // Labels and functions hold nothing that an instruction can compute with, and an ADDRESS
        // serves only as a call target.
        bool value = o.myClass != Opd::LABEL && o.myClass != Opd::FUNCTION && type != Val::ADDRESS;
        switch (test)
        {
        case TEST_WRITABLE:
            pass = (o.myClass == Opd::GLOBAL || o.myClass == Opd::LOCAL ||
                    o.myClass == Opd::PARAMETER) && type != Val::ADDRESS;
            break;
        case TEST_VALUE:
        case TEST_ADDEND:
            pass = value;
            break;
        case TEST_NUMERIC:
            pass = value && type != Val::POINTER;
            break;
        case TEST_INTEGER:
            pass = value && type != Val::POINTER && type != Val::FLOAT;
            break;
        case TEST_COUNT:
            pass = value && type == Val::UINT8;
            break;
        case TEST_POINTER:
            pass = value && type == Val::POINTER;
            break;
        case TEST_ROUTINE:
            pass = o.myClass == Opd::FUNCTION && type == Val::ADDRESS;
            break;
        case TEST_LABEL:
            pass = o.myClass == Opd::LABEL && type == Val::POINTER;
            break;
        case TEST_NONE:
            break;
        }
        if (pass && isOperand(like))
        {
            int likeType = getType(like);
            // A pointer moves by an INT32 offset, so POINTER then INT32 passes and two POINTERs
            // fail. The pointer must come first: INT32 then POINTER fails the equality test below.
            if (test == TEST_ADDEND && likeType == Val::POINTER)
                pass = type == Val::INT32;
            else
                pass = type == likeType;
        }
    }
    if (!pass)
        myFailed = true;
    return pass;
}

// If c names an operand, it must be writable and of like's type; any other number is replaced by a
// new local of that type. Callers test their sources first, so bad sources leave no unused
// temporary behind.
bool
IM_PixmathCodeBuilder::resultOperand(int &c, int like)
{
    if (!isOperand(like))
    {
        myFailed = true;
        return false;
    }
    if (isOperand(c))
    {
        const IM_PixmathOperand &o = myOperands[size_t(c)];
        bool pass = o.myValue.getType() == getType(like) &&
                    (o.myClass == Opd::GLOBAL || o.myClass == Opd::LOCAL ||
                     o.myClass == Opd::PARAMETER);
        if (!pass)
            myFailed = true;
        return pass;
    }
    c = addLocal(getType(like), "temporary");
    return true;
}

void
IM_PixmathCodeBuilder::append(int opcode, int a, int b, int c)
{
    IM_PixmathInstruction ins;
    ins.myOpcode = opcode;
    ins.myA = a;
    ins.myB = b;
    ins.myC = c;
    myInstructions.push_back(ins);
}

// The record keeps the destination, or the only operand of a jump, PLACE or RETURN, in myC: a MOVE
// from 3 to 7 is passed as (3, 7, -1) and stored as (3, -1, 7). A result of -1 is no sign of
// failure, since NOP, PLACE, jumps and RETURN give it on success too.
int
IM_PixmathCodeBuilder::addInstruction(int opcode, int a, int b, int c)
{
    bool known = opcode == Ins::NOP || (opcode >= Ins::MOVE && opcode <= Ins::STORE) ||
                 (opcode >= Ins::PLACE && opcode <= Ins::JUMP_LT) || opcode == Ins::RETURN;
    if (!known)
        return -1;
    if (myCurrentFunction < 0)
        myFailed = true;

    switch (opcode)
    {
    case Ins::NOP:
        if (!checkOperand(a, TEST_NONE) || !checkOperand(b, TEST_NONE) || !checkOperand(c, TEST_NONE))
            return -1;
        append(opcode, -1, -1, -1);
        return -1;
    case Ins::MOVE:
        // The two types are not compared, because a MOVE is also how a value is converted.
        if (!checkOperand(a, TEST_VALUE) || !checkOperand(b, TEST_WRITABLE) || !checkOperand(c, TEST_NONE))
            return -1;
        append(opcode, a, -1, b);
        return b;
    case Ins::SHIFT_RIGHT:
    case Ins::SHIFT_LEFT:
        if (!checkOperand(a, TEST_INTEGER) || !checkOperand(b, TEST_COUNT) || !resultOperand(c, a))
            return -1;
        append(opcode, a, b, c);
        return c;
    case Ins::AND:
    case Ins::OR:
    case Ins::XOR:
    case Ins::MOD:
        if (!checkOperand(a, TEST_INTEGER) || !checkOperand(b, TEST_INTEGER, a) || !resultOperand(c, a))
            return -1;
        append(opcode, a, b, c);
        return c;
    case Ins::NOT:
        if (!checkOperand(a, TEST_INTEGER) || !resultOperand(b, a))
            return -1;
        append(opcode, a, -1, b);
        return b;
    case Ins::ADD:
    case Ins::SUB:
        if (!checkOperand(a, TEST_ADDEND) || !checkOperand(b, TEST_ADDEND, a) || !resultOperand(c, a))
            return -1;
        append(opcode, a, b, c);
        return c;
    case Ins::MUL:
    case Ins::DIV:
        if (!checkOperand(a, TEST_NUMERIC) || !checkOperand(b, TEST_NUMERIC, a) || !resultOperand(c, a))
            return -1;
        append(opcode, a, b, c);
        return c;
    case Ins::NEGATE:
        if (!checkOperand(a, TEST_NUMERIC) || !resultOperand(b, a) || !checkOperand(c, TEST_NONE))
            return -1;
        append(opcode, a, -1, b);
        return b;
    case Ins::LOAD:
        if (!checkOperand(a, TEST_POINTER) || !checkOperand(b, TEST_WRITABLE) || !checkOperand(c, TEST_NONE))
            return -1;
        append(opcode, a, -1, b);
        return b;
    case Ins::STORE:
        if (!checkOperand(a, TEST_VALUE) || !checkOperand(b, TEST_POINTER) || !checkOperand(c, TEST_NONE))
            return -1;
        // Here myC is read, not written: it holds the pointer that the value is stored through.
        append(opcode, a, -1, b);
        return b;
    case Ins::PLACE:
    case Ins::JUMP:
        if (!checkOperand(a, TEST_LABEL) || !checkOperand(b, TEST_NONE) || !checkOperand(c, TEST_NONE))
            return -1;
        append(opcode, -1, -1, a);
        return -1;
    case Ins::JUMP_EQ:
    case Ins::JUMP_NE:
    case Ins::JUMP_GE:
    case Ins::JUMP_GT:
    case Ins::JUMP_LE:
    case Ins::JUMP_LT:
        if (!checkOperand(a, TEST_NUMERIC) || !checkOperand(b, TEST_NUMERIC, a) || !checkOperand(c, TEST_LABEL))
            return -1;
        append(opcode, a, b, c);
        return -1;
    case Ins::RETURN:
        if (a != -1 && (!checkOperand(a, TEST_VALUE) || !checkOperand(b, TEST_NONE) ||
                        !checkOperand(c, TEST_NONE)))
            return -1;
        append(opcode, -1, -1, a);
        return -1;
    default:
        return -1;
    }
}

// The CALL record holds the routine, the argument count and the result, and one ARGUMENT record
// per argument follows in order. Argument types are not compared with the routine, whose signature
// is not known here, so the caller must convert them first.
int
IM_PixmathCodeBuilder::addCall(int routine, const std::vector<int> &arguments, int result)
{
    if (!checkOperand(routine, TEST_ROUTINE) || (result != -1 && !checkOperand(result, TEST_WRITABLE)))
    {
        myFailed = true;
        return result;
    }
    if (myCurrentFunction < 0)
        myFailed = true;
    append(Ins::CALL, routine, int(arguments.size()), result);
    for (int argument : arguments)
    {
        if (checkOperand(argument, TEST_VALUE))
            append(Ins::ARGUMENT, -1, -1, argument);
    }
    return result;
}

// Types must match exactly, as nothing is converted here: a BILINEAR read of UINT8 channels needs
// INT32, FLOAT, FLOAT, INT32 and a FLOAT result. myB holds the channel type, not an operand
// number. The emitter finds image and row by their position after the instruction, so the ARGUMENT
// records must follow directly and in order.
int
IM_PixmathCodeBuilder::addPixel(int opcode, int images, int type, const std::vector<int> &arguments,
                                int result)
{
    bool ok = (opcode == Ins::GET_PIXEL || opcode == Ins::BILINEAR || opcode == Ins::SET_PIXEL) &&
              (type == Val::UINT8 || type == Val::UINT16 || type == Val::FLOAT) &&
              arguments.size() == 4 && myCurrentFunction >= 0 && checkOperand(images, TEST_POINTER);
    // The types of the arguments, then of the result (-1 for none).
    const int sample = type == Val::FLOAT ? Val::FLOAT : Val::INT32;
    int types[5] = {Val::INT32, Val::INT32, Val::INT32, Val::INT32, sample};
    if (opcode == Ins::BILINEAR)
        types[1] = types[2] = types[4] = Val::FLOAT;
    if (opcode == Ins::SET_PIXEL)
    {
        types[3] = sample;
        types[4] = -1;
    }
    for (size_t k = 0; ok && k < arguments.size(); ++k)
        ok = checkOperand(arguments[k], TEST_VALUE) && getType(arguments[k]) == types[k];
    if (ok)
        ok = types[4] < 0 ? result == -1
                          : checkOperand(result, TEST_WRITABLE) && getType(result) == types[4];
    if (!ok)
    {
        myFailed = true;
        return result;
    }
    append(opcode, images, type, result);
    for (int argument : arguments)
        append(Ins::ARGUMENT, -1, -1, argument);
    return result;
}

void
IM_PixmathCodeBuilder::beginFunction(int function)
{
    if (!isOperand(function) || myOperands[size_t(function)].myClass != Opd::FUNCTION ||
        myCurrentFunction >= 0)
    {
        myFailed = true;
        return;
    }
    // Read before the append, the size is the index BEGIN is about to get: after 12 instructions
    // the value is 12 and entry 12 is the BEGIN, which the emitter checks.
    myOperands[size_t(function)].myValue = Val::uint32(uint32_t(myInstructions.size()));
    append(Ins::BEGIN, -1, -1, -1);
    myCurrentFunction = function;
}

// The emitter scans from BEGIN to the next END and refuses a function without one. Ending also
// allows the next beginFunction, as functions cannot nest.
void
IM_PixmathCodeBuilder::endFunction()
{
    if (myCurrentFunction < 0)
    {
        myFailed = true;
        return;
    }
    append(Ins::END, -1, -1, -1);
    myCurrentFunction = -1;
}

void
IM_PixmathCodeBuilder::placeLabel(int label)
{
    if (!isOperand(label) || myOperands[size_t(label)].myClass != Opd::LABEL || myCurrentFunction < 0)
    {
        myFailed = true;
        return;
    }
    myOperands[size_t(label)].myValue = Val::pointer(nullptr);
    addInstruction(Ins::PLACE, label, -1, -1);
}
