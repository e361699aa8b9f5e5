/*
 * The plug-in side of the host interface: one pointer per host function,
 * named like the function and in the host table's order, and
 * cpiInitFuncPtrs, which stores the interface version and copies the
 * host's table into them. Every other unit of the plug-in includes
 * vonk_plugin.h without VONK_PLUGIN_IMPLEMENT and calls the host through
 * these pointers.
 */
#define VONK_PLUGIN_IMPLEMENT
#include "vonk_plugin.h"
