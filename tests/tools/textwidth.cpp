// Test tool: prints the face the system gave, the font's line height, then the width
// in pixels of each text given, one a line, as DrawText
// measures it on one line in a font of the given face, character height (pixels,
// without internal leading) and weight ("bold" or "plain"). Run in the same prefix as
// the launcher, it measures with the font the system gives the launcher for that face,
// so the end-to-end tests can read back whether a control's text fits it.
//   textwidth FACE HEIGHT bold|plain TEXT...
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: textwidth FACE HEIGHT bold|plain TEXT...\n");
        return 2;
    }
    LOGFONTA description{};
    description.lfHeight = -std::atoi(argv[2]);
    description.lfWeight = std::strcmp(argv[3], "bold") == 0 ? FW_BOLD : FW_NORMAL;
    description.lfCharSet = DEFAULT_CHARSET;
    lstrcpynA(description.lfFaceName, argv[1], LF_FACESIZE);
    HFONT font = CreateFontIndirectA(&description);
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    char face[LF_FACESIZE] = {};
    GetTextFaceA(dc, LF_FACESIZE, face);
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    std::printf("%s\n%ld\n", face, metrics.tmHeight);
    for (int i = 4; i < argc; ++i) {
        RECT size{0, 0, 0, 0};
        DrawTextA(dc, argv[i], -1, &size, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
        std::printf("%ld\n", size.right);
    }
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    DeleteObject(font);
    return 0;
}
