// SPDX-License-Identifier: GPL-3.0-or-later
// The session service on a private bus: activation, clients kept apart, a killed client's
// characters, and every bad call answered with its error while the service lives on.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <functional>

#include "bus_client.h"

namespace quenmor::testing {
namespace {

// Records the PropertiesChanged signals a connection receives from one object.
class ChangeRecorder : public QObject {
    Q_OBJECT

  public:
    // The slot is looked up by its text, so the types in SLOT must agree with the declaration of
    // Changed. A QDBusConnection is a handle to a shared connection, so the copy taken here still
    // subscribes on the client's own one.
    ChangeRecorder(QDBusConnection connection, const QString& path) {
        connection.connect(QString::fromLatin1(kService), path,
                           QStringLiteral("org.freedesktop.DBus.Properties"),
                           QStringLiteral("PropertiesChanged"), this,
                           SLOT(Changed(QString, QVariantMap, QStringList)));
    }
    QStringList changes;

  public Q_SLOTS:
    // Each property becomes one text, such as io.github.quenmor.Character1.Left=40, so a test can
    // look for a change no matter how the service groups properties into signals. The names of
    // invalidated properties are ignored.
    void Changed(const QString& interface, const QVariantMap& changed, const QStringList&) {
        for (auto it = changed.begin(); it != changed.end(); ++it)
            changes << QStringLiteral("%1.%2=%3").arg(interface, it.key(), it.value().toString());
    }
};

// The `property` of the character at `path`, as `client` reads it.
QVariant ValueOf(const BusClient& client, const QString& path, const QString& property) {
    // Get answers with one value wrapped in a QDBusVariant. An error reply holds no such wrapper,
    // so the result is then an invalid QVariant, which equals none of the expected values.
    return client.Get(path, property).arguments().value(0).value<QDBusVariant>().variant();
}

QString NameOf(const BusClient& client, const QString& path) {
    return ValueOf(client, path, QStringLiteral("Name")).toString();
}

// The path `client` borrows the lent desktop character at; empty, with a failure, when it cannot.
QString Borrowed(const BusClient& client) {
    auto borrowed = client.characters->Borrow();
    borrowed.waitForFinished();
    if (borrowed.isError()) {
        ADD_FAILURE() << "Borrow: " << qPrintable(borrowed.error().message());
        return QString();
    }
    return borrowed.value().path();
}

class BusServiceTest : public ::testing::Test {
  protected:
    // QCoreApplication keeps references to argc and argv, so all of them are static and live as
    // long as the process. It is made once for the suite, as only one may exist.
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "bus_service_test";
        static char* argv[] = {name, nullptr};
        static auto* application = new QCoreApplication(argc, argv);
        (void)application;
    }

    // gtest builds a new fixture for each test, so each test gets a bus object of its own and
    // loads its own characters.
    PrivateBus bus_;
};

TEST_F(BusServiceTest, TheFirstCallStartsTheService) {
    ASSERT_FALSE(bus_.address().isEmpty());
    // Has to be checked before the List call below, since that call is what starts the service.
    EXPECT_FALSE(bus_.ServiceRunning());
    BusClient client(bus_);
    auto listed = client.characters->List();
    listed.waitForFinished();
    ASSERT_FALSE(listed.isError()) << qPrintable(listed.error().message());
    EXPECT_TRUE(listed.value().isEmpty());
    EXPECT_TRUE(bus_.ServiceRunning());
}

TEST_F(BusServiceTest, TwoClientsWithOneIdentifierGetTwoCharactersAndOnlyTheirOwn) {
    BusClient first(bus_);
    BusClient second(bus_);
    const QString first_path = first.Load(QStringLiteral("Merlin"));
    // The same identifier with another file, so that the Name read below tells the two characters
    // apart.
    const QString second_path = second.Load(QStringLiteral("Merlin"), QStringLiteral("Merlin.acs"));
    ASSERT_FALSE(first_path.isEmpty());
    ASSERT_FALSE(second_path.isEmpty());
    EXPECT_NE(first_path, second_path);
    // value() waits for the reply by itself, so no explicit wait is needed here.
    EXPECT_EQ(first.characters->List().value(), QStringList{QStringLiteral("Merlin")});
    EXPECT_EQ(second.characters->List().value(), QStringList{QStringLiteral("Merlin")});
    EXPECT_EQ(NameOf(first, first_path), QStringLiteral("TestGuy"));
    EXPECT_EQ(NameOf(second, second_path), QStringLiteral("Merlin"));

    // Another client's character can be neither called nor read nor put.
    EXPECT_EQ(ErrorOf(first.Character(second_path)->Show(true)), Error("AccessDenied"));
    EXPECT_EQ(ErrorOf(first.Character(second_path)->Stop()), Error("AccessDenied"));
    EXPECT_EQ(ErrorOf(first.Get(second_path, QStringLiteral("Left"))), Error("AccessDenied"));
    EXPECT_EQ(
        ErrorOf(first.Set(second_path, QStringLiteral("Left"), QVariant::fromValue<short>(5))),
        Error("AccessDenied"));

    // Unloading one client's "Merlin" leaves the other's.
    EXPECT_EQ(ErrorOf(first.characters->Unload(QStringLiteral("Merlin"))), QString());
    EXPECT_TRUE(first.characters->List().value().isEmpty());
    EXPECT_EQ(second.characters->List().value(), QStringList{QStringLiteral("Merlin")});
    EXPECT_EQ(ErrorOf(second.Get(second_path, QStringLiteral("Name"))), QString());
    // Which error comes back is left open. What counts is that the former owner can no longer read
    // the unloaded character.
    EXPECT_NE(ErrorOf(first.Get(first_path, QStringLiteral("Name"))), QString());
}

TEST_F(BusServiceTest, MovesAndVisibilityAreSignalledToTheOwnerAlone) {
    BusClient owner(bus_);
    BusClient other(bus_);
    const QString path = owner.Load(QStringLiteral("Guy"));
    ASSERT_FALSE(path.isEmpty());
    // Both recorders listen on the same path and before the first change, so a difference between
    // them comes from whom the service sends to, not from a late subscription.
    ChangeRecorder owners(owner.connection, path);
    ChangeRecorder others(other.connection, path);
    const auto guy = owner.Character(path);
    ASSERT_EQ(ErrorOf(guy->Show(true)), QString());
    ASSERT_EQ(ErrorOf(guy->MoveTo(40, 50, 0)), QString());
    const QString interface = QString::fromLatin1(kCharacterInterface);
    const QStringList expected = {interface + ".Visible=true", interface + ".Left=40",
                                  interface + ".Top=50"};
    // Waits until all three texts have been recorded, in any order. Further changes, such as
    // positions on the way, do no harm.
    EXPECT_TRUE(WaitUntil([&] {
        return std::all_of(expected.begin(), expected.end(),
                           [&](const QString& change) { return owners.changes.contains(change); });
    })) << qPrintable(owners.changes.join(QStringLiteral(", ")));
    // The other client is still connected and listening, and heard nothing.
    ASSERT_EQ(ErrorOf(other.characters->List()), QString());
    // D-Bus keeps the order of messages from one sender to one receiver, so a signal sent to this
    // client before the List reply has arrived by now. Running the event loop hands it to the
    // recorder. Without this step an empty list would prove little.
    QCoreApplication::processEvents();
    EXPECT_TRUE(others.changes.isEmpty()) << qPrintable(others.changes.join(QStringLiteral(", ")));
}

TEST_F(BusServiceTest, TheLentCharacterSpeaksForOthersButMovesOnlyForItsOwner) {
    BusClient owner(bus_);
    BusClient other(bus_);
    // Nothing has been lent yet, so there is nothing to borrow.
    EXPECT_EQ(ErrorOf(other.characters->Borrow()),
              QStringLiteral("io.github.quenmor.Error.NoSuchCharacter"));
    const QString lent = owner.Load(QStringLiteral("Desk"));
    ASSERT_EQ(ErrorOf(owner.characters->Lend(QStringLiteral("Desk"))), QString());
    const QString path = Borrowed(other);
    ASSERT_FALSE(path.isEmpty());
    // The borrower gets a path of its own, a view of the lent character. What it may do is decided
    // on that path, and the owner's path stays closed to it.
    EXPECT_NE(path, lent);
    const auto view = other.Character(path);
    EXPECT_EQ(ErrorOf(view->Think(QStringLiteral("hmm"))), QString());
    const QString denied = QStringLiteral("io.github.quenmor.Error.AccessDenied");
    EXPECT_EQ(ErrorOf(view->MoveTo(40, 50, 0)), denied);
    EXPECT_EQ(ErrorOf(view->Hide(true)), denied);
    EXPECT_EQ(ErrorOf(other.Set(path, QStringLiteral("Left"), QVariant::fromValue<short>(5))),
              denied);
    EXPECT_EQ(ErrorOf(other.Character(lent)->MoveTo(40, 50, 0)), denied);
    EXPECT_EQ(NameOf(other, path), QStringLiteral("TestGuy"));
    // The same move succeeds for the owner, so the refusals above depend on who calls and not on
    // the arguments.
    EXPECT_EQ(ErrorOf(owner.Character(lent)->MoveTo(40, 50, 0)), QString());
    ASSERT_EQ(ErrorOf(owner.characters->Unload(QStringLiteral("Desk"))), QString());
    // The view went with the lent character.
    EXPECT_FALSE(ErrorOf(view->Think(QStringLiteral("hmm"))).isEmpty());
}

TEST_F(BusServiceTest, OnlyTheOwnerChangesHowTheLentCharacterIsShown) {
    BusClient owner(bus_);
    BusClient other(bus_);
    const QString lent = owner.Load(QStringLiteral("Desk"));
    ASSERT_EQ(ErrorOf(owner.characters->Lend(QStringLiteral("Desk"))), QString());
    const QString path = Borrowed(other);
    ASSERT_FALSE(path.isEmpty());
    struct Row {
        const char* property;
        bool first;  // as a new character has it
    };
    // Each row reads the first value through the view, has the borrower's change refused, reads
    // the value on the owner's path, lets the owner change it and reads it through the view again.
    // For Quiet that is false, refused, false, set to true, true. The middle read shows that the
    // refused write changed nothing, and the last that the view follows the owner.
    for (const Row row :
         {Row{"ReducedMotion", false}, Row{"Quiet", false}, Row{"Balloons", true}}) {
        const QString name = QString::fromLatin1(row.property);
        EXPECT_EQ(ValueOf(other, path, name), QVariant(row.first)) << row.property;
        EXPECT_EQ(ErrorOf(other.Set(path, name, !row.first)), Error("AccessDenied"))
            << row.property;
        EXPECT_EQ(ValueOf(owner, lent, name), QVariant(row.first)) << row.property;
        EXPECT_EQ(ErrorOf(owner.Set(lent, name, !row.first)), QString()) << row.property;
        EXPECT_EQ(ValueOf(other, path, name), QVariant(!row.first)) << row.property;
    }
}

TEST_F(BusServiceTest, AKilledClientLosesItsCharacters) {
    BusClient watcher(bus_);
    ASSERT_FALSE(watcher.Load(QStringLiteral("Own")).isEmpty());  // starts the service
    QProcess killed;
    killed.start(QStringLiteral(BUS_TEST_CLIENT), {bus_.address()});
    // The client's first line of output is taken as its object path, so the test waits for a whole
    // line and not just for the first bytes.
    ASSERT_TRUE(WaitUntil([&killed] { return killed.canReadLine(); }));
    const QString path = QString::fromUtf8(killed.readLine()).trimmed();
    ASSERT_TRUE(path.startsWith(QLatin1String(kCharactersPath))) << qPrintable(path);
    // AccessDenied shows that the object exists and belongs to another client. Without this check,
    // the UnknownObject below could also come from a path that was never there.
    ASSERT_EQ(ErrorOf(watcher.Get(path, QStringLiteral("Name"))), Error("AccessDenied"));

    // SIGKILL cannot be caught, so the client has no chance to unload anything. The service has to
    // notice the lost connection by itself.
    QElapsedTimer since_kill;
    ::kill(static_cast<pid_t>(killed.processId()), SIGKILL);
    since_kill.start();
    // Gone from the bus: the path names no object any more.
    EXPECT_TRUE(WaitUntil([&] {
        // As long as the character is there the answer is AccessDenied, so the wait ends only when
        // the object itself is gone.
        return ErrorOf(watcher.Get(path, QStringLiteral("Name"))) ==
               QLatin1String("org.freedesktop.DBus.Error.UnknownObject");
    }));
    std::printf("a killed client's character went %lld ms after the kill\n",
                static_cast<long long>(since_kill.elapsed()));
    // Collects the ended process, so that the QProcess is not destroyed while it still counts as
    // running.
    killed.waitForFinished();
    // The clean-up must take only the killed client's characters, so the watcher's own one is
    // still listed.
    EXPECT_EQ(watcher.characters->List().value(), QStringList{QStringLiteral("Own")});
}

TEST_F(BusServiceTest, AClientThatLeavesAtOnceLeavesNoCharacterBehind) {
    BusClient watcher(bus_);
    ASSERT_FALSE(watcher.Load(QStringLiteral("Own")).isEmpty());
    // A one-shot call: its connection is gone before the service has watched it.
    QProcess once;
    // gdbus connects, makes this one call and exits. The tool has to be on the PATH, or the wait
    // below fails.
    once.start(QStringLiteral("gdbus"),
               {QStringLiteral("call"), QStringLiteral("--address"), bus_.address(),
                QStringLiteral("--dest"), QString::fromLatin1(kService),
                QStringLiteral("--object-path"), QString::fromLatin1(kCharactersPath),
                QStringLiteral("--method"), QStringLiteral("io.github.quenmor.Characters1.Load"),
                QStringLiteral("Merlin"), QStringLiteral("TestGuy.acs")});
    ASSERT_TRUE(once.waitForFinished(60000));
    const QString output = QString::fromUtf8(once.readAllStandardOutput());
    // gdbus prints the reply as a tuple such as (objectpath '/a/b',). Cut at the single quotes,
    // section 1 is the text between the first two, here /a/b.
    const QString path = output.section(QLatin1Char('\''), 1, 1);
    ASSERT_TRUE(path.startsWith(QLatin1String(kCharactersPath))) << qPrintable(output);
    EXPECT_TRUE(WaitUntil([&] {
        return ErrorOf(watcher.Get(path, QStringLiteral("Name"))) ==
               QLatin1String("org.freedesktop.DBus.Error.UnknownObject");
    }));
}

TEST_F(BusServiceTest, EveryBadCallIsAnsweredWithItsErrorAndTheServiceLivesOn) {
    BusClient client(bus_);
    const QString path = client.Load(QStringLiteral("Guy"));
    ASSERT_FALSE(path.isEmpty());
    // Kept to notice a crash. The bus would start a new service on the next call, so a later List
    // could succeed all the same, and only a changed process id would give the restart away.
    const qint64 pid = bus_.ServicePid();
    const auto guy = client.Character(path);
    // A well-formed path below the service's root that no Load in this test returned.
    const auto gone =
        client.Character(QLatin1String(kCharactersPath) + QStringLiteral("/client1/999"));
    // One byte over the limit: 64 * 1024 + 1 is 65537, and each of these letters is one byte in
    // UTF-8.
    const QString huge(64 * 1024 + 1, QLatin1Char('a'));
    // Only 32769 characters, but 65538 bytes in UTF-8 against a limit of 65536. A limit that
    // counted characters would let this text pass.
    const QString utf8_huge(32 * 1024 + 1, QChar(0x00e9));  // two bytes each

    struct Case {
        const char* what;
        // Held as a function so that the call is made in the loop below and not while the table is
        // built. The lambdas capture by reference, so the client, proxies and texts above must
        // outlive the table.
        std::function<QString()> call;
        QString error;
    };
    // The rows run in order on one service and one character. In the row with text and url
    // together, 40000 and 30000 bytes are each below 65536, but their sum of 70000 is over it, so
    // the limit has to apply to both as one.
    const std::vector<Case> cases = {
        {"load without an identifier", [&] { return ErrorOf(client.characters->Load({}, {})); },
         Error("InvalidArgument")},
        {"load an identifier in use",
         [&] { return ErrorOf(client.characters->Load(QStringLiteral("Guy"), {})); },
         Error("IdentifierInUse")},
        {"load a missing file",
         [&] {
             return ErrorOf(
                 client.characters->Load(QStringLiteral("X"), QStringLiteral("/no/such.acs")));
         },
         Error("BadCharacterFile")},
        {"load a file that is no character",
         [&] {
             // The identifier X was just refused with another file. The error expected here is
             // about the file again, so a failed load must not leave its identifier in use.
             return ErrorOf(
                 client.characters->Load(QStringLiteral("X"), QStringLiteral("/etc/passwd")));
         },
         Error("BadCharacterFile")},
        {"load a folder",
         [&] { return ErrorOf(client.characters->Load(QStringLiteral("X"), QStringLiteral("/"))); },
         Error("BadCharacterFile")},
        {"load with a huge identifier", [&] { return ErrorOf(client.characters->Load(huge, {})); },
         Error("LimitReached")},
        {"unload what is not loaded",
         [&] { return ErrorOf(client.characters->Unload(QStringLiteral("Nobody"))); },
         Error("NoSuchCharacter")},
        {"play a missing animation",
         [&] { return ErrorOf(guy->Play(QStringLiteral("NoSuchAnimation"))); },
         Error("InvalidArgument")},
        {"speak a missing sound file",
         [&] { return ErrorOf(guy->Speak(QStringLiteral("hi"), QStringLiteral("/no/such.wav"))); },
         Error("InvalidArgument")},
        {"think a text over 64 KiB", [&] { return ErrorOf(guy->Think(huge)); },
         Error("LimitReached")},
        {"speak a text over 64 KiB of UTF-8", [&] { return ErrorOf(guy->Speak(utf8_huge, {})); },
         Error("LimitReached")},
        {"speak a text and url over 64 KiB together",
         [&] { return ErrorOf(guy->Speak(huge.left(40000), huge.left(30000))); },
         Error("LimitReached")},
        {"add a command without a name",
         [&] { return ErrorOf(guy->AddCommand({}, QStringLiteral("&Go"), {}, true, true)); },
         Error("InvalidArgument")},
        {"remove a missing command",
         [&] { return ErrorOf(guy->RemoveCommand(QStringLiteral("Nothing"))); },
         Error("InvalidArgument")},
        {"put a height of 0",
         [&] {
             // A short travels as the D-Bus 16-bit integer, as in the accepted put at the end of
             // the test, so it is the value 0 that is refused and not the type.
             return ErrorOf(
                 client.Set(path, QStringLiteral("Height"), QVariant::fromValue<short>(0)));
         },
         Error("InvalidArgument")},
        {"put a width of -5",
         [&] {
             return ErrorOf(
                 client.Set(path, QStringLiteral("Width"), QVariant::fromValue<short>(-5)));
         },
         Error("InvalidArgument")},
        {"put a language without a voice",
         [&] { return ErrorOf(client.Set(path, QStringLiteral("LanguageID"), 1041)); },
         Error("InvalidArgument")},
        {"put another speech mode",
         [&] {
             return ErrorOf(client.Set(path, QStringLiteral("TTSModeID"), QStringLiteral("{0}")));
         },
         Error("InvalidArgument")},
        {"put a property of the wrong type",
         [&] { return ErrorOf(client.Set(path, QStringLiteral("Left"), QStringLiteral("ten"))); },
         Error("InvalidArgument")},
        {"put a read-only property",
         [&] { return ErrorOf(client.Set(path, QStringLiteral("Name"), QStringLiteral("Bob"))); },
         Error("InvalidArgument")},
        {"read a missing property",
         [&] { return ErrorOf(client.Get(path, QStringLiteral("Colour"))); },
         Error("InvalidArgument")},
        {"call a character that was never there", [&] { return ErrorOf(gone->Show(false)); },
         QStringLiteral("org.freedesktop.DBus.Error.UnknownObject")},
    };
    // After each bad call a plain List must still succeed and the process id must be the same, so
    // a failure names the very row that upset the service.
    for (const Case& one : cases) {
        EXPECT_EQ(one.call(), one.error) << one.what;
        auto listed = client.characters->List();
        listed.waitForFinished();
        EXPECT_FALSE(listed.isError()) << "after: " << one.what;
        EXPECT_EQ(bus_.ServicePid(), pid) << "after: " << one.what;
    }
    // And the character still works.
    EXPECT_EQ(ErrorOf(guy->Show(true)), QString());
    // The property whose 0 was refused above takes 64, sent as the same type, so the earlier
    // refusal has not blocked later puts.
    EXPECT_EQ(ErrorOf(client.Set(path, QStringLiteral("Height"), QVariant::fromValue<short>(64))),
              QString());
}

}  // namespace
}  // namespace quenmor::testing

#include "bus_service_test.moc"
