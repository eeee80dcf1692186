#pragma once
// The start-up sequence of the desktop application, run once the main window
// exists: the settings folder, first-start defaults, control states, the tips
// window when asked for, and the setting marked for automatic loading.

class MainWindow;

namespace Startup {

void run(MainWindow &window);

} // namespace Startup
