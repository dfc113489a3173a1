#pragma once

namespace gw {

class Window;

// Shows the main window (its show handler runs first) and dispatches messages until
// Application::Terminate is called. Returns at once if Terminate came earlier.
void RunMessageLoop(Window& mainWindow);

}  // namespace gw
