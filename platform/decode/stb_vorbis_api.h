#pragma once
// stb_vorbis's declarations alone; stb_vorbis_unit.cpp holds its code.
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PULLDATA_API 1
#define STB_VORBIS_HEADER_ONLY 1
#include <stb_vorbis.h>
#undef STB_VORBIS_HEADER_ONLY
