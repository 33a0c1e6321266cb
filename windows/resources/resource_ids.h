// The numbers of the program's resources, shared by kugidama.rc and the code that loads them.
#pragma once

// The program icon: the lowest icon number, so Explorer and the screen-saver control show it.
#define IDI_PROGRAM_ICON 1

// The pictures, PNG files as the art generator renders them.
#define IDR_EMBLEM_THEME1 101
#define IDR_EMBLEM_THEME2 102
#define IDR_EMBLEM_THEME3 103

// The name the screen-saver control lists the saver by.
#define IDS_DESCRIPTION 1
