// Test tool: prints the face the system gave, the font's line height, then the width
// in pixels of each text given, one a line, as DrawText
// measures it on one line in a font of the given face, character height (pixels,
// without internal leading) and weight ("bold" or "plain"). Run in the same prefix as
// the launcher, it measures with the font the system gives the launcher for that face,
// so the end-to-end tests can read back whether a control's text fits it. The face
// "@message" is the system's font of message boxes, at its own height (HEIGHT is not
// used then). A weight followed by ":WIDTH" ("plain:708") prints each text's height
// instead, broken into lines of WIDTH pixels as a static control breaks it.
//   textwidth FACE HEIGHT bold|plain[:WIDTH] TEXT...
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
    const bool bold = std::strncmp(argv[3], "bold", 4) == 0;
    description.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    description.lfCharSet = DEFAULT_CHARSET;
    lstrcpynA(description.lfFaceName, argv[1], LF_FACESIZE);
    if (std::strcmp(argv[1], "@message") == 0) {
        // The launcher is aware of the DPI: the metrics it gets are those of the screen's.
        SetProcessDPIAware();
        NONCLIENTMETRICSA metrics{};
        metrics.cbSize = sizeof metrics;
        if (!SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
            std::fprintf(stderr, "textwidth: no message font\n");
            return 1;
        }
        description = metrics.lfMessageFont;
        if (bold) description.lfWeight = FW_BOLD;
    }
    HFONT font = CreateFontIndirectA(&description);
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    char face[LF_FACESIZE] = {};
    GetTextFaceA(dc, LF_FACESIZE, face);
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    std::printf("%s\n%ld\n", face, metrics.tmHeight);
    const char* wrap = std::strchr(argv[3], ':');
    const long wrapWidth = wrap != nullptr ? std::atol(wrap + 1) : 0;
    for (int i = 4; i < argc; ++i) {
        RECT size{0, 0, wrapWidth, 0};
        if (wrap != nullptr) {
            DrawTextA(dc, argv[i], -1, &size, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
            std::printf("%ld\n", size.bottom);
        } else {
            DrawTextA(dc, argv[i], -1, &size, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
            std::printf("%ld\n", size.right);
        }
    }
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    DeleteObject(font);
    return 0;
}
