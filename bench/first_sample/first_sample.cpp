// SPDX-License-Identifier: GPL-3.0-or-later
// Starts a command and prints the milliseconds until its first audible sample reaches a sink, as
// heard on the sink's monitor: quenmor_bench_first_sample KEY SOURCE -- COMMAND [ARGUMENTS].
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

namespace {

// A sample louder than this (of 32767) is sound; the null sink's silence is exact zeros.
constexpr int kThreshold = 200;
constexpr int kRate = 44100;
constexpr int kLimitMs = 30000;

// The monitor is read through parec, in small pieces: Qt's audio inputs leave monitors out.
constexpr int kWarmUpMs = 1500;

// Listens to the monitor; once it has delivered for a while, starts the command and watches for
// the first sound.
class Watch : public QObject {
  public:
    Watch(const QString& source, QStringList command, QString key)
        : command_(std::move(command)), key_(std::move(key)) {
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
            pending_.clear();
            if (!warm_.isValid())
                warm_.start();
            // The monitor has delivered long enough to be steady: start the command now.
            if (warm_.elapsed() < kWarmUpMs)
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
        const auto* samples = reinterpret_cast<const int16_t*>(data.constData());
        const qint64 count = data.size() / 2;
        for (qint64 index = 0; index < count; ++index) {
            if (std::abs(samples[index]) > kThreshold) {
                // The samples after this one in the chunk were played after it.
                const qint64 after_us = (count - index) * 1000000 / kRate;
                Finish(static_cast<double>(now_us - after_us) / 1000.0);
                return;
            }
        }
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
    bool started_ = false;
    bool finished_ = false;
};

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const qsizetype dash = arguments.indexOf(QStringLiteral("--"));
    if (arguments.size() < 5 || dash != 3 || dash + 1 >= arguments.size()) {
        std::fprintf(stderr, "usage: quenmor_bench_first_sample KEY SOURCE -- COMMAND [ARGS]\n");
        return 2;
    }
    Watch watch(arguments[2], arguments.mid(dash + 1), arguments[1]);
    const int status = application.exec();
    std::fflush(nullptr);
    return status;
}
