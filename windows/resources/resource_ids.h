// The numbers of the program's resources, shared by kugidama.rc and the code that loads them.
#pragma once

// The program icon: the lowest icon number, so Explorer and the screen-saver control show it.
#define IDI_PROGRAM_ICON 1

// The pictures are RCDATA resources named by their file names (EmbeddedPixels).

// The name the screen-saver control lists the saver by.
#define IDS_DESCRIPTION 1
