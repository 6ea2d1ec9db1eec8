// SPDX-License-Identifier: GPL-3.0-or-later
// A character that does nothing, for fakes to derive from and override only the calls they watch.
#pragma once

#include <cstdlib>
#include <memory>

#include "service/basic_request.h"
#include "service/character.h"

namespace quenmor::testing {

// Each request it makes is a new pending one that nothing ends; the properties are a new
// character's; its events are raised only by the test.
class IdleCharacter : public service::Character {
  public:
    QString Name() const override { return QStringLiteral("Merlin"); }
    // Asking for a show or hide gives back a request but changes nothing else: Visible() stays
    // false and VisibleChanged is not raised. A fake that needs the effect has to override both
    // the call and the getter.
    service::RequestHandle Show(std::optional<double>) override { return NewRequest(); }
    service::RequestHandle Hide(std::optional<double>) override { return NewRequest(); }
    service::RequestHandle SpeakWith(const std::optional<QString>&, const std::optional<QString>&,
                                     const service::VoiceChanges&) override {
        return NewRequest();
    }
    service::RequestHandle Think(const QString&) override { return NewRequest(); }
    service::RequestHandle Play(const QString&) override { return NewRequest(); }
    service::RequestHandle MoveTo(int16_t, int16_t, std::optional<double>) override {
        return NewRequest();
    }
    void Stop() override {}
    // The position setters drop their argument, so Left() and Top() stay 0 whatever a test sets,
    // and a MoveTo leaves them at 0 too.
    int16_t Left() const override { return 0; }
    void SetLeft(int16_t) override {}
    int16_t Top() const override { return 0; }
    void SetTop(int16_t) override {}
    // The current size equals the original size, 128 by 128, so code that derives a scale from the
    // two gets 1. SetHeight and SetWidth leave that unchanged.
    int16_t Height() const override { return 128; }
    void SetHeight(int16_t) override {}
    int16_t Width() const override { return 128; }
    void SetWidth(int16_t) override {}
    int16_t OriginalHeight() const override { return 128; }
    int16_t OriginalWidth() const override { return 128; }
    bool Visible() const override { return false; }
    bool ShowPopupMenu(int16_t, int16_t) override { return false; }
    void Listen() override {}
    // These switches report fixed values. Setting one to false and reading it back still gives the
    // value written here.
    bool AutoPopupMenu() const override { return true; }
    void SetAutoPopupMenu(bool) override {}
    int32_t LanguageID() const override { return 0; }
    void SetLanguageID(int32_t) override {}
    QString TTSModeID() const override { return {}; }
    void SetTTSModeID(const QString&) override {}
    bool ReducedMotion() const override { return false; }
    void SetReducedMotion(bool) override {}
    bool Quiet() const override { return false; }
    void SetQuiet(bool) override {}
    bool Balloons() const override { return true; }
    void SetBalloons(bool) override {}
    service::VoiceSettings Voice() const override { return {}; }
    void SetVoice(const service::VoiceSettings&) override {}
    QStringList AnimationNames() const override { return {}; }
    // A fake that is asked for commands overrides this.
    service::Commands& Commands() override { std::abort(); }
    // Each accessor returns a reference to a member, so handlers connected through one call are
    // reached when the test raises the event through a later call.
    service::Event<const service::Request&>& RequestStarted() override { return started_; }
    service::Event<const service::Request&>& RequestFinished() override { return finished_; }
    service::Event<QPoint, service::MouseButton>& Clicked() override { return clicked_; }
    service::Event<QPoint>& DragFinished() override { return drag_finished_; }
    service::Event<QPoint>& Moved() override { return moved_; }
    service::Event<bool>& VisibleChanged() override { return visible_changed_; }

  protected:
    // A pending request, numbered from 1.
    std::shared_ptr<service::BasicRequest> NewRequest() {
        // The increment comes first, so the first request has id 1 and the second id 2. The
        // request is not stored here: whoever holds the returned pointer keeps it alive. A derived
        // fake that wants to end a request later must keep this pointer itself.
        return std::make_shared<service::BasicRequest>(++last_id_,
                                                       service::Request::Status::Pending);
    }

  private:
    // Counted per character object, so two idle characters both hand out a request numbered 1.
    uint32_t last_id_ = 0;
    service::Event<const service::Request&> started_;
    service::Event<const service::Request&> finished_;
    service::Event<QPoint, service::MouseButton> clicked_;
    service::Event<QPoint> drag_finished_;
    service::Event<QPoint> moved_;
    service::Event<bool> visible_changed_;
};

}  // namespace quenmor::testing
