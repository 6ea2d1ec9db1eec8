// SPDX-License-Identifier: GPL-3.0-or-later
// One client's character as the bus sees it: its calls checked against the limits, its events
// turned into signals to its owner.
#include "bus/bus_character.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

#include "bus/bus_error.h"
#include "service/service_error.h"

namespace quenmor::bus {
namespace {

using service::Character;

// Signals carry positions as 16-bit values, the same type as Left and Top in the property table,
// while a QPoint holds ints. Clamping pins a far-off position to the nearest edge: 40000 becomes
// 32767, where a bare cast would wrap it to -25536 and put it on the other side.
int16_t Coordinate(int value) {
    return static_cast<int16_t>(std::clamp(value, int{std::numeric_limits<int16_t>::min()},
                                           int{std::numeric_limits<int16_t>::max()}));
}

// The words clients receive in RequestFinished. Anything but Failed and Cancelled reads as "done",
// even Pending and Running, so it is only meaningful for a request that has ended.
QString StatusName(service::Request::Status status) {
    switch (status) {
        case service::Request::Status::Failed:
            return QStringLiteral("failed");
        case service::Request::Status::Cancelled:
            return QStringLiteral("cancelled");
        default:
            return QStringLiteral("done");
    }
}

// One property of the character. Lookup, reading, writing and listing all work from these rows, so
// a new property needs only a new row.
struct PropertyRow {
    const char* name;
    // SetProperty compares this with the incoming value's type exactly, so it must be the type
    // that `get` wraps.
    QMetaType type;
    std::function<QVariant(const Character&)> get;
    std::function<void(Character&, const QVariant&)> put;  // empty: read only
};

// The variant takes its type from the argument, so a short stays a short and is not widened to
// int. Clients see that type on the bus.
template <typename Value>
QVariant Wrap(Value value) {
    return QVariant::fromValue(value);
}

// Built on the first call and kept until the program ends, so a reference to a row, such as
// FindProperty returns, stays valid.
const std::vector<PropertyRow>& PropertyTable() {
    static const std::vector<PropertyRow> table = {
        {"Name", QMetaType::fromType<QString>(), [](const Character& c) { return Wrap(c.Name()); },
         nullptr},
        {"Left", QMetaType::fromType<short>(), [](const Character& c) { return Wrap(c.Left()); },
         [](Character& c, const QVariant& v) { c.SetLeft(v.value<short>()); }},
        {"Top", QMetaType::fromType<short>(), [](const Character& c) { return Wrap(c.Top()); },
         [](Character& c, const QVariant& v) { c.SetTop(v.value<short>()); }},
        {"Width", QMetaType::fromType<short>(), [](const Character& c) { return Wrap(c.Width()); },
         [](Character& c, const QVariant& v) { c.SetWidth(v.value<short>()); }},
        {"Height", QMetaType::fromType<short>(),
         [](const Character& c) { return Wrap(c.Height()); },
         [](Character& c, const QVariant& v) { c.SetHeight(v.value<short>()); }},
        {"OriginalWidth", QMetaType::fromType<short>(),
         [](const Character& c) { return Wrap(c.OriginalWidth()); }, nullptr},
        {"OriginalHeight", QMetaType::fromType<short>(),
         [](const Character& c) { return Wrap(c.OriginalHeight()); }, nullptr},
        {"Visible", QMetaType::fromType<bool>(),
         [](const Character& c) { return Wrap(c.Visible()); }, nullptr},
        {"LanguageID", QMetaType::fromType<int>(),
         [](const Character& c) { return Wrap(c.LanguageID()); },
         [](Character& c, const QVariant& v) { c.SetLanguageID(v.value<int>()); }},
        {"TTSModeID", QMetaType::fromType<QString>(),
         [](const Character& c) { return Wrap(c.TTSModeID()); },
         [](Character& c, const QVariant& v) { c.SetTTSModeID(v.toString()); }},
        {"SpeechRate", QMetaType::fromType<int>(),
         [](const Character& c) { return Wrap(c.Voice().rate); },
         [](Character& c, const QVariant& v) {
             // The character takes its voice settings as a whole. The current ones are read first
             // and one field replaced, so that setting the rate leaves pitch and volume as they
             // were.
             service::VoiceSettings voice = c.Voice();
             voice.rate = v.value<int>();
             c.SetVoice(voice);
         }},
        {"SpeechPitch", QMetaType::fromType<int>(),
         [](const Character& c) { return Wrap(c.Voice().pitch); },
         [](Character& c, const QVariant& v) {
             service::VoiceSettings voice = c.Voice();
             voice.pitch = v.value<int>();
             c.SetVoice(voice);
         }},
        {"SpeechVolume", QMetaType::fromType<int>(),
         [](const Character& c) { return Wrap(c.Voice().volume); },
         [](Character& c, const QVariant& v) {
             service::VoiceSettings voice = c.Voice();
             voice.volume = v.value<int>();
             c.SetVoice(voice);
         }},
        {"AutoPopupMenu", QMetaType::fromType<bool>(),
         [](const Character& c) { return Wrap(c.AutoPopupMenu()); },
         [](Character& c, const QVariant& v) { c.SetAutoPopupMenu(v.toBool()); }},
        {"AnimationNames", QMetaType::fromType<QStringList>(),
         [](const Character& c) { return Wrap(c.AnimationNames()); }, nullptr},
    };
    return table;
}

// An empty name passes because callers of the standard D-Bus Properties methods may leave the
// interface out.
void CheckInterface(const QString& interface) {
    if (!interface.isEmpty() && interface != QLatin1String(kCharacterInterface))
        throw BusError(ErrorKind::InvalidArgument,
                       QStringLiteral("a character has no interface '%1'").arg(interface));
}

// Names match exactly, case included. An unknown name throws, so callers can use the row without
// checking it.
const PropertyRow& FindProperty(const QString& interface, const QString& name) {
    CheckInterface(interface);
    for (const PropertyRow& row : PropertyTable())
        if (name == QLatin1String(row.name))
            return row;
    throw BusError(ErrorKind::InvalidArgument,
                   QStringLiteral("a character has no property '%1'").arg(name));
}

}  // namespace

// The limit applies to the sum, and a sum equal to it still passes. With 65536, two ASCII texts of
// 40000 characters fail at the second, when the sum reaches 80000; texts after that are not looked
// at.
void CheckTextSize(const QStringList& texts, int limit_bytes) {
    qsizetype bytes = 0;
    for (const QString& text : texts) {
        // Every UTF-16 unit is at least one byte of UTF-8: a text longer than that is not
        // converted at all.
        bytes += text.size() > limit_bytes ? text.size() : text.toUtf8().size();
        if (bytes > limit_bytes)
            throw BusError(
                ErrorKind::LimitReached,
                QStringLiteral("a call can carry at most %1 bytes of text").arg(limit_bytes));
    }
}

// The limits are copied, but the host is kept by reference and must outlive this object. Events
// are not connected here, since weak_from_this gives nothing until a shared pointer holds the
// object.
BusCharacter::BusCharacter(Identity identity, std::shared_ptr<service::Character> character,
                           BusHost& host, const BusLimits& limits,
                           std::shared_ptr<RequestMakers> makers)
    : identity_(std::move(identity)),
      character_(std::move(character)),
      host_(host),
      limits_(limits),
      makers_(makers ? std::move(makers) : std::make_shared<RequestMakers>()) {}

// Decides whether this view's client is told of a request. Say request 7 is recorded for the
// borrower :1.9: that borrower's view answers true and the owner's false. For a request 8 with no
// record, the owner's view answers true and a borrower's false.
bool BusCharacter::Made(uint32_t request) const {
    // The owner hears of every request but the borrowers'.
    const auto found = makers_->find(request);
    if (identity_.role == Identity::Role::Borrower)
        return found != makers_->end() && found->second == identity_.owner;
    return found == makers_->end() || found->second == identity_.owner;
}

void BusCharacter::ConnectEvents() {
    // The handlers live in the character, which this object holds. A weak pointer keeps them from
    // keeping this object alive in turn, and makes them do nothing once it is gone.
    const std::weak_ptr<BusCharacter> weak = weak_from_this();
    character_->RequestStarted().Connect([weak](const service::Request& request) {
        if (const auto self = weak.lock(); self && self->Made(request.id()))
            self->SendSignal(QStringLiteral("RequestStarted"), {Wrap(request.id())});
    });
    character_->RequestFinished().Connect([weak](const service::Request& request) {
        const auto self = weak.lock();
        if (!self || !self->Made(request.id()))
            return;
        // Made has to be asked before this, since it reads the entry erased on the next line.
        // Erasing here frees a place under the limit in Request; a number that was never inserted
        // is simply ignored.
        self->unfinished_.erase(request.id());
        self->makers_->erase(request.id());
        self->SendSignal(
            QStringLiteral("RequestFinished"),
            {Wrap(request.id()), Wrap(StatusName(request.status())), Wrap(request.message())});
    });
    // A borrower hears of its requests alone; the rest is the owner's.
    if (identity_.role == Identity::Role::Borrower)
        return;
    character_->Clicked().Connect([weak](QPoint at, service::MouseButton button) {
        if (const auto self = weak.lock())
            self->SendSignal(QStringLiteral("Clicked"),
                             {Wrap(Coordinate(at.x())), Wrap(Coordinate(at.y())),
                              Wrap(static_cast<uint32_t>(button))});
    });
    character_->DragFinished().Connect([weak](QPoint top_left) {
        if (const auto self = weak.lock())
            self->SendSignal(QStringLiteral("DragFinished"),
                             {Wrap(Coordinate(top_left.x())), Wrap(Coordinate(top_left.y()))});
    });
    // Left and Top are sent together, even when the move changed only one of them.
    character_->Moved().Connect([weak](QPoint top_left) {
        if (const auto self = weak.lock())
            self->SendChanged({{QStringLiteral("Left"), Wrap(Coordinate(top_left.x()))},
                               {QStringLiteral("Top"), Wrap(Coordinate(top_left.y()))}});
    });
    character_->VisibleChanged().Connect([weak](bool visible) {
        if (const auto self = weak.lock())
            self->SendChanged({{QStringLiteral("Visible"), Wrap(visible)}});
    });
}

// The receiver is the client this view belongs to: in a borrower's view, identity_.owner is the
// borrower's own bus name.
void BusCharacter::SendSignal(const QString& name, const QVariantList& arguments) const {
    host_.Send(identity_.owner, identity_.path, QLatin1String(kCharacterInterface), name,
               arguments);
}

// The last argument of PropertiesChanged lists properties that changed without a value being
// given. It is empty because the new values are always sent along.
void BusCharacter::SendChanged(const QVariantMap& changed) const {
    host_.Send(
        identity_.owner, identity_.path, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("PropertiesChanged"),
        {Wrap(QString::fromLatin1(kCharacterInterface)), Wrap(changed), Wrap(QStringList())});
}

void BusCharacter::OwnerOnly() const {
    if (identity_.role == Identity::Role::Borrower)
        throw BusError(
            ErrorKind::AccessDenied,
            QStringLiteral("only the program that lent the desktop character may do that"));
}

// Rights, text size and the number of waiting requests are checked before `make` runs, so a
// refused call leaves the character untouched.
uint32_t BusCharacter::Request(
    const QStringList& texts,
    const std::function<service::RequestHandle(service::Character&)>& make, Borrowers borrowers) {
    if (borrowers == Borrowers::Refused)
        OwnerOnly();
    CheckTextSize(texts, limits_.text_bytes);
    // The count belongs to this view alone, unlike the shared makers_. With a limit of 1000, the
    // call made while 999 are waiting succeeds and the next one is refused.
    if (static_cast<int>(unfinished_.size()) >= limits_.unfinished_requests)
        throw BusError(ErrorKind::LimitReached,
                       QStringLiteral("the character '%1' has %2 requests waiting already")
                           .arg(identity_.id)
                           .arg(limits_.unfinished_requests));
    const service::RequestHandle request = Checked([&] { return make(*character_); });
    if (!request)
        throw BusError(ErrorKind::Failed, QStringLiteral("the character made no request"));
    const auto status = request->status();
    const bool unfinished =
        status == service::Request::Status::Pending || status == service::Request::Status::Running;
    // A request that has already ended takes no place under the limit. For the owner it needs no
    // record in makers_ either, because Made counts unrecorded requests as the owner's.
    if (unfinished)
        unfinished_.insert(request->id());
    // A request that ended at once still tells of it afterwards: a borrower's must go to it.
    if (unfinished || identity_.role == Identity::Role::Borrower)
        (*makers_)[request->id()] = identity_.owner;
    return request->id();
}

// A borrower is judged by the shared makers_, which also holds the other clients' requests. With 7
// recorded for :1.9 and 8 for :1.5, a Stop from :1.9 is denied and request 7 goes on too.
void BusCharacter::StopRequests() {
    if (identity_.role == Identity::Role::Borrower) {
        bool mine = false;
        for (const auto& [request, maker] : *makers_) {
            if (maker != identity_.owner)
                throw BusError(ErrorKind::AccessDenied,
                               QStringLiteral("the desktop character is busy with another "
                                              "program's requests, which only it may stop"));
            mine = true;
        }
        // With nothing recorded, stopping would only hit requests made outside the bus, so the
        // call succeeds without doing anything.
        if (!mine)
            return;
    }
    // The loop over makers_ must be finished by now, as requests that end through this call have
    // their entries erased by the RequestFinished handler.
    Checked([&] { character_->Stop(); });
}

void BusCharacter::ChangeCommands(CommandChange change, const QStringList& texts,
                                  const std::function<void(service::Commands&)>& call) {
    OwnerOnly();
    CheckTextSize(texts, limits_.text_bytes);
    // Only adding is held to the limit, so a character that has reached it can still have commands
    // removed.
    if (change == CommandChange::Add && commands_ >= limits_.commands_per_character)
        throw BusError(ErrorKind::LimitReached,
                       QStringLiteral("the character '%1' has %2 commands already")
                           .arg(identity_.id)
                           .arg(limits_.commands_per_character));
    // The count changes only after this returns; if the call throws, it stays as it was.
    Checked([&] { call(character_->Commands()); });
    commands_ += change == CommandChange::Add ? 1 : -1;
}

// There is no OwnerOnly here, so borrowers can read properties as well.
QVariant BusCharacter::Property(const QString& interface, const QString& name) const {
    const PropertyRow& row = FindProperty(interface, name);
    return Checked([&] { return row.get(*character_); });
}

void BusCharacter::SetProperty(const QString& interface, const QString& name,
                               const QVariant& value) {
    OwnerOnly();
    const PropertyRow& row = FindProperty(interface, name);
    if (!row.put)
        throw BusError(ErrorKind::InvalidArgument,
                       QStringLiteral("the property '%1' is read-only").arg(name));
    // No conversion is attempted: Left sent as an int is refused even if the number would fit a
    // short.
    if (value.metaType() != row.type)
        throw BusError(
            ErrorKind::InvalidArgument,
            QStringLiteral("the property '%1' takes a %2, not a %3")
                .arg(name, QLatin1String(row.type.name()), QLatin1String(value.metaType().name())));
    // Strings are the only writable values whose size can vary, so only they are measured.
    if (row.type == QMetaType::fromType<QString>())
        CheckTextSize({value.toString()}, limits_.text_bytes);
    Checked([&] { row.put(*character_, value); });
}

// Read-only properties are included. If one getter throws, the whole call fails and no partial map
// is returned.
QVariantMap BusCharacter::Properties(const QString& interface) const {
    CheckInterface(interface);
    QVariantMap all;
    for (const PropertyRow& row : PropertyTable())
        all.insert(QLatin1String(row.name), Checked([&] { return row.get(*character_); }));
    return all;
}

}  // namespace quenmor::bus
