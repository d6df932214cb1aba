// The toolbar control ("ToolbarWindow32"): keeps its buttons and the tooltip control it was
// handed. It draws nothing and lays nothing out.
#include <cstdlib>
#include <cstring>

#include "platform/common_controls.h"
#include "platform/posix/window_system.h"
#include "platform/window.h"

namespace platform::windowing {
namespace {

// One record per live toolbar, found by its window handle. The buttons keep the order they were
// added in. buttonStructSize starts at sizeof(TBBUTTON) until TB_BUTTONSTRUCTSIZE replaces it.
struct Toolbar {
  HWND window;
  PlainList<TBBUTTON> buttons;
  WPARAM buttonStructSize;
  HWND tooltips;
};

// The living toolbars, each malloc'd.
PlainList<Toolbar*>& Toolbars() {
  static PlainList<Toolbar*> toolbars;
  return toolbars;
}

// Linear search that returns Toolbars().size() when the handle has no record; callers test for
// that value.
size_t ToolbarIndex(HWND window) {
  size_t at = 0;
  while (at < Toolbars().size() && Toolbars()[at]->window != window) ++at;
  return at;
}

void Forget(HWND window) {
  size_t at = ToolbarIndex(window);
  if (at == Toolbars().size()) return;
  Toolbars()[at]->buttons.Release();
  std::free(Toolbars()[at]);
  Toolbars().Erase(at);
}

// Forgetting first means a repeated WM_NCCREATE for the same handle replaces its record instead of
// adding a second one.
void Create(HWND window) {
  Forget(window);
  Toolbars().Append(NewRecord(Toolbar{window, {}, sizeof(TBBUTTON), nullptr}));
}

}  // namespace

LRESULT CALLBACK ToolbarProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) Create(window);
  // The record is dropped before the lookup below, so WM_NCDESTROY itself falls through to
  // DefWindowProcA.
  if (message == WM_NCDESTROY) Forget(window);
  size_t at = ToolbarIndex(window);
  if (at == Toolbars().size()) return DefWindowProcA(window, message, wParam, lParam);
  Toolbar& toolbar = *Toolbars()[at];
  switch (message) {
    case TB_BUTTONSTRUCTSIZE:
      toolbar.buttonStructSize = wParam;
      return 0;
    case TB_ADDBUTTONSA: {
      const auto* buttons = reinterpret_cast<const TBBUTTON*>(lParam);
      // A null array with a count of zero succeeds and adds nothing.
      if (buttons == nullptr && wParam != 0) return FALSE;
      for (WPARAM i = 0; i < wParam; ++i) {
        // Each button is copied and its bReserved bytes are cleared, so stored buttons never carry
        // the caller's padding.
        TBBUTTON button = buttons[i];
        std::memset(button.bReserved, 0, sizeof button.bReserved);
        toolbar.buttons.Append(button);
      }
      return TRUE;
    }
    case TB_BUTTONCOUNT:
      return static_cast<LRESULT>(toolbar.buttons.size());
    case TB_GETBUTTON: {
      auto* button = reinterpret_cast<TBBUTTON*>(lParam);
      // wParam is a zero-based index: with 3 buttons, index 2 is the last one and index 3 fails.
      if (button == nullptr || wParam >= toolbar.buttons.size()) return FALSE;
      *button = toolbar.buttons[wParam];
      return TRUE;
    }
    case TB_SETTOOLTIPS:
      toolbar.tooltips = reinterpret_cast<HWND>(wParam);
      return 0;
    case TB_GETTOOLTIPS:
      return reinterpret_cast<LRESULT>(toolbar.tooltips);
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

}  // namespace platform::windowing
