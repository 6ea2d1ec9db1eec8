// SPDX-License-Identifier: GPL-3.0-or-later
// Drives the session service's adaptor with arbitrary calls from several clients against the real
// engine offscreen: loads, unloads, requests, commands, property reads and puts of any type,
// clients leaving, time passing. Nothing but the adaptor's own errors may come out, each with a
// name and a message, and no client may ever hold more than the limits allow.
#include <QCoreApplication>
#include <QDBusVariant>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <memory>

#include "bus/bus_error.h"
#include "bus/character_calls.h"
#include "bus/client_characters.h"
#include "engine/anim/manual_clock.h"
#include "engine/control/engine_control.h"
#include "service/service_error.h"
#include "support/test_character.h"

namespace {

using namespace quenmor;

// Small limits, so that a short input reaches each of them.
const bus::BusLimits kLimits{2, 3, 5, 64, 4};

// Reads the fuzzer's bytes as the calls' choices and arguments; zeros once they run out.
class Input {
  public:
    // Borrows the bytes without copying them, so they must outlive the Input.
    Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool done() const { return at_ >= size_; }
    // Past the end it returns 0 without moving on, so a call begun on the last byte still gets all
    // its arguments and callers need no length checks.
    uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
    // The cast brings in negative values: two bytes of 0xFF make 65535, which becomes -1.
    int16_t Int16() { return static_cast<int16_t>(Byte() | (Byte() << 8)); }
    QString Text() {
        // From 0 to 79 characters; exhausted input gives an empty text.
        const int length = Byte() % 80;
        QString text;
        for (int i = 0; i < length; ++i) {
            const uint8_t byte = Byte();
            // Mostly letters, now and then a character a text may well hold.
            text += byte < 200 ? QChar(u'a' + byte % 3) : QChar(static_cast<char16_t>(byte * 37));
        }
        return text;
    }
    // An identifier or file from a small set, so that the same ones come back.
    QString Name() {
        static const char* const names[] = {"a", "b", "", "T", "Merlin.acs", "missing.acs"};
        // The 6 must match the number of names. Of these, the loader in LLVMFuzzerTestOneInput
        // accepts only "T" and "Merlin.acs".
        return QString::fromLatin1(names[Byte() % 6]);
    }

  private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

// A bus with nobody on it: it accepts any path that is not empty and drops what is sent, after
// checking that each signal has a client, a path and a name.
class NullHost final : public bus::BusHost {
  public:
    bool Register(const QString& path, QObject*) override { return !path.isEmpty(); }
    void Unregister(const QString&) override {}
    void Send(const QString& client, const QString& path, const QString&, const QString& name,
              const QVariantList&) override {
        // abort() makes the fuzzer stop and keep the input that led here.
        if (client.isEmpty() || path.isEmpty() || name.isEmpty())
            std::abort();
    }
    void Watch(const QString&) override {}
    void Unwatch(const QString&) override {}
};

// One byte picks the type, further ones the value. The int is multiplied by 7 so that it can leave
// the 16-bit range (32767 * 7 = 229369), and the last case gives an invalid QVariant.
QVariant AnyValue(Input& input) {
    switch (input.Byte() % 6) {
        case 0:
            return QVariant::fromValue<short>(input.Int16());
        case 1:
            return QVariant::fromValue<int>(input.Int16() * 7);
        case 2:
            return QVariant::fromValue<bool>(input.Byte() & 1);
        case 3:
            return input.Text();
        case 4:
            return QVariant::fromValue(QStringList{input.Text()});
        default:
            return QVariant();
    }
}

// Makes one call, chosen by one byte, with arguments read from the input. Errors are not caught
// here but pass to the loop in LLVMFuzzerTestOneInput, which checks them.
void CallCharacter(bus::BusCharacter& character, Input& input) {
    static const char* const properties[] = {
        "Name",          "Left",       "Top",           "Width",          "Height",
        "Visible",       "TTSModeID",  "AutoPopupMenu", "AnimationNames", "LanguageID",
        "OriginalWidth", "SpeechRate", "SpeechPitch",   "SpeechVolume",   "ReducedMotion",
        "Quiet",         "Balloons",   "Nope"};
    static const char* const voice_keys[] = {"rate", "pitch", "volume", "speed"};
    // The calls of the character's object on the bus, made on this character straight.
    const bus::CharacterCalls calls(
        [&character](const std::function<void(bus::BusCharacter&)>& run) { run(character); });
    switch (input.Byte() % 15) {
        case 0:
            calls.Show(input.Byte() & 1);
            break;
        case 1:
            calls.Hide(input.Byte() & 1);
            break;
        case 2:
            calls.Speak(input.Text(), input.Byte() & 1 ? QString() : input.Text());
            break;
        case 3:
            calls.Think(input.Text());
            break;
        case 4:
            // Text() yields only a, b, c and characters from U+1CE8 up, so it could not spell
            // "Wave"; half of the calls therefore name it outright.
            calls.Play(input.Byte() & 1 ? QStringLiteral("Wave") : input.Text());
            break;
        case 5:
            calls.MoveTo(input.Int16(), input.Int16(), input.Int16());
            break;
        case 6:
            calls.Stop();
            break;
        case 7:
            calls.ShowPopupMenu(input.Int16(), input.Int16());
            break;
        case 8:
            calls.AddCommand(input.Name(), input.Text(), input.Text(), input.Byte() & 1,
                             input.Byte() & 2);
            break;
        case 9:
            calls.RemoveCommand(input.Name());
            break;
        // Set has two of the fifteen cases, so it comes up about twice as often as any other call.
        case 10:
        case 11:
            calls.Set(input.Byte() & 1 ? QString() : input.Text(),
                      QLatin1String(properties[input.Byte() % std::size(properties)]),
                      QDBusVariant(AnyValue(input)));
            break;
        case 12:
            calls.Get(QString(), QLatin1String(properties[input.Byte() % std::size(properties)]));
            break;
        case 13: {
            QVariantMap voice;
            // Up to three entries. A key drawn twice replaces its earlier value, so the map may
            // end up smaller.
            for (int key = input.Byte() % 4; key > 0; --key)
                voice.insert(QLatin1String(voice_keys[input.Byte() % std::size(voice_keys)]),
                             AnyValue(input));
            calls.SpeakWith(input.Text(), input.Byte() & 1 ? QString() : input.Text(), voice);
            break;
        }
        default:
            calls.GetAll(input.Byte() & 1 ? QString() : input.Text());
            break;
    }
}

}  // namespace

// Each run builds its own clock, host, engine and clients, then plays the input as a series of
// steps: one byte for the client, one for the action, and the rest as arguments.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::testing::Application();
    // Clock and host are declared outside the inner block because the engine and the clients hold
    // on to them and must be destroyed first.
    engine::ManualClock clock;
    engine::EngineParts parts;
    parts.load = [](const QString& path) {
        if (path == QLatin1String("T") || path == QLatin1String("Merlin.acs"))
            return engine::testing::TestCharacter();
        throw service::ServiceError(path + QStringLiteral(": no such file"));
    };
    parts.clock = &clock;
    NullHost host;
    Input input(data, size);
    {
        engine::EngineControl control(std::move(parts));
        bus::ClientCharacters clients(control, host, kLimits);
        const QString names[] = {QStringLiteral(":1.1"), QStringLiteral(":1.2"),
                                 QStringLiteral(":1.3"), QStringLiteral(":1.4")};
        // Starts with one path so that the modulo below never divides by zero. Paths are added
        // after a successful Load and never removed, and all clients share the list, so calls also
        // go to unloaded characters and to those of other clients.
        QStringList paths{QStringLiteral("/io/github/quenmor/Characters/client1/1")};
        while (!input.done()) {
            const QString& client = names[input.Byte() % 4];
            try {
                switch (input.Byte() % 8) {
                    case 0:
                        paths << clients.Load(client, input.Name(), input.Name());
                        break;
                    case 1:
                        clients.Unload(client, input.Name());
                        break;
                    case 2:
                        clients.List(client);
                        break;
                    case 3:
                        clients.DropClient(client);
                        break;
                    case 4:
                        // Time moves only here, by up to 255 * 50 = 12750 in one step and without
                        // real waiting; the event loop then runs whatever has become due.
                        clock.Advance(input.Byte() * 50);
                        QCoreApplication::processEvents();
                        break;
                    // Takes 5, 6 and 7, so three steps in eight are calls on a character.
                    default:
                        CallCharacter(clients.Owned(client, paths[input.Byte() % paths.size()]),
                                      input);
                        break;
                }
            } catch (const bus::BusError& error) {
                // Only BusError is caught: any other exception, such as a ServiceError from the
                // loader passed on as it is, ends the run as a crash.
                if (error.message().isEmpty() ||
                    !error.name().startsWith(QLatin1String("io.github.quenmor.Error.")))
                    std::abort();
            }
            // Checked after every step, including those that failed. List runs outside the try
            // here, so it must not throw even for a client that holds nothing.
            if (clients.client_count() > kLimits.clients)
                std::abort();
            for (const QString& name : names)
                if (clients.List(name).size() > kLimits.characters_per_client)
                    std::abort();
        }
    }
    // Windows and objects of unloaded characters go once the event loop has run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // processEvents does not by itself carry out deleteLater() requests made outside a running
    // event loop, hence the explicit DeferredDelete pass before it. Without that, objects would
    // pile up from run to run, as the fuzzer calls this function repeatedly in one process.
    QCoreApplication::processEvents();
    return 0;
}
