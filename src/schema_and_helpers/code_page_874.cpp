#include "code_page_874.h"

#include <array>

namespace vw::cp874 {

namespace {

constexpr char16_t kUnassignedBase = 0xE000;

// Codes 128 to 255. 0 marks a code the code page leaves unassigned.
constexpr std::array<char16_t, 128> kHigh = {
    // 0x80
    0x20AC, 0, 0, 0, 0, 0x2026, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    // 0x90
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0, 0, 0, 0, 0, 0, 0, 0,
    // 0xA0: no-break space, then the Thai letters from ko kai
    0x00A0, 0x0E01, 0x0E02, 0x0E03, 0x0E04, 0x0E05, 0x0E06, 0x0E07,
    0x0E08, 0x0E09, 0x0E0A, 0x0E0B, 0x0E0C, 0x0E0D, 0x0E0E, 0x0E0F,
    // 0xB0
    0x0E10, 0x0E11, 0x0E12, 0x0E13, 0x0E14, 0x0E15, 0x0E16, 0x0E17,
    0x0E18, 0x0E19, 0x0E1A, 0x0E1B, 0x0E1C, 0x0E1D, 0x0E1E, 0x0E1F,
    // 0xC0
    0x0E20, 0x0E21, 0x0E22, 0x0E23, 0x0E24, 0x0E25, 0x0E26, 0x0E27,
    0x0E28, 0x0E29, 0x0E2A, 0x0E2B, 0x0E2C, 0x0E2D, 0x0E2E, 0x0E2F,
    // 0xD0: up to phinthu, four unassigned, then the baht sign
    0x0E30, 0x0E31, 0x0E32, 0x0E33, 0x0E34, 0x0E35, 0x0E36, 0x0E37,
    0x0E38, 0x0E39, 0x0E3A, 0, 0, 0, 0, 0x0E3F,
    // 0xE0
    0x0E40, 0x0E41, 0x0E42, 0x0E43, 0x0E44, 0x0E45, 0x0E46, 0x0E47,
    0x0E48, 0x0E49, 0x0E4A, 0x0E4B, 0x0E4C, 0x0E4D, 0x0E4E, 0x0E4F,
    // 0xF0: the Thai digits and the two signs after them, then four unassigned
    0x0E50, 0x0E51, 0x0E52, 0x0E53, 0x0E54, 0x0E55, 0x0E56, 0x0E57,
    0x0E58, 0x0E59, 0x0E5A, 0x0E5B, 0, 0, 0, 0,
};

}  // namespace

bool isUnassigned(quint8 code) { return code >= 0x80 && kHigh[code - 0x80] == 0; }

QChar charOf(quint8 code) {
    if (code < 0x80) return QChar(char16_t(code));
    const char16_t u = kHigh[code - 0x80];
    return QChar(u != 0 ? u : char16_t(kUnassignedBase + code));
}

int codeOf(QChar ch) {
    const char16_t u = ch.unicode();
    if (u < 0x80) return u;
    if (u >= kUnassignedBase + 0x80 && u <= kUnassignedBase + 0xFF) {
        const int code = u - kUnassignedBase;
        return isUnassigned(static_cast<quint8>(code)) ? code : -1;
    }
    if (u >= 0x0E01 && u <= 0x0E3A) return u - 0x0E01 + 0xA1;
    if (u >= 0x0E3F && u <= 0x0E5B) return u - 0x0E3F + 0xDF;
    for (int i = 0; i < 0x20; ++i)
        if (kHigh[i] == u) return 0x80 + i;
    if (u == 0x00A0) return 0xA0;
    return -1;
}

QString decode(const QByteArray& bytes) {
    QString out;
    out.reserve(bytes.size());
    for (char b : bytes) out += charOf(static_cast<quint8>(b));
    return out;
}

QByteArray encode(const QString& text, char substitute) {
    QByteArray out;
    out.reserve(text.size());
    for (QChar ch : text) {
        const int code = codeOf(ch);
        out += code >= 0 ? static_cast<char>(code) : substitute;
    }
    return out;
}

}  // namespace vw::cp874
