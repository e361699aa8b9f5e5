#ifndef PI_Expression_h
#define PI_Expression_h

class PI_PluginExpression;

// The host object of an expression-function plug-in: finds the plug-in's
// registration by name and calls its evaluation, answering neutral values
// when the plug-in is unknown.
class PI_Expression
{
public:
    // Prints "Expression Plugin '<name>' doesn't exist or is invalid" when
    // no expression plug-in of that name is registered.
    explicit PI_Expression(const char *name);
    explicit PI_Expression(PI_PluginExpression *record);
    virtual ~PI_Expression();

    PI_Expression(const PI_Expression &) = delete;
    PI_Expression &operator=(const PI_Expression &) = delete;

    PI_PluginExpression *getPlugin() const { return myRecord; }

    // The plug-in's evaluation as a truth value; false without one.
    bool evaluate(const float *arguments, int count, float &result) const;
    // The function's name and help text (null without a plug-in), and its
    // argument counts (0 without one).
    const char *getName() const;
    const char *getHelp() const;
    int getMinArgs() const;
    int getMaxArgs() const;

private:
    PI_PluginExpression *myRecord = nullptr;
};

#endif
