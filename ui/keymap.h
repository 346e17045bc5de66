#pragma once
// Which keys the screens bind, as Qt reports them.
#include <Qt>
#include <optional>

#include "runtime/keys.h"

namespace ui {

// F1..F12, Esc, Alt+C, Ctrl+Home, Ctrl+PgUp, Ctrl+PgDn and Ctrl+End; nothing for any other
// key (Tab, ENTER and the arrows are the view's own moves).
std::optional<runtime::Key> screenKey(int key, Qt::KeyboardModifiers modifiers);

}  // namespace ui
