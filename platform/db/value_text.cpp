#include "platform/db/value_text.h"

#include <QRegularExpression>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

namespace Db {

namespace {

// The text of a value that is a whole number of ten-thousandths or coarser
// (prices, quantities) below 1e15, or an empty view. The text is what
// rounding to 15 significant digits writes: a decimal of at most 15 digits
// that rounds to the value is the nearest 15-digit decimal to it, since
// such decimals lie further apart than a double's precision. m / 10^k is
// the rounded quotient of two exact numbers, so comparing it with the value
// tells whether the decimal m * 10^-k rounds to the value.
std::string_view shortDecimal(double value, char* buf) {
    static constexpr double kScale[] = {1, 10, 100, 1000, 10000};
    for (int k = 0; k < 5; ++k) {
        const double m = std::nearbyint(value * kScale[k]);
        if (!(std::fabs(m) < 1e15)) return {};
        if (m == 0 || m / kScale[k] != value) continue;
        // m's digits with a point k places from the right.
        char digits[24];
        auto r = std::to_chars(digits, digits + sizeof digits, static_cast<long long>(std::fabs(m)));
        const int count = int(r.ptr - digits);
        char* out = buf;
        if (m < 0) *out++ = '-';
        if (count <= k) {
            *out++ = '0';
            *out++ = '.';
            for (int z = count; z < k; ++z) *out++ = '0';
            out = std::copy(digits, digits + count, out);
        } else {
            out = std::copy(digits, digits + count - k, out);
            if (k > 0) {
                *out++ = '.';
                out = std::copy(digits + count - k, digits + count, out);
            }
        }
        return std::string_view(buf, size_t(out - buf));
    }
    return {};
}

}  // namespace

QString numberText(double value) {
    if (value == 0 || !std::isfinite(value)) return QStringLiteral("0");
    char buf[400];
    const std::string_view decimal = shortDecimal(value, buf);
    if (!decimal.empty()) return QString::fromLatin1(decimal.data(), qsizetype(decimal.size()));
    // Most values (prices, quantities) are short: between 1e-4 and 1e15 with
    // a shortest round-trip form of at most 15 significant digits. Rounding
    // to 15 digits gives that same form (15-digit decimals are spaced wider
    // than a double's precision), and "%.15g" writes it without an exponent,
    // so the shortest fixed form is the text, found without the slower
    // fixed-precision formatter.
    const double magnitude = std::fabs(value);
    if (magnitude >= 1e-4 && magnitude < 1e15) {
        const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
        int significant = 0;
        bool leading = true;
        for (const char* p = buf; p < r.ptr; ++p) {
            if (*p < '0' || *p > '9') continue;
            if (leading && *p == '0') continue;
            leading = false;
            ++significant;
        }
        if (significant <= 15) return QString::fromLatin1(buf, r.ptr - buf);
    }
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
    std::string_view text(buf, r.ptr - buf);
    if (text.find('e') != std::string_view::npos) {
        // Spell out the digits: as many decimals as the 15 significant digits need.
        const int magnitude = int(std::floor(std::log10(std::fabs(value))));
        const int decimals = std::max(0, 14 - magnitude);
        r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
        text = std::string_view(buf, r.ptr - buf);
        if (text.find('.') != std::string_view::npos) {
            while (text.back() == '0') text.remove_suffix(1);
            if (text.back() == '.') text.remove_suffix(1);
        }
    }
    if (text == "-0") return QStringLiteral("0");
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

double singleValue(float value) {
    if (!std::isfinite(value)) return double(value);
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    double d = 0;
    std::from_chars(buf, r.ptr, d);
    return d;
}

QString quotedText(const QString& text, QChar quote) {
    // One allocation of the final size, written in place: every text
    // literal of every statement is made here.
    const bool hasQuote = text.contains(quote);
    const qsizetype quotes = hasQuote ? text.count(quote) : 0;
    QString out(text.size() + quotes + 2, Qt::Uninitialized);
    QChar* p = out.data();
    *p++ = quote;
    if (!hasQuote) {
        p = std::copy(text.cbegin(), text.cend(), p);
    } else {
        for (QChar ch : text) {
            *p++ = ch;
            if (ch == quote) *p++ = ch;
        }
    }
    *p = quote;
    return out;
}

QVariant numberLiteralValue(QStringView text) {
    const bool negative = !text.isEmpty() && text[0] == u'-';
    const QStringView digits = text.mid(negative ? 1 : 0);
    // Up to 18 digits always fit in a qlonglong: read them here, as the
    // common case of every statement.
    if (!digits.isEmpty() && digits.size() <= 18) {
        qlonglong v = 0;
        qsizetype k = 0;
        for (; k < digits.size() && digits[k] >= u'0' && digits[k] <= u'9'; ++k)
            v = v * 10 + (digits[k].unicode() - '0');
        if (k == digits.size()) return negative ? -v : v;
    }
    const bool isInteger = !text.contains(u'.') && !text.contains(u'e') && !text.contains(u'E');
    if (isInteger) {
        bool ok = false;
        const qlonglong v = text.toLongLong(&ok);
        if (ok) return v;
    }
    // A literal is ASCII; from_chars reads it exactly as the locale-free
    // reader does, and anything it does not take whole goes to that reader.
    char buf[64];
    if (text.size() < qsizetype(sizeof buf)) {
        for (qsizetype k = 0; k < text.size(); ++k) buf[k] = char(text[k].unicode());
        double d = 0;
        const auto r = std::from_chars(buf, buf + text.size(), d);
        if (r.ec == std::errc() && r.ptr == buf + text.size()) return d;
    }
    return text.toDouble();
}

bool parseNumberText(const QString& text, double* out) {
    QString t = text.trimmed();
    if (t.count(u',') == 1 && !t.contains(u'.')) t.replace(u',', u'.');
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    if (!number.match(t).hasMatch()) return false;
    bool ok = false;
    *out = t.toDouble(&ok);
    return ok && std::isfinite(*out);
}

namespace {

// Turning a stored date local asks the C library for the time zone each
// time; while TZ is unset it looks at the zone file again on every call
// (one stat() a value, a list of a thousand dates a thousand calls). Set to
// the same default zone it reads the file once, before any thread starts.
// Qt takes ":/etc/localtime" as the default zone too.
[[maybe_unused]] const bool zonaLeidaUnaVez = [] {
    if (!qEnvironmentVariableIsSet("TZ")) qputenv("TZ", ":/etc/localtime");
    return true;
}();

bool makeDateTime(int y, int mo, int d, int h, int mi, int sec, int ms, QDateTime* out) {
    const QDate date(y, mo, d);
    const QTime time(h, mi, sec, ms);
    if (!date.isValid() || !time.isValid()) return false;
    *out = QDateTime(date, time);
    return true;
}
}  // namespace

namespace {
// The stored form itself, "yyyy-MM-dd hh:mm:ss" or "yyyy-MM-dd", read
// without the general pattern: nearly every date read is written so.
// Whether the text has that form (`*valid` then tells whether it is a date).
bool parseExactStoredDate(const QString& text, QDateTime* out, bool* valid) {
    const qsizetype n = text.size();
    if (n != 19 && n != 10) return false;
    const QChar* p = text.constData();
    auto digits = [p](int at, int count, int* value) {
        int v = 0;
        for (int i = at; i < at + count; ++i) {
            const char16_t c = p[i].unicode();
            if (c < u'0' || c > u'9') return false;
            v = v * 10 + (c - u'0');
        }
        *value = v;
        return true;
    };
    int y, mo, d, h = 0, mi = 0, sec = 0;
    if (p[4] != u'-' || p[7] != u'-' || !digits(0, 4, &y) || !digits(5, 2, &mo) || !digits(8, 2, &d)) return false;
    if (n == 19 && (p[10] != u' ' && p[10] != u'T')) return false;
    if (n == 19 &&
        (p[13] != u':' || p[16] != u':' || !digits(11, 2, &h) || !digits(14, 2, &mi) || !digits(17, 2, &sec)))
        return false;
    *valid = makeDateTime(y, mo, d, h, mi, sec, 0, out);
    return true;
}
}  // namespace

bool parseStoredDate(const QString& text, QDateTime* out) {
    bool valid = false;
    if (parseExactStoredDate(text, out, &valid)) return valid;
    static const QRegularExpression iso(QStringLiteral(
        R"(^\s*(\d{4})-(\d{1,2})-(\d{1,2})(?:[ T](\d{1,2}):(\d{2})(?::(\d{2})(?:\.(\d{1,3})\d*)?)?)?\s*$)"));
    const auto m = iso.match(text);
    if (!m.hasMatch()) return false;
    int ms = m.captured(7).isEmpty() ? 0 : m.captured(7).leftJustified(3, u'0').toInt();
    return makeDateTime(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt(),
                        m.captured(5).toInt(), m.captured(6).toInt(), ms, out);
}

bool isNumberValue(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::Double:
        case QMetaType::Float:
            return true;
        default:
            return false;
    }
}

}  // namespace Db
