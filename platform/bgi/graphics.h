// The BGI graphics kernel: our own implementation of the graphics library's calls, drawing into
// the emulated VGA card's 640 x 480 x 256 frame buffer. The SuperVGA driver and the small
// stroked font are built in; registering their in-memory images only names them.
//
// Coordinates are screen pixels; every drawing call is clipped to the screen. Colours are
// palette indices 0-255.
#pragma once

#include <cstdint>

// Drivers and modes.
enum graphics_drivers { DETECT = 0 };
// clang-format off
enum graphics_errors {
  grOk = 0, grNoInitGraph = -1, grNotDetected = -2, grFileNotFound = -3, grInvalidDriver = -4,
  grNoLoadMem = -5, grNoScanMem = -6, grNoFloodMem = -7, grFontNotFound = -8, grNoFontMem = -9,
  grInvalidMode = -10, grError = -11, grIOerror = -12, grInvalidFont = -13,
  grInvalidFontNum = -14, grInvalidDeviceNum = -15, grInvalidVersion = -18,
};
// clang-format on

// Fonts, directions, justification, fill patterns, line styles, put operations.
enum font_names { DEFAULT_FONT = 0, TRIPLEX_FONT = 1, SMALL_FONT = 2 };
enum { HORIZ_DIR = 0, VERT_DIR = 1 };
enum { USER_CHAR_SIZE = 0 };
enum text_just { LEFT_TEXT = 0, CENTER_TEXT = 1, RIGHT_TEXT = 2, BOTTOM_TEXT = 0, TOP_TEXT = 2 };
// clang-format off
enum fill_patterns {
  EMPTY_FILL = 0, SOLID_FILL, LINE_FILL, LTSLASH_FILL, SLASH_FILL, BKSLASH_FILL, LTBKSLASH_FILL,
  HATCH_FILL, XHATCH_FILL, INTERLEAVE_FILL, WIDE_DOT_FILL, CLOSE_DOT_FILL, USER_FILL,
};
// clang-format on
enum line_styles { SOLID_LINE = 0, DOTTED_LINE, CENTER_LINE, DASHED_LINE, USERBIT_LINE };
enum line_widths { NORM_WIDTH = 1, THICK_WIDTH = 3 };
enum putimage_ops { COPY_PUT = 0, XOR_PUT, OR_PUT, AND_PUT, NOT_PUT };

// The in-memory images of the SuperVGA driver and the small font (built in).
extern const unsigned char Svga256_driver_image[];
extern const unsigned char small_font_image[];

// Start-up and shutdown. The built-in user driver "Svga256" offers mode 2, 640 x 480 x 256.
using detect_routine = int (*)();
int installuserdriver(const char* name, detect_routine detect);
int registerfarbgidriver(const void* driver);
int registerfarbgifont(const void* font);
void initgraph(int* graphdriver, int* graphmode, const char* pathtodriver);
int graphresult();
const char* grapherrormsg(int errorcode);
void closegraph();
void restorecrtmode();
void setgraphmode(int mode);
int getgraphmode();
void graphdefaults();
int getmaxx();
int getmaxy();
int getmaxcolor();

// Drawing state.
void cleardevice();
void setcolor(int color);
int getcolor();
void setbkcolor(int color);
int getbkcolor();
void setfillstyle(int pattern, int color);
void setfillpattern(const char* upattern, int color);
void setlinestyle(int linestyle, unsigned upattern, int thickness);
// COPY_PUT or XOR_PUT for lines, rectangles and polygon outlines.
void setwritemode(int mode);

// Primitives.
void putpixel(int x, int y, int color);
unsigned getpixel(int x, int y);
void line(int x1, int y1, int x2, int y2);
void moveto(int x, int y);
void moverel(int dx, int dy);
void lineto(int x, int y);
void linerel(int dx, int dy);
int getx();
int gety();
void rectangle(int left, int top, int right, int bottom);
void bar(int left, int top, int right, int bottom);
void drawpoly(int numpoints, const int* polypoints);
void fillpoly(int numpoints, const int* polypoints);
// Angles in degrees counter-clockwise from the positive x axis; a start larger than the end
// goes on through 0 degrees.
void arc(int x, int y, int stangle, int endangle, int radius);
void circle(int x, int y, int radius);
void pieslice(int x, int y, int stangle, int endangle, int radius);

// Image buffers: a 4-byte header (width - 1, height - 1 as 16-bit little-endian words), then one
// byte per pixel, row after row. imagesize gives the whole size (not capped at 64 KB).
unsigned imagesize(int left, int top, int right, int bottom);
void getimage(int left, int top, int right, int bottom, void* bitmap);
void putimage(int left, int top, const void* bitmap, int op);

// Text: the stroked small font (font 2; the other font numbers draw with it too). Sizes 1-10,
// or 0 for the user size of setusercharsize (relative to size 4, the font's own size).
void settextstyle(int font, int direction, int charsize);
void setusercharsize(int multx, int divx, int multy, int divy);
void settextjustify(int horiz, int vert);
void outtextxy(int x, int y, const char* textstring);
void outtext(const char* textstring);
int textwidth(const char* textstring);
int textheight(const char* textstring);
