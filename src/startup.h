#pragma once

// Start-up checks that main() runs before the toolkit is set up.

// Gives standard input, output and error /dev/null where the process was started with them
// closed, so that no file or socket the program opens later can take their place and receive
// the trace.
void keepStandardStreamsOpen();

// False when the program would have no display to open its window on: no -platform argument,
// no QT_QPA_PLATFORM, and neither DISPLAY nor WAYLAND_DISPLAY set.
bool displayAvailable(int argc, char **argv);

// One line for standard error, saying why no window can be opened.
const char *noDisplayMessage();
