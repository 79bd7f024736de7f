// Message boxes with no owner window; standard error when no box can be shown.
#pragma once

#include "sim/app/shell/display_choice.h"

namespace lanivox {

void showMessage(MessageIcon icon, const char* title, const char* text);

}  // namespace lanivox
