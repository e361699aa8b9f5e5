/*
 * Implements the functions expressions call by name and the single registry that owns them. Most
 * built-ins derive from a shared shape whose evaluate checks and converts the arguments, hands
 * plain numbers to the subclass, and stores the answer; on bad arguments it reports the subclass's
 * message and leaves the result alone. start() builds the registry, adding the built-ins and then
 * whatever the plug-in loader makes, and raises the generation number; stop() raises it again and
 * destroys everything. The registry pointer is plain shared state, so neither may overlap with
 * lookups in other threads.
 */
#include "XPR_Functions.h"

#include "XPR_ExprNode.h"
#include "XPR_Function.h"

#include "UT_Random.h"
#include "UT_Value.h"

#include <cmath>
#include <iterator>

namespace {

XPR_Functions *theFunctions = nullptr;
// Kept across stop(), so a later start() calls the same loader again. It is read only while a
// registry is being loaded, so it must be set before start() to take effect there.
XPR_Functions::PluginLoader thePluginLoader = nullptr;

// Angles of the trigonometric functions are in degrees.
const float thePi = 3.1415927f;
// Multiplies first, then divides: 180 gives about 3.14159 and 90 about 1.5708. As pi is rounded to
// a float, sin(180) comes out as a tiny nonzero number and should not be compared with 0 exactly.
float toRadians(float degrees) { return degrees * thePi / 180.0f; }
float toDegrees(float radians) { return radians * 180.0f / thePi; }

// --- Shapes shared by the built-ins ---------------------------------------

// One number in, a float out.
class XPR_OneNumber : public XPR_Function
{
public:
    int getNumArgs() const override { return 1; }
    // An int or bool argument is widened to float first, so the answer is a float even for whole
    // input: abs(-3) stores 3.0, not 3.
    bool evaluate(const std::vector<UT_Value> &args, UT_Value &result) override
    {
        float x;
        if (args.size() != 1 || !getFloatArg(args[0], x))
        {
            error(message());
            return false;
        }
        XPR_ExprNode::store(result, compute(x));
        return true;
    }

protected:
    virtual const char *message() const = 0;
    virtual float compute(float x) const = 0;
};

// Two numbers in, a float out.
class XPR_TwoNumbers : public XPR_Function
{
public:
    int getNumArgs() const override { return 2; }
    bool evaluate(const std::vector<UT_Value> &args, UT_Value &result) override
    {
        float x, y;
        if (args.size() != 2 || !getFloatArg(args[0], x) || !getFloatArg(args[1], y))
        {
            error(message());
            return false;
        }
        XPR_ExprNode::store(result, compute(x, y));
        return true;
    }

protected:
    virtual const char *message() const = 0;
    virtual float compute(float x, float y) const = 0;
};

// A fixed count of numbers in; an int out when every argument is an
// integer, else a float.
class XPR_IntOrFloat : public XPR_Function
{
public:
    bool evaluate(const std::vector<UT_Value> &args, UT_Value &result) override
    {
        // The subclass sets the count. It must not exceed 3, the size of iv and fv below; a
        // function with more arguments needs larger arrays.
        size_t n = size_t(getNumArgs());
        if (args.size() != n)
        {
            error(message());
            return false;
        }
        int iv[3];
        float fv[3];
        bool ints = true;
        // One argument that is not an integer ends this loop and sends the whole call down the
        // float path. For clamp(5, 0, 2.5) the third argument stops it, all three are read again
        // as floats, and the result is 2.5.
        for (size_t i = 0; i < n && ints; ++i)
            ints = getIntArg(args[i], iv[i]);
        if (ints)
        {
            // Integers do not pass through float, which would lose digits above 16777216:
            // max(16777217, 1) stays 16777217. Bools count as integers here, so max(true, 0) gives
            // the int 1.
            XPR_ExprNode::store(result, computeInt(iv));
            return true;
        }
        for (size_t i = 0; i < n; ++i)
            if (!getFloatArg(args[i], fv[i]))
            {
                error(message());
                return false;
            }
        XPR_ExprNode::store(result, computeFloat(fv));
        return true;
    }

protected:
    virtual const char *message() const = 0;
    virtual int computeInt(const int *v) const = 0;
    virtual float computeFloat(const float *v) const = 0;
};

// --- The built-ins ----------------------------------------------------------

class XPR_Abs final : public XPR_OneNumber
{
public:
    const char *getName() const override { return "abs"; }
    const char *getHelp() const override { return "abs( x ) : Return the absolute value of x"; }
protected:
    const char *message() const override { return "abs() requires a number"; }
    float compute(float x) const override { return std::fabs(x); }
};

class XPR_Acos final : public XPR_OneNumber
{
public:
    const char *getName() const override { return "acos"; }
    const char *getHelp() const override
    { return "acos( x ) : Return the trigonomentric arccosine of x"; }
protected:
    const char *message() const override { return "acos() requires a number"; }
    // The angle of the point (x, sqrt(1 - x*x)) on the unit circle, from 0 to 180 degrees. For x =
    // 0.5 the root is about 0.866 and the angle 60. Outside -1 to 1 the root, and so the result,
    // is NaN, and the call still counts as successful.
    float compute(float x) const override
    { return toDegrees(std::atan2(std::sqrt(1.0f - x * x), x)); }
};

class XPR_Asin final : public XPR_OneNumber
{
public:
    const char *getName() const override { return "asin"; }
    const char *getHelp() const override
    { return "asin( x ) : Return the trigonometric arcsine of x"; }
protected:
    const char *message() const override { return "asin() requires a number"; }
    // The same point as in acos() with its coordinates swapped, which gives -90 to 90 degrees: x =
    // 0.5 gives 30.
    float compute(float x) const override
    { return toDegrees(std::atan2(x, std::sqrt(1.0f - x * x))); }
};

class XPR_Atan final : public XPR_OneNumber
{
public:
    const char *getName() const override { return "atan"; }
    const char *getHelp() const override
    { return "atan( x ) : Return the trigonometric arctangent of x"; }
protected:
    const char *message() const override { return "atan() requires a number"; }
    // The second argument is a positive constant, which holds the answer between -90 and 90
    // degrees; x = 1 gives 45.
    float compute(float x) const override { return toDegrees(std::atan2(x, 1.0f)); }
};

class XPR_Atan2 final : public XPR_TwoNumbers
{
public:
    const char *getName() const override { return "atan2"; }
    const char *getHelp() const override
    { return "atan2( x, y ) : Return the trigonometric arctangent of y/x"; }
protected:
    const char *message() const override { return "atan2() requires two numbers"; }
    float compute(float x, float y) const override { return toDegrees(std::atan2(x, y)); }
};

class XPR_Ceil final : public XPR_OneNumber
{
public:
    const char *getName() const override { return "ceil"; }
    const char *getHelp() const override
    { return "ceil( x ) :  Return the smallest integer larger than x"; }
protected:
    const char *message() const override { return "ceil() requires a number"; }
    // Upwards, as the help text says.
    float compute(float x) const override { return std::ceil(x); }
};

class XPR_Clamp final : public XPR_IntOrFloat
{
public:
    int getNumArgs() const override { return 3; }
    const char *getName() const override { return "clamp"; }
    const char *getHelp() const override
    { return "clamp( x, y, z ) : Clamp x between the minumum (y) and maximum (z)"; }
protected:
    const char *message() const override { return "clamp() requires 3 numbers"; }
    // The lower bound is tested first, so it wins when the bounds are crossed: clamp(5, 10, 0)
    // gives 10.
    int computeInt(const int *v) const override
    { return v[0] < v[1] ? v[1] : v[0] > v[2] ? v[2] : v[0]; }
    float computeFloat(const float *v) const override
    { return v[0] < v[1] ? v[1] : v[0] > v[2] ? v[2] : v[0]; }
};

// Chooses between values that have already been computed: a and b both arrive evaluated, so the
// one not chosen has been worked out too. The chosen value is copied whole, so the result may be a
// string as well as a number.
class XPR_Cond final : public XPR_Function
{
public:
    int getNumArgs() const override { return 3; }
    const char *getName() const override { return "if"; }
    const char *getHelp() const override
    { return "if( cond, a, b ) : if cond is true, returns a, otherwise b"; }
    bool evaluate(const std::vector<UT_Value> &args, UT_Value &result) override
    {
        bool cond;
        if (args.size() != 3 || !getBoolArg(args[0], cond))
            return false;
        result = args[cond ? 1 : 2];
        return true;
    }
};

class XPR_Cos final : public XPR_OneNumber
{
public:
    const char *getName() const override { return "cos"; }
    const char *getHelp() const override
    { return "cos( x ) : Return the trigonometric cosine of x"; }
protected:
    const char *message() const override { return "cos() requires a number"; }
    float compute(float x) const override { return std::cos(toRadians(x)); }
};

class XPR_CosH final : public XPR_OneNumber
{
public:
    const char *getName() const override { return "cosh"; }
    const char *getHelp() const override
    { return "cosh( x ) : Return the hyperbolic cosine of x"; }
protected:
    const char *message() const override { return "cosh() requires a number"; }
    float compute(float x) const override
    {
        // One exponential serves both terms, as 1/e equals exp(-x). For x = 0, e is 1 and the
        // result is (1 + 1) * 0.5 = 1. Here x is a plain number, not degrees.
        float e = std::exp(x);
        return (e + 1.0f / e) * 0.5f;
    }
};

class XPR_Deg final : public XPR_OneNumber
{
public:
    const char *getName() const override { return "deg"; }
    const char *getHelp() const override { return "deg( x ) : Convert value x to degrees"; }
protected:
    const char *message() const override { return "deg() requires a number"; }
    float compute(float x) const override { return toDegrees(x); }
};

class XPR_Exp final : public XPR_OneNumber
{
public:
    const char *getName() const override { return "exp"; }
    const char *getHelp() const override
    { return "exp( x ) : Returns the value of e raised to the power of x"; }
protected:
    const char *message() const override { return "exp() requires a number"; }
    float compute(float x) const override { return std::exp(x); }
};

class XPR_Floor final : public XPR_OneNumber
{
public:
    const char *getName() const override { return "floor"; }
    const char *getHelp() const override
    { return "floor( x ) : Return the largest integer smaller than x"; }
protected:
    const char *message() const override { return "floor() requires a number"; }
    // Rounds towards minus infinity, unlike trunc(): floor(-1.5) is -2 where trunc(-1.5) is -1. A
    // whole number comes back unchanged.
    float compute(float x) const override { return std::floor(x); }
};

class XPR_Log final : public XPR_OneNumber
{
public:
    const char *getName() const override { return "log"; }
    const char *getHelp() const override
    { return "log( x ) : Return the natural logarithm of x"; }
protected:
    const char *message() const override { return "log() requires a number"; }
    float compute(float x) const override { return std::log(x); }
};

class XPR_Log10 final : public XPR_OneNumber
{
public:
    const char *getName() const override { return "log10"; }
    const char *getHelp() const override
    { return "log10( x ) : Returns the base 10 logarithm of x"; }
protected:
    const char *message() const override { return "log10() requires a number"; }
    float compute(float x) const override { return std::log10(x); }
};

class XPR_Max final : public XPR_IntOrFloat
{
public:
    int getNumArgs() const override { return 2; }
    const char *getName() const override { return "max"; }
    const char *getHelp() const override
    { return "max( x, y ) : Return the maximum value between x and y"; }
protected:
    const char *message() const override { return "max() requires 2 numbers"; }
    int computeInt(const int *v) const override { return v[0] < v[1] ? v[1] : v[0]; }
    // A comparison with NaN is false, so NaN as the first argument is returned and NaN as the
    // second is ignored: max(1, NaN) gives 1. min() behaves the same way.
    float computeFloat(const float *v) const override { return v[0] < v[1] ? v[1] : v[0]; }
};

class XPR_Min final : public XPR_IntOrFloat
{
public:
    int getNumArgs() const override { return 2; }
    const char *getName() const override { return "min"; }
    const char *getHelp() const override
    { return "min( x, y ) : Return the minimum value between x and y"; }
protected:
    const char *message() const override { return "min() requires 2 numbers"; }
    int computeInt(const int *v) const override { return v[1] < v[0] ? v[1] : v[0]; }
    float computeFloat(const float *v) const override { return v[1] < v[0] ? v[1] : v[0]; }
};

class XPR_Mod final : public XPR_TwoNumbers
{
public:
    const char *getName() const override { return "mod"; }
    const char *getHelp() const override
    { return "mod( x, y ) : Return the remainder of the division of x by y"; }
protected:
    const char *message() const override { return "mod() requires 2 numbers"; }
    // The sign follows x, not y: mod(-7, 3) is -1, not 2. A zero y gives NaN.
    float compute(float x, float y) const override { return std::fmod(x, y); }
};

class XPR_Pow final : public XPR_TwoNumbers
{
public:
    const char *getName() const override { return "pow"; }
    const char *getHelp() const override
    { return "pow( x, y ) : Return the value of x raised to the y power"; }
protected:
    const char *message() const override { return "pow() requires 2 numbers"; }
    float compute(float x, float y) const override
    { return float(XPR_ExprNode::power(x, y)); }
};

class XPR_Pulse final : public XPR_IntOrFloat
{
public:
    int getNumArgs() const override { return 3; }
    const char *getName() const override { return "pulse"; }
    const char *getHelp() const override
    { return "pulse( x, y, z ) : Return 1 if x is between y and z, otherwise return 0"; }
protected:
    const char *message() const override { return "pulse() requires 3 numbers"; }
    // Both ends count as inside: pulse(5, 1, 5) gives 1 and pulse(6, 1, 5) gives 0.
    int computeInt(const int *v) const override { return (v[1] <= v[0] && v[0] <= v[2]) ? 1 : 0; }
    float computeFloat(const float *v) const override
    { return (v[0] < v[1] || v[0] > v[2]) ? 0.0f : 1.0f; }
};

class XPR_Rad final : public XPR_OneNumber
{
public:
    const char *getName() const override { return "rad"; }
    const char *getHelp() const override { return "rad( x ) : Convert value x to radians"; }
protected:
    const char *message() const override { return "rad() requires a number"; }
    float compute(float x) const override { return toRadians(x); }
};

class XPR_Rand final : public XPR_OneNumber
{
public:
    const char *getName() const override { return "rand"; }
    const char *getHelp() const override
    { return "rand( x ) : Return a random value using seed x"; }
protected:
    const char *message() const override { return "rand() requires a number"; }
    float compute(float x) const override
    {
        // The seed is x rounded; beyond the int range the nearest end of it,
        // and 0 for NaN.
        double r = std::floor(double(x) + 0.5);
        // NaN is tested first because it would fail both range comparisons and reach int(r), and
        // converting NaN or an out-of-range double to int is undefined. The lowest int is written
        // as a subtraction because 2147483648 itself does not fit a 32-bit int. Nearby arguments
        // share a seed: 0.6 and 1.4 both give 1.
        int seed = std::isnan(r) ? 0
                 : r >= 2147483647.0 ? 2147483647
                 : r <= -2147483648.0 ? -2147483647 - 1
                 : int(r);
        UT_Random random(seed);
        return random.nextFloat();
    }
};

// Halves go upwards, also below zero: 2.5 gives 3 and -2.5 gives -2. The sum is made in double
// because a float cannot hold the added half for large x: 8388609 + 0.5 would become 8388610.
class XPR_Round final : public XPR_OneNumber
{
public:
    const char *getName() const override { return "round"; }
    const char *getHelp() const override { return "round( x ) : Return the rounded value of x"; }
protected:
    const char *message() const override { return "round() requires a number"; }
    // floor(x + 0.5) is a whole number already; it is kept as it is beyond
    // the int range too.
    float compute(float x) const override { return float(std::floor(double(x) + 0.5)); }
};

class XPR_Sin final : public XPR_OneNumber
{
public:
    const char *getName() const override { return "sin"; }
    const char *getHelp() const override
    { return "sin( x ) : Return the trigonometric sine of x"; }
protected:
    const char *message() const override { return "sin() requires a number"; }
    float compute(float x) const override { return std::sin(toRadians(x)); }
};

class XPR_Tan final : public XPR_OneNumber
{
public:
    const char *getName() const override { return "tan"; }
    const char *getHelp() const override
    { return "tan( x ) : Return the trigonometric tangent of x"; }
protected:
    const char *message() const override { return "tan() requires a number"; }
    float compute(float x) const override { return std::tan(toRadians(x)); }
};

class XPR_TanH final : public XPR_OneNumber
{
public:
    const char *getName() const override { return "tanh"; }
    const char *getHelp() const override
    { return "tanh( x ) : Return the hyperbolic tangent of x"; }
protected:
    const char *message() const override { return "tanh() requires a number"; }
    float compute(float x) const override { return std::tanh(x); }
};

class XPR_Trunc final : public XPR_OneNumber
{
public:
    const char *getName() const override { return "trunc"; }
    const char *getHelp() const override
    { return "trunc( x ) : Return the integer portion of x, truncating after ."; }
protected:
    const char *message() const override { return "trunc() requires a number"; }
    float compute(float x) const override { return std::trunc(x); }
};

} // namespace

// The first start() makes it 2 and the following stop() 3. Callers may therefore use 0 to mean
// that nothing has been looked up yet.
std::atomic<unsigned long> XPR_Functions::theGeneration{1};

// The registry owns its functions, built-in and plug-in alike, so pointers from findFunction() or
// getFunction() end with it. The deletes go through the base class and rely on its virtual
// destructor.
XPR_Functions::~XPR_Functions()
{
    for (auto &entry : myFunctions)
        delete entry.second;
}

bool
XPR_Functions::start()
{
    if (!theFunctions)
    {
        theFunctions = new XPR_Functions;
        theFunctions->loadFunctions();
        // Raised only after loading, with release order, so a thread that reads the new number
        // also sees the filled registry. It also outdates a null that a caller found before
        // start().
        theGeneration.fetch_add(1, std::memory_order_acq_rel);
    }
    return true;
}

void
XPR_Functions::stop()
{
    if (!theFunctions)
        return;
    // Calls resolved against this registry look their functions up again
    // before they are destroyed.
    theGeneration.fetch_add(1, std::memory_order_acq_rel);
    delete theFunctions;
    // Lets lookup() return null from here on and a later start() build a new registry; start()
    // would otherwise take the old pointer for a live one.
    theFunctions = nullptr;
}

XPR_Functions *
XPR_Functions::get()
{
    return theFunctions;
}

void
XPR_Functions::loadFunctions()
{
    // The order among the built-ins does not matter: their names differ and the map sorts them. A
    // new built-in must be added here to be callable by name.
    addFunction(new XPR_Abs);
    addFunction(new XPR_Acos);
    addFunction(new XPR_Asin);
    addFunction(new XPR_Atan);
    addFunction(new XPR_Atan2);
    addFunction(new XPR_Ceil);
    addFunction(new XPR_Clamp);
    addFunction(new XPR_Cond);
    addFunction(new XPR_Cos);
    addFunction(new XPR_CosH);
    addFunction(new XPR_Deg);
    addFunction(new XPR_Exp);
    addFunction(new XPR_Floor);
    addFunction(new XPR_Log);
    addFunction(new XPR_Log10);
    addFunction(new XPR_Max);
    addFunction(new XPR_Min);
    addFunction(new XPR_Mod);
    addFunction(new XPR_Pow);
    addFunction(new XPR_Pulse);
    addFunction(new XPR_Rad);
    addFunction(new XPR_Rand);
    addFunction(new XPR_Round);
    addFunction(new XPR_Sin);
    addFunction(new XPR_Tan);
    addFunction(new XPR_TanH);
    addFunction(new XPR_Trunc);
    // Plug-in functions last: one named like a built-in replaces it.
    if (thePluginLoader)
    {
        std::vector<XPR_Function *> plugins;
        // The loader only fills the list. Each entry must be a separate object made with new,
        // since the registry takes it over and deletes it; null entries are skipped. If two
        // plug-ins share a name, the later one stays.
        thePluginLoader(plugins);
        for (XPR_Function *function : plugins)
            if (function)
                addFunction(function);
    }
}

void
XPR_Functions::setPluginLoader(PluginLoader loader)
{
    thePluginLoader = loader;
}

void
XPR_Functions::addFunction(XPR_Function *function)
{
    UT_CharString name(function->getName());
    auto it = myFunctions.find(name);
    if (it != myFunctions.end())
    {
        // The old object dies at once, so this may run only while loading, before start() raises
        // the number and callers rely on what they found. The map key and the number of functions
        // stay as they were.
        delete it->second;
        it->second = function;
    }
    else
        myFunctions.emplace(name, function);
}

XPR_Function *
XPR_Functions::findFunction(const UT_CharString &name) const
{
    auto it = myFunctions.find(name);
    return it == myFunctions.end() ? nullptr : it->second;
}

XPR_Function *
XPR_Functions::findFunction(const char *name) const
{
    // A null name is answered here because the map's comparison would hand it to
    // UT_CharString::compare.
    if (!name)
        return nullptr;
    auto it = myFunctions.find(name);
    return it == myFunctions.end() ? nullptr : it->second;
}

XPR_Function *
XPR_Functions::lookup(const char *name)
{
    return theFunctions ? theFunctions->findFunction(name) : nullptr;
}

XPR_Function *
XPR_Functions::getFunction(unsigned index) const
{
    if (index >= myFunctions.size())
        return nullptr;
    // Map iterators move one entry at a time, so the cost grows with the index. With the built-ins
    // alone, 0 is abs, 1 is acos and 2 is asin; a plug-in function with a new name shifts those
    // after it, so an index is no lasting handle.
    return std::next(myFunctions.begin(), long(index))->second;
}
