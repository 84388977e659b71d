// The folder picker runs through the tools' replaceable modal runner, so a
// test can work the dialog's controls and close it instead of waiting in its
// event loop.
#pragma once
#include "toolkit_qt/modal.h"
