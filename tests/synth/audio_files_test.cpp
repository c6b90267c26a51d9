// The rendered game audio: every file the game names is there, decodes with the game's mixer,
// lasts as long as its use needs, is audible, loops without a click, and m_ball keeps the beat.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;

struct Track {
    const char* name;
    double min_seconds;
    double max_seconds;
};

// Lengths follow where the game plays each file: the light shows of m_ball (4114 frames at
// 30 fps) and m_neon (2985 frames), a whole run for the two sky levels.
const Track kTracks[] = {
    {"m_titleroom", 30, 90},   {"m_beginning", 30, 90},  {"m_origin", 30, 90},
    {"m_neon", 99.5, 180},     {"m_story", 30, 90},      {"m_memories", 30, 90},
    {"m_ball", 137.2, 180},    {"m_sky", 240, 400},      {"m_starrysky", 240, 400},
    {"snd_pass", 0.1, 1.5},    {"snd_key", 0.1, 1.5},    {"snd_diamond", 0.1, 1.5},
    {"snd_suipian", 0.1, 1.5}, {"snd_paopao", 0.1, 1.5}, {"snd_paopao_destroy", 0.1, 1.5},
    {"snd_posui", 0.1, 1.5},
};

void PrintTo(const Track& t, std::ostream* os) {
    *os << t.name;
}

// The tracks the game starts as loops.
const char* const kLoops[] = {"m_titleroom", "m_beginning", "m_origin",
                              "m_neon",      "m_story",     "m_memories"};

std::string path_of(const char* name) {
    return std::string(CRYSTAL_AUDIO_DIR) + "/" + name + ".ogg";
}

// Opens the mixer on the dummy driver, so the files decode without a sound card.
class Mixer : public testing::Test {
  public:
    static void SetUpTestSuite() {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        Mix_Init(MIX_INIT_OGG);
        ASSERT_EQ(Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
        int rate = 0, channels = 0;
        Uint16 format = 0;
        ASSERT_EQ(Mix_QuerySpec(&rate, &format, &channels), 1);
        ASSERT_EQ(rate, kRate);
        ASSERT_EQ(format, AUDIO_S16SYS);
        ASSERT_EQ(channels, 2);
    }
    static void TearDownTestSuite() {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_Quit();
    }

  protected:
    // Decoded stereo samples scaled to -1 .. 1.
    static std::vector<float> decode(const char* name) {
        Mix_Chunk* chunk = Mix_LoadWAV(path_of(name).c_str());
        EXPECT_NE(chunk, nullptr) << name << ": " << Mix_GetError();
        if (!chunk) return {};
        std::vector<Sint16> raw(chunk->alen / sizeof(Sint16));
        std::memcpy(raw.data(), chunk->abuf, raw.size() * sizeof(Sint16));
        Mix_FreeChunk(chunk);
        std::vector<float> out(raw.size());
        std::transform(raw.begin(), raw.end(), out.begin(),
                       [](Sint16 s) { return static_cast<float>(s) / 32768.0f; });
        return out;
    }
};

class AudioFiles : public Mixer, public testing::WithParamInterface<Track> {};
class LoopSeams : public Mixer, public testing::WithParamInterface<const char*> {};

TEST_P(AudioFiles, DecodesWithTheLengthAndLevelItNeeds) {
    const Track& t = GetParam();
    Mix_Music* music = Mix_LoadMUS(path_of(t.name).c_str());
    ASSERT_NE(music, nullptr) << t.name << ": " << Mix_GetError();
    Mix_FreeMusic(music);

    std::vector<float> pcm = decode(t.name);
    ASSERT_FALSE(pcm.empty());
    const double seconds = static_cast<double>(pcm.size() / 2) / kRate;
    EXPECT_GE(seconds, t.min_seconds) << t.name;
    EXPECT_LE(seconds, t.max_seconds) << t.name;

    float peak = 0.0f;
    double sum = 0.0;
    for (float s : pcm) {
        peak = std::max(peak, std::abs(s));
        sum += static_cast<double>(s) * s;
    }
    const double rms = std::sqrt(sum / static_cast<double>(pcm.size()));
    EXPECT_GT(peak, 0.3f) << t.name;
    EXPECT_LT(peak, 1.0f) << t.name << " clips";
    EXPECT_GT(rms, 0.03) << t.name;
}

// The jump from the last sample to the first is no bigger than the steps the music takes
// anyway; a cut-off tail or an unfinished bar shows up as a jump far above them.
TEST_P(LoopSeams, HaveNoClick) {
    const char* name = GetParam();
    std::vector<float> pcm = decode(name);
    const std::size_t frames = pcm.size() / 2;
    ASSERT_GT(frames, 1000u);
    for (std::size_t c = 0; c < 2; ++c) {
        std::vector<float> steps;
        steps.reserve(frames);
        for (std::size_t k = 1; k < frames; ++k) {
            steps.push_back(std::abs(pcm[2 * k + c] - pcm[2 * (k - 1) + c]));
        }
        std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
        const float typical = steps[steps.size() * 99 / 100];
        const float seam = std::abs(pcm[c] - pcm[2 * (frames - 1) + c]);
        EXPECT_LE(seam, typical) << name << " channel " << c;
    }
}

INSTANTIATE_TEST_SUITE_P(Game, AudioFiles, testing::ValuesIn(kTracks),
                         [](const testing::TestParamInfo<Track>& info) {
                             return std::string(info.param.name);
                         });
INSTANTIATE_TEST_SUITE_P(Game, LoopSeams, testing::ValuesIn(kLoops),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

// The ball show changes its tiles every 14 frames at 30 fps: the bass-band energy must jump at
// every one of those moments, from t = 0 to the end of the show.
TEST_F(Mixer, BallKicksOnEveryBeatOfTheShow) {
    std::vector<float> pcm = decode("m_ball");
    const std::size_t frames = pcm.size() / 2;
    ASSERT_GT(frames, static_cast<std::size_t>(137.2 * kRate));

    // Low band: a two-pole lowpass near 150 Hz keeps the kick and drops hats and leads.
    constexpr int kHop = 128;
    const float a = 1.0f - std::exp(-2.0f * 3.14159265f * 150.0f / kRate);
    std::vector<double> energy(frames / kHop, 0.0);
    float y1 = 0.0f, y2 = 0.0f;
    for (std::size_t k = 0; k < energy.size() * kHop; ++k) {
        const float x = 0.5f * (pcm[2 * k] + pcm[2 * k + 1]);
        y1 += a * (x - y1);
        y2 += a * (y1 - y2);
        energy[k / kHop] += static_cast<double>(y2) * y2;
    }
    // Rise of the energy of the next 23 ms over the 23 ms before: large where a hit starts.
    constexpr std::size_t kSpan = 8;
    std::vector<double> onset(energy.size(), 0.0);
    for (std::size_t i = 0; i + kSpan < energy.size(); ++i) {
        double after = 0.0, before = 0.0;
        for (std::size_t j = 0; j < kSpan; ++j) {
            after += energy[i + j];
            if (i >= kSpan) before += energy[i - kSpan + j];
        }
        onset[i] = std::max(0.0, after - before);
    }
    auto strongest = [&](double from, double to) {
        const auto lo = static_cast<std::size_t>(std::max(0.0, from) * kRate / kHop);
        const auto hi = std::min(onset.size(), static_cast<std::size_t>(to * kRate / kHop) + 1);
        double best = 0.0;
        for (std::size_t i = lo; i < hi; ++i) best = std::max(best, onset[i]);
        return best;
    };

    const double beat = 14.0 / 30.0;
    const int beats = static_cast<int>(4114.0 / 14.0);  // the show's last beat at 137.1 s
    int missed = 0;
    for (int b = 0; b <= beats; ++b) {
        const double t = b * beat;
        const double on = strongest(t - 0.010, t + 0.025);
        const double between = strongest(t + 0.06, t + beat - 0.03);
        if (!(on > 2.0 * between)) {
            ++missed;
            ADD_FAILURE() << "beat " << b << " at " << t << " s: onset " << on
                          << ", strongest between beats " << between;
            if (missed > 5) break;
        }
    }
    EXPECT_EQ(missed, 0);
}

}  // namespace
