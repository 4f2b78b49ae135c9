#pragma once
// Work that waits until a window is on the screen: it runs right after the
// window's first paint, so that the user sees the window first. A window
// that is never exposed (a hidden workspace, a platform without exposes)
// still gets it after a short while.
#include <functional>

class QWidget;

// Runs `work` once, after `window` (a shown top-level widget) was first
// exposed and painted, or after `fallbackMs` at the latest.
void WhenOnScreen(QWidget* window, std::function<void()> work, int fallbackMs = 500);
