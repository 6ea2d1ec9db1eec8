// SPDX-License-Identifier: GPL-3.0-or-later
// The adaptor against the recording fake: what each client's calls reach, and which signals go to
// whom when the characters' events are raised.
#include <gtest/gtest.h>

#include <limits>

#include <QCoreApplication>

#include <QDBusVariant>

#include "bus/bus_error.h"
#include "bus/character_calls.h"
#include "bus/client_characters.h"
#include "support/recording_control.h"

namespace quenmor::bus {
namespace {

// Records what the adaptor puts on the bus, as "client path interface.name(arguments)".
class RecordingHost final : public BusHost {
  public:
    // Accepts each path and keeps nothing: the tests reach the objects through ClientCharacters,
    // not over a bus.
    bool Register(const QString&, QObject*) override { return true; }
    void Unregister(const QString&) override {}
    void Send(const QString& client, const QString& path, const QString& interface,
              const QString& name, const QVariantList& arguments) override {
        QStringList shown;
        for (const QVariant& argument : arguments) {
            // A map gives an empty string here and is filled in by the loop below; a plain value
            // gives an empty map, so the loop adds nothing to it.
            QString value = argument.toString();
            const QVariantMap map = argument.toMap();
            // QVariantMap iterates in key order, so a change of position reads 'Left=10;Top=20;'
            // whatever order the entries were put in.
            for (auto it = map.begin(); it != map.end(); ++it)
                value += QStringLiteral("%1=%2;").arg(it.key(), it.value().toString());
            // The type name is recorded because it decides the type on the wire: 'short:3' and
            // 'int:3' would be different signatures to a D-Bus client.
            shown << QStringLiteral("%1:%2").arg(QLatin1String(argument.typeName()), value);
        }
        // Keeps the last two parts of the path and the last part of the interface, so
        // '/io/github/quenmor/Characters/client1/1' becomes 'client1/1'.
        sent << QStringLiteral("%1 %2 %3.%4(%5)")
                    .arg(client, path.section(QLatin1Char('/'), -2), interface.section('.', -1),
                         name, shown.join(QStringLiteral(", ")));
    }
    // Adds an entry at each call, so a client watched twice would show up twice in the list.
    void Watch(const QString& client) override { watched << client; }
    void Unwatch(const QString& client) override { watched.removeAll(client); }

    QStringList sent;
    QStringList watched;
};

class ClientCharactersTest : public ::testing::Test {
  protected:
    testing::RecordingControl control_;
    RecordingHost host_;
    // Declared last because it refers to the two members above: it is built after them and
    // destroyed before them.
    ClientCharacters clients_{control_, host_};
};

TEST_F(ClientCharactersTest, EventsAndCommandsBecomeSignalsToTheOwner) {
    const QString path = clients_.Load(":1.5", "Merlin", "");
    // Both clients use the identifier 'Merlin' without a clash, since identifiers belong to a
    // client and the control sees the keys 'bus:1' and 'bus:2'.
    clients_.Load(":1.6", "Merlin", "Other.acs");
    EXPECT_EQ(host_.watched, (QStringList{":1.5", ":1.6"}));
    // The fake was asked under keys of the adaptor's own; the empty file is the default.
    EXPECT_EQ(control_.CallsOf({"Load"}),
              (QStringList{"Load(\"bus:1\", omitted)", "Load(\"bus:2\", \"Other.acs\")"}));

    service::Character& merlin = clients_.Owned(":1.5", path).character();
    merlin.Clicked().Raise(QPoint(3, -4), service::MouseButton::Right);
    merlin.DragFinished().Raise(QPoint(70000, 8));  // beyond 16 bits: held at the edge
    merlin.Moved().Raise(QPoint(10, 20));
    merlin.VisibleChanged().Raise(true);
    control_.RaiseCommand("Greet", "bus:1");
    // No character has this key, so nothing may be sent: six events are raised in this test and
    // five signals are expected.
    control_.RaiseCommand("Nobody's", "bus:99");
    EXPECT_EQ(host_.sent,
              (QStringList{
                  ":1.5 client1/1 Character1.Clicked(short:3, short:-4, uint:3)",
                  ":1.5 client1/1 Character1.DragFinished(short:32767, short:8)",
                  ":1.5 client1/1 Properties.PropertiesChanged(QString:io.github.quenmor."
                  "Character1, QVariantMap:Left=10;Top=20;, QStringList:)",
                  ":1.5 client1/1 Properties.PropertiesChanged(QString:io.github.quenmor."
                  "Character1, QVariantMap:Visible=true;, QStringList:)",
                  ":1.5 client1/1 Character1.Command(QString:Greet)",
              }));
}

TEST_F(ClientCharactersTest, ALeavingClientsCharactersAreUnloadedAndForgotten) {
    const QString path = clients_.Load(":1.5", "A", "");
    clients_.Load(":1.5", "B", "");
    clients_.Load(":1.6", "A", "");
    // No real count is negative, so -1 would show that the callback had not run.
    int last_count = -1;
    clients_.on_count_changed = [&last_count](int count) { last_count = count; };
    clients_.DropClient(":1.5");
    EXPECT_EQ(last_count, 1);
    EXPECT_EQ(host_.watched, QStringList{":1.6"});
    // Characters are unloaded in the reverse order of their loading. The third, 'bus:3', belongs
    // to the other client and must not appear, though it is also called 'A'.
    EXPECT_EQ(control_.CallsOf({"Unload"}),
              (QStringList{"Unload(\"bus:2\")", "Unload(\"bus:1\")"}));
    EXPECT_TRUE(clients_.List(":1.5").isEmpty());
    EXPECT_EQ(clients_.List(":1.6"), QStringList{"A"});
    try {
        clients_.Owned(":1.5", path);
        ADD_FAILURE() << "the character is still there";
    } catch (const BusError& error) {
        EXPECT_EQ(error.kind(), ErrorKind::NoSuchCharacter);
    }
    // Carries out deletions queued by deleteLater, since the test runs no event loop that would do
    // it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A request of the number given, as a character's events carry it.
class NumberedRequest final : public service::Request {
  public:
    explicit NumberedRequest(uint32_t id) : id_(id) {}
    // Fixed, which is why the finishing signals expected below carry 'done' and an empty message.
    Status status() const override { return Status::Done; }
    uint32_t id() const override { return id_; }
    QString message() const override { return QString(); }

  private:
    uint32_t id_;
};

// The calls of the object at `path` as `client` makes them; a refusal is thrown as the BusError.
class CallsAs final : public CharacterCalls {
  public:
    // Ownership is looked up again at each call, not once here, so an object made before an unload
    // is refused after it. The client and path are copied into the lambda, but `clients` is held
    // by reference and must outlive this object.
    CallsAs(const ClientCharacters& clients, const QString& client, const QString& path)
        : CharacterCalls([&clients, client, path](const std::function<void(BusCharacter&)>& run) {
              run(clients.Owned(client, path));
          }) {}
};

// Gives the kind of the BusError thrown, so a refusal can be compared in one line. Exceptions of
// other types pass through.
ErrorKind RefusalOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const BusError& error) {
        return error.kind();
    }
    return ErrorKind::Failed;  // none: not one of the kinds a refusal is tested for
}

class LendingTest : public ClientCharactersTest {
  protected:
    // The order matters: Borrow is refused as NoSuchCharacter while nothing is lent. The owner
    // ends up with the path 'client1/1' and the borrower with a view of its own at
    // 'client2/desktop2'.
    void SetUp() override {
        lent_path_ = clients_.Load(":1.5", "Merlin", "");
        clients_.Lend(":1.5", "Merlin");
        borrowed_path_ = clients_.Borrow(":1.7");
    }

    QString lent_path_;
    QString borrowed_path_;
};

TEST_F(LendingTest, ABorrowerMaySpeakThinkPlayAndReadButNothingOfTheOwners) {
    EXPECT_NE(borrowed_path_, lent_path_);
    EXPECT_EQ(clients_.Borrow(":1.7"), borrowed_path_);  // one view per borrower
    EXPECT_EQ(clients_.Borrow(":1.5"), lent_path_);      // the lender gets its own object
    CallsAs calls(clients_, ":1.7", borrowed_path_);
    // One call made through the borrower's view, with its label for failure messages and whether a
    // borrower may make it.
    struct Row {
        const char* call;
        std::function<void()> make;
        bool allowed;
    };
    const std::vector<Row> rows = {
        {"Speak", [&] { calls.Speak("Hello", ""); }, true},
        {"SpeakWith",
         [&] {
             calls.SpeakWith("Hello", "", {{"rate", 150}});
         },
         true},
        {"Think", [&] { calls.Think("Hmm"); }, true},
        {"Play", [&] { calls.Play("Greet"); }, true},
        {"Get", [&] { calls.Get("", "Left"); }, true},
        {"GetAll", [&] { calls.GetAll(""); }, true},
        {"Show", [&] { calls.Show(false); }, false},
        {"Hide", [&] { calls.Hide(true); }, false},
        {"MoveTo", [&] { calls.MoveTo(10, 10, 0); }, false},
        {"ShowPopupMenu", [&] { calls.ShowPopupMenu(1, 1); }, false},
        {"Listen", [&] { calls.Listen(); }, false},
        {"AddCommand", [&] { calls.AddCommand("Greet", "&Greet", "", true, true); }, false},
        {"RemoveCommand", [&] { calls.RemoveCommand("Greet"); }, false},
        {"Set Left", [&] { calls.Set("", "Left", QDBusVariant(QVariant::fromValue<short>(5))); },
         false},
        {"Set Height",
         [&] { calls.Set("", "Height", QDBusVariant(QVariant::fromValue<short>(50))); }, false},
        {"Get Quiet", [&] { calls.Get("", "Quiet"); }, true},
        {"Set ReducedMotion", [&] { calls.Set("", "ReducedMotion", QDBusVariant(true)); }, false},
        {"Set Quiet", [&] { calls.Set("", "Quiet", QDBusVariant(true)); }, false},
        {"Set Balloons", [&] { calls.Set("", "Balloons", QDBusVariant(false)); }, false},
        {"Set SpeechRate", [&] { calls.Set("", "SpeechRate", QDBusVariant(150)); }, false},
    };
    for (const Row& row : rows) {
        // Cleared for each row, so that the check for no calls below is about this row alone.
        control_.ClearCalls();
        if (row.allowed) {
            EXPECT_NO_THROW(row.make()) << row.call;
        } else {
            EXPECT_EQ(RefusalOf(row.make), ErrorKind::AccessDenied) << row.call;
            // The refusal has to come before the character is touched; an error raised after the
            // call had reached the control would be too late.
            EXPECT_TRUE(control_.calls().isEmpty())
                << row.call << ": " << control_.calls().join(" ").toStdString();
        }
    }
    // Unloading is by the owner's identifier: the borrower has none.
    EXPECT_EQ(RefusalOf([&] { clients_.Unload(":1.7", "Merlin"); }), ErrorKind::NoSuchCharacter);
    // The borrowed view's path contains 'desktop', but that is no identifier that can be unloaded
    // either.
    EXPECT_EQ(RefusalOf([&] { clients_.Unload(":1.7", "desktop"); }), ErrorKind::NoSuchCharacter);
    // The lender's own object still answers the lender alone.
    EXPECT_EQ(RefusalOf([&] { clients_.Owned(":1.7", lent_path_); }), ErrorKind::AccessDenied);
    // Lending takes nothing from the owner: calls refused to the borrower above still work here.
    CallsAs owner(clients_, ":1.5", lent_path_);
    EXPECT_NO_THROW(owner.MoveTo(10, 10, 0));
    EXPECT_NO_THROW(owner.AddCommand("Greet", "&Greet", "", true, true));
}

TEST_F(LendingTest, EachRequestsEventsGoToTheClientThatMadeIt) {
    CallsAs borrower(clients_, ":1.7", borrowed_path_);
    CallsAs owner(clients_, ":1.5", lent_path_);
    // The numbers returned by these calls are what the adaptor later matches events against, so
    // the requests raised below must carry the same ones.
    const uint borrowed = borrower.Speak("Hello", "");
    const uint owned = owner.Play("Wave");
    service::Character& merlin = clients_.Owned(":1.5", lent_path_).character();
    // Drops whatever was sent during the setup and the calls, leaving just the events raised next.
    host_.sent.clear();
    // Both clients' requests are raised on the one character underneath; the number alone decides
    // whether ':1.7' or ':1.5' hears of it.
    merlin.RequestStarted().Raise(NumberedRequest(borrowed));
    merlin.RequestFinished().Raise(NumberedRequest(borrowed));
    merlin.RequestStarted().Raise(NumberedRequest(owned));
    // Movement and commands belong to no request, so they go to the owner and not to the borrower.
    merlin.Moved().Raise(QPoint(1, 2));
    control_.RaiseCommand("Greet", "bus:1");
    const QString b = QString::number(borrowed);
    const QString o = QString::number(owned);
    EXPECT_EQ(host_.sent,
              (QStringList{
                  ":1.7 client2/desktop2 Character1.RequestStarted(uint:" + b + ")",
                  ":1.7 client2/desktop2 Character1.RequestFinished(uint:" + b +
                      ", QString:done, QString:)",
                  ":1.5 client1/1 Character1.RequestStarted(uint:" + o + ")",
                  ":1.5 client1/1 Properties.PropertiesChanged(QString:io.github.quenmor."
                  "Character1, QVariantMap:Left=1;Top=2;, QStringList:)",
                  ":1.5 client1/1 Character1.Command(QString:Greet)",
              }));
}

TEST_F(LendingTest, ABorrowerStopsOnlyWhileAllUnfinishedRequestsAreItsOwn) {
    const QString other_path = clients_.Borrow(":1.8");
    CallsAs mine(clients_, ":1.7", borrowed_path_);
    CallsAs other(clients_, ":1.8", other_path);
    control_.ClearCalls();
    // Stop with no request of its own is accepted without an error, yet must not reach the
    // character, where it could end somebody else's speech.
    mine.Stop();  // nothing of its own to stop
    EXPECT_TRUE(control_.CallsOf({"Stop"}).isEmpty());

    const uint theirs = other.Speak("Theirs", "");
    mine.Speak("Mine", "");
    // Two requests are unfinished here, one of them the other borrower's, so stopping would cut
    // that one off too.
    EXPECT_EQ(RefusalOf([&] { mine.Stop(); }), ErrorKind::AccessDenied);
    EXPECT_TRUE(control_.CallsOf({"Stop"}).isEmpty());
    // The finish event is what makes the adaptor forget the other borrower's request. The caller's
    // own speech is then the one left, and its Stop goes through exactly once.
    clients_.Owned(":1.5", lent_path_).character().RequestFinished().Raise(NumberedRequest(theirs));
    mine.Stop();
    EXPECT_EQ(control_.CallsOf({"Stop"}).size(), 1);
}

TEST_F(LendingTest, TheViewsGoWhenTheLentCharacterDoes) {
    // Lend looks among the caller's own identifiers, and a borrower has no 'Merlin' of its own.
    EXPECT_EQ(RefusalOf([&] { clients_.Lend(":1.7", "Merlin"); }), ErrorKind::NoSuchCharacter);
    clients_.Load(":1.6", "Own", "");
    // One character can be lent at a time. The place is free again after the unload below, when
    // the same Lend succeeds.
    EXPECT_EQ(RefusalOf([&] { clients_.Lend(":1.6", "Own"); }), ErrorKind::IdentifierInUse);
    clients_.Unload(":1.5", "Merlin");
    EXPECT_EQ(RefusalOf([&] { clients_.Owned(":1.7", borrowed_path_); }),
              ErrorKind::NoSuchCharacter);
    EXPECT_EQ(RefusalOf([&] { clients_.Borrow(":1.7"); }), ErrorKind::NoSuchCharacter);
    // The borrower had nothing else: it is no client of the service any more.
    EXPECT_EQ(host_.watched, QStringList{":1.6"});
    clients_.Lend(":1.6", "Own");
    EXPECT_TRUE(clients_.Borrow(":1.7").contains("desktop"));
    // A lender that leaves the bus takes the view with it just as an unload does, and the
    // borrower, watched again since its new Borrow, is dropped too.
    clients_.DropClient(":1.6");
    EXPECT_EQ(RefusalOf([&] { clients_.Borrow(":1.7"); }), ErrorKind::NoSuchCharacter);
    EXPECT_TRUE(host_.watched.isEmpty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(ClientCharactersTest, VoiceSettingsAreReadFromTheBusAndOddOnesRefused) {
    const QString path = clients_.Load(":1.5", "Merlin", "");
    CallsAs calls(clients_, ":1.5", path);
    control_.ClearCalls();
    // The integer type on the bus does not matter: volume arrives here as a byte. The fake logs
    // rate, pitch and volume in that order, with 'omitted' for those not given.
    calls.SpeakWith("Hello", "", {{"rate", 150}, {"volume", QVariant::fromValue<uchar>(40)}});
    // An empty map must reach the character as a plain Speak, with no voice changes at all.
    calls.SpeakWith("Plain", "", {});
    // A double is accepted when it is a whole number: 80.0 becomes 80, while the 150.5 below is
    // refused.
    calls.SpeakWith("Double", "", {{"pitch", 80.0}});
    EXPECT_EQ(control_.calls(), (QStringList{"Speak(\"Hello\", omitted, 150, omitted, 40)",
                                             "Speak(\"Plain\", omitted)",
                                             "Speak(\"Double\", omitted, omitted, 80, omitted)"}));
    struct Refused {
        QVariantMap voice;
    };
    // An unknown key, a string, a fraction and a boolean are refused, then numbers that no int can
    // hold. 1e12 would still fit in 64 bits and 1e300 would not; converting such values, NaN or
    // infinity to an int is undefined in C++, so they have to be caught before the conversion.
    const Refused refused[] = {
        {{{"speed", 150}}},
        {{{"rate", "fast"}}},
        {{{"rate", 150.5}}},
        {{{"volume", true}}},
        {{{"pitch", 1e12}}},
        {{{"pitch", 1e300}}},
        {{{"rate", std::numeric_limits<double>::quiet_NaN()}}},
        {{{"volume", -std::numeric_limits<double>::infinity()}}},
    };
    for (const Refused& odd : refused) {
        control_.ClearCalls();
        EXPECT_EQ(RefusalOf([&] { calls.SpeakWith("Never", "", odd.voice); }),
                  ErrorKind::InvalidArgument)
            << odd.voice.firstKey().toStdString();
        // An odd setting refuses the whole call, so the text must not be spoken with default
        // settings instead.
        EXPECT_TRUE(control_.calls().isEmpty());
    }
    calls.Set("", "SpeechVolume", QDBusVariant(30));
    EXPECT_EQ(calls.Get("", "SpeechVolume").variant().toInt(), 30);
    // Still 100, although a speech above was given a rate of 150: SpeakWith changes the voice for
    // its own speech and leaves the property alone.
    EXPECT_EQ(calls.GetAll("").value("SpeechRate").toInt(), 100);
}

}  // namespace
}  // namespace quenmor::bus
