// The Win32 prompt of the shell: the title's text inside (a window
// manager may shorten the title bar), the prompt, a field holding the
// suggested answer selected, and the two buttons. Enter confirms, Esc
// cancels. And the editor's boxes, with the program's own Turkish buttons.
#pragma once

#include "win32/win32_canvas.h"
// (win32_canvas.h brings windows.h first.)
#include <functional>
#include <optional>
#include <string>

#include "editor/editor_texts.h"
#include "screens/window_screens.h"

namespace tarvelonda {

// Shows the prompt `width` pixels wide, owned by `owner`, where `place`
// puts it for its outer size, and waits in it while the windows take the
// pointer and their commands. `open` names it while it waits, for closing
// it from elsewhere. The answer, or none when cancelled or closed.
std::optional<std::string> RunPrompt(const PromptText& text, int width,
                                     const std::function<void(int, int, int&, int&)>& place,
                                     HWND owner, HWND& open);

// The sign a box shows beside its text.
enum class BoxSign { kError, kWarning, kQuestion };

// Shows the editor's box over `owner` (disabled meanwhile; may be null)
// and waits for its answer: a button, Enter for the one `box.byDefault`
// names, Esc or closing the box for kBack. A box without answers (a
// message) has one button, TAMAM.
BoxAnswer RunEditorBox(const EditorBox& box, BoxSign sign, HWND owner);

}  // namespace tarvelonda
