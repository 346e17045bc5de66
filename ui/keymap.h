#pragma once
// Which keys the screens bind, as Qt reports them.
#include <QKeyEvent>
#include <Qt>
#include <optional>

#include "runtime/keys.h"

namespace ui {

// F1..F12, Esc, Alt+C, Ctrl+Home, Ctrl+PgUp, Ctrl+PgDn and Ctrl+End; nothing for any other
// key (Tab, ENTER and the arrows are the view's own moves).
std::optional<runtime::Key> screenKey(int key, Qt::KeyboardModifiers modifiers);

// Alt held with a key that would type (Alt+E, Alt+Shift+1), without Ctrl or Meta (AltGr is
// reported as Ctrl+Alt on some systems): a menu pad's key or nothing, never a character.
bool altChord(const QKeyEvent& event);

}  // namespace ui
