// Windows: creation, destruction, the window tree and what a window keeps.
#include "platform/posix/window_system.h"

#include <strings.h>

#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/hooks.h"
#include "platform/posix/termination_signals.h"
#include "platform/window.h"

namespace platform {
namespace windowing {

// Holds the window records sorted by handle, the top-level list in stacking order, the posted
// messages and the next handle to hand out.
WindowSystem& System() {
  static WindowSystem system;
  return system;
}

namespace {

// Where a window with this handle sits or would sit in the list of windows, which is in the
// order of their handles.
size_t WindowIndex(HWND window) {
  const PlainList<Window*>& windows = System().windows;
  // Lower-bound binary search: with handles 2, 4 and 8, looking for 6 gives 2, the place of 8.
  size_t low = 0, high = windows.size();
  while (low < high) {
    size_t middle = low + (high - low) / 2;
    if (reinterpret_cast<uintptr_t>(windows[middle]->handle) <
        reinterpret_cast<uintptr_t>(window)) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return low;
}

}  // namespace

Window* WindowOf(HWND window) {
  const PlainList<Window*>& windows = System().windows;
  size_t at = WindowIndex(window);
  // Null for any handle that is not in the list.
  return at < windows.size() && windows[at]->handle == window ? windows[at] : nullptr;
}

void SetText(Window& window, const char* text) {
  // The copy is made before the old text is freed, so text may be the window's own current text.
  // Null and "" are both kept as null.
  char* copy = text != nullptr && *text != '\0' ? CopyText(text) : nullptr;
  std::free(window.text);
  window.text = copy;
}

Window* LiveWindow(HWND window) {
  Window* w = WindowOf(window);
  if (w == nullptr) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return w;
}

LRESULT Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = WindowOf(window);
  if (w == nullptr) return 0;
  // The class procedure is called directly and synchronously. An unknown handle gives 0.
  return w->windowClass->procedure(window, message, wParam, lParam);
}

PlainList<HWND>& SiblingsOf(const Window& window) {
  // Assumes the parent is still alive.
  if (window.parent != nullptr) return WindowOf(window.parent)->children;
  return System().topLevel;
}

DWORD MessageTime() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  // Milliseconds on the monotonic clock, cut to 32 bits, so the value wraps around.
  return static_cast<DWORD>(now.tv_sec * 1000 + now.tv_nsec / 1000000);
}

namespace {

HWND RootOf(HWND window) {
  Window* w = WindowOf(window);
  while (w != nullptr && w->parent != nullptr) w = WindowOf(w->parent);
  return w ? w->handle : nullptr;
}

void Link(Window& window) {
  PlainList<HWND>& siblings = SiblingsOf(window);
  size_t at = 0;
  // Children and topmost windows go in front. With siblings [T1, T2, A], where the T windows are
  // topmost, a new ordinary B ends up as [T1, T2, B, A].
  if (window.parent == nullptr && !(window.exStyle & WS_EX_TOPMOST)) {
    // Ordinary top-level windows go below the topmost ones.
    while (at < siblings.size() && (WindowOf(siblings[at])->exStyle & WS_EX_TOPMOST)) ++at;
  }
  siblings.Insert(at, window.handle);
}

void Unlink(const Window& window) {
  PlainList<HWND>& siblings = SiblingsOf(window);
  // Assumes the window is in its sibling list.
  siblings.Erase(siblings.IndexOf(window.handle));
}

// Drops the messages posted to a window.
void DropPosted(HWND window) {
  PlainList<MSG>& posted = System().posted;
  size_t kept = 0;
  for (size_t i = 0; i < posted.size(); ++i) {
    // Compacts the list in place and keeps the order of the remaining messages.
    if (posted[i].hwnd != window) posted[kept++] = posted[i];
  }
  posted.Truncate(kept);
}

// The window's record and what it holds, out of the list of windows.
void Forget(HWND window) {
  PlainList<Window*>& windows = System().windows;
  // The window must exist, because the found index is used without checking the handle.
  size_t at = WindowIndex(window);
  Window* w = windows[at];
  windows.Erase(at);
  std::free(w->text);
  w->children.Release();
  std::free(w);
}

// Calls each of the window's children as they are now; the list may change meanwhile.
void ForEachChild(const Window& window, void (*call)(HWND child)) {
  PlainList<HWND> children;
  // Works on a copy, because destroying a child unlinks it from the live list.
  children.CopyFrom(window.children);
  for (HWND child : children) call(child);
  children.Release();
}

// The second pass of destruction: children first, then the window itself is gone.
void FinishDestroy(HWND window) {
  Window* w = WindowOf(window);
  if (w == nullptr) return;
  ForEachChild(*w, FinishDestroy);
  Send(window, WM_NCDESTROY, 0, 0);
  // Looked up again, because the procedure may already have removed the window.
  w = WindowOf(window);
  if (w == nullptr) return;
  Unlink(*w);
  DropPosted(window);
  Forget(window);
  // Once the last top-level window is gone, terminal signals are no longer watched.
  if (System().topLevel.empty()) UnwatchTerminationSignals();
}

// WM_DESTROY goes to the window before its children.
void SendDestroy(HWND window) {
  Window* w = WindowOf(window);
  if (w == nullptr) return;
  // The window is marked and hidden before WM_DESTROY, so a nested DestroyWindow returns at once.
  w->destroying = true;
  w->style &= ~WS_VISIBLE;
  Send(window, WM_DESTROY, 0, 0);
  w = WindowOf(window);
  if (w == nullptr) return;
  ForEachChild(*w, SendDestroy);
}

}  // namespace
}  // namespace windowing

using windowing::System;
using windowing::Window;
using windowing::WindowOf;

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     LPVOID param) {
  const windowing::WindowClass* windowClass = windowing::FindClass(instance, className);
  if (windowClass == nullptr) return windowing::Fail(ERROR_CANNOT_FIND_WND_CLASS, HWND{});
  Window* parentWindow = nullptr;
  if (parent != nullptr) {
    parentWindow = windowing::LiveWindow(parent);
    if (parentWindow == nullptr) return nullptr;
  } else if (style & WS_CHILD) {
    return windowing::Fail(ERROR_TLW_WITH_WSCHILD, HWND{});
  }

  bool child = (style & WS_CHILD) != 0;
  // A window that is neither child nor popup is overlapped and gets WS_CLIPSIBLINGS and
  // WS_CAPTION.
  if (!child && !(style & WS_POPUP)) style |= WS_CLIPSIBLINGS | WS_CAPTION;  // overlapped
  // WS_EX_WINDOWEDGE is kept only for dialog-modal, dialog or thick frames and is cleared
  // otherwise.
  if ((exStyle & WS_EX_DLGMODALFRAME) || (style & (WS_DLGFRAME | WS_THICKFRAME))) {
    exStyle |= WS_EX_WINDOWEDGE;
  } else {
    exStyle &= ~WS_EX_WINDOWEDGE;
  }
  // CW_USEDEFAULT in x zeroes y too, and in width zeroes height too.
  if (x == CW_USEDEFAULT) x = y = 0;
  if (width == CW_USEDEFAULT) width = height = 0;

  windowing::WindowSystem& system = System();
  HWND handle = reinterpret_cast<HWND>(system.nextHandle);
  // Handles come from a counter that steps by 2, so appending at 417 keeps the list sorted.
  system.nextHandle += 2;
  Window* window = NewRecord(Window{});
  window->handle = handle;
  window->windowClass = windowClass;
  window->style = style;
  window->exStyle = exStyle;
  LONG left = x, top = y;
  // Child coordinates are relative to the parent's rect: with the parent at left 100 and top 50, x
  // 10, y 20, width 30 and height 40 give {110, 70, 140, 110}.
  if (child) {
    left += parentWindow->rect.left;
    top += parentWindow->rect.top;
  }
  window->rect = {left, top, left + width, top + height};
  window->parent = child ? parent : nullptr;
  // For a non-child, the root of the given parent becomes its owner and no parent is kept.
  window->owner = child ? nullptr : windowing::RootOf(parent);
  window->menu = menu;
  window->instance = instance;
  system.windows.Append(window);  // the newest handle is the highest
  windowing::Link(*window);
  // While there are top-level windows, a terminal's signals close the main ones.
  if (!child) windowing::WatchTerminationSignals();

  CREATESTRUCTA create{
      param,      instance,  menu,   parent, height, width, y, x, static_cast<LONG>(style),
      windowName, className, exStyle};
  // A refused WM_NCCREATE skips WM_DESTROY and goes straight to the second pass.
  if (!windowing::Send(handle, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create))) {
    windowing::FinishDestroy(handle);
    return nullptr;
  }
  if (WindowOf(handle) == nullptr) return nullptr;
  // A WM_CREATE result of -1 takes the full destruction path, WM_DESTROY included.
  if (windowing::Send(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
    DestroyWindow(handle);
    return nullptr;
  }
  return WindowOf(handle) ? handle : nullptr;
}

BOOL DestroyWindow(HWND window) {
  Window* w = windowing::LiveWindow(window);
  if (w == nullptr) return FALSE;
  // A repeated call during destruction succeeds without doing anything.
  if (w->destroying) return TRUE;
  w->destroying = true;
  // Owned windows go first.
  PlainList<HWND> owned;
  // Owned windows are collected first, because destroying them changes the window list.
  for (const Window* other : System().windows) {
    if (other->owner == window) owned.Append(other->handle);
  }
  for (HWND o : owned) DestroyWindow(o);
  owned.Release();
  windowing::SendDestroy(window);
  windowing::FinishDestroy(window);
  return TRUE;
}

BOOL IsWindow(HWND window) { return WindowOf(window) != nullptr; }

BOOL ShowWindow(HWND window, int showCommand) {
  Window* w = windowing::LiveWindow(window);
  if (w == nullptr) return FALSE;
  bool wasVisible = (w->style & WS_VISIBLE) != 0;
  // Any command but SW_HIDE shows the window. WM_SHOWWINDOW is sent only when the visibility
  // changes, and the result is the earlier visibility.
  bool visible = showCommand != SW_HIDE;
  if (visible == wasVisible) return wasVisible;
  if (visible) {
    w->style |= WS_VISIBLE;
  } else {
    w->style &= ~WS_VISIBLE;
  }
  windowing::Send(window, WM_SHOWWINDOW, visible, 0);
  return wasVisible;
}

// Nothing is ever drawn, so there is never anything to paint.
BOOL UpdateWindow(HWND window) { return windowing::LiveWindow(window) != nullptr; }

int GetSystemMetrics(int index) {
  const hooks::ScreenSize* faked = hooks::FakedScreenSize();
  // 1024 by 768 unless a faked size is set; every other metric is 0.
  if (index == SM_CXSCREEN) return faked ? faked->width : 1024;
  if (index == SM_CYSCREEN) return faked ? faked->height : 768;
  return 0;
}

BOOL GetWindowRect(HWND window, RECT* rect) {
  Window* w = windowing::LiveWindow(window);
  if (w == nullptr || rect == nullptr) return FALSE;
  *rect = w->rect;
  return TRUE;
}

LONG GetWindowLongA(HWND window, int index) {
  Window* w = windowing::LiveWindow(window);
  if (w == nullptr) return 0;
  switch (index) {
    case GWL_STYLE:
      return static_cast<LONG>(w->style);
    case GWL_EXSTYLE:
      return static_cast<LONG>(w->exStyle);
    case GWL_ID:
      // GWL_ID gives the menu handle's value, cut to a LONG.
      return static_cast<LONG>(reinterpret_cast<uintptr_t>(w->menu));
    default:
      return 0;
  }
}

int GetClassNameA(HWND window, LPSTR className, int size) {
  Window* w = windowing::LiveWindow(window);
  if (w == nullptr || className == nullptr || size <= 0) return 0;
  const char* name = w->windowClass->name;
  size_t length = std::strlen(name);
  // The name is cut to size - 1 characters: with size 4, "Button" gives "But" and 3.
  if (length > static_cast<size_t>(size) - 1) length = static_cast<size_t>(size) - 1;
  std::memcpy(className, name, length);
  className[length] = '\0';
  return static_cast<int>(length);
}

HWND GetWindow(HWND window, UINT relation) {
  Window* w = windowing::LiveWindow(window);
  if (w == nullptr) return nullptr;
  // GW_CHILD is the front of the child list, which is the last child linked.
  if (relation == GW_CHILD) return w->children.empty() ? nullptr : w->children[0];
  if (relation == GW_OWNER) return w->owner;
  PlainList<HWND>& siblings = windowing::SiblingsOf(*w);
  // The sibling relations follow the stacking order that Link builds.
  size_t at = siblings.IndexOf(window);
  switch (relation) {
    case GW_HWNDFIRST:
      return siblings[0];
    case GW_HWNDLAST:
      return siblings.back();
    case GW_HWNDNEXT:
      return at + 1 == siblings.size() ? nullptr : siblings[at + 1];
    case GW_HWNDPREV:
      return at == 0 ? nullptr : siblings[at - 1];
    default:
      return nullptr;
  }
}

HWND FindWindowExA(HWND parent, HWND childAfter, LPCSTR className, LPCSTR windowName) {
  const PlainList<HWND>* list = &System().topLevel;
  if (parent != nullptr) {
    Window* p = windowing::LiveWindow(parent);
    if (p == nullptr) return nullptr;
    list = &p->children;
  }
  size_t at = 0;
  if (childAfter != nullptr) {
    // A childAfter that is not in the list gives null instead of a search from the start.
    at = list->IndexOf(childAfter);
    if (at == list->size()) return nullptr;
    ++at;
  }
  for (; at < list->size(); ++at) {
    Window* w = WindowOf((*list)[at]);
    // Class names are compared ignoring case; window text is compared exactly.
    if (className && strcasecmp(w->windowClass->name, className) != 0) continue;
    if (windowName && std::strcmp(windowing::TextOf(*w), windowName) != 0) continue;
    return (*list)[at];
  }
  return nullptr;
}

}  // namespace platform
