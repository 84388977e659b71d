// A window manager cuts a title wider than the room the title bar leaves
// beside its buttons. The launcher's small dialogs are made wide enough to
// show their whole title.
#pragma once

class QWidget;

// What a title bar takes besides the title: its buttons and margins.
constexpr int kTitleBarRoom = 96;

// The width a window needs for its title, measured in the bold face most
// title bars use.
int TitleWidth(const QWidget& window);
// Raises the window's minimum width to TitleWidth.
void KeepTitleWhole(QWidget& window);
