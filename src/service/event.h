// SPDX-License-Identifier: GPL-3.0-or-later
// A minimal event: handlers connected in order, all called when it is raised.
#pragma once

#include <functional>
#include <vector>

namespace quenmor::service {

template <typename... Args>
class Event {
  public:
    using Handler = std::function<void(Args...)>;

    void Connect(Handler handler) { handlers_.push_back(std::move(handler)); }
    // Handlers run on the caller's thread, one after another, in the order connected.
    void Raise(Args... args) const {
        const auto handlers = handlers_;  // a handler may connect another while it runs
        for (const auto& handler : handlers)
            handler(args...);
    }

  private:
    std::vector<Handler> handlers_;
};

}  // namespace quenmor::service
