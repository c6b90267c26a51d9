// crystal-synth: renders text scores to Ogg Vorbis files.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/synth/ogg_writer.h"
#include "tools/synth/score.h"
#include "tools/synth/synth.h"

namespace {

// Takes score and output paths from the command line and passes each pair through loading,
// rendering and writing. Errors from parsing and writing arrive as text and go to stderr with
// status 1, while wrong usage gives status 2. Batch mode carries on after a failed score and
// reports the failure in its final status.
int usage() {
    std::fprintf(stderr,
                 "usage: crystal-synth SCORE OUT.ogg\n"
                 "       crystal-synth --batch OUTDIR SCORE...   (writes OUTDIR/<name>.ogg)\n");
    return 2;
}

// Drops the folders and the last extension: 'scores/a.b.score' gives 'a.b'.
std::string stem(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// Returns the process exit status: 1 for a bad score or a failed write.
int render_one(const std::string& score_path, const std::string& out_path) {
    synth::ParseResult parsed = synth::load_score(score_path);
    if (!parsed.ok()) {
        std::fprintf(stderr, "%s\n", parsed.error.c_str());
        return 1;
    }
    synth::Audio audio = synth::render(parsed.score);
    if (std::string error = synth::write_vorbis(audio, out_path); !error.empty()) {
        std::fprintf(stderr, "%s: %s\n", out_path.c_str(), error.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() >= 2 && args[0] == "--batch") {
        if (args.size() < 3) return usage();
        int status = 0;
        for (std::size_t i = 2; i < args.size(); ++i) {
            if (render_one(args[i], args[1] + "/" + stem(args[i]) + ".ogg") != 0) status = 1;
        }
        return status;
    }
    // A lone '--batch' ends up here too and gets the usage text, because the batch branch needs
    // two arguments.
    if (args.size() != 2 || args[0].starts_with("-")) return usage();
    return render_one(args[0], args[1]);
}
