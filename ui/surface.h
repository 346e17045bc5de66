#pragma once
// A new window's surface made before its first paint, its fresh memory read in on a thread
// of its own meanwhile: the first paint of a large window otherwise takes it in a page at a
// time, some 2 ms for a pick list's window.
#include <string>

class QWidget;

namespace ui {

// Makes the window's surface now at the size the last window of its kind (kind) came to and
// reads its memory in while the window is built and shown; nothing where no size is known
// yet. The reading ends before the window's first paint, when it is hidden or destroyed.
void prepareSurface(QWidget& window, const std::string& kind);
// Makes the surface of a window already shown at the size it has now and reads its memory in
// until its next paint (a window that has just taken the whole screen, painted only after the
// first screen is built).
void readInSurface(QWidget& window);
// The size the window came to, for the next window of its kind.
void rememberSurface(const QWidget& window, const std::string& kind);
// Ends any reading of the window's surface at once (before the surface is made again).
void settleSurface(QWidget& window);

}  // namespace ui
