// SPDX-License-Identifier: GPL-3.0-or-later
// Speech latency: a Speak request to its first audio sample, against espeak-ng alone.
#pragma once

#include <QString>

namespace quenmor::bench {

// Through the engine: prints "speak_ms <ms>" `runs` times, from the Speak call to the moment the
// audio output is handed the utterance's samples.
void RunEngineSpeech(const QString& text, int runs);

// A long text spoken and stopped as soon as its first samples reach the output, then `text`: prints
// "after_stop_ms <ms>" `runs` times, from the second Speak call to the moment the audio output is
// handed its samples.
void RunSpeechAfterStop(const QString& long_text, const QString& text, int runs);

// espeak-ng alone, set up as the engine sets it up: prints "espeak_ms <ms>" `runs` times, from
// espeak_Synth to its first callback carrying samples, and "espeak_all_ms <ms>" to its return
// with the whole text synthesised (what the engine waits for: its timeline needs every word).
void RunEspeakAlone(const QString& text, int runs);

}  // namespace quenmor::bench
