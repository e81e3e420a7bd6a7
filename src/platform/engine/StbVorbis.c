// The Ogg Vorbis decoder, compiled once for AudioClips.cpp (its header declares the same functions).
// Decoding from memory only: clips are read whole through Resources.
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#include <stb/stb_vorbis.h>
