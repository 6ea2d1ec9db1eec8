// SPDX-License-Identifier: GPL-3.0-or-later
// How fast, how high and how loud a character speaks: its own settings, and a request's changes.
#pragma once

#include <QString>
#include <optional>

namespace quenmor::service {

// Each in percent: of the voice's normal rate and pitch, and of full volume.
struct VoiceSettings {
    static constexpr int kMinRate = 25;
    static constexpr int kMaxRate = 400;
    static constexpr int kMinPitch = 25;
    static constexpr int kMaxPitch = 400;
    static constexpr int kMinVolume = 0;
    static constexpr int kMaxVolume = 100;

    int rate = 100;
    int pitch = 100;
    int volume = 100;

    bool operator==(const VoiceSettings&) const = default;
};

// What one speech request changes of the character's settings; a value left out keeps the
// character's.
struct VoiceChanges {
    std::optional<int> rate;
    std::optional<int> pitch;
    std::optional<int> volume;

    bool Empty() const { return !rate && !pitch && !volume; }
    VoiceSettings Over(VoiceSettings settings) const {
        settings.rate = rate.value_or(settings.rate);
        settings.pitch = pitch.value_or(settings.pitch);
        settings.volume = volume.value_or(settings.volume);
        return settings;
    }
};

// Why `settings` cannot be spoken with, fit to show a user; empty when it can.
inline QString VoiceSettingsFault(const VoiceSettings& settings) {
    const auto outside = [](const char* name, int value, int low, int high) {
        return QStringLiteral("the speech %1 must be from %2 to %3 percent, not %4")
            .arg(QLatin1String(name))
            .arg(low)
            .arg(high)
            .arg(value);
    };
    if (settings.rate < VoiceSettings::kMinRate || settings.rate > VoiceSettings::kMaxRate)
        return outside("rate", settings.rate, VoiceSettings::kMinRate, VoiceSettings::kMaxRate);
    if (settings.pitch < VoiceSettings::kMinPitch || settings.pitch > VoiceSettings::kMaxPitch)
        return outside("pitch", settings.pitch, VoiceSettings::kMinPitch, VoiceSettings::kMaxPitch);
    if (settings.volume < VoiceSettings::kMinVolume || settings.volume > VoiceSettings::kMaxVolume)
        return outside("volume", settings.volume, VoiceSettings::kMinVolume,
                       VoiceSettings::kMaxVolume);
    return QString();
}

}  // namespace quenmor::service
