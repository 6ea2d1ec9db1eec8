// SPDX-License-Identifier: GPL-3.0-or-later
// A private session bus for one test: dbus-daemon with the build tree's activation file, so the
// first call starts build/quenmor-service; stopped with the service when the test is over.
#pragma once

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <functional>

#include "support/wait_until.h"

namespace quenmor::testing {

using engine::testing::WaitUntil;

inline constexpr const char* kService = "io.github.quenmor.Quenmor";
inline constexpr const char* kCharactersPath = "/io/github/quenmor/Characters";

class PrivateBus {
  public:
    // Whether the bus can start the service: from the build tree's activation file, or not at all
    // (then only a service started by hand, StartByHand, serves).
    enum class Activation { BuildTree, None };

    // `environment` is added to what the service is started with (the daemon passes its own on).
    explicit PrivateBus(const QStringList& environment = {},
                        Activation activation = Activation::BuildTree)
        : environment_(environment) {
        const QString services = activation == Activation::BuildTree
                                     ? QStringLiteral(QUENMOR_BUILD_DIR "/dbus-1/services")
                                     : folder_.filePath(QStringLiteral("no-services"));
        QDir().mkpath(services);
        const QString config = folder_.filePath(QStringLiteral("bus.conf"));
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly))
            return;
        file.write(QStringLiteral(
                       "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration "
                       "1.0//EN\" \"http://www.freedesktop.org/standards/dbus/1.0/"
                       "busconfig.dtd\">\n<busconfig><type>session</type>"
                       "<listen>unix:dir=%1</listen><servicedir>%2</servicedir>"
                       // A session bus's own limits: far above the service's.
                       "<limit name=\"max_connections_per_user\">100000</limit>"
                       "<limit name=\"max_replies_per_connection\">50000</limit>"
                       "<limit name=\"max_match_rules_per_connection\">50000</limit>"
                       "<limit name=\"max_incoming_bytes\">1000000000</limit>"
                       "<limit name=\"max_outgoing_bytes\">1000000000</limit>"
                       "<limit name=\"max_message_size\">1000000000</limit>"
                       "<limit name=\"service_start_timeout\">120000</limit>"
                       "<policy context=\"default\"><allow send_destination=\"*\"/>"
                       "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n")
                       .arg(folder_.path(), services)
                       .toUtf8());
        file.close();
        daemon_.setProcessEnvironment(Environment());
        daemon_.start(QStringLiteral("dbus-daemon"),
                      {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                       QStringLiteral("--print-address=1")});
        if (!daemon_.waitForStarted(30000))
            return;
        WaitUntil([this] { return daemon_.canReadLine(); }, 30000);
        address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
    }

    ~PrivateBus() {
        StopService();
        if (by_hand_.state() != QProcess::NotRunning)
            by_hand_.waitForFinished(30000);
        for (const QString& name : names_)
            QDBusConnection::disconnectFromBus(name);
        daemon_.terminate();
        daemon_.waitForFinished(10000);
    }

    const QString& address() const { return address_; }

    // A new client: a connection of its own, with a unique name of its own.
    QDBusConnection Connect() {
        const QString name = QStringLiteral("client%1").arg(names_.size());
        names_ << name;
        return QDBusConnection::connectToBus(address_, name);
    }

    // The service's process, 0 when nobody owns its name.
    qint64 ServicePid() {
        QDBusConnection connection = Observer();
        const auto reply = connection.interface()->servicePid(QString::fromLatin1(kService));
        return reply.isValid() ? static_cast<qint64>(reply.value()) : 0;
    }

    bool ServiceRunning() {
        const auto reply =
            Observer().interface()->isServiceRegistered(QString::fromLatin1(kService));
        return reply.isValid() && reply.value();
    }

    // Ends the service (it would leave by itself only once idle).
    void StopService() {
        if (address_.isEmpty())
            return;
        const qint64 pid = ServicePid();
        if (pid <= 0)
            return;
        ::kill(static_cast<pid_t>(pid), SIGTERM);
        WaitUntil([pid] { return !QDir(QStringLiteral("/proc/%1").arg(pid)).exists(); }, 30000);
    }

    // Starts build/quenmor-service as a user would from a terminal, and waits until it serves.
    bool StartByHand() {
        QProcessEnvironment env = Environment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address_);
        by_hand_.setProcessEnvironment(env);
        by_hand_.start(QStringLiteral(QUENMOR_BUILD_DIR "/quenmor-service"), {});
        return by_hand_.waitForStarted(30000) &&
               WaitUntil([this] { return ServiceRunning(); }, 60000);
    }

    // Kills the service as a crash would (SIGKILL) and waits until it has left the bus.
    void KillService() {
        const qint64 pid = ServicePid();
        if (pid <= 0)
            return;
        ::kill(static_cast<pid_t>(pid), SIGKILL);
        WaitUntil([this, pid] { return ServicePid() != pid; }, 30000);
    }

  private:
    QProcessEnvironment Environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const QString& pair : environment_)
            env.insert(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
        return env;
    }

    QDBusConnection Observer() {
        if (observer_.isEmpty())
            observer_ = QStringLiteral("observer");
        if (!names_.contains(observer_))
            names_ << observer_;
        return QDBusConnection::connectToBus(address_, observer_);
    }

    QStringList environment_;
    QTemporaryDir folder_;
    QProcess daemon_;
    QProcess by_hand_;
    QString address_;
    QStringList names_;
    QString observer_;
};

}  // namespace quenmor::testing
