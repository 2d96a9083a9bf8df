// The Win32 prompt of the shell: the title's text inside (a window
// manager may shorten the title bar), the prompt, a field holding the
// suggested answer selected, and the two buttons. Enter confirms, Esc
// cancels.
#pragma once

#include "win32/win32_canvas.h"
// (win32_canvas.h brings windows.h first.)
#include <functional>
#include <optional>
#include <string>

#include "screens/window_screens.h"

namespace tarvelonda {

// Shows the prompt `width` pixels wide, owned by `owner`, where `place`
// puts it for its outer size, and waits in it while the windows take the
// pointer and their commands. `open` names it while it waits, for closing
// it from elsewhere. The answer, or none when cancelled or closed.
std::optional<std::string> RunPrompt(const PromptText& text, int width,
                                     const std::function<void(int, int, int&, int&)>& place,
                                     HWND owner, HWND& open);

}  // namespace tarvelonda
