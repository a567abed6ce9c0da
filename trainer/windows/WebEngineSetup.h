#pragma once
// What the embedded browser engine of the HTML flash card and the Flash
// player needs before the application object exists.

namespace WebEngineSetup {

// Adds the engine's switches to QTWEBENGINE_CHROMIUM_FLAGS: --no-sandbox when
// the program runs as root (the engine refuses its sandbox there), and
// --disable-gpu where the machine has no GPU render node; shares the OpenGL
// contexts the engine's views use. Call before the QApplication is made.
void Prepare();

}  // namespace WebEngineSetup
