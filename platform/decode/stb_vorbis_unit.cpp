// stb_vorbis's code, compiled once, as its author wrote it: its warnings are
// not this program's.
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PULLDATA_API 1
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wpedantic"
#include <stb_vorbis.h>
#pragma GCC diagnostic pop
