// SPDX-License-Identifier: GPL-3.0-or-later
// One loaded character: its requests, its properties and its commands.
#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

#include "service/commands.h"
#include "service/event.h"
#include "service/request.h"
#include "service/voice_settings.h"

namespace quenmor::service {

// The mouse button of a click on a character; the numbers are the ones the bus carries.
enum class MouseButton : uint32_t { Left = 1, Middle = 2, Right = 3 };

// Positions and sizes are screen pixels. Request-making calls append to the character's queue and
// return at once; property puts take effect at once. Every call may throw ServiceError.
class Character {
  public:
    virtual ~Character() = default;

    // The character's name from its file.
    virtual QString Name() const = 0;

    // Shows the character. A non-zero `fast` appears at once; zero or omitted plays its showing
    // animation. A character already shown comes to the front.
    virtual RequestHandle Show(std::optional<double> fast) = 0;
    // Hides the character; `fast` as for Show, with the hiding animation.
    virtual RequestHandle Hide(std::optional<double> fast) = 0;
    // Speaks `text` in a speech balloon; "|" separates alternatives, one chosen at random. With a
    // `url` the sound file is played instead of synthesised speech, the balloon showing `text`.
    // Fails when the sound file cannot be found or read, and when `url` is given but empty.
    RequestHandle Speak(const std::optional<QString>& text, const std::optional<QString>& url) {
        return SpeakWith(text, url, VoiceChanges());
    }
    // Speaks as Speak does, with `voice`'s changes of the character's voice settings for this
    // request alone. Fails also on a setting out of its range.
    virtual RequestHandle SpeakWith(const std::optional<QString>& text,
                                    const std::optional<QString>& url,
                                    const VoiceChanges& voice) = 0;
    // Shows `text` in a thought balloon.
    virtual RequestHandle Think(const QString& text) = 0;
    // Plays the animation called `animation`. Fails when the character has none of that name.
    virtual RequestHandle Play(const QString& animation) = 0;
    // Glides to `x`, `y` (the window's top-left corner) in `speed` milliseconds; 0 jumps there.
    virtual RequestHandle MoveTo(int16_t x, int16_t y, std::optional<double> speed) = 0;
    // Ends the running request and drops the waiting ones; each of them ends Cancelled. The
    // character stays where it is, shown or hidden as it is then.
    virtual void Stop() = 0;

    virtual int16_t Left() const = 0;
    virtual void SetLeft(int16_t left) = 0;
    virtual int16_t Top() const = 0;
    virtual void SetTop(int16_t top) = 0;
    virtual int16_t Height() const = 0;
    // Fails on a size below 1.
    virtual void SetHeight(int16_t height) = 0;
    virtual int16_t Width() const = 0;
    virtual void SetWidth(int16_t width) = 0;
    // The frame size of the character's file; Height and Width accept them back.
    virtual int16_t OriginalHeight() const = 0;
    virtual int16_t OriginalWidth() const = 0;
    // Whether the character is on the desktop: true from the start of a Show, false once a Hide
    // has ended.
    virtual bool Visible() const = 0;

    // Opens the character's pop-up menu at screen point `x`, `y`; true when it opened.
    virtual bool ShowPopupMenu(int16_t x, int16_t y) = 0;
    // Listens once for the voice texts of the character's commands, as its pop-up menu's Listen
    // entry does: the tip says it listens, then what it heard or why it cannot listen now, and a
    // phrase heard raises its command. Fails where the service has no speech input at all.
    virtual void Listen() = 0;
    // Whether a right-click on the character opens its pop-up menu.
    virtual bool AutoPopupMenu() const = 0;
    virtual void SetAutoPopupMenu(bool on) = 0;

    // The speech language, a Windows language identifier (the rows of service/languages.h). The
    // put fails for a language without a voice.
    virtual int32_t LanguageID() const = 0;
    virtual void SetLanguageID(int32_t language) = 0;
    // The text-to-speech mode, a GUID in braces. The put fails for a mode the service lacks.
    virtual QString TTSModeID() const = 0;
    virtual void SetTTSModeID(const QString& mode) = 0;

    // How the character's requests are shown; each put takes effect at once, on what is under way
    // too. Reduced motion: no idle animations, and moves jump instead of gliding. Quiet: speech
    // shows in its balloon with no sound heard. Balloons: whether speech and thoughts show in
    // balloons at all; without, speech is only heard.
    virtual bool ReducedMotion() const = 0;
    virtual void SetReducedMotion(bool on) = 0;
    virtual bool Quiet() const = 0;
    virtual void SetQuiet(bool on) = 0;
    virtual bool Balloons() const = 0;
    virtual void SetBalloons(bool on) = 0;
    // How fast, how high and how loud the character speaks when a request does not say. The put
    // fails on a setting out of its range and changes nothing then.
    virtual VoiceSettings Voice() const = 0;
    virtual void SetVoice(const VoiceSettings& voice) = 0;

    // The names of the character's animations, in the order of its file.
    virtual QStringList AnimationNames() const = 0;
    virtual service::Commands& Commands() = 0;

    // Events are raised on the window's thread from its event loop, never from inside a call to
    // the character, so handlers may call it and even unload it; an event may so come after the
    // state it tells of has changed again.
    //
    // A request of this character began to run; and one ended (done, failed or cancelled). Each
    // request starts at most once and ends once; one cancelled before it ran ends without
    // starting. Both come after the call that made the request has returned, even for one that had
    // nothing to do and ended at once.
    virtual Event<const Request&>& RequestStarted() = 0;
    virtual Event<const Request&>& RequestFinished() = 0;
    // The user pressed `button` on the character at screen point `at`. A press of the left button
    // may go on to become a drag.
    virtual Event<QPoint, MouseButton>& Clicked() = 0;
    // The user let go of the character after dragging it; it now stands with its top-left at the
    // point given.
    virtual Event<QPoint>& DragFinished() = 0;
    // The character's window now stands with its top-left at the point given, whoever moved it (a
    // MoveTo, a put of Left or Top, a drag, the window manager).
    virtual Event<QPoint>& Moved() = 0;
    // Visible changed to the value given.
    virtual Event<bool>& VisibleChanged() = 0;
};

}  // namespace quenmor::service
