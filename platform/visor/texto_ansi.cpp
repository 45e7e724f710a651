#include "platform/visor/texto_ansi.h"

namespace TextoAnsi {

namespace {

// Bytes 0x80 to 0x9F; the five bytes the code page leaves undefined map to
// the control characters of the same number, so they survive a round trip.
constexpr char16_t kAltos[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char byteDe(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return char(c);
    for (int i = 0; i < 32; ++i)
        if (kAltos[i] == c) return char(0x80 + i);
    return '?';
}

}  // namespace

QByteArray Codifica(const QString& texto) {
    QByteArray bytes;
    bytes.reserve(texto.size());
    for (QChar c : texto) bytes.append(byteDe(c.unicode()));
    return bytes;
}

QString Decodifica(const QByteArray& bytes) {
    QString texto;
    texto.reserve(bytes.size());
    for (char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        texto.append(u >= 0x80 && u < 0xA0 ? QChar(kAltos[u - 0x80]) : QChar(u));
    }
    return texto;
}

}  // namespace TextoAnsi
