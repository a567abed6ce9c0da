#pragma once
// What the embedded browser engine of the HTML flash card and the Flash
// player needs before its library is loaded. Nothing here runs at start: a
// run that never opens one of those windows loads no graphics driver.

namespace WebEngineSetup {

// Adds the engine's switches to QTWEBENGINE_CHROMIUM_FLAGS: --no-sandbox when
// the program runs as root (the engine refuses its sandbox there), and
// --disable-gpu where the machine has no GPU render node. The engine reads
// them when it makes its first view; calling again adds nothing.
void Prepare();

// Makes the OpenGL context the engine's views share, as the application
// object would have made it at start had it been asked to, and has the
// application share contexts from now on. Call once the application object
// exists and before the engine's library is loaded; nothing on a second call.
void ShareContexts();

}  // namespace WebEngineSetup
