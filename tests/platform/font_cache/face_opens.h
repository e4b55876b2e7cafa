// How often FreeType opened a face in this program: the program stands in
// front of FT_New_Face, counts, and passes the call on. fontconfig opens
// faces too while it scans fonts, so counts mean the platform's own opens
// only in runs that did not load fontconfig.
#ifndef KVRA2_TESTS_FONT_CACHE_FACE_OPENS_H
#define KVRA2_TESTS_FONT_CACHE_FACE_OPENS_H

int faceOpens();

#endif
