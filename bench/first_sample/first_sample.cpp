// SPDX-License-Identifier: GPL-3.0-or-later
// Starts a command and prints the milliseconds until its first audible sample reaches a sink, as
// heard on the sink's monitor: quenmor_bench_first_sample KEY SOURCE -- COMMAND [ARGUMENTS].
// With --until-silent first, the command is started while the sink is playing, and the time is
// that of the last audible sample before the sink falls silent (how fast a stop is heard).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// A sample louder than this (of 32767) is sound; the null sink's silence is exact zeros.
constexpr int kThreshold = 200;
constexpr int kRate = 44100;
constexpr int kLimitMs = 30000;

// The monitor is read through parec, in small pieces: Qt's audio inputs leave monitors out.
constexpr int kWarmUpMs = 1500;
// A pause this long ends the sound: longer than the gaps between a voice's words.
constexpr int kSilentMs = 400;

// Listens to the monitor; once it has delivered for a while, starts the command and watches for
// the first sound.
class Watch : public QObject {
  public:
    Watch(const QString& source, QStringList command, QString key, bool until_silent)
        : command_(std::move(command)), key_(std::move(key)), until_silent_(until_silent) {
        connect(&recorder_, &QProcess::readyReadStandardOutput, this, [this] { Read(); });
        recorder_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        recorder_.start(QStringLiteral("parec"),
                        {QStringLiteral("--raw"), QStringLiteral("--format=s16le"),
                         QStringLiteral("--rate=%1").arg(kRate), QStringLiteral("--channels=1"),
                         QStringLiteral("--latency-msec=5"), QStringLiteral("-d"), source});
        if (!recorder_.waitForStarted()) {
            std::fprintf(stderr, "first_sample: parec cannot be started\n");
            std::exit(1);
        }
        QTimer::singleShot(kLimitMs, this, [this] { Finish(-1); });
    }

  private:
    void Read() {
        pending_ += recorder_.readAllStandardOutput();
        const qint64 now_us = clock_.isValid() ? clock_.nsecsElapsed() / 1000 : 0;
        if (!started_) {
            const bool loud = Loudest(pending_) >= 0;
            pending_.clear();
            if (!warm_.isValid())
                warm_.start();
            // The monitor has delivered long enough to be steady: start the command now (while
            // something plays, when it is to silence it).
            if (warm_.elapsed() < kWarmUpMs || (until_silent_ && !loud))
                return;
            started_ = true;
            clock_.start();
            process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            process_.setStandardOutputFile(QProcess::nullDevice());
            process_.start(command_.first(), command_.mid(1));
            return;
        }
        const QByteArray data = pending_.left(pending_.size() & ~qsizetype{1});
        pending_.remove(0, data.size());
        const qint64 count = data.size() / 2;
        if (until_silent_) {
            const qint64 last = Loudest(data, true);
            if (last >= 0)
                last_loud_us_ = now_us - (count - last) * 1000000 / kRate;
            if (now_us - std::max<qint64>(last_loud_us_, 0) > kSilentMs * 1000)
                Finish(static_cast<double>(std::max<qint64>(last_loud_us_, 0)) / 1000.0);
            return;
        }
        const qint64 index = Loudest(data);
        if (index >= 0) {
            // The samples after this one in the chunk were played after it.
            const qint64 after_us = (count - index) * 1000000 / kRate;
            Finish(static_cast<double>(now_us - after_us) / 1000.0);
        }
    }

    // The index of the first (or the last) audible sample of `data`, or -1.
    static qint64 Loudest(const QByteArray& data, bool last = false) {
        const auto* samples = reinterpret_cast<const int16_t*>(data.constData());
        const qint64 count = data.size() / 2;
        qint64 found = -1;
        for (qint64 index = 0; index < count; ++index)
            if (std::abs(samples[index]) > kThreshold) {
                found = index;
                if (!last)
                    break;
            }
        return found;
    }

    void Finish(double ms) {
        if (finished_)
            return;
        finished_ = true;
        if (ms >= 0)
            std::printf("%s %.1f\n", qPrintable(key_), ms);
        else
            std::fprintf(stderr, "first_sample: no sound from %s\n",
                         qPrintable(command_.join(' ')));
        std::fflush(stdout);
        recorder_.kill();
        recorder_.waitForFinished(1000);
        // Let the command end by itself (a one-shot client unloads its character), within limits.
        if (process_.state() != QProcess::NotRunning && !process_.waitForFinished(kLimitMs))
            process_.kill();
        process_.waitForFinished(1000);
        QCoreApplication::exit(ms >= 0 ? 0 : 1);
    }

    QStringList command_;
    QString key_;
    QProcess recorder_;
    QByteArray pending_;
    QProcess process_;
    QElapsedTimer warm_;
    QElapsedTimer clock_;
    bool until_silent_ = false;
    qint64 last_loud_us_ = -1;
    bool started_ = false;
    bool finished_ = false;
};

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    QStringList arguments = QCoreApplication::arguments();
    const bool until_silent =
        arguments.size() > 1 && arguments[1] == QLatin1String("--until-silent");
    if (until_silent)
        arguments.removeAt(1);
    const qsizetype dash = arguments.indexOf(QStringLiteral("--"));
    if (arguments.size() < 5 || dash != 3 || dash + 1 >= arguments.size()) {
        std::fprintf(
            stderr,
            "usage: quenmor_bench_first_sample [--until-silent] KEY SOURCE -- COMMAND [ARGS]\n");
        return 2;
    }
    Watch watch(arguments[2], arguments.mid(dash + 1), arguments[1], until_silent);
    const int status = application.exec();
    std::fflush(nullptr);
    return status;
}
