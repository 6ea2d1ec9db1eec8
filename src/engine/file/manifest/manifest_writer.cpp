// SPDX-License-Identifier: GPL-3.0-or-later
// Writes character.json from a CharacterData.
#include "engine/file/manifest/manifest_writer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "engine/file/manifest/manifest_keys.h"

namespace quenmor::engine {
namespace {

// Builds the manifest as a tree of Qt JSON values and returns it as indented UTF-8 text.
// WriteManifest assembles the root object and leaves balloon, animations and states to the helpers
// above it. On the way, animation indices become animation names, while frame references stay
// numbers, so the frames must be written in their given order. Optional parts that are unset are
// left out, not written as null. Pictures appear only by entry name, and no state outlives a call.
QString Key(std::string_view key) {
    return QString::fromLatin1(key.data(), static_cast<qsizetype>(key.size()));
}

// An opaque colour takes the short form, and any other keeps its alpha, which Qt puts first: pure
// red at alpha 255 gives "#ff0000", at alpha 128 "#80ff0000".
QString ColorText(const QColor& color) {
    return color.alpha() == 255 ? color.name(QColor::HexRgb) : color.name(QColor::HexArgb);
}

QJsonObject BalloonJson(const BalloonStyle& style) {
    return QJsonObject{
        {QStringLiteral("font_family"), style.font_family},
        {QStringLiteral("font_size_pt"), style.font_size_pt},
        {QStringLiteral("text_color"), ColorText(style.text_color)},
        {QStringLiteral("background_color"), ColorText(style.background_color)},
        {QStringLiteral("border_color"), ColorText(style.border_color)},
        {QStringLiteral("lines"), style.lines},
        {QStringLiteral("chars_per_line"), style.chars_per_line},
    };
}

// `all` is the full list that the indices in `next` and `return_animation` point into. An index
// outside it, negative ones included since the cast makes them huge, throws std::out_of_range from
// at(). Two animations of the same name could not be told apart in the output.
QJsonObject AnimationJson(const Animation& animation, const std::vector<Animation>& all) {
    QJsonArray frames;
    for (int frame : animation.frames) {
        frames.append(frame);
    }
    QJsonObject json{{QStringLiteral("name"), animation.name}, {QStringLiteral("frames"), frames}};
    switch (animation.ending) {
        case Animation::Ending::Stop:
            json.insert(QStringLiteral("ending"), Key(kEndingStop));
            break;
        case Animation::Ending::Loop:
            json.insert(QStringLiteral("ending"), Key(kEndingLoop));
            break;
        // The one ending with a parameter: "repeat_from" is both the value of "ending" and the key
        // of the number beside it. For the other endings `repeat_from` is not written, whatever it
        // holds.
        case Animation::Ending::RepeatFrom:
            json.insert(QStringLiteral("ending"), Key(kEndingRepeatFrom));
            json.insert(QStringLiteral("repeat_from"), animation.repeat_from);
            break;
    }
    if (!animation.next.empty()) {
        QJsonArray next;
        for (const Branch& branch : animation.next) {
            next.append(QJsonObject{
                {QStringLiteral("animation"), all.at(static_cast<size_t>(branch.animation)).name},
                {QStringLiteral("weight"), branch.weight}});
        }
        json.insert(QStringLiteral("next"), next);
    }
    // Tests whether an index is set, not its value, so index 0, the first animation, is written
    // too.
    if (animation.return_animation) {
        json.insert(QStringLiteral("return"),
                    all.at(static_cast<size_t>(*animation.return_animation)).name);
    }
    return json;
}

QJsonObject StatesJson(const StateAnimations& states, const std::vector<Animation>& all) {
    QJsonObject json;
    // A state without an animation gets no key at all.
    const auto put = [&json, &all](const char* key, const std::optional<int>& index) {
        if (index) {
            json.insert(QLatin1String(key), all.at(static_cast<size_t>(*index)).name);
        }
    };
    put("showing", states.showing);
    put("hiding", states.hiding);
    put("speaking", states.speaking);
    put("moving_left", states.moving_left);
    put("moving_right", states.moving_right);
    put("moving_up", states.moving_up);
    put("moving_down", states.moving_down);
    QJsonArray idling;
    for (int index : states.idling) {
        idling.append(all.at(static_cast<size_t>(index)).name);
    }
    // Unlike the single states, this key is written even when the list is empty, as [].
    json.insert(QStringLiteral("idling"), idling);
    return json;
}

}  // namespace

// Both image lists run parallel to the character's own: entry i belongs to frame or mouth shape i.
// Too few frame images throw std::out_of_range, and surplus ones are ignored.
QByteArray WriteManifest(const CharacterData& character, const std::vector<QString>& frame_images,
                         const std::array<QString, kMouthShapeCount>& mouth_images) {
    QJsonArray frames;
    for (size_t i = 0; i < character.frames.size(); ++i) {
        const Frame& frame = character.frames[i];
        frames.append(QJsonObject{
            {QStringLiteral("image"), frame_images.at(i)},
            {QStringLiteral("duration_ms"), frame.duration_ms},
            {QStringLiteral("offset"), QJsonObject{{QStringLiteral("x"), frame.offset.x()},
                                                   {QStringLiteral("y"), frame.offset.y()}}}});
    }
    QJsonArray animations;
    for (const Animation& animation : character.animations) {
        animations.append(AnimationJson(animation, character.animations));
    }
    QJsonObject mouths;
    for (size_t i = 0; i < character.mouths.size(); ++i) {
        const MouthOverlay& mouth = character.mouths[i];
        // Position i picks the key, the picture and the place alike, so the mouths must keep the
        // order of kMouthShapeKeys: the first is "closed".
        mouths.insert(Key(kMouthShapeKeys[i]),
                      QJsonObject{{QStringLiteral("image"), mouth_images.at(i)},
                                  {QStringLiteral("x"), mouth.place.x()},
                                  {QStringLiteral("y"), mouth.place.y()}});
    }
    QJsonObject root{
        {QStringLiteral("format_version"), character.format_version},
        {QStringLiteral("name"), character.name},
        {QStringLiteral("description"), character.description},
        {QStringLiteral("frame_size"),
         QJsonObject{{QStringLiteral("width"), character.frame_size.width()},
                     {QStringLiteral("height"), character.frame_size.height()}}},
        {QStringLiteral("default_language"), static_cast<int>(character.default_language)},
        {QStringLiteral("balloon"), BalloonJson(character.balloon)},
        {QStringLiteral("frames"), frames},
        {QStringLiteral("animations"), animations},
        {QStringLiteral("states"), StatesJson(character.states, character.animations)},
    };
    // The first name decides for the whole set, so the names must be all filled or all empty. With
    // only the first one empty, the other mouths would be dropped silently.
    if (!mouth_images[0].isEmpty()) {
        root.insert(QStringLiteral("mouths"), mouths);
    }
    // Pictures at 1× alone leave the manifest as it always was.
    if (!character.picture_scales.empty()) {
        QJsonArray scales;
        for (const int scale : character.picture_scales) {
            scales.append(scale);
        }
        root.insert(QStringLiteral("scales"), scales);
    }
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

}  // namespace quenmor::engine
