// Modal dialogs of the launcher run through the tools' replaceable modal
// runner, so a test can work a dialog's controls and close it instead of
// waiting in its event loop.
#pragma once
#include "toolkit_qt/modal.h"
