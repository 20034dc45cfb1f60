// Showing a window whose window manager may be slow to map it, or never
// map it: SDL's own show waits for the map without end and without a word,
// and no termination signal reaches the program while it waits.
#pragma once

#include <SDL.h>

namespace platform::sdl {

// Shows `window` (named `what` in messages: "the game's window", "the
// box"). On X11 the window is mapped here and the map waited for: after a
// few seconds a line on stderr says that the window manager has not shown
// it and that the program waits on; SIGINT, SIGTERM or SIGHUP end the wait
// at once (the signal stays for the message pump, which closes the game as
// it does for a signal at any other time). True once shown; false when a
// signal ended the wait before it was.
bool ShowWindowWhenMapped(SDL_Window* window, const char* what);

}  // namespace platform::sdl
