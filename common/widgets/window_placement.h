#pragma once

class QWidget;

// Places a window at left = (screen width - window width) / 2, top = (screen
// height - window height) / 2, with the screen taken from screen_source so
// tests see a fixed screen.
void CenterOnScreen(QWidget* window);
