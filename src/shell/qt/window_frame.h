#pragma once

#include <QMargins>
#include <QRect>
#include <functional>

class QWidget;

namespace kestrova {

// The borders and title bar the window manager draws around a shown top-level window, or nothing
// while it has not framed it yet (and always nothing on a platform without one).
QMargins frameMarginsOf(const QWidget* window);

// Whether the window's final frame is known: it has been framed, or no frame will come (the
// offscreen and minimal platforms of the tests and tools).
bool frameKnown(const QWidget* window);

// Gives a top-level window the outer rectangle `outer` (frame included, in screen pixels): at once
// with the frame it has, or with `expected` while the window manager has not framed it yet, and
// again once the real frame is known, if that differs. A window manager frames a window some
// milliseconds after it is shown, so sizes read right after show() are those of the bare window.
// The top is never put above the top of the window's screen, so its title bar can be reached.
// `placed` runs after each placement, once the window has its size.
void placeOuter(QWidget* window, const QRect& outer, const QMargins& expected = {},
                std::function<void()> placed = {});

}  // namespace kestrova
