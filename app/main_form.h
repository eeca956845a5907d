#pragma once
#include "platform/form.h"

namespace app {

// The main window's form: the window and its 75 controls in form order.
const platform::FormSpec& mainForm();

}  // namespace app
