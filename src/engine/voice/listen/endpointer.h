// SPDX-License-Identifier: GPL-3.0-or-later
// Where speech starts and ends in sound as it arrives, by its energy above the room's floor.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

namespace quenmor::engine {

// Cuts the sound into 10 ms frames and follows the room's floor: the 20th percentile of the
// frames' energy over the last 3 s, so that the quiet between words keeps it down while speech
// fills most of the window. Speech starts after kStartFrames frames in a row at least
// kAboveFloorDb above the floor (and above kQuietestRms, so that a near-silent line never speaks);
// it ends after `end_frames` frames in a row that are not. Found by energy alone, the end comes a
// fixed time after the words, whatever the recogniser makes of them.
//
// Listening may begin with the first word, before there is any quiet to measure: until
// kSeedFrames have been heard, the missing frames count as quiet just too faint for speech. A
// room louder than that then seems to speak at first; once the seed is gone (or when that
// "speech" ends) it lies no higher than the floor, and it is dropped as a false start
// (false_starts() counts them) and listening waits on.
class Endpointer {
  public:
    static constexpr int kFrameMs = 10;
    static constexpr int kFloorWindowMs = 3000;
    static constexpr double kFloorPercentile = 0.2;
    static constexpr double kAboveFloorDb = 10.0;
    static constexpr int kStartFrames = 5;
    static constexpr int kEndFrames = 20;
    // About -56 dBFS.
    static constexpr double kQuietestRms = 50.0;
    static constexpr int kSeedFrames = 50;

    enum class State { Waiting, Speaking, Ended };

    explicit Endpointer(int rate_hz, int end_frames = kEndFrames);

    void Add(const int16_t* samples, std::size_t count);
    State state() const { return state_; }
    // The first sample of the frames that started speech, and one past the last loud frame's last
    // sample; both -1 before speech.
    long speech_begin() const { return speech_begin_; }
    long speech_end() const { return speech_end_; }
    long samples_heard() const { return heard_; }
    int false_starts() const { return false_starts_; }

  private:
    void Frame(double energy_db, double rms, long first_sample);
    double Floor() const;
    // The speech's loud frames lie, on average, kAboveFloorDb above `floor_db`.
    bool LouderThan(double floor_db) const;
    void DropFalseStart();

    int frame_samples_ = 160;
    int end_frames_ = kEndFrames;
    std::size_t window_frames_ = 300;
    State state_ = State::Waiting;
    std::deque<double> history_db_;  // the last kFloorWindowMs of frame energies
    std::vector<int16_t> partial_;   // the start of a frame still arriving
    long heard_ = 0;
    long heard_frames_ = 0;
    int loud_run_ = 0;
    int quiet_run_ = 0;
    long run_begin_ = -1;  // first sample of the current run of loud frames
    long speech_begin_ = -1;
    long speech_end_ = -1;
    double loud_db_sum_ = 0.0;  // the loud frames' energy since speech started
    int loud_frames_ = 0;
    int false_starts_ = 0;
};

}  // namespace quenmor::engine
