// SPDX-License-Identifier: GPL-3.0-or-later
// The adaptor against the recording fake: what each client's calls reach, and which signals go to
// whom when the characters' events are raised.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "bus/bus_error.h"
#include "bus/client_characters.h"
#include "support/recording_control.h"

namespace quenmor::bus {
namespace {

// Records what the adaptor puts on the bus, as "client path interface.name(arguments)".
class RecordingHost final : public BusHost {
  public:
    bool Register(const QString&, QObject*) override { return true; }
    void Unregister(const QString&) override {}
    void Send(const QString& client, const QString& path, const QString& interface,
              const QString& name, const QVariantList& arguments) override {
        QStringList shown;
        for (const QVariant& argument : arguments) {
            QString value = argument.toString();
            const QVariantMap map = argument.toMap();
            for (auto it = map.begin(); it != map.end(); ++it)
                value += QStringLiteral("%1=%2;").arg(it.key(), it.value().toString());
            shown << QStringLiteral("%1:%2").arg(QLatin1String(argument.typeName()), value);
        }
        sent << QStringLiteral("%1 %2 %3.%4(%5)")
                    .arg(client, path.section(QLatin1Char('/'), -2), interface.section('.', -1),
                         name, shown.join(QStringLiteral(", ")));
    }
    void Watch(const QString& client) override { watched << client; }
    void Unwatch(const QString& client) override { watched.removeAll(client); }

    QStringList sent;
    QStringList watched;
};

class ClientCharactersTest : public ::testing::Test {
  protected:
    testing::RecordingControl control_;
    RecordingHost host_;
    ClientCharacters clients_{control_, host_};
};

TEST_F(ClientCharactersTest, EventsAndCommandsBecomeSignalsToTheOwner) {
    const QString path = clients_.Load(":1.5", "Merlin", "");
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
    int last_count = -1;
    clients_.on_count_changed = [&last_count](int count) { last_count = count; };
    clients_.DropClient(":1.5");
    EXPECT_EQ(last_count, 1);
    EXPECT_EQ(host_.watched, QStringList{":1.6"});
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
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
}  // namespace quenmor::bus
