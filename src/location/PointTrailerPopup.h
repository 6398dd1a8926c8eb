#pragma once
#include "core/ui/InterfaceElement.h"

// The notice that no trailer is hitched, so there is nothing to load. Its content is static.
class PointTrailerPopup : public Tarnwick::UI::InterfaceElement {};
