// SPDX-License-Identifier: GPL-3.0-or-later
// The listening benchmark's voices: espeak-ng's, flite's and festival's, each speaking at 16 kHz.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QTemporaryDir;

namespace quenmor::bench {

enum class VoiceFamily { EspeakNg, Flite, Festival };
inline constexpr VoiceFamily kFamilies[] = {VoiceFamily::EspeakNg, VoiceFamily::Flite,
                                            VoiceFamily::Festival};
const char* FamilyName(VoiceFamily family);

// A voice of one family: espeak-ng's name with its variant and a speed in words per minute,
// flite's voice name, or festival's voice function. Thresholds are chosen on the voices that are
// not `held_out`, and the goals are judged on those that are.
struct BenchVoice {
    VoiceFamily family = VoiceFamily::EspeakNg;
    std::string name;
    int words_per_minute = 175;
    bool held_out = false;

    std::string Label() const;
};

const std::vector<BenchVoice>& Voices();

// Speaks with every family's synthesiser; each one missing from the machine is said once on
// stderr and its voices say nothing.
class Speaker {
  public:
    Speaker();
    ~Speaker();
    Speaker(const Speaker&) = delete;
    Speaker& operator=(const Speaker&) = delete;

    // `text` in `voice` at 16 kHz mono; empty when the voice could not speak.
    std::vector<int16_t> Speak(const std::string& text, const BenchVoice& voice);

  private:
    std::vector<int16_t> Espeak(const std::string& text, const BenchVoice& voice);
    std::vector<int16_t> Program(const std::string& text, const BenchVoice& voice);

    int espeak_rate_hz_ = 0;
    std::unique_ptr<QTemporaryDir> folder_;  // for the programs' sound files
    bool warned_[3] = {false, false, false};
};

}  // namespace quenmor::bench
