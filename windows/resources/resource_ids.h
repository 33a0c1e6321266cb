// The numbers of the program's resources, shared by kugidama.rc and the code that loads them.
#pragma once

// The program icon: the lowest icon number, so Explorer and the screen-saver control show it.
#define IDI_PROGRAM_ICON 1

// The pictures, PNG files as the art generator renders them.
#define IDR_EMBLEM_THEME1 101
#define IDR_EMBLEM_THEME2 102
#define IDR_EMBLEM_THEME3 103
// The themes' reel strips in theme order: a theme's strip is IDR_REEL_STRIP_THEME1 + number - 1.
#define IDR_REEL_STRIP_THEME1 111
#define IDR_REEL_STRIP_THEME2 112
#define IDR_REEL_STRIP_THEME3 113
// The information panel's digit strips.
#define IDR_DIGIT_STRIP_RED 121
#define IDR_DIGIT_STRIP_GREEN 122
#define IDR_DIGIT_STRIP_YELLOW 123
// The data counter's label strip (kugidama-data.exe).
#define IDR_COUNTER_LABELS 131

// The name the screen-saver control lists the saver by.
#define IDS_DESCRIPTION 1
