// SPDX-License-Identifier: GPL-3.0-or-later
// Where speech starts and ends in sound as it arrives, by its energy above the room's floor.
#include "engine/voice/listen/endpointer.h"

#include <algorithm>
#include <cmath>

namespace quenmor::engine {

Endpointer::Endpointer(int rate_hz, int end_frames)
    : frame_samples_(std::max(1, rate_hz * kFrameMs / 1000)),
      end_frames_(std::max(1, end_frames)),
      window_frames_(static_cast<std::size_t>(kFloorWindowMs / kFrameMs)) {}

void Endpointer::Add(const int16_t* samples, std::size_t count) {
    partial_.insert(partial_.end(), samples, samples + count);
    std::size_t begin = 0;
    const auto frame = static_cast<std::size_t>(frame_samples_);
    for (; begin + frame <= partial_.size(); begin += frame) {
        double energy = 0.0;
        for (std::size_t i = begin; i < begin + frame; ++i)
            energy += static_cast<double>(partial_[i]) * partial_[i];
        energy /= static_cast<double>(frame);
        // One added to the mean square keeps exact zeros finite: 0 dB, far below any speech.
        Frame(10.0 * std::log10(energy + 1.0), std::sqrt(energy), heard_);
        heard_ += frame_samples_;
    }
    partial_.erase(partial_.begin(), partial_.begin() + static_cast<long>(begin));
}

double Endpointer::Floor() const {
    // Just too faint to be speech, in dB like the frames' energy.
    const double seed_db = 20.0 * std::log10(kQuietestRms) - kAboveFloorDb;
    std::vector<double> sorted(history_db_.begin(), history_db_.end());
    if (sorted.size() < static_cast<std::size_t>(kSeedFrames))
        sorted.resize(static_cast<std::size_t>(kSeedFrames), seed_db);
    const auto at = static_cast<std::size_t>(kFloorPercentile * static_cast<double>(sorted.size()));
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<long>(at), sorted.end());
    return sorted[at];
}

bool Endpointer::LouderThan(double floor_db) const {
    return loud_frames_ > 0 && loud_db_sum_ / loud_frames_ >= floor_db + kAboveFloorDb;
}

void Endpointer::DropFalseStart() {
    state_ = State::Waiting;
    speech_begin_ = speech_end_ = -1;
    loud_run_ = quiet_run_ = 0;
    ++false_starts_;
}

void Endpointer::Frame(double energy_db, double rms, long first_sample) {
    history_db_.push_back(energy_db);
    if (history_db_.size() > window_frames_)
        history_db_.pop_front();
    if (state_ == State::Ended)
        return;
    const double floor_db = Floor();
    // The first real floor: speech found against the seed that lies no higher than it was the
    // room all along, and the words may follow at once.
    if (heard_frames_++ == kSeedFrames && state_ == State::Speaking && !LouderThan(floor_db))
        DropFalseStart();
    const bool loud = rms > kQuietestRms && energy_db >= floor_db + kAboveFloorDb;
    if (loud) {
        if (loud_run_++ == 0)
            run_begin_ = first_sample;
        quiet_run_ = 0;
    } else {
        loud_run_ = 0;
        ++quiet_run_;
    }
    if (state_ == State::Waiting) {
        if (loud_run_ >= kStartFrames) {
            state_ = State::Speaking;
            speech_begin_ = run_begin_;
            speech_end_ = first_sample + frame_samples_;
            loud_db_sum_ = energy_db * kStartFrames;  // near enough for the start's frames
            loud_frames_ = kStartFrames;
        }
        return;
    }
    if (loud) {
        speech_end_ = first_sample + frame_samples_;
        loud_db_sum_ += energy_db;
        ++loud_frames_;
    } else if (quiet_run_ >= end_frames_) {
        if (LouderThan(floor_db))
            state_ = State::Ended;
        else
            DropFalseStart();
    }
}

}  // namespace quenmor::engine
