#include "passwords.h"

#include "code_page_874.h"
#include "platform/core/number_text.h"
#include "platform/core/steps.h"

#include <sodium.h>

#include <array>
#include <cstring>

namespace Vantrel_Module {

namespace {

void ensureSodium() {
    static const int ready = sodium_init();
    if (ready < 0) vw::raiseRuntime(vw::err::InvalidArgument, QStringLiteral("เริ่มส่วนเข้ารหัสผ่านไม่ได้"));
}

// Shifts each code by its position times the direction. Failures go to onFailure.
template <typename OnFailure>
bool shift(const QString& in, QString& out, int direction, OnFailure&& onFailure) {
    bool clean = true;
    for (qsizetype i = 0; i < in.size(); ++i) {
        const int code = vw::cp874::codeOf(in[i]);
        const int next = code + direction * static_cast<int>(i + 1);
        if (code < 0 || next < 0 || next > 255) {
            clean = false;
            onFailure();
            continue;
        }
        out += vw::cp874::charOf(static_cast<quint8>(next));
    }
    return clean;
}

void showInvalidArgument() {
    vw::step([] { vw::raiseInvalidArgument(); });
}

}  // namespace

bool ScramblePassword(const QString& typed, QString& output) { return shift(typed, output, +1, showInvalidArgument); }

bool UnscramblePassword(const QString& stored, QString& output) {
    return shift(stored, output, -1, showInvalidArgument);
}

QString HashPassword(const QString& plain) {
    ensureSodium();
    const QByteArray utf8 = plain.toUtf8();
    std::array<char, crypto_pwhash_STRBYTES> out{};
    if (crypto_pwhash_str(out.data(), utf8.constData(), static_cast<unsigned long long>(utf8.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        vw::raiseRuntime(vw::err::OutOfMemory);
    return QString::fromLatin1(out.data());
}

bool IsHashedPassword(const QString& stored) {
    return stored.size() > 10 && stored.startsWith(QLatin1String(kHashedPasswordMarker));
}

bool PasswordMatches(const QString& typed, const QVariant& stored) {
    if (vw::isNull(stored)) return false;
    const QString s = stored.toString();
    if (s.isEmpty()) return false;
    if (IsHashedPassword(s)) {
        if (s.size() >= static_cast<qsizetype>(crypto_pwhash_STRBYTES)) return false;
        ensureSodium();
        std::array<char, crypto_pwhash_STRBYTES> buf{};
        const QByteArray hashed = s.toLatin1();
        std::memcpy(buf.data(), hashed.constData(), static_cast<size_t>(hashed.size()));
        const QByteArray utf8 = typed.toUtf8();
        return crypto_pwhash_str_verify(buf.data(), utf8.constData(), static_cast<unsigned long long>(utf8.size())) == 0;
    }
    // Legacy: only the one text that scrambles whole to the stored form matches. A typed
    // text with a character that has no stored form (or that the code page lacks) would
    // match with that character left out, and so would any other such character: it never
    // matches.
    QString form;
    if (!shift(typed, form, +1, [] {})) return false;
    return form == s;
}

}  // namespace Vantrel_Module
