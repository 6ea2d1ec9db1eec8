// SPDX-License-Identifier: GPL-3.0-or-later
// What /proc tells about this process: CPU time, context switches and resident memory.
#pragma once

#include <chrono>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>

#include <unistd.h>

namespace quenmor::bench {

// A field of /proc/self/status in bytes (VmRSS, VmHWM, ...), 0 when missing.
inline int64_t StatusBytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0) {
            std::istringstream values(line.substr(field.size() + 1));
            int64_t kib = 0;
            values >> kib;
            return kib * 1024;
        }
    }
    return 0;
}

// The resident memory fields of /proc/self/status from one reading, in bytes.
struct MemoryStatus {
    int64_t resident = 0;       // VmRSS
    int64_t most_resident = 0;  // VmHWM
    int64_t anonymous = 0;      // RssAnon
    int64_t file = 0;           // RssFile
    int64_t shared = 0;         // RssShmem
};

inline MemoryStatus ReadMemoryStatus() {
    std::ifstream status("/proc/self/status");
    MemoryStatus memory;
    const std::pair<const char*, int64_t*> fields[] = {
        {"VmRSS:", &memory.resident},    {"VmHWM:", &memory.most_resident},
        {"RssAnon:", &memory.anonymous}, {"RssFile:", &memory.file},
        {"RssShmem:", &memory.shared},
    };
    std::string line;
    while (std::getline(status, line)) {
        for (const auto& [name, value] : fields) {
            if (line.rfind(name, 0) == 0) {
                *value = std::stoll(line.substr(std::string(name).size())) * 1024;
            }
        }
    }
    return memory;
}

// User plus system CPU time of the whole process, in milliseconds.
inline double CpuMs() {
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // Fields after the command name, which is in parentheses and may hold spaces.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    int64_t utime = 0;
    int64_t stime = 0;
    for (int index = 3; fields >> field; ++index) {
        if (index == 14)
            utime = std::stoll(field);
        if (index == 15) {
            stime = std::stoll(field);
            break;
        }
    }
    return static_cast<double>(utime + stime) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

inline double MsBetween(std::chrono::steady_clock::time_point from,
                        std::chrono::steady_clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

}  // namespace quenmor::bench
