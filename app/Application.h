#pragma once
// The program's run: splash, data root, main window, secondary windows, event loop.
namespace duv {

int RunApplication(int argc, char** argv);

} // namespace duv
