// SPDX-License-Identifier: GPL-3.0-or-later
// Bringing in a character's pictures that were still decoding when its load returned.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "engine/anim/character_view.h"
#include "engine/file/base/character_data.h"

namespace quenmor::engine {

// Puts the rest of a character's pictures into its data on the GUI thread as soon as they have
// all decoded, or at once, waiting for them, when a frame or mouth shape without its picture is
// about to show. A picture that does not decode is reported to `on_fault` with the file's message,
// once; the frames it belongs to show nothing.
class LatePictures : public QObject {
    Q_OBJECT
  public:
    LatePictures(std::shared_ptr<CharacterData> data,
                 std::function<void(const QString& fault)> on_fault);
    ~LatePictures() override;

    // Makes sure frame `frame` (or mouth shape `mouth`) has its picture.
    void NeedFrame(int frame);
    void NeedMouth(std::optional<MouthShape> mouth);

  signals:
    void Decoded();

  private:
    void Collect();

    std::shared_ptr<CharacterData> data_;
    std::function<void(const QString&)> on_fault_;
};

// The stage as the request queue sees it, with every frame's and mouth's picture in before it
// shows.
class PicturesFirstView final : public CharacterView {
  public:
    PicturesFirstView(CharacterView& stage, LatePictures& pictures)
        : stage_(stage), pictures_(pictures) {}

    Visibility visibility() const override { return stage_.visibility(); }
    void SetVisibility(Visibility visibility) override { stage_.SetVisibility(visibility); }
    void SetFrame(int frame) override {
        pictures_.NeedFrame(frame);
        stage_.SetFrame(frame);
    }
    void SetMouth(std::optional<MouthShape> mouth) override {
        pictures_.NeedMouth(mouth);
        stage_.SetMouth(mouth);
    }
    QPoint place() const override { return stage_.place(); }
    void SetPlace(QPoint top_left) override { stage_.SetPlace(top_left); }
    void ShowBalloon(BalloonKind kind, const QString& text) override {
        stage_.ShowBalloon(kind, text);
    }
    void HideBalloon() override { stage_.HideBalloon(); }

  private:
    CharacterView& stage_;
    LatePictures& pictures_;
};

}  // namespace quenmor::engine
