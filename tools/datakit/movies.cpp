#include "tools/datakit/movies.h"

#include <cstdio>

#include "tools/datakit/movie_files.h"

bool WriteMovieDataSet(const std::string& folder) {
    const std::string base = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    bool ok = true;
    for (int n = 0; n <= 14; ++n) {
        char name[16];
        if (n == 14)
            std::snprintf(name, sizeof name, "PRESS.AVI");
        else
            std::snprintf(name, sizeof name, "MOVIE%02d.AVI", n);
        AviSpec spec;
        spec.width = 160;
        spec.height = 120;
        spec.frames = 20;
        spec.sampleRate = 11025;
        spec.toneHz = 330;
        spec.seed = n;
        spec.codec = n % 2 ? AviCodec::MsVideo1 : AviCodec::Uncompressed;
        ok = WriteTestAvi(base + name, spec) && ok;
    }
    for (int n = 1; n <= 8; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "MOVIE%02d.QTS", n);
        char script[512];
        std::snprintf(script, sizeof script,
                      "// Subtitles of movie %d\r\n"
                      "#DisplayingRect(-320, 120, 640, 120)\r\n"
                      "DefaultTextColor(WHITE)\r\n"
                      "Time 2:\r\n"
                      "Message(*, -150, \"第%d段影片\")\r\n"
                      "Time 10:\r\n"
                      "MessageT(8, *, -170, \"\\&LY字幕示例\\&DE %d\")\r\n",
                      n, n, n);
        ok = WriteSubtitleScript(base + name, script) && ok;
    }
    return ok;
}
