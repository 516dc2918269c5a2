#pragma once

#include <functional>

class QWidget;

// Runs `then` once, from the event loop, right after `window` has been
// painted for the first time (the whole window: children are painted in the
// same pass). A zero-time timer set after show() fires before the window
// system's expose arrives, so it says the window was built, not that it is
// on the screen; this is the moment a user first sees it.
void AfterFirstPaint(QWidget* window, std::function<void()> then);
