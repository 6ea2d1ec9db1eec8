// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the output module's protocol over arbitrary server input, in arbitrary chunks: no crash,
// no undefined behaviour, and every message handed on is made into the text the voice speaks.
#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "speechd/message_pieces.h"
#include "speechd/module_session.h"

namespace {

using namespace quenmor::speechd;

class Backend : public ModuleBackend {
  public:
    bool Init(QString* message) override {
        *message = QStringLiteral("ready");
        return true;
    }
    bool Speak(const Message& message, const ModuleSettings& settings) override {
        const Pieces pieces = MessagePieces(message, settings);
        return !pieces.pieces.empty();
    }
    void Stop() override {}
    void Pause() override {}
    std::vector<Voice> Voices() const override {
        return {{QStringLiteral("English (GB)"), QStringLiteral("en-GB"), {}}};
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Backend backend;
    qsizetype written = 0;
    ModuleSession session(backend, [&written](const QByteArray& text) { written += text.size(); });
    // The first byte picks the chunk size, so that lines cut anywhere are read as whole ones.
    const size_t chunk = size ? data[0] % 17 + 1 : 1;
    for (size_t at = size ? 1 : 0; at < size; at += chunk)
        session.Feed(QByteArray(reinterpret_cast<const char*>(data) + at,
                                static_cast<qsizetype>(std::min(chunk, size - at))));
    session.Began();
    session.Reached(QStringLiteral("m"));
    session.Ended();
    return 0;
}
