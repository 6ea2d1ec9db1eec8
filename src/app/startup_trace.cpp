// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up trace: step ends and first paints, timed on the monotonic clock.
#include "app/startup_trace.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QSet>
#include <QWidget>
#include <ctime>

namespace quenmor::app {
namespace {

int64_t NowNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t{now.tv_sec} * 1000000000 + now.tv_nsec;
}

// Opened on the first call and kept, null result included: the variable is read once, and a file
// that would not open is not tried again. Null means the trace is off. Appending lets several runs
// collect in one file.
QFile* TraceFile() {
    static QFile* file = [] {
        const QByteArray path = qgetenv("QUENMOR_STARTUP_TRACE");
        if (path.isEmpty())
            return static_cast<QFile*>(nullptr);
        auto* opened = new QFile(QString::fromLocal8Bit(path));  // kept to the end of the run
        if (!opened->open(QIODevice::Append | QIODevice::Text)) {
            delete opened;
            return static_cast<QFile*>(nullptr);
        }
        return opened;
    }();
    return file;
}

// Fixed on first use. An unset or unparsable QUENMOR_EXEC_NS leaves `ok` false, and the clock's
// present reading becomes the zero point.
int64_t StartNs() {
    static const int64_t start = [] {
        bool ok = false;
        const qint64 exec_ns = qEnvironmentVariable("QUENMOR_EXEC_NS").toLongLong(&ok);
        return ok ? exec_ns : NowNs();
    }();
    return start;
}

void Write(const QByteArray& step) {
    QFile* file = TraceFile();
    if (!file)
        return;
    // With a start of 5000000000 and a clock at 5012340000, the step is written as 12.34.
    const double ms = static_cast<double>(NowNs() - StartNs()) / 1e6;
    file->write(step + ' ' + QByteArray::number(ms, 'f', 2) + '\n');
    static const bool with_cpu = qEnvironmentVariableIsSet("QUENMOR_STARTUP_TRACE_CPU");
    if (with_cpu) {
        timespec cpu{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
        const double cpu_ms =
            static_cast<double>(int64_t{cpu.tv_sec} * 1000000000 + cpu.tv_nsec) / 1e6;
        file->write("cpu." + step + ' ' + QByteArray::number(cpu_ms, 'f', 2) + '\n');
    }
    // The programs end through std::_Exit, which destroys no QFile, so a line left in its buffer
    // would be lost.
    file->flush();
}

class PaintWatch final : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Child widgets paint too; only top-level ones count, once a title. Windows sharing a
        // title give one mark, and a changed title gives another.
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            const auto* widget = static_cast<QWidget*>(watched);
            if (widget->isWindow() && !painted_.contains(widget->windowTitle())) {
                painted_.insert(widget->windowTitle());
                // Underscores keep the step one word: the title "A B" becomes "paint.A_B".
                Write("paint." + widget->windowTitle().toUtf8().replace(' ', '_'));
            }
        }
        // False lets the event go on to its widget; the mark is thus taken just before the
        // painting.
        return false;
    }

  private:
    QSet<QString> painted_;
};

}  // namespace

void MarkStartup(const char* step) {
    Write(QByteArray(step));
}

void MarkFirstPaints() {
    if (!TraceFile() || !qApp)
        return;
    // Installed only with the trace on, so other runs filter nothing. The application owns the
    // watch.
    qApp->installEventFilter(new PaintWatch(qApp));
}

}  // namespace quenmor::app
