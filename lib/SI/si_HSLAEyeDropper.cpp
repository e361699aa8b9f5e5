/*
 * Ties the eye-dropper button to its HSL arc editor.
 */
#include "si_HSLAEyeDropper.h"

si_HSLAEyeDropper::si_HSLAEyeDropper(SI_HSLArc *editor) : si_EyeDropperButton<SI_HSLArc>(editor) {}

si_HSLAEyeDropper::~si_HSLAEyeDropper() = default;
