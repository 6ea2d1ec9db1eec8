// SPDX-License-Identifier: GPL-3.0-or-later
// One quenmor-ctl session: a character loaded through the service, steps done and waited for.
#pragma once

#include <QEventLoop>
#include <QString>
#include <cstdio>
#include <map>
#include <memory>

#include "bus/client/remote_control.h"
#include "bus/client/remote_errors.h"
#include "ctl_arguments.h"
#include "service/service_error.h"

namespace quenmor::ctl {

// quenmor-ctl's exit statuses.
enum class Exit { Done = 0, Failed = 1, Usage = 2, Unreachable = 3, Interrupted = 130 };

// Set from a signal handler; the session stops waiting and cleans up when it is.
void NoteInterrupt(int signal_number);
bool Interrupted();

class Session {
  public:
    explicit Session(const Options& options);
    ~Session();

    // Loads the character (setting its language) and, when `show`, brings it on the desktop.
    // Returns Done, or the exit status with the message printed.
    enum class Appear { Hidden, Shown };
    Exit Open(Appear appear);
    // Does one step and waits until the character has done it.
    Exit Do(const Step& step);
    // Waits for SIGINT or SIGTERM (--keep).
    void WaitForInterrupt();
    // Hides the character (unless interrupted) and unloads it.
    void Close();

  private:
    // Waits for the request to end; Done, or the status with the message printed.
    Exit Await(const service::RequestHandle& request);
    Exit Report(const service::ServiceError& error) const;
    bool Waiting() const;

    Options options_;
    bus::client::RemoteControl control_;
    std::shared_ptr<service::Character> character_;
    // The desktop character, borrowed: it is never hidden or unloaded by this session.
    bool borrowed_ = false;
    // How each request ended, told by RequestFinished; kept until awaited.
    struct Ending {
        service::Request::Status status;
        QString message;
    };
    std::map<uint32_t, Ending> endings_;
    uint32_t awaited_ = 0;
    QEventLoop* loop_ = nullptr;  // the wait in progress, ended when the awaited request ends
};

// Writes `text` to `stream` in the locale's encoding.
void Print(std::FILE* stream, const QString& text);

}  // namespace quenmor::ctl
